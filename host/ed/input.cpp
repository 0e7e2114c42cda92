#include "host/ed/input.h"

#include <fstream>
#include <sstream>

namespace host {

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
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = CString::FromUtf8("cannot read script " + file.string());
        return nullptr;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::string text = bytes.str();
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
