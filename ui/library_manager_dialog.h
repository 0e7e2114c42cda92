#pragma once
// What the signature and stamp library managers share: the window icon and the five picture
// buttons (OK, Cancel, export, import, add), a tooltip over the list, the plain owner-drawn list
// of library entries, and the label of the library file's path, which works as a link: blue,
// bold while the mouse is over it, and a press on it chooses another library file.

#include "host/base/cstring.h"
#include "host/gui/acui_dialog.h"
#include "host/gui/dc/gdi_objects.h"
#include "host/gui/tooltip.h"
#include "ui/dialog_dressing.h"
#include "ui/list_ctrl_rudav_uriz.h"

#include <array>

class Library_Manager_Dialog : public CAcUiDialog {
public:
    Library_Manager_Dialog(UINT template_id, CWnd* parent);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    // Dresses the dialog: icon, buttons, the tooltip with its text over the list, and the list in
    // the plain mode with full-row selection, grid lines and the centred columns.
    void Dress(const CString& tip, const wchar_t* const* headers, int columns);
    // Chooses another library file (a press on the path label).
    virtual void Choose_Library_File() = 0;

    // Deletes every row and adds one per entry, each cell from Cell_Text; fits all columns.
    void Fill_Rows(int count);
    // The text of a cell; a manager also marks red cells here.
    virtual CString Cell_Text(int row, int column) = 0;
    // Rewrites one cell and fits its column.
    void Show_Cell(int row, int column);
    // After a row was deleted: its red cells go, the rows below move up and are numbered again.
    void Delete_Row(int row, const wchar_t* number_format);
    // Sets or clears the red mark of a cell.
    void Mark_Red(int row, int column, bool red);
    // Makes the last row the only selected one.
    void Select_Last_Row();
    // True when the point (client coordinates) lies in the path label: left < x <= right,
    // top < y < bottom.
    bool Over_Path_Label(CPoint point) const;

    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT type);
    DECLARE_MESSAGE_MAP()

    ListCtrl_RudavUriz m_List;
    // The library file the manager works on, shown in the path label.
    CString m_Path;

private:
    Dialog_Icon m_Icon;
    std::array<Pic_Button, 5> m_Buttons;
    CToolTipCtrl m_Tip;
    CFont m_Bold_Font;
    int m_Columns = 0;
};
