#include "host/db/dxf/write_context.h"

#include "host/base/code_page.h"
#include "host/base/cstring.h"
#include "host/db/dxf/group_codes.h"

namespace host::dxf {

WriteContext::WriteContext(AcDbDatabase& database) : db(database), nextHandle(database.handseed().value()) {
    if (nextHandle == 0)
        nextHandle = 1;
}

void WriteContext::text(int code, const CString& value) {
    text(code, value.View());
}

void WriteContext::text(int code, const wchar_t* value) {
    text(code, value != nullptr ? WideToUtf16(value) : std::u16string());
}

void WriteContext::raw(const DxfTagList& tags) {
    for (const DxfTag& tag : tags) {
        if (KindOfCode(tag.code) == ValueKind::String)
            text(tag.code, Utf8ToUtf16(tag.value));
        else
            out.string(tag.code, tag.value);
    }
}

} // namespace host::dxf
