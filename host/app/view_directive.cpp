/*
 * Serves one console line that saves a picture of the current view. The arguments are checked
 * first, then the view is rendered, its notes are written to the command line, and the PNG goes to
 * the file. A failure returns its message at once, so the later steps do not run.
 */
#include "host/app/view_directive.h"

#include "host/app/directive_words.h"
#include "host/app/drawing_view.h"
#include "host/app/view_notes.h"
#include "host/ed/editor_host.h"
#include "host/os/safe_file.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <exception>

namespace host::app {

namespace {

// A side of the picture: what a screen shows at most.
constexpr int kMostPixels = 8192;

} // namespace

std::string DrawViewToFile(EditorHost& host, std::string_view args) {
    const std::optional<int> width = ParseInt(TakeWord(args));
    const std::optional<int> height = ParseInt(TakeWord(args));
    if (!width || !height || *width < 1 || *height < 1 || *width > kMostPixels || *height > kMostPixels)
        return "view takes a width and a height of 1 to " + std::to_string(kMostPixels) +
               " pixels and a file name";
    // The rest of the line is the file name and is not split further, so spaces inside it stay.
    if (args.empty())
        return "view needs a file name";
    host::plot::DrawNotes notes;
    PaintCount paint;
    QImage image;
    try {
        image = RenderCurrentView(host, *width, *height, {}, &notes, &paint);
    } catch (const std::exception& error) {
        // Out of memory, as a command that fails so: the line fails, the host goes on.
        return std::string("the view could not be drawn: ") + error.what();
    }
    // Told before the file is written, so the notes appear even when saving fails.
    for (const CString& line : ViewDrawingNotes(notes, paint))
        host.commandLine().Write(CString("\n") + line);
    // Encoded in memory first, so a picture that cannot be encoded leaves the file untouched.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return "the view's picture cannot be made";
    const std::string path(args);
    host::os::SafeWriteError error = host::os::SafeWriteError::None;
    if (!host::os::WriteFileSafely(
            path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), &error))
        return host::os::SafeWriteMessage(error, path);
    return {};
}

} // namespace host::app
