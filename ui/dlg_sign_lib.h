#pragma once
// The signature library manager (823): the signatures of the library file named in the settings,
// previewed, renamed, deleted, switched on or off and recoded by a click on their cells; new ones
// captured from the drawing; and how authorised signatures are filled. OK saves the fill choice
// and the library path with the settings (see Library_Manager_Dialog for the rest).

#include "signs/sign_capture.h"
#include "signs/sign_library.h"
#include "ui/library_manager_dialog.h"

class Dlg_Sign_Lib : public Library_Manager_Dialog, private Sign_Capture_Ui {
public:
    explicit Dlg_Sign_Lib(CWnd* parent = nullptr);

    Sign_Library Working;
    // 0 line hatch, 1 solid fill.
    int Fill_Choice = 0;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;

private:
    int Entry_Count() const override;
    void Read_Library(const CString& path, bool ask) override;
    bool Write_Library(const CString& path) override;
    void Keep_Settings_And_Reload() override;
    // Steps aside for the user to pick an outline in the drawing and captures it.
    bool Add_Entry() override;
    void Click_Cell(int row, int column) override;
    CString Cell_Text(int row, int column) override;

    bool Ask_Name_And_Code(ZK_Sign& sign) override;
    void Open_Progress(const CString& title, int maximum) override;
    void Step_Progress() override;
    void Close_Progress() override;

    void Rename(int row);
};
