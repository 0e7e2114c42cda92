#pragma once
// The stamp library: pictures of seals with their printed size, kind and authorisation code. One
// library is loaded for the whole load (g_Stamp_Library); the stamp-selection dialog offers its
// enabled stamps by kind and a frame-type plot places the chosen pictures.
//
// File "*.zklib2": binary, little-endian, no padding: int32 format version, int32 library code
// (stored form), int32 entry count, then per entry: int32 record version, int32 picture size and
// the picture bytes, int32 name length and that many UTF-16 units of the escaped name, f64 width,
// f64 height, int32 code (stored form), int32 validity date, int32 kind, int32 enabled.

#include "host/base/cobject.h"
#include "host/base/cstring.h"
#include "host/base/obarray.h"

#include <string>

inline constexpr int Max_Stamp_Records = 1000;

// Stamp kinds as stored in the library; kinds outside 0..4 are kept but offered nowhere.
enum Stamp_Kind { Registration_Seal = 0, Issue_Seal = 1, Project_Seal = 2, As_Built_Seal = 3, Any_Seal = 4 };

class ZK_Stamp : public CObject {
public:
    // The picture file's whole content (PNG, JPEG or BMP).
    std::string picture;
    CString name;
    double width = 62.0;
    double height = 28.0;
    int code = 0;
    int validity_date = 20250212;
    int kind = Registration_Seal;
    int enabled = 1;

    int Picture_Size() const { return static_cast<int>(picture.size()); }
    // Replaces the picture by the whole content of a file; false (no picture) when the file
    // cannot be read or is empty.
    bool Load_Picture(const CString& path);
    // Writes the picture bytes to a file through a temporary file; false, writing nothing, when
    // there is no picture or the file could not be written.
    bool Save_Picture(const CString& path) const;
    // Reads one record at `at`, advancing it; false when the record is damaged (a size that runs
    // past the data, a negative size, a width or height that is not finite and positive).
    bool Read(const std::string& data, std::size_t& at);
    void Write(std::string& out) const;
};

class Stamp_Library {
public:
    Stamp_Library() = default;
    ~Stamp_Library();
    Stamp_Library(const Stamp_Library&) = delete;
    Stamp_Library& operator=(const Stamp_Library&) = delete;

    int library_code = 0;
    CTypedPtrArray<CObArray, ZK_Stamp*> entries;

    // Fills the library from a file. Without `ask` the library is cleared first; reading stops at
    // the first damaged record, and a file that cannot be read whole is told once and kept beside
    // as a copy (shell/stored_files.h). With it (an import) such a file is refused with a message
    // and nothing written beside it; a whole one asks, when the library is not empty, whether to
    // keep its entries. A record whose name is already present is dropped (the first one wins).
    void Read(const CString& path, bool ask);
    // Reads from the file's bytes. A record whose code lies outside 0..999999 is left out. False
    // when the bytes could not be read whole (damage, a cut, a count out of bounds or a record
    // left out).
    bool Read_Content(const std::string& content);
    // Sorts by name and writes the file; false, with the write-failed message, when it could not be
    // written (the old file stays as it was).
    bool Write(const CString& path);
    std::string Content() const;
    void Sort_By_Name();
    ZK_Stamp* Find_By_Name(const CString& name) const;
    // Appends the stamp unless its name is taken (then false; the caller keeps the stamp).
    bool Append(ZK_Stamp* stamp);
    // Gives the stamp the name unless another stamp has it (then false, nothing changed).
    bool Rename(ZK_Stamp& stamp, const CString& name);
    // Deletes the entry at the index; nothing for an index outside the list.
    void Remove_At(INT_PTR index);
    void Clear();
};

extern Stamp_Library g_Stamp_Library;
