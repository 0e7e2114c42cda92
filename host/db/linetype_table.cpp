/*
 * Holds linetype records as a list of dashes, each with a length and an optional shape or text,
 * and loads such records from a linetype file. Access to a single dash goes through dashAt, which
 * checks the index for the getters and setters alike. Loading reads the whole file first, then
 * opens the linetype table for write and adds the definitions asked for, either one name or all of
 * them. A linetype already in the table is left as it is.
 */
#include "host/db/linetype_table.h"

#include "host/db/database.h"
#include "host/db/open.h"

#include "host/db/text/linetype_file.h"

#include <algorithm>
#include <optional>
#include <string>

ACRX_HOST_DEFINE_MEMBERS(AcDbLinetypeTableRecord, AcDbSymbolTableRecord, L"LTYPE")
HOST_SYMBOL_TABLE_DEFINE(AcDbLinetypeTable, AcDbLinetypeTableRecord, AcDbLinetypeTableIterator, nullptr)

AcDbLinetypeTableRecord::AcDbLinetypeTableRecord() = default;

// The one bounds check for dashes: null for a negative index or one at or past numDashes. Getters
// that return a value turn null into a zero, false or null id, while the setters and textAt report
// eInvalidIndex.
const AcDbLinetypeTableRecord::Dash* AcDbLinetypeTableRecord::dashAt(int index) const {
    return index >= 0 && index < numDashes() ? &mDashes[static_cast<std::size_t>(index)] : nullptr;
}

AcDbLinetypeTableRecord::Dash* AcDbLinetypeTableRecord::dashAt(int index) {
    return index >= 0 && index < numDashes() ? &mDashes[static_cast<std::size_t>(index)] : nullptr;
}

