#include "host/db/dxf/header_section.h"

#include "host/base/code_page.h"
#include "host/db/dxf/group_codes.h"
#include "host/db/dxf/numbers.h"
#include "host/db/dxf/read_context.h"
#include "host/db/dxf/write_context.h"
#include "host/db/symbol_table.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace host::dxf {
namespace {

struct Variable {
    std::string_view name;
    int line = 0;
    std::vector<Tag> values;
};

std::vector<Variable> SplitVariables(const Record& section) {
    std::vector<Variable> variables;
    for (const Tag& tag : section.tags) {
        if (tag.code == 9)
            variables.push_back({tag.value, tag.line, {}});
        else if (!variables.empty())
            variables.back().values.push_back(tag);
    }
    return variables;
}

const Tag* Find(const Variable& variable, int code) {
    for (const Tag& tag : variable.values)
        if (tag.code == code)
            return &tag;
    return nullptr;
}

bool Real(ReadContext& ctx, const Variable& v, int code, double& value) {
    const Tag* tag = Find(v, code);
    return tag != nullptr && ctx.real(*tag, value);
}

bool Int(ReadContext& ctx, const Variable& v, int code, int& value) {
    const Tag* tag = Find(v, code);
    return tag != nullptr && ctx.integer(*tag, value);
}

bool Point(ReadContext& ctx, const Variable& v, AcGePoint3d& point) {
    double x = 0, y = 0, z = 0;
    if (!Real(ctx, v, 10, x) || !Real(ctx, v, 20, y))
        return false;
    if (Find(v, 30) != nullptr && !Real(ctx, v, 30, z))
        return false;
    point = AcGePoint3d(x, y, z);
    return true;
}

// Variables this module writes itself, so a kept copy is never written twice.
constexpr std::array<std::string_view, 32> kHandled = {
    "$ACADVER",  "$DWGCODEPAGE", "$HANDSEED",     "$CLAYER",   "$CELTYPE",     "$TEXTSTYLE", "$DIMSTYLE",
    "$LTSCALE",  "$CELTSCALE",   "$PSLTSCALE",    "$TEXTSIZE", "$MEASUREMENT", "$CELWEIGHT", "$INSUNITS",
    "$INSBASE",  "$EXTMIN",      "$EXTMAX",       "$PEXTMIN",  "$PEXTMAX",     "$LIMMIN",    "$LIMMAX",
    "$TILEMODE", "$UCSORG",      "$UCSXDIR",      "$UCSYDIR",  "$PUCSORG",     "$PUCSXDIR",  "$PUCSYDIR",
    "$LUNITS",   "$LUPREC",      "$ACADMAINTVER", "$CTAB"};

bool IsHandled(std::string_view name) {
    return std::find(kHandled.begin(), kHandled.end(), name) != kHandled.end();
}

bool ReadVariable(ReadContext& ctx, const Variable& v) {
    AcDbDatabase& db = ctx.db;
    double d = 0;
    int i = 0;
    AcGePoint3d p;
    const std::string_view n = v.name;
    if (n == "$ACADVER" || n == "$DWGCODEPAGE" || n == "$ACADMAINTVER" || n == "$CTAB")
        return true;
    if (n == "$HANDSEED") {
        std::uint64_t seed = 0;
        const Tag* tag = Find(v, 5);
        if (tag != nullptr && ParseHex(tag->value, seed))
            SetHandseed(db, AcDbHandle(seed));
        return true;
    }
    if (n == "$CLAYER" || n == "$CELTYPE" || n == "$TEXTSTYLE" || n == "$DIMSTYLE") {
        const int code = n == "$CLAYER" ? 8 : n == "$CELTYPE" ? 6 : n == "$TEXTSTYLE" ? 7 : 2;
        const Tag* tag = Find(v, code);
        if (tag == nullptr)
            return true;
        // Set once the tables are read; a name that is not there leaves the default.
        ctx.deferred.push_back([&ctx, var = std::string(n), name = std::string(tag->value)] {
            AcDbDatabase& d = ctx.db;
            if (var == "$CLAYER") {
                if (const AcDbObjectId id = ctx.recordByName(RootObject::kLayerTable, name); !id.isNull())
                    d.setClayer(id);
            } else if (var == "$CELTYPE") {
                if (const AcDbObjectId id = ctx.recordByName(RootObject::kLinetypeTable, name); !id.isNull())
                    d.setCeltype(id);
            } else if (var == "$TEXTSTYLE") {
                if (const AcDbObjectId id = ctx.recordByName(RootObject::kTextStyleTable, name); !id.isNull())
                    d.setTextstyle(id);
            } else if (const AcDbObjectId id = ctx.recordByName(RootObject::kDimStyleTable, name);
                       !id.isNull()) {
                d.setDimstyle(id);
            }
        });
        return true;
    }
    if (n == "$LTSCALE" && Real(ctx, v, 40, d))
        db.setLtscale(d);
    else if (n == "$CELTSCALE" && Real(ctx, v, 40, d))
        db.setCeltscale(d);
    else if (n == "$TEXTSIZE" && Real(ctx, v, 40, d))
        db.setTextsize(d);
    else if (n == "$PSLTSCALE" && Int(ctx, v, 70, i))
        db.setPsltscale(i != 0);
    else if (n == "$MEASUREMENT" && Int(ctx, v, 70, i))
        db.setMeasurement(i == 0 ? AcDb::kEnglish : AcDb::kMetric);
    else if (n == "$CELWEIGHT" && Int(ctx, v, 370, i))
        db.setCelweight(static_cast<AcDb::LineWeight>(std::clamp(i, -3, 211)));
    else if (n == "$INSUNITS" && Int(ctx, v, 70, i))
        db.setInsunits(static_cast<Adesk::Int16>(std::clamp(i, 0, 24)));
    else if (n == "$LUNITS" && Int(ctx, v, 70, i))
        db.setLunits(static_cast<Adesk::Int16>(std::clamp(i, 1, 6)));
    else if (n == "$LUPREC" && Int(ctx, v, 70, i))
        db.setLuprec(static_cast<Adesk::Int16>(std::clamp(i, 0, 8)));
    else if (n == "$INSBASE" && Point(ctx, v, p))
        db.setInsbase(p);
    else if (n == "$EXTMIN" && Point(ctx, v, p))
        db.setExtmin(p);
    else if (n == "$EXTMAX" && Point(ctx, v, p))
        db.setExtmax(p);
    else if (n == "$PEXTMIN" && Point(ctx, v, p))
        db.setPextmin(p);
    else if (n == "$PEXTMAX" && Point(ctx, v, p))
        db.setPextmax(p);
    else if (n == "$LIMMIN" && Point(ctx, v, p))
        db.setLimmin(AcGePoint2d(p.x, p.y));
    else if (n == "$LIMMAX" && Point(ctx, v, p))
        db.setLimmax(AcGePoint2d(p.x, p.y));
    else if (n == "$TILEMODE" && Int(ctx, v, 70, i))
        ctx.tilemode = i != 0 ? 1 : 0;
    else if ((n == "$UCSORG" || n == "$UCSXDIR" || n == "$UCSYDIR" || n == "$PUCSORG" || n == "$PUCSXDIR" ||
              n == "$PUCSYDIR") &&
             Point(ctx, v, p)) {
        // Set together once the section is read: the database checks the three as one frame.
        Ucs& ucs = n[1] == 'P' ? ctx.paperUcs : ctx.modelUcs;
        ucs.given = true;
        if (n.ends_with("ORG"))
            ucs.origin = p;
        else if (n.ends_with("XDIR"))
            ucs.xAxis = p.asVector();
        else
            ucs.yAxis = p.asVector();
    } else if (!IsHandled(n)) {
        HeaderVariable kept;
        kept.name = std::string(n);
        for (const Tag& tag : v.values)
            kept.values.emplace_back(tag.code, KindOfCode(tag.code) == ValueKind::String
                                                   ? ctx.utf8(tag.value)
                                                   : std::string(tag.value));
        HeaderVariables(db).push_back(std::move(kept));
    }
    return !ctx.failed();
}

void WritePoint(WriteContext& ctx, const char* name, const AcGePoint3d& p) {
    ctx.out.string(9, name);
    ctx.out.point(10, p.x, p.y, p.z);
}

void WritePoint2d(WriteContext& ctx, const char* name, const AcGePoint2d& p) {
    ctx.out.string(9, name);
    ctx.out.point2d(10, p.x, p.y);
}

void WriteVector(WriteContext& ctx, const char* name, const AcGeVector3d& v) {
    WritePoint(ctx, name, AcGePoint3d(v.x, v.y, v.z));
}

void WriteInt(WriteContext& ctx, const char* name, int code, int value) {
    ctx.out.string(9, name);
    ctx.out.integer(code, value);
}

void WriteReal(WriteContext& ctx, const char* name, double value) {
    ctx.out.string(9, name);
    ctx.out.real(40, value);
}

void WriteName(WriteContext& ctx, const char* name, int code, AcDbObjectId id) {
    const auto* record = AcDbSymbolTableRecord::cast(ObjectOf(id));
    if (record == nullptr)
        return;
    ctx.out.string(9, name);
    ctx.text(code, record->nameText().c_str());
}

} // namespace

