/*
 * Connects the range code to a user interface and a plotter configuration through two replaceable
 * links, each starting at a built-in default that declines or does nothing. Callers go through the
 * accessors on every use, so a link set later takes effect at once. The two functions at the end
 * use these links to rebuild the plotter configuration and to ask which spaces to traverse.
 */
#include "ranges/plotter_config_link.h"
#include "ranges/range_ui_link.h"
#include "shell/dwg_plot_setting.h"
#include "shell/messages.h"
#include "shell/output_format.h"

namespace {

class Default_Range_Ui : public Range_Ui_Link {
public:
    // The -1 counts as no choice, and Choose_Traversal passes it on to its caller.
    int Choose_Option(const CString&, const CStringArray&, int, int) override {
        Print_Not_Available(L"Dlg_Options");
        return -1;
    }
    void Open_Progress_Window_Max(const CString&, int, int) override {}
    void Step_Progress_Window() override {}
    void Close_Progress_Window() override {}
};

class Default_Plotter_Config : public Plotter_Config_Link {
public:
    bool Make_Plotter_Config(int, const Paper_List&) override {
        Print_Not_Available(L"Make_Plotter_Config");
        return false;
    }
    void Set_Layout_Device(const CString&) override {}
};

Default_Range_Ui g_Default_Range_Ui;
Range_Ui_Link* g_Range_Ui = &g_Default_Range_Ui;
Default_Plotter_Config g_Default_Plotter_Config;
Plotter_Config_Link* g_Plotter_Config = &g_Default_Plotter_Config;

} // namespace

Range_Ui_Link& Range_Ui() {
    return *g_Range_Ui;
}

// The link is not owned and must outlive its use; null puts the default back, so the pointer is
// never null.
void Set_Range_Ui(Range_Ui_Link* link) {
    g_Range_Ui = link != nullptr ? link : &g_Default_Range_Ui;
}

Plotter_Config_Link& Plotter_Config() {
    return *g_Plotter_Config;
}

void Set_Plotter_Config(Plotter_Config_Link* link) {
    g_Plotter_Config = link != nullptr ? link : &g_Default_Plotter_Config;
}

// Does nothing for DWG output. Otherwise the configuration is made before its file name is set as
// the layout device.
void Regenerate_Plotter_Config(const Paper_List& papers, bool set_device) {
    const Dwg_Plot_Setting& options = Options_In_Force();
    if (options.Format() == Plot_Format::Dwg)
        return;
    Plotter_Config().Make_Plotter_Config(options.Output_Format, papers);
    if (set_device)
        Plotter_Config().Set_Layout_Device(Pc3_File_Name(options.Output_Format));
}

int Choose_Traversal(bool paper) {
    static const wchar_t* const paper_items[] = {L"模型空间", L"所有布局", L"模型+布局", L"当前布局"};
    static const wchar_t* const model_items[] = {L"当前模型", L"所有布局", L"模型+布局"};
    CStringArray items;
    if (paper) {
        for (const wchar_t* item : paper_items)
            items.Add(CString(item));
    } else {
        for (const wchar_t* item : model_items)
            items.Add(CString(item));
    }
    // The same index means different things in the two lists: 0 is the model space in one and the
    // current model in the other. Index 3 exists only for paper, so with the three model items a 3
    // comes back as -1.
    const int choice = Range_Ui().Choose_Option(CString(L"自动遍历"), items, 120, paper ? 3 : 0);
    return choice < 0 || choice >= items.GetSize() ? -1 : choice;
}
