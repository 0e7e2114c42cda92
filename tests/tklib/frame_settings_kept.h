#pragma once
// The frame insertion's settings (mode, folder, scale step, custom percent, label position) kept
// while a test changes them, and put back when it ends.

#include "shell/bplot_config.h"

class Frame_Settings_Kept {
public:
    Frame_Settings_Kept()
        : m_mode(g_BPlot_Config.Frame_Insert_Mode), m_step(g_BPlot_Config.Frame_Scale_Modulus),
          m_percent(g_BPlot_Config.Frame_Scale_Percent), m_label(g_BPlot_Config.Frame_Scale_Text_Position),
          m_folder(g_BPlot_Config.Frame_Library_Folder) {}
    ~Frame_Settings_Kept() {
        g_BPlot_Config.Frame_Insert_Mode = m_mode;
        g_BPlot_Config.Frame_Scale_Modulus = m_step;
        g_BPlot_Config.Frame_Scale_Percent = m_percent;
        g_BPlot_Config.Frame_Scale_Text_Position = m_label;
        g_BPlot_Config.Frame_Library_Folder = m_folder;
    }
    Frame_Settings_Kept(const Frame_Settings_Kept&) = delete;
    Frame_Settings_Kept& operator=(const Frame_Settings_Kept&) = delete;

    // Sets the mode, the scale step with its custom percent and the label position.
    static void Set(int mode, int step, int custom, int label) {
        g_BPlot_Config.Frame_Insert_Mode = mode;
        g_BPlot_Config.Frame_Scale_Modulus = step;
        g_BPlot_Config.Frame_Scale_Percent = custom;
        g_BPlot_Config.Frame_Scale_Text_Position = label;
    }

private:
    int m_mode;
    int m_step;
    int m_percent;
    int m_label;
    CString m_folder;
};
