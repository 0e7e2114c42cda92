#pragma once
// A host with the plug-in's resources attached to the test program, message boxes answered from
// a queue and their texts collected, for driving the small shared dialogs as a user would.

#include "host/gui/module_resources.h"
#include "res/plugin_resources.h"
#include "shell/bplot_config.h"
#include "tests/shell/shell_test_host.h"

class SmallDialogTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        std::string error;
        ASSERT_TRUE(Attach_Plugin_Resources(host::gui::ProgramInstance(), &error)) << error;
        g_BPlot_Config.Custom_Paper_Width = 841;
        g_BPlot_Config.Custom_Paper_Height = 594;
    }
    void TearDown() override {
        host::gui::DetachModuleResources(host::gui::ProgramInstance());
        ShellTest::TearDown();
    }
};
