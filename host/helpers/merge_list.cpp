#include "host/helpers/merge_list.h"

#include "host/os/read_file.h"

#include <charconv>
#include <sstream>

namespace host::helpers {
namespace {

bool NextLine(std::istream& in, std::string& line) {
    if (!std::getline(in, line))
        return false;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

} // namespace

bool ReadMergeList(const std::string& path, std::string& target, std::vector<MergePage>& pages,
                   std::string& error) {
    std::string bytes;
    host::os::ReadError why = host::os::ReadError::None;
    if (!host::os::ReadWholeFile(path, kMaxMergeListBytes, bytes, &why)) {
        error = host::os::ReadErrorMessage(why, path);
        return false;
    }
    std::istringstream in(std::move(bytes));
    std::string line;
    if (!NextLine(in, target)) {
        error = path + " is empty";
        return false;
    }
    if (target.rfind("\xEF\xBB\xBF", 0) == 0)
        target.erase(0, 3);
    long count = 0;
    if (!NextLine(in, line)) {
        error = path + " has no page count";
        return false;
    }
    const auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), count);
    if (ec != std::errc() || end != line.data() + line.size() || count < 1 || count > kMaxMergePages) {
        error = path + ": bad page count \"" + line + "\"";
        return false;
    }
    pages.clear();
    for (long k = 0; k < count; ++k) {
        MergePage page;
        if (!NextLine(in, page.path) || !NextLine(in, page.title)) {
            error = path + " ends before page " + std::to_string(k + 1);
            return false;
        }
        pages.push_back(std::move(page));
    }
    if (target.empty()) {
        error = path + " names no target";
        return false;
    }
    return true;
}

} // namespace host::helpers
