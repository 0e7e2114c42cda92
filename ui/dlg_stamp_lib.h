#pragma once
// The stamp library manager (824): lists the stamps of the current library file with preview,
// name, delete mark, code, validity, size, kind and state, each changed by a click on its cell;
// adds stamps from picture files, imports and exports library files, chooses the current library
// file, and sets the two plotting options of stamps (a small random tilt, stamps behind the
// drawing). It works on a copy of the library; OK writes the file, then saves the settings and
// reloads the library plotting uses. When the write fails the manager stays open with its copy.

#include "signs/stamp_library.h"
#include "ui/library_manager_dialog.h"

class Dlg_Stamp_Lib : public Library_Manager_Dialog {
public:
    explicit Dlg_Stamp_Lib(CWnd* parent = nullptr);

    void Fill_List();
    // A stamp from a picture file and the new-stamp dialog, added as the last, selected row.
    void Add_Stamp();

    Stamp_Library Working;
    int Random_Tilt = 0;
    int Stamps_Behind = 0;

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
    void Rename(int row);
    void Choose_Kind(int row);

    // The local date when the dialog opened, yyyymmdd.
    int m_Today = 0;
};
