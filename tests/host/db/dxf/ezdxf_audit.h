#pragma once
// Runs `python3 -m ezdxf audit` (Debian's interpreter and python3-ezdxf) on a file.

#include <string>

// False when Debian's python3 with ezdxf is not installed.
bool EzdxfAvailable();
// The audit's report; `clean` tells whether it found no error.
std::string EzdxfAudit(const std::string& path, bool& clean);
