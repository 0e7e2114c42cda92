/*
 * Builds and searches an in-memory index of the font files on disk. Build lists the TrueType files
 * and collections, then the SHX files, into local lists and moves the entries into the index,
 * which owns them until Clear or its destructor deletes them. Pointers that Find returns therefore
 * last only until the next Build or Clear. The order of folders matters for SHX fonts, because the
 * later of two equal stems replaces the earlier.
 */
#include "tools/font_index.h"

#include "host/os/font_folders.h"
#include "host/os/path.h"
#include "shell/db_toolkit.h"
#include "shell/file_errors.h"
#include "shell/file_helper.h"
#include "tools/font_readers.h"

#include <algorithm>
#include <set>

namespace {

// Names longer than the extension itself that end with it, without regard to case.
bool Has_Extension(const CString& name, const wchar_t* extension) {
    const CString ending(extension);
    // The strict length test refuses a file named just ".ttf": 4 is not above 4.
    return name.GetLength() > ending.GetLength() && name.Right(ending.GetLength()).CompareNoCase(ending) == 0;
}

// The files of the folders (not of their subfolders) whose names end with the extension.
void Folder_Files(const std::vector<CString>& folders, const wchar_t* extension, CStringArray& kept) {
    for (const CString& folder : folders) {
        CStringArray files;
        g_File_Helper.List_Folder_Files(folder, files, false);
        for (INT_PTR i = 0; i < files.GetSize(); ++i) {
            if (Has_Extension(host::os::FileNameOf(files[i]), extension))
                kept.Add(files[i]);
        }
    }
}

// Ownership passes with the pointers: RemoveAll empties the source without deleting the objects,
// so each entry keeps a single owner.
void Move_Entries(TTF_SHX_List& from, TTF_SHX_List& to) {
    to.Append(from);
    from.RemoveAll();
}

} // namespace

TTF_SHX::TTF_SHX(const CString& path, const CString& file_name) : Path(path), File_Name(file_name) {
    const int dot = file_name.ReverseFind(L'.');
    // Only the last dot counts, so "A.B.shx" gives the stem "a.b". Lower-casing here lets the
    // case-sensitive comparison in Sort_By_Stem order names without regard to case.
    Stem = dot >= 0 ? file_name.Left(dot) : file_name;
    Stem.MakeLower();
}

Font_Index::~Font_Index() {
    Clear();
}

void Font_Index::Build() {
    Clear();
    const std::vector<CString> fonts = Font_Folders();
    TTF_SHX_List truetype;
    TTF_SHX_List shx;
    TTF_SHX_List big_fonts;
    List_TrueType_Fonts(fonts, truetype);
    std::vector<CString> shx_folders = fonts;
    const std::vector<CString> support = Support_Folders();
    // The support folders go after the font folders so that, for equal stems, the support path's
    // SHX file is the one kept.
    shx_folders.insert(shx_folders.end(), support.begin(), support.end());
    List_Shx_Fonts(shx_folders, shx, big_fonts);
    Move_Entries(truetype, TrueType);
    Move_Entries(shx, Shx);
    Move_Entries(big_fonts, Big_Fonts);
}

const TTF_SHX* Font_Index::Find(const CString& file_name) const {
    if (file_name.IsEmpty())
        return nullptr;
    for (const TTF_SHX_List* list : {&TrueType, &Shx, &Big_Fonts}) {
        for (INT_PTR i = 0; i < list->GetSize(); ++i) {
            if (list->GetAt(i)->File_Name.CompareNoCase(file_name) == 0)
                return list->GetAt(i);
        }
    }
    return nullptr;
}

void Font_Index::Clear() {
    Delete_Entries(TrueType);
    Delete_Entries(Shx);
    Delete_Entries(Big_Fonts);
}

std::vector<CString> Font_Folders() {
    return host::os::FontFolders();
}

std::vector<CString> Support_Folders() {
    CString list;
    g_Db_Toolkit.Get_Text_Sysvar(CString(L"ACADPREFIX"), list);
    g_File_Helper.Expand_Root_Folders(list);
    // With no folder left, the result is empty and only the font folders are searched for SHX
    // files.
    if (!g_File_Helper.Keep_Existing_Folders(list))
        return {};
    return Split_Folder_List(list);
}

