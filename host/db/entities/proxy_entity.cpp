/*
 * Stands in for entities whose class the host does not know, answering isA() with a descriptor
 * made from the original names. Setters first cut and filter the proxy graphics, then store them.
 * Measuring, exploding and drawing each build fresh text and curve entities from what was stored,
 * through MakePieces. When a dimension block is set, those three operations take the placed block
 * instead. Transforms act on the stored graphics and on the block's accumulated matrix, and commit
 * only once every part has accepted them.
 */
#include "host/db/entities/proxy_entity.h"

#include "host/base/code_page.h"
#include "host/db/entities/circle.h"
#include "host/db/entities/drawn_parts.h"
#include "host/db/entities/list_output.h"
#include "host/db/entities/old_polyline.h"
#include "host/db/entities/placed_block.h"
#include "host/db/entities/plane.h"
#include "host/db/entities/text.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <numbers>
#include <string>

AcRxClass* AcDbProxyEntity::gpDesc = nullptr;

AcRxClass* AcDbProxyEntity::desc() {
    if (gpDesc == nullptr)
        gpDesc = host::RegisterBuiltinClass(L"AcDbProxyEntity", AcDbEntity::desc(), L"ACAD_PROXY_ENTITY",
                                            &AcDbProxyEntity::pseudoConstructor);
    return gpDesc;
}

AcRxObject* AcDbProxyEntity::pseudoConstructor() {
    return new AcDbProxyEntity();
}

void AcDbProxyEntity::rxInit() {
    desc();
}

void AcDbProxyEntity::rxInit(AppNameChangeFuncPtr) {
    desc();
}

// Until setOriginalClass has run, the proxy answers with its own descriptor, so isA() has a class
// to return at any time.
AcRxClass* AcDbProxyEntity::isA() const {
    return mClass != nullptr ? mClass : desc();
}

