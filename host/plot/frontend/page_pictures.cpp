#include "host/plot/frontend/page_pictures.h"

#include "host/db/entities/image_probe.h"
#include "host/db/entities/raster_image.h"
#include "host/db/open.h"
#include "host/db/work_budget.h"
#include "host/os/read_file.h"
#include "host/plot/frontend/clip.h"
#include "host/plot/frontend/image_file.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace host::plot {

namespace {

enum class Lies { Within, Without, Across };

double Length(const std::vector<LinePiece>& pieces) {
    double length = 0;
    for (const LinePiece& piece : pieces)
        for (std::size_t i = 1; i < piece.points.size(); ++i)
            length += std::hypot(piece.points[i].x - piece.points[i - 1].x,
                                 piece.points[i].y - piece.points[i - 1].y);
    return length;
}

// A region that is a rectangle along the page's axes (the plot window, a viewport), as its box.
bool AxisRectangle(const std::vector<PagePoint>& polygon, PagePoint& low, PagePoint& high) {
    if (polygon.size() != 4)
        return false;
    for (std::size_t i = 0; i < 4; ++i) {
        const PagePoint& a = polygon[i];
        const PagePoint& b = polygon[(i + 1) % 4];
        if (a.x != b.x && a.y != b.y)
            return false;
    }
    low = {std::min({polygon[0].x, polygon[1].x, polygon[2].x}),
           std::min({polygon[0].y, polygon[1].y, polygon[2].y})};
    high = {std::max({polygon[0].x, polygon[1].x, polygon[2].x}),
            std::max({polygon[0].y, polygon[1].y, polygon[2].y})};
    return low.x < high.x && low.y < high.y;
}

// How the picture lies against what the region keeps: its outline's pieces the region keeps (as a
// line's, exactly) tell, and a corner of the region inside the picture cuts it too. A picture
// wholly inside a rectangle along the axes is told at once (the copies of a picture in the plot
// window).
Lies LiesAgainst(const std::vector<PagePoint>& corners, const std::shared_ptr<const ClipArea>& area) {
    const PageClipRegion& region = area->region();
    if (region.polygon.size() < 3)
        return region.inverted ? Lies::Within : Lies::Without;
    PagePoint low, high;
    if (!region.inverted && AxisRectangle(region.polygon, low, high) &&
        std::ranges::all_of(corners, [&](const PagePoint& p) {
            return p.x >= low.x - kClipEdgeToleranceMm && p.x <= high.x + kClipEdgeToleranceMm &&
                   p.y >= low.y - kClipEdgeToleranceMm && p.y <= high.y + kClipEdgeToleranceMm;
        }))
        return Lies::Within;
    // Each corner of the region tested against each side of the picture, twice.
    host::SpendCurrentWork(kClipEdgeWork * 2 * corners.size() * area->countedEdges());
    for (const PagePoint& p : region.polygon)
        if (PointInPolygon(corners, p) && !OnBoundary(corners, p))
            return Lies::Across;
    std::vector<PagePoint> outline = corners;
    outline.push_back(corners.front());
    const double kept = Length(ClipLine(outline, PageClips({area})));
    if (kept == 0)
        return Lies::Without;
    const double whole = Length({{outline, 0}});
    return kept >= whole * (1 - 1e-12) ? Lies::Within : Lies::Across;
}

} // namespace

std::optional<std::vector<PageClipRegion>> PictureClips(const std::vector<PagePoint>& corners,
                                                        const PageClips& clips) {
    std::vector<PageClipRegion> cutting;
    for (const std::shared_ptr<const ClipArea>& area : clips.areas()) {
        switch (LiesAgainst(corners, area)) {
        case Lies::Without:
            return std::nullopt;
        case Lies::Across:
            cutting.push_back(area->region());
            break;
        case Lies::Within:
            break;
        }
    }
    return cutting;
}

const PagePictures::Picture& PagePictures::picture(AcDbObjectId definition, std::size_t room,
                                                   const PageMemory& memory) {
    if (const auto found = mPictures.find(definition); found != mPictures.end())
        return found->second;
    AcDbRasterImageDef* def = nullptr;
    if (acdbOpenObject(def, definition, AcDb::kForRead) != Acad::eOk)
        return mPictures.emplace(definition, Picture{Read::NoDefinition, {}, {}}).first->second;
    const std::string path = pathOf(CString(def->sourceFileName()).ToUtf8());
    def->close();
    return mPictures.emplace(definition, read(path, room, memory)).first->second;
}

PagePictures::Picture PagePictures::read(const std::string& path, std::size_t room,
                                         const PageMemory& memory) const {
    Picture picture{Read::Unreadable, path, {}};
    host::ent::ImageInfo info;
    if (!host::ent::ProbeImageFile(path, info))
        return picture;
    // The pixels as the page counts them, and the decoder's own copy of them, before the file is
    // read: a picture that cannot fit is not read at all.
    const std::size_t pixels = memory.pictureBytes(info.width, info.height);
    const std::size_t decoding = DecodingBytes(info);
    if (pixels > room || decoding > room - pixels) {
        picture.read = Read::NoRoom;
        return picture;
    }
    const std::size_t fileRoom = room - pixels - decoding;
    std::string bytes;
    host::os::ReadError error = host::os::ReadError::None;
    if (!host::os::ReadWholeFile(path, std::min<std::size_t>(fileRoom, kMaxImageFileBytes), bytes, &error)) {
        if (error == host::os::ReadError::TooLarge && fileRoom < static_cast<std::size_t>(kMaxImageFileBytes))
            picture.read = Read::NoRoom;
        return picture;
    }
    PagePixels decoded;
    if (!DecodeImageBytes(bytes, decoded))
        return picture;
    picture.read = Read::Decoded;
    picture.pixels = std::make_shared<const PagePixels>(std::move(decoded));
    return picture;
}

std::string PagePictures::pathOf(const std::string& stored) const {
    std::error_code error;
    const std::filesystem::path path(stored);
    if (path.is_absolute() || std::filesystem::exists(path, error))
        return stored;
    const ACHAR* drawing = nullptr;
    if (mDb.getFilename(drawing) != Acad::eOk || drawing == nullptr)
        return stored;
    const std::filesystem::path beside =
        std::filesystem::path(CString(drawing).ToUtf8()).parent_path() / path;
    return std::filesystem::exists(beside, error) ? beside.string() : stored;
}

} // namespace host::plot
