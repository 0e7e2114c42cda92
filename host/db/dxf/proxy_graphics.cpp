/*
 * Decodes the binary graphics stored with a proxy entity into texts and simple shapes.
 * ProxyGraphicsBytes first collects the hexadecimal groups into a byte string, and
 * DecodeProxyGraphics then walks it command by command. Colour and transform commands change state
 * in the decoder, which is stamped on the pieces that follow, so commands must be taken in stream
 * order. Damage does not discard the result: what was decoded before it is returned and marked
 * incomplete.
 */
#include "host/db/dxf/proxy_graphics.h"

#include "host/base/code_page.h"
#include "host/db/dxf/numbers.h"
#include "host/db/entities/plane.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

namespace host::dxf {
namespace {

using Text = AcDbProxyEntity::GraphicsText;
using Shape = AcDbProxyEntity::GraphicsShape;

// Command types of the stream.
enum Command : std::uint32_t {
    // The values are those found in the stream. Types not named here are stepped over by their
    // size.
    kCircle = 2,
    kCircularArc = 4,
    kPolyline = 6,
    kPolygon = 7,
    kText = 10,
    kText2 = 11,
    kColor = 14,
    kPushMatrix = 29,
    kPushNormal = 30,
    kPopMatrix = 31,
    kPolylineWithNormal = 32,
    kUnicodeText = 36,
    kUnicodeText2 = 38,
};

// Size and type, four bytes each; the stream's own header, total size and command count, is
// equally long.
constexpr std::size_t kCommandHeader = 8;
// Counts the identity at the bottom of the stack, so 63 nested pushes are accepted and the next
// one fails.
constexpr std::size_t kMaxTransformDepth = 64;
constexpr std::size_t kMaxPoints = 1000000; // over all curves of one stream

// Little-endian reads from one command's data; a read past its end fails and every later one too.
class Cursor {
public:
    // Views the bytes without copying them, so they must outlive the cursor.
    explicit Cursor(std::string_view data) : mData(data) {}

    bool ok() const { return mOk; }
    // Zero after a failed read, so size checks made against it also fail.
    std::size_t left() const { return mOk ? mData.size() - mPos : 0; }

    // The buffer starts as zeros, so a failed read yields 0; callers test ok() once after a series
    // of reads.
    std::uint32_t u32() {
        unsigned char b[4] = {};
        take(b, 4);
        return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
               static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
    }

    double real() {
        unsigned char b[8] = {};
        take(b, 8);
        std::uint64_t bits = 0;
        // Built from the last byte down, which gives the right bits whatever the byte order of the
        // machine.
        for (int i = 7; i >= 0; --i)
            bits = bits << 8 | b[i];
        double value = 0.0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

    AcGePoint3d point() {
        const double x = real(), y = real(), z = real();
        return {x, y, z};
    }

    AcGeVector3d vector() {
        const double x = real(), y = real(), z = real();
        return {x, y, z};
    }

    // Bytes up to a zero byte, then on to the next multiple of 4.
    std::string_view paddedString() {
        if (!mOk)
            return {};
        const std::size_t end = mData.find('\0', mPos);
        if (end == std::string_view::npos)
            return fail();
        const std::string_view value = mData.substr(mPos, end - mPos);
        alignAfter(end + 1);
        return value;
    }

    // UTF-16LE units up to a zero unit, then on to the next multiple of 4.
    std::u16string paddedUnicode() {
        std::u16string value;
        // Needs two bytes per unit; running out before a zero unit is a failure, not an end of
        // text.
        for (std::size_t at = mPos; mOk && at + 1 < mData.size(); at += 2) {
            const auto unit = static_cast<char16_t>(static_cast<unsigned char>(mData[at]) |
                                                    static_cast<unsigned char>(mData[at + 1]) << 8);
            if (unit == 0) {
                alignAfter(at + 2);
                return value;
            }
            value.push_back(unit);
        }
        fail();
        return {};
    }

private:
    void take(unsigned char* out, std::size_t n) {
        // mPos never passes the end of the data, so the subtraction cannot wrap.
        if (!mOk || mData.size() - mPos < n) {
            fail();
            return;
        }
        std::memcpy(out, mData.data() + mPos, n);
        mPos += n;
    }
    // Rounds up to a multiple of 4 counted from the start of the command's data: 6 becomes 8, and
    // 8 stays 8. The cap accepts a last string whose padding is cut short and keeps mPos within
    // the data.
    void alignAfter(std::size_t at) { mPos = std::min(mData.size(), (at + 3) / 4 * 4); }
    std::string_view fail() {
        mOk = false;
        return {};
    }

    std::string_view mData;
    std::size_t mPos = 0;
    bool mOk = true;
};

bool Finite(const AcGeMatrix3d& m) {
    for (const auto& row : m.entry)
        for (double v : row)
            if (!std::isfinite(v))
                return false;
    return true;
}

// Holds the state of one stream. run() moves the result out, so a decoder serves for a single run.
class Decoder {
public:
    explicit Decoder(const TextCodec& codec) : mCodec(codec) {
        mTransforms.push_back(AcGeMatrix3d::kIdentity);
    }

