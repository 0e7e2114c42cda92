/*
 * Computes where a line of text and its attribute variants stand and how large they are, from the
 * style's font, the justification and two points. Setters store a field through SetChecked and
 * hand the status to laidOut, which on success drops the embedded object and runs updatePosition.
 * That method measures the text and derives the position from the alignment point; drawing,
 * corners and extents then read the same fields through drawnFrame. With a justification other
 * than left on the baseline, set the justification before the alignment point, or the point is
 * overwritten. A thread-local pointer lets DeferredTextLayout postpone this work.
 */
#include "host/db/entities/text.h"

#include "host/db/entities/checked_set.h"
#include "host/db/entities/list_output.h"
#include "host/db/entities/mtext.h"
#include "host/db/entities/mtext_format.h"
#include "host/db/entities/plane.h"
#include "host/db/entities/text_font.h"
#include "host/db/text/text_metrics.h"

#include <algorithm>
#include <cmath>

ACRX_HOST_DEFINE_MEMBERS(AcDbText, AcDbEntity, L"TEXT")
ACRX_HOST_DEFINE_MEMBERS(AcDbAttributeDefinition, AcDbText, L"ATTDEF")
ACRX_HOST_DEFINE_MEMBERS(AcDbAttribute, AcDbText, L"ATTRIB")

namespace host::ent {
// Null gives an allocated empty string and not null, so a caller can read and free the result
// without a test. One unit beyond the text's length holds the terminator.
ACHAR* DuplicateString(const ACHAR* text) {
    const std::wstring_view view(text == nullptr ? L"" : text);
    auto* copy = new ACHAR[view.size() + 1];
    std::copy(view.begin(), view.end(), copy);
    copy[view.size()] = 0;
    return copy;
}
} // namespace host::ent

namespace {

constexpr double kMaxOblique = 85.0 * 3.14159265358979323846 / 180.0;

// Tags: upper case by the host's one case mapping (whatever the process's locale), blanks removed.
CString NormalTag(const ACHAR* tag) {
    // L" my tag" becomes L"MYTAG". Only the space character is dropped, tabs stay; a null tag
    // gives an empty string.
    std::wstring kept;
    for (const ACHAR* p = tag; p != nullptr && *p != 0; ++p)
        if (*p != L' ')
            kept.push_back(*p);
    CString out(kept.c_str());
    return out.MakeUpper();
}

// A tag that is empty once normalised is refused.
Acad::ErrorStatus SetTag(AcDbObject& owner, CString& field, const ACHAR* tag) {
    CString normal = NormalTag(tag);
    // Found before the call, because the string is moved from there and the order in which
    // arguments are evaluated is not fixed.
    const bool valid = !normal.IsEmpty();
    return host::ent::SetChecked(owner, field, std::move(normal), valid);
}

// The shear of an oblique angle. Most texts stand upright: tan(0) is 0 (of the angle's sign), found
// without the library call, which sets the rounding mode around its work.
double Slant(double oblique) {
    return oblique == 0.0 ? oblique : std::tan(oblique);
}

// The share of the text's width that lies before its alignment point.
double WidthShare(AcDb::TextHorzMode mode) {
    switch (mode) {
    case AcDb::kTextCenter:
    case AcDb::kTextMid:
        return 0.5;
    case AcDb::kTextRight:
        return 1.0;
    // Left, aligned and fit texts start at their point. updatePosition returns before asking for
    // the share of an aligned or fit text.
    default:
        return 0.0;
    }
}

// The height of the alignment point above the baseline, in text heights.
double HeightShare(AcDb::TextVertMode mode, const host::text::TextBox& box) {
    switch (mode) {
    case AcDb::kTextBottom:
        // With descenders reaching to -0.2 the alignment point lies 0.2 text heights below the
        // baseline. The minimum keeps a text whose ink ends above the baseline, such as a lone
        // quotation mark, from being pulled down.
        return std::min(box.bottom, 0.0);
    case AcDb::kTextVertMid:
        return 0.5;
    case AcDb::kTextTop:
        // The top is the full text height, not the top of the ink, so texts with and without
        // capitals aligned at one height share a baseline.
        return 1.0;
    default:
        return 0.0;
    }
}

} // namespace

