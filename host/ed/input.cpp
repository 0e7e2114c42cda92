#include "host/ed/input.h"

#include "host/os/read_file.h"

#include <sstream>

namespace host {

namespace {

// The largest script read.
constexpr std::size_t kMaxScriptBytes = std::size_t{256} << 20;

} // namespace

ScriptInput::ScriptInput(const CString& text) {
    const std::u16string_view all = text.View();
    std::size_t start = 0;
    while (start < all.size()) {
        std::size_t end = all.find(u'\n', start);
        if (end == std::u16string_view::npos)
            end = all.size();
        std::u16string_view line = all.substr(start, end - start);
        if (!line.empty() && line.back() == u'\r')
            line.remove_suffix(1);
        m_lines.emplace_back(line);
        start = end + 1;
    }
}

std::unique_ptr<ScriptInput> ScriptInput::FromFile(const std::filesystem::path& file, CString& error) {
    std::string text;
    host::os::ReadError why = host::os::ReadError::None;
    if (!host::os::ReadWholeFile(file.string(), kMaxScriptBytes, text, &why)) {
        error = CString::FromUtf8("cannot read script " + file.string() + ": " +
                                  host::os::ReadErrorMessage(why, file.string()));
        return nullptr;
    }
    if (text.starts_with("\xEF\xBB\xBF"))
        text.erase(0, 3);
    return std::make_unique<ScriptInput>(CString::FromUtf8(text));
}

std::optional<CString> ScriptInput::ReadLine() {
    if (m_next >= m_lines.size())
        return std::nullopt;
    return m_lines[m_next++];
}

} // namespace host
