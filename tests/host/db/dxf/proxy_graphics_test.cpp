/*
 * Checks how the graphics stored in proxy entities are decoded, used and written back. The fixture
 * tests load the committed drawing afresh for each test, take its three proxies by position, and
 * check their classes, texts, pieces, extents, movement and saved groups. The decoder tests need
 * no database: they build byte streams from small helpers, then cut or damage them to see how many
 * texts survive and whether the result counts as complete. The last test puts such a stream as
 * hexadecimal into a whole DXF text, so that damage is seen through the reader and its warnings.
 */
#include "ezdxf_audit.h"

#include "host/base/code_page.h"
#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/dxf/dxf_file.h"
#include "host/db/dxf/proxy_graphics.h"
#include "host/db/dxf/record_reader.h"
#include "host/db/entities/circle.h"
#include "host/db/entities/old_polyline.h"
#include "host/db/entities/proxy_entity.h"
#include "host/db/entities/text.h"
#include "host/db/open.h"
#include "tests/support/scratch_home.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// tests/fixtures/make_proxy_fixtures.py: three ACAD_PROXY_ENTITY records of the classes TCH_TEXT and
// TCH_MTEXT with hand-built proxy graphics.
const fs::path kFixture = fs::path(QUORLIN_FIXTURES) / "proxy_texts.dxf";
constexpr double kPi = std::numbers::pi;

// Binary mode keeps the bytes as stored, including line ends and any 8-bit text.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Keeps the order of model space, so the tests can name a proxy by its index. The pointers refer
// to objects the database owns and are valid only while it lives.
std::vector<const AcDbProxyEntity*> Proxies(AcDbDatabase& db) {
    std::vector<const AcDbProxyEntity*> out;
    const auto* model = AcDbBlockTableRecord::cast(host::ObjectOf(db.modelSpaceId()));
    for (AcDbObjectId id : model->entityIds())
        if (const auto* proxy = AcDbProxyEntity::cast(host::ObjectOf(id)))
            out.push_back(proxy);
    return out;
}

std::string Utf8(const CString& text) {
    return Utf16ToUtf8(text.View());
}

// The groups of each record of `type`, from its AcDbProxyEntity marker on.
std::vector<std::vector<std::pair<int, std::string>>> ProxyGroups(const std::string& text) {
    // Going through the DXF reader turns each code into a number, so two texts that pad their
    // codes differently still compare equal.
    host::dxf::TagReader tags(text);
    host::dxf::RecordReader records(tags);
    host::dxf::Record record;
    std::vector<std::vector<std::pair<int, std::string>>> out;
    while (records.next(record)) {
        if (record.type != "ACAD_PROXY_ENTITY")
            continue;
        auto& groups = out.emplace_back();
        bool inSubclass = false;
        for (const auto& tag : record.tags) {
            // Once the marker is met the flag stays set to the end of the record, so later
            // subclass data is compared too. The groups before it, such as the handle and the
            // layer, are left out.
            inSubclass = inSubclass || (tag.code == 100 && tag.value == "AcDbProxyEntity");
            if (inSubclass)
                groups.emplace_back(tag.code, std::string(tag.value));
        }
    }
    return out;
}

// Gives each test its own database with the three proxies already picked out.
class ProxyFixture : public testing::Test {
protected:
    // The fatal checks keep a test body from running when the drawing can't be read or holds
    // another number of proxies, so the tests may use indexes 0 to 2 unchecked.
    void SetUp() override {
        ASSERT_TRUE(fs::exists(kFixture)) << "the committed fixture " << kFixture << " is missing";
        ASSERT_EQ(host::dxf::ReadDxf(db, kFixture.string()), Acad::eOk) << host::dxf::LastDxfError();
        EXPECT_EQ(host::dxf::LastDxfWarnings(), "");
        proxies = Proxies(db);
        ASSERT_EQ(proxies.size(), 3u);
    }