    ProxyGraphics run(std::string_view bytes);

private:
    // Decodes one command; false when its data is too short for what it says.
    bool command(std::uint32_t type, Cursor in);
    bool text(std::uint32_t type, Cursor& in);
    bool points(Shape::Kind kind, Cursor& in, bool withNormal);
    bool round(Shape::Kind kind, Cursor& in);
    void add(Text text);
    void add(Shape shape);

    const TextCodec& mCodec;
    ProxyGraphics mOut;
    std::vector<AcGeMatrix3d> mTransforms; // the current one last
    // 256 is the colour index for "by layer", in force until a colour command comes.
    Adesk::UInt16 mColor = 256;
    std::size_t mPoints = 0;
};

ProxyGraphics Decoder::run(std::string_view bytes) {
    Cursor header(bytes);
    const std::uint32_t total = header.u32();
    const std::uint32_t count = header.u32();
    if (!header.ok() || total < kCommandHeader) {
        // No bytes at all means no graphics, which counts as complete; a few stray bytes do not.
        mOut.complete = bytes.empty();
        return std::move(mOut);
    }
    // A stream cut short is still decoded as far as it goes.
    if (total > bytes.size())
        mOut.complete = false;
    const std::string_view stream = bytes.substr(0, std::min<std::size_t>(total, bytes.size()));
    std::size_t at = kCommandHeader;
    for (std::uint32_t i = 0; i < count; ++i) {
        Cursor head(stream.substr(std::min(at, stream.size())));
        const std::uint32_t size = head.u32();
        const std::uint32_t type = head.u32();
        // A good head proves that 8 bytes remain, so the last subtraction cannot wrap. A size
        // counts its own header; one below 8 would make the data length wrap, and 0 would never
        // advance.
        if (!head.ok() || size < kCommandHeader || size > stream.size() - at) {
            mOut.complete = false;
            break;
        }
        // The cursor sees this command's data alone: a command of size 40 at offset 8 gets 32
        // bytes, and the next starts at 48 however much was read.
        if (!command(type, Cursor(stream.substr(at + kCommandHeader, size - kCommandHeader)))) {
            mOut.complete = false;
            break;
        }
        at += size;
    }
    return std::move(mOut);
}

bool Decoder::command(std::uint32_t type, Cursor in) {
    switch (type) {
    case kText:
    case kText2:
    case kUnicodeText:
    case kUnicodeText2:
        return text(type, in);
    case kPolyline:
        return points(Shape::Kind::kPolyline, in, false);
    case kPolylineWithNormal:
        return points(Shape::Kind::kPolyline, in, true);
    case kPolygon:
        return points(Shape::Kind::kPolygon, in, false);
    case kCircle:
    case kCircularArc:
        return round(type == kCircle ? Shape::Kind::kCircle : Shape::Kind::kArc, in);
    case kColor: {
        const std::uint32_t color = in.u32();
        // Values above 256 are not indices and fall back to by layer.
        if (in.ok())
            mColor = color <= 256 ? static_cast<Adesk::UInt16>(color) : 256;
        return in.ok();
    }
    case kPushMatrix:
    case kPushNormal: {
        // A full matrix (rows of four), or a normal whose plane system becomes the model's.
        AcGeMatrix3d local;
        // A push-normal command with 128 bytes or more holds a full matrix of 16 doubles and is
        // read as one; a shorter one gives a normal of three doubles.
        if (type == kPushMatrix || in.left() >= 16 * 8) {
            for (auto& row : local.entry)
                for (double& v : row)
                    v = in.real();
        } else {
            const AcGeVector3d normal = in.vector();
            if (in.ok() && !normal.isZeroLength() && std::isfinite(normal.length()))
                local = AcGeMatrix3d::planeToWorld(normal);
        }
        if (!in.ok() || mTransforms.size() >= kMaxTransformDepth)
            return false;
        // Each entry is already combined with those below it, so pieces need the last one alone. A
        // matrix with an infinite or NaN value repeats the current entry instead, so that its pop
        // still finds a partner.
        mTransforms.push_back(Finite(local) ? mTransforms.back() * local : mTransforms.back());
        return true;
    }
    case kPopMatrix:
        // The identity stays at the bottom, so back() is valid even after more pops than pushes.
        if (mTransforms.size() > 1)
            mTransforms.pop_back();
        return true;
    default:
        return true; // traits and primitives not drawn here
    }
}

// The two layouts differ in where the string stands: before the height with its length and raw
// flag, or after the oblique angle. Reading it at the wrong place would misread the numbers around
// it.
bool Decoder::text(std::uint32_t type, Cursor& in) {
    Text piece;
    piece.position = in.point();
    piece.normal = in.vector();
    const AcGeVector3d direction = in.vector();
    const bool unicode = type == kUnicodeText || type == kUnicodeText2;
    const auto readString = [&] {
        // 8-bit text is in the drawing's code page, also in files whose own texts are UTF-8.
        const TextCodec eightBit{mCodec.codePage, false};
        piece.text = CString(unicode ? in.paddedUnicode() : DecodeText(in.paddedString(), eightBit));
    };
    if (type == kText2 || type == kUnicodeText2) {
        readString();
        // Both values are dropped, but must be present for the command to count as whole.
        in.u32(); // length of the string
        in.u32(); // raw flag
    }
    piece.height = in.real();
    piece.widthFactor = in.real();
    piece.oblique = in.real();
    if (type == kText || type == kUnicodeText)
        readString();
    if (!in.ok())
        return false;
    if (piece.widthFactor == 0.0)
        piece.widthFactor = 1.0;
    if (piece.normal.isZeroLength())
        piece.normal = AcGeVector3d::kZAxis;
    // The rotation below is measured in the plane of this normal, so the normal must be settled
    // first.
    piece.normal = host::ent::SafeNormal(piece.normal);
    piece.rotation = direction.isZeroLength() ? 0.0 : host::ent::AngleInPlane(piece.normal, direction);
    add(std::move(piece));
    return true;
}

bool Decoder::points(Shape::Kind kind, Cursor& in, bool withNormal) {
    const std::uint32_t count = in.u32();
    // A point takes 24 bytes, so 100 bytes left allow at most 4. Checking before the reserve keeps
    // a damaged count from asking for a huge allocation.
    if (!in.ok() || count > in.left() / 24)
        return false;
    Shape shape;
    shape.kind = kind;
    // A curve that would pass the limit is read but dropped whole, and still succeeds so that
    // decoding goes on. It is not counted, so a smaller curve later may fit.
    const bool keep = mPoints + count <= kMaxPoints;
    if (keep)
        shape.points.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const AcGePoint3d p = in.point();
        if (keep)
            shape.points.push_back(p);
    }
    // Read to prove it is there; the value is not kept.
    if (withNormal)
        in.vector();
    if (!in.ok())
        return false;
    if (keep) {
        mPoints += count;
        add(std::move(shape));
    }
    return true;
}

// A circle (centre, radius, normal), or an arc (those, then start vector, sweep and arc type).
bool Decoder::round(Shape::Kind kind, Cursor& in) {
    Shape shape;
    shape.kind = kind;
    shape.center = in.point();
    shape.radius = in.real();
    shape.normal = in.vector();
    // The arc type that follows the sweep is left unread, which is harmless as the next command
    // has its own cursor.
    if (kind == Shape::Kind::kArc) {
        shape.startVector = in.vector();
        shape.sweep = in.real();
    }
    if (!in.ok())
        return false;
    add(std::move(shape));
    return true;
}

// Past the limit, or with an empty string, the piece is dropped silently and the stream stays
// complete. The same holds for a transform that fails.
void Decoder::add(Text text) {
    if (mOut.texts.size() >= AcDbProxyEntity::kMaxGraphicsTexts || text.text.IsEmpty())
        return;
    text.colorIndex = mColor;
    if (mTransforms.size() > 1 && text.transformBy(mTransforms.back()) != Acad::eOk)
        return;
    mOut.texts.push_back(std::move(text));
}

void Decoder::add(Shape shape) {
    if (mOut.shapes.size() >= AcDbProxyEntity::kMaxGraphicsShapes)
        return;
    shape.colorIndex = mColor;
    // With just the identity on the stack there is nothing to apply.
    if (mTransforms.size() > 1 && shape.transformBy(mTransforms.back()) != Acad::eOk)
        return;
    mOut.shapes.push_back(std::move(shape));
}

std::optional<unsigned> HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return static_cast<unsigned>(c - '0');
    if (c >= 'A' && c <= 'F')
        return static_cast<unsigned>(c - 'A' + 10);
    if (c >= 'a' && c <= 'f')
        return static_cast<unsigned>(c - 'a' + 10);
    return std::nullopt;
}

// Appends the bytes of one 310 value; false for text that is not pairs of hexadecimal digits.
bool AppendHex(std::string_view hex, std::string& out) {
    if (hex.size() % 2 != 0)
        return false;
    // "4F" gives 4 << 4 | 15 = 79. A bad pair stops the work but leaves the bytes before it in
    // `out`.
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const auto high = HexDigit(hex[i]), low = HexDigit(hex[i + 1]);
        if (!high || !low)
            return false;
        out.push_back(static_cast<char>(*high << 4 | *low));
    }
    return true;
}

} // namespace

