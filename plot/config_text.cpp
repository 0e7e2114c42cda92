/*
 * Collects the lines of a file in memory and writes them in one save. A line that is too long does
 * not stop the collecting; it sets a flag that makes Save refuse the whole text before anything
 * reaches the disk.
 */
#include "plot/config_text.h"

#include "host/base/code_page.h"
#include "host/os/safe_file.h"

#include <charconv>

void Config_Text::Line(std::string_view text) {
    // The limit counts bytes without the line feed: 298 pass, 299 set the flag, and nothing clears
    // it again.
    if (text.size() > Max_Line)
        m_too_long = true;
    m_bytes.append(text);
    m_bytes.push_back('\n');
}

void Config_Text::Text_Line(std::string_view name, std::string_view value) {
    std::string line(name);
    line.push_back('"');
    line.append(value);
    Line(line);
}

void Config_Text::Ansi_Line(std::string_view name, const CString& value) {
    // Converting first makes the limit count the ANSI bytes that are written.
    Text_Line(name, Ansi(value));
}

void Config_Text::Index_Line(int index) {
    Line(std::to_string(index) + "{");
}

bool Config_Text::Save(const CString& path, CString& error) const {
    if (m_too_long) {
        error.Format(L"文件 %s 的一行超过 %d 字节，未写入。", path.GetString(), static_cast<int>(Max_Line));
        return false;
    }
    host::os::SafeWriteError reason = host::os::SafeWriteError::None;
    if (host::os::WriteFileSafely(path.ToUtf8(), m_bytes, &reason))
        return true;
    error = CString::FromUtf8(host::os::SafeWriteMessage(reason, path.ToUtf8()));
    return false;
}

std::string Fixed(double value, int decimals) {
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return std::string(buffer, result.ptr);
}

std::string Ansi(const CString& text) {
    return Utf16ToAnsi(text.Utf16());
}
