#pragma once
// The folder picker: the host's folder browser with an edit box added above the folder list, in
// which a path can be typed. OK checks the typed path; a folder that does not exist yet is
// created, every missing level of it, after a question. Callers construct it on the stack, call
// Browse and on 1 take Get_Path.

#include "host/base/cstring.h"
#include "host/gui/common_dialogs.h"
#include "host/gui/controls.h"

class CPathDialog;

// Subclasses the browser window: OK checks the typed path first, and the edit's changes follow
// into the chosen path.
class CPathDialogSub : public CWnd {
public:
    CPathDialog* m_Dialog = nullptr;

protected:
    void OnOK();
    void OnChangeEditPath();
    DECLARE_MESSAGE_MAP()
};

class CPathDialog {
public:
    // The edit box the picker adds to the browser.
    static constexpr int Edit_Id = 14148;

    CPathDialog(LPCTSTR caption = nullptr, LPCTSTR prompt = nullptr, LPCTSTR initial_folder = nullptr,
                CWnd* parent = nullptr);
    virtual ~CPathDialog() = default;
    CPathDialog(const CPathDialog&) = delete;
    CPathDialog& operator=(const CPathDialog&) = delete;

    // Runs the browser modally: 1 when the user accepted a folder, -1 otherwise.
    virtual int Browse();
    CString Get_Path() const;

    // 0 to accept the path (created after a Yes when missing), otherwise after telling the user
    // why: 1 invalid, 2 cannot be created, -1 the user declined to create it.
    static int Confirm_Folder(const CString& path);
    // 0 valid (and, unless only checking, created), 1 invalid, 2 cannot be created.
    static int Make_Path(const CString& path, bool only_check);
    static bool Is_Valid_Folder_Name(const CString& name);

private:
    friend class CPathDialogSub;
    static int Browse_Callback(HWND window, UINT message, LPARAM lParam, LPARAM data);
    void On_Initialized(HWND window);
    void On_Selection_Changed(PIDLIST_ABSOLUTE item);
    void Set_Chosen_Path(const CString& path);

    CString m_Caption;
    CString m_Prompt;
    CString m_Initial_Folder;
    bool m_Has_Caption = false;
    bool m_Has_Initial_Folder = false;
    wchar_t m_Chosen_Path[MAX_PATH] = {};
    wchar_t m_Display_Name[MAX_PATH] = {};
    BROWSEINFO m_Browse{};
    HWND m_Browser = nullptr;
    CPathDialogSub m_Sub;
    CEdit m_Edit;
    CWnd* m_Owner = nullptr;
    int m_Accepted = 0;
};

// The picker as the plug-in's dialogs run it: caption "Zenkor批打印软件", the prompt, starting at
// `start`; true with the chosen folder, one trailing separator dropped.
bool Pick_Folder(const CString& prompt, const CString& start, CString& folder, CWnd* parent = nullptr);
