// Builders of plain geometry appended to the current space of the working drawing.

#include "shell/entity_builders.h"

#include "host/db/entities/circle.h"
#include "host/db/entities/line.h"
#include "host/db/entities/mtext.h"
#include "host/db/entities/polyline.h"
#include "shell/spaces_entities.h"

namespace {

template <class Entity>
AcDbObjectId Append(std::unique_ptr<Entity> entity, Adesk::UInt32 colour, AcDbObjectId layer,
                    AcDbObjectId linetype) {
    if (!linetype.isNull())
        entity->setLinetype(linetype, true);
    return Toolkit_Spaces_Entities::Append_Entity(entity, colour, true, layer);
}

std::unique_ptr<AcDbPolyline> Polyline(const AcGePoint2d& base, const AcGePoint2dArray& points,
                                       const AcGeDoubleArray* bulges, double width) {
    auto polyline = std::make_unique<AcDbPolyline>();
    for (int i = 0; i < points.length(); ++i) {
        const double bulge = bulges != nullptr && i < bulges->length() ? (*bulges)[i] : 0.0;
        polyline->addVertexAt(static_cast<unsigned int>(i),
                              AcGePoint2d(base.x + points[i].x, base.y + points[i].y), bulge, width, width);
    }
    return polyline;
}

const AcGePoint2d kNo_Base(0.0, 0.0);

} // namespace

AcDbObjectId Toolkit_Builders::Add_Line(double start_x, double start_y, double end_x, double end_y,
                                        Adesk::UInt32 colour, AcDbObjectId layer, AcDbObjectId linetype) {
    return Add_Line_At(kNo_Base, start_x, start_y, end_x, end_y, colour, layer, linetype);
}

AcDbObjectId Toolkit_Builders::Add_Line_At(const AcGePoint2d& base, double start_x, double start_y,
                                           double end_x, double end_y, Adesk::UInt32 colour,
                                           AcDbObjectId layer, AcDbObjectId linetype) {
    return Append(std::make_unique<AcDbLine>(AcGePoint3d(base.x + start_x, base.y + start_y, 0.0),
                                             AcGePoint3d(base.x + end_x, base.y + end_y, 0.0)),
                  colour, layer, linetype);
}

AcDbObjectId Toolkit_Builders::Add_Line_By(double start_x, double start_y, double dx, double dy,
                                           Adesk::UInt32 colour, AcDbObjectId layer, AcDbObjectId linetype) {
    return Add_Line(start_x, start_y, start_x + dx, start_y + dy, colour, layer, linetype);
}

AcDbObjectId Toolkit_Builders::Add_Circle(double centre_x, double centre_y, double diameter,
                                          Adesk::UInt32 colour, AcDbObjectId layer, AcDbObjectId linetype) {
    return Add_Circle_At(kNo_Base, centre_x, centre_y, diameter, colour, layer, linetype);
}

AcDbObjectId Toolkit_Builders::Add_Circle_At(const AcGePoint2d& base, double centre_x, double centre_y,
                                             double diameter, Adesk::UInt32 colour, AcDbObjectId layer,
                                             AcDbObjectId linetype) {
    return Append(std::make_unique<AcDbCircle>(AcGePoint3d(base.x + centre_x, base.y + centre_y, 0.0),
                                               AcGeVector3d::kZAxis, diameter / 2.0),
                  colour, layer, linetype);
}

AcDbObjectId Toolkit_Builders::Add_MText_At(const AcGePoint2d& base, double x, double y, const CString& text,
                                            double height, int justification, Adesk::UInt32 colour,
                                            AcDbObjectId layer, AcDbObjectId style) {
    static const AcDbMText::AttachmentPoint kAttachments[] = {
        AcDbMText::kBottomLeft, AcDbMText::kBottomCenter, AcDbMText::kBottomRight,
        AcDbMText::kTopLeft,    AcDbMText::kTopCenter,    AcDbMText::kTopRight,
        AcDbMText::kMiddleLeft, AcDbMText::kMiddleCenter, AcDbMText::kMiddleRight};
    auto mtext = std::make_unique<AcDbMText>();
    mtext->setAttachment(justification >= 0 && justification <= 8 ? kAttachments[justification]
                                                                  : AcDbMText::kBottomCenter);
    mtext->setContents(text);
    if (!style.isNull())
        mtext->setTextStyle(style);
    mtext->setNormal(AcGeVector3d::kZAxis);
    mtext->setTextHeight(height);
    mtext->setLocation(AcGePoint3d(base.x + x, base.y + y, 0.0));
    mtext->setLineSpacingFactor(0.75);
    return Toolkit_Spaces_Entities::Append_Entity(mtext, colour, true, layer);
}

AcDbObjectId Toolkit_Builders::Add_Polyline(const AcGePoint2dArray& points, Adesk::UInt32 colour,
                                            AcDbObjectId layer, AcDbObjectId linetype, double width) {
    return Add_Polyline_At(kNo_Base, points, colour, layer, linetype, width);
}