    // Owns the entities that proxies points to, so it has to live as long as that vector is used.
    AcDbDatabase db{false, true};
    std::vector<const AcDbProxyEntity*> proxies;
};

// The object stays an AcDbProxyEntity in C++, but isA() describes the class from the drawing's
// CLASSES section, with its DXF name and application name.
TEST_F(ProxyFixture, RecordsTakeTheClassTheirNumberNames) {
    const wchar_t* expected[] = {L"TCH_TEXT", L"TCH_MTEXT", L"TCH_TEXT"};
    for (size_t i = 0; i < proxies.size(); ++i) {
        EXPECT_EQ(std::wstring(proxies[i]->isA()->dxfName()), expected[i]) << i;
        EXPECT_TRUE(proxies[i]->isProxyRecord());
        EXPECT_EQ(std::wstring(proxies[i]->isA()->appName()), L"TArch");
    }
    EXPECT_EQ(std::wstring(proxies[1]->originalClassName()), L"TDbMText");
}

// Each row takes the next text of its proxy, so rows for the same proxy must stand in decoding
// order. Proxy 1 has two rows: its line at y 105 is expected before the one at y 100.
TEST_F(ProxyFixture, TextsAreDecodedWithTheirPlacement) {
    struct Expected {
        size_t proxy;
        const char* text;
        double x, y, height, rotation, widthFactor;
        // 3 is a colour of the text's own, and 256 is ByLayer.
        int color;
    };
    const Expected cases[] = {
        {0, "图号：JS-01", 100, 50, 3.5, kPi / 6, 0.8, 3},
        {1, "某某住宅楼", 200, 105, 2.5, 0, 1, 256}, // under the model transform (200, 100)
        {1, "一层平面图", 200, 100, 2.5, 0, 1, 256},
        {2, "比例 1:100", 50, 10, 5, 0, 1, 256}, // 8-bit text in code page 936
    };
    // The number of texts already matched for each proxy. It serves as the index of the next one,
    // and at the end it must equal the number decoded, so a text no row expects fails the test.
    std::vector<size_t> seen(proxies.size(), 0);
    for (const Expected& c : cases) {
        const auto& texts = proxies[c.proxy]->graphicsTexts();
        // Fatal, because the next line indexes the texts with this value.
        ASSERT_LT(seen[c.proxy], texts.size()) << c.text;
        const auto& t = texts[seen[c.proxy]++];
        EXPECT_EQ(Utf8(t.text), c.text);
        EXPECT_NEAR(t.position.x, c.x, 1e-9) << c.text;
        EXPECT_NEAR(t.position.y, c.y, 1e-9) << c.text;
        EXPECT_NEAR(t.height, c.height, 1e-12) << c.text;
        EXPECT_NEAR(t.rotation, c.rotation, 1e-12) << c.text;
        EXPECT_NEAR(t.widthFactor, c.widthFactor, 1e-12) << c.text;
        EXPECT_EQ(t.colorIndex, c.color) << c.text;
    }
    for (size_t i = 0; i < proxies.size(); ++i)
        EXPECT_EQ(seen[i], proxies[i]->graphicsTexts().size()) << i;
}

