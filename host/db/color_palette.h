#pragma once
// The AutoCAD Color Index (ACI) palette: indexes 1 to 255 and their RGB values.
//
//   1 red, 2 yellow, 3 green, 4 cyan, 5 blue, 6 magenta, 7 white (drawn black on a light
//   background), 8 (128,128,128), 9 (192,192,192);
//   10 to 249: 24 hues 15 degrees apart (10 red, 50 yellow, 90 green, 130 cyan, 170 blue,
//   210 magenta), ten shades each: even offsets fully saturated, odd offsets half saturated,
//   at brightness 255, 165, 127, 76 and 38 for offsets 0-1, 2-3, 4-5, 6-7 and 8-9;
//   250 to 255: greys from dark to white.

#include "host/base/win_types.h"

namespace host {

inline constexpr int kAciByBlock = 0;
inline constexpr int kAciByLayer = 256;

// 0xRRGGBB of an index. ByBlock (0) and ByLayer (256) answer white, the colour of an entity
// drawn with the default colour; indexes outside 0..256 answer -1.
int AciToRgb(int index);

// The index 1..255 nearest to a colour by squared RGB distance, ties to the lowest index.
// Components are clamped to 0..255.
int NearestAci(int r, int g, int b);

} // namespace host

// The host's colour value of an index: red in the lowest byte, then green, then blue
// (as the RGB macro builds it). Indexes outside 0..256 answer 0.
DWORD acedGetRGB(int colorIndex);
