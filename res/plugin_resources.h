#pragma once
// The plug-in's resource scripts, compiled into the module, and the way a caller makes them the
// resources that dialogs and menus are built from.

// Loads the plug-in's resources into the host's registry; true when they are in place.
bool Use_Plugin_Resources();