// Both points start out equal, as the default justification requires. No status can be returned
// here, so unusable numbers are replaced: a rotation that is not finite becomes 0, and so does a
// negative or non-finite height, which leaves the height to the style.
AcDbText::AcDbText(const AcGePoint3d& position, const ACHAR* text, AcDbObjectId style, double height,
                   double rotation)
    : mText(text == nullptr ? L"" : text), mPosition(position), mAlignment(position), mStyle(style),
      mRotation(std::isfinite(rotation) ? rotation : 0.0),
      mHeight(height >= 0.0 && std::isfinite(height) ? height : 0.0) {}

// The given position lasts for a left text on the baseline and for aligned and fit ones. With
// another justification updatePosition derives it again from the alignment point, so such a text
// is moved with setAlignmentPoint.
Acad::ErrorStatus AcDbText::setPosition(const AcGePoint3d& position) {
    assertWriteEnabled();
    mPosition = position;
    mEmbeddedObject.clear();
    // updatePosition would do this too, but not while a DeferredTextLayout holds it back; doing it
    // here keeps the two points equal even then.
    if (isDefaultAlignment())
        mAlignment = position;
    updatePosition();
    return Acad::eOk;
}

// With the default justification the layout sets the alignment point back to the position, so the
// point given here does not last.
Acad::ErrorStatus AcDbText::setAlignmentPoint(const AcGePoint3d& point) {
    return laidOut(host::ent::SetChecked(*this, mAlignment, point));
}

Adesk::Boolean AcDbText::isDefaultAlignment() const {
    return mHorz == AcDb::kTextLeft && mVert == AcDb::kTextBase;
}

// The setter has already stored its value when this runs, since the status is its argument. After
// a refusal neither the embedded object nor the position is touched.
Acad::ErrorStatus AcDbText::laidOut(Acad::ErrorStatus es) {
    if (es == Acad::eOk) {
        mEmbeddedObject.clear();
        updatePosition();
    }
    return es;
}

Acad::ErrorStatus AcDbText::setNormal(const AcGeVector3d& normal) {
    // The normal is kept at unit length because drawnFrame crosses it with the baseline direction
    // to get the characters' up; another length would scale the text's height in the corners and
    // the layout.
    return laidOut(host::ent::SetChecked(*this, mNormal, normal.normal(), !normal.isZeroLength()));
}

Acad::ErrorStatus AcDbText::setThickness(double thickness) {
    // Thickness plays no part in measuring or placing the text, so the layout is not run again.
    return host::ent::SetChecked(*this, mThickness, thickness, std::isfinite(thickness));
}

Acad::ErrorStatus AcDbText::setOblique(double angle) {
    // Written as one comparison that also refuses NaN, for which it is false. The limit itself is
    // excluded.
    return laidOut(host::ent::SetChecked(*this, mOblique, angle, std::abs(angle) < kMaxOblique));
}

Acad::ErrorStatus AcDbText::setRotation(double angle) {
    // The angle is kept as given, in radians, and not brought into one turn.
    return laidOut(host::ent::SetChecked(*this, mRotation, angle, std::isfinite(angle)));
}

Acad::ErrorStatus AcDbText::setHeight(double height) {
    return laidOut(host::ent::SetChecked(*this, mHeight, height, host::ent::IsNonNegative(height)));
}

Acad::ErrorStatus AcDbText::setWidthFactor(double factor) {
    // Zero is refused as well: effectiveSize divides by the factor to find the height of an
    // aligned text.
    return laidOut(host::ent::SetChecked(*this, mWidthFactor, factor, host::ent::IsPositive(factor)));
}

ACHAR* AcDbText::textString() const {
    return host::ent::DuplicateString(mText.GetString());
}

