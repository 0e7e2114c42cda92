/*
 * Formats an entity's properties as text lines and sends them to an installed writer, or to
 * standard output when there is none. The functions that print build their line, with real numbers
 * shaped by FormatNumber(), and hand it to WriteLine(), which reads the writer from one shared
 * atomic pointer. ListHeader() gives an entity's kind, layer, space and handle, taking the kind
 * from ListKind().
 */
#include "host/db/entities/list_output.h"

#include "host/base/code_page.h"
#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/entities/proxy_entity.h"
#include "host/db/entity.h"
#include "host/db/rx.h"

#include <atomic>
#include <charconv>
#include <cstdio>
#include <iostream>
#include <map>
#include <string_view>

namespace host::ent {

namespace {

std::atomic<ListWriter> gWriter{nullptr};

void WriteLine(const std::string& line) {
    // Loaded once into a local, so a writer removed by another thread between the test and the
    // call cannot lead to a null call.
    if (const ListWriter writer = gWriter.load())
        writer(line);
    else
        std::cout << line << "\n";
}

} // namespace

void SetListWriter(ListWriter writer) {
    // Null brings back standard output.
    gWriter = writer;
}

std::string FormatNumber(double value) {
    char buffer[64];
    // Gives four decimals whatever the locale: 2.5 becomes "2.5000". A number too long for the
    // buffer gives "?", as 1e60 does with its 61 digits before the point and five characters after
    // them.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 4);
    return result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string("?");
}

std::string ListKind(const AcDbEntity& entity) {
    // Keyed by class: a proxy answers its original class, which the host does not know.
    static const std::map<std::wstring_view, std::string_view> kKinds = {
        {L"AcDbLine", "直线"},
        {L"AcDbCircle", "圆"},
        {L"AcDbArc", "圆弧"},
        {L"AcDbEllipse", "椭圆"},
        {L"AcDbPolyline", "多段线"},
        {L"AcDb2dPolyline", "二维多段线"},
        {L"AcDb3dPolyline", "三维多段线"},
        {L"AcDb2dVertex", "顶点"},
        {L"AcDb3dPolylineVertex", "三维顶点"},
        {L"AcDbSpline", "样条曲线"},
        {L"AcDbPoint", "点"},
        {L"AcDbSolid", "二维填充"},
        {L"AcDbHatch", "图案填充"},
        {L"AcDbRegion", "面域"},
        {L"AcDbText", "文字"},
        {L"AcDbMText", "多行文字"},
        {L"AcDbAttributeDefinition", "属性定义"},
        {L"AcDbAttribute", "属性"},
        {L"AcDbBlockReference", "块参照"},
        {L"AcDbMInsertBlock", "块参照"},
        {L"AcDbDimension", "标注"},
        {L"AcDbLeader", "引线"},
        {L"AcDbTable", "表格"},
        {L"AcDbRasterImage", "光栅图像"},
        {L"AcDbWipeout", "区域覆盖"},
        {L"AcDbViewport", "视口"},
    };
    // The table is walked in order of class name, so where classes share a DXF name the first one
    // found gives the word. FindRxClass() gets name.data(), so the keys must end in a null, as
    // these literals do.
    if (const auto* proxy = AcDbProxyEntity::cast(&entity)) {
        // A record of a kind the host knows, kept as read (groups its reader does not take), is still
        // of that kind; only an entity of a class the host does not know is a proxy.
        if (!proxy->isProxyRecord())
            for (const auto& [name, kind] : kKinds)
                if (const AcRxClass* known = FindRxClass(name.data());
                    known != nullptr &&
                    CString(known->dxfName()).CompareNoCase(proxy->originalDxfName()) == 0)
                    return std::string(kind);
        return "代理实体";
    }
    const AcRxClass* rx = entity.isA();
    if (rx == nullptr)
        return "?";
    // Matches the exact class; one absent from the table is shown by its DXF name, or by its class
    // name when that is empty.
    if (const auto found = kKinds.find(rx->name()); found != kKinds.end())
        return std::string(found->second);
    return CString(*rx->dxfName() != 0 ? rx->dxfName() : rx->name()).ToUtf8();
}

void ListHeader(const AcDbEntity& entity) {
    WriteLine(ListKind(entity) + "  图层: \"" + entity.layer().ToUtf8() + "\"");
    const AcDbDatabase* db = entity.database();
    const auto* owner = AcDbBlockTableRecord::cast(ObjectOf(entity.ownerId()));
    // An entity in an ordinary block definition gets no space line, being in neither model space
    // nor a layout.
    if (db != nullptr && entity.ownerId() == db->modelSpaceId())
        WriteLine("  空间: 模型空间");
    else if (owner != nullptr && owner->isLayout())
        WriteLine("  空间: 图纸空间");
    if (!entity.objectId().isNull()) {
        char handle[24];
        // The handle is written in hexadecimal, so 255 shows as ff. A 64-bit value takes at most
        // 16 digits, which fits the buffer.
        std::snprintf(handle, sizeof handle, "%llx",
                      static_cast<unsigned long long>(entity.objectId().handle().value()));
        WriteLine(std::string("  句柄 = ") + handle);
    }
}

void ListPoint(std::string_view label, const AcGePoint3d& point) {
    WriteLine("  " + std::string(label) + " X=" + FormatNumber(point.x) + "  Y=" + FormatNumber(point.y) +
              "  Z=" + FormatNumber(point.z));
}

void ListValue(std::string_view label, double value) {
    WriteLine("  " + std::string(label) + " " + FormatNumber(value));
}

void ListInteger(std::string_view label, long long value) {
    WriteLine("  " + std::string(label) + " " + std::to_string(value));
}

void ListText(std::string_view label, std::u16string_view text) {
    WriteLine("  " + std::string(label) + " \"" + Utf16ToUtf8(text) + "\"");
}

} // namespace host::ent
