#pragma once
// Where everything lives (host, plug-in, per-user data and documents folders, host release, the
// host's driver and printer folders) and the small file and folder operations every subsystem
// uses. Paths use the native separator; folder texts end without one. Folder lists are separated
// by ";".

#include "host/base/cstring.h"
#include "host/base/cstring_array.h"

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
extern CString g_Last_File_Folder;
extern int g_Host_Year;
extern double g_Host_Version;
// Which temporary folder was found writable: -1 not decided yet, 0 documents, 1 plug-in folder,
// 2 user-data folder, 3 the system's temporary folder.
extern int g_Temp_Folder_Choice;
extern int g_Unique_Name_Counter;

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

    // A writable temporary folder of this load, created if missing.
    CString Temp_Folder() const;
    // Writes a number to a probe file in the candidate folder (0 documents, 1 plug-in, 2 user
    // data, 3 system temporary), reads it back and deletes the file; true when it read back.
    bool Probe_Temp_Folder(int candidate) const;
    // The prefix, the local time as day, hour, minute and second (two digits each) and a running
    // number 1..9999, then 0 again.
    CString Unique_Name(const CString& prefix) const;

    // True when nothing is left at the path; a folder is not deleted.
    bool Delete_File(const CString& path) const;
    // Makes the file writable by its owner.
    void Clear_File_Attributes(const CString& path) const;
    // Deletes every file directly in the folder; subfolders are left alone.
    void Delete_Folder_Files(const CString& folder) const;
    // Deletes the files of that name (without regard to case) in the subfolders at every depth,
    // and in the folder itself when asked.
    void Delete_Named_File_In_Tree(const CString& folder, const CString& name, bool include_folder) const;
    // Appends the full paths of the folder's files (and of its subfolders' when asked).
    void List_Folder_Files(const CString& folder, CStringArray& paths, bool recurse) const;
    // True when the path exists; otherwise, when asked, tells the user which file is missing.
    bool Check_File_Exists(const CString& path, bool warn) const;
    // 0 nothing there, 1 a file, 2 a folder; a path with wildcards tests its first match.
    int Path_Kind(const CString& path) const;
    // Moves a file, also to another folder or file system; true when the move succeeded and the
    // new path is a file.
    bool Rename_File(const CString& old_path, const CString& new_path) const;
    // Copies a file byte for byte through a temporary file beside the target; true only when every
    // byte was read, written and the target is in place. A failed copy leaves the target as it was.
    bool Copy_File_Bytes(const CString& source, const CString& target) const;
};

extern File_Helper g_File_Helper;