Acad::ErrorStatus AcDbText::setTextString(const ACHAR* text) {
    // Unlike the constructor, which takes null as an empty text, the setter reports it and leaves
    // the text as it was.
    if (text == nullptr)
        return Acad::eNullObjectPointer;
    return laidOut(host::ent::SetChecked(*this, mText, text));
}

Acad::ErrorStatus AcDbText::setTextString(CString text) {
    return laidOut(host::ent::SetChecked(*this, mText, std::move(text)));
}

Acad::ErrorStatus AcDbText::setTextStyle(AcDbObjectId style) {
    return laidOut(host::ent::SetChecked(*this, mStyle, style));
}

Acad::ErrorStatus AcDbText::setHorizontalMode(AcDb::TextHorzMode mode) {
    // An enum variable can hold a number outside its named values, hence the range test. A change
    // to left on the baseline keeps the position and moves the alignment point to it; a change to
    // centre, right or middle moves the position.
    return laidOut(
        host::ent::SetChecked(*this, mHorz, mode, mode >= AcDb::kTextLeft && mode <= AcDb::kTextFit));
}

Acad::ErrorStatus AcDbText::setVerticalMode(AcDb::TextVertMode mode) {
    return laidOut(
        host::ent::SetChecked(*this, mVert, mode, mode >= AcDb::kTextBase && mode <= AcDb::kTextTop));
}

Acad::ErrorStatus AcDbText::mirrorInX(Adesk::Boolean mirror) {
    // For a justified text the position changes sides. Centred at x = 10 and 8 wide, it starts at
    // 6 unmirrored, and at 14 running left once mirrored.
    return laidOut(host::ent::SetChecked(*this, mMirroredInX, static_cast<bool>(mirror)));
}

Acad::ErrorStatus AcDbText::mirrorInY(Adesk::Boolean mirror) {
    return laidOut(host::ent::SetChecked(*this, mMirroredInY, static_cast<bool>(mirror)));
}

Acad::ErrorStatus AcDbText::adjustAlignment(const AcDbDatabase*) {
    // The database is not used, and the call cannot fail. While a DeferredTextLayout is active for
    // this text it only notes that a layout is wanted.
    updatePosition();
    return Acad::eOk;
}

AcGeVector3d AcDbText::direction() const {
    return host::ent::DirectionToWorld(mNormal, mRotation);
}

// The up direction is the normal crossed with the baseline, so Z and X give Y. For a mirrored fit
// text from (0,0) to (10,0) the origin becomes (10,0) and x points left. The second point is
// projected on the baseline, so the origin stays on it even if that point lies off the line.
AcDbText::Frame AcDbText::drawnFrame() const {
    const AcGeVector3d x = direction();
    const AcGeVector3d y = mNormal.crossProduct(x);
    Frame frame{mPosition, mMirroredInX ? -x : x, mMirroredInY ? -y : y};
    // Mirrored about the middle between its two points, an aligned or fit text starts at the second.
    if (mMirroredInX && (mHorz == AcDb::kTextAlign || mHorz == AcDb::kTextFit))
        frame.origin = mPosition + x * x.dotProduct(mAlignment - mPosition);
    return frame;
}

host::text::TextBox AcDbText::measured() const {
    const std::shared_ptr<const host::text::FontSpec>& font = host::ent::FontSpecOfStyle(mStyle);
    const std::u16string_view text = mText.View();
    // Only a "%%" starts a code: text without one is measured as it stands.
    if (text.find(u"%%") == std::u16string_view::npos)
        return host::text::MeasureText(font, text);
    return host::text::MeasureText(font, host::ent::ExpandPercentCodes(text));
}

void AcDbText::effectiveSize(double& height, double& widthFactor, double& advance) const {
    effectiveSize(measured(), height, widthFactor, advance);
}

