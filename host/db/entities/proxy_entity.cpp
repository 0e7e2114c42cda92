#include "host/db/entities/proxy_entity.h"

#include "host/base/code_page.h"
#include "host/db/entities/list_output.h"
#include "host/db/entities/plane.h"
#include "host/db/entities/text.h"

#include <cmath>
#include <map>
#include <memory>
#include <mutex>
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

AcRxClass* AcDbProxyEntity::isA() const {
    return mClass != nullptr ? mClass : desc();
}

namespace {

// Descriptors of foreign classes, children of AcDbProxyEntity, kept out of the class registry so that
// the reader never takes them for classes it can build.
AcRxClass* ForeignClass(const std::wstring& className, const std::wstring& dxfName,
                        const std::wstring& appName) {
    static std::mutex mutex;
    static std::map<std::wstring, std::unique_ptr<AcRxClass>> classes;
    const std::lock_guard<std::mutex> lock(mutex);
    auto& slot = classes[className + L'\n' + dxfName + L'\n' + appName];
    if (!slot)
        slot = std::make_unique<AcRxClass>(className, AcDbProxyEntity::desc(), 0, 0, 0, nullptr, dxfName,
                                           appName);
    return slot.get();
}

bool Finite(const AcGePoint3d& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

AcDbText* MakeText(const AcDbProxyEntity::GraphicsText& piece) {
    auto* text = new AcDbText(piece.position, piece.text.GetString(), AcDbObjectId::kNull, piece.height,
                              piece.rotation);
    text->setNormal(piece.normal);
    text->setWidthFactor(piece.widthFactor);
    return text;
}

} // namespace

Acad::ErrorStatus AcDbProxyEntity::setOriginalClass(const ACHAR* className, const ACHAR* dxfName,
                                                    const ACHAR* appName) {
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
    const bool tooMany = texts.size() > kMaxGraphicsTexts;
    if (tooMany)
        texts.resize(kMaxGraphicsTexts);
    std::erase_if(texts, [](const GraphicsText& t) {
        return t.text.IsEmpty() || !Finite(t.position) || !(t.height > 0.0 && std::isfinite(t.height)) ||
               !std::isfinite(t.rotation) || !(t.widthFactor > 0.0 && std::isfinite(t.widthFactor)) ||
               t.normal.isZeroLength();
    });
    assertWriteEnabled();
    mTexts = std::move(texts);
    return tooMany ? Acad::eExcessiveItemCount : Acad::eOk;
}

Acad::ErrorStatus AcDbProxyEntity::subTransformBy(const AcGeMatrix3d& xform) {
    if (const Acad::ErrorStatus es = host::ent::CheckTransform(xform); es != Acad::eOk)
        return es;
    std::vector<GraphicsText> moved = mTexts;
    for (GraphicsText& piece : moved) {
        AcDbText text(piece.position, piece.text.GetString(), AcDbObjectId::kNull, piece.height,
                      piece.rotation);
        text.setNormal(piece.normal);
        text.setWidthFactor(piece.widthFactor);
        if (const Acad::ErrorStatus es = text.transformBy(xform); es != Acad::eOk)
            return es;
        piece.position = text.position();
        piece.normal = text.normal();
        piece.height = text.height();
        piece.rotation = text.rotation();
        piece.widthFactor = text.widthFactor();
    }
    assertWriteEnabled();
    mTexts = std::move(moved);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbProxyEntity::subGetGeomExtents(AcDbExtents& extents) const {
    AcDbExtents result;
    for (const GraphicsText& piece : mTexts) {
        const std::unique_ptr<AcDbText> text(MakeText(piece));
        AcDbExtents part;
        if (text->getGeomExtents(part) == Acad::eOk)
            result.addExt(part);
    }
    if (!result.isValid())
        return Acad::eInvalidExtents;
    extents = result;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbProxyEntity::subExplode(AcDbVoidPtrArray& entitySet) const {
    for (const GraphicsText& piece : mTexts) {
        AcDbText* text = MakeText(piece);
        text->setPropertiesFrom(this);
        entitySet.append(text);
    }
    return Acad::eOk;
}

Adesk::Boolean AcDbProxyEntity::subWorldDraw(AcGiWorldDraw* wd) {
    if (wd == nullptr)
        return false;
    bool ok = true;
    for (const GraphicsText& piece : mTexts) {
        const std::unique_ptr<AcDbText> text(MakeText(piece));
        ok = text->worldDraw(wd) && ok;
    }
    return ok;
}

void AcDbProxyEntity::subList() const {
    host::ent::ListHeader(*this, "ACAD_PROXY_ENTITY");
    host::ent::ListText("Original class:", WideToUtf16(isA()->dxfName()));
}
