#pragma once

#include "host/db/symbol_table.h"

#include <memory>

namespace host::text {
struct FontSpec;
}

// A text style: font and big font files (SHX) or a TrueType typeface, height, width and slant.
class AcDbTextStyleTableRecord : public AcDbSymbolTableRecord {
public:
    ACRX_DECLARE_MEMBERS(AcDbTextStyleTableRecord);
    AcDbTextStyleTableRecord();

    Acad::ErrorStatus fileName(const ACHAR*& name) const;
    Acad::ErrorStatus setFileName(const ACHAR* name);
    Acad::ErrorStatus bigFontFileName(const ACHAR*& name) const;
    Acad::ErrorStatus setBigFontFileName(const ACHAR* name);
    // Fixed height; 0 lets each text choose.
    double textSize() const { return mTextSize; }
    Acad::ErrorStatus setTextSize(double size);
    // Width factor.
    double xScale() const { return mXScale; }
    Acad::ErrorStatus setXScale(double factor);
    // Slant in radians.
    double obliquingAngle() const { return mObliquingAngle; }
    Acad::ErrorStatus setObliquingAngle(double angle);
    double priorSize() const { return mPriorSize; }
    Acad::ErrorStatus setPriorSize(double size);
    bool isShapeFile() const { return mShapeFile; }
    void setIsShapeFile(bool shapeFile);
    bool isVertical() const { return mVertical; }
    void setIsVertical(bool vertical);
    // 2: backwards, 4: upside down.
    Adesk::UInt8 flagBits() const { return mFlagBits; }
    void setFlagBits(Adesk::UInt8 bits);
    // The TrueType description; typeface is a new copy the caller frees with delete[] ("" when the
    // style uses font files only).
    Acad::ErrorStatus font(ACHAR*& typeface, bool& bold, bool& italic, int& charset,
                           int& pitchAndFamily) const;
    Acad::ErrorStatus font(CString& typeface, bool& bold, bool& italic, int& charset,
                           int& pitchAndFamily) const;
    Acad::ErrorStatus setFont(const ACHAR* typeface, bool bold, bool italic, int charset, int pitchAndFamily);
    // The font its texts are measured with: made from the font fields once, again after one of
    // them changes.
    const std::shared_ptr<const host::text::FontSpec>& fontSpec() const;

private:
    std::wstring mFileName;
    std::wstring mBigFontFileName;
    std::wstring mTypeface;
    double mTextSize = 0.0;
    double mXScale = 1.0;
    double mObliquingAngle = 0.0;
    double mPriorSize = 2.5;
    int mCharset = 0;
    int mPitchAndFamily = 0;
    bool mBold = false;
    bool mItalic = false;
    bool mShapeFile = false;
    bool mVertical = false;
    Adesk::UInt8 mFlagBits = 0;
    mutable std::shared_ptr<const host::text::FontSpec> mFontSpec;
};

HOST_SYMBOL_TABLE_TYPES(AcDbTextStyleTable, AcDbTextStyleTableRecord, AcDbTextStyleTableIterator);
