#pragma once
// The choice popup (dialog 605): a borderless grid of flat cells under the mouse cursor, a caption
// row on top and an optional note row under the grid. A click on a cell, space released over a
// cell, a hot key, or Enter on the preselected one ends it with IDOK and Current set to that cell;
// a right click or Escape cancels. A press on the caption or a blank cell drags the popup. The
// items are emptied when it closes.

#include "host/base/cstring.h"
#include "host/base/cstring_array.h"
#include "host/gui/cdialog.h"
#include "host/gui/dc/gdi_objects.h"

#include <vector>

struct Popup_Item {
    int X = 0, Y = 0, Width = 1, Height = 1;
    CString Text;
    bool Enabled = true;
    bool Hot = false;
    bool Selected = false;
    bool Shown = true; // only shown cells are repainted when their state changes
    double Value = 0;
};

struct Popup_Edge_Cell {
    int X = 0, Y = 0, Width = 1, Height = 1;
};

extern int g_Popup_Margin;
extern int g_Popup_Column_Gap;
extern int g_Popup_Item_Height;

class Dlg_Options : public CDialog {
public:
    explicit Dlg_Options(CWnd* parent = nullptr);

    // Builds the cells for the items, columns and width; sets Width and Height in pixels.
    virtual void Layout();
    virtual void Place_At_Cursor();
    void Select(int index);
    // Selects the first cell holding the client point; false when none does.
    bool Hit_Test(int x, int y);
    // Rows of the grid: the items filled column by column, at least one.
    int Rows() const;

    int Extra_Columns = 0;
    int Left_Aligned = 0; // 1: the choice texts are drawn left-aligned, else centred
    CString Title;
    int Width = 100;
    CStringArray Items;
    // When not empty: one more full-width row under the grid, a choice whose index is the number of
    // items.
    CString Note;
    // The character at position i is the key that picks choice i (the note row has none).
    CString Hot_Keys;
    int Current = -1;
    int Height = 100;
    std::vector<Popup_Item> Cells;
    std::vector<Popup_Edge_Cell> Edge_Cells;

protected:
    // The two fonts (normal and semibold) from the dialog font that static 229 carries (face
    // "宋体" and 12 pixels without it, never below 12); sets g_Popup_Item_Height for that height and
    // returns the height.
    int Make_Fonts();
    // Moves the window so that the Current cell (or the middle when none) lies under the cursor;
    // row_slots counts the window's rows of cells, caption and extra rows included.
    void Move_Under_Cursor(int row_slots);
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnOK() override;
    void OnCancel() override;
    void OnPaint();
    HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT type);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnRButtonUp(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    void Empty();
    void Invalidate_Cell(const Popup_Item& cell);
    bool In_Edge_Cell(int x, int y) const;

    bool m_Left_Pressed = false;
    bool m_Right_Pressed = false;
    bool m_Space_Pressed = false;
    bool m_Key_Chosen = false;
    CBrush m_Background;

protected:
    CFont m_Fonts[2];
};

// The popup run modally at the cursor with the plug-in's resources: the chosen index, or -1.
int Choose_From_Popup(const CString& title, const CStringArray& items, int extra_columns, int width,
                      int current, const CString& note = CString());
