/*
 * Keeps images as a definition object, holding the file path and pixel size, and as entities that
 * refer to it by id and place it with an origin and two edge vectors. load() probes the file and
 * records its size and type, without keeping pixels. The outline turns clip points into world
 * points by dividing them by the clip frame's size, and measuring and drawing both start from it.
 * A wipeout reuses this: it derives the origin, edges and clip polygon from a planar outline and
 * draws the result filled.
 */
#include "host/db/entities/raster_image.h"

#include "host/db/database.h"
#include "host/db/dictionary.h"
#include "host/db/entities/curve_math.h"
#include "host/db/entities/image_probe.h"
#include "host/db/entities/list_output.h"
#include "host/db/entities/plane.h"
#include "host/db/open.h"
#include "host/os/read_file.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

ACRX_HOST_DEFINE_MEMBERS(AcDbRasterImageDef, AcDbObject, L"IMAGEDEF")
ACRX_HOST_DEFINE_MEMBERS(AcDbRasterImage, AcDbEntity, L"IMAGE")
ACRX_HOST_DEFINE_MEMBERS(AcDbWipeout, AcDbRasterImage, L"WIPEOUT")

namespace {

constexpr const ACHAR* kImageDictionary = L"ACAD_IMAGE_DICT";
// Clip boundaries with more points are refused.
constexpr int kMaxClipPoints = 100000;

bool Finite(const AcGeVector3d& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

// ---- AcDbRasterImageDef

Acad::ErrorStatus AcDbRasterImageDef::createImageDictionary(AcDbDatabase* db, AcDbObjectId& dictionaryId) {
    // Set to null first, so that a null database does not leave the caller with an old id.
    dictionaryId = AcDbObjectId::kNull;
    if (db == nullptr)
        return Acad::eNullObjectPointer;
    dictionaryId = host::NamedDictionary(*db, kImageDictionary);
    return dictionaryId.isNull() ? Acad::eNoDatabase : Acad::eOk;
}

AcDbObjectId AcDbRasterImageDef::imageDictionary(AcDbDatabase* db) {
    AcDbDictionary* named = nullptr;
    if (db == nullptr || db->getNamedObjectsDictionary(named, AcDb::kForRead) != Acad::eOk)
        return AcDbObjectId::kNull;
    AcDbObjectId id;
    // A failed lookup gives a null id, not an error, and the named objects dictionary is closed in
    // either case.
    if (named->getAt(kImageDictionary, id) != Acad::eOk)
        id = AcDbObjectId::kNull;
    named->close();
    return id;
}

Acad::ErrorStatus AcDbRasterImageDef::setSourceFileName(const ACHAR* path) {
    if (path == nullptr)
        return Acad::eNullObjectPointer;
    assertWriteEnabled();
    mSource = path;
    // The size and type of the former file stay until load() succeeds; only the loaded flag tells
    // that they may not fit the new path.
    mLoaded = false;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbRasterImageDef::load() {
    const std::string path = mSource.ToUtf8();
    struct stat info {};
    // Anything but a regular file, such as a directory or a pipe, counts as not found, and is
    // turned away before it is opened.
    if (path.empty() || stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return Acad::eFileNotFound;
    // The file is opened once just to tell a file that may not be read (eFileAccessErr) from one
    // whose content is not a usable image (eInvalidInput below).
    if (const int fd = host::os::OpenFileForReading(path); fd >= 0)
        ::close(fd);
    else
        return Acad::eFileAccessErr;
    host::ent::ImageInfo image;
    if (!host::ent::ProbeImageFile(path, image) || !host::ent::ImageFileReadsWhole(path))
        return Acad::eInvalidInput;
    // Members change only from here on, so a failed load keeps the earlier size, type and loaded
    // flag.
    assertWriteEnabled();
    mSize = AcGeVector2d(image.width, image.height);
    mFileType = image.format == host::ent::ImageFormat::kPng    ? L"PNG"
                : image.format == host::ent::ImageFormat::kJpeg ? L"JPG"
                                                                : L"BMP";
    mLoaded = true;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbRasterImageDef::unload(Adesk::Boolean) {
    assertWriteEnabled();
    // The size and type remain, so an image that refers to this definition can still work out its
    // outline.
    mLoaded = false;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbRasterImageDef::setStoredSize(const AcGeVector2d& pixels) {
    // Zero is accepted. The test is written as a negated range so that NaN fails it too.
    if (!(pixels.x >= 0.0 && pixels.y >= 0.0 && std::isfinite(pixels.x) && std::isfinite(pixels.y)))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mSize = pixels;
    return Acad::eOk;
}

// ---- AcDbRasterImage

Acad::ErrorStatus AcDbRasterImage::setImageDefId(AcDbObjectId imageDefId) {
    assertWriteEnabled();
    mDefId = imageDefId;
    return Acad::eOk;
}

Adesk::Boolean AcDbRasterImage::setOrientation(const AcGePoint3d& origin, const AcGeVector3d& u,
                                               const AcGeVector3d& v) {
    // The cross product is compared with the product of the lengths, so the limit is on the sine
    // of the angle between the edges and does not depend on the image's size. Parallel edges would
    // leave a picture without area. A refusal keeps the old placement.
    if (!Finite(origin.asVector()) || !Finite(u) || !Finite(v) || u.isZeroLength() || v.isZeroLength() ||
        u.crossProduct(v).length() <= 1e-12 * u.length() * v.length())
        return false;
    assertWriteEnabled();
    mOrigin = origin;
    mU = u;
    mV = v;
    return true;
}

void AcDbRasterImage::getOrientation(AcGePoint3d& origin, AcGeVector3d& u, AcGeVector3d& v) const {
    origin = mOrigin;
    u = mU;
    v = mV;
}

void AcDbRasterImage::getVertices(AcGePoint3dArray& vertices) const {
    // These are the corners of the whole image, whatever the clip, and the first one is not
    // repeated at the end.
    vertices.removeAll();
    vertices.append(mOrigin);
    vertices.append(mOrigin + mU);
    vertices.append(mOrigin + mU + mV);
    vertices.append(mOrigin + mV);
}

Acad::ErrorStatus AcDbRasterImage::setDisplayOpt(ImageDisplayOpt option, Adesk::Boolean value) {
    assertWriteEnabled();
    // Options are bits of one mask, so switching one leaves the others as they were.
    mDisplay = value ? (mDisplay | option) : (mDisplay & ~option);
    return Acad::eOk;
}

Adesk::Boolean AcDbRasterImage::isSetDisplayOpt(ImageDisplayOpt option) const {
    return (mDisplay & option) != 0;
}

Acad::ErrorStatus AcDbRasterImage::setClipInverted(bool inverted) {
    assertWriteEnabled();
    mClipInverted = inverted;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbRasterImage::setClipBoundary(ClipBoundaryType type, const AcGePoint2dArray& points) {
    if (points.length() > kMaxClipPoints)
        return Acad::eExcessiveItemCount;
    // outline() depends on these counts: it reads exactly two opposite corners of a rectangle, and
    // callers that close the outline need it not to be empty.
    if ((type == kRect && points.length() != 2) || (type == kPoly && points.length() < 3) || type == kInvalid)
        return Acad::eInvalidInput;
    for (int i = 0; i < points.length(); ++i)
        if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y))
            return Acad::eInvalidInput;
    assertWriteEnabled();
    mClipType = type;
    mClip = points;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbRasterImage::setBrightness(Adesk::Int8 value) {
    // The range is 0 to 100, both ends included; a value outside it is refused, not clamped.
    // Contrast and fade follow the same rule.
    if (value < 0 || value > 100)
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mBrightness = value;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbRasterImage::setContrast(Adesk::Int8 value) {
    if (value < 0 || value > 100)
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mContrast = value;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbRasterImage::setFade(Adesk::Int8 value) {
    if (value < 0 || value > 100)
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mFade = value;
    return Acad::eOk;
}

AcGeVector2d AcDbRasterImage::imageSize(Adesk::Boolean) const {
    AcDbRasterImageDef* def = nullptr;
    // Without a definition that can be opened, a default-constructed size is returned instead of
    // an error.
    if (mDefId.isNull() || acdbOpenObject(def, mDefId, AcDb::kForRead) != Acad::eOk)
        return {};
    const AcGeVector2d size = def->size();
    def->close();
    return size;
}

AcGeVector2d AcDbRasterImage::clipFrameSize() const {
    return imageSize();
}

std::vector<AcGePoint3d> AcDbRasterImage::outline() const {
    const AcGeVector2d frame = clipFrameSize();
    // Without a clip, or without a positive frame size to divide by, the outline falls back to the
    // whole image.
    if (!isClipped() || !(frame.x > 0.0 && frame.y > 0.0))
        return {mOrigin, mOrigin + mU, mOrigin + mU + mV, mOrigin + mV};
    // Clip coordinates become fractions of the two edges. In a 200 by 100 frame, a rectangle from
    // (50,25) to (150,75) covers 0.25 to 0.75 of both mU and mV.
    auto toWorld = [&](double px, double py) { return mOrigin + mU * (px / frame.x) + mV * (py / frame.y); };
    if (mClipType == kRect) {
        const AcGePoint2d& a = mClip[0];
        const AcGePoint2d& b = mClip[1];
        // The corners go around the rectangle, so the two given points end up opposite each other.
        return {toWorld(a.x, a.y), toWorld(b.x, a.y), toWorld(b.x, b.y), toWorld(a.x, b.y)};
    }
    std::vector<AcGePoint3d> pts;
    for (int i = 0; i < mClip.length(); ++i)
        pts.push_back(toWorld(mClip[i].x, mClip[i].y));
    return pts;
}

Acad::ErrorStatus AcDbRasterImage::subTransformBy(const AcGeMatrix3d& xform) {
    // Non-uniform scaling is no obstacle here, since a parallelogram stays one. The clip needs no
    // change either, being stored relative to the edges.
    if (const Acad::ErrorStatus es = host::ent::CheckTransform(xform); es != Acad::eOk)
        return es;
    assertWriteEnabled();
    mOrigin.transformBy(xform);
    mU = xform * mU;
    mV = xform * mV;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbRasterImage::subGetGeomExtents(AcDbExtents& extents) const {
    extents = AcDbExtents();
    for (const AcGePoint3d& p : outline())
        extents.addPoint(p);
    return Acad::eOk;
}

Adesk::Boolean AcDbRasterImage::subWorldDraw(AcGiWorldDraw* wd) {
    if (wd == nullptr)
        return false;
    // A hidden image counts as drawn: true is returned with nothing sent.
    if (!isSetDisplayOpt(kShow))
        return true;
    std::vector<AcGePoint3d> pts = outline();
    // A polyline does not close itself, so the first point is repeated.
    pts.push_back(pts.front());
    return wd->geometry().polyline(static_cast<Adesk::UInt32>(pts.size()), pts.data());
}

void AcDbRasterImage::subList() const {
    host::ent::ListPoint("原点:", mOrigin);
    host::ent::ListValue("宽度:", mU.length());
    host::ent::ListValue("高度:", mV.length());
}

// ---- AcDbWipeout

Acad::ErrorStatus AcDbWipeout::setFrom(const AcGePoint2dArray& points, const AcGeVector3d& normal) {
    if (points.length() > kMaxClipPoints)
        return Acad::eExcessiveItemCount;
    if (normal.isZeroLength())
        return Acad::eInvalidInput;
    std::vector<AcGePoint2d> pts;
    for (int i = 0; i < points.length(); ++i) {
        if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y))
            return Acad::eInvalidInput;
        // Repeated neighbours are dropped, and below also a last point that closes the outline, so
        // that the count of three is of distinct steps around the shape.
        if (pts.empty() || !pts.back().isEqualTo(points[i]))
            pts.push_back(points[i]);
    }
    if (pts.size() > 1 && pts.front().isEqualTo(pts.back()))
        pts.pop_back();
    host::ent::Box2d box;
    for (const AcGePoint2d& p : pts)
        box.add(p);
    const double w = box.maxX - box.minX, h = box.maxY - box.minY;
    // The area is measured against the bounding box, which makes the limit independent of scale.
    // It turns away points on a slanted line, whose box has both width and height.
    if (pts.size() < 3 || !(w > 0.0 && h > 0.0) || std::abs(host::ent::SignedArea(pts)) <= 1e-12 * w * h)
        return Acad::eInvalidInput;
    const AcGeVector3d n = normal.normal();
    // The points are coordinates in the plane of the normal at elevation zero. The box's lower
    // left corner becomes the origin and its sides the edge vectors.
    const AcGePoint3d origin = host::ent::ToWorld(n, AcGePoint3d(box.minX, box.minY, 0.0));
    const AcGeVector3d u = host::ent::ToWorld(n, AcGePoint3d(box.maxX, box.minY, 0.0)) - origin;
    const AcGeVector3d v = host::ent::ToWorld(n, AcGePoint3d(box.minX, box.maxY, 0.0)) - origin;
    AcGePoint2dArray clip;
    // The clip is stored in fractions of the box: for a box from (2,1) to (6,3), the point (5,2)
    // becomes (0.75,0.5).
    for (const AcGePoint2d& p : pts)
        clip.append(AcGePoint2d((p.x - box.minX) / w, (p.y - box.minY) / h));
    setOrientation(origin, u, v);
    setDisplayOpt(kClip, true);
    return setClipBoundary(kPoly, clip);
}

void AcDbWipeout::getVertices(AcGePoint3dArray& vertices) const {
    vertices.removeAll();
    // Unlike the image's own version, this follows the clip and returns a closed run, with the
    // first point repeated.
    const std::vector<AcGePoint3d> pts = outline();
    for (const AcGePoint3d& p : pts)
        vertices.append(p);
    if (!pts.empty())
        vertices.append(pts.front());
}

Adesk::Boolean AcDbWipeout::subWorldDraw(AcGiWorldDraw* wd) {
    if (wd == nullptr)
        return false;
    const std::vector<AcGePoint3d> pts = outline();
    // The fill is switched on for this polygon alone and set to never afterwards, so that later
    // geometry drawn with these traits is not filled. The polygon call takes the outline without a
    // repeated first point.
    wd->subEntityTraits().setFillType(kAcGiFillAlways);
    const Adesk::Boolean ok = wd->geometry().polygon(static_cast<Adesk::UInt32>(pts.size()), pts.data());
    wd->subEntityTraits().setFillType(kAcGiFillNever);
    return ok;
}

void AcDbWipeout::subList() const {
    for (const AcGePoint3d& p : outline())
        host::ent::ListPoint("边界点", p);
}