TEST_F(ProxyFixture, ExplodesIntoTextsThenCurves) {
    AcDbVoidPtrArray pieces;
    ASSERT_EQ(proxies[2]->explode(pieces), Acad::eOk);
    ASSERT_EQ(pieces.length(), 3);
    // The array holds untyped pointers to new entities that the caller must delete, so each piece
    // goes into a unique_ptr. The order is the one the test's name gives: texts first, then
    // curves.
    std::unique_ptr<AcDbEntity> text(static_cast<AcDbEntity*>(pieces[0]));
    std::unique_ptr<AcDbEntity> circle(static_cast<AcDbEntity*>(pieces[1]));
    std::unique_ptr<AcDbEntity> arc(static_cast<AcDbEntity*>(pieces[2]));
    ASSERT_TRUE(text->isKindOf(AcDbText::desc()));
    EXPECT_EQ(Utf8(CString(AcDbText::cast(text.get())->textStringConst())), "比例 1:100");
    // The piece carries a layer of its own, which is checked by name.
    EXPECT_EQ(text->layer(), CString(L"TEXT"));
    ASSERT_EQ(circle->isA(), AcDbCircle::desc());
    EXPECT_NEAR(AcDbCircle::cast(circle.get())->radius(), 4.0, 1e-12);
    ASSERT_EQ(arc->isA(), AcDbArc::desc());
    EXPECT_NEAR(AcDbArc::cast(arc.get())->startAngle(), 0.0, 1e-12);
    EXPECT_NEAR(AcDbArc::cast(arc.get())->endAngle(), kPi / 2, 1e-12);

    // A colour set in the graphics has to survive the explosion: this is the text decoded with
    // colour 3 above.
    AcDbVoidPtrArray first;
    ASSERT_EQ(proxies[0]->explode(first), Acad::eOk);
    ASSERT_EQ(first.length(), 1);
    std::unique_ptr<AcDbEntity> coloured(static_cast<AcDbEntity*>(first[0]));
    EXPECT_EQ(coloured->colorIndex(), 3);
}

TEST_F(ProxyFixture, ExtentsCoverTextsAndCurves) {
    AcDbExtents box;
    ASSERT_EQ(proxies[1]->getGeomExtents(box), Acad::eOk);
    EXPECT_NEAR(box.minPoint().x, 195.0, 1e-9); // the closed box drawn around the lines
    EXPECT_NEAR(box.minPoint().y, 95.0, 1e-9);
    EXPECT_NEAR(box.maxPoint().x, 235.0, 1e-9);
    EXPECT_NEAR(box.maxPoint().y, 110.0, 1e-9);

    // The same box is passed again, so the call has to replace its content. If it only grew the
    // box, the maximum x would stay at 235 from the proxy before instead of 85.
    ASSERT_EQ(proxies[2]->getGeomExtents(box), Acad::eOk);
    // The tolerances are wide here because the ink of the glyphs starts near the insertion point
    // (50, 10), not exactly on it. The curve bounds below are exact.
    EXPECT_NEAR(box.minPoint().x, 50.0, 1.0); // the text's ink, from its start point
    EXPECT_NEAR(box.minPoint().y, 10.0, 1.5);
    EXPECT_NEAR(box.maxPoint().x, 85.0, 1e-9); // the quarter arc's start
    EXPECT_NEAR(box.maxPoint().y, 35.0, 1e-9); // and end
}

TEST_F(ProxyFixture, MovingTheProxyMovesItsGraphics) {
    // A clone is moved so that the fixture's own proxy keeps its place. The numbers follow from
    // the shift (10, -5): the text goes from x 50 to 60, the first shape's centre from y 30 to 25,
    // and the right edge from x 85 to 95.
    std::unique_ptr<AcDbProxyEntity> copy(static_cast<AcDbProxyEntity*>(proxies[2]->clone()));
    ASSERT_EQ(copy->transformBy(AcGeMatrix3d::translation(AcGeVector3d(10, -5, 0))), Acad::eOk);
    EXPECT_NEAR(copy->graphicsTexts()[0].position.x, 60.0, 1e-9);
    ASSERT_EQ(copy->graphicsShapes().size(), 2u);
    EXPECT_NEAR(copy->graphicsShapes()[0].center.y, 25.0, 1e-9);
    AcDbExtents box;
    ASSERT_EQ(copy->getGeomExtents(box), Acad::eOk);
    EXPECT_NEAR(box.maxPoint().x, 95.0, 1e-9);
}

