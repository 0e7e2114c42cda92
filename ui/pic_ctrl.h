#pragma once
// A static that stretches a bitmap resource over its whole area.

#include "host/gui/controls.h"

class Pic_Ctrl : public CStatic {
public:
    // The bitmap to show (0: none); repaints.
    void Set_Bitmap(int bitmap_id);

    void PreSubclassWindow() override;
    void DrawItem(LPDRAWITEMSTRUCT drawItem) override;

    int Bitmap_Id = 0;
};
