#pragma once
// The writer of the host's plain-text plotter configuration, media and plot style files: lines of
// at most 298 bytes, each ended by one line feed, no byte-order mark. Paths and names go out in the
// system ANSI code page, all other text is ASCII. The file is written in one piece through the
// host's safe write (temporary file beside the target, renamed over it), so a failed write leaves
// the old file as it was.

#include "host/base/cstring.h"

#include <string>
#include <string_view>

class Config_Text {
public:
    // Most bytes of one line before its line feed.
    static constexpr std::size_t Max_Line = 298;

    // Writes the line and one line feed; a longer line marks the text as unusable.
    void Line(std::string_view text);
    // `name` followed by a double quote and the value (nothing closes the quote).
    void Text_Line(std::string_view name, std::string_view value);
    // The same with a value converted to the ANSI code page.
    void Ansi_Line(std::string_view name, const CString& value);
    // The entry index of a numbered block: "%d{".
    void Index_Line(int index);

    const std::string& Bytes() const { return m_bytes; }

    // Writes the bytes to the path; false (with the host's reason in `error`) when a line was too
    // long or the write failed.
    bool Save(const CString& path, CString& error) const;

private:
    std::string m_bytes;
    bool m_too_long = false;
};

// A real number with the given count of decimals, in the C locale.
std::string Fixed(double value, int decimals);
// The text of a CString in the system ANSI code page.
std::string Ansi(const CString& text);
