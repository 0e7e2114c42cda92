#include "ezdxf_audit.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {
constexpr const char* kPython = "/usr/bin/python3";
}

bool EzdxfAvailable() {
    return std::filesystem::exists(kPython) &&
           std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") == 0;
}

std::string EzdxfAudit(const std::string& path, bool& clean) {
    const std::string report = path + ".audit.txt";
    const std::string command =
        std::string(kPython) + " -m ezdxf audit '" + path + "' >'" + report + "' 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(report);
    std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(report);
    clean = status == 0 && output.find("No errors found") != std::string::npos &&
            output.find("Error") == std::string::npos;
    return output;
}
