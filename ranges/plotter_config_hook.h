#pragma once
// The writer of the generated plotter configuration, which the plot driver installs: the range
// discovery asks for it when a batch's paper list changes, and reaches it only through this seam.

#include "ranges/paper.h"

#include <functional>

// Writes the configuration files of the output kind for the papers; with set_device the current
// layout's plot device becomes the generated configuration. True when the files were written.
using Plotter_Config_Writer = std::function<bool(int output_kind, const Paper_List& papers, bool set_device)>;

// Installs the writer (an empty function removes it).
void Set_Plotter_Config_Writer(Plotter_Config_Writer writer);
// False, with a line on the command line, when no writer is installed.
bool Write_Plotter_Config(int output_kind, const Paper_List& papers, bool set_device);
