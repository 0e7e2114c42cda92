/*
 * Fills a stamp from stat; an empty path or a failed call gives the default stamp, so two missing
 * files compare equal.
 */
#include "host/plot/devices/file_stamp.h"

#include <sys/stat.h>

namespace host::plot {

FileStamp StampOf(const std::string& path) {
    FileStamp stamp;
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0)
        return stamp;
    stamp.exists = true;
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    stamp.size = static_cast<std::uintmax_t>(info.st_size);
    stamp.seconds = info.st_mtim.tv_sec;
    stamp.nanoseconds = info.st_mtim.tv_nsec;
    return stamp;
}

} // namespace host::plot
