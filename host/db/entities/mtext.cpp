/*
 * Keeps a multiline text's contents and placement, measures it, and breaks it into single-line
 * AcDbText pieces. The setters hand the outcome of SetChecked to placeChanged or layoutChanged,
 * which on success drop the kept record groups that no longer match. Sizes and extents come from
 * layoutLines, which wraps the plain text in the style's font at one height, while drawing and
 * exploding go through lineTexts and the shared layout, which follows the format codes. The two
 * can therefore differ where a code changes the font or the height.
 */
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
#include "host/db/work_budget.h"

#include <algorithm>
#include <cmath>

ACRX_HOST_DEFINE_MEMBERS(AcDbMText, AcDbEntity, L"MTEXT")

namespace {
// Lines beyond this many are dropped from the plain lines the extents are measured on.
constexpr size_t kMaxLines = 100000;

// The first half of a UTF-16 pair: U+20000, for example, is stored as D840 DC00, and D840 lies in
// this range.
bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
} // namespace

ACHAR* AcDbMText::contents() const {
    return host::ent::DuplicateString(mContents.GetString());
}

Acad::ErrorStatus AcDbMText::setContents(const ACHAR* contents) {
    // A null pointer is turned away before anything is stored, so the kept layout groups stay as
    // well.
    if (contents == nullptr)
        return Acad::eNullObjectPointer;
    return layoutChanged(host::ent::SetChecked(*this, mContents, contents));
}

Acad::ErrorStatus AcDbMText::setContents(CString contents) {
    return layoutChanged(host::ent::SetChecked(*this, mContents, std::move(contents)));
}

CString AcDbMText::text() const {
    std::u16string joined;
    // Empty contents still give one line, and n lines get n - 1 breaks, so a single paragraph ends
    // without one.
    const std::vector<std::u16string> lines = host::ent::MTextPlainLines(mContents.View());
    for (size_t i = 0; i < lines.size(); ++i)
        joined += (i > 0 ? u"\r\n" : u"") + lines[i];
    return CString(joined);
}

Acad::ErrorStatus AcDbMText::setLocation(const AcGePoint3d& location) {
    return placeChanged(host::ent::SetChecked(*this, mLocation, location));
}

// The rotation is kept, so direction() turns with the new plane. The vector is stored at unit
// length, which frame() relies on for its y axis.
Acad::ErrorStatus AcDbMText::setNormal(const AcGeVector3d& normal) {
    return placeChanged(host::ent::SetChecked(*this, mNormal, normal.normal(), !normal.isZeroLength()));
}

AcGeVector3d AcDbMText::direction() const {
    return host::ent::DirectionToWorld(mNormal, mRotation);
}

// What is kept is an angle in the plane of the current normal, not the vector. A caller changing
// both sets the normal first, since a later setNormal would give the same angle another direction.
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

// The column's height, not the letters', which setTextHeight sets; heightOf and the extents do not
// read it.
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

// attachmentOffset and the shared layout work out column and row from this number, so it has to
// stay within 1 to 9.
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
    const std::shared_ptr<const host::text::FontSpec> font = host::ent::FontSpecOfStyle(mStyle);
    std::vector<std::u16string> out;
    // Each character's advance at height 1, measured once (a surrogate pair's on its first half):
    // a line's width is the sum of its characters', so wrapping takes one pass over the paragraph.
    std::vector<double> advances;
    for (const std::u16string& paragraph : host::ent::MTextPlainLines(mContents.View())) {
        const std::u16string_view text(paragraph);
        // The answer is not looked at: the paragraph is measured to its end even when the budget
        // has run out.
        host::SpendCurrentWork(host::LetterWork(text.size()));
        advances.assign(text.size(), 0.0);
        double whole = 0.0;
        for (size_t i = 0; i < text.size(); ++i) {
            // Both halves of a pair are measured together and the second keeps its 0, so sums over
            // the units count the character once.
            const size_t units = IsHighSurrogate(text[i]) && i + 1 < text.size() ? 2 : 1;
            advances[i] = host::text::MeasureText(font, text.substr(i, units)).advance;
            whole += advances[i];
            i += units - 1;
        }
        // Advances are for height 1, so they are scaled before the comparison: at height 2.5 a
        // column of 20 holds 8 units of advance.
        if (mWidth <= 0.0 || whole * mHeight <= mWidth) {
            out.push_back(paragraph);
        } else {
            // Wrapped where text may break (host/db/text/line_breaks.h): Latin words stay whole,
            // CJK text breaks at any character.
            size_t start = 0;
            while (start < text.size() && out.size() < kMaxLines) {
                // The first character is taken even when it is wider than the column; otherwise a
                // very narrow column would fit nothing.
                size_t fit = 1;
                double used = advances[start];
                while (start + fit < text.size() && (used + advances[start + fit]) * mHeight <= mWidth)
                    used += advances[start + fit++];
                const size_t cut = host::text::LineEnd(text.substr(start), fit);
                // The rest of the paragraph is taken as it is, with its trailing blanks; only
                // lines that end at a break are trimmed.
                if (start + cut >= text.size()) {
                    out.emplace_back(text.substr(start));
                    break;
                }
                // Blanks around a break belong to neither line: for "ab  cd" and a cut of 3, this
                // line is "ab", and the skip below starts the next at "c".
                size_t end = cut;
                while (end > 0 && text[start + end - 1] == u' ')
                    --end;
                out.emplace_back(text.substr(start, end));
                start += cut;
                while (start < text.size() && text[start] == u' ')
                    ++start;
            }
        }
        // Reaching the limit ends the whole text, not just this paragraph.
        if (out.size() >= kMaxLines) {
            out.resize(kMaxLines);
            break;
        }
    }
    return out;
}