namespace {

// Descriptors of foreign classes, children of AcDbProxyEntity, kept out of the class registry so that
// the reader never takes them for classes it can build.
AcRxClass* ForeignClass(const std::wstring& className, const std::wstring& dxfName,
                        const std::wstring& appName) {
    // The table is shared by the whole process, so lookup and insertion happen under one lock.
    static std::mutex mutex;
    static std::map<std::wstring, std::unique_ptr<AcRxClass>> classes;
    const std::lock_guard<std::mutex> lock(mutex);
    // The line feeds keep the three names apart: without them "AB" + "C" and "A" + "BC" would
    // share a key. Equal names give the same descriptor again, and entries are not erased, so
    // proxies and their copies can hold the plain pointer.
    auto& slot = classes[className + L'\n' + dxfName + L'\n' + appName];
    if (!slot)
        slot = std::make_unique<AcRxClass>(className, AcDbProxyEntity::desc(), 0, 0, 0, nullptr, dxfName,
                                           appName);
    return slot.get();
}

bool Finite(const AcGePoint3d& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

bool Finite(const AcGeVector3d& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The caller owns the result. The colour is left out: MakePieces adds it, while
// GraphicsText::transformBy needs only the geometry.
AcDbText* MakeText(const AcDbProxyEntity::GraphicsText& piece) {
    auto* text = new AcDbText(piece.position, piece.text.GetString(), AcDbObjectId::kNull, piece.height,
                              piece.rotation);
    text->setNormal(piece.normal);
    text->setWidthFactor(piece.widthFactor);
    text->setOblique(piece.oblique);
    return text;
}

// A colour of the graphics stream (1..255) replaces the proxy's own.
void ApplyColor(AcDbEntity& piece, Adesk::UInt16 colorIndex) {
    // 0 and 256, the default of a piece, leave the colour already copied from the proxy.
    if (colorIndex >= 1 && colorIndex <= 255)
        piece.setColorIndex(colorIndex);
}

// Only the fields its kind uses are tested, so a point run passes with a zero radius. Both
// setGraphicsShapes and makeEntity rely on this test.
bool IsUsable(const AcDbProxyEntity::GraphicsShape& shape) {
    using Kind = AcDbProxyEntity::GraphicsShape::Kind;
    if (shape.kind == Kind::kPolyline || shape.kind == Kind::kPolygon)
        return shape.points.size() >= 2 && std::all_of(shape.points.begin(), shape.points.end(),
                                                       [](const AcGePoint3d& p) { return Finite(p); });
    const bool round = Finite(shape.center) && shape.radius > 0.0 && std::isfinite(shape.radius) &&
                       Finite(shape.normal) && !shape.normal.isZeroLength();
    if (shape.kind == Kind::kCircle)
        return round;
    // The sign of the sweep is free, since makeEntity handles both directions, but a zero sweep
    // leaves no arc.
    return round && Finite(shape.startVector) && !shape.startVector.isZeroLength() &&
           std::isfinite(shape.sweep) && shape.sweep != 0.0;
}

// The pieces of the graphics, texts first, with the proxy's properties.
std::vector<std::unique_ptr<AcDbEntity>> MakePieces(const AcDbProxyEntity& proxy) {
    std::vector<std::unique_ptr<AcDbEntity>> pieces;
    for (const auto& piece : proxy.graphicsTexts()) {
        pieces.emplace_back(MakeText(piece));
        // The proxy's properties go on first; in the other order they would overwrite the piece's
        // own colour.
        pieces.back()->setPropertiesFrom(&proxy);
        ApplyColor(*pieces.back(), piece.colorIndex);
    }
    for (const auto& shape : proxy.graphicsShapes())
        if (AcDbEntity* entity = shape.makeEntity()) {
            pieces.emplace_back(entity);
            entity->setPropertiesFrom(&proxy);
            ApplyColor(*entity, shape.colorIndex);
        }
    return pieces;
}

} // namespace

Acad::ErrorStatus AcDbProxyEntity::setOriginalClass(const ACHAR* className, const ACHAR* dxfName,
                                                    const ACHAR* appName) {
    // The DXF name is the one name that is required: it also serves as the class name when that is
    // null or empty. A null application name becomes an empty string, because a std::wstring
    // cannot be built from a null pointer.
    if (dxfName == nullptr || *dxfName == 0)
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mClass = ForeignClass(className != nullptr && *className != 0 ? className : dxfName, dxfName,
                          appName != nullptr ? appName : L"");
    return Acad::eOk;
}

const ACHAR* AcDbProxyEntity::originalClassName() const {
    return isA()->name();
}

const ACHAR* AcDbProxyEntity::originalDxfName() const {
    return isA()->dxfName();
}

void AcDbProxyEntity::setRawTags(host::DxfTagList tags) {
    assertWriteEnabled();
    mTags = std::move(tags);
}

Acad::ErrorStatus AcDbProxyEntity::setGraphicsTexts(std::vector<GraphicsText> texts) {
    // The limit is applied before the filter. With 100001 texts, the first of them empty, the last
    // is cut and the empty one dropped, so 99999 are stored. The error then reports the cut, not a
    // refusal: the remaining texts are still set.
    const bool tooMany = texts.size() > kMaxGraphicsTexts;
    if (tooMany)
        texts.resize(kMaxGraphicsTexts);
    // Sizes are tested as !(x > 0.0 && ...) so that a NaN, for which every comparison is false, is
    // dropped as well.
    std::erase_if(texts, [](const GraphicsText& t) {
        return t.text.IsEmpty() || !Finite(t.position) || !(t.height > 0.0 && std::isfinite(t.height)) ||
               !std::isfinite(t.rotation) || !(t.widthFactor > 0.0 && std::isfinite(t.widthFactor)) ||
               t.normal.isZeroLength();
    });
    assertWriteEnabled();
    mTexts = std::move(texts);
    return tooMany ? Acad::eExcessiveItemCount : Acad::eOk;
}

Acad::ErrorStatus AcDbProxyEntity::setGraphicsShapes(std::vector<GraphicsShape> shapes) {
    // Works as in setGraphicsTexts: cut first, filter second, and store the rest even when
    // eExcessiveItemCount is returned.
    const bool tooMany = shapes.size() > kMaxGraphicsShapes;
    if (tooMany)
        shapes.resize(kMaxGraphicsShapes);
    std::erase_if(shapes, [](const GraphicsShape& shape) { return !IsUsable(shape); });
    assertWriteEnabled();
    mShapes = std::move(shapes);
    return tooMany ? Acad::eExcessiveItemCount : Acad::eOk;
}

AcDbObjectId AcDbProxyEntity::dimBlockId() const {
    return mDimBlock ? mDimBlock->id : AcDbObjectId::kNull;
}

Acad::ErrorStatus AcDbProxyEntity::setDimBlock(AcDbObjectId blockId, const AcGePoint3d& position) {
    if (!Finite(position))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    // A new placement starts with no moves, so calling this again discards transforms gathered
    // since the last call.
    mDimBlock =
        std::make_shared<const DimensionBlock>(DimensionBlock{blockId, position, AcGeMatrix3d::kIdentity});
    return Acad::eOk;
}

Acad::ErrorStatus AcDbProxyEntity::replaceDimBlockId(AcDbObjectId blockCopyId) {
    if (!mDimBlock)
        return Acad::eNotApplicable;
    assertWriteEnabled();
    // Copies of the proxy may share the present record, so a new one is made and theirs keeps the
    // old block. Position and moves carry over.
    mDimBlock = std::make_shared<const DimensionBlock>(
        DimensionBlock{blockCopyId, mDimBlock->position, mDimBlock->moved});
    return Acad::eOk;
}

AcGeMatrix3d AcDbProxyEntity::blockPlacement() const {
    if (!mDimBlock)
        return AcGeMatrix3d::kIdentity;
    // The right-hand factor acts first. With position (10,0,0) and a later scaling by 2 about the
    // world origin, block point (1,0,0) goes to (11,0,0) and then to (22,0,0).
    return mDimBlock->moved * AcGeMatrix3d::translation(mDimBlock->position.asVector());
}

AcGeMatrix3d AcDbProxyEntity::blockMoved() const {
    if (!mDimBlock)
        return AcGeMatrix3d::kIdentity;
    // The block is placed at the position read again after a save: its contents take the moves as
    // seen from there.
    const AcGeVector3d offset = mDimBlock->position.asVector();
    // Placing this result at the position gives blockPlacement() again, as the two translations
    // cancel. With position (10,0,0) and a scaling by 2 about the origin, (1,0,0) goes to 11, 22
    // and back to 12 along x; placed at 10 it lands on 22.
    return AcGeMatrix3d::translation(-offset) * mDimBlock->moved * AcGeMatrix3d::translation(offset);
}

void AcDbProxyEntity::setDataRecords(std::vector<DataRecord> records) {
    assertWriteEnabled();
    mDataRecords = std::move(records);
}

void AcDbProxyEntity::setProxyRecord(bool value) {
    assertWriteEnabled();
    mProxyRecord = value;
}

Acad::ErrorStatus AcDbProxyEntity::GraphicsText::transformBy(const AcGeMatrix3d& xform) {
    // A temporary AcDbText does the work, so a graphics text moves by the same rules as a real
    // one. The fields are read back only after success; a refused transform leaves them alone.
    const std::unique_ptr<AcDbText> text(MakeText(*this));
    if (const Acad::ErrorStatus es = text->transformBy(xform); es != Acad::eOk)
        return es;
    position = text->position();
    normal = text->normal();
    height = text->height();
    rotation = text->rotation();
    widthFactor = text->widthFactor();
    oblique = text->oblique();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbProxyEntity::GraphicsShape::transformBy(const AcGeMatrix3d& xform) {
    if (kind == Kind::kPolyline || kind == Kind::kPolygon) {
        // Checked before the loop, so that a refused transform does not leave the run partly
        // moved.
        if (const Acad::ErrorStatus es = host::ent::CheckTransform(xform); es != Acad::eOk)
            return es;
        for (AcGePoint3d& p : points)
            p.transformBy(xform);
        return Acad::eOk;
    }
    double scale = 1.0;
    if (const Acad::ErrorStatus es = host::ent::CheckUniformTransform(xform, scale); es != Acad::eOk)
        return es;
    // A mirror turns the sweep around: the image arc runs counterclockwise from the old end.
    const AcGeVector3d start = kind == Kind::kArc && host::ent::IsMirroring(xform)
                                   ? AcGeVector3d(startVector).rotateBy(sweep, normal)
                                   : startVector;
    // start had to be worked out before this, from the old normal and start vector. Example: an
    // arc about Z from X sweeping 90 degrees ends at Y. Mirrored in x, it covers Y to -X, so it
    // starts at the image of Y and the sweep keeps its value and sign.
    normal = host::ent::TransformNormal(xform, normal);
    startVector = xform * start;
    center.transformBy(xform);
    radius *= scale;
    return Acad::eOk;
}

AcDbEntity* AcDbProxyEntity::GraphicsShape::makeEntity() const {
    if (!IsUsable(*this))
        return nullptr;
    switch (kind) {
    case Kind::kPolyline:
    case Kind::kPolygon: {
        AcGePoint3dArray vertices;
        for (const AcGePoint3d& p : points)
            vertices.append(p);
        return new AcDb3dPolyline(AcDb::k3dSimplePoly, vertices, kind == Kind::kPolygon);
    }
    case Kind::kCircle:
        return new AcDbCircle(center, normal, radius);
    case Kind::kArc:
        break;
    }
    // A sweep of a full turn or more, such as 7 radians, covers the whole circle; as an arc its
    // end angle would pass its start.
    if (std::abs(sweep) >= 2.0 * std::numbers::pi)
        return new AcDbCircle(center, normal, radius);
    // AcDbArc runs counterclockwise from its first angle to its second, so a negative sweep swaps
    // the ends: a start at 90 degrees with a sweep of -30 gives an arc from 60 to 90.
    const double start = host::ent::AngleInPlane(normal, startVector);
    return sweep > 0.0 ? new AcDbArc(center, normal, radius, start, start + sweep)
                       : new AcDbArc(center, normal, radius, start + sweep, start);
}

Acad::ErrorStatus AcDbProxyEntity::subTransformBy(const AcGeMatrix3d& xform) {
    if (const Acad::ErrorStatus es = host::ent::CheckTransform(xform); es != Acad::eOk)
        return es;
    // The transforms run on copies, because a later piece may refuse one that earlier pieces
    // accepted. Members change only after the last check, so a failure leaves the proxy whole.
    std::vector<GraphicsText> texts = mTexts;
    for (GraphicsText& piece : texts)
        if (const Acad::ErrorStatus es = piece.transformBy(xform); es != Acad::eOk)
            return es;
    std::vector<GraphicsShape> shapes = mShapes;
    for (GraphicsShape& shape : shapes)
        if (const Acad::ErrorStatus es = shape.transformBy(xform); es != Acad::eOk)
            return es;
    double scale = 1.0;
    // Only the verdict matters here; the scale itself is not used. The test comes before the
    // commit for the same reason as the copies.
    if (mDimBlock && !host::ent::UniformScale(xform, scale))
        return Acad::eCannotScaleNonUniformly;
    assertWriteEnabled();
    mTexts = std::move(texts);
    mShapes = std::move(shapes);
    // The new transform multiplies from the left, so it acts after the earlier ones. The record is
    // replaced, not edited, as copies may share it.
    if (mDimBlock)
        mDimBlock = std::make_shared<const DimensionBlock>(
            DimensionBlock{mDimBlock->id, mDimBlock->position, xform * mDimBlock->moved});
    return Acad::eOk;
}

Acad::ErrorStatus AcDbProxyEntity::subGetGeomExtents(AcDbExtents& extents) const {
    AcDbExtents result;
    if (mDimBlock)
        result = host::ent::PlacedBlockExtents(mDimBlock->id, blockPlacement());
    else
        for (const auto& piece : MakePieces(*this)) {
            AcDbExtents part;
            // A piece that cannot be measured is passed over, and the others still give a box.
            if (piece->getGeomExtents(part) == Acad::eOk)
                result.addExt(part);
        }
    // The caller's extents are written only on success.
    if (!result.isValid())
        return Acad::eInvalidExtents;
    extents = result;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbProxyEntity::subExplode(AcDbVoidPtrArray& entitySet) const {
    if (mDimBlock)
        return host::ent::ExplodePlacedBlock(mDimBlock->id, blockPlacement(), entitySet);
    // Ownership passes to the caller with release(). The entities are added to what the array
    // already holds, and a proxy without graphics adds nothing yet returns eOk.
    for (auto& piece : MakePieces(*this))
        entitySet.append(piece.release());
    return Acad::eOk;
}

Adesk::Boolean AcDbProxyEntity::subWorldDraw(AcGiWorldDraw* wd) {
    if (wd == nullptr)
        return false;
    if (mDimBlock)
        return host::ent::DrawPlacedBlock(mDimBlock->id, blockPlacement(), wd);
    return host::ent::DrawPieces(MakePieces(*this), wd);
}

void AcDbProxyEntity::subList() const {
    host::ent::ListText("原始类名:", WideToUtf16(isA()->dxfName()));
}