Acad::ErrorStatus AcDbLinetypeTableRecord::comments(const ACHAR*& text) const {
    text = mComments.c_str();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLinetypeTableRecord::setComments(const ACHAR* text) {
    assertWriteEnabled();
    mComments = text ? text : L"";
    return Acad::eOk;
}

void AcDbLinetypeTableRecord::setPatternLength(double length) {
    assertWriteEnabled();
    mPatternLength = length;
}

void AcDbLinetypeTableRecord::setIsScaledToFit(bool scaledToFit) {
    assertWriteEnabled();
    mScaledToFit = scaledToFit;
}

// A count out of range is clamped without an error: -5 gives 0, and anything above kMaxDashes
// gives kMaxDashes. Shrinking drops the dashes at the end with all their data; growing adds
// default ones. Callers that need to know what they got read numDashes afterwards.
void AcDbLinetypeTableRecord::setNumDashes(int count) {
    assertWriteEnabled();
    mDashes.resize(static_cast<std::size_t>(std::clamp(count, 0, kMaxDashes)));
}

// A bad index gives 0.0, which looks the same as a dash of zero length, so callers keep to
// numDashes.
double AcDbLinetypeTableRecord::dashLengthAt(int index) const {
    const Dash* dash = dashAt(index);
    return dash ? dash->length : 0.0;
}

// Setters of one dash: eInvalidIndex outside [0, numDashes).
#define HOST_DASH_SETTER(NAME, TYPE, FIELD)                                                                  \
    Acad::ErrorStatus AcDbLinetypeTableRecord::NAME(int index, TYPE value) {                                 \
        Dash* dash = dashAt(index);                                                                          \
        if (dash == nullptr)                                                                                 \
            return Acad::eInvalidIndex;                                                                      \
        assertWriteEnabled();                                                                                \
        dash->FIELD = value;                                                                                 \
        return Acad::eOk;                                                                                    \
    }

// The index is checked before assertWriteEnabled, so a bad one returns its error without touching
// the write state.
HOST_DASH_SETTER(setDashLengthAt, double, length)
HOST_DASH_SETTER(setShapeStyleAt, AcDbObjectId, shapeStyle)
HOST_DASH_SETTER(setShapeNumberAt, int, shapeNumber)
HOST_DASH_SETTER(setShapeOffsetAt, const AcGeVector2d&, offset)
HOST_DASH_SETTER(setShapeScaleAt, double, scale)
HOST_DASH_SETTER(setShapeRotationAt, double, rotation)
HOST_DASH_SETTER(setShapeIsUcsOrientedAt, bool, ucsOriented)

AcDbObjectId AcDbLinetypeTableRecord::shapeStyleAt(int index) const {
    const Dash* dash = dashAt(index);
    return dash ? dash->shapeStyle : AcDbObjectId();
}
int AcDbLinetypeTableRecord::shapeNumberAt(int index) const {
    const Dash* dash = dashAt(index);
    return dash ? dash->shapeNumber : 0;
}
AcGeVector2d AcDbLinetypeTableRecord::shapeOffsetAt(int index) const {
    const Dash* dash = dashAt(index);
    return dash ? dash->offset : AcGeVector2d();
}
double AcDbLinetypeTableRecord::shapeScaleAt(int index) const {
    const Dash* dash = dashAt(index);
    return dash ? dash->scale : 0.0;
}
double AcDbLinetypeTableRecord::shapeRotationAt(int index) const {
    const Dash* dash = dashAt(index);
    return dash ? dash->rotation : 0.0;
}
bool AcDbLinetypeTableRecord::shapeIsUcsOrientedAt(int index) const {
    const Dash* dash = dashAt(index);
    return dash ? dash->ucsOriented : false;
}

// The pointer leads into the dash's own string and goes stale when that text is set again or the
// number of dashes changes. On a bad index the caller's pointer is left as it was.
Acad::ErrorStatus AcDbLinetypeTableRecord::textAt(int index, const ACHAR*& text) const {
    const Dash* dash = dashAt(index);
    if (dash == nullptr)
        return Acad::eInvalidIndex;
    text = dash->text.c_str();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLinetypeTableRecord::setTextAt(int index, const ACHAR* text) {
    Dash* dash = dashAt(index);
    if (dash == nullptr)
        return Acad::eInvalidIndex;
    assertWriteEnabled();
    dash->text = text ? text : L"";
    return Acad::eOk;
}

namespace {

// Changes only a to z, so 'd' (100) becomes 100 - 97 + 65 = 68, 'D'. The bytes of other UTF-8
// characters lie above that range and pass through, which keeps the text valid; accented letters
// must therefore match exactly.
std::string UpperAscii(std::string text) {
    for (auto& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

Acad::ErrorStatus AddLinetype(AcDbLinetypeTable& table, const host::text::LinetypeDef& def) {
    auto* record = new AcDbLinetypeTableRecord();
    record->setName(CString::FromUtf8(def.name));
    record->setComments(CString::FromUtf8(def.description));
    // The dashes must exist before their lengths are set, because setDashLengthAt refuses an index
    // past the present count.
    record->setNumDashes(static_cast<int>(def.dashes.size()));
    for (std::size_t i = 0; i < def.dashes.size(); ++i)
        record->setDashLengthAt(static_cast<int>(i), def.dashes[i]);
    record->setPatternLength(def.patternLength());
    const Acad::ErrorStatus es = table.add(record);
    // A record the table did not take is still owned here and has to be deleted; one it took is
    // only closed.
    if (es != Acad::eOk) {
        delete record;
        return es;
    }
    return record->close();
}

} // namespace

Acad::ErrorStatus AcDbDatabase::loadLineTypeFile(const ACHAR* linetypeName, const ACHAR* fileName) {
    if (linetypeName == nullptr || fileName == nullptr || *linetypeName == 0 || *fileName == 0)
        return Acad::eInvalidInput;
    const std::string given = CString(fileName).ToUtf8();
    const std::optional<std::string> path = host::text::FindLinetypeFile(given);
    // When the search finds no file, the name is tried as given.
    const auto definitions = host::text::ReadLinetypeFile(path ? *path : given);
    // Reading comes before the table is opened, so this return leaves nothing to close.
    if (!definitions)
        return Acad::eFileNotFound;
    const std::string wanted = UpperAscii(CString(linetypeName).ToUtf8());
    const bool all = wanted == "*";

    AcDbLinetypeTable* table = nullptr;
    if (const Acad::ErrorStatus es = getLinetypeTable(table, AcDb::kForWrite); es != Acad::eOk)
        return es;
    // A single name stays at eKeyNotFound unless the loop meets it. With "*" the loop does not
    // touch the result, so linetypes already present are passed over and the call still answers
    // eOk.
    Acad::ErrorStatus result = all ? Acad::eOk : Acad::eKeyNotFound;
    for (const host::text::LinetypeDef& def : *definitions) {
        if (!all && UpperAscii(def.name) != wanted)
            continue;
        const bool present = table->has(CString::FromUtf8(def.name));
        const Acad::ErrorStatus es = present ? Acad::eDuplicateRecordName : AddLinetype(*table, def);
        // For a single name the first matching definition decides the result. It leaves by break,
        // not return, so that the table is closed below.
        if (!all) {
            result = es;
            break;
        }
    }
    table->close();
    return result;
}
