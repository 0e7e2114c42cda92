#pragma once
// The stamps of one frame-type run as the plot driver uses them: at the start the definitions an
// earlier run left are removed and, unless the output is PLT, the chosen pictures are written to
// the stamp folder; for each sheet, after its layout is prepared, the pictures of the kinds
// switched on are placed at its stamp centres; at the end (the object's destruction, on every way
// out of the run) the images and their definitions go.

#include "host/ge/point3d.h"
#include "signs/stamp_image_set.h"

class Dwg_Plot_Setting;

class Frame_Stamp_Run {
public:
    explicit Frame_Stamp_Run(const Dwg_Plot_Setting& options);
    Frame_Stamp_Run(const Frame_Stamp_Run&) = delete;
    Frame_Stamp_Run& operator=(const Frame_Stamp_Run&) = delete;

    // Places the sheet's stamps: centres of the kinds 1 to 4 (index kind - 1), the sheet's plot
    // scale and its frame rotation (radians).
    void Place(const AcGePoint3d (&centres)[4], double scale, double rotation);
    const Stamp_Image_Set& Images() const { return m_set; }

private:
    const Dwg_Plot_Setting& m_options;
    bool m_placing = false;
    Stamp_Image_Set m_set;
};
