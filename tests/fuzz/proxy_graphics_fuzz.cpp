// Decodes arbitrary bytes as a proxy-graphics stream and hands the result to a proxy, which measures,
// moves and explodes it: none of it may crash, leak or read out of bounds.

#include "host/db/dxf/proxy_graphics.h"
#include "host/db/entities/proxy_entity.h"
#include "host/ge/matrix3d.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    host::dxf::ProxyGraphics graphics = host::dxf::DecodeProxyGraphics(bytes, {});
    AcDbProxyEntity proxy;
    proxy.setGraphicsTexts(std::move(graphics.texts));
    proxy.setGraphicsShapes(std::move(graphics.shapes));
    AcDbExtents extents;
    proxy.getGeomExtents(extents);
    proxy.transformBy(AcGeMatrix3d::rotation(0.5, AcGeVector3d::kZAxis));
    AcDbVoidPtrArray pieces;
    proxy.explode(pieces);
    for (int i = 0; i < pieces.length(); ++i)
        delete static_cast<AcDbEntity*>(pieces[i]);
    return 0;
}