void AcDbText::effectiveSize(const host::text::TextBox& box, double& height, double& widthFactor,
                             double& advance) const {
    // A stored height of 0 means that the style's height applies.
    height = mHeight > 0.0 ? mHeight : host::ent::HeightOfStyle(mStyle);
    widthFactor = mWidthFactor;
    advance = box.advance;
    const double span = mPosition.distanceTo(mAlignment);
    // The advance is in text heights. With points 10 apart and an advance of 4, an aligned text of
    // factor 1 gets height 10 / 4 = 2.5; a fit text of height 2 keeps it and gets factor 10 / (4 *
    // 2) = 1.25. An empty text or coinciding points would give a zero or meaningless size, so the
    // text's own values stay.
    if ((mHorz == AcDb::kTextAlign || mHorz == AcDb::kTextFit) && advance > 0.0 && span > 1e-12) {
        if (mHorz == AcDb::kTextAlign)
            height = span / (advance * widthFactor);
        else
            widthFactor = span / (advance * height);
    }
}

namespace {
// The text whose layout waits for the end of a DeferredTextLayout, and whether a change asked for it.
thread_local const AcDbText* gDeferredLayout = nullptr;
thread_local bool gLayoutAsked = false;
} // namespace

host::ent::DeferredTextLayout::DeferredTextLayout(AcDbText& text) : mText(text) {
    gDeferredLayout = &text;
    gLayoutAsked = false;
}

host::ent::DeferredTextLayout::~DeferredTextLayout() {
    // Cleared before the layout is asked for: updatePosition would otherwise see this text as
    // still deferred, set the flag again and leave the position stale.
    gDeferredLayout = nullptr;
    if (gLayoutAsked)
        mText.adjustAlignment();
    gLayoutAsked = false;
}

void AcDbText::updatePosition() {
    // Setters reach this point after storing their field, so one layout at the end works from the
    // final values.
    if (gDeferredLayout == this) {
        gLayoutAsked = true;
        return;
    }
    if (isDefaultAlignment()) {
        mAlignment = mPosition;
        return;
    }
    if (mHorz == AcDb::kTextAlign || mHorz == AcDb::kTextFit)
        return; // the two points are both given
    // Measured once for both the size and the ink.
    const host::text::TextBox box = measured();
    double height = 0.0, widthFactor = 1.0, advance = 0.0;
    effectiveSize(box, height, widthFactor, advance);
    // A middle text centres on its ink; the other modes take their vertical place on their own.
    const double dx = WidthShare(mHorz) * advance * height * widthFactor;
    // A middle text ignores the vertical mode. With ink from -0.2 to 0.7 and height 2, dy is (0.7
    // - 0.2) / 2 * 2 = 0.5 above the baseline.
    const double dy =
        (mHorz == AcDb::kTextMid ? (box.top + std::min(box.bottom, 0.0)) / 2.0 : HeightShare(mVert, box)) *
        height;
    // The alignment point stays where it is in the mirrored text: the baseline starts on its other side.
    const Frame frame = drawnFrame();
    // Steps back from the alignment point to the start of the baseline. Centred at (10,0) with
    // advance 4, height 2 and factor 1, dx is 4 and the position (6,0). The slant term is needed
    // because a point dy above the baseline is also shifted sideways by the oblique angle.
    mPosition = mAlignment - frame.x * (dx + dy * Slant(mOblique)) - frame.y * dy;
}

void AcDbText::getBoundingPoints(AcGePoint3d corners[4]) const {
    const host::text::TextBox box = measured();
    double height = 0.0, widthFactor = 1.0, advance = 0.0;
    effectiveSize(box, height, widthFactor, advance);
    // A text of blanks has an advance but no ink; its box then runs from the start to the advance,
    // with no height of its own.
    const bool ink = box.top > box.bottom;
    const double left = (ink ? box.left : 0.0) * height * widthFactor;
    const double right = (ink ? box.right : box.advance) * height * widthFactor;
    const double bottom = box.bottom * height;
    const double top = box.top * height;
    const Frame frame = drawnFrame();
    const double slant = Slant(mOblique);
    // Maps a point of the upright text to the world: v also pushes it along the baseline by the
    // slant, so at 45 degrees a top corner 2 above the baseline moves 2 sideways. The corners are
    // named in the text's own directions, so in a mirrored text "lower left" may lie elsewhere in
    // the drawing.
    const auto at = [&](double u, double v) {
        return frame.origin + frame.x * (u + v * slant) + frame.y * v;
    };
    corners[0] = at(left, bottom);
    corners[1] = at(right, bottom);
    corners[2] = at(right, top);
    corners[3] = at(left, top);
}

