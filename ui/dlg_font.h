#pragma once
// The font check's dialog (835, "字体文件检查"): the drawing's text styles with their font and big-font
// files, by default only those with a missing file, missing files in red. A click on a file cell
// (on every selected row when the row is selected) or one of the two replace-all buttons opens the
// option popup with the normal SHX fonts or the big fonts found on the machine; the chosen file
// replaces the style's. OK asks for a regeneration after the command writes the styles.

#include "host/gui/acui_dialog.h"
#include "tools/font_index.h"
#include "tools/font_styles.h"
#include "ui/dialog_dressing.h"
#include "ui/list_ctrl_rudav_uriz.h"

// Columns of the replacement popup beyond the first for a list of `count` fonts, and its width.
int Replacement_Popup_Extra_Columns(int count);
int Replacement_Popup_Width(int count);

class Dlg_Font : public CAcUiDialog {
public:
    explicit Dlg_Font(CWnd* parent = nullptr);
    ~Dlg_Font() override;

    // Kinds of font file.
    static constexpr int Normal_Font = 0;
    static constexpr int Big_Font = 1;

    // 1: every style is listed, else only those with a missing file.
    int Show_All = 0;
    // Set by OK (not by "确定 && 不刷新"): the command regenerates after writing.
    BYTE Regenerate = 0;
    // Built by the command before the dialog runs.
    Font_Index Index;
    // Every style (owned) and those with a missing file (not owned), filled by the command.
    Text_Style_List All_Styles;
    Text_Style_List Missing_Styles;

    void Fill_List();
    void Update_Replace_Buttons();
    // Offers the fonts of the kind; the choice goes to the given rows, or with no rows to every
    // listed style whose file of that kind is missing.
    void Choose_Replacement(int kind, const AcArray<int>& rows);
    void Set_Replacement(int row, int kind, const CString& name);
    // Sorts the listed styles by name (column 1), font (2) or big font (3), each column
    // alternately one way and the other.
    void Sort_By_Column(int column);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnOkWithoutRegen();
    void OnShowAll();
    void OnReplaceFonts();
    void OnReplaceBigFonts();
    void OnListClick(NMHDR* header, LRESULT* result);
    void OnHeaderClick(NMHDR* header, LRESULT* result);
    HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT type);
    DECLARE_MESSAGE_MAP()

private:
    Text_Style_List& Shown();
    void Set_Red(int row, int column, bool red);

    Dialog_Icon m_Icon;
    Pic_Button m_Ok;
    Pic_Button m_Cancel;
    Pic_Button m_Replace_Fonts;
    Pic_Button m_Replace_Big_Fonts;
    Pic_Button m_Ok_Without_Regen;
    ListCtrl_RudavUriz m_List;
};
