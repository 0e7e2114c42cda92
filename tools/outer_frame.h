#pragma once
// The outer frame: a rectangle around the extents of each selection, in the current UCS, widened
// by the margin of the settings (none, a fixed distance, or a percentage of the shorter side) and,
// when asked, grown about its centre to the paper proportion 1:√2.

#include "host/ge/extents.h"

struct Outer_Frame_Settings {
    // 0 no margin, 1 a fixed distance, 2 a percentage of the shorter side; others act as 0.
    int Mode = 0;
    double Margin = 0.0;
    double Percent = 5.0;
    // Not 0: grow one side so that the long side is √2 times the short one.
    int Normalise = 0;
};

// The settings as the settings record holds them now.
Outer_Frame_Settings Outer_Frame_Settings_Now();
// Stores them in the settings record; a zero margin of modes 1 and 2 is stored as mode 0.
void Store_Outer_Frame_Settings(Outer_Frame_Settings settings);

// The frame box of the extents (x and y only): the margin added on every side, then normalised.
AcDbExtents Outer_Frame_Box(const AcDbExtents& extents, const Outer_Frame_Settings& settings);

// One selection ("\n选择图形：( 按S键设置 )", S opening the settings meanwhile) and its frame: a
// polyline of five vertices (the last repeats the first, not marked closed) in the current space.
// A selection without valid extents, or whose frame would have no width or no height, adds nothing.
// False when nothing was selected, or when Esc stopped the selection (a window around a reference
// nesting millions of entities tests them one by one).
bool Outer_Frame_Pick();
