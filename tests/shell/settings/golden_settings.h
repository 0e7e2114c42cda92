#pragma once
// The files a first run writes: the settings file and the profile file, byte for byte.

#include <initializer_list>
#include <string>

namespace quorlin::test {

// A text escaped as the settings file stores it: each blank as "*?*".
inline std::string Escaped(const std::string& text) {
    std::string out;
    for (const char ch : text)
        out += ch == ' ' ? std::string("*?*") : std::string(1, ch);
    return out;
}

// The lines joined with carriage return and line feed after each.
inline std::string Crlf_Lines(std::initializer_list<std::string> lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

// The settings file of a first run, with the per-user data folder and the plug-in folder. Line 5
// is the default other output folder, one blank, escaped.
inline std::string Fresh_Settings_Bytes(const std::string& data_folder, const std::string& plugin_folder) {
    const std::string data = Escaped(data_folder);
    const std::string frame = Escaped(plugin_folder + "/Frame");
    return Crlf_Lines({// version, then the defaults block
                       "20260512", "20260512", "0", "1", "*?*", "0", "255", "255", "255", "100", "???", "1",
                       "<><", "2", "1", "0", "0", "0", "1", "0", "0", "<><", "<><", "0", "0", "0", "<><",
                       "<><", "0", "<><", "0", "1", "<><", "1", "1", "<><", "0", "0", "2", "2", "10", "2",
                       "10", "2", "2", "2",
                       // aliases, single-plot picking, merge
                       "0", "0", "0",
                       // the dated options
                       "0", "1", data + "/Sign.zklib1", data + "/Stamp.zklib2", "1", "0", "0", "1", "43", "0",
                       "0", "1", "1", "1", "0", "841", "594", "1", "0", "0", "0", "0", "0", "0", "594", "0",
                       "1", "10", "0", "0", "0", "0", "200", "0", "0", "<><", "0", "0", "5", "0", frame, "0",
                       "0", "0", "zenkor_en.shx", "zenkor_hz.shx", "1", "0", "<><", "1", "0", "2"});
}

// The profile file of a first run under the profile key (already in the ANSI code page).
inline std::string Fresh_Profile_Bytes(const std::string& ansi_key) {
    return Crlf_Lines({"20260512", "1", ansi_key, "0", "0", "0", "0"});
}

} // namespace quorlin::test
