#pragma once
// The one walk of what entities draw (host/db/drawn_walk.h) as the view shows it, keeping level by
// level where a level's coordinates land in the world and the layer that layer "0" stands for
// there: an entity shows when it is visible and its layer (its reference's layer for one on layer
// "0" inside a block) is on and thawed, plotting or not. The walks of selections, of the view's
// highlight and of what a reference draws (host/ed/reference_contents.h) build on it; what is done
// with an entity that shows is theirs.

#include "host/db/drawn_walk.h"
#include "host/db/object_id.h"
#include "host/ge/extents.h"
#include "host/ge/matrix3d.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace host {

// Where a drawing as shown looks: a box, x and y in the coordinates `worldToWindow` takes the world
// to (the display's, for a selection); only what can reach it is drawn.
struct ShownWindow {
    AcGeMatrix3d worldToWindow;
    AcDbExtents box;
};

class ShownLevelsWalk : public DrawnWalk {
public:
    ShownLevelsWalk(const std::optional<ShownWindow>& window, AcDbObjectId layerZero);

protected:
    bool Shows(const AcDbEntity& entity) override;
    void EnterReference(const AcDbEntity& owner) override;
    void PlaceCopy(const AcGeMatrix3d& blockToOuter) override;
    void LeaveReference() override;
    void TooDeep(const AcDbEntity&) override {}
    std::optional<AcDbExtents> Window() override;

    // Where the current level's coordinates land in the world (none: they are the world's).
    const std::optional<AcGeMatrix3d>& ToWorld() const { return m_levels.back().toWorld; }
    // An attribute stands in the coordinates of its reference's own level: the walk of one goes
    // between these two.
    void EnterOwnerLevel() { m_levels.push_back(m_levels[m_levels.size() - 2]); }
    void LeaveOwnerLevel() { m_levels.pop_back(); }

private:
    struct Level {
        std::optional<AcGeMatrix3d> toWorld; // none: the world's own coordinates
        AcDbObjectId insertLayer;            // what layer "0" stands for; null at the top
    };

    // A layer that is on and thawed shows, plotting or not, as the view draws it.
    bool LayerShown(AcDbObjectId layer);

    std::optional<ShownWindow> m_window;
    AcDbObjectId m_layerZero;
    std::vector<Level> m_levels;
    std::map<AcDbObjectId, bool> m_layers;
};

} // namespace host
