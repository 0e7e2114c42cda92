#pragma once
// The console's "::view WIDTH HEIGHT FILE" line: the current view drawn as the window's view draws
// it, WIDTH x HEIGHT pixels, into the PNG file FILE (written safely), and what that drawing left
// out told on the command line as the window tells it. The drawing runs outside any command.

#include <string>
#include <string_view>

namespace host {
class EditorHost;
}

namespace host::app {

// Draws the view for the line's arguments; answers an empty string, or what was wrong with the
// arguments, the drawing (memory ran out) or the file.
std::string DrawViewToFile(EditorHost& host, std::string_view args);

} // namespace host::app
