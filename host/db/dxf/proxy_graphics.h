#pragma once
// Proxy graphics: the little-endian byte stream a program stores with an entity of its own class so
// that programs without the class can still show it (groups 92 or 160 give its size, 310 groups carry
// it in hexadecimal). A header of total size and command count, then commands of size (header
// included) and type. The texts and the cheap curves are decoded, under the colours and model
// transforms the stream sets; every count and length is checked against the bytes left, and a damaged
// stream gives what was decoded before the damage.

#include "host/db/dxf/text_codec.h"
#include "host/db/dxf_tag.h"
#include "host/db/entities/proxy_entity.h"

#include <string>
#include <string_view>
#include <vector>

namespace host::dxf {

struct ProxyGraphics {
    std::vector<AcDbProxyEntity::GraphicsText> texts;
    std::vector<AcDbProxyEntity::GraphicsShape> shapes;
    // False when the stream ended early or held a command that cannot be read.
    bool complete = true;
};

// Texts of the 8-bit text commands are in the drawing's code page (`codec`).
ProxyGraphics DecodeProxyGraphics(std::string_view bytes, const TextCodec& codec);

// The bytes of a record's proxy graphics: the 310 groups right after its first 92 or 160 group
// (the entity's own, or the one after "100 AcDbProxyEntity"), cut to the size that group gives.
// Empty when there are none; `damaged` is set when the size or the hexadecimal text is wrong.
std::string ProxyGraphicsBytes(const DxfTagList& tags, bool& damaged);

} // namespace host::dxf
