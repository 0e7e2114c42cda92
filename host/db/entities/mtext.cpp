#include "host/db/entities/mtext.h"

#include "host/db/entities/checked_set.h"
#include "host/db/entities/list_output.h"
#include "host/db/entities/mtext_format.h"
#include "host/db/entities/mtext_layout.h"
#include "host/db/entities/plane.h"
#include "host/db/entities/text.h"
#include "host/db/entities/text_font.h"
#include "host/db/text/line_breaks.h"
#include "host/db/text/text_metrics.h"

#include <algorithm>
#include <cmath>

ACRX_HOST_DEFINE_MEMBERS(AcDbMText, AcDbEntity, L"MTEXT")

namespace {
// Lines beyond this many are dropped from the plain lines the extents are measured on.
constexpr size_t kMaxLines = 100000;
} // namespace

ACHAR* AcDbMText::contents() const {
    return host::ent::DuplicateString(mContents.GetString());
}

Acad::ErrorStatus AcDbMText::setContents(const ACHAR* contents) {
    if (contents == nullptr)
        return Acad::eNullObjectPointer;
    return layoutChanged(host::ent::SetChecked(*this, mContents, contents));
}

Acad::ErrorStatus AcDbMText::setContents(CString contents) {
    return layoutChanged(host::ent::SetChecked(*this, mContents, std::move(contents)));
}

CString AcDbMText::text() const {
    std::u16string joined;
    const std::vector<std::u16string> lines = host::ent::MTextPlainLines(mContents.View());
    for (size_t i = 0; i < lines.size(); ++i)
        joined += (i > 0 ? u"\r\n" : u"") + lines[i];
    return CString(joined);
}

Acad::ErrorStatus AcDbMText::setLocation(const AcGePoint3d& location) {
    return placeChanged(host::ent::SetChecked(*this, mLocation, location));
}

Acad::ErrorStatus AcDbMText::setNormal(const AcGeVector3d& normal) {
    return placeChanged(host::ent::SetChecked(*this, mNormal, normal.normal(), !normal.isZeroLength()));
}

AcGeVector3d AcDbMText::direction() const {
    return host::ent::DirectionToWorld(mNormal, mRotation);
}

Acad::ErrorStatus AcDbMText::setDirection(const AcGeVector3d& direction) {
    return placeChanged(host::ent::SetChecked(*this, mRotation, host::ent::AngleInPlane(mNormal, direction),
                                              !direction.isZeroLength()));
}

Acad::ErrorStatus AcDbMText::setRotation(double angle) {
    return placeChanged(host::ent::SetChecked(*this, mRotation, angle, std::isfinite(angle)));
}

Acad::ErrorStatus AcDbMText::setTextHeight(double height) {
    return placeChanged(host::ent::SetChecked(*this, mHeight, height, host::ent::IsPositive(height)));
}

Acad::ErrorStatus AcDbMText::setWidth(double width) {
    return placeChanged(host::ent::SetChecked(*this, mWidth, width, host::ent::IsNonNegative(width)));
}

Acad::ErrorStatus AcDbMText::setHeight(double height) {
    return placeChanged(
        host::ent::SetChecked(*this, mDefinedHeight, height, host::ent::IsNonNegative(height)));
}

Acad::ErrorStatus AcDbMText::setFlowDirection(FlowDirection direction) {
    return layoutChanged(
        host::ent::SetChecked(*this, mFlowDirection, direction, direction >= kLtoR && direction <= kByStyle));
}

Acad::ErrorStatus AcDbMText::setLineSpacingStyle(AcDb::LineSpacingStyle style) {
    return layoutChanged(host::ent::SetChecked(*this, mLineSpacingStyle, style,
                                               style == AcDb::kAtLeast || style == AcDb::kExactly));
}

Acad::ErrorStatus AcDbMText::setAttachment(AttachmentPoint attachment) {
    return layoutChanged(host::ent::SetChecked(*this, mAttachment, attachment,
                                               attachment >= kTopLeft && attachment <= kBottomRight));
}

Acad::ErrorStatus AcDbMText::setTextStyle(AcDbObjectId style) {
    return layoutChanged(host::ent::SetChecked(*this, mStyle, style));
}

Acad::ErrorStatus AcDbMText::setLineSpacingFactor(double factor) {
    return layoutChanged(host::ent::SetChecked(*this, mSpacing, factor, factor >= 0.25 && factor <= 4.0));
}

Acad::ErrorStatus AcDbMText::placeChanged(Acad::ErrorStatus es) {
    if (es == Acad::eOk)
        mEmbeddedObject.clear();
    return layoutChanged(es);
}

Acad::ErrorStatus AcDbMText::layoutChanged(Acad::ErrorStatus es) {
    if (es == Acad::eOk)
        mLayoutGroups.clear();
    return es;
}

double AcDbMText::lineWidth(const std::u16string& line) const {
    return host::text::MeasureText(host::ent::FontSpecOfStyle(mStyle), line).advance * mHeight;
}

