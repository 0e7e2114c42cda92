#pragma once
// What every dialog test needs: the application on the offscreen platform, the sample resources
// loaded as the test program's own, message boxes answered from a queue and their log lines collected.

#include "host/gui/application.h"
#include "host/gui/embedded_files.h"
#include "host/gui/message_box.h"
#include "host/gui/module_resources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

QUORLIN_DECLARE_EMBEDDED_FILES(quorlin_gui_test_resources);

class GuiTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        host::gui::EnsureApplication();
        std::string error;
        const host::gui::ModuleResourceImage image{&quorlin_gui_test_resources, "sample.rc"};
        ASSERT_TRUE(host::gui::AttachModuleResources(host::gui::ProgramInstance(), image, &error)) << error;
        host::gui::SetScriptAnswers(&answers);
        host::gui::SetLogSink([this](const CString& line) { log.push_back(line.ToUtf8()); });
    }
    void TearDown() override {
        host::gui::SetScriptAnswers(nullptr);
        host::gui::SetLogSink(nullptr);
    }
    bool Logged(const std::string& part) const {
        for (const auto& line : log) {
            if (line.find(part) != std::string::npos)
                return true;
        }
        return false;
    }

    host::gui::QueuedAnswers answers;
    std::vector<std::string> log;
};
