#pragma once
// The stamp library manager (824): the stamps of the current library file with preview, name,
// delete mark, code, validity, size, kind and state, each changed by a click on its cell; stamps
// added from picture files; and the two plotting options of stamps (a small random tilt, stamps
// behind the drawing), saved with the library path in the settings at OK (see
// Library_Manager_Dialog for the rest).

#include "signs/stamp_library.h"
#include "ui/library_manager_dialog.h"

class Dlg_Stamp_Lib : public Library_Manager_Dialog {
public:
    explicit Dlg_Stamp_Lib(CWnd* parent = nullptr);

    Stamp_Library Working;
    int Random_Tilt = 0;
    int Stamps_Behind = 0;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;

private:
    int Entry_Count() const override;
    void Read_Library(const CString& path, bool ask) override;
    bool Write_Library(const CString& path) override;
    void Keep_Settings_And_Reload() override;
    // A picture file, then the new-stamp dialog.
    bool Add_Entry() override;
    void Click_Cell(int row, int column) override;
    CString Cell_Text(int row, int column) override;

    void Rename(int row);
    void Choose_Kind(int row);

    // The local date when the dialog opened, yyyymmdd.
    int m_Today = 0;
};
