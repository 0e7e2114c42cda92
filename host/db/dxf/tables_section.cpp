/*
 * Reads and writes the TABLES section of a DXF drawing, turning symbol tables and their records
 * into database objects and back. Both directions are driven by kTables, whose entry for a table
 * gives its name, root object, markers and the groups the code handles itself. On reading, each
 * record is created, filled from its groups, added to the database and only then entered in its
 * table; links to objects that may come later are put off through the context. On writing, each
 * group comes either from the object or from the groups kept when it was read, so data the host
 * does not model survives a round trip. A malformed number or a missing end marker stops the whole
 * read, while a nameless or badly named record is merely skipped.
 */
#include "host/db/dxf/tables_section.h"

#include "host/base/code_page.h"
#include "host/db/block_table.h"
#include "host/db/dim_style_table.h"
#include "host/db/dxf/common_fields.h"
#include "host/db/dxf/group_codes.h"
#include "host/db/dxf/numbers.h"
#include "host/db/dxf/read_context.h"
#include "host/db/dxf/record_groups.h"
#include "host/db/dxf/write_context.h"
#include "host/db/layer_table.h"
#include "host/db/linetype_table.h"
#include "host/db/open.h"
#include "host/db/text_style_table.h"
#include "host/db/view_tables.h"

#include <algorithm>
#include <string>