std::vector<std::u16string> AcDbMText::layoutLines() const {
    std::vector<std::u16string> out;
    for (const std::u16string& paragraph : host::ent::MTextPlainLines(mContents.View())) {
        if (mWidth <= 0.0 || lineWidth(paragraph) <= mWidth) {
            out.push_back(paragraph);
        } else {
            // Wrapped where text may break (host/db/text/line_breaks.h): Latin words stay whole,
            // CJK text breaks at any character.
            std::u16string rest = paragraph;
            while (!rest.empty() && out.size() < kMaxLines) {
                size_t fit = 1;
                while (fit < rest.size() && lineWidth(rest.substr(0, fit + 1)) <= mWidth)
                    ++fit;
                const size_t cut = host::text::LineEnd(rest, fit);
                if (cut >= rest.size()) {
                    out.push_back(rest);
                    break;
                }
                size_t end = cut;
                while (end > 0 && rest[end - 1] == u' ')
                    --end;
                out.push_back(rest.substr(0, end));
                rest.erase(0, cut);
                while (!rest.empty() && rest.front() == u' ')
                    rest.erase(0, 1);
            }
        }
        if (out.size() >= kMaxLines) {
            out.resize(kMaxLines);
            break;
        }
    }
    return out;
}

double AcDbMText::actualWidth() const {
    double w = 0.0;
    for (const std::u16string& line : layoutLines())
        w = std::max(w, lineWidth(line));
    return w;
}

double AcDbMText::actualHeight() const {
    const size_t n = std::max<size_t>(1, layoutLines().size());
    return mHeight + (n - 1) * host::text::MTextLineDistance(mHeight, mSpacing);
}

void AcDbMText::frame(AcGeVector3d& x, AcGeVector3d& y) const {
    x = direction();
    y = mNormal.crossProduct(x);
}

void AcDbMText::attachmentOffset(double blockWidth, double blockHeight, double& dx, double& dy) const {
    const int column = (static_cast<int>(mAttachment) - 1) % 3;
    const int row = (static_cast<int>(mAttachment) - 1) / 3;
    dx = blockWidth * column / 2.0;
    dy = -blockHeight * row / 2.0;
}

Acad::ErrorStatus AcDbMText::subTransformBy(const AcGeMatrix3d& xform) {
    double scale = 1.0;
    if (const Acad::ErrorStatus es = host::ent::CheckUniformTransform(xform, scale); es != Acad::eOk)
        return es;
    const AcGeVector3d normal = host::ent::TransformNormal(xform, mNormal);
    const AcGeVector3d dir = xform * direction();
    assertWriteEnabled();
    mLocation.transformBy(xform);
    mNormal = normal;
    mRotation = host::ent::AngleInPlane(normal, dir);
    mHeight *= scale;
    mWidth *= scale;
    mDefinedHeight *= scale;
    mEmbeddedObject.clear();
    mLayoutGroups.clear();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbMText::subGetGeomExtents(AcDbExtents& extents) const {
    const double w = mWidth > 0.0 ? mWidth : actualWidth();
    const double h = actualHeight();
    double dx = 0.0, dy = 0.0;
    attachmentOffset(w, h, dx, dy);
    AcGeVector3d x, y;
    frame(x, y);
    const AcGePoint3d topLeft = mLocation - x * dx - y * dy;
    extents = AcDbExtents();
    for (double u : {0.0, w})
        for (double v : {0.0, -h})
            extents.addPoint(topLeft + x * u + y * v);
    return Acad::eOk;
}

std::vector<AcDbEntity*> AcDbMText::lineTexts() const {
    std::vector<AcDbEntity*> out;
    AcGeVector3d x, y;
    frame(x, y);
    x.normalize();
    y.normalize();
    for (const host::ent::PlacedSpan& placed :
         host::ent::LayOutMText(*this, host::ent::MTextBaseFormat(*this))) {
        if (placed.span.text.empty())
            continue;
        const host::ent::MTextFormat& format = placed.span.format;
        auto* piece = new AcDbText(mLocation + x * placed.x + y * placed.y,
                                   CString(placed.span.text).GetString(), mStyle, format.height, 0.0);
        piece->setNormal(mNormal);
        piece->setRotation(mRotation);
        piece->setWidthFactor(format.widthFactor);
        piece->setOblique(format.oblique);
        piece->setPropertiesFrom(this);
        if (format.color)
            piece->setColor(AcCmColor(*format.color));
        out.push_back(piece);
    }
    return out;
}

Acad::ErrorStatus AcDbMText::subExplode(AcDbVoidPtrArray& entitySet) const {
    for (AcDbEntity* piece : lineTexts())
        entitySet.append(piece);
    return Acad::eOk;
}

Adesk::Boolean AcDbMText::subWorldDraw(AcGiWorldDraw* wd) {
    if (wd == nullptr)
        return false;
    bool ok = true;
    for (AcDbEntity* piece : lineTexts()) {
        ok = piece->worldDraw(wd) && ok;
        delete piece;
    }
    return ok;
}

void AcDbMText::subList() const {
    host::ent::ListPoint("位置:", mLocation);
    host::ent::ListValue("文字高度:", mHeight);
    host::ent::ListText("内容:", mContents.View());
}
