/*
 * Finds data files on disk with the error_code forms of std::filesystem, so a missing folder or
 * file gives an empty answer and not an exception. A plain name is tried as spelled first, which
 * spares the folder scan.
 */
#include "host/db/text/host_data.h"

#include "host/db/text/utf.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace host::text {

namespace fs = std::filesystem;

std::string HostDataDir() {
    if (const char* env = std::getenv("QUORLIN_HOST_DATA_DIR"); env != nullptr && *env != '\0') {
        // Taken as it stands, without a check that the folder exists.
        return env;
    }
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (ec) {
        return {};
    }
    const fs::path beside = program.parent_path() / "data";
    return fs::is_directory(beside, ec) ? beside.string() : std::string();
}

std::optional<std::string> FindHostDataFile(std::string_view fileName) {
    if (fileName.empty()) {
        return std::nullopt;
    }
    std::error_code ec;
    if (fileName.find('/') != std::string_view::npos) {
        const fs::path path{std::string(fileName)};
        if (fs::is_regular_file(path, ec)) {
            return path.string();
        }
        return std::nullopt;
    }
    const std::string dir = HostDataDir();
    if (dir.empty()) {
        return std::nullopt;
    }
    const fs::path exact = fs::path(dir) / std::string(fileName);
    if (fs::is_regular_file(exact, ec)) {
        return exact.string();
    }
    const std::string wanted = AsciiLower(fileName);
    // With ACAD.LIN on disk, a request for "acad.lin" is found here on Linux. Among names that
    // differ only in case, the directory order decides, and that is unspecified.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (AsciiLower(it->path().filename().string()) == wanted && it->is_regular_file(ec)) {
            return it->path().string();
        }
    }
    return std::nullopt;
}

} // namespace host::text
