#pragma once
// State shared by the parts of the DXF writer: the output groups, the text codec of the file
// (code page 936, "\U+XXXX" for the rest) and the handles of records that are not database
// objects (BLOCK and ENDBLK, for instance), given out above the database's handle seed.

#include "host/db/database.h"
#include "host/db/dxf/tag_writer.h"
#include "host/db/dxf/text_codec.h"
#include "host/db/dxf_tag.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class AcDbProxyEntity;
class AcRxClass;
class CString;

namespace host::dxf {

struct WriteContext {
    explicit WriteContext(AcDbDatabase& database);

    AcDbDatabase& db;
    TagWriter out;
    TextCodec codec{936, false};
    std::uint64_t nextHandle = 1;
    // Where $HANDSEED goes in the header, written when every handle has been given out.
    std::size_t handseedAt = 0;
    // Custom classes written, with their instance counts, for the CLASSES section.
    std::map<const AcRxClass*, int> customClasses;
    // Proxies written, by DXF name, with their counts and one of them for the class's names.
    std::map<std::string, int> proxyClasses;
    std::map<std::string, const AcDbProxyEntity*> proxyClassInfo;
    // Entities left out because their class has no DXF writer, by class name.
    std::map<std::string, int> unwritable;
    // Extension dictionaries of the entities written, for the OBJECTS section.
    std::vector<AcDbObjectId> extensionDictionaries;

    void text(int code, std::u16string_view value) { out.string(code, EncodeText(value, codec)); }
    void text(int code, const std::u16string& value) { text(code, std::u16string_view(value)); }
    void text(int code, const CString& value);
    void text(int code, const wchar_t* value);
    // A handle of an object, "0" for a null id.
    void handle(int code, AcDbObjectId id) { out.hex(code, id.handle().value()); }
    std::uint64_t newHandle() { return nextHandle++; }
    // Groups kept as read; text values (UTF-8) are encoded for this file.
    void raw(const DxfTagList& tags);
};

} // namespace host::dxf