TEST_F(ProxyFixture, SavedRecordsStayAsReadAndDecodeAgain) {
    std::string written;
    ASSERT_EQ(host::dxf::WriteDxfToString(db, written), Acad::eOk);
    // Compares the groups as read from both texts, so the stored graphics must come back group for
    // group, not merely decode alike.
    EXPECT_EQ(ProxyGroups(written), ProxyGroups(ReadFile(kFixture)));

    AcDbDatabase reloaded(false, true);
    ASSERT_EQ(host::dxf::ReadDxfFromMemory(reloaded, written), Acad::eOk) << host::dxf::LastDxfError();
    const auto again = Proxies(reloaded);
    ASSERT_EQ(again.size(), proxies.size());
    for (size_t i = 0; i < again.size(); ++i) {
        EXPECT_EQ(std::wstring(again[i]->isA()->dxfName()), proxies[i]->isA()->dxfName()) << i;
        // Fatal, because the loop below indexes both lists with the same k.
        ASSERT_EQ(again[i]->graphicsTexts().size(), proxies[i]->graphicsTexts().size()) << i;
        for (size_t k = 0; k < again[i]->graphicsTexts().size(); ++k)
            EXPECT_EQ(again[i]->graphicsTexts()[k].text, proxies[i]->graphicsTexts()[k].text);
        EXPECT_EQ(again[i]->graphicsShapes().size(), proxies[i]->graphicsShapes().size()) << i;
    }

    // The outside check runs only where ezdxf can be used; elsewhere the test ends with the
    // comparisons above.
    if (EzdxfAvailable()) {
        const fs::path dir = quorlin::test::New_Scratch_Folder("quorlin-proxy");
        // An empty path must stop the test here, or the file below would land in the working
        // directory.
        ASSERT_FALSE(dir.empty());
        const fs::path saved = dir / "proxy_texts_saved.dxf";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the audit opens it.
        std::ofstream(saved, std::ios::binary) << written;
        bool clean = false;
        const std::string report = EzdxfAudit(saved.string(), clean);
        EXPECT_TRUE(clean) << report;
        fs::remove_all(dir);
    }
}

// Little-endian pieces of a graphics stream.
struct Bytes {
    std::string data;
    // Appends the low byte first whatever the machine's own byte order: 500 is 0x1F4 and becomes
    // F4 01 00 00. Returning the object lets calls be chained.
    Bytes& u32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            data.push_back(static_cast<char>(v >> (8 * i) & 0xFF));
        return *this;
    }
    // Copies the bits of the double into an integer, which can then be split by shifts like u32,
    // low byte first.
    Bytes& real(double v) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        for (int i = 0; i < 8; ++i)
            data.push_back(static_cast<char>(bits >> (8 * i) & 0xFF));
        return *this;
    }
    Bytes& vec(double x, double y, double z) { return real(x).real(y).real(z); }
};

// The size field counts its own 8-byte header as well: a payload of 4 bytes gives size 12.
std::string Command(std::uint32_t type, const std::string& payload) {
    return Bytes().u32(static_cast<std::uint32_t>(8 + payload.size())).u32(type).data + payload;
}

// The stream header has the same length as a command's, but holds the total size, itself included,
// and then the number of commands. Two text commands of 108 bytes give a size of 224 and a count
// of 2.
std::string Stream(const std::vector<std::string>& commands) {
    std::string body;
    for (const std::string& c : commands)
        body += c;
    return Bytes()
               .u32(static_cast<std::uint32_t>(8 + body.size()))
               .u32(static_cast<std::uint32_t>(commands.size()))
               .data +
           body;
}

// An 8-bit text command (10) at (x, 0) reading "AB".
std::string TextCommand(double x) {
    // The payload is three vectors and three reals, 96 bytes, and then 4 bytes of text, so the
    // whole command has 108.
    Bytes payload;
    payload.vec(x, 0, 0).vec(0, 0, 1).vec(1, 0, 0).real(2.5).real(1).real(0);
    // The explicit length 4 keeps both zero bytes; without it the string would end at the first
    // one. They terminate the text and fill it up to four bytes.
    return Command(10, payload.data + std::string("AB\0\0", 4));
}

