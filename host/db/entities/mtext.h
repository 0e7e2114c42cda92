#pragma once
// AcDbMText: multiline text. Contents keep their format codes; the plain lines come from
// host::ent::MTextPlainLines. A width above 0 wraps lines at that column width.

#include "host/base/cstring.h"
#include "host/db/dxf_tag.h"
#include "host/db/entity.h"
#include "host/ge/point3d.h"

#include <string>
#include <vector>

namespace AcDb {
enum LineSpacingStyle { kAtLeast = 1, kExactly = 2 };
} // namespace AcDb

class AcDbMText : public AcDbEntity {
public:
    ACRX_DECLARE_MEMBERS(AcDbMText);
    enum AttachmentPoint {
        kTopLeft = 1,
        kTopCenter = 2,
        kTopRight = 3,
        kMiddleLeft = 4,
        kMiddleCenter = 5,
        kMiddleRight = 6,
        kBottomLeft = 7,
        kBottomCenter = 8,
        kBottomRight = 9
    };
    enum FlowDirection { kLtoR = 1, kRtoL = 2, kTtoB = 3, kBtoT = 4, kByStyle = 5 };

    AcDbMText() = default;
    AcRxObject* clone() const override { return new AcDbMText(*this); }

    // A copy the caller frees with delete[] (acutDelString).
    ACHAR* contents() const;
    const ACHAR* contentsConst() const { return mContents.GetString(); }
    Acad::ErrorStatus setContents(const ACHAR* contents);
    // The same, taking the string as it is kept (a reader hands over what it decoded).
    Acad::ErrorStatus setContents(CString contents);
    // The contents without format codes, paragraphs joined by line breaks.
    CString text() const;
    AcGePoint3d location() const { return mLocation; }
    Acad::ErrorStatus setLocation(const AcGePoint3d& location);
    AcGeVector3d normal() const { return mNormal; }
    Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
    AcGeVector3d direction() const;
    Acad::ErrorStatus setDirection(const AcGeVector3d& direction);
    double rotation() const { return mRotation; }
    Acad::ErrorStatus setRotation(double angle);
    double textHeight() const { return mHeight; }
    Acad::ErrorStatus setTextHeight(double height);
    double width() const { return mWidth; }
    // 0: no wrapping.
    Acad::ErrorStatus setWidth(double width);
    // The height of the column the text was given (0: none).
    double height() const { return mDefinedHeight; }
    Acad::ErrorStatus setHeight(double height);
    FlowDirection flowDirection() const { return mFlowDirection; }
    Acad::ErrorStatus setFlowDirection(FlowDirection direction);
    AcDb::LineSpacingStyle lineSpacingStyle() const { return mLineSpacingStyle; }
    Acad::ErrorStatus setLineSpacingStyle(AcDb::LineSpacingStyle style);
    AttachmentPoint attachment() const { return mAttachment; }
    Acad::ErrorStatus setAttachment(AttachmentPoint attachment);
    AcDbObjectId textStyle() const { return mStyle; }
    Acad::ErrorStatus setTextStyle(AcDbObjectId style);
    double lineSpacingFactor() const { return mSpacing; }
    // Between 0.25 and 4.
    Acad::ErrorStatus setLineSpacingFactor(double factor);
    // The height and width of the text as laid out.
    double actualHeight() const;
    double actualWidth() const;

    // The plain lines after wrapping, in one pass over each paragraph; the letters measured are
    // work spent from the innermost budget open (host::SpendCurrentWork), measured whole.
    std::vector<std::u16string> layoutLines() const;

    // Host hook for the drawing reader and writer: the embedded object a file gave the text (from its
    // "101 Embedded Object" group on: the place, direction, size and columns repeated), written back
    // as read while the text keeps its place, direction and size; empty once one of those changes.
    const host::PackedDxfTags& embeddedObject() const { return mEmbeddedObject; }
    void setEmbeddedObject(host::PackedDxfTags groups) { mEmbeddedObject = std::move(groups); }
    // Host hook for the drawing reader and writer: the groups of the text's record that follow from
    // how the program that wrote it laid it out (the direction vector it was placed by, 11; the size
    // of its lines, 42 and 43; its columns, from 75 on), written back as read while the text keeps
    // its place, direction, size, contents, style, attachment and spacing; empty once one of those
    // changes.
    const host::PackedDxfTags& layoutGroups() const { return mLayoutGroups; }
    void setLayoutGroups(host::PackedDxfTags groups) { mLayoutGroups = std::move(groups); }

protected:
    AcDbMText(const AcDbMText&) = default;
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;
    // The box of the defined column (width above 0) or of the lines, from the attachment point.
    Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override;
    // One AcDbText per span the shared layout places (host/db/entities/mtext_layout.h), left on its
    // baseline where the layout puts it: a line by its paragraph's alignment or the attachment, a
    // stretched line in its pieces. Each has the span's height, width factor, oblique angle and
    // colour, and this text's style, rotation and other properties.
    Acad::ErrorStatus subExplode(AcDbVoidPtrArray& entitySet) const override;
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* wd) override;
    void subList() const override;

private:
    // Widths of the lines at height 1, and the top-left corner of the layout in text coordinates.
    double lineWidth(const std::u16string& line) const;
    // The width and height of these lines laid out (layoutLines).
    double widthOf(const std::vector<std::u16string>& lines) const;
    double heightOf(const std::vector<std::u16string>& lines) const;
    void frame(AcGeVector3d& x, AcGeVector3d& y) const;
    // Offset of the attachment point from the block's top-left corner, in text coordinates.
    void attachmentOffset(double blockWidth, double blockHeight, double& dx, double& dy) const;
    // The pieces explode hands out and worldDraw draws.
    std::vector<AcDbEntity*> lineTexts() const;
    // A change of what the embedded object repeats: the object is dropped, and the layout groups
    // with it. Passes `es` on.
    Acad::ErrorStatus placeChanged(Acad::ErrorStatus es);
    // A change of the layout: the layout groups are dropped. Passes `es` on.
    Acad::ErrorStatus layoutChanged(Acad::ErrorStatus es);

    CString mContents;
    AcGePoint3d mLocation;
    AcGeVector3d mNormal = AcGeVector3d::kZAxis;
    double mRotation = 0.0;
    double mHeight = 2.5;
    double mWidth = 0.0;
    double mDefinedHeight = 0.0;
    double mSpacing = 1.0;
    AttachmentPoint mAttachment = kTopLeft;
    FlowDirection mFlowDirection = kByStyle;
    AcDb::LineSpacingStyle mLineSpacingStyle = AcDb::kAtLeast;
    AcDbObjectId mStyle;
    host::PackedDxfTags mEmbeddedObject;
    host::PackedDxfTags mLayoutGroups;
};
