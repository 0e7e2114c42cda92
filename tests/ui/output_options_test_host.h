/*
 * Sets up what the output option tests run on and drives Output_Option_Controls through a real
 * dialog. The fixture prepares the host, the style folder, the resources and the globals, and a
 * test then fills the folder, sets the block and opens Output_Test_Dialog on it. The dialog
 * attaches the controls to its combos, passes its commands to them and calls Accept on OK. Block
 * and globals are shared by test and dialog, so styles and settings must be in place before
 * DoModal.
 */
#pragma once
// A host with a new drawing, the plug-in's resources, a plot-style folder holding a few tables and a
// small dialog that carries the output option controls on the combos of dialog 712.

#include "host/ed/editor_host.h"
#include "host/gui/automation.h"
#include "host/gui/cdialog.h"
#include "host/gui/module_resources.h"
#include "host/plot/plot_command.h"
#include "host/plot/plot_settings_validator.h"
#include "plot/batch_dialog_services.h"
#include "plot/plot_settings_context.h"
#include "res/plugin_resources.h"
#include "res/resource.h"
#include "shell/bplot_config.h"
#include "shell/db_toolkit.h"
#include "shell/dwg_plot_setting.h"
#include "shell/file_helper.h"
#include "tests/shell/shell_test_host.h"
#include "ui/output_option_controls.h"

#include <fstream>
#include <string>
#include <vector>

// Dialog 712's format, margin and style combos and lineweight button, wired as an output dialog
// wires them.
class Output_Test_Dialog : public CDialog {
public:
    // The block is held by reference and must outlive the dialog; the tests pass the fixture's
    // m_block.
    explicit Output_Test_Dialog(Dwg_Plot_Setting& block) : CDialog(IDD_DLG_BPLOT1), m_block(block) {}

    Output_Option_Controls Output;
    int Margin_Changes = 0;

protected:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        // The base call comes first so that the combos exist, and Attach precedes the Init calls,
        // which work on the attached combos.
        Output.Attach(*this, {IDC_BP1_FORMAT, IDC_BP1_MARGIN, IDC_BP1_STYLE, IDC_BP1_STYLE_EDITOR}, m_block);
        Output.Margin_Changed = [this] { ++Margin_Changes; };
        Output.Init_Format(true);
        Output.Init_Margin();
        Output.Init_Plot_Style();
        return TRUE;
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        // The controls see a command first, and one they handle does not reach the base class.
        if (Output.On_Command(wParam, lParam))
            return TRUE;
        return CDialog::OnCommand(wParam, lParam);
    }
    void OnOK() override {
        // Accept reads the combos, so it runs before the base OnOK ends the dialog. Cancel does
        // not pass here.
        Output.Accept();
        CDialog::OnOK();
    }

private:
    Dwg_Plot_Setting& m_block;
};

class OutputOptionsTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The folder is made and named in the profile before g_File_Helper reads the host's
        // environment.
        std::filesystem::create_directories(m_dir / "styles");
        m_host->profile().Set(CString(L"PrinterStyleSheetDir"),
                              CString::FromUtf8((m_dir / "styles").string()));
        g_File_Helper.Read_Host_Environment();
        host::plot::RegisterPlotCommands(*m_host);
        m_host->documents().New();
        std::string error;
        ASSERT_TRUE(Attach_Plugin_Resources(host::gui::ProgramInstance(), &error)) << error;
        m_block = Dwg_Plot_Setting();
        // These globals outlive a single test, so they are reset here; TearDown clears the pointer
        // before m_block goes away.
        g_Active_Dwg_Plot_Setting = &m_block;
        g_BPlot_Config.Default_Style_Mode = 0;
        g_BPlot_Config.Last_Plot_Style.Empty();
        g_BPlot_Config.Fixed_Default_Style.Empty();
        g_Plot_Style_Index = 0;
        g_Margin_Combo_Idle = 1;
    }
    void TearDown() override {
        host::gui::DetachModuleResources(host::gui::ProgramInstance());
        g_Active_Dwg_Plot_Setting = nullptr;
        ShellTest::TearDown();
    }

    // The content is a dummy letter, as these tests need the tables listed by name.
    void Add_Styles(std::initializer_list<const char*> names) {
        for (const char* name : names)
            std::ofstream(m_dir / "styles" / name) << "x";
    }
    // The style table the current layout names.
    static void Set_Layout_Style(const char* name) {
        Current_Document_Lock lock;
        Plot_Settings_Context context;
        ASSERT_TRUE(context.Is_Open());
        ASSERT_EQ(context.Validator()->setCurrentStyleSheet(context.Layout(), CString(name).GetString()),
                  Acad::eOk);
    }
    void Set_Named_Styles(bool named) {
        // PSTYLEMODE is 0 for named plot styles and 1 for colour-dependent ones, hence the
        // inversion.
        m_host->sysVars().SetInternal(CString(L"PSTYLEMODE"), named ? 0 : 1);
    }

    static std::vector<std::string> Entries(CDialog& dialog, int id) {
        auto* combo = static_cast<CComboBox*>(dialog.GetDlgItem(id));
        std::vector<std::string> entries;
        for (int i = 0; i < combo->GetCount(); ++i) {
            CString text;
            combo->GetLBText(i, text);
            entries.push_back(text.ToUtf8());
        }
        return entries;
    }
    // Gives the selected entry with its leading space, not text typed into the edit field; an
    // entry must be selected.
    static std::string Selected(CDialog& dialog, int id) {
        auto* combo = static_cast<CComboBox*>(dialog.GetDlgItem(id));
        CString text;
        combo->GetLBText(combo->GetCurSel(), text);
        return text.ToUtf8();
    }
    static std::string Text(CDialog& dialog, int id) {
        CString text;
        dialog.GetDlgItemText(id, text);
        return text.ToUtf8();
    }

    Dwg_Plot_Setting m_block;
};
