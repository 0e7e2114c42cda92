#pragma once
// The signature library manager (823): lists the signatures of the library file named in the
// settings and lets the user preview, rename, delete, switch on or off and recode them, capture
// new ones from the drawing, import, export and switch library files, and choose how authorised
// signatures are filled. Everything works on a copy of the library; OK writes it to the file and
// then saves the settings and reloads the loaded library from the file. When the write fails the
// manager stays open with its copy. Cancel discards the copy.

#include "signs/sign_capture.h"
#include "signs/sign_library.h"
#include "ui/library_manager_dialog.h"

class Dlg_Sign_Lib : public Library_Manager_Dialog, private Sign_Capture_Ui {
public:
    explicit Dlg_Sign_Lib(CWnd* parent = nullptr);

    // Rebuilds every row from the working library.
    void Fill_List();
    // Steps aside for the user to pick an outline and adds the captured signature as the last,
    // selected row.
    void Add_Signature();

    Sign_Library Working;
    // 0 line hatch, 1 solid fill.
    int Fill_Choice = 0;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void Choose_Library_File() override;
    CString Cell_Text(int row, int column) override;
    void OnListClick(NMHDR* header, LRESULT* result);
    void OnListDoubleClick(NMHDR* header, LRESULT* result);
    void OnAdd();
    void OnImport();
    void OnExport();
    DECLARE_MESSAGE_MAP()

private:
    bool Ask_Name_And_Code(ZK_Sign& sign) override;
    void Open_Progress(const CString& title, int maximum) override;
    void Step_Progress() override;
    void Close_Progress() override;

    void Rename(int row);
    void Delete(int row);
    void Change_Code(int row);
    void Toggle(int row);
};
