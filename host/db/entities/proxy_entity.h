#pragma once
// AcDbProxyEntity: an entity of a class this host does not know, read from a drawing. It keeps its
// record's raw DXF groups (written back unchanged) and answers its original class through isA(), so
// that isA()->dxfName() is the record's name (e.g. "TCH_TEXT") while isKindOf(AcDbProxyEntity::desc())
// holds. The texts of its proxy graphics, handed over by the reader, are what it draws and explodes into.

#include "host/base/cstring.h"
#include "host/db/dxf_tag.h"
#include "host/db/entity.h"
#include "host/ge/point3d.h"

#include <vector>

class AcDbProxyEntity : public AcDbEntity {
public:
    // isA() answers the original class (AcDbProxyEntity's descriptor before setOriginalClass).
    ACRX_DECLARE_MEMBERS(AcDbProxyEntity);
    // At most this many graphics texts are kept.
    static constexpr size_t kMaxGraphicsTexts = 100000;

    // One text of the proxy graphics.
    struct GraphicsText {
        CString text;
        AcGePoint3d position;
        AcGeVector3d normal = AcGeVector3d::kZAxis;
        double height = 1.0;
        double rotation = 0.0;
        double widthFactor = 1.0;
    };

    AcDbProxyEntity() = default;
    AcRxObject* clone() const override { return new AcDbProxyEntity(*this); }

    // The original class: its C++ name, DXF record name and application (from the CLASSES section).
    // eInvalidInput for an empty DXF name.
    Acad::ErrorStatus setOriginalClass(const ACHAR* className, const ACHAR* dxfName,
                                       const ACHAR* appName = L"");
    const ACHAR* originalClassName() const;
    const ACHAR* originalDxfName() const;
    int proxyFlags() const { return mProxyFlags; }
    void setProxyFlags(int flags) { mProxyFlags = flags; }

    const host::DxfTagList& rawTags() const { return mTags; }
    void setRawTags(host::DxfTagList tags);

    const std::vector<GraphicsText>& graphicsTexts() const { return mTexts; }
    // Texts that are empty or not finite are dropped; eExcessiveItemCount beyond kMaxGraphicsTexts (the
    // first ones are kept).
    Acad::ErrorStatus setGraphicsTexts(std::vector<GraphicsText> texts);

protected:
    AcDbProxyEntity(const AcDbProxyEntity&) = default;
    // Moves the graphics texts; the raw groups stay as read.
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;
    // The union of the graphics texts' boxes; eInvalidExtents without texts.
    Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override;
    // One AcDbText per graphics text, with the proxy's properties.
    Acad::ErrorStatus subExplode(AcDbVoidPtrArray& entitySet) const override;
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* wd) override;
    void subList() const override;

private:
    AcRxClass* mClass = nullptr; // owned by the table of foreign classes, which lives for the process
    int mProxyFlags = 0;
    host::DxfTagList mTags;
    std::vector<GraphicsText> mTexts;
};