bool AcDbText::getExtentsBound(AcDbExtents& extents) const {
    // The size of these texts depends on their measured advance, which this method avoids finding.
    if (mHorz == AcDb::kTextAlign || mHorz == AcDb::kTextFit)
        return false;
    if (const auto* attribute = AcDbAttribute::cast(this);
        attribute != nullptr && attribute->isMTextAttribute())
        return false;
    const std::u16string_view text = mText.View();
    if (text.find(u"%%") != std::u16string_view::npos)
        return false;
    // Characters are no more than UTF-16 units.
    const auto count = static_cast<double>(text.size());
    const host::text::TextBox reach = host::text::GlyphReach(host::ent::FontSpecOfStyle(mStyle));
    const double height = mHeight > 0.0 ? mHeight : host::ent::HeightOfStyle(mStyle);
    const double left = std::min(0.0, reach.left);
    // Each character but the last moves the pen by at most the widest advance, and the last may
    // reach beyond its own. Three characters with advance 1 and reach 1.2 give 2 * 1 + 1.2 = 3.2
    // text heights. The baseline itself is included in the box, hence the comparisons with 0.
    const double right =
        count > 0.0 ? (count - 1.0) * reach.advance + std::max(reach.right, reach.advance) : 0.0;
    const double bottom = std::min(0.0, reach.bottom) * height;
    const double top = std::max(0.0, reach.top) * height;
    const Frame frame = drawnFrame();
    const double slant = Slant(mOblique);
    extents = AcDbExtents();
    for (const double u : {left * height * mWidthFactor, right * height * mWidthFactor})
        for (const double v : {bottom, top})
            extents.addPoint(frame.origin + frame.x * (u + v * slant) + frame.y * v);
    return true;
}

