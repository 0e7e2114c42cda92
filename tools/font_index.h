#pragma once
// The index of the machine's font files, rebuilt from disk by each font command: the TrueType fonts
// of the font folders (the .ttf files and every font inside the .ttc collections, under its full
// name followed by ".ttf"), and the SHX fonts of the font folders and of the host's support path,
// split into normal SHX fonts and big fonts by their first line. Fonts are looked up by file name
// without regard to case; a name is only ever a key, never a path.

#include "host/base/cobject.h"
#include "host/base/cstring.h"
#include "host/base/cstring_array.h"
#include "host/base/obarray.h"

#include <vector>

// One font file found.
class TTF_SHX : public CObject {
public:
    TTF_SHX(const CString& path, const CString& file_name);
    // The file that holds the font.
    CString Path;
    // The name the font is looked up by: the file's name, or for a collection's font its full name
    // followed by ".ttf".
    CString File_Name;
    // The file name without its last extension, lower-cased.
    CString Stem;
};

// One TrueType collection while the index is built.
class TTC : public CObject {
public:
    CString Path;
    CString File_Name;
    // The full name of each of its fonts followed by ".ttf".
    CStringArray Names;
};

using TTF_SHX_List = CTypedPtrArray<CObArray, TTF_SHX*>;
using TTC_List = CTypedPtrArray<CObArray, TTC*>;

class Font_Index {
public:
    Font_Index() = default;
    ~Font_Index();
    Font_Index(const Font_Index&) = delete;
    Font_Index& operator=(const Font_Index&) = delete;

    // Empties the lists and fills them again from the font folders and the support path.
    void Build();
    // The first font whose file name equals the name without regard to case: TrueType fonts first,
    // then SHX fonts, then big fonts; null for none and for an empty name.
    const TTF_SHX* Find(const CString& file_name) const;
    // Deletes every entry.
    void Clear();

    // Sorted by stem; duplicates stay.
    TTF_SHX_List TrueType;
    // Sorted by stem; one entry per stem, from the latest folder.
    TTF_SHX_List Shx;
    TTF_SHX_List Big_Fonts;
};

// The folders the fonts are listed from: the machine's font folders (the platform's fonts folder),
// then, for SHX fonts, the folders of the support path (ACADPREFIX) that exist.
std::vector<CString> Font_Folders();
std::vector<CString> Support_Folders();

// The .ttf files of the folders and the fonts of their collections, sorted by stem.
void List_TrueType_Fonts(const std::vector<CString>& folders, TTF_SHX_List& list);
// The .ttc files of the folders that give at least one name.
void List_Collections(const std::vector<CString>& folders, TTC_List& list);
// The .shx files of the folders, normal and big fonts apart, each sorted by stem with one entry
// per stem (the one of the latest folder).
void List_Shx_Fonts(const std::vector<CString>& folders, TTF_SHX_List& shx, TTF_SHX_List& big_fonts);
// Stable: equal stems keep their order.
void Sort_By_Stem(TTF_SHX_List& list);
// Of the entries of one stem (without regard to case) only the last stays.
void Remove_Duplicate_Stems(TTF_SHX_List& list);
// Deletes the entries and empties the list.
void Delete_Entries(TTF_SHX_List& list);
