/*
 * Turns the stamp library into binary data and back, and keeps stamp names unique. Read_Content
 * passes one position through all records; the Take functions move it past each value they read
 * and leave it alone when the data is too short. Content writes the same fields in the same order.
 * Stamps are held by plain pointers that the library deletes, and new ones enter through Append,
 * which refuses a name already present.
 */
#include "signs/stamp_library.h"

#include "shell/token_file.h"
#include "signs/library_entries.h"
#include "signs/stored_code.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace {

// Writes the lowest byte first whatever the machine's own byte order: 258 becomes the bytes 2, 1,
// 0, 0.
void Put_Int32(std::string& out, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((bits >> (8 * i)) & 0xFF);
}

void Put_Real(std::string& out, double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    for (int i = 0; i < 8; ++i)
        out += static_cast<char>((bits >> (8 * i)) & 0xFF);
}

bool Take_Int32(const std::string& data, std::size_t& at, int& value) {
    // The size is tested first because data.size() - 4 is unsigned and would wrap to a huge number
    // for shorter data.
    if (data.size() < 4 || at > data.size() - 4)
        return false;
    std::uint32_t bits = 0;
    // Going through unsigned char keeps a byte of 0x80 or more from being sign-extended over the
    // higher bits.
    for (int i = 0; i < 4; ++i)
        bits |= static_cast<std::uint32_t>(static_cast<unsigned char>(data[at + i])) << (8 * i);
    value = static_cast<int>(bits);
    at += 4;
    return true;
}

bool Take_Real(const std::string& data, std::size_t& at, double& value) {
    if (data.size() < 8 || at > data.size() - 8)
        return false;
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
        bits |= static_cast<std::uint64_t>(static_cast<unsigned char>(data[at + i])) << (8 * i);
    value = std::bit_cast<double>(bits);
    at += 8;
    return true;
}

} // namespace

bool ZK_Stamp::Read(const std::string& data, std::size_t& at) {
    int version = 0;
    int size = 0;
    if (!Take_Int32(data, at, version) || !Take_Int32(data, at, size))
        return false;
    // A size of zero or less means that no picture bytes follow.
    if (size > 0) {
        // The position never passes the end of the data, so the subtraction cannot wrap.
        if (static_cast<std::size_t>(size) > data.size() - at)
            return false;
        picture.assign(data, at, static_cast<std::size_t>(size));
        at += static_cast<std::size_t>(size);
    }
    int length = 0;
    // The length counts UTF-16 units of two bytes. Dividing the remainder avoids an overflowing
    // product: 10 bytes left allow 5 units.
    if (!Take_Int32(data, at, length) || length < 0 ||
        static_cast<std::size_t>(length) > (data.size() - at) / 2)
        return false;
    std::u16string units(static_cast<std::size_t>(length), u'\0');
    for (int i = 0; i < length; ++i) {
        const auto low = static_cast<unsigned char>(data[at]);
        const auto high = static_cast<unsigned char>(data[at + 1]);
        // The low byte comes first: the bytes 0x2D and 0x4E give the unit 0x4E2D.
        units[static_cast<std::size_t>(i)] = static_cast<char16_t>(low | (high << 8));
        at += 2;
    }
    name = CString(units);
    Unescape_Token(name);
    int stored_code = 0;
    if (!Take_Real(data, at, width) || !Take_Real(data, at, height) || !Take_Int32(data, at, stored_code) ||
        !Take_Int32(data, at, validity_date) || !Take_Int32(data, at, kind) || !Take_Int32(data, at, enabled))
        return false;
    code = Decode_Stored_Code(stored_code);
    // A size that is zero, negative, infinite or NaN makes the record count as damaged, and
    // Read_Content then stops there.
    return std::isfinite(width) && std::isfinite(height) && width > 0.0 && height > 0.0;
}

void ZK_Stamp::Write(std::string& out) const {
    Put_Int32(out, g_Format_Version);
    Put_Int32(out, Picture_Size());
    out += picture;
    // The name is escaped before it is measured, so the length written is that of the escaped
    // form, as Read expects.
    const std::u16string units = Escape_Token(name).Utf16();
    Put_Int32(out, static_cast<std::int32_t>(units.size()));
    for (const char16_t unit : units) {
        out += static_cast<char>(unit & 0xFF);
        out += static_cast<char>((unit >> 8) & 0xFF);
    }
    Put_Real(out, width);
    Put_Real(out, height);
    Put_Int32(out, Encode_Stored_Code(code));
    Put_Int32(out, validity_date);
    Put_Int32(out, kind);
    Put_Int32(out, enabled);
}

Stamp_Library::~Stamp_Library() {
    Clear();
}

void Stamp_Library::Clear() {
    for (INT_PTR i = 0; i < entries.GetSize(); ++i)
        delete entries.GetAt(i);
    entries.RemoveAll();
}

ZK_Stamp* Stamp_Library::Find_By_Name(const CString& name) const {
    for (INT_PTR i = 0; i < entries.GetSize(); ++i) {
        if (entries.GetAt(i)->name == name)
            return entries.GetAt(i);
    }
    return nullptr;
}

// On success the library owns the stamp; on false it stays with the caller, who must delete it or
// keep it.
bool Stamp_Library::Append(ZK_Stamp* stamp) {
    if (Find_By_Name(stamp->name) != nullptr)
        return false;
    entries.Add(stamp);
    return true;
}

// Adds to the entries already present, and those read before a damaged record remain when it
// returns false.
bool Stamp_Library::Read_Content(const std::string& content) {
    std::size_t at = 0;
    int version = 0;
    int stored_code = 0;
    int count = 0;
    if (!Take_Int32(content, at, version) || !Take_Int32(content, at, stored_code))
        return false;
    library_code = Decode_Stored_Code(stored_code);
    if (!Take_Int32(content, at, count) || count < 0 || count > Max_Stamp_Records)
        return false;
    bool whole = true;
    for (int i = 0; i < count; ++i) {
        auto* stamp = new ZK_Stamp;
        if (!stamp->Read(content, at)) {
            delete stamp;
            return false;
        }
        // A record with an invalid code was still read whole, so the position is right for the
        // next one. It makes the result false, while a repeated name is dropped silently.
        if (!Is_Valid_Code(stamp->code)) {
            whole = false;
            delete stamp;
        } else if (!Append(stamp)) {
            delete stamp;
        }
    }
    return whole;
}

// The result is raw bytes and must reach the file without any line-end conversion.
std::string Stamp_Library::Content() const {
    std::string out;
    Put_Int32(out, g_Format_Version);
    Put_Int32(out, Encode_Stored_Code(library_code));
    Put_Int32(out, static_cast<std::int32_t>(entries.GetSize()));
    for (INT_PTR i = 0; i < entries.GetSize(); ++i)
        entries.GetAt(i)->Write(out);
    return out;
}

void Stamp_Library::Sort_By_Name() {
    Sort_Entries_By_Name(entries);
}

void Stamp_Library::Remove_At(INT_PTR index) {
    Delete_Entry_At(entries, index);
}

// Finding the stamp itself under the name is no conflict, so renaming to the present name
// succeeds. The entry keeps its place in the list until the next sort.
bool Stamp_Library::Rename(ZK_Stamp& stamp, const CString& name) {
    const ZK_Stamp* holder = Find_By_Name(name);
    if (holder != nullptr && holder != &stamp)
        return false;
    stamp.name = name;
    return true;
}
