#pragma once
// What the stamp dialogs share: the stamp's picture, loaded through the preview file "temp.zip2"
// in the user-data folder (removed as soon as it is read) and painted into a frame with its
// proportions kept, and the validity date shown in a date picker that reaches ten years (3650 days)
// each way from today.

#include "host/gui/cdialog.h"
#include "host/gui/controls.h"
#include "host/gui/dc/gdi_objects.h"

class CDC;
class ZK_Stamp;

class Stamp_Picture {
public:
    // Writes the stamp's picture to the preview file and loads it; false (no picture shown) when
    // the stamp has none or it is not an image.
    bool Load(const ZK_Stamp& stamp);
    // The picture's size in pixels; zero without a picture.
    CSize Size() const;
    // Paints the picture into the frame control's rectangle inset by 2 pixels, scaled to fit with
    // its proportions kept and centred.
    void Paint(CDC& dc, const CDialog& dialog, int frame_id) const;

private:
    mutable CBitmap m_Bitmap;
    bool m_Loaded = false;
};

// Sets the picker's range to 315360000 seconds before and after the clock's time now.
void Set_Validity_Range(CDateTimeCtrl& picker);
// Shows the yyyymmdd date; a value that is no calendar date from 1970 on, or one the picker
// cannot show, shows today.
void Show_Validity(CDateTimeCtrl& picker, int yyyymmdd);
// The picked date as yyyymmdd; 0 when the picker holds none.
int Picked_Validity(const CDateTimeCtrl& picker);