// A cut stream must give the texts that were whole before the cut and report itself incomplete.
// Only a stream of no bytes at all counts as complete while holding no texts.
TEST(ProxyGraphicsDecoder, CutStreamsKeepTheTextsBeforeTheCut) {
    const std::string first = TextCommand(1), second = TextCommand(2);
    const std::string full = Stream({first, second});
    ASSERT_EQ(host::dxf::DecodeProxyGraphics(full, {}).texts.size(), 2u);
    struct Cut {
        size_t at;
        size_t texts;
    };
    // The stream has 224 bytes: the header ends at 8, the first text at 116 and the second at 224.
    // So a cut at 115 leaves no text, while cuts at 116, at 120 inside the next command's header,
    // and at 223 each leave one.
    const Cut cuts[] = {{0, 0},
                        {3, 0},
                        {8, 0},
                        {12, 0},
                        {8 + first.size() - 1, 0},
                        {8 + first.size(), 1},
                        {8 + first.size() + 4, 1},
                        {full.size() - 1, 1}};
    for (const Cut& cut : cuts) {
        const host::dxf::ProxyGraphics g = host::dxf::DecodeProxyGraphics(full.substr(0, cut.at), {});
        EXPECT_EQ(g.texts.size(), cut.texts) << cut.at;
        EXPECT_EQ(g.complete, cut.at == 0) << cut.at;
    }
}

// Decoding stops at the damaged command and keeps what came before it. All cases but the last open
// with a good text, so a count of 0 there would mean that earlier work was thrown away.
TEST(ProxyGraphicsDecoder, DamagedCommandsStopTheDecoding) {
    const std::string text = TextCommand(1);
    struct Case {
        const char* what;
        std::string stream;
        size_t texts;
    };
    std::string noTerminator = TextCommand(2);
    // Overwrites the two zero bytes, making the text "ABCD" with no end inside the command. The
    // length is unchanged, so the size fields stay right and only the terminator is at fault.
    noTerminator.replace(noTerminator.size() - 2, 2, "CD");
    // Command and Stream work out sizes and counts themselves, so cases that need a wrong one
    // write it by hand with Bytes. With the count above the commands both texts are still read,
    // but the stream is not complete. A total size of 4 can't even cover the header, so nothing is
    // read.
    const Case cases[] = {
        {"size below the command header", Stream({text, Bytes().u32(4).u32(10).data}), 1},
        {"size past the end", Stream({text, Bytes().u32(0x7FFFFFF0).u32(10).data}), 1},
        {"count above the commands", Bytes().u32(8 + 2 * text.size()).u32(0xFFFFFFFF).data + text + text, 2},
        {"point count past the data", Stream({text, Command(6, Bytes().u32(0x10000000).vec(0, 0, 0).data)}),
         1},
        {"string without its terminator", Stream({text, noTerminator}), 1},
        {"matrix cut short", Stream({text, Command(29, Bytes().real(1).real(0).data)}), 1},
        {"total size below the header", Bytes().u32(4).u32(1).data + text, 0},
    };
    for (const Case& c : cases) {
        const host::dxf::ProxyGraphics g = host::dxf::DecodeProxyGraphics(c.stream, {});
        EXPECT_EQ(g.texts.size(), c.texts) << c.what;
        EXPECT_FALSE(g.complete) << c.what;
    }
}

