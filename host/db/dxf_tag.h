#pragma once
// One raw DXF group: its code and its value as text. Proxies keep their record as a list of these so
// that they are written back unchanged.

#include <string>
#include <vector>

namespace host {

struct DxfTag {
    int code = 0;
    std::string value;

    bool operator==(const DxfTag&) const = default;
};

using DxfTagList = std::vector<DxfTag>;

} // namespace host
