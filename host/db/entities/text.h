#pragma once
// AcDbText (single-line text) and the attribute classes derived from it.

#include "host/base/cstring.h"
#include "host/db/dxf_tag.h"
#include "host/db/entity.h"
#include "host/ge/point3d.h"

class AcDbMText;

namespace host::text {
struct TextBox;
} // namespace host::text

namespace AcDb {
enum TextHorzMode {
    kTextLeft = 0,
    kTextCenter = 1,
    kTextRight = 2,
    kTextAlign = 3,
    kTextMid = 4,
    kTextFit = 5
};
enum TextVertMode { kTextBase = 0, kTextBottom = 1, kTextVertMid = 2, kTextTop = 3 };
} // namespace AcDb

// A line of text. position() is where the baseline starts, as drawn (a backwards text runs from there
// to the left, an upside-down one hangs below it); for any justification other than left on the
// baseline the alignment point places the text and the position follows it (aligned and fit texts
// run from the position to the alignment point, backwards ones from the alignment point back).
class AcDbText : public AcDbEntity {
public:
    ACRX_DECLARE_MEMBERS(AcDbText);
    AcDbText() = default;
    AcDbText(const AcGePoint3d& position, const ACHAR* text, AcDbObjectId style = AcDbObjectId::kNull,
             double height = 0.0, double rotation = 0.0);
    AcRxObject* clone() const override { return new AcDbText(*this); }

    AcGePoint3d position() const { return mPosition; }
    Acad::ErrorStatus setPosition(const AcGePoint3d& position);
    AcGePoint3d alignmentPoint() const { return mAlignment; }
    Acad::ErrorStatus setAlignmentPoint(const AcGePoint3d& point);
    // Left on the baseline: the alignment point is not used.
    Adesk::Boolean isDefaultAlignment() const;
    AcGeVector3d normal() const { return mNormal; }
    Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
    double thickness() const { return mThickness; }
    Acad::ErrorStatus setThickness(double thickness);
    // Slant of the characters in radians, within (-85, 85) degrees.
    double oblique() const { return mOblique; }
    Acad::ErrorStatus setOblique(double angle);
    double rotation() const { return mRotation; }
    Acad::ErrorStatus setRotation(double angle);
    double height() const { return mHeight; }
    // eInvalidInput for a height that is negative or not finite (0 is kept: the style's height applies).
    Acad::ErrorStatus setHeight(double height);
    double widthFactor() const { return mWidthFactor; }
    Acad::ErrorStatus setWidthFactor(double factor);
    // A copy the caller frees with delete[] (acutDelString).
    ACHAR* textString() const;
    const ACHAR* textStringConst() const { return mText.GetString(); }
    Acad::ErrorStatus setTextString(const ACHAR* text);
    // The same, taking the string as it is kept (a reader hands over what it decoded).
    Acad::ErrorStatus setTextString(CString text);
    AcDbObjectId textStyle() const { return mStyle; }
    Acad::ErrorStatus setTextStyle(AcDbObjectId style);
    AcDb::TextHorzMode horizontalMode() const { return mHorz; }
    Acad::ErrorStatus setHorizontalMode(AcDb::TextHorzMode mode);
    AcDb::TextVertMode verticalMode() const { return mVert; }
    Acad::ErrorStatus setVerticalMode(AcDb::TextVertMode mode);
    // Backwards: the characters mirrored about the vertical through the point the text is aligned
    // at (its start for a left text, the middle between the two points of an aligned or fit text).
    Adesk::Boolean isMirroredInX() const { return mMirroredInX; }
    Acad::ErrorStatus mirrorInX(Adesk::Boolean mirror);
    // Upside down: mirrored about the horizontal through that point (the baseline, unless the text
    // is aligned at its bottom, middle or top).
    Adesk::Boolean isMirroredInY() const { return mMirroredInY; }
    Acad::ErrorStatus mirrorInY(Adesk::Boolean mirror);
    // Recomputes the position from the alignment point (done on every change here; kept for callers).
    Acad::ErrorStatus adjustAlignment(const AcDbDatabase* db = nullptr);

    // The four corners of the text's box in world coordinates (lower left, lower right, upper right,
    // upper left), from the font's metrics.
    void getBoundingPoints(AcGePoint3d corners[4]) const;
    // Host hook for walks that only need to know where a text may lie: a box holding its extents,
    // from what its fonts state of all their glyphs (host::text::GlyphReach) instead of measuring
    // its characters. False where only measuring tells: a text aligned or fitted between two
    // points, one with %% codes, an attribute holding a multiline text.
    bool getExtentsBound(AcDbExtents& extents) const;

