/*
 * Prepares the stamp pictures for a plot run and inserts them at the positions given for a frame.
 * The constructor writes the pictures and notes the unreadable ones, the user can then be asked
 * whether to go on, and Place does the inserting. Kinds run from 1 to 4, and kind - 1 indexes the
 * names, switches and centres, so all these lists must keep the same order.
 */
#include "signs/frame_stamp_run.h"

#include "host/gui/message_box.h"
#include "shell/db_toolkit.h"
#include "shell/dwg_plot_setting.h"
#include "shell/messages.h"
#include "signs/stamp_library.h"

namespace {

constexpr const wchar_t* Kind_Names[] = {L"注册章", L"出图章", L"项目章", L"竣工章"};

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

Frame_Stamp_Run::Frame_Stamp_Run(Dwg_Plot_Setting& options, bool first_pass) : m_options(options) {
    Remove_Stamp_Image_Defs();
    // Returning here or at the next test leaves m_placing unset by this constructor, and Place
    // inserts nothing unless it is set.
    if (options.Format() == Plot_Format::Plt)
        return;
    m_set.Make_Temp_Folder();
    if (options.Print_Stamps == 0)
        return;
    m_placing = true;
    bool any_kind = false;
    for (int kind = 1; kind <= 4; ++kind) {
        if (!Kind_On(options, kind))
            continue;
        // Counted before the library is searched, so a kind with an unknown name still has the
        // image frames cleared on the first pass.
        any_kind = true;
        const CString& name = Kind_Name(options, kind);
        // A name not in the library places nothing, as a stamp position the frame lacks.
        if (g_Stamp_Library.Find_By_Name(name) == nullptr)
            continue;
        m_set.Write_Picture_File(kind, name);
        if (!m_set.Picture_Readable(kind)) {
            CString line;
            line.Format(L"%s“%s”", Kind_Names[kind - 1], name.GetString());
            // Only noted here. The question to the user comes later and covers all unreadable
            // stamps at once.
            m_unreadable.push_back(line);
        }
    }
    if (first_pass && any_kind)
        Clear_Image_Frames();
}

void Frame_Stamp_Run::Clear_Image_Frames() {
    const CString frame(L"IMAGEFRAME");
    short value = 0;
    g_Db_Toolkit.Get_Int_Sysvar(frame, value);
    // Skipped only when the variable is 0 and the settings also record an earlier clearing. A 0
    // alone is not enough.
    if (value == 0 && m_options.Image_Frame_Cleared != 0)
        return;
    // Going through 1 makes the step to 0 a real change even when the variable was 0 already.
    g_Db_Toolkit.Set_Int_Sysvar(frame, 1);
    g_Db_Toolkit.Set_Int_Sysvar(frame, 0);
    m_options.Image_Frame_Cleared = 1;
    Write_Dwg_Plot_Setting(m_options);
}

bool Frame_Stamp_Run::Go_On_Without_Unreadable() const {
    if (m_unreadable.empty())
        return true;
    CString text(L"以下印章的图片无法读取，无法打印这些印章：\n");
    for (const CString& line : m_unreadable)
        text += CString(L"\n") + line;
    text += CString(L"\n\n是否继续打印 ?");
    // Any answer but Yes, including a closed box, stops the plot.
    return Show_Message(text, CString(L"Zenkor打印"), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void Frame_Stamp_Run::Place(const AcGePoint3d (&centres)[4], double scale, double rotation) {
    if (!m_placing)
        return;
    for (int kind = 1; kind <= 4; ++kind) {
        // The switches are read again for each frame, and the centres come in the order of the
        // kinds, so kind 4 uses centres[3].
        if (Kind_On(m_options, kind))
            m_set.Insert_Image(kind, Kind_Name(m_options, kind), centres[kind - 1], scale, rotation);
    }
}