namespace host::dxf {
namespace {

// The groups of a kind of record that its writer writes from the record (for a dimension style, its
// variables: every group); the others are kept as read (record_groups.h).
template <const auto& Codes> bool Taken(std::string_view, int code) {
    // The marker is ignored, so a listed code counts as taken under whichever subclass marker it
    // stands.
    return std::find(std::begin(Codes), std::end(Codes), code) != std::end(Codes);
}
// A code belongs here only if WriteRecordFields writes it from the object. Groups 13 to 15, 23 to
// 25, 50 and 70 are absent because they are written through KeptGroups with a default; listing
// them would lose the values read.
constexpr int kViewportTaken[] = {2,  10, 20, 11, 21, 12, 22, 16, 26, 36,
                                  17, 27, 37, 40, 41, 42, 43, 44, 51, 71};
constexpr int kLinetypeTaken[] = {2, 3, 73, 40, 49, 74, 75, 340, 46, 50, 44, 45, 9};
// 70 is left out although the writer builds it from the layer: WriteRecordFields takes the kept
// value to recover its bit 64.
constexpr int kLayerTaken[] = {2, 62, 420, 6, 290, 370};
constexpr int kTextStyleTaken[] = {2, 70, 40, 41, 50, 71, 42, 3, 4};
constexpr int kViewTaken[] = {2, 70, 40, 10, 20, 41, 11, 21, 31, 12, 22, 32, 42, 43, 44, 50, 71};
constexpr int kUcsTaken[] = {2, 10, 20, 30, 11, 21, 31, 12, 22, 32};
constexpr int kNameTaken[] = {2};
// 70, 280 and 281 are left to the kept groups, as the block record has no fields for them here;
// the writer supplies defaults when none were read.
constexpr int kBlockTaken[] = {2, 340};
// ReadDimStyle stores the groups as the style's variables and the writer writes them from there,
// so keeping them a second time would write them twice.
bool DimStyleTaken(std::string_view, int) {
    return true;
}
// A table's head: its name and counts, which the writer gives from the table.
bool TableHeadTaken(std::string_view marker, int code) {
    // 70 and 71 hold counts that change as records are added or erased, so values kept from the
    // file would be stale. The 340 list of a dimension style table is not taken and is therefore
    // kept.
    return marker == "AcDbSymbolTable" ? code == 2 || code == 70
                                       : marker == "AcDbDimStyleTable" && code == 71;
}

// What reading and writing need to know of one table. A new kind needs an entry in kTables and
// cases in NewTable, NewRecord and, if it has fields beyond its name, ReadFields and
// WriteRecordFields.
struct TableKind {
    // Serves twice: as group 2 of the TABLE head and as group 0 of each record in the table.
    const char* name;
    // Finds the table in the database and is also the key on which the switches below choose the
    // class.
    RootObject root;
    const char* tableMarker; // subclass marker of the table object beyond AcDbSymbolTable, if any
    // Written after the AcDbSymbolTableRecord marker; on reading it tells KeepRecordGroups to
    // which part of a record the taken test belongs.
    const char* recordMarker;
    bool (*taken)(std::string_view marker, int code);
};

// In the order the tables are written.
constexpr TableKind kTables[] = {
    {"VPORT", RootObject::kViewportTable, nullptr, "AcDbViewportTableRecord", Taken<kViewportTaken>},
    {"LTYPE", RootObject::kLinetypeTable, nullptr, "AcDbLinetypeTableRecord", Taken<kLinetypeTaken>},
    {"LAYER", RootObject::kLayerTable, nullptr, "AcDbLayerTableRecord", Taken<kLayerTaken>},
    {"STYLE", RootObject::kTextStyleTable, nullptr, "AcDbTextStyleTableRecord", Taken<kTextStyleTaken>},
    {"VIEW", RootObject::kViewTable, nullptr, "AcDbViewTableRecord", Taken<kViewTaken>},
    {"UCS", RootObject::kUcsTable, nullptr, "AcDbUCSTableRecord", Taken<kUcsTaken>},
    {"APPID", RootObject::kRegAppTable, nullptr, "AcDbRegAppTableRecord", Taken<kNameTaken>},
    {"DIMSTYLE", RootObject::kDimStyleTable, "AcDbDimStyleTable", "AcDbDimStyleTableRecord", DimStyleTaken},
    {"BLOCK_RECORD", RootObject::kBlockTable, nullptr, "AcDbBlockTableRecord", Taken<kBlockTaken>},
};

// Returns null for a table not listed, which ReadTable uses to skip its records up to ENDTAB. The
// comparison is exact, including case.
const TableKind* KindNamed(std::string_view name) {
    for (const TableKind& kind : kTables)
        if (name == kind.name)
            return &kind;
    return nullptr;
}

// The caller holds the new table until it hands it to ctx.add. Each root in kTables must have a
// case, since ReadTable uses the result without testing it for null.
AcDbSymbolTable* NewTable(RootObject root) {
    switch (root) {
    case RootObject::kViewportTable:
        return new AcDbViewportTable();
    case RootObject::kLinetypeTable:
        return new AcDbLinetypeTable();
    case RootObject::kLayerTable:
        return new AcDbLayerTable();
    case RootObject::kTextStyleTable:
        return new AcDbTextStyleTable();
    case RootObject::kViewTable:
        return new AcDbViewTable();
    case RootObject::kUcsTable:
        return new AcDbUCSTable();
    case RootObject::kRegAppTable:
        return new AcDbRegAppTable();
    case RootObject::kDimStyleTable:
        return new AcDbDimStyleTable();
    case RootObject::kBlockTable:
        return new AcDbBlockTable();
    default:
        return nullptr;
    }
}

// The flag of a table record that some entity used when the drawing was last edited.
constexpr std::int64_t kReferencedFlag = 64;

// The application whose xdata on a layer holds its description (an empty string, then the text).
constexpr std::string_view kLayerStandardApp = "AcAecLayerStandard";
// The application whose xdata on a layer holds its transparency (1071: 0x02000000 | alpha).
constexpr std::string_view kTransparencyApp = "AcCmTransparency";

// The applications a layer's xdata needs registered.
bool UsesLayerStandardApp(const AcDbLayerTableRecord& layer) {
    return !layer.description().IsEmpty();
}
// A solid layer counts as having no transparency to store, so it needs neither the xdata nor the
// registered application.
bool UsesTransparencyApp(const AcDbLayerTableRecord& layer) {
    return !layer.transparency().isSolid();
}

// Field readers: each returns false only on a malformed number (the context has the message).
bool ReadLayer(ReadContext& ctx, const Record& r, AcDbLayerTableRecord& layer) {
    // A layer without a colour group gets index 7. The groups are gathered first and applied after
    // the loop, since index and true colour come in separate tags.
    ColorGroups color{7};
    int flags = 0;
    // The description is the second string of the layer standard's xdata.
    bool inStandard = false;
    // These two flags follow the latest 1001: extended data is a flat run of tags, and a 1000 or
    // 1071 means something only under the application named before it.
    bool inTransparency = false;
    int standardStrings = 0;
    std::string_view linetype;
    for (const Tag& t : r.tags) {
        int v = 0;
        if (t.code == 1001) {
            inStandard = t.value == kLayerStandardApp;
            inTransparency = t.value == kTransparencyApp;
            continue;
        }
        // Extended data is dealt with here and never reaches the colour reader or the switch,
        // which see the layer's own groups only.
        if (t.code >= 1000) {
            // The counter moves only for strings of this application. With the strings \"\" and
            // \"Walls\", the first makes it 1 and is passed over, the second makes it 2 and
            // becomes the description.
            if (inStandard && t.code == 1000 && ++standardStrings == 2)
                layer.setDescription(ctx.wide(t.value).c_str());
            if (inTransparency && t.code == 1071) {
                if (!ctx.integer(t, v))
                    return false;
                AcCmTransparency transparency;
                transparency.serializeIn(static_cast<Adesk::UInt32>(v));
                layer.setTransparency(transparency); // anything but an alpha is ignored
            }
            continue;
        }
        if (!color.read(ctx, t))
            return false;
        switch (t.code) {
        case 70:
            if (!ctx.integer(t, flags))
                return false;
            break;
        case 290:
            if (!ctx.integer(t, v))
                return false;
            layer.setIsPlottable(v != 0);
            break;
        case 370:
            if (!ctx.integer(t, v))
                return false;
            // Clamping keeps a wild number from becoming an enumerator out of range: 300 becomes
            // 211 and -9 becomes -3. Values in between pass unchanged, even if they name no
            // standard weight.
            layer.setLineWeight(static_cast<AcDb::LineWeight>(std::clamp(v, -3, 211)));
            break;
        case 6:
            linetype = t.value;
            break;
        default:
            break;
        }
    }
    // A layer that names no line type (as R12 writers may give it) has the drawing's Continuous.
    ctx.deferred.push_back([&ctx, &layer, name = std::string(linetype.empty() ? "Continuous" : linetype)] {
        // Looked up when the deferred work runs, because the LTYPE table may follow LAYER in the
        // file. The name is copied, as the tags do not outlive this call, but the layer is held by
        // reference and must still exist then. The work is queued after the last point where this
        // reader can fail, so a record deleted by ReadTable for a malformed number leaves no
        // dangling reference. An unknown name leaves the line type as it was.
        if (const AcDbObjectId id = ctx.recordByName(RootObject::kLinetypeTable, name); !id.isNull())
            layer.setLinetypeObjectId(id);
    });
    // Flags of 5, for example, give a layer that is frozen (1) and locked (4) but not frozen in
    // new viewports (2).
    layer.setIsFrozen((flags & 1) != 0);
    layer.setVPDFLT((flags & 2) != 0);
    layer.setIsLocked((flags & 4) != 0);
    // The sign of group 62 carries the on/off state: -3 is a layer that is switched off, 3 the
    // same layer switched on.
    layer.setIsOff(color.index < 0);
    layer.setColor(ColorFrom(color.index, color.hasTrueColor, color.trueColor));
    return true;
}

// The element a dash holds (74): its rotation absolute (1), a text (2) or a shape (4).
constexpr int kAbsoluteRotation = 1, kTextElement = 2, kShapeElement = 4;

// A dash is a run of groups opened by its 49; the groups after it describe that dash until the
// next 49. The variable dash is the index of the open one, or -1 when there is none, and then
// those groups are read for validity but dropped.
bool ReadLinetype(ReadContext& ctx, const Record& r, AcDbLinetypeTableRecord& linetype) {
    int dash = -1;
    std::vector<double> lengths;
    double x = 0.0, y = 0.0;
    for (const Tag& t : r.tags) {
        double d = 0;
        int v = 0;
        switch (t.code) {
        case 3:
            linetype.setComments(ctx.wide(t.value).c_str());
            break;
        case 40:
            if (!ctx.real(t, d))
                return false;
            linetype.setPatternLength(d);
            break;
        case 49:
            if (!ctx.real(t, d))
                return false;
            // The dash count (73) is not trusted: the dashes present are counted, up to the limit.
            if (static_cast<int>(lengths.size()) < AcDbLinetypeTableRecord::kMaxDashes) {
                // The vector serves as the running count. The dash number is raised before the
                // length is set, so the index is always within the dashes the record has.
                lengths.push_back(d);
                dash = static_cast<int>(lengths.size()) - 1;
                linetype.setNumDashes(dash + 1);
                linetype.setDashLengthAt(dash, d);
                // The offset starts again at zero for each dash; otherwise a dash that gives only
                // one of 44 and 45 would inherit the other from the dash before it.
                x = y = 0.0;
            } else {
                // Dashes past the limit are dropped whole: with no open dash, their shape, text
                // and offset groups cannot overwrite those of the last dash stored.
                dash = -1;
            }
            break;
        case 9:
            if (dash >= 0)
                linetype.setTextAt(dash, ctx.wide(t.value).c_str());
            break;
        case 74:
        case 75:
            if (!ctx.integer(t, v))
                return false;
            // Only the rotation bit of 74 is stored. Whether the element is a text or a shape
            // follows from what the dash holds, and WriteDash works the bits out again from that.
            if (dash >= 0 && t.code == 74)
                linetype.setShapeIsUcsOrientedAt(dash, (v & kAbsoluteRotation) != 0);
            else if (dash >= 0)
                linetype.setShapeNumberAt(dash, v);
            break;
        case 340:
            if (dash >= 0)
                linetype.setShapeStyleAt(dash, ctx.idOf(t.value));
            break;
        case 44:
        case 45:
        case 46:
        case 50:
            if (!ctx.real(t, d))
                return false;
            if (dash < 0)
                break;
            // The two parts of an offset arrive in separate groups, so it is set at each with what
            // is known so far: 44 of 0.5 gives (0.5, 0), then 45 of -0.1 gives (0.5, -0.1). Either
            // order ends the same.
            if (t.code == 46)
                linetype.setShapeScaleAt(dash, d);
            else if (t.code == 50)
                linetype.setShapeRotationAt(dash, DegreesToRadians(d));
            else
                linetype.setShapeOffsetAt(
                    dash, AcGeVector2d(t.code == 44 ? (x = d) : x, t.code == 45 ? (y = d) : y));
            break;
        default:
            break;
        }
    }
    return true;
}

// The groups of a dash: its length, the element it holds and the element's shape or text.
void WriteDash(WriteContext& ctx, const AcDbLinetypeTableRecord& linetype, int index) {
    TagWriter& out = ctx.out;
    out.real(49, linetype.dashLengthAt(index));
    const ACHAR* text = nullptr;
    linetype.textAt(index, text);
    const bool hasText = text != nullptr && text[0] != 0;
    // Text wins over a shape, because a text dash also has a style handle and would otherwise look
    // like a shape.
    const bool hasShape =
        !hasText && (linetype.shapeNumberAt(index) != 0 || !linetype.shapeStyleAt(index).isNull());
    // A plain dash ends after 74 = 0; the style, scale, rotation and offset groups are written
    // only for a dash with an element.
    if (!hasText && !hasShape) {
        out.integer(74, 0);
        return;
    }
    // A text with absolute rotation gives 1 | 2 = 3, a shape with relative rotation 4.
    out.integer(74, (linetype.shapeIsUcsOrientedAt(index) ? kAbsoluteRotation : 0) |
                        (hasText ? kTextElement : kShapeElement));
    out.integer(75, hasText ? 0 : linetype.shapeNumberAt(index));
    ctx.handle(340, linetype.shapeStyleAt(index));
    out.real(46, linetype.shapeScaleAt(index));
    out.real(50, RadiansToDegrees(linetype.shapeRotationAt(index)));
    out.real(44, linetype.shapeOffsetAt(index).x);
    out.real(45, linetype.shapeOffsetAt(index).y);
    if (hasText)
        ctx.text(9, text);
}

// The font comes from the extended data of ACAD, the rest from the style's own groups. Typeface
// and flags are collected in the loop and set together at the end, as they are separate tags and
// either may be missing.
bool ReadTextStyle(ReadContext& ctx, const Record& r, AcDbTextStyleTableRecord& style) {
    bool inAcadXdata = false;
    std::wstring typeface;
    int fontFlags = 0;
    bool hasFont = false;
    for (const Tag& t : r.tags) {
        double d = 0;
        int v = 0;
        if (t.code == 1001) {
            inAcadXdata = t.value == "ACAD";
            continue;
        }
        // Everything after the ACAD name is taken as its data until another 1001, so none of it
        // reaches the switch.
        if (inAcadXdata) {
            if (t.code == 1000) {
                typeface = ctx.wide(t.value);
                hasFont = true;
            } else if (t.code == 1071 && !ctx.integer(t, fontFlags)) {
                return false;
            }
            continue;
        }
        switch (t.code) {
        case 70:
            if (!ctx.integer(t, v))
                return false;
            style.setIsShapeFile((v & 1) != 0);
            style.setIsVertical((v & 4) != 0);
            break;
        case 71:
            if (!ctx.integer(t, v))
                return false;
            style.setFlagBits(static_cast<Adesk::UInt8>(v & 0xFF));
            break;
        case 40:
        case 41:
        case 42:
        case 50:
            if (!ctx.real(t, d))
                return false;
            if (t.code == 40)
                style.setTextSize(d);
            else if (t.code == 41)
                style.setXScale(d);
            else if (t.code == 42)
                style.setPriorSize(d);
            else
                style.setObliquingAngle(DegreesToRadians(d));
            break;
        case 3:
            style.setFileName(ctx.wide(t.value).c_str());
            break;
        case 4:
            style.setBigFontFileName(ctx.wide(t.value).c_str());
            break;
        default:
            break;
        }
    }
    // A style without a typeface string gets no setFont call, even if it has flags. The flags pack
    // bold and italic in single bits, the character set in bits 8 to 15 and the pitch in bits 0 to
    // 7: 0x2000122 is bold, character set 1, pitch 0x22.
    if (hasFont)
        style.setFont(typeface.c_str(), (fontFlags & 0x2000000) != 0, (fontFlags & 0x1000000) != 0,
                      (fontFlags >> 8) & 0xFF, fontFlags & 0xFF);
    return true;
}

// Points and vectors of the view-like records, gathered by code.
struct ViewFields {
    AcGePoint3d p[8]; // index = code / 1 % 10 for codes 10..17 (x), +10 (y), +20 (z)
    // Slots 0 to 4 are groups 40 to 44 and slots 5 and 6 are groups 50 and 51. What a slot means
    // depends on the table: the twist is 51 in a viewport but 50 in a view.
    double real[10] = {};
    // Tells a group that is absent from one given as zero, for the values whose default is not
    // zero.
    bool hasReal[10] = {};
    int flags = 0;
    int viewMode = 0;
};

// Gathers by code alone and leaves the meaning to the callers, who must put their defaults into
// the points beforehand: only axes present in the file are overwritten.
bool GatherView(ReadContext& ctx, const Record& r, ViewFields& f) {
    for (const Tag& t : r.tags) {
        double d = 0;
        // The last digit picks the point and the tens digit the axis: 26 is y of point 6, 36 its
        // z. Last digits 8 and 9 are refused because the array has eight points.
        if (t.code >= 10 && t.code <= 37 && t.code % 10 <= 7) {
            if (!ctx.real(t, d))
                return false;
            SetAxis(f.p[t.code % 10], t.code / 10 - 1, d);
        } else if (t.code >= 40 && t.code <= 51 && t.code != 45 && t.code != 46 && t.code != 47 &&
                   t.code != 48 && t.code != 49) {
            if (!ctx.real(t, d))
                return false;
            const int slot = t.code <= 44 ? t.code - 40 : t.code - 45; // 40..44 -> 0..4, 50, 51 -> 5, 6
            f.real[slot] = d;
            // Set only after the number has been read, so a true entry always has a valid value
            // beside it.
            f.hasReal[slot] = true;
        } else if (t.code == 70 && !ctx.integer(t, f.flags)) {
            return false;
        } else if (t.code == 71 && !ctx.integer(t, f.viewMode)) {
            return false;
        }
    }
    return true;
}

// The slots are parameters because the two tables number these points differently: direction and
// target are 16 and 17 in a viewport, 11 and 12 in a view.
void ApplyView(const ViewFields& f, AcDbAbstractViewTableRecord& view, int directionSlot, int targetSlot) {
    view.setViewDirection(f.p[directionSlot].asVector());
    view.setTarget(f.p[targetSlot]);
    // A lens length of zero given in the file is kept; only a missing group 42 gives 50.
    view.setLensLength(f.hasReal[2] ? f.real[2] : 50.0);
    view.setFrontClipDistance(f.real[3]);
    view.setBackClipDistance(f.real[4]);
    view.setPerspectiveEnabled((f.viewMode & 1) != 0);
    view.setFrontClipEnabled((f.viewMode & 2) != 0);
    view.setBackClipEnabled((f.viewMode & 4) != 0);
    // Bit 16 is inverted: set means the front clip is not at the eye. A record without group 71
    // therefore has it at the eye, with perspective and both clips off. ViewMode writes the same
    // bits back.
    view.setFrontClipAtEye((f.viewMode & 16) == 0);
}

bool ReadViewport(ReadContext& ctx, const Record& r, AcDbViewportTableRecord& vport) {
    ViewFields f;
    // Looks down the z axis unless the file says otherwise. Set before gathering, so a record that
    // gives only 16 = 1 ends with (1, 0, 1).
    f.p[6] = AcGePoint3d(0, 0, 1);
    if (!GatherView(ctx, r, f))
        return false;
    vport.setLowerLeftCorner(AcGePoint2d(f.p[0].x, f.p[0].y));
    vport.setUpperRightCorner(AcGePoint2d(f.p[1].x, f.p[1].y));
    vport.setCenterPoint(AcGePoint2d(f.p[2].x, f.p[2].y));
    const double height = f.hasReal[0] ? f.real[0] : 1.0;
    vport.setHeight(height);
    // Group 41 of a viewport is the ratio of width to height, not the width: 40 = 10 with 41 = 1.5
    // gives a width of 15. The writer divides again.
    vport.setWidth(height * (f.hasReal[1] ? f.real[1] : 1.0));
    vport.setViewTwist(DegreesToRadians(f.real[6]));
    ApplyView(f, vport, 6, 7);
    return true;
}

// Shares the gathering with viewports but not the layout: here the centre is 10, the direction 11,
// the target 12, and 41 is the width itself.
bool ReadView(ReadContext& ctx, const Record& r, AcDbViewTableRecord& view) {
    ViewFields f;
    f.p[1] = AcGePoint3d(0, 0, 1);
    if (!GatherView(ctx, r, f))
        return false;
    view.setHeight(f.hasReal[0] ? f.real[0] : 1.0);
    view.setWidth(f.hasReal[1] ? f.real[1] : 1.0);
    view.setCenterPoint(AcGePoint2d(f.p[0].x, f.p[0].y));
    view.setViewTwist(DegreesToRadians(f.real[5]));
    view.setIsPaperspaceView((f.flags & 1) != 0);
    ApplyView(f, view, 1, 2);
    return true;
}

bool ReadUcs(ReadContext& ctx, const Record& r, AcDbUCSTableRecord& ucs) {
    ViewFields f;
    // The world axes stand in for any axis group that is missing; the origin has no preset of its
    // own.
    f.p[1] = AcGePoint3d(1, 0, 0);
    f.p[2] = AcGePoint3d(0, 1, 0);
    if (!GatherView(ctx, r, f))
        return false;
    ucs.setOrigin(f.p[0]);
    ucs.setXAxis(f.p[1].asVector());
    ucs.setYAxis(f.p[2].asVector());
    return true;
}

// Its variables: the groups of the record but its handle, owner, markers, name and flags (its first
// 70; a later one is DIMTFILLCLR), the 102 groups before its markers and its extended data (kept
// apart, record_groups.h). A record that gives its handle as 105 gives its arrow block's name
// (DIMBLK) as 5, as R12 does also when it gives no handle (handles off); one of a later version that
// gives no 105 gives its handle as 5.
void ReadDimStyle(ReadContext& ctx, const Record& r, AcDbDimStyleTableRecord& style) {
    std::uint64_t handle = 0, five = 0;
    // Decides whether group 5 is an arrow block name or a handle. With 105 = 2A, a 5 of 2A repeats
    // the handle and is dropped. A 5 of \"_DOT\" is no hex number and so is a name, and so is a 5
    // of \"A\", which parses as hex but differs from 2A.
    const bool blockNamed = ctx.r12 || (ParseHex(r.value(105), handle) && handle != 0 &&
                                        !(ParseHex(r.value(5), five) && five == handle));
    std::vector<std::pair<int, std::string>> variables;
    bool marked = false, inGroup = false, flags = false;
    for (const Tag& t : r.tags) {
        // Extended data closes a record, so nothing after its first group can be a variable.
        if (t.code >= 1000)
            break;
        marked = marked || t.code == 100;
        // Drops a 102 group from its opening brace to its closing tag, both included. Once a 100
        // marker has been seen the test no longer applies.
        if (!marked && (t.code == 102 || inGroup)) {
            inGroup = t.code == 102 ? t.value.starts_with('{') : inGroup;
            continue;
        }
        // Both lines are needed in this order: the first asks whether a 70 was seen before this
        // tag, the second records this one.
        const bool first70 = t.code == 70 && !flags;
        flags = flags || t.code == 70;
        if (t.code == 105 || t.code == 330 || t.code == 100 || t.code == 2 || first70 ||
            (t.code == 5 && !blockNamed))
            continue;
        // Strings are converted to UTF-8, numbers stay as the text in the file, so they are
        // written back with the same digits.
        variables.emplace_back(t.code, KindOfCode(t.code) == ValueKind::String ? ctx.utf8(t.value)
                                                                               : std::string(t.value));
    }
    // The order of the groups is kept, and a code given twice stays twice.
    style.setVariables(std::move(variables));
}

// The layout (340) and, for an anonymous instance of a dynamic block, its definition (xdata of
// AcDbBlockRepBTag) are linked once every object exists.
void ReadBlockRecord(ReadContext& ctx, const Record& r, AcDbObjectId id) {
    bool inRepTag = false;
    for (const Tag& t : r.tags) {
        if (t.code == 1001)
            inRepTag = t.value == "AcDbBlockRepBTag";
        else if (t.code == 340)
            ctx.blockLayouts.emplace_back(id, ctx.idOf(t.value));
        else if (inRepTag && t.code == 1005)
            ctx.dynamicBlocks.emplace_back(id, ctx.idOf(t.value));
    }
}

// The counterpart of NewTable for records, with the same rule: ReadTable calls setName on the
// result at once, so each root in kTables needs a case.
AcDbSymbolTableRecord* NewRecord(RootObject root) {
    switch (root) {
    case RootObject::kViewportTable:
        return new AcDbViewportTableRecord();
    case RootObject::kLinetypeTable:
        return new AcDbLinetypeTableRecord();
    case RootObject::kLayerTable:
        return new AcDbLayerTableRecord();
    case RootObject::kTextStyleTable:
        return new AcDbTextStyleTableRecord();
    case RootObject::kViewTable:
        return new AcDbViewTableRecord();
    case RootObject::kUcsTable:
        return new AcDbUCSTableRecord();
    case RootObject::kRegAppTable:
        return new AcDbRegAppTableRecord();
    case RootObject::kDimStyleTable:
        return new AcDbDimStyleTableRecord();
    case RootObject::kBlockTable:
        return new AcDbBlockTableRecord();
    default:
        return nullptr;
    }
}

// The casts are unchecked: the record must come from NewRecord for the same root. Registered
// applications and blocks fall to the default, the first having only a name and the second being
// read by ReadBlockRecord once it has an id.
bool ReadFields(ReadContext& ctx, const Record& r, RootObject root, AcDbSymbolTableRecord* record) {
    switch (root) {
    case RootObject::kViewportTable:
        return ReadViewport(ctx, r, *static_cast<AcDbViewportTableRecord*>(record));
    case RootObject::kLinetypeTable:
        return ReadLinetype(ctx, r, *static_cast<AcDbLinetypeTableRecord*>(record));
    case RootObject::kLayerTable:
        return ReadLayer(ctx, r, *static_cast<AcDbLayerTableRecord*>(record));
    case RootObject::kTextStyleTable:
        return ReadTextStyle(ctx, r, *static_cast<AcDbTextStyleTableRecord*>(record));
    case RootObject::kViewTable:
        return ReadView(ctx, r, *static_cast<AcDbViewTableRecord*>(record));
    case RootObject::kUcsTable:
        return ReadUcs(ctx, r, *static_cast<AcDbUCSTableRecord*>(record));
    case RootObject::kDimStyleTable:
        ReadDimStyle(ctx, r, *static_cast<AcDbDimStyleTableRecord*>(record));
        return true;
    default:
        return true;
    }
}

// Called with the TABLE head already read; consumes records up to and including ENDTAB. False
// means the whole read must stop.
bool ReadTable(ReadContext& ctx, RecordReader& records, const Record& head) {
    const TableKind* kind = KindNamed(head.value(2));
    AcDbObjectId tableId;
    if (kind != nullptr) {
        tableId = RootObjectId(ctx.db, kind->root);
        // A table the database already has is used as it is, so a second TABLE of the same name
        // adds to the first and its head is not applied.
        if (tableId.isNull()) {
            // The head keeps its extension dictionary, reactors, application data, extended data and,
            // for dimension styles, the list of their arrow blocks (340).
            AcDbSymbolTable* table = NewTable(kind->root);
            ctx.readXData(head, *table);
            if (!ctx.add(table, head, AcDbObjectId::kNull, tableId) ||
                !KeepRecordGroups(ctx, head, tableId.handle().value(), {"AcDbSymbolTable", TableHeadTaken}))
                return false;
            ctx.noteExtensionDictionary(head, table);
            SetRootObject(ctx.db, kind->root, tableId);
        }
    }
    Record r;
    while (records.next(r)) {
        if (r.type == "ENDTAB")
            return true;
        if (kind == nullptr)
            continue; // a table this reader does not know is skipped
        std::string_view name = r.value(2);
        // A record without a name cannot be looked up: skipped, but the text style of a shape file,
        // which line types name by handle.
        std::int64_t flags = 0;
        // The flags are read from the raw record because this is decided before the record object
        // exists. An unreadable 70 counts as no shape file here.
        const bool shapeFile =
            kind->root == RootObject::kTextStyleTable && ParseInt(r.value(70), flags) && (flags & 1) != 0;
        if (name.empty() && !shapeFile)
            continue;
        AcDbSymbolTableRecord* record = NewRecord(kind->root);
        // A name the record refuses costs only that record. It is not yet in the database, so it
        // has to be deleted here.
        if (!name.empty() && record->setName(ctx.wide(name).c_str()) != Acad::eOk) {
            delete record;
            continue;
        }
        // Unlike a refused name, a malformed number ends the read; the record is still owned here
        // and is deleted first.
        if (!ReadFields(ctx, r, kind->root, record)) {
            delete record;
            return false;
        }
        // A block's flags are its BLOCK's (BLOCK_RECORD's 70 is its units).
        if (std::int64_t given = 0; kind->root != RootObject::kBlockTable && ParseInt(r.value(70), given))
            SetXrefFlags(*record, static_cast<unsigned>(given) & (kDependentFlag | kResolvedFlag));
        // From here the order matters: the extended data goes on while the record is still held by
        // pointer, and the kept groups are filed under the handle that ctx.add settles.
        ctx.readXData(r, *record);
        AcDbObjectId id;
        if (!ctx.add(record, r, tableId, id) ||
            !KeepRecordGroups(ctx, r, id.handle().value(), {kind->recordMarker, kind->taken}))
            return false;
        ctx.noteExtensionDictionary(r, record);
        // The block's links need the id that ctx.add has just given.
        if (kind->root == RootObject::kBlockTable)
            ReadBlockRecord(ctx, r, id);
        AcDbSymbolTable* table = nullptr;
        // The table is opened and closed for each record, so it is not left open for write while
        // the next record is read.
        if (acdbOpenObject(table, tableId, AcDb::kForWrite) == Acad::eOk) {
            // A duplicate name leaves the record out of the table: it is not written back.
            if (table->add(record) == Acad::eDuplicateRecordName)
                ctx.noteValue(r, r.type.substr(0, 40),
                              "的名称“" + ctx.utf8(name) + "”与前面的记录重复：未读入");
            table->close();
        }
    }
    // The loop also ends when the reader itself fails; that failure is not replaced by the message
    // about a missing ENDTAB, which is for a file that simply stops.
    if (!records.failed())
        ctx.fail(head.line,
                 "表 " + std::string(head.value(2).substr(0, 40)) + " 没有结束标记 ENDTAB，文件已损坏");
    return false;
}

// Writing.
void WriteRecordHead(WriteContext& ctx, const TableKind& kind, const AcDbSymbolTableRecord& record,
                     AcDbObjectId tableId, KeptGroups& kept) {
    ctx.out.string(0, kind.name);
    // A dimension style gives its handle as 105 because its group 5 can be the arrow block name;
    // ReadDimStyle relies on this to tell them apart.
    ctx.out.hex(kind.root == RootObject::kDimStyleTable ? 105 : 5, record.objectId().handle().value());
    kept.writeHead(ctx);
    ctx.extensionDictionary(record);
    ctx.handle(330, tableId);
    ctx.out.string(100, "AcDbSymbolTableRecord");
    // Each call comes straight after its marker, so the groups kept from that part of the record
    // go back under it. The caller does the same for the record's own marker after the fields.
    kept.writeRest(ctx, "AcDbSymbolTableRecord");
    ctx.out.string(100, kind.recordMarker);
    ctx.text(2, kind.root == RootObject::kBlockTable ? ctx.blockName(record.objectId()).c_str()
                                                     : record.nameText().c_str());
}

void WriteViewFields(WriteContext& ctx, const AcDbAbstractViewTableRecord& v, int directionCode,
                     int targetCode) {
    const AcGeVector3d dir = v.viewDirection();
    ctx.out.point(directionCode, dir.x, dir.y, dir.z);
    const AcGePoint3d target = v.target();
    ctx.out.point(targetCode, target.x, target.y, target.z);
}

// The inverse of the bits in ApplyView: perspective and front clip on with the clip away from the
// eye gives 1 | 2 | 16 = 19.
int ViewMode(const AcDbAbstractViewTableRecord& v) {
    return (v.perspectiveEnabled() ? 1 : 0) | (v.frontClipEnabled() ? 2 : 0) | (v.backClipEnabled() ? 4 : 0) |
           (v.frontClipAtEye() ? 0 : 16);
}

// The record's groups; those a record read gives of the values written alike for every record (its
// flags, a viewport's snap and grid) are written as read.
void WriteRecordFields(WriteContext& ctx, const TableKind& kind, const AcDbSymbolTableRecord& record,
                       KeptGroups& kept) {
    TagWriter& out = ctx.out;
    const std::string_view marker = kind.recordMarker;
    switch (kind.root) {
    case RootObject::kViewportTable: {
        const auto& v = static_cast<const AcDbViewportTableRecord&>(record);
        // The last argument is the default for a record that was not read with this group, such as
        // one made in the host.
        kept.integer(ctx, marker, 70, XrefFlagsOf(record));
        out.point2d(10, v.lowerLeftCorner().x, v.lowerLeftCorner().y);
        out.point2d(11, v.upperRightCorner().x, v.upperRightCorner().y);
        out.point2d(12, v.centerPoint().x, v.centerPoint().y);
        for (const auto& [code, value] :
             {std::pair{13, 0.0}, {23, 0.0}, {14, 10.0}, {24, 10.0}, {15, 10.0}, {25, 10.0}})
            kept.real(ctx, marker, code, value);
        WriteViewFields(ctx, v, 16, 17);
        out.real(40, v.height());
        // Writes the ratio that ReadViewport multiplies by. A height of zero or less would make
        // the division meaningless, so the ratio is then 1.
        out.real(41, v.height() > 0 ? v.width() / v.height() : 1.0);
        out.real(42, v.lensLength());
        out.real(43, v.frontClipDistance());
        out.real(44, v.backClipDistance());
        kept.real(ctx, marker, 50, 0.0);
        out.real(51, RadiansToDegrees(v.viewTwist()));
        out.integer(71, ViewMode(v));
        break;
    }
    case RootObject::kLinetypeTable: {
        const auto& l = static_cast<const AcDbLinetypeTableRecord&>(record);
        const ACHAR* comments = nullptr;
        l.comments(comments);
        kept.integer(ctx, marker, 70, XrefFlagsOf(record));
        ctx.text(3, comments);
        kept.integer(ctx, marker, 72, 65);
        out.integer(73, l.numDashes());
        out.real(40, l.patternLength());
        for (int i = 0; i < l.numDashes(); ++i)
            WriteDash(ctx, l, i);
        break;
    }
    case RootObject::kLayerTable: {
        const auto& l = static_cast<const AcDbLayerTableRecord&>(record);
        // Frozen, frozen in new viewports and locked from the layer; "referenced" (64), which R12
        // writers set, as read.
        std::int64_t read = 0;
        // A layer without a kept 70, or with one that does not parse, leaves read at 0. A frozen
        // and locked layer that had 64 in the file gives 1 | 4 | 64 = 69.
        if (const std::optional<std::string> flags = kept.take(marker, 70))
            ParseInt(*flags, read);
        out.integer(70, (l.isFrozen() ? 1 : 0) | (l.VPDFLT() ? 2 : 0) | (l.isLocked() ? 4 : 0) |
                            XrefFlagsOf(l) | static_cast<int>(read & kReferencedFlag));
        const AcCmColor color = l.color();
        const int given = FileColorIndex(color);
        // A layer's own colour must be an index from 1 to 255. Zero could not carry the minus sign
        // that marks a layer as off, so it becomes 7, as does anything above 255.
        const int index = given == 0 || given > 255 ? 7 : given;
        out.integer(62, l.isOff() ? -index : index);
        // The index is written as well, for readers that know no true colour. The components are
        // packed with red highest: 255, 128, 0 gives 16744448.
        if (color.isByColor())
            out.integer(420, (color.red() << 16) | (color.green() << 8) | color.blue());
        const auto* linetype = AcDbSymbolTableRecord::cast(ObjectOf(l.linetypeObjectId()));
        // The same fallback as in ReadLayer, so a layer without a usable line type reads back as
        // Continuous.
        ctx.text(6, linetype != nullptr ? linetype->nameText().c_str() : L"Continuous");
        // Written only for a layer that does not plot; ReadLayer leaves the setting alone when the
        // group is missing.
        if (!l.isPlottable())
            out.integer(290, 0);
        out.integer(370, l.lineWeight());
        break;
    }
    case RootObject::kTextStyleTable: {
        const auto& s = static_cast<const AcDbTextStyleTableRecord&>(record);
        const ACHAR* file = nullptr;
        const ACHAR* bigFont = nullptr;
        s.fileName(file);
        s.bigFontFileName(bigFont);
        out.integer(70, (s.isShapeFile() ? 1 : 0) | (s.isVertical() ? 4 : 0) | XrefFlagsOf(s));
        out.real(40, s.textSize());
        out.real(41, s.xScale());
        out.real(50, RadiansToDegrees(s.obliquingAngle()));
        out.integer(71, s.flagBits());
        out.real(42, s.priorSize());
        ctx.text(3, file);
        ctx.text(4, bigFont);
        break;
    }
    case RootObject::kViewTable: {
        const auto& v = static_cast<const AcDbViewTableRecord&>(record);
        out.integer(70, (v.isPaperspaceView() ? 1 : 0) | XrefFlagsOf(v));
        out.real(40, v.height());
        out.point2d(10, v.centerPoint().x, v.centerPoint().y);
        // The width itself, unlike the ratio that a viewport writes under the same code.
        out.real(41, v.width());
        WriteViewFields(ctx, v, 11, 12);
        out.real(42, v.lensLength());
        out.real(43, v.frontClipDistance());
        out.real(44, v.backClipDistance());
        out.real(50, RadiansToDegrees(v.viewTwist()));
        out.integer(71, ViewMode(v));
        break;
    }
    case RootObject::kUcsTable: {
        const auto& u = static_cast<const AcDbUCSTableRecord&>(record);
        kept.integer(ctx, marker, 70, XrefFlagsOf(record));
        out.point(10, u.origin().x, u.origin().y, u.origin().z);
        out.point(11, u.xAxis().x, u.xAxis().y, u.xAxis().z);
        out.point(12, u.yAxis().x, u.yAxis().y, u.yAxis().z);
        break;
    }
    case RootObject::kDimStyleTable: {
        // Has to come before the variables: ReadDimStyle takes the first 70 as the flags and a
        // later one as a variable.
        out.integer(70, XrefFlagsOf(record));
        for (const auto& [code, value] : static_cast<const AcDbDimStyleTableRecord&>(record).variables()) {
            // Undoes the conversion made on reading: strings go from UTF-8 back through the
            // context's text output, numbers are written exactly as stored.
            if (KindOfCode(code) == ValueKind::String)
                ctx.text(code, Utf8ToUtf16(value));
            else
                out.string(code, value);
        }
        break;
    }
    case RootObject::kBlockTable: {
        // The 70 that follows is not a flag word as in the other tables, so its default is 0 and
        // not the xref flags.
        ctx.handle(340, static_cast<const AcDbBlockTableRecord&>(record).getLayoutId());
        kept.integer(ctx, marker, 70, 0);
        kept.integer(ctx, marker, 280, 1);
        kept.integer(ctx, marker, 281, 0);
        break;
    }
    default:
        kept.integer(ctx, marker, 70, XrefFlagsOf(record));
        break;
    }
}

// The extended data the host makes from the record (a layer's description and transparency, a
// style's font, a block's dynamic definition), then the record's other extended data as read. The
// applications the first holds are left out of the second.
void WriteRecordXData(WriteContext& ctx, const AcDbSymbolTableRecord& record) {
    TagWriter& out = ctx.out;
    // Names the applications already written, to be filtered out below. Views are enough, as the
    // names are constants and literals.
    std::vector<std::string_view> made;
    if (const auto* l = AcDbLayerTableRecord::cast(&record)) {
        if (const CString description = l->description(); !description.IsEmpty()) {
            out.string(1001, kLayerStandardApp);
            // The empty string must come first, because ReadLayer takes the second string as the
            // description.
            out.string(1000, "");
            ctx.text(1000, description);
            made.push_back(kLayerStandardApp);
        }
        if (UsesTransparencyApp(*l)) {
            out.string(1001, kTransparencyApp);
            out.integer(1071, l->transparency().serializeOut());
            made.push_back(kTransparencyApp);
        }
    } else if (const auto* s = AcDbTextStyleTableRecord::cast(&record)) {
        CString typeface;
        bool bold = false, italic = false;
        int charset = 0, pitch = 0;
        if (s->font(typeface, bold, italic, charset, pitch) == Acad::eOk && !typeface.IsEmpty()) {
            out.string(1001, "ACAD");
            ctx.text(1000, typeface);
            // Packs the bits as ReadTextStyle unpacks them. The masks keep the character set and
            // pitch to one byte each, so neither can spill into its neighbour or the bold and
            // italic bits.
            out.integer(1071, (bold ? 0x2000000 : 0) | (italic ? 0x1000000 : 0) | ((charset & 0xFF) << 8) |
                                  (pitch & 0xFF));
            made.push_back("ACAD");
        }
    } else if (const auto* b = AcDbBlockTableRecord::cast(&record);
               b && !b->dynamicBlockDefinitionId().isNull()) {
        // ReadBlockRecord recognises the definition by this application name and the 1005 after
        // it.
        out.string(1001, "AcDbBlockRepBTag");
        out.integer(1070, 1);
        ctx.handle(1005, b->dynamicBlockDefinitionId());
        made.push_back("AcDbBlockRepBTag");
    }
    DxfTagList kept;
    // An application's data runs from its 1001 to the next one, so the flag changes only there and
    // the groups in between follow it. Without this an application could appear twice on one
    // record.
    bool skipping = false;
    for (const DxfTag& group : record.xDataGroups()) {
        if (group.code == 1001)
            skipping = std::find(made.begin(), made.end(), group.value) != made.end();
        if (!skipping)
            kept.push_back(group);
    }
    WriteXDataGroups(ctx, std::move(kept));
}

// The applications some layer's xdata uses that the table does not register.
std::vector<std::string_view> MissingLayerApps(WriteContext& ctx,
                                               const std::vector<const AcDbSymbolTableRecord*>& apps) {
    std::vector<std::string_view> missing;
    const auto* layers = AcDbSymbolTable::cast(ObjectOf(RootObjectId(ctx.db, RootObject::kLayerTable)));
    if (layers == nullptr)
        return missing;
    // Adds the name once, at the first layer that uses it, and not at all if it is already
    // registered. Erased layers do not count, as they are not written.
    const auto need = [&](std::string_view name, bool (*uses)(const AcDbLayerTableRecord&)) {
        // Widens character by character, which is correct only while the application names are
        // plain ASCII.
        const std::wstring wide(name.begin(), name.end());
        for (const AcDbSymbolTableRecord* app : apps)
            if (app->nameText() == wide)
                return;
        for (AcDbObjectId id : layers->recordIds())
            if (const auto* layer = AcDbLayerTableRecord::cast(ObjectOf(id));
                layer != nullptr && !id.isErased() && uses(*layer)) {
                missing.push_back(name);
                return;
            }
    };
    need(kLayerStandardApp, UsesLayerStandardApp);
    need(kTransparencyApp, UsesTransparencyApp);
    return missing;
}

// A table the database does not have is left out entirely, head included.
void WriteTable(WriteContext& ctx, const TableKind& kind) {
    const AcDbObjectId tableId = RootObjectId(ctx.db, kind.root);
    const auto* table = AcDbSymbolTable::cast(ObjectOf(tableId));
    if (table == nullptr)
        return;
    std::vector<const AcDbSymbolTableRecord*> records;
    for (AcDbObjectId id : table->recordIds()) {
        const auto* record = AcDbSymbolTableRecord::cast(ObjectOf(id));
        if (record != nullptr && !id.isErased())
            records.push_back(record);
    }
    // Settled before the head is written, because these extra records count in its 70.
    const std::vector<std::string_view> addedApps = kind.root == RootObject::kRegAppTable
                                                        ? MissingLayerApps(ctx, records)
                                                        : std::vector<std::string_view>{};
    const std::size_t made = kind.root == RootObject::kBlockTable ? ctx.madeBlocks.size() : 0;
    // The number of records actually written: erased ones are left out, added applications and the
    // context's made blocks are included. The context must therefore have made its blocks before
    // the tables are written.
    const std::size_t count = records.size() + addedApps.size() + made;
    TagWriter& out = ctx.out;
    KeptGroups head(ctx.db, tableId.handle().value());
    out.string(0, "TABLE");
    out.string(2, kind.name);
    ctx.handle(5, tableId);
    head.writeHead(ctx);
    ctx.extensionDictionary(*table);
    out.string(330, "0");
    out.string(100, "AcDbSymbolTable");
    out.integer(70, static_cast<std::int64_t>(count));
    head.writeRest(ctx, "AcDbSymbolTable");
    // Only the dimension style table has a second marker, and its count is the same one again
    // under 71.
    if (kind.tableMarker != nullptr) {
        out.string(100, kind.tableMarker);
        out.integer(71, static_cast<std::int64_t>(count));
        head.writeRest(ctx, kind.tableMarker);
    }
    ctx.xdata(*table);
    for (const AcDbSymbolTableRecord* record : records) {
        // Kept groups are found by the record's handle. One object serves the head, the fields and
        // the rest of the record, so the groups go out around the modelled ones in the order of
        // the calls below.
        KeptGroups kept(ctx.db, record->objectId().handle().value());
        WriteRecordHead(ctx, kind, *record, tableId, kept);
        WriteRecordFields(ctx, kind, *record, kept);
        kept.writeRest(ctx, kind.recordMarker);
        WriteRecordXData(ctx, *record);
    }
    for (std::string_view app : addedApps) {
        // Registered in the file only: read back, it becomes a record of the table.
        out.string(0, "APPID");
        // There is no database object behind this record, so it takes a fresh handle from the
        // context.
        out.hex(5, ctx.newHandle());
        ctx.handle(330, tableId);
        out.string(100, "AcDbSymbolTableRecord");
        out.string(100, kind.recordMarker);
        out.string(2, app);
        out.integer(70, 0);
    }
    for (std::size_t i = 0; i < made; ++i) {
        const WriteContext::MadeBlock& block = ctx.madeBlocks[i];
        out.string(0, "BLOCK_RECORD");
        // The handle was fixed when the block was made, so whatever else refers to the block in
        // the file can use it.
        out.hex(5, block.handle);
        ctx.handle(330, tableId);
        out.string(100, "AcDbSymbolTableRecord");
        out.string(100, kind.recordMarker);
        ctx.text(2, block.name.c_str());
        // A made block has no layout. The values after it are the defaults WriteRecordFields gives
        // a block record that was not read.
        out.string(340, "0");
        out.integer(70, 0);
        out.integer(280, 1);
        out.integer(281, 0);
    }
    out.string(0, "ENDTAB");
}

} // namespace

// ReadTable moves the shared reader on past its ENDTAB, so the section loop resumes at the next
// TABLE. Other records between tables are ignored.
bool ReadTables(ReadContext& ctx, RecordReader& records) {
    return ForEachInSection(ctx, records, "TABLES 段没有结束标记 ENDSEC，文件已损坏", [&](const Record& r) {
        if (r.type == "TABLE") {
            if (!ReadTable(ctx, records, r))
                return false;
        }
        return true;
    });
}

void WriteTables(WriteContext& ctx) {
    ctx.out.string(0, "SECTION");
    ctx.out.string(2, "TABLES");
    // The order comes from kTables. It puts line types before layers, but reading does not depend
    // on that, since ReadLayer puts its lookup off.
    for (const TableKind& kind : kTables)
        WriteTable(ctx, kind);
    ctx.out.string(0, "ENDSEC");
}

} // namespace host::dxf
