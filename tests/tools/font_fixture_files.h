#pragma once
// Font files made by the tests: TrueType collections of fonts with naming tables (damaged ones
// too), SHX headers, and font folders with fontconfig and the host's profile pointing at them.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace font_fixtures {

struct Name_Record {
    std::uint16_t platform;
    std::uint16_t encoding;
    std::uint16_t name_id;
    std::string bytes;
};

inline std::string Be16(std::uint32_t value) {
    return {static_cast<char>((value >> 8) & 0xFF), static_cast<char>(value & 0xFF)};
}

inline std::string Be32(std::uint32_t value) {
    return Be16(value >> 16) + Be16(value & 0xFFFF);
}

// The UTF-16 big-endian bytes of an ASCII or BMP text given as UTF-16 code units.
inline std::string Utf16_Be(const std::u16string& text) {
    std::string bytes;
    for (const char16_t unit : text)
        bytes += Be16(unit);
    return bytes;
}

// A Windows Unicode full-name record.
inline Name_Record Windows_Name(const std::u16string& name) {
    return {3, 1, 4, Utf16_Be(name)};
}

// A Macintosh Roman full-name record.
inline Name_Record Macintosh_Name(const std::string& name) {
    return {1, 0, 4, name};
}

// A naming table of the records.
inline std::string Name_Table(const std::vector<Name_Record>& records) {
    std::string table = Be16(0) + Be16(static_cast<std::uint32_t>(records.size())) +
                        Be16(static_cast<std::uint32_t>(6 + 12 * records.size()));
    std::string storage;
    for (const Name_Record& record : records) {
        table += Be16(record.platform) + Be16(record.encoding) + Be16(0x409) + Be16(record.name_id) +
                 Be16(static_cast<std::uint32_t>(record.bytes.size())) +
                 Be16(static_cast<std::uint32_t>(storage.size()));
        storage += record.bytes;
    }
    return table + storage;
}

// A collection whose fonts each have a "head" table record and, when they have records, a
// "name" table (tag written as given).
inline std::string Collection(const std::vector<std::vector<Name_Record>>& fonts,
                              const std::string& name_tag = "name") {
    const std::size_t header = 12 + 4 * fonts.size();
    std::vector<std::string> parts;
    std::string offsets;
    std::size_t at = header;
    for (const auto& records : fonts) {
        const bool has_names = !records.empty();
        const std::uint32_t tables = has_names ? 2 : 1;
        const std::size_t directory = 12 + 16 * tables;
        std::string part = Be32(0x00010000) + Be16(tables) + Be16(16) + Be16(0) + Be16(0);
        part += "head" + Be32(0) + Be32(0) + Be32(0);
        if (has_names)
            part += name_tag + Be32(0) + Be32(static_cast<std::uint32_t>(at + directory)) +
                    Be32(static_cast<std::uint32_t>(Name_Table(records).size()));
        if (has_names)
            part += Name_Table(records);
        offsets += Be32(static_cast<std::uint32_t>(at));
        at += part.size();
        parts.push_back(part);
    }
    std::string file = "ttcf" + Be16(1) + Be16(0) + Be32(static_cast<std::uint32_t>(fonts.size())) + offsets;
    for (const std::string& part : parts)
        file += part;
    return file;
}

// The header line of an SHX font and of an SHX big font, followed by the start of their data.
inline std::string Shx_Font() {
    return std::string("AutoCAD-86 shapes 1.0\r\n\x1a", 24) + std::string(40, '\x01');
}
inline std::string Shx_Big_Font() {
    return std::string("AutoCAD-86 BigFont 1.0\r\n\x1a", 25) + std::string(40, '\x02');
}

inline void Write_File(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Points fontconfig at a configuration naming the folders (the cache in `cache`).
inline void Write_Fontconfig(const std::filesystem::path& file,
                             const std::vector<std::filesystem::path>& folders,
                             const std::filesystem::path& cache) {
    std::string xml = "<?xml version=\"1.0\"?>\n<fontconfig>\n";
    for (const auto& folder : folders)
        xml += "  <dir>" + folder.string() + "</dir>\n";
    xml += "  <cachedir>" + cache.string() + "</cachedir>\n</fontconfig>\n";
    Write_File(file, xml);
}

} // namespace font_fixtures