// Command 29 puts a transform on top of those in force and 31 takes the latest off again.
TEST(ProxyGraphicsDecoder, TransformsNestAndUnknownCommandsAreSkipped) {
    Bytes move;
    // A translation by (10, 20, 0) written row by row, with the shift in the fourth column.
    const double rows[16] = {1, 0, 0, 10, 0, 1, 0, 20, 0, 0, 1, 0, 0, 0, 0, 1};
    for (double v : rows)
        move.real(v);
    // The text at x 1 is drawn under two moves, then one, then none, giving x 21, 11 and 1; the
    // first also has y 40. Command 99 is passed over by its size, and it must not end the decoding
    // or disturb the transforms.
    const std::string stream =
        Stream({Command(29, move.data), Command(29, move.data), TextCommand(1), Command(31, ""),
                Command(99, "skip"), TextCommand(1), Command(31, ""), Command(31, ""), TextCommand(1)});
    const host::dxf::ProxyGraphics g = host::dxf::DecodeProxyGraphics(stream, {});
    EXPECT_TRUE(g.complete);
    ASSERT_EQ(g.texts.size(), 3u);
    EXPECT_NEAR(g.texts[0].position.x, 21.0, 1e-12);
    EXPECT_NEAR(g.texts[0].position.y, 40.0, 1e-12);
    EXPECT_NEAR(g.texts[1].position.x, 11.0, 1e-12);
    EXPECT_NEAR(g.texts[2].position.x, 1.0, 1e-12);
}

// Damage in the graphics must not fail the whole drawing: the read still returns eOk, the proxy
// keeps its class, and the texts before the damage remain, with a warning.
TEST(ProxyGraphicsRecord, DamagedGraphicsReadWithAWarning) {
    const std::string stream = Stream({TextCommand(1), TextCommand(2)});
    std::string hex;
    // The byte is taken as unsigned, so that c >> 4 stays between 0 and 15 for values above 0x7F
    // and is a valid index.
    for (unsigned char c : stream) {
        static const char digits[] = "0123456789ABCDEF";
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    // The smallest drawing the test needs: one class and one proxy. The proxy's group 91 holds
    // 500, the number of the first class listed, which makes it a TCH_TEXT.
    const auto drawing = [](const std::string& size, const std::string& data) {
        return "  0\nSECTION\n  2\nCLASSES\n  0\nCLASS\n  1\nTCH_TEXT\n  2\nTDbText\n  3\nTArch\n 90\n1151\n"
               "280\n1\n281\n1\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n  0\nACAD_PROXY_ENTITY\n  5\n40\n"
               "100\nAcDbEntity\n  8\n0\n100\nAcDbProxyEntity\n 90\n498\n 91\n500\n 92\n" +
               size + "\n310\n" + data + "\n 94\n0\n  0\nENDSEC\n  0\nEOF\n";
    };
    struct Case {
        const char* what;
        std::string size, data;
        size_t texts;
        bool warned;
    };
    // Skips the stream header, the first text and 20 bytes of the second: 136 bytes, or 272
    // digits, so the cut falls inside the second text.
    const size_t intoSecond = 2 * (8 + TextCommand(1).size() + 20); // hexadecimal digits
    // The size and the data are damaged separately. A size of 214 for 224 bytes also cuts the
    // second text, and a bad last digit pair costs only that text, but a size that is no number
    // leaves no texts at all.
    const Case cases[] = {
        {"whole", std::to_string(stream.size()), hex, 2, false},
        {"data cut in the second text", std::to_string(stream.size()), hex.substr(0, intoSecond), 1, true},
        {"size cut in the second text", std::to_string(stream.size() - 10), hex, 1, true},
        {"not hexadecimal", std::to_string(stream.size()), hex.substr(0, hex.size() - 2) + "ZZ", 1, true},
        {"size not a number", "many", hex, 0, true},
    };
    for (const Case& c : cases) {
        AcDbDatabase db(false, true);
        ASSERT_EQ(host::dxf::ReadDxfFromMemory(db, drawing(c.size, c.data)), Acad::eOk) << c.what;
        const auto proxies = Proxies(db);
        ASSERT_EQ(proxies.size(), 1u) << c.what;
        EXPECT_EQ(std::wstring(proxies[0]->isA()->dxfName()), L"TCH_TEXT") << c.what;
        EXPECT_EQ(proxies[0]->graphicsTexts().size(), c.texts) << c.what;
        EXPECT_EQ(host::dxf::LastDxfWarnings().find("proxy graphics") != std::string::npos, c.warned)
            << c.what << ": " << host::dxf::LastDxfWarnings();
    }
}

} // namespace
