/*
 * Stores the fields of a text style and derives from them the font description used for measuring.
 * Setters call assertWriteEnabled before they change a field, and numeric ones refuse values that
 * are not finite. The file name, big font and typeface setters also drop the cached description,
 * which fontSpec builds again on the next request. A new setter for a field that goes into
 * FontSpec must do the same, or texts keep being measured with the old font.
 */
#include "host/db/text_style_table.h"

#include "host/base/cstring.h"
#include "host/db/text/text_metrics.h"

#include <cmath>
#include <cstring>

ACRX_HOST_DEFINE_MEMBERS(AcDbTextStyleTableRecord, AcDbSymbolTableRecord, L"STYLE")
HOST_SYMBOL_TABLE_DEFINE(AcDbTextStyleTable, AcDbTextStyleTableRecord, AcDbTextStyleTableIterator, nullptr)

AcDbTextStyleTableRecord::AcDbTextStyleTableRecord() = default;

namespace {
// Leaves `target` untouched when the value is refused. With `positive` set zero fails too, so a
// width factor of 0 is an error while a text size of 0 is accepted.
Acad::ErrorStatus SetFinite(double& target, double value, bool positive) {
    if (!std::isfinite(value) || (positive ? !(value > 0.0) : value < 0.0))
        return Acad::eInvalidInput;
    target = value;
    return Acad::eOk;
}
} // namespace

Acad::ErrorStatus AcDbTextStyleTableRecord::fileName(const ACHAR*& name) const {
    // Points into the record's own string: it is good until the name is set again or the record
    // goes away, and the caller must not free it.
    name = mFileName.c_str();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbTextStyleTableRecord::setFileName(const ACHAR* name) {
    assertWriteEnabled();
    // A null name is stored as an empty one, since a std::wstring cannot be assigned from null.
    mFileName = name ? name : L"";
    mFontSpec.reset();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbTextStyleTableRecord::bigFontFileName(const ACHAR*& name) const {
    name = mBigFontFileName.c_str();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbTextStyleTableRecord::setBigFontFileName(const ACHAR* name) {
    assertWriteEnabled();
    mBigFontFileName = name ? name : L"";
    mFontSpec.reset();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbTextStyleTableRecord::setTextSize(double size) {
    assertWriteEnabled();
    return SetFinite(mTextSize, size, false);
}

Acad::ErrorStatus AcDbTextStyleTableRecord::setXScale(double factor) {
    assertWriteEnabled();
    return SetFinite(mXScale, factor, true);
}

Acad::ErrorStatus AcDbTextStyleTableRecord::setObliquingAngle(double angle) {
    // Negative slants are valid, so SetFinite, which refuses values below zero, does not fit here.
    if (!std::isfinite(angle))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mObliquingAngle = angle;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbTextStyleTableRecord::setPriorSize(double size) {
    assertWriteEnabled();
    return SetFinite(mPriorSize, size, false);
}

void AcDbTextStyleTableRecord::setIsShapeFile(bool shapeFile) {
    assertWriteEnabled();
    mShapeFile = shapeFile;
}

void AcDbTextStyleTableRecord::setIsVertical(bool vertical) {
    assertWriteEnabled();
    mVertical = vertical;
}

void AcDbTextStyleTableRecord::setFlagBits(Adesk::UInt8 bits) {
    assertWriteEnabled();
    mFlagBits = bits;
}

Acad::ErrorStatus AcDbTextStyleTableRecord::font(ACHAR*& typeface, bool& bold, bool& italic, int& charset,
                                                 int& pitchAndFamily) const {
    // One more than the length, for the terminating zero that the copy below includes.
    typeface = new ACHAR[mTypeface.size() + 1];
    std::wmemcpy(typeface, mTypeface.c_str(), mTypeface.size() + 1);
    bold = mBold;
    italic = mItalic;
    charset = mCharset;
    pitchAndFamily = mPitchAndFamily;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbTextStyleTableRecord::font(CString& typeface, bool& bold, bool& italic, int& charset,
                                                 int& pitchAndFamily) const {
    typeface = CString(mTypeface.c_str());
    bold = mBold;
    italic = mItalic;
    charset = mCharset;
    pitchAndFamily = mPitchAndFamily;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbTextStyleTableRecord::setFont(const ACHAR* typeface, bool bold, bool italic,
                                                    int charset, int pitchAndFamily) {
    assertWriteEnabled();
    // An empty typeface hands the choice of the main font back to the file name when texts are
    // measured.
    mTypeface = typeface ? typeface : L"";
    mBold = bold;
    mItalic = italic;
    mCharset = charset;
    mPitchAndFamily = pitchAndFamily;
    // Dropped even when the values are unchanged; the measurer then finds the existing chain by
    // comparing the fields.
    mFontSpec.reset();
    return Acad::eOk;
}

// Returns a reference to the cached pointer, which the font setters reset to null; copy the
// shared_ptr to keep the description across such a change.
const std::shared_ptr<const host::text::FontSpec>& AcDbTextStyleTableRecord::fontSpec() const {
    if (!mFontSpec) {
        // A new object is made and the old one is never altered. The measurer recognises a font by
        // its address, so changing the fields in place would make it go on using the faces of the
        // former font.
        auto font = std::make_shared<host::text::FontSpec>();
        font->fileName = CString(mFileName.c_str()).Utf16();
        font->bigFontFileName = CString(mBigFontFileName.c_str()).Utf16();
        font->typeface = CString(mTypeface.c_str()).Utf16();
        font->bold = mBold;
        font->italic = mItalic;
        mFontSpec = std::move(font);
    }
    return mFontSpec;
}
