#pragma once
// The stamps of one frame-type run as the plot driver uses them: at the start the definitions an
// earlier run left are removed and, unless the output is PLT, the chosen pictures are written to
// a stamp folder of the run's own; the first pass of a run with stamps also switches the drawing's image
// frames off (IMAGEFRAME) so that no frame is plotted around a stamp. For each sheet, after its layout is
// prepared, the pictures of the kinds switched on are placed at its stamp centres; at the end (the
// object's destruction, on every way out of the run) the images, their definitions and the
// run's stamp folder go.

#include "host/base/cstring.h"
#include "host/ge/point3d.h"
#include "signs/stamp_image_set.h"

#include <vector>

class Dwg_Plot_Setting;

class Frame_Stamp_Run {
public:
    // `first_pass` is the run's own pass, not its retry. The options in force remember that the
    // image frames were switched off (Image_Frame_Cleared), in the drawing too.
    Frame_Stamp_Run(Dwg_Plot_Setting& options, bool first_pass);
    Frame_Stamp_Run(const Frame_Stamp_Run&) = delete;
    Frame_Stamp_Run& operator=(const Frame_Stamp_Run&) = delete;

    // The stamps switched on whose picture cannot be drawn (no picture, or one that cannot be read
    // whole), one line each ("出图章“名称”"); they are not placed.
    const std::vector<CString>& Unreadable() const { return m_unreadable; }
    // When some stamp cannot be drawn, names them and asks whether to plot without them, as for an
    // empty stamp library; true when all can be drawn or the user goes on.
    bool Go_On_Without_Unreadable() const;
    // Places the sheet's stamps: centres of the kinds 1 to 4 (index kind - 1), the sheet's plot
    // scale and its frame rotation (radians).
    void Place(const AcGePoint3d (&centres)[4], double scale, double rotation);
    const Stamp_Image_Set& Images() const { return m_set; }

private:
    void Clear_Image_Frames();

    Dwg_Plot_Setting& m_options;
    bool m_placing = false;
    std::vector<CString> m_unreadable;
    Stamp_Image_Set m_set;
};
