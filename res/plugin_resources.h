#pragma once
// The plug-in's resources outside the module loader: a program that carries the plug-in's code
// itself (the tests) attaches them to a module handle of its choice, usually its own.

#include <string>

// Reads the plug-in's resource scripts as the resources of `instance`; false with the reason when
// they cannot be read.
bool Attach_Plugin_Resources(void* instance, std::string* error = nullptr);
