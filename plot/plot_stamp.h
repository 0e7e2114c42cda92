#pragma once
// The host's plot stamp, which the settings switch on or off for every plot of the plug-in.

// The host's plot stamp switched on or off as the settings say, before a plot or a batch.
void Apply_Plot_Stamp_Setting();
