#pragma once
// What the signature and stamp library managers share. Each works on a copy of its library: the
// list shows one row per entry (a click on a cell edits it), a double click on the empty list with
// no row selected and the add button add an entry, import reads another library file into the
// copy (asking whether to keep the present entries), export writes the copy to a file of the
// user's choosing, and a press on the label of the library file's path (blue, bold while the mouse
// is over it) chooses another library file. OK writes the copy to the library file; only when that
// succeeded are the settings saved and the loaded library read again from the file, otherwise the
// manager stays open with its copy. Dressed with the window icon, five picture buttons (OK,
// Cancel, export, import, add) and a tooltip over the list.

#include "host/base/cstring.h"
#include "host/gui/acui_dialog.h"
#include "host/gui/dc/gdi_objects.h"
#include "host/gui/tooltip.h"
#include "ui/dialog_dressing.h"
#include "ui/list_ctrl_rudav_uriz.h"

#include <array>

// The texts of one kind of library.
struct Library_Manager_Texts {
    const wchar_t* tip;          // over the list
    const wchar_t* choose_title; // of the open dialogs (import, another library file)
    const wchar_t* extension;
    const wchar_t* export_title;
    const wchar_t* export_name;
    const wchar_t* number_format; // of the rows' numbers
};

class Library_Manager_Dialog : public CAcUiDialog {
public:
    Library_Manager_Dialog(UINT template_id, CWnd* parent, const Library_Manager_Texts& texts);

    // Rebuilds every row from the copy.
    void Fill_List();

protected:
    // What each library does.
    virtual int Entry_Count() const = 0;
    virtual void Read_Library(const CString& path, bool ask) = 0;
    // Sorts the copy by name and writes it; false (told to the user) when it could not be written.
    virtual bool Write_Library(const CString& path) = 0;
    // After OK wrote the library file: the settings saved, the loaded library read from the file.
    virtual void Keep_Settings_And_Reload() = 0;
    // Adds an entry the user makes; true when one was added.
    virtual bool Add_Entry() = 0;
    // A click on the cell of a row, with the plug-in's resources current.
    virtual void Click_Cell(int row, int column) = 0;
    // The text of a cell; a manager also marks red cells here.
    virtual CString Cell_Text(int row, int column) = 0;

    void DoDataExchange(CDataExchange* dx) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnOK() override;
    // Dresses the dialog and inserts the centred columns of the plain list (full-row selection,
    // grid lines).
    void Dress(const wchar_t* const* headers, int columns);
    // Rewrites one cell and fits its column.
    void Show_Cell(int row, int column);
    // Deletes the row: its red cells go, the rows below move up and are numbered again.
    void Delete_Row(int row);
    // Sets or clears the red mark of a cell.
    void Mark_Red(int row, int column, bool red);

    void OnListClick(NMHDR* header, LRESULT* result);
    void OnListDoubleClick(NMHDR* header, LRESULT* result);
    void OnAdd();
    void OnImport();
    void OnExport();
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT type);
    DECLARE_MESSAGE_MAP()

    ListCtrl_RudavUriz m_List;
    // The library file the manager works on, shown in the path label.
    CString m_Path;

private:
    // Adds an entry and makes its row, the last, the only selected one.
    void Add_And_Select();
    // Lets the user choose another library file, whose entries replace the copy's.
    void Choose_Library_File();
    // True when the point (client coordinates) lies in the path label: left < x <= right,
    // top < y < bottom.
    bool Over_Path_Label(CPoint point) const;

    Library_Manager_Texts m_Texts;
    Dialog_Icon m_Icon;
    std::array<Pic_Button, 5> m_Buttons;
    CToolTipCtrl m_Tip;
    CFont m_Bold_Font;
    int m_Columns = 0;
};
