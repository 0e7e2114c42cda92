/*
 * Reads font names out of TrueType collections and tells SHX big fonts by their first line,
 * working on bytes from memory or from a file through one interface. For a collection, the header
 * gives each font's offset, the font's table directory leads to its naming table, and a record
 * there gives the full name. Every offset and count taken from the data is checked against the
 * file's size before it is used. A font without a naming table is passed over, but a structure
 * reaching outside the file fails the whole collection.
 */
#include "tools/font_readers.h"

#include "host/base/code_page.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kCollection_Header = 12; // tag, two versions, font count
constexpr std::size_t kDirectory_Header = 12;  // sfnt version, table count, three search values
constexpr std::size_t kTable_Record = 16;
constexpr std::size_t kName_Header = 6;
constexpr std::size_t kName_Record = 12;
constexpr std::uint16_t kFull_Font_Name = 4;

// True when [offset, offset + count) lies inside the file.
bool Inside(const Font_Bytes& file, std::uint64_t offset, std::uint64_t count) {
    // Subtracting after the first test avoids offset + count, which could wrap around and seem to
    // fit.
    return offset <= file.Size() && count <= file.Size() - offset;
}

bool Read_Checked(Font_Bytes& file, std::uint64_t offset, std::vector<unsigned char>& out,
                  std::uint64_t count) {
    // Checking before the resize keeps a false count in the file from asking for more memory than
    // the file's own size.
    if (!Inside(file, offset, count))
        return false;
    out.resize(static_cast<std::size_t>(count));
    // A count of zero succeeds without a read, as the empty vector may have no buffer to pass.
    return count == 0 || file.Read(offset, out.data(), out.size());
}

// The text of a name record.
CString Name_Text(const std::vector<unsigned char>& bytes, std::uint16_t platform, std::uint16_t encoding) {
    const auto* begin = reinterpret_cast<const char*>(bytes.data());
    if (platform == 3 && encoding == 1) {
        // UTF-16 needs whole pairs, so an odd last byte is dropped: 5 bytes become 4.
        const std::size_t even = bytes.size() & ~static_cast<std::size_t>(1);
        return CString(Utf16BeBytesToUtf16(std::string_view(begin, even)));
    }
    // Other records are decoded with the ANSI code page up to the first zero byte, or whole if
    // there is none.
    const auto zero = std::find(bytes.begin(), bytes.end(), 0);
    return CString(AnsiToUtf16(std::string_view(begin, static_cast<std::size_t>(zero - bytes.begin()))));
}

// The offset of the font's naming table, none when it has none; false when the directory does
// not lie inside the file.
bool Find_Name_Table(Font_Bytes& file, std::uint64_t font_offset, std::uint64_t& table_offset, bool& found) {
    found = false;
    std::vector<unsigned char> header;
    if (!Read_Checked(file, font_offset, header, kDirectory_Header))
        return false;
    const std::uint16_t tables = Big_Endian_16(&header[4]);
    std::vector<unsigned char> records;
    if (!Read_Checked(file, font_offset + kDirectory_Header, records,
                      static_cast<std::uint64_t>(tables) * kTable_Record))
        return false;
    for (std::uint16_t i = 0; i < tables; ++i) {
        const unsigned char* record = &records[static_cast<std::size_t>(i) * kTable_Record];
        const bool is_name = std::tolower(record[0]) == 'n' && std::tolower(record[1]) == 'a' &&
                             std::tolower(record[2]) == 'm' && std::tolower(record[3]) == 'e';
        if (is_name) {
            // Table offsets count from the start of the file, even inside a collection, so
            // font_offset must not be added.
            table_offset = Big_Endian_32(record + 8);
            found = true;
            return true;
        }
    }
    // A sound directory without the table is still a success; callers look at `found` before using
    // table_offset.
    return true;
}

// The full font name of the naming table at the offset (empty when it has none); false when
// the table, its records or the name's bytes do not lie inside the file.
bool Full_Font_Name(Font_Bytes& file, std::uint64_t table_offset, CString& name) {
    name.Empty();
    std::vector<unsigned char> header;
    if (!Read_Checked(file, table_offset, header, kName_Header))
        return false;
    const std::uint16_t count = Big_Endian_16(&header[2]);
    const std::uint16_t storage = Big_Endian_16(&header[4]);
    std::vector<unsigned char> records;
    if (!Read_Checked(file, table_offset + kName_Header, records,
                      static_cast<std::uint64_t>(count) * kName_Record))
        return false;
    for (std::uint16_t i = 0; i < count; ++i) {
        const unsigned char* record = &records[static_cast<std::size_t>(i) * kName_Record];
        if (Big_Endian_16(record + 6) != kFull_Font_Name)
            continue;
        std::vector<unsigned char> text;
        // The text's position adds the table's offset, its storage area and the record's own
        // offset: 1000 + 30 + 8 reads from 1038.
        if (!Read_Checked(file, table_offset + storage + Big_Endian_16(record + 10), text,
                          Big_Endian_16(record + 8)))
            return false;
        name = Name_Text(text, Big_Endian_16(record), Big_Endian_16(record + 2));
        // The first record with this name ID decides, even if its text turns out empty; later ones
        // in other languages or encodings are not tried.
        return true;
    }
    return true;
}

