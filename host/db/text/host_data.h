#pragma once
// Finds the data files the host ships (line type files, the font map).

#include <optional>
#include <string>
#include <string_view>

namespace host::text {

// The host's data folder: the environment variable QUORLIN_HOST_DATA_DIR when set and not empty,
// else the folder "data" beside the running program (the build and an installed host put it
// there, so the host keeps working when moved); empty when neither exists.
std::string HostDataDir();

// The path of a data file. A name holding a '/' is taken as a path and answered when the file
// exists; a plain name is looked up in the data folder, its case not counting (as Windows would).
std::optional<std::string> FindHostDataFile(std::string_view fileName);

} // namespace host::text