    // Host hook for the drawing reader and writer: the embedded object a file gave an attribute (its
    // multiline text as other programs show it, with the attribute type groups before it), written
    // back as read while the text keeps its fields; empty once its text, place or look changes.
    const host::PackedDxfTags& embeddedObject() const { return mEmbeddedObject; }
    void setEmbeddedObject(host::PackedDxfTags groups) { mEmbeddedObject = std::move(groups); }

protected:
    AcDbText(const AcDbText&) = default;
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;
    Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override;
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* wd) override;
    void subList() const override;

    // Takes the text fields (not the entity properties, nor an embedded object) of another text.
    void copyTextFields(const AcDbText& other);

private:
    // Where and which way the characters are drawn: the start of the baseline as drawn, the
    // baseline's direction and the characters' up, each turned round by its mirroring.
    struct Frame {
        AcGePoint3d origin;
        AcGeVector3d x;
        AcGeVector3d y;
    };
    Frame drawnFrame() const;
    // Height and width factor after fitting an aligned or fit text between its two points.
    void effectiveSize(double& height, double& widthFactor, double& advance) const;
    // The same for the text measured as `box`.
    void effectiveSize(const host::text::TextBox& box, double& height, double& widthFactor,
                       double& advance) const;
    // The text measured with its style's font.
    host::text::TextBox measured() const;
    void updatePosition();
    // Passes a setter's status on, laying the text out again after a change (the embedded object,
    // which repeats the old fields, is dropped).
    Acad::ErrorStatus laidOut(Acad::ErrorStatus es);
    AcGeVector3d direction() const;

    CString mText;
    AcGePoint3d mPosition;
    AcGePoint3d mAlignment;
    AcGeVector3d mNormal = AcGeVector3d::kZAxis;
    AcDbObjectId mStyle;
    double mThickness = 0.0;
    double mOblique = 0.0;
    double mRotation = 0.0;
    double mHeight = 0.0;
    double mWidthFactor = 1.0;
    AcDb::TextHorzMode mHorz = AcDb::kTextLeft;
    AcDb::TextVertMode mVert = AcDb::kTextBase;
    bool mMirroredInX = false;
    bool mMirroredInY = false;
    host::PackedDxfTags mEmbeddedObject;
};

// An attribute's template in a block definition.
class AcDbAttributeDefinition : public AcDbText {
public:
    ACRX_DECLARE_MEMBERS(AcDbAttributeDefinition);
    AcDbAttributeDefinition() = default;
    AcDbAttributeDefinition(const AcGePoint3d& position, const ACHAR* text, const ACHAR* tag,
                            const ACHAR* prompt, AcDbObjectId style = AcDbObjectId::kNull);
    AcRxObject* clone() const override { return new AcDbAttributeDefinition(*this); }

    ACHAR* tag() const;
    const ACHAR* tagConst() const { return mTag.GetString(); }
    // Tags are kept in upper case without blanks; an empty tag is refused.
    Acad::ErrorStatus setTag(const ACHAR* tag);
    ACHAR* prompt() const;
    const ACHAR* promptConst() const { return mPrompt.GetString(); }
    Acad::ErrorStatus setPrompt(const ACHAR* prompt);
    Adesk::Boolean isInvisible() const { return mInvisible; }
    Acad::ErrorStatus setInvisible(Adesk::Boolean value);
    Adesk::Boolean isConstant() const { return mConstant; }
    Acad::ErrorStatus setConstant(Adesk::Boolean value);
    Adesk::Boolean isPreset() const { return mPreset; }
    Acad::ErrorStatus setPreset(Adesk::Boolean value);
    Adesk::Boolean isVerifiable() const { return mVerifiable; }
    Acad::ErrorStatus setVerifiable(Adesk::Boolean value);
    // The attribute keeps its place in the block when the reference is edited.
    bool lockPositionInBlock() const { return mLockPosition; }
    Acad::ErrorStatus setLockPositionInBlock(bool lock);
    // The length of the field (0: not given).
    Adesk::UInt16 fieldLength() const { return mFieldLength; }
    Acad::ErrorStatus setFieldLength(Adesk::UInt16 length);

protected:
    AcDbAttributeDefinition(const AcDbAttributeDefinition&) = default;
    void subList() const override;

private:
    CString mTag;
    CString mPrompt;
    Adesk::UInt16 mFieldLength = 0;
    bool mInvisible = false;
    bool mConstant = false;
    bool mPreset = false;
    bool mVerifiable = false;
    bool mLockPosition = false;
};

