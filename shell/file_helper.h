#pragma once
// Where everything lives (host, plug-in, per-user data and documents folders, host release, the
// host's driver and printer folders) and the small file and folder operations every subsystem
// uses. Paths use the native separator; folder texts end without one. Folder lists are separated
// by ";".

#include "host/base/cstring.h"
#include "host/base/cstring_array.h"

#include <vector>

class CNavDataArray;
class CWnd;

extern CString g_Host_Exe_Folder;
extern CString g_Plugin_Folder;
extern CString g_User_Data_Folder;
extern CString g_Documents_Folder;
extern CString g_Host_Version_Text;
extern CString g_Local_Root_Prefix;
extern CString g_Roamable_Root_Prefix;
extern CString g_Driver_Folders;
extern CString g_Printer_Config_Dirs;
extern CString g_Printer_Desc_Dirs;
extern CString g_Printer_Style_Dirs;
extern CString g_Last_Browse_Folder;
// Whether the mouse is over a dialog's clickable folder label (control 877).
extern BYTE g_Path_Label_Hover;
extern CString g_Last_File_Folder;
extern int g_Host_Year;
extern double g_Host_Version;
// Which temporary folder was found writable: -1 not decided yet, 0 documents, 1 plug-in folder,
// 2 user-data folder, 3 the system's temporary folder.
extern int g_Temp_Folder_Choice;
extern int g_Unique_Name_Counter;

// Bounds of the walks through folder trees (the printer folders are walked on every batch): entries
// down to 8 levels below the folder walked (its own entries are level 1), and 20,000 entries in all;
// deeper entries and further ones are not visited.
inline constexpr int Max_Walk_Depth = 8;
inline constexpr int Max_Walk_Entries = 20000;

// The items of a ";" list as they stand, empty ones included.
std::vector<CString> Split_Folder_List(const CString& folders);

// The release year of a host version (17.0 gives 2007 ... 26.0 gives 2027), or 0 when the version
// is not a known release.
int Host_Year_Of_Version(double version);

class File_Helper {
public:
    // Fills every folder global and the host version and year; creates the user-data folder.
    void Read_Host_Environment() const;
    // Refills the three printer folder lists; tells the user about each unusable kind.
    void Check_Printer_Folders() const;
    // Replaces %LocalRootFolder% and %RoamableRootFolder% (any case) by the host's root prefixes;
    // the rest of the list keeps its case.
    void Expand_Root_Folders(CString& folders) const;
    // Keeps the items that exist (empty items are skipped); true when any is left.
    bool Keep_Existing_Folders(CString& folders) const;
    // Reduces the list to its first item and creates that folder; true when it exists afterwards.
    bool Create_First_Folder(CString& folders) const;
    // Removes one trailing separator unless it is the whole text.
    void Drop_Trailing_Separator(CString& path) const;

    // A writable temporary folder of this load, created if missing: "Zenkor_Temp" in the documents,
    // plug-in or user-data folder, else a folder of this load's own in the system's temporary
    // folder that only this user may use.
    CString Temp_Folder() const;
    // A new folder in the temporary folder that only this user may use, for the files of one job
    // (its name the prefix, six random characters and four that check them), held while this load
    // lives; empty when it cannot be made.
    CString Private_Temp_Folder(const CString& prefix) const;
    // Removes the private folders that loads no longer running left behind (a killed batch's page
    // folder, its stamp pictures' folder, a killed load's own temporary folder) from every folder
    // where loads make theirs: each candidate temporary folder and the system's temporary folder.
    // A running load's folders, other users' and the user's own folders stay.
    void Remove_Left_Run_Folders() const;
    // Writes a number to a probe file in the candidate folder (0 documents, 1 plug-in, 2 user
    // data, 3 system temporary), reads it back and deletes the file; true when it read back.
    bool Probe_Temp_Folder(int candidate) const;
    // The prefix, the local time as day, hour, minute and second (two digits each) and a running
    // number 1..9999, then 0 again.
    CString Unique_Name(const CString& prefix) const;

    // Creates the folder and any missing folders above it; true when it exists afterwards. A path
    // that leads through a link another user planted in a shared sticky folder is refused (false,
    // last error ERROR_STOPPED_ON_SYMLINK). When a folder cannot be made the last error is why
    // (ERROR_WRITE_PROTECT on a read-only file system, ERROR_ACCESS_DENIED without permission ...).
    bool Create_Folder(const CString& folder) const;
    // True when nothing is left at the path; a folder is not deleted.
    bool Delete_File(const CString& path) const;
    // Clears the read-only and hidden attributes.
    void Clear_File_Attributes(const CString& path) const;
    // Deletes every file directly in the folder; subfolders are left alone.
    void Delete_Folder_Files(const CString& folder) const;
    // Deletes the files of that name (without regard to case) in the subfolders, within the walk
    // bounds, and in the folder itself when asked.
    void Delete_Named_File_In_Tree(const CString& folder, const CString& name, bool include_folder) const;
    // Appends the full paths of the folder's files (and of its subfolders' when asked, within the walk
    // bounds).
    void List_Folder_Files(const CString& folder, CStringArray& paths, bool recurse) const;
    // True when the path exists; otherwise, when asked, tells the user which file is missing.
    bool Check_File_Exists(const CString& path, bool warn) const;
    // 0 nothing there, 1 a file, 2 a folder, found by the platform's file search (so without regard
    // to case); a path with wildcards tests its first match.
    int Path_Kind(const CString& path) const;
    // Moves a file, also to another folder or file system; an existing target is not replaced. True
    // when the move succeeded and the new path is a file.
    bool Rename_File(const CString& old_path, const CString& new_path) const;
    // Copies a file byte for byte through a temporary file beside the target; true only when every
    // byte was read, written and the target is in place. A failed copy leaves the target as it was.
    bool Copy_File_Bytes(const CString& source, const CString& target) const;

    // The dialogs. Each returns false on Cancel and then changes none of its out arguments and no
    // remembered folder.
    // The folder browser (owned by the window when given), starting at the last folder chosen in
    // it; the choice becomes g_Last_Browse_Folder.
    bool Browse_For_Folder(CWnd* owner, CString title, CString& folder) const;
    // The host's open dialog in the folder of the given path; the path becomes the chosen file.
    bool Open_File_Dialog_At(CString title, CString extension, CString& path) const;
    // The host's open dialog in g_Last_File_Folder, which becomes the chosen file's folder.
    bool Open_File_Dialog(CString title, CString extension, CString& path) const;
    // The host's save dialog proposing the name in g_Last_File_Folder, which becomes the chosen
    // file's folder.
    bool Save_File_Dialog(CString title, CString default_name, CString extension, CString& path) const;
    // The host's save dialog proposing the given path, which becomes the chosen one; no folder is
    // remembered.
    bool Save_File_Dialog_At(CString title, CString& path, CString extension) const;
    // A multiple-choice open dialog with an MFC filter ("名称 (*.dwg)|*.dwg||"); the chosen files
    // that exist, in the dialog's order. True on OK even when none was kept.
    bool Select_Files(CString filter, CString default_extension, CStringArray& paths) const;
    // The host's navigation dialog with several files allowed; keeps the chosen entries whose name
    // holds "." and the extension (without regard to case). True when any is left.
    bool Select_Files_Nav(CString caption, CString extension, CNavDataArray& entries) const;
};

extern File_Helper g_File_Helper;
