/*
 * Declares the record that holds a linetype's dash pattern, plus the table and iterator types made
 * for it. Each dash carries its length together with the shape or text embedded in it, so one
 * index reaches all of a dash's data. The pattern length is a field of its own with its own
 * setter.
 */
#pragma once

#include "host/db/symbol_table.h"
#include "host/ge/vector2d.h"

#include <vector>

// A linetype: its description and dash pattern (positive dashes, negative gaps, 0 dots).
class AcDbLinetypeTableRecord : public AcDbSymbolTableRecord {
public:
    ACRX_DECLARE_MEMBERS(AcDbLinetypeTableRecord);
    AcDbLinetypeTableRecord();

    Acad::ErrorStatus comments(const ACHAR*& text) const;
    // Both description names forward to the comments pair, so there is one text under two names.
    Acad::ErrorStatus asciiDescription(const ACHAR*& text) const { return comments(text); }
    Acad::ErrorStatus setComments(const ACHAR* text);
    Acad::ErrorStatus setAsciiDescription(const ACHAR* text) { return setComments(text); }
    // Reads the stored field and sums nothing: dashes of 0.5, -0.25, 0 and -0.25 span 1.0, but
    // this returns whatever mPatternLength holds.
    double patternLength() const { return mPatternLength; }
    void setPatternLength(double length);
    bool isScaledToFit() const { return mScaledToFit; }
    void setIsScaledToFit(bool scaledToFit);
    // At most 12 dashes, as the platform allows.
    int numDashes() const { return static_cast<int>(mDashes.size()); }
    void setNumDashes(int count);
    double dashLengthAt(int index) const;
    Acad::ErrorStatus setDashLengthAt(int index, double length);
    // Shapes and texts embedded in a dash (complex linetypes).
    AcDbObjectId shapeStyleAt(int index) const;
    Acad::ErrorStatus setShapeStyleAt(int index, AcDbObjectId styleId);
    int shapeNumberAt(int index) const;
    Acad::ErrorStatus setShapeNumberAt(int index, int shapeNumber);
    AcGeVector2d shapeOffsetAt(int index) const;
    Acad::ErrorStatus setShapeOffsetAt(int index, const AcGeVector2d& offset);
    double shapeScaleAt(int index) const;
    Acad::ErrorStatus setShapeScaleAt(int index, double scale);
    double shapeRotationAt(int index) const;
    Acad::ErrorStatus setShapeRotationAt(int index, double rotation);
    bool shapeIsUcsOrientedAt(int index) const;
    Acad::ErrorStatus setShapeIsUcsOrientedAt(int index, bool ucsOriented);
    Acad::ErrorStatus textAt(int index, const ACHAR*& text) const;
    Acad::ErrorStatus setTextAt(int index, const ACHAR* text);

    static constexpr int kMaxDashes = 12;

private:
    // A default dash is a dot without a shape: zero length, null style and empty text, with a
    // scale of 1.0 rather than 0.
    struct Dash {
        double length = 0.0;
        AcDbObjectId shapeStyle;
        int shapeNumber = 0;
        AcGeVector2d offset;
        double scale = 1.0;
        double rotation = 0.0;
        bool ucsOriented = false;
        std::wstring text;
    };
    const Dash* dashAt(int index) const;
    Dash* dashAt(int index);

    std::wstring mComments;
    // Its size is the dash count, so no separate counter can fall out of step.
    std::vector<Dash> mDashes;
    double mPatternLength = 0.0;
    bool mScaledToFit = false;
};

HOST_SYMBOL_TABLE_TYPES(AcDbLinetypeTable, AcDbLinetypeTableRecord, AcDbLinetypeTableIterator);
