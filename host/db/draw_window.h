#pragma once
// The window a walk of what entities draw needs an entity drawn for: what the entity would put
// outside it is cut away by the walk's client (a page's clip, a selection's window) or cannot
// matter to it, so an entity whose drawing costs by its size (a hatch's pattern lines) may draw
// only what reaches the window. The walk (host/db/drawn_walk.h) names the window while it hands
// an entity to its client; the window holds only for what is drawn into the world draw it names,
// so a drawing made on the way for another purpose (a measuring, a clip outline) draws whole.

#include "host/ge/extents.h"

#include <functional>
#include <optional>

class AcGiWorldDraw;

namespace host {

class DrawWindowScope {
public:
    // While this lives, what is drawn into `target` needs only what reaches `window()` (x and y in
    // the coordinates it is drawn in; none: everything). The window is asked for only when an
    // entity asks.
    DrawWindowScope(const AcGiWorldDraw& target, std::function<std::optional<AcDbExtents>()> window);
    ~DrawWindowScope();
    DrawWindowScope(const DrawWindowScope&) = delete;
    DrawWindowScope& operator=(const DrawWindowScope&) = delete;

private:
    friend std::optional<AcDbExtents> DrawWindowOf(const AcGiWorldDraw* drawn);
    const AcGiWorldDraw& m_target;
    std::function<std::optional<AcDbExtents>()> m_window;
    DrawWindowScope* m_outer;
};

// The window needed of what is drawn into `drawn`: the innermost scope's, when it names `drawn`;
// none (everything is needed) otherwise. A box whose minimum lies above its maximum needs nothing.
std::optional<AcDbExtents> DrawWindowOf(const AcGiWorldDraw* drawn);

} // namespace host