ProxyGraphics DecodeProxyGraphics(std::string_view bytes, const TextCodec& codec) {
    return Decoder(codec).run(bytes);
}

// Returns the first size group that is directly followed by 310 data. `damaged` tells a broken
// block from an absent one, as both may come back empty.
std::string ProxyGraphicsBytes(const DxfTagList& tags, bool& damaged) {
    damaged = false;
    bool searching = true; // in the entity's common groups or in the AcDbProxyEntity subclass
    for (std::size_t i = 0; i < tags.size(); ++i) {
        const DxfTag& tag = tags[i];
        if (tag.code == 100) {
            // Each subclass marker switches the search on or off, so groups 92 and 160 of other
            // subclasses are not taken for a size.
            searching = tag.value == "AcDbEntity" || tag.value == "AcDbProxyEntity";
            continue;
        }
        if (!searching || (tag.code != 92 && tag.code != 160))
            continue;
        // A size with no data behind it is passed over, and a later one may still match.
        if (i + 1 >= tags.size() || tags[i + 1].code != 310)
            continue;
        std::int64_t size = 0;
        if (!ParseInt(tag.value, size) || size <= 0) {
            damaged = true;
            return {};
        }
        std::string bytes;
        for (std::size_t j = i + 1;
             j < tags.size() && tags[j].code == 310 && static_cast<std::int64_t>(bytes.size()) < size; ++j)
            if (!AppendHex(tags[j].value, bytes)) {
                damaged = true;
                break;
            }
        // The last chunk may overshoot: with a size of 200 and chunks of 127 bytes, two give 254,
        // cut to 200. Too few bytes are returned as they are, marked damaged.
        if (static_cast<std::int64_t>(bytes.size()) > size)
            bytes.resize(static_cast<std::size_t>(size));
        else if (static_cast<std::int64_t>(bytes.size()) < size)
            damaged = true;
        return bytes;
    }
    return {};
}

} // namespace host::dxf
