#pragma once
// The owner-drawn report list of every list dialog (always control 1164). It draws each cell itself:
// zebra rows, red, grey and shaded cells, a bold blue hot cell under the mouse, and drawn glyphs in
// place of the cell texts "EYE" (an eye), "REDEFINE" (two corner brackets) and "DEL" (a tick, or a
// red cross while hot). With a range or sheet set it highlights the drawing's marker of the range
// under the mouse. The owner fills the public index sets, inserts columns and rows, and handles the
// clicks; files dropped on the list reach the owner as message 0x8100 (wParam 0, lParam the drop).

#include "host/base/acarray.h"
#include "host/gui/list_ctrl.h"

class Plot_Range_Set;
class Frame_Sheet_Set;

// Message the list sends its parent for dropped files; lParam is the HDROP, valid only while the
// message is handled.
inline constexpr UINT WM_LIST_DROP_FILES = 0x8100;

// The list's modes.
inline constexpr int kList_Mode_Normal = 0;
// Column 1 of the edit row is being edited in an edit box laid over it.
inline constexpr int kList_Mode_Edit = 1;
// No marker highlighting.
inline constexpr int kList_Mode_Plain = 2;

class ListCtrl_RudavUriz : public CListCtrl {
    DECLARE_DYNAMIC(ListCtrl_RudavUriz)
public:
    ListCtrl_RudavUriz() = default;
    ~ListCtrl_RudavUriz() override;

    int Mode = kList_Mode_Normal;
    int Edit_Row = -1;
    int Hot_Column = -1;
    int Hot_Row = -1;
    // The rows the hot cell stands for, ascending.
    AcArray<int> Hovered_Rows;
    BOOL Leave_Tracking = FALSE;
    // The owner's ranges (row i shows kept range i) or sheets (row i is sheet i); not owned.
    Plot_Range_Set* Range_Set = nullptr;
    Frame_Sheet_Set* Sheet_Set = nullptr;
    // (row, column) pairs drawn in red, no pair twice.
    AcArray<int> Red_Cell_Rows;
    AcArray<int> Red_Cell_Columns;
    // Columns in which a cell can become hot.
    AcArray<int> Clickable_Columns;
    // Columns in which the hot cell of a selected row stands for every selected row.
    AcArray<int> Multi_Row_Columns;
    AcArray<int> Grey_Columns;
    AcArray<int> Grey_Rows;
    AcArray<int> No_Hover_Rows;
    // Rows drawn on a grey background.
    AcArray<int> Shaded_Rows;

    void PreSubclassWindow() override;
    void DrawItem(LPDRAWITEMSTRUCT drawItem) override;

    void Add_Red_Cell(int row, int column);
    void Remove_Red_Cell(int row, int column);
    // After the owner deleted `row`: drops its red cells and moves those below it up one row.
    void Shift_Red_Cells(int row);
    bool Is_Red_Cell(int row, int column) const;

    // Fits a column to the wider of its cell texts and its heading, plus 8 pixels, but to half the
    // list's width at most, where a longer text ends in "..." (a width beyond what the column's
    // message carries would collapse the column). `parent` is the window in whose client
    // coordinates the list lies.
    void Auto_Fit_Column(int column, CWnd* parent);
    void Auto_Fit_All_Columns(CWnd* parent);

    // The first selected row, or -1.
    int First_Selected_Row() const;
    // The rows a hot cell at (column, row) stands for: none for a negative index; the row, and in a
    // multi-row column of a selected row every selected row, ascending.
    AcArray<int> Hover_Rows(int column, int row) const;
    void Update_Hover_Rows();
    // The rows a click on the cell (column, row) acts for: the hover rows when it is the hot cell,
    // taken as the mouse came over it, so the whole selection they showed although the click itself
    // has reduced the selection to its own row; else the rows the cell stands for now.
    AcArray<int> Clicked_Rows(int column, int row) const;
    // Shows the marker of the range or sheet of `row` highlighted (on 1, or while the row is
    // selected) or normal; nothing in the edit and plain modes.
    void Highlight_Row_Range(int row, int on);

protected:
    // Rows inserted or deleted move other rows under the mouse: the hover rows are taken again for
    // the hot cell, so that they name the rows it stands for now.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnDropFiles(HDROP__* drop);
    void OnMouseMove(UINT flags, CPoint point);
    void OnMouseLeave();
    DECLARE_MESSAGE_MAP()

private:
    int Column_Count() const;
    // Whether the hot column's cell of `row` is left alone (the edit mode touches only column 1 of
    // rows other than the edit row).
    bool Hover_Excluded(int row) const;
    void Invalidate_Hot_Cell(int row);
    // Fits the column as Auto_Fit_Column says, to `most` pixels at most (none when not above 0).
    void Fit_Column(int column, int most);
    // Half the list's width: the most a column fitted to its cells takes.
    int Most_Fitted_Width() const;
};
