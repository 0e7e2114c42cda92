#pragma once
// Page 2 of the title-block library editor (dialog 805): how the drawing catalogue looks. The text
// style comes from a text picked in the drawing; columns are added with a kind and a width picked
// as a rectangle (whose height becomes the row height) and deleted; a preview paints the row of
// cells at scale. The border-lines flag is the page's own copy until the editor takes it.

#include "host/gui/acui_dialog.h"
#include "ui/dialog_dressing.h"

class Dlg_TK_Define2 : public CAcUiTabChildDialog {
public:
    Dlg_TK_Define2() = default;

    void Show_Style();
    void Refresh_Preview();
    // The row-height check before the page is left, on OK and on export: messages and questions;
    // false keeps the user on the page.
    bool Check_Row_Height();
    void Add_Column();
    void Delete_Column();

    int Borders = 1;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnPickStyle();
    void OnBorders();
    void OnPaint();
    HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT type);
    DECLARE_MESSAGE_MAP()

private:
    void Ask_Main(UINT message);

    CString m_Colour_Text;
    CString m_Style_Text;
    Dialog_Icon m_Icon;
    Pic_Button m_Pick;
    Pic_Button m_Add;
    Pic_Button m_Delete;
};
