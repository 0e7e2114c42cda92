#pragma once
// What the owner-drawn control tests share: the application on the offscreen platform, the
// plug-in's resources as the program's own (icons, cursor, the progress window), the test dialogs
// of res/controls_test.rc in the resource chain, and pictures of windows to read pixels from.

#include "host/gui/application.h"
#include "host/gui/cwnd.h"
#include "host/gui/embedded_files.h"
#include "host/gui/module_resources.h"
#include "host/gui/window_impl.h"
#include "res/plugin_resources.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

QUORLIN_DECLARE_EMBEDDED_FILES(quorlin_ui_test_resources);

class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        host::gui::EnsureApplication();
        std::string error;
        ASSERT_TRUE(Attach_Plugin_Resources(host::gui::ProgramInstance(), &error)) << error;
        const host::gui::ModuleResourceImage image{&quorlin_ui_test_resources, "controls_test.rc"};
        ASSERT_TRUE(host::gui::AttachModuleResources(TestModule(), image, &error)) << error;
        host::gui::JoinResourceChain(TestModule());
    }
    void TearDown() override {
        host::gui::DetachModuleResources(TestModule());
        host::gui::DetachModuleResources(host::gui::ProgramInstance());
    }
    static void* TestModule() {
        static int handle = 0;
        return &handle;
    }
    // The window as it paints now.
    static QImage Picture(CWnd& window) { return window.m_hWnd->widget->grab().toImage(); }
};

// How many pixels of the rectangle lie within `tolerance` of the colour in every channel.
inline int Count_Near(const QImage& image, QRect area, QColor colour, int tolerance = 40) {
    int count = 0;
    area = area.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) <= tolerance &&
                std::abs(c.green() - colour.green()) <= tolerance &&
                std::abs(c.blue() - colour.blue()) <= tolerance)
                ++count;
        }
    }
    return count;
}

inline QColor Of(COLORREF colour) {
    return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}
