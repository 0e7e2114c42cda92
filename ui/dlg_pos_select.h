#pragma once
// The label position picker: the choice popup's sibling (dialog 605, same cells, metrics, mouse
// and keys) with a 3 x 3 grid whose outer cells picture a frame corner or edge with the label's
// mark, and whose centre cell ("无") means no label. It opens centred on the cursor.

#include "ui/dlg_options.h"

class Dlg_Pos_Select : public Dlg_Options {
public:
    explicit Dlg_Pos_Select(CWnd* parent = nullptr);

    void Layout() override;
    void Place_At_Cursor() override;

    // The position of each cell in value order 0..8: column and row of the grid (row 0 on top).
    static void Grid_Place(int value, int& column, int& row);

protected:
    void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    // The font height the cells and marks are measured by, in pixels.
    int m_Unit = 12;
};

// Runs the picker with the plug-in's resources on the position; the chosen one, or -1.
int Choose_Label_Position(const CString& title, int current);