// An attribute of a block reference: a tagged text, or a multiline text when it is a multiline
// attribute.
class AcDbAttribute : public AcDbText {
public:
    ACRX_DECLARE_MEMBERS(AcDbAttribute);
    AcDbAttribute() = default;
    AcDbAttribute(const AcGePoint3d& position, const ACHAR* text, const ACHAR* tag,
                  AcDbObjectId style = AcDbObjectId::kNull);
    ~AcDbAttribute() override;
    AcDbAttribute& operator=(const AcDbAttribute&) = delete;
    AcRxObject* clone() const override { return new AcDbAttribute(*this); }

    ACHAR* tag() const;
    const ACHAR* tagConst() const { return mTag.GetString(); }
    // The tag as it is kept, for a reader of many attributes that needs no wide copy of each.
    const CString& tagString() const { return mTag; }
    Acad::ErrorStatus setTag(const ACHAR* tag);
    Adesk::Boolean isInvisible() const { return mInvisible; }
    Acad::ErrorStatus setInvisible(Adesk::Boolean value);
    Adesk::Boolean isConstant() const { return mConstant; }
    Acad::ErrorStatus setConstant(Adesk::Boolean value);
    Adesk::Boolean isPreset() const { return mPreset; }
    Acad::ErrorStatus setPreset(Adesk::Boolean value);
    Adesk::Boolean isVerifiable() const { return mVerifiable; }
    Acad::ErrorStatus setVerifiable(Adesk::Boolean value);
    // The attribute keeps its place in the block when the reference is edited.
    bool lockPositionInBlock() const { return mLockPosition; }
    Acad::ErrorStatus setLockPositionInBlock(bool lock);
    // The length of the field (0: not given).
    Adesk::UInt16 fieldLength() const { return mFieldLength; }
    Acad::ErrorStatus setFieldLength(Adesk::UInt16 length);

    // Copies the definition's text, tag, flags and placement, transformed by the block transform.
    Acad::ErrorStatus setAttributeFromBlock(const AcDbAttributeDefinition* definition,
                                            const AcGeMatrix3d& blockTransform);

    Adesk::Boolean isMTextAttribute() const { return mMText != nullptr; }
    // A copy of the multiline text the caller deletes; null for a single-line attribute.
    AcDbMText* getMTextAttribute() const;
    // Makes this a multiline attribute with a copy of mtext (the caller keeps its object); the text
    // string becomes its plain contents.
    Acad::ErrorStatus setMTextAttribute(const AcDbMText* mtext);
    // Turns a single-line attribute into a multiline one holding its text.
    Acad::ErrorStatus convertIntoMTextAttribute(Adesk::Boolean val = true);
    // After a text string change: the multiline text gets the same contents.
    Acad::ErrorStatus updateMTextAttribute();

protected:
    AcDbAttribute(const AcDbAttribute& other);
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;
    Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override;
    Acad::ErrorStatus subExplode(AcDbVoidPtrArray& entitySet) const override;
    void subList() const override;

private:
    CString mTag;
    Adesk::UInt16 mFieldLength = 0;
    bool mInvisible = false;
    bool mConstant = false;
    bool mPreset = false;
    bool mVerifiable = false;
    bool mLockPosition = false;
    AcDbMText* mMText = nullptr; // owned
};

namespace host::ent {
// A copy of a wide string that the caller frees with delete[].
ACHAR* DuplicateString(const ACHAR* text);

// While it lives, the text does not lay itself out again after each change of its fields; it does
// so once at the end, when a change asked for it. A reader setting every field of a text in turn
// measures it once instead of after each field: the position comes out the same, since it follows
// from the fields alone. One text at a time per thread.
class DeferredTextLayout {
public:
    explicit DeferredTextLayout(AcDbText& text);
    ~DeferredTextLayout();
    DeferredTextLayout(const DeferredTextLayout&) = delete;
    DeferredTextLayout& operator=(const DeferredTextLayout&) = delete;

private:
    AcDbText& mText;
};
} // namespace host::ent