// The widest line, not the column: it can be less than width(), or more when one word is wider
// than the column.
double AcDbMText::actualWidth() const {
    return widthOf(layoutLines());
}

double AcDbMText::actualHeight() const {
    return heightOf(layoutLines());
}

double AcDbMText::widthOf(const std::vector<std::u16string>& lines) const {
    double w = 0.0;
    for (const std::u16string& line : lines)
        w = std::max(w, lineWidth(line));
    return w;
}

double AcDbMText::heightOf(const std::vector<std::u16string>& lines) const {
    // An empty text counts as one line, which also keeps n - 1 from wrapping around. Three lines
    // take one text height plus two line distances.
    const size_t n = std::max<size_t>(1, lines.size());
    return mHeight + (n - 1) * host::text::MTextLineDistance(mHeight, mSpacing);
}

void AcDbMText::frame(AcGeVector3d& x, AcGeVector3d& y) const {
    x = direction();
    y = mNormal.crossProduct(x);
}

void AcDbMText::attachmentOffset(double blockWidth, double blockHeight, double& dx, double& dy) const {
    // The attachment points are numbered row by row, three to a row. kMiddleRight (6) gives column
    // 2 and row 1, so dx is the full width and dy minus half the height.
    const int column = (static_cast<int>(mAttachment) - 1) % 3;
    const int row = (static_cast<int>(mAttachment) - 1) / 3;
    dx = blockWidth * column / 2.0;
    dy = -blockHeight * row / 2.0;
}

Acad::ErrorStatus AcDbMText::subTransformBy(const AcGeMatrix3d& xform) {
    double scale = 1.0;
    if (const Acad::ErrorStatus es = host::ent::CheckUniformTransform(xform, scale); es != Acad::eOk)
        return es;
    // Both vectors are worked out before any member changes, because direction() reads the old
    // normal and rotation.
    const AcGeVector3d normal = host::ent::TransformNormal(xform, mNormal);
    const AcGeVector3d dir = xform * direction();
    assertWriteEnabled();
    mLocation.transformBy(xform);
    mNormal = normal;
    mRotation = host::ent::AngleInPlane(normal, dir);
    // The lengths take the scale; the spacing factor is a ratio and stays.
    mHeight *= scale;
    mWidth *= scale;
    mDefinedHeight *= scale;
    mEmbeddedObject.clear();
    mLayoutGroups.clear();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbMText::subGetGeomExtents(AcDbExtents& extents) const {
    const std::vector<std::u16string> lines = layoutLines();
    // A defined column counts at its full width even when its lines are narrower.
    const double w = mWidth > 0.0 ? mWidth : widthOf(lines);
    const double h = heightOf(lines);
    double dx = 0.0, dy = 0.0;
    attachmentOffset(w, h, dx, dy);
    AcGeVector3d x, y;
    frame(x, y);
    // Steps back from the attachment point to the corner. For a centred block of 10 by 4, dx is 5
    // and dy is -2, so the corner lies 5 back along x and 2 up along y. The text then runs down
    // from it, hence -h below.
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
    // The layout's x and y are lengths in drawing units, so the axes they multiply must have
    // length 1.
    x.normalize();
    y.normalize();
    for (const host::ent::PlacedSpan& placed :
         host::ent::LayOutMText(*this, host::ent::MTextBaseFormat(*this))) {
        if (placed.span.text.empty())
            continue;
        const host::ent::MTextFormat& format = placed.span.format;
        // The caller owns each piece: subExplode passes them on through its array, and
        // subWorldDraw deletes them.
        auto* piece = new AcDbText(mLocation + x * placed.x + y * placed.y,
                                   CString(placed.span.text).GetString(), mStyle, format.height, 0.0);
        piece->setNormal(mNormal);
        piece->setRotation(mRotation);
        piece->setWidthFactor(format.widthFactor);
        piece->setOblique(format.oblique);
        // The general properties come first, since they include the colour; copied later, they
        // would overwrite the colour a span's code gave it.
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
        // The piece is drawn before `ok` is looked at, so one failure does not stop the pieces
        // after it from being drawn.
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
