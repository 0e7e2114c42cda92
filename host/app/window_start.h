#pragma once
// What the windowed host does as it starts, before the person types: the modules named on its
// command line are loaded with a new drawing, so that the drawing named is read with their
// classes; that drawing then takes the untouched new drawing's place.

#include <optional>
#include <string>
#include <vector>

namespace host {
class EditorHost;
}

namespace host::app {

// Loads `modules` and opens `drawing` (paths as given on the command line). A module or drawing
// that cannot be opened is told on the command line, a drawing as OPEN tells it (the reader's
// file, line and reason); the window still opens, on the new drawing when the drawing failed.
void StartWindowHost(EditorHost& host, const std::vector<std::string>& modules,
                     const std::optional<std::string>& drawing);

} // namespace host::app