AcDbObjectId Toolkit_Builders::Add_Polyline_At(const AcGePoint2d& base, const AcGePoint2dArray& points,
                                               Adesk::UInt32 colour, AcDbObjectId layer,
                                               AcDbObjectId linetype, double width) {
    return Append(Polyline(base, points, nullptr, width), colour, layer, linetype);
}

AcDbObjectId Toolkit_Builders::Add_Bulge_Polyline(const AcGePoint2dArray& points,
                                                  const AcGeDoubleArray& bulges, Adesk::UInt32 colour,
                                                  AcDbObjectId layer, AcDbObjectId linetype, double width) {
    return Add_Bulge_Polyline_At(kNo_Base, points, bulges, colour, layer, linetype, width);
}

AcDbObjectId Toolkit_Builders::Add_Bulge_Polyline_At(const AcGePoint2d& base, const AcGePoint2dArray& points,
                                                     const AcGeDoubleArray& bulges, Adesk::UInt32 colour,
                                                     AcDbObjectId layer, AcDbObjectId linetype,
                                                     double width) {
    return Append(Polyline(base, points, &bulges, width), colour, layer, linetype);
}

AcDbObjectId Toolkit_Builders::Add_Donut(const AcGePoint2d& centre, double half_size, Adesk::UInt32 colour,
                                         AcDbObjectId layer, AcDbObjectId linetype, double width) {
    AcGePoint2dArray points;
    points.append(AcGePoint2d(centre.x - half_size, centre.y));
    points.append(AcGePoint2d(centre.x + half_size, centre.y));
    AcGeDoubleArray bulges;
    bulges.append(1.0);
    bulges.append(1.0);
    auto ring = Polyline(kNo_Base, points, &bulges, width);
    ring->setClosed(true);
    return Append(std::move(ring), colour, layer, linetype);
}

AcDbObjectId Toolkit_Builders::Add_Rectangle(double x1, double y1, double x2, double y2, Adesk::UInt32 colour,
                                             AcDbObjectId layer, AcDbObjectId linetype, double width) {
    return Add_Rectangle_At(kNo_Base, x1, y1, x2, y2, colour, layer, linetype, width);
}

AcDbObjectId Toolkit_Builders::Add_Rectangle_At(const AcGePoint2d& base, double x1, double y1, double x2,
                                                double y2, Adesk::UInt32 colour, AcDbObjectId layer,
                                                AcDbObjectId linetype, double width) {
    AcGePoint2dArray points;
    points.append(AcGePoint2d(x1, y1));
    points.append(AcGePoint2d(x1, y2));
    points.append(AcGePoint2d(x2, y2));
    points.append(AcGePoint2d(x2, y1));
    auto rectangle = Polyline(base, points, nullptr, width);
    rectangle->setClosed(true);
    return Append(std::move(rectangle), colour, layer, linetype);
}

std::unique_ptr<AcDbText> Toolkit_Builders::Make_Text(const AcGePoint2d& base, double x, double y,
                                                      const CString& text, double height, double width_factor,
                                                      int justification, double rotation_degrees,
                                                      AcDbObjectId style) {
    const AcGePoint3d position(base.x + x, base.y + y, 0.0);
    auto entity = std::make_unique<AcDbText>(position, text, AcDbObjectId::kNull, 0.0, 0.0);
    static const AcDb::TextHorzMode kHorizontal[] = {AcDb::kTextLeft, AcDb::kTextCenter, AcDb::kTextRight};
    const int code = justification < 0 ? 0 : justification;
    entity->setHorizontalMode(kHorizontal[code % 3]);
    const int row = code / 3;
    entity->setVerticalMode(row == 0 ? AcDb::kTextBottom : row == 1 ? AcDb::kTextTop : AcDb::kTextVertMid);
    entity->setNormal(AcGeVector3d::kZAxis);
    entity->setHeight(height);
    if (!style.isNull())
        entity->setTextStyle(style);
    if (width_factor > 0.0)
        entity->setWidthFactor(width_factor);
    entity->setAlignmentPoint(position);
    entity->setRotation(rotation_degrees / 180.0 * 3.141592653589793);
    return entity;
}

AcDbObjectId Toolkit_Builders::Add_Text(double x, double y, const CString& text, double height,
                                        double width_factor, int justification, double rotation_degrees,
                                        Adesk::UInt32 colour, AcDbObjectId layer, AcDbObjectId style) {
    return Add_Text_At(kNo_Base, x, y, text, height, width_factor, justification, rotation_degrees, colour,
                       layer, style);
}

AcDbObjectId Toolkit_Builders::Add_Text_At(const AcGePoint2d& base, double x, double y, const CString& text,
                                           double height, double width_factor, int justification,
                                           double rotation_degrees, Adesk::UInt32 colour, AcDbObjectId layer,
                                           AcDbObjectId style) {
    std::unique_ptr<AcDbText> entity =
        Make_Text(base, x, y, text, height, width_factor, justification, rotation_degrees, style);
    return Toolkit_Spaces_Entities::Append_Entity(entity, colour, true, layer);
}