Acad::ErrorStatus AcDbText::subTransformBy(const AcGeMatrix3d& xform) {
    double scale = 1.0;
    if (const Acad::ErrorStatus es = host::ent::CheckUniformTransform(xform, scale); es != Acad::eOk)
        return es;
    const AcGeVector3d normal = host::ent::TransformNormal(xform, mNormal);
    const AcGeVector3d dir = xform * direction();
    // A mirror leaves the characters' up on the wrong side of the baseline; a flag mirrors them back
    // into the image. Backwards when the mirror turns the baseline round (the rotation then stays,
    // as for a text mirrored across a vertical line), else upside down; an aligned or fit text keeps
    // its baseline running from its first point to its second, so it turns upside down.
    const bool mirror = host::ent::IsMirroring(xform);
    // For a mirror across a vertical line a horizontal baseline (1,0,0) becomes (-1,0,0); the
    // product is negative, the text turns backwards, and the angle is taken from the reversed
    // direction, again (1,0,0).
    const bool backwards =
        mirror && mHorz != AcDb::kTextAlign && mHorz != AcDb::kTextFit && dir.dotProduct(direction()) < 0.0;
    // Up to here nothing has changed, so a refused transform leaves the text as it was. The fields
    // must not be written earlier: direction() reads the old normal and rotation.
    assertWriteEnabled();
    // Both points are carried over directly; no layout is run and nothing is measured.
    mPosition.transformBy(xform);
    mAlignment.transformBy(xform);
    mNormal = normal;
    mRotation = host::ent::AngleInPlane(normal, backwards ? -dir : dir);
    if (backwards)
        mMirroredInX = !mMirroredInX;
    else if (mirror)
        mMirroredInY = !mMirroredInY;
    mHeight *= scale;
    mEmbeddedObject.clear();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbText::subGetGeomExtents(AcDbExtents& extents) const {
    AcGePoint3d corners[4];
    getBoundingPoints(corners);
    // Emptied first, so that a box the caller passes in does not widen the result. For a rotated
    // text this is the upright world box around its four corners.
    extents = AcDbExtents();
    for (const AcGePoint3d& c : corners)
        extents.addPoint(c);
    return Acad::eOk;
}

Adesk::Boolean AcDbText::subWorldDraw(AcGiWorldDraw* wd) {
    if (wd == nullptr)
        return false;
    double height = 0.0, widthFactor = 1.0, advance = 0.0;
    // The size after fitting is drawn, not the stored one, so an aligned or fit text fills the
    // distance between its points.
    effectiveSize(height, widthFactor, advance);
    // A mirrored text is the text seen from behind its plane: the normal of the frame it is drawn in
    // turns round with one mirroring, and back with both.
    const Frame frame = drawnFrame();
    return wd->geometry().text(frame.origin, frame.x.crossProduct(frame.y), frame.x, height, widthFactor,
                               mOblique, mText.GetString());
}

// Stored fields are listed: a fit text shows its own width factor, not the one effectiveSize
// finds. The rotation is turned from radians into degrees.
void AcDbText::subList() const {
    host::ent::ListPoint("起点", mPosition);
    host::ent::ListValue("高度", mHeight);
    host::ent::ListText("文字", mText.View());
    host::ent::ListValue("旋转角度", mRotation * 180.0 / 3.14159265358979323846);
    host::ent::ListValue("宽度比例因子", mWidthFactor);
}

// The caller must have opened this object for writing. Position and alignment are taken together
// from a text already laid out, so no layout follows. A text field added to the class has to be
// added here too, or attributes made from a definition lose it.
void AcDbText::copyTextFields(const AcDbText& other) {
    mText = other.mText;
    mPosition = other.mPosition;
    mAlignment = other.mAlignment;
    mNormal = other.mNormal;
    mStyle = other.mStyle;
    mThickness = other.mThickness;
    mOblique = other.mOblique;
    mRotation = other.mRotation;
    mHeight = other.mHeight;
    mWidthFactor = other.mWidthFactor;
    mHorz = other.mHorz;
    mVert = other.mVert;
    mMirroredInX = other.mMirroredInX;
    mMirroredInY = other.mMirroredInY;
    mEmbeddedObject.clear();
}

// The tag is normalised as in setTag, but an empty one is stored here, since a constructor has no
// status to refuse it with.
AcDbAttributeDefinition::AcDbAttributeDefinition(const AcGePoint3d& position, const ACHAR* text,
                                                 const ACHAR* tag, const ACHAR* prompt, AcDbObjectId style)
    : AcDbText(position, text, style), mTag(NormalTag(tag)), mPrompt(prompt == nullptr ? L"" : prompt) {}

ACHAR* AcDbAttributeDefinition::tag() const {
    return host::ent::DuplicateString(mTag.GetString());
}

Acad::ErrorStatus AcDbAttributeDefinition::setTag(const ACHAR* tag) {
    return SetTag(*this, mTag, tag);
}

ACHAR* AcDbAttributeDefinition::prompt() const {
    return host::ent::DuplicateString(mPrompt.GetString());
}

Acad::ErrorStatus AcDbAttributeDefinition::setPrompt(const ACHAR* prompt) {
    // A null prompt is taken as an empty one and is not an error.
    return host::ent::SetChecked(*this, mPrompt, prompt == nullptr ? L"" : prompt);
}

Acad::ErrorStatus AcDbAttributeDefinition::setInvisible(Adesk::Boolean value) {
    // This flag and the ones below affect neither the text's size nor its place, so they do not go
    // through laidOut.
    return host::ent::SetChecked(*this, mInvisible, value);
}

Acad::ErrorStatus AcDbAttributeDefinition::setConstant(Adesk::Boolean value) {
    return host::ent::SetChecked(*this, mConstant, value);
}

Acad::ErrorStatus AcDbAttributeDefinition::setPreset(Adesk::Boolean value) {
    return host::ent::SetChecked(*this, mPreset, value);
}

Acad::ErrorStatus AcDbAttributeDefinition::setVerifiable(Adesk::Boolean value) {
    return host::ent::SetChecked(*this, mVerifiable, value);
}

Acad::ErrorStatus AcDbAttributeDefinition::setLockPositionInBlock(bool lock) {
    return host::ent::SetChecked(*this, mLockPosition, lock);
}

Acad::ErrorStatus AcDbAttributeDefinition::setFieldLength(Adesk::UInt16 length) {
    return host::ent::SetChecked(*this, mFieldLength, length);
}

void AcDbAttributeDefinition::subList() const {
    AcDbText::subList();
    host::ent::ListText("标记", mTag.View());
}

AcDbAttribute::AcDbAttribute(const AcGePoint3d& position, const ACHAR* text, const ACHAR* tag,
                             AcDbObjectId style)
    : AcDbText(position, text, style), mTag(NormalTag(tag)) {}

// Written out because the attribute owns its multiline text: a memberwise copy would share the
// pointer and both destructors would delete it. A field added to the class must be added to this
// list, as clone() relies on it.
AcDbAttribute::AcDbAttribute(const AcDbAttribute& other)
    : AcDbText(other), mTag(other.mTag), mFieldLength(other.mFieldLength), mInvisible(other.mInvisible),
      mConstant(other.mConstant), mPreset(other.mPreset), mVerifiable(other.mVerifiable),
      mLockPosition(other.mLockPosition),
      mMText(other.mMText ? static_cast<AcDbMText*>(other.mMText->clone()) : nullptr) {}

AcDbAttribute::~AcDbAttribute() {
    delete mMText;
}

ACHAR* AcDbAttribute::tag() const {
    return host::ent::DuplicateString(mTag.GetString());
}

Acad::ErrorStatus AcDbAttribute::setTag(const ACHAR* tag) {
    return SetTag(*this, mTag, tag);
}

Acad::ErrorStatus AcDbAttribute::setInvisible(Adesk::Boolean value) {
    return host::ent::SetChecked(*this, mInvisible, value);
}

Acad::ErrorStatus AcDbAttribute::setConstant(Adesk::Boolean value) {
    return host::ent::SetChecked(*this, mConstant, value);
}

Acad::ErrorStatus AcDbAttribute::setPreset(Adesk::Boolean value) {
    return host::ent::SetChecked(*this, mPreset, value);
}

Acad::ErrorStatus AcDbAttribute::setVerifiable(Adesk::Boolean value) {
    return host::ent::SetChecked(*this, mVerifiable, value);
}

Acad::ErrorStatus AcDbAttribute::setLockPositionInBlock(bool lock) {
    return host::ent::SetChecked(*this, mLockPosition, lock);
}

Acad::ErrorStatus AcDbAttribute::setFieldLength(Adesk::UInt16 length) {
    return host::ent::SetChecked(*this, mFieldLength, length);
}

Acad::ErrorStatus AcDbAttribute::setAttributeFromBlock(const AcDbAttributeDefinition* definition,
                                                       const AcGeMatrix3d& blockTransform) {
    if (definition == nullptr)
        return Acad::eNullObjectPointer;
    // The block transform is applied to a temporary copy, so the definition stays unchanged, and a
    // transform that is refused leaves this attribute untouched as well.
    auto* placed = static_cast<AcDbText*>(definition->clone());
    const Acad::ErrorStatus es = placed->transformBy(blockTransform);
    if (es != Acad::eOk) {
        delete placed;
        return es;
    }
    assertWriteEnabled();
    copyTextFields(*placed);
    delete placed;
    setPropertiesFrom(definition);
    // The tag was normalised when the definition stored it, so it is assigned without going
    // through setTag.
    mTag = definition->tagConst();
    mInvisible = definition->isInvisible();
    mConstant = definition->isConstant();
    mPreset = definition->isPreset();
    mVerifiable = definition->isVerifiable();
    mLockPosition = definition->lockPositionInBlock();
    mFieldLength = definition->fieldLength();
    return Acad::eOk;
}

AcDbMText* AcDbAttribute::getMTextAttribute() const {
    return mMText ? static_cast<AcDbMText*>(mMText->clone()) : nullptr;
}

Acad::ErrorStatus AcDbAttribute::setMTextAttribute(const AcDbMText* mtext) {
    if (mtext == nullptr)
        return Acad::eNullObjectPointer;
    assertWriteEnabled();
    delete mMText;
    mMText = static_cast<AcDbMText*>(mtext->clone());
    // The plain lines are joined with the paragraph code between them: "A" and "B" give "A\P"
    // followed by "B", and a single line gets no code.
    const std::vector<std::u16string> lines =
        host::ent::MTextPlainLines(CString(mtext->contentsConst()).View());
    std::u16string joined;
    for (size_t i = 0; i < lines.size(); ++i)
        joined += (i > 0 ? u"\\P" : u"") + lines[i];
    // Goes through the setter so that the single-line text is laid out again and the old embedded
    // object dropped.
    setTextString(CString(joined).GetString());
    return Acad::eOk;
}

Acad::ErrorStatus AcDbAttribute::convertIntoMTextAttribute(Adesk::Boolean val) {
    assertWriteEnabled();
    // Turning the multiline text off keeps the text string, which goes on as a single-line
    // attribute.
    if (!val) {
        delete mMText;
        mMText = nullptr;
        return Acad::eOk;
    }
    // An existing multiline text is kept with its formatting and not rebuilt from the plain
    // string.
    if (mMText != nullptr)
        return Acad::eOk;
    auto* mtext = new AcDbMText();
    mtext->setLocation(position());
    mtext->setNormal(normal());
    // A stored height of 0 leaves the size to the style; the multiline text is given the positive
    // height 2.5 in that case.
    mtext->setTextHeight(height() > 0.0 ? height() : 2.5);
    mtext->setRotation(rotation());
    mtext->setTextStyle(textStyle());
    mtext->setContents(textStringConst());
    mMText = mtext;
    return Acad::eOk;
}

// Setting the text string does not reach the multiline text, so callers run this afterwards. A
// single-line attribute has nothing to update and answers eNotApplicable.
Acad::ErrorStatus AcDbAttribute::updateMTextAttribute() {
    if (mMText == nullptr)
        return Acad::eNotApplicable;
    assertWriteEnabled();
    return mMText->setContents(textStringConst());
}

Acad::ErrorStatus AcDbAttribute::subTransformBy(const AcGeMatrix3d& xform) {
    if (mMText != nullptr) {
        // Two objects must move together. The multiline text is transformed as a copy and replaces
        // the old one only after the base text has been transformed too, so a failure of either
        // leaves both where they were.
        AcDbMText* copy = static_cast<AcDbMText*>(mMText->clone());
        if (const Acad::ErrorStatus es = copy->transformBy(xform); es != Acad::eOk) {
            delete copy;
            return es;
        }
        if (const Acad::ErrorStatus es = AcDbText::subTransformBy(xform); es != Acad::eOk) {
            delete copy;
            return es;
        }
        delete mMText;
        mMText = copy;
        return Acad::eOk;
    }
    return AcDbText::subTransformBy(xform);
}

Acad::ErrorStatus AcDbAttribute::subGetGeomExtents(AcDbExtents& extents) const {
    // A multiline attribute is bounded by its multiline text; the single-line box would cover the
    // joined string on one line. getExtentsBound declines such attributes for this reason.
    return mMText != nullptr ? mMText->getGeomExtents(extents) : AcDbText::subGetGeomExtents(extents);
}

Acad::ErrorStatus AcDbAttribute::subExplode(AcDbVoidPtrArray& entitySet) const {
    // Exploding yields the parts of the multiline text; a single-line attribute has none and adds
    // nothing to the set.
    return mMText != nullptr ? mMText->explode(entitySet) : Acad::eNotApplicable;
}

void AcDbAttribute::subList() const {
    AcDbText::subList();
    host::ent::ListText("标记", mTag.View());
}