void List_TrueType_Fonts(const std::vector<CString>& folders, TTF_SHX_List& list) {
    CStringArray files;
    Folder_Files(folders, L".ttf", files);
    for (INT_PTR i = 0; i < files.GetSize(); ++i)
        list.Add(new TTF_SHX(files[i], host::os::FileNameOf(files[i])));
    TTC_List collections;
    List_Collections(folders, collections);
    for (INT_PTR i = 0; i < collections.GetSize(); ++i) {
        const TTC* collection = collections[i];
        for (INT_PTR n = 0; n < collection->Names.GetSize(); ++n)
            list.Add(new TTF_SHX(collection->Path, collection->Names[n]));
        delete collection;
    }
    collections.RemoveAll();
    Sort_By_Stem(list);
}

void List_Collections(const std::vector<CString>& folders, TTC_List& list) {
    CStringArray files;
    Folder_Files(folders, L".ttc", files);
    for (INT_PTR i = 0; i < files.GetSize(); ++i) {
        // Clears the thread's last error so that a code left by an earlier call is not taken for
        // this file's.
        SetLastError(ERROR_SUCCESS);
        File_Font_Bytes file(files[i]);
        if (!file.Is_Open() && Tell_If_Not_A_File(files[i]))
            continue;
        CStringArray names;
        // An unreadable or malformed collection is skipped alone; the other files are still
        // listed.
        if (!file.Is_Open() || !Read_Collection_Names(file, names))
            continue;
        auto* collection = new TTC;
        collection->Path = files[i];
        collection->File_Name = host::os::FileNameOf(files[i]);
        collection->Names.Copy(names);
        list.Add(collection);
    }
}

void List_Shx_Fonts(const std::vector<CString>& folders, TTF_SHX_List& shx, TTF_SHX_List& big_fonts) {
    CStringArray files;
    Folder_Files(folders, L".shx", files);
    for (INT_PTR i = 0; i < files.GetSize(); ++i) {
        SetLastError(ERROR_SUCCESS);
        const bool big_font = Shx_File_Is_Big_Font(files[i]);
        // The check comes straight after the probe, before other calls can change the last error,
        // and before anything is allocated for a skipped file.
        if (Tell_If_Not_A_File(files[i]))
            continue;
        auto* font = new TTF_SHX(files[i], host::os::FileNameOf(files[i]));
        (big_font ? big_fonts : shx).Add(font);
    }
    for (TTF_SHX_List* list : {&shx, &big_fonts}) {
        Sort_By_Stem(*list);
        // Normal and big fonts are thinned separately, so one stem may stand once in each list.
        Remove_Duplicate_Stems(*list);
    }
}

void Sort_By_Stem(TTF_SHX_List& list) {
    std::stable_sort(list.GetData(), list.GetData() + list.GetSize(),
                     [](const TTF_SHX* a, const TTF_SHX* b) { return a->Stem.Compare(b->Stem) < 0; });
}

void Remove_Duplicate_Stems(TTF_SHX_List& list) {
    std::set<CString> later;
    std::vector<TTF_SHX*> kept;
    // Walking backwards makes the first sight of a stem its last entry. For a1, a2, b1 with a1 and
    // a2 of one stem, b1 and a2 are kept and a1 is deleted; the reverse loop below then restores
    // the order a2, b1. Since Sort_By_Stem is stable, the last entry comes from the latest folder.
    for (INT_PTR i = list.GetSize() - 1; i >= 0; --i) {
        CString key = list[i]->Stem;
        key.MakeLower();
        if (later.insert(key).second)
            kept.push_back(list[i]);
        else
            delete list[i];
    }
    list.RemoveAll();
    for (auto font = kept.rbegin(); font != kept.rend(); ++font)
        list.Add(*font);
}

void Delete_Entries(TTF_SHX_List& list) {
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        delete list[i];
    list.RemoveAll();
}
