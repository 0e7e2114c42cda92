#pragma once
// Reading what the font index needs from font files without loading a font: the full names of the
// fonts of a TrueType collection (from its header, table directories and naming tables, by
// seeking), and whether an SHX file is a big font (from its first line). Damaged files are passed
// over: every count, offset and length is checked against the file's size before it is used, and
// a read that comes back short gives nothing.

#include "host/base/cstring.h"
#include "host/base/cstring_array.h"
#include "host/os/cfile.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// Random access to the bytes of one file.
class Font_Bytes {
public:
    virtual ~Font_Bytes() = default;
    virtual std::uint64_t Size() const = 0;
    // Exactly `count` bytes from `offset`; false when fewer were there.
    virtual bool Read(std::uint64_t offset, void* out, std::size_t count) = 0;
};

// Bytes held by the caller.
class Memory_Font_Bytes : public Font_Bytes {
public:
    explicit Memory_Font_Bytes(std::string_view bytes) : m_bytes(bytes) {}
    std::uint64_t Size() const override { return m_bytes.size(); }
    bool Read(std::uint64_t offset, void* out, std::size_t count) override;

private:
    std::string_view m_bytes;
};

// A file opened for reading; a file that cannot be opened has no bytes (a named pipe or a device is
// never opened: the last error then says so).
class File_Font_Bytes : public Font_Bytes {
public:
    explicit File_Font_Bytes(const CString& path);
    bool Is_Open() const { return m_open; }
    std::uint64_t Size() const override { return m_size; }
    bool Read(std::uint64_t offset, void* out, std::size_t count) override;

private:
    CFile m_file;
    std::uint64_t m_size = 0;
    bool m_open = false;
};

// Big-endian numbers of a font file.
std::uint16_t Big_Endian_16(const unsigned char* bytes);
std::uint32_t Big_Endian_32(const unsigned char* bytes);

// Most fonts of one collection that are read; a collection rarely holds more than a few dozen.
inline constexpr std::uint32_t Max_Collection_Fonts = 1024;

// The full font name of each font of the collection followed by ".ttf", in the collection's
// order; fonts without a naming table or a full name add nothing. The file is passed over (no
// names) unless its tag is "ttcf" and everything read lies inside it. True when a name was read.
bool Read_Collection_Names(Font_Bytes& file, CStringArray& names);
// The full font name (name id 4) of the naming table at the offset: the first such record decides
// whatever its platform; Windows Unicode records are UTF-16 (an odd length drops its last byte),
// the others text in the system ANSI code page up to the first zero byte. Empty when the table has
// no such record or runs past the file.
CString Read_Full_Font_Name(Font_Bytes& file, std::uint64_t table_offset);

// Most bytes of an SHX file's first line that are read.
inline constexpr std::size_t Max_Shx_Line = 255;
// Whether the first line of the bytes (up to a line feed, at most Max_Shx_Line bytes; a longer line
// does not count) mentions "bigfont", without regard to case.
bool Shx_First_Line_Is_Big_Font(std::string_view bytes);
// The same for a file; a file that cannot be read is a normal SHX font.
bool Shx_File_Is_Big_Font(const CString& path);