// One line of the SHX header: big font when it mentions "bigfont"; a line longer than the limit
// does not count.
bool Is_Big_Font_Line(std::string_view first_bytes, bool file_goes_on) {
    const std::string_view head = first_bytes.substr(0, std::min(first_bytes.size(), Max_Shx_Line));
    const std::size_t feed = head.find('\n');
    // Without a line feed within the limit, the bytes count as a full line only if the file ends
    // there.
    if (feed == std::string_view::npos && file_goes_on)
        return false;
    // When no feed was found, substr with npos takes the whole head.
    CString line(AnsiToUtf16(head.substr(0, feed)));
    line.MakeLower();
    return line.Find(L"bigfont") >= 0;
}

} // namespace

bool Memory_Font_Bytes::Read(std::uint64_t offset, void* out, std::size_t count) {
    if (offset > m_bytes.size() || count > m_bytes.size() - offset)
        return false;
    std::memcpy(out, m_bytes.data() + offset, count);
    return true;
}

File_Font_Bytes::File_Font_Bytes(const CString& path) {
    if (!m_file.Open(path.GetString(), CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary))
        return;
    m_size = m_file.GetLength();
    m_open = true;
}

bool File_Font_Bytes::Read(std::uint64_t offset, void* out, std::size_t count) {
    // CFile::Read takes a 32-bit count, so a larger one is refused rather than cut short by the
    // cast.
    if (!m_open || offset > m_size || count > m_size - offset || count > 0xFFFFFFFFu)
        return false;
    if (m_file.Seek(static_cast<LONGLONG>(offset), CFile::begin) != offset)
        return false;
    // A short read counts as failure, so callers never use a partly filled buffer.
    return m_file.Read(out, static_cast<UINT>(count)) == count;
}

std::uint16_t Big_Endian_16(const unsigned char* bytes) {
    return static_cast<std::uint16_t>((bytes[0] << 8) | bytes[1]);
}

std::uint32_t Big_Endian_32(const unsigned char* bytes) {
    // Widening before the shift matters: a byte of 0x80 or more shifted by 24 would not fit a
    // signed int.
    return (static_cast<std::uint32_t>(bytes[0]) << 24) | (static_cast<std::uint32_t>(bytes[1]) << 16) |
           (static_cast<std::uint32_t>(bytes[2]) << 8) | bytes[3];
}

bool Read_Collection_Names(Font_Bytes& file, CStringArray& names) {
    names.RemoveAll();
    std::vector<unsigned char> header;
    if (!Read_Checked(file, 0, header, kCollection_Header) || std::memcmp(header.data(), "ttcf", 4) != 0)
        return false;
    const std::uint32_t count = Big_Endian_32(&header[8]);
    std::vector<unsigned char> offsets;
    // The product is taken in 64 bits; in 32 bits a count of 0x40000001 would wrap to 4 bytes and
    // pass the check.
    if (!Read_Checked(file, kCollection_Header, offsets, static_cast<std::uint64_t>(count) * 4))
        return false;
    // Names gather in a local list so that a failure halfway leaves the caller's list empty, not
    // partly filled.
    CStringArray read;
    // The cap limits how many fonts are read, though the offsets of all the declared fonts must
    // lie inside the file.
    for (std::uint32_t i = 0; i < std::min(count, Max_Collection_Fonts); ++i) {
        std::uint64_t table = 0;
        bool has_names = false;
        if (!Find_Name_Table(file, Big_Endian_32(&offsets[static_cast<std::size_t>(i) * 4]), table,
                             has_names))
            return false;
        if (!has_names)
            continue;
        CString name;
        if (!Full_Font_Name(file, table, name))
            return false;
        if (!name.IsEmpty())
            read.Add(name + L".ttf");
    }
    names.Copy(read);
    return !names.IsEmpty();
}

CString Read_Full_Font_Name(Font_Bytes& file, std::uint64_t table_offset) {
    CString name;
    // A damaged table and one without a full name both give an empty string here.
    return Full_Font_Name(file, table_offset, name) ? name : CString();
}

bool Shx_First_Line_Is_Big_Font(std::string_view bytes) {
    return Is_Big_Font_Line(bytes, bytes.size() > Max_Shx_Line);
}

bool Shx_File_Is_Big_Font(const CString& path) {
    File_Font_Bytes file(path);
    const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(file.Size(), Max_Shx_Line));
    std::string first(count, '\0');
    if (!file.Is_Open() || !file.Read(0, first.data(), count))
        return false;
    // The buffer holds at most Max_Shx_Line bytes, so the file's real size must tell whether the
    // line may go on.
    return Is_Big_Font_Line(first, file.Size() > Max_Shx_Line);
}
