#pragma once
// Entities: one codec per DXF entity type, each reading its record's groups into a new entity and
// writing an entity of its class back. Types without a codec are kept as proxies with their groups.

#include "host/db/dxf/record_reader.h"

#include <span>
#include <string_view>

class AcDbEntity;
class AcDbProxyEntity;
class AcRxClass;

namespace host::dxf {

struct ReadContext;
struct WriteContext;

struct EntityCodec {
    const char* dxfName;
    AcRxClass* (*desc)();
    AcDbEntity* (*create)();
    // Reads the fields of the type (the common ones are read by ReadEntity).
    bool (*read)(ReadContext& ctx, const Record& record, AcDbEntity& entity);
    // Writes the subclass markers and the fields that follow "100 AcDbEntity" and its groups.
    void (*write)(WriteContext& ctx, const AcDbEntity& entity);
    // Takes from a record that `read` kept as read what its proxy needs to draw it; null when nothing.
    void (*kept)(ReadContext& ctx, const Record& record, AcDbProxyEntity& proxy) = nullptr;
};

// The constructor and the class of an entity type, for the codec tables.
template <typename T> AcDbEntity* CreateEntity() {
    return new T();
}
template <typename T> AcRxClass* ClassOf() {
    return T::desc();
}

// An R12 DIMENSION (no subclass markers) in the modern form: the same groups under AcDbEntity,
// AcDbDimension and the markers of its kind, extended data last.
Record ModernDimension(const Record& r);

const EntityCodec* CodecForDxfName(std::string_view dxfName);
// The codec of the entity's exact class, or null.
const EntityCodec* CodecForEntity(const AcDbEntity& entity);

// The codecs of each family, gathered by the functions above.
std::span<const EntityCodec> CurveCodecs();
std::span<const EntityCodec> TextCodecs();
std::span<const EntityCodec> ShapeCodecs();
std::span<const EntityCodec> HatchCodecs();
std::span<const EntityCodec> AnnotationCodecs();

} // namespace host::dxf
