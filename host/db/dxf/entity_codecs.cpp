#include "host/db/dxf/entity_codecs.h"

#include "host/db/entity.h"

namespace host::dxf {
namespace {

template <typename Visit> const EntityCodec* FindCodec(Visit matches) {
    for (auto family : {CurveCodecs(), TextCodecs(), ShapeCodecs(), HatchCodecs(), AnnotationCodecs()})
        for (const EntityCodec& codec : family)
            if (matches(codec))
                return &codec;
    return nullptr;
}

} // namespace

const EntityCodec* CodecForDxfName(std::string_view dxfName) {
    return FindCodec([&](const EntityCodec& codec) { return dxfName == codec.dxfName; });
}

const EntityCodec* CodecForEntity(const AcDbEntity& entity) {
    const AcRxClass* cls = entity.isA();
    return FindCodec([&](const EntityCodec& codec) { return codec.desc() == cls; });
}

} // namespace host::dxf