bool ReadHeader(ReadContext& ctx, const Record& section) {
    const std::vector<Variable> variables = SplitVariables(section);
    std::string_view version, codePage;
    for (const Variable& v : variables) {
        if (v.name == "$ACADVER" && Find(v, 1) != nullptr)
            version = Find(v, 1)->value;
        if (v.name == "$DWGCODEPAGE" && Find(v, 3) != nullptr)
            codePage = Find(v, 3)->value;
    }
    ctx.codec = CodecFor(version, codePage);
    ctx.r12 = version.starts_with("AC") && version <= "AC1009";
    ctx.db.setDwgCodePage(static_cast<Adesk::UInt16>(ctx.codec.codePage));
    for (const Variable& v : variables)
        if (!ReadVariable(ctx, v))
            return false;
    if (ctx.modelUcs.given)
        ctx.db.setUcs(ctx.modelUcs.origin, ctx.modelUcs.xAxis, ctx.modelUcs.yAxis);
    if (ctx.paperUcs.given)
        ctx.db.setPucs(ctx.paperUcs.origin, ctx.paperUcs.xAxis, ctx.paperUcs.yAxis);
    return true;
}

void WriteHeader(WriteContext& ctx) {
    AcDbDatabase& db = ctx.db;
    TagWriter& out = ctx.out;
    out.string(0, "SECTION");
    out.string(2, "HEADER");
    out.string(9, "$ACADVER");
    out.string(1, "AC1032");
    // The drawing's code page: UTF-8 files name it for the 8-bit texts of binary data.
    const int codePage = db.dwgCodePage() != 0 && db.dwgCodePage() != kCodePageUtf8 ? db.dwgCodePage() : 936;
    out.string(9, "$DWGCODEPAGE");
    out.string(3, "ANSI_" + std::to_string(codePage));
    WritePoint(ctx, "$INSBASE", db.insbase());
    WritePoint(ctx, "$EXTMIN", db.extmin());
    WritePoint(ctx, "$EXTMAX", db.extmax());
    WritePoint2d(ctx, "$LIMMIN", db.limmin());
    WritePoint2d(ctx, "$LIMMAX", db.limmax());
    WriteReal(ctx, "$LTSCALE", db.ltscale());
    WriteReal(ctx, "$TEXTSIZE", db.textsize());
    WriteName(ctx, "$TEXTSTYLE", 7, db.textstyle());
    WriteName(ctx, "$CLAYER", 8, db.clayer());
    WriteName(ctx, "$CELTYPE", 6, db.celtype());
    WriteReal(ctx, "$CELTSCALE", db.celtscale());
    WriteInt(ctx, "$CELWEIGHT", 370, db.celweight());
    WriteName(ctx, "$DIMSTYLE", 2, db.dimstyle());
    WriteInt(ctx, "$LUNITS", 70, db.lunits());
    WriteInt(ctx, "$LUPREC", 70, db.luprec());
    WriteInt(ctx, "$TILEMODE", 70, db.tilemode() ? 1 : 0);
    WritePoint(ctx, "$UCSORG", db.ucsorg());
    WriteVector(ctx, "$UCSXDIR", db.ucsxdir());
    WriteVector(ctx, "$UCSYDIR", db.ucsydir());
    WritePoint(ctx, "$PUCSORG", db.pucsorg());
    WriteVector(ctx, "$PUCSXDIR", db.pucsxdir());
    WriteVector(ctx, "$PUCSYDIR", db.pucsydir());
    WritePoint(ctx, "$PEXTMIN", db.pextmin());
    WritePoint(ctx, "$PEXTMAX", db.pextmax());
    WriteInt(ctx, "$PSLTSCALE", 70, db.psltscale() ? 1 : 0);
    WriteInt(ctx, "$INSUNITS", 70, db.insunits());
    WriteInt(ctx, "$MEASUREMENT", 70, db.measurement() == AcDb::kMetric ? 1 : 0);
    for (const HeaderVariable& v : HeaderVariables(static_cast<const AcDbDatabase&>(db))) {
        if (IsHandled(v.name))
            continue;
        out.string(9, v.name);
        for (const auto& [code, value] : v.values) {
            if (KindOfCode(code) == ValueKind::String)
                ctx.text(code, Utf8ToUtf16(value));
            else
                out.string(code, value);
        }
    }
    // The seed is written last, once every handle of the file has been given out.
    ctx.handseedAt = out.text().size();
    out.string(0, "ENDSEC");
}

} // namespace host::dxf
