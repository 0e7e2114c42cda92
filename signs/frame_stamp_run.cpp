#include "signs/frame_stamp_run.h"

#include "shell/dwg_plot_setting.h"

namespace {

constexpr int Plt_Format = 4;

bool Kind_On(const Dwg_Plot_Setting& options, int kind) {
    const int switches[] = {options.Registration_Stamp_On, options.Issue_Stamp_On, options.Project_Stamp_On,
                            options.As_Built_Stamp_On};
    return switches[kind - 1] != 0;
}

const CString& Kind_Name(const Dwg_Plot_Setting& options, int kind) {
    const CString* names[] = {&options.Registration_Stamp_Name, &options.Issue_Stamp_Name,
                              &options.Project_Stamp_Name, &options.As_Built_Stamp_Name};
    return *names[kind - 1];
}

} // namespace

Frame_Stamp_Run::Frame_Stamp_Run(const Dwg_Plot_Setting& options) : m_options(options) {
    Remove_Stamp_Image_Defs();
    if (options.Output_Format == Plt_Format)
        return;
    Make_Stamp_Temp_Folder(m_set.temp_folder);
    if (options.Print_Stamps == 0)
        return;
    m_placing = true;
    for (int kind = 1; kind <= 4; ++kind) {
        if (Kind_On(options, kind))
            m_set.Write_Picture_File(kind, Kind_Name(options, kind));
    }
}

void Frame_Stamp_Run::Place(const AcGePoint3d (&centres)[4], double scale, double rotation) {
    if (!m_placing)
        return;
    for (int kind = 1; kind <= 4; ++kind) {
        if (Kind_On(m_options, kind))
            m_set.Insert_Image(kind, Kind_Name(m_options, kind), centres[kind - 1], scale, rotation);
    }
}
