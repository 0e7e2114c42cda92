// Drawings in forms other writers use (tests/fixtures/make_writer_forms_fixtures.py) and records
// with out-of-range values: what the reader takes from them, what it notes, what a save gives back.

#include "host/db/database.h"
#include "host/db/dxf/dxf_file.h"
#include "host/db/entities/block_reference.h"
#include "host/db/entities/circle.h"
#include "host/db/entities/ellipse.h"
#include "host/db/entities/mtext.h"
#include "host/db/entities/proxy_entity.h"
#include "host/db/entities/text.h"
#include "host/db/open.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Feeds the DXF reader records with odd or out-of-range values and checks the result from three
// sides: the notes it leaves, the entities it makes and the text a save produces. Input is a
// fixture or a string built by Drawing, read into an empty database; fixed handles tie a record to
// its note, its entity (ByHandle) and its saved text (Saved). Notes reflects the latest read, so
// it is compared before another drawing is read. A record the reader can't turn into its proper
// class shows up as an AcDbProxyEntity, whose groups must return in the save as they were.
const fs::path kFixtures = QUORLIN_FIXTURES;
constexpr double kPi = std::numbers::pi;

// Binary mode keeps the line endings as they are, since pieces of this text are searched for in a
// save byte by byte. A file that can't be opened gives an empty string.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A small drawing holding `entities`; the first entity's "0" group is on line 15.
std::string Drawing(const std::string& entities) {
    // Fourteen lines precede `entities`, and the line numbers expected in notes rest on that
    // count. `entities` must end with a newline, because the next group is joined straight on.
    return "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  0\nENDSEC\n  0\nSECTION\n  "
           "2\nENTITIES\n" +
           entities + "  0\nENDSEC\n  0\nEOF\n";
}

// Splits the warnings of the latest read into lines; no warnings give an empty vector.
std::vector<std::string> Notes() {
    std::vector<std::string> lines;
    const std::string& text = host::dxf::LastDxfWarnings();
    // Relies on the last note ending with a newline too: the step to end + 1 then lands on
    // text.size() and ends the loop.
    for (std::size_t start = 0, end = 0; start < text.size(); start = end + 1) {
        end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

// Null both for a handle the database doesn't know and for an entity of another class, so a
// non-null result also proves the type. The `false` asks for a lookup without creating an id.
template <class T> T* ByHandle(AcDbDatabase& db, std::uint64_t handle) {
    AcDbObjectId id;
    if (db.getAcDbObjectId(id, false, AcDbHandle(handle)) != Acad::eOk)
        return nullptr;
    return T::cast(host::ObjectOf(id));
}

// Uses EXPECT because ASSERT can't be used in a function that returns a value; a failed write is
// reported and the caller goes on with whatever text there is.
std::string Saved(AcDbDatabase& db) {
    std::string text;
    EXPECT_EQ(host::dxf::WriteDxfToString(db, text), Acad::eOk) << host::dxf::LastDxfError();
    return text;
}

// The default z means that callers giving only x and y still check that the point lies at z = 0.
void ExpectPoint(const AcGePoint3d& p, double x, double y, double z = 0.0) {
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
    EXPECT_NEAR(p.z, z, 1e-9);
}

double Degrees(double radians) {
    return radians * 180.0 / kPi;
}

TEST(DxfOutOfRangeValues, MendedOrKeptAsReadAndEachNotedByItsHandle) {
    AcDbDatabase db(false, true);
    ASSERT_EQ(host::dxf::ReadDxf(db, (kFixtures / "out_of_range_values.dxf").string()), Acad::eOk)
        << host::dxf::LastDxfError();
    // The notes come in record order, and the check after the reload picks some of them by index,
    // so adding or moving an entry here means changing those indices. They show three outcomes: a
    // value mended with the picture unchanged, a value kept on a normal entity, and a whole record
    // kept as read.
    const std::vector<std::string> expected = {
        "椭圆（句柄 2F）的短轴与长轴之比大于 1（2）：已交换长轴与短轴，图形不变",
        "椭圆（句柄 30）的短轴与长轴之比大于 1（1.6）：已交换长轴与短轴，图形不变",
        "椭圆（句柄 31）的法向与长轴不垂直：已改为与长轴垂直，图形不变",
        "圆（句柄 32）的半径为 0：按原值保留，不绘制",
        "圆弧（句柄 33）的半径为 0：按原值保留，不绘制",
        "圆弧（句柄 34）的起点角与终点角相同（45°）：按整圆绘制，角度按原值保留",
        "圆（句柄 35）的半径为负数（-4）：取其绝对值，图形不变",
        "圆弧（句柄 36）的半径为负数（-6）：取其绝对值，起止角各转半圈，图形不变",
        "椭圆（句柄 37）的短轴与长轴之比大于 1（2），短轴长度超出数值范围：按原样保留，不绘制",
        "椭圆（句柄 38）的短轴与长轴之比大于 1（1e+308），短轴长度超出数值范围：按原样保留，不绘制",
        "块阵列（句柄 3D）的列数 40000 超出 1 至 32767：按原样保留，不绘制",
        "块阵列（句柄 3F）的列数 2147483648 超出 1 至 32767：按原样保留，不绘制",
        "块阵列（句柄 41）的行数 0 超出 1 至 32767：已按 1 读取",
        "块阵列（句柄 43）的列数 -1 超出 1 至 32767：已按 1 读取",
    };
    EXPECT_EQ(Notes(), expected);

    // Ratio 2 on a major axis (10, 0): the axes swapped, the parameters a quarter turn back.
    const auto* part = ByHandle<AcDbEllipse>(db, 0x2F);
    ASSERT_NE(part, nullptr);
    ExpectPoint(part->center(), 50, 50);
    // The minor axis was 10 * 2 = 20 long at a right angle to (10, 0), so it becomes the major
    // axis (0, 20), and the ratio becomes 10 / 20 = 0.5.
    ExpectPoint(AcGePoint3d::kOrigin + part->majorAxis(), 0, 20);
    EXPECT_DOUBLE_EQ(part->radiusRatio(), 0.5);
    // 0.3 less a quarter turn is about -1.27, so a full turn is added, giving about 5.01. The end,
    // 2.0 less a quarter turn, is about 0.43 and needs none.
    EXPECT_NEAR(part->startAngle(), 0.3 - kPi / 2 + 2 * kPi, 1e-12);
    EXPECT_NEAR(part->endAngle(), 2.0 - kPi / 2, 1e-12);
    const auto* whole = ByHandle<AcDbEllipse>(db, 0x30);
    ASSERT_NE(whole, nullptr);
    // 12.8 is 8 * 1.6: the swapped axis has the length of the old minor one, and the ratio turns
    // into its inverse.
    ExpectPoint(AcGePoint3d::kOrigin + whole->majorAxis(), -12.8, 0);
    EXPECT_DOUBLE_EQ(whole->radiusRatio(), 1 / 1.6);
    // Shifting the parameters by a quarter turn must not open a full ellipse.
    EXPECT_TRUE(whole->isClosed());
    const auto* tilted = ByHandle<AcDbEllipse>(db, 0x31);
    ASSERT_NE(tilted, nullptr);
    EXPECT_NEAR(tilted->normal().dotProduct(tilted->majorAxis()), 0.0, 1e-12);

    const auto* circle = ByHandle<AcDbCircle>(db, 0x32);
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->radius(), 0.0);
    const auto* arc = ByHandle<AcDbArc>(db, 0x33);
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(arc->radius(), 0.0);
    EXPECT_NEAR(Degrees(arc->startAngle()), 30, 1e-9);
    EXPECT_NEAR(Degrees(arc->endAngle()), 120, 1e-9);
    const auto* equal = ByHandle<AcDbArc>(db, 0x34);
    ASSERT_NE(equal, nullptr);
    // Start and end are both 45°, and their plain difference would be 0; the arc has to report the
    // full turn with which it is drawn.
    EXPECT_DOUBLE_EQ(equal->sweep(), 2 * kPi);
    const auto* negativeCircle = ByHandle<AcDbCircle>(db, 0x35);
    ASSERT_NE(negativeCircle, nullptr);
    EXPECT_EQ(negativeCircle->radius(), 4.0);
    const auto* negativeArc = ByHandle<AcDbArc>(db, 0x36);
    ASSERT_NE(negativeArc, nullptr);
    EXPECT_EQ(negativeArc->radius(), 6.0);
    // A negative radius puts points on the opposite side of the centre, so a half turn on both
    // angles keeps the picture: 30 becomes 210 and 120 becomes 300.
    EXPECT_NEAR(Degrees(negativeArc->startAngle()), 210, 1e-9);
    EXPECT_NEAR(Degrees(negativeArc->endAngle()), 300, 1e-9);

    // Swapping the axes would overflow, and the arrays of too many copies are more than an array
    // holds: kept as read. A count below 1 is read as 1.
    for (const std::uint64_t handle : {0x37, 0x38, 0x3D, 0x3F}) {
        // Fetched as the base class, so the lookup succeeds whatever class the reader chose and
        // the next check can tell which it is.
        const auto* kept = ByHandle<AcDbEntity>(db, handle);
        ASSERT_NE(kept, nullptr) << handle;
        EXPECT_TRUE(kept->isKindOf(AcDbProxyEntity::desc())) << handle;
    }
    const auto* noRows = ByHandle<AcDbMInsertBlock>(db, 0x41);
    ASSERT_NE(noRows, nullptr);
    EXPECT_EQ(noRows->columns(), 3);
    EXPECT_EQ(noRows->rows(), 1);
    const auto* negativeColumns = ByHandle<AcDbMInsertBlock>(db, 0x43);
    ASSERT_NE(negativeColumns, nullptr);
    EXPECT_EQ(negativeColumns->columns(), 1);
    EXPECT_EQ(negativeColumns->rows(), 2);

    // What was kept reads back as it was read; what was mended is in range and gives no note.
    AcDbDatabase reloaded(false, true);
    ASSERT_EQ(host::dxf::ReadDxfFromMemory(reloaded, Saved(db)), Acad::eOk) << host::dxf::LastDxfError();
    // Indices 3 and 4 are the zero radii, 5 the arc with equal angles, 8 and 9 the ellipses that
    // would overflow, 10 and 11 the oversized arrays. The seven left out were mended on the first
    // read.
    EXPECT_EQ(Notes(), (std::vector<std::string>{expected[3], expected[4], expected[5], expected[8],
                                                 expected[9], expected[10], expected[11]}));
    EXPECT_EQ(ByHandle<AcDbCircle>(reloaded, 0x32)->radius(), 0.0);
    EXPECT_EQ(ByHandle<AcDbArc>(reloaded, 0x33)->radius(), 0.0);
    // Compared with ==, so the angle must come back from the text without any rounding drift.
    EXPECT_EQ(ByHandle<AcDbArc>(reloaded, 0x33)->startAngle(), arc->startAngle());
}

// An ELLIPSE record that is no ellipse: kept as read (not drawn, saved with its groups) and noted.
TEST(DxfOutOfRangeValues, EllipseWithoutOneIsKeptAsRead) {
    struct Case {
        const char* name;
        const char* groups; // after the centre
        const char* note;
    };
    // The two overflow cases fail from different sides: 1e308 * 2 is 2e308 and 50 * 1e308 is
    // 5e309, both beyond the largest double of about 1.8e308. With the normal along the axis, no
    // plane is left for the ellipse to lie in.
    const Case cases[] = {
        {"zero axis", " 11\n0\n 21\n0\n 31\n0\n 40\n0.5\n",
         "椭圆（句柄 2A）的长轴长度为 0：按原样保留，不绘制"},
        {"ratio 0", " 11\n10\n 21\n0\n 31\n0\n 40\n0\n",
         "椭圆（句柄 2A）的短轴与长轴之比为 0：按原样保留，不绘制"},
        {"negative ratio", " 11\n10\n 21\n0\n 31\n0\n 40\n-0.5\n",
         "椭圆（句柄 2A）的短轴与长轴之比为 -0.5：按原样保留，不绘制"},
        {"normal along the axis", " 11\n10\n 21\n0\n 31\n0\n210\n1\n220\n0\n230\n0\n 40\n0.5\n",
         "椭圆（句柄 2A）的法向与长轴平行：按原样保留，不绘制"},
        // A ratio above 1 swaps the axes, unless the minor axis is beyond the largest double.
        {"long axis twice the largest half", " 11\n1e308\n 21\n0\n 31\n0\n 40\n2\n",
         "椭圆（句柄 2A）的短轴与长轴之比大于 1（2），短轴长度超出数值范围：按原样保留，不绘制"},
        {"ratio near the largest double", " 11\n0\n 21\n50\n 31\n0\n 40\n1e308\n",
         "椭圆（句柄 2A）的短轴与长轴之比大于 1（1e+308），短轴长度超出数值范围：按原样保留，不绘制"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The groups under test sit between a valid centre and valid parameters, so they alone can
        // cause the note.
        const std::string record =
            std::string("  0\nELLIPSE\n  5\n2A\n100\nAcDbEntity\n  8\n0\n100\nAcDbEllipse\n") +
            " 10\n1\n 20\n2\n 30\n0\n" + c.groups + " 41\n0\n 42\n1\n";
        AcDbDatabase db(false, true);
        ASSERT_EQ(host::dxf::ReadDxfFromMemory(db, Drawing(record)), Acad::eOk) << host::dxf::LastDxfError();
        EXPECT_EQ(Notes(), std::vector<std::string>{c.note});
        const auto* kept = ByHandle<AcDbEntity>(db, 0x2A);
        ASSERT_NE(kept, nullptr);
        EXPECT_TRUE(kept->isKindOf(AcDbProxyEntity::desc()));
        const std::string saved = Saved(db);
        // The match runs from the subclass marker through the case's groups, so it fails if a
        // group is lost, reordered or respelled, for example 0.5 written as 0.50.
        EXPECT_NE(saved.find(std::string("AcDbEllipse\n 10\n1\n 20\n2\n 30\n0\n") + c.groups),
                  std::string::npos)
            << saved;
        // The save opens again, to the same record kept as read.
        AcDbDatabase reloaded(false, true);
        ASSERT_EQ(host::dxf::ReadDxfFromMemory(reloaded, saved), Acad::eOk) << host::dxf::LastDxfError();
        EXPECT_EQ(Notes(), std::vector<std::string>{c.note});
        ASSERT_NE(ByHandle<AcDbProxyEntity>(reloaded, 0x2A), nullptr);
    }
}

// Array counts below 1 are read as 1; above 32767 (however big) the reference is kept as read.
TEST(DxfOutOfRangeValues, ArrayCountsOutsideTheRange) {
    struct Case {
        const char* name;
        const char* counts; // groups 70 and 71
        int columns, rows;  // of the array read; 0 when kept as read
        const char* note;   // empty when none
    };
    // A count that is too large outweighs one that is too small: -3 with 70000 keeps the whole
    // record. The 20-digit count doesn't fit in 64 bits, yet its note must quote the digits. With
    // -2 columns and no 71 the result is 1 by 1, and the note speaks of a plain block reference,
    // not an array.
    const Case cases[] = {
        {"40000 columns", " 70\n40000\n 71\n2\n", 0, 0,
         "块阵列（句柄 2A）的列数 40000 超出 1 至 32767：按原样保留，不绘制"},
        {"2^31 rows", " 70\n2\n 71\n2147483648\n", 0, 0,
         "块阵列（句柄 2A）的行数 2147483648 超出 1 至 32767：按原样保留，不绘制"},
        {"beyond 64 bits", " 70\n99999999999999999999\n 71\n1\n", 0, 0,
         "块阵列（句柄 2A）的列数 99999999999999999999 超出 1 至 32767：按原样保留，不绘制"},
        {"both out", " 70\n-3\n 71\n70000\n", 0, 0,
         "块阵列（句柄 2A）的列数 -3、行数 70000 超出 1 至 32767：按原样保留，不绘制"},
        {"no rows", " 70\n3\n 71\n0\n", 3, 1, "块阵列（句柄 2A）的行数 0 超出 1 至 32767：已按 1 读取"},
        {"negative columns alone", " 70\n-2\n", 1, 1,
         "块参照（句柄 2A）的列数 -2 超出 1 至 32767：已按 1 读取"},
        {"the largest count", " 70\n32767\n 71\n1\n", 32767, 1, ""},
    };
    // Defines block B so that the reference finds it; otherwise a note about a missing block would
    // join the expected ones.
    const std::string block =
        "  0\nSECTION\n  2\nBLOCKS\n  0\nBLOCK\n  8\n0\n  2\nB\n 70\n0\n 10\n0\n 20\n0\n"
        " 30\n0\n  0\nLINE\n  8\n0\n 10\n0\n 20\n0\n 30\n0\n 11\n1\n 21\n1\n 31\n0\n"
        "  0\nENDBLK\n  8\n0\n  0\nENDSEC\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string record =
            std::string("  0\nINSERT\n  5\n2A\n  8\n0\n  2\nB\n 10\n5\n 20\n6\n 30\n0\n") + c.counts +
            " 44\n20\n 45\n30\n";
        const std::string text = block + "  0\nSECTION\n  2\nENTITIES\n" + record + "  0\nENDSEC\n  0\nEOF\n";
        // "No note" has to become an empty vector, because a vector holding one empty string would
        // not equal what Notes returns for no warnings.
        const std::vector<std::string> notes =
            *c.note != 0 ? std::vector<std::string>{c.note} : std::vector<std::string>{};
        AcDbDatabase db(false, true);
        ASSERT_EQ(host::dxf::ReadDxfFromMemory(db, text), Acad::eOk) << host::dxf::LastDxfError();
        EXPECT_EQ(Notes(), notes);
        const auto* read = ByHandle<AcDbEntity>(db, 0x2A);
        ASSERT_NE(read, nullptr);
        const std::string saved = Saved(db);
        AcDbDatabase reloaded(false, true);
        ASSERT_EQ(host::dxf::ReadDxfFromMemory(reloaded, saved), Acad::eOk) << host::dxf::LastDxfError();
        if (c.columns == 0) {
            EXPECT_TRUE(read->isKindOf(AcDbProxyEntity::desc()));
            // The counts must still stand between the insertion point and the spacing, with their
            // original digits, even those too long for an integer.
            EXPECT_NE(saved.find(std::string(" 30\n0\n") + c.counts + " 44\n20\n"), std::string::npos)
                << saved;
            EXPECT_EQ(Notes(), notes);
            // A record kept as read has no columns, rows or position to ask for, so the checks
            // below are only for real references.
            continue;
        }
        // The first save already wrote counts in range, so the second read has nothing to note.
        EXPECT_EQ(Notes(), std::vector<std::string>{});
        for (AcDbDatabase* in : {&db, &reloaded}) {
            const auto* reference = ByHandle<AcDbBlockReference>(*in, 0x2A);
            ASSERT_NE(reference, nullptr);
            const auto* array = AcDbMInsertBlock::cast(reference);
            // A count of 1 by 1 may come back as a plain reference, for which the cast gives null;
            // it then counts as one column and one row.
            EXPECT_EQ(array != nullptr ? array->columns() : 1, c.columns);
            EXPECT_EQ(array != nullptr ? array->rows() : 1, c.rows);
            ExpectPoint(reference->position(), 5, 6);
        }
    }
}

// A point near the largest double, turned out of a tilted plane, overflows: the reference is kept as
// read with its attribute, and its save opens again.
TEST(DxfOutOfRangeValues, ReferenceWhosePointOverflowsIsKeptAsRead) {
    // The normal (0.6, 0, 0.8) tilts the plane. Turned into world coordinates, z is 0.6 * y + 0.8
    // * z of the given point, so 1.4 * 1.7e308, about 2.4e308, which no double can hold although
    // the three inputs can.
    const std::string record =
        "  0\nINSERT\n  5\n2A\n  8\n0\n 66\n1\n  2\nB\n 10\n1.7e308\n 20\n1.7e308\n 30\n1.7e308\n"
        "210\n0.6\n220\n0\n230\n0.8\n"
        "  0\nATTRIB\n  5\n2B\n  8\n0\n 10\n0\n 20\n0\n 30\n0\n 40\n2.5\n  1\n值\n  2\nTAG\n 70\n0\n"
        "  0\nSEQEND\n  5\n2C\n  8\n0\n";
    // Block B isn't defined in this drawing either, but a reference kept as read gives only the
    // note about its point.
    const std::vector<std::string> note{"块参照（句柄 2A）的插入点超出数值范围：按原样保留，不绘制"};
    AcDbDatabase db(false, true);
    ASSERT_EQ(host::dxf::ReadDxfFromMemory(db, Drawing(record)), Acad::eOk) << host::dxf::LastDxfError();
    EXPECT_EQ(Notes(), note);
    const auto* kept = ByHandle<AcDbEntity>(db, 0x2A);
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(kept->isKindOf(AcDbProxyEntity::desc()));
    const std::string saved = Saved(db);
    // The match ends with the start of the ATTRIB record, which shows that the attribute still
    // follows its reference directly.
    EXPECT_NE(
        saved.find(" 10\n1.7e308\n 20\n1.7e308\n 30\n1.7e308\n210\n0.6\n220\n0\n230\n0.8\n  0\nATTRIB\n"),
        std::string::npos)
        << saved;
    AcDbDatabase reloaded(false, true);
    ASSERT_EQ(host::dxf::ReadDxfFromMemory(reloaded, saved), Acad::eOk) << host::dxf::LastDxfError();
    EXPECT_EQ(Notes(), note);
}

// A record without a handle can only be pointed to by the line of its "0" group. The second half
// checks that a flood of bad records is cut to twenty notes and one line of summary.
TEST(DxfOutOfRangeValues, NotesNameTheLineWithoutAHandleAndStopAfterTwenty) {
    // Sixteen lines long, which fixes where the repeated records start.
    const std::string zero =
        "  0\nCIRCLE\n100\nAcDbEntity\n  8\n0\n100\nAcDbCircle\n 10\n0\n 20\n0\n 30\n0\n 40\n0\n";
    AcDbDatabase one(false, true);
    ASSERT_EQ(host::dxf::ReadDxfFromMemory(one, Drawing(zero)), Acad::eOk) << host::dxf::LastDxfError();
    EXPECT_EQ(Notes(), std::vector<std::string>{"圆（第 15 行）的半径为 0：按原值保留，不绘制"});

    std::string many;
    for (int i = 0; i < 26; ++i)
        many += zero;
    AcDbDatabase db(false, true);
    ASSERT_EQ(host::dxf::ReadDxfFromMemory(db, Drawing(many)), Acad::eOk) << host::dxf::LastDxfError();
    const std::vector<std::string> notes = Notes();
    // Twenty single notes and the summary.
    ASSERT_EQ(notes.size(), 21u);
    EXPECT_EQ(notes[19], "圆（第 319 行）的半径为 0：按原值保留，不绘制");
    // 26 circles less the 20 listed leave 6.
    EXPECT_EQ(notes[20], "另有 6 个对象的数值超出范围，未逐一列出");
}

// A reference scaled by 0 on an axis is drawn as scaled by 1 there; the 0 is written back while the
// axis keeps that scale.
TEST(DxfOutOfRangeValues, ZeroScaleIsDrawnAsOneAndWrittenBack) {
    struct Case {
        const char* scales;
        AcGeScale3d drawn;
        const char* note;
    };
    // The second case spells its zero as 0.0, and the save is searched for that very spelling, so
    // the scale must be written back from the text that was read and not from the number.
    const Case cases[] = {
        {" 41\n2\n 42\n2\n 43\n0\n", {2, 2, 1}, "块参照（句柄 2A）的 Z 比例为 0：按 1 绘制，比例按原值保留"},
        {" 41\n0.0\n 42\n3\n 43\n0\n",
         {1, 3, 1},
         "块参照（句柄 2A）的 X、Z 比例为 0：按 1 绘制，比例按原值保留"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        const std::string record =
            std::string("  0\nINSERT\n  5\n2A\n100\nAcDbEntity\n  8\n0\n100\nAcDbBlockReference\n"
                        "  2\nB\n 10\n1\n 20\n2\n 30\n0\n") +
            c.scales;
        AcDbDatabase db(false, true);
        ASSERT_EQ(host::dxf::ReadDxfFromMemory(db, Drawing(record)), Acad::eOk) << host::dxf::LastDxfError();
        // The block the reference names is not in the drawing: an empty one is made.
        EXPECT_EQ(Notes(), (std::vector<std::string>{
                               c.note, "块参照（句柄 2A）所引用的块“B”不存在：已添加空的块定义"}));
        auto* reference = ByHandle<AcDbBlockReference>(db, 0x2A);
        ASSERT_NE(reference, nullptr);
        // Only the zero axes become 1; the other scales stay as given.
        EXPECT_EQ(reference->scaleFactors(), c.drawn);
        EXPECT_NE(Saved(db).find(std::string(" 10\n1\n 20\n2\n 30\n0\n") + c.scales), std::string::npos);

        // Scaled anew, the reference is written with its new scale.
        ASSERT_EQ(reference->setScaleFactors(AcGeScale3d(4, 5, 6)), Acad::eOk);
        EXPECT_NE(Saved(db).find(" 41\n4\n 42\n5\n 43\n6\n"), std::string::npos);
    }
}

// Old writers give the elevation (38) instead of the z of the points: it is their z, written there.
TEST(DxfCommonGroups, AnElevationIsTheZOfThePointsWithoutOne) {
    struct Case {
        const char* name;
        const char* record;
        const char* saved;
    };
    // The expected text begins at the marker and has no 38 in it: the elevation has moved into
    // group 30. In the last case the point has its own z, so 5 stays and the elevation 4 is
    // ignored.
    const Case cases[] = {
        {"circle",
         "  0\nCIRCLE\n  5\n2A\n100\nAcDbEntity\n  8\n0\n100\nAcDbCircle\n 38\n4\n 10\n1\n 20\n2\n 40\n3\n",
         "AcDbCircle\n 10\n1\n 20\n2\n 30\n4\n 40\n3\n"},
        {"text",
         "  0\nTEXT\n  5\n2A\n100\nAcDbEntity\n  8\n0\n100\nAcDbText\n 38\n4\n 10\n1\n 20\n2\n 40\n2.5\n"
         "  1\nT\n100\nAcDbText\n",
         "AcDbText\n 10\n1\n 20\n2\n 30\n4\n 40\n2.5\n"},
        {"z given",
         "  0\nCIRCLE\n  5\n2A\n100\nAcDbEntity\n  8\n0\n100\nAcDbCircle\n 38\n4\n 10\n1\n 20\n2\n 30\n5\n"
         " 40\n3\n",
         "AcDbCircle\n 10\n1\n 20\n2\n 30\n5\n 40\n3\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AcDbDatabase db(false, true);
        ASSERT_EQ(host::dxf::ReadDxfFromMemory(db, Drawing(c.record)), Acad::eOk)
            << host::dxf::LastDxfError();
        const std::string saved = Saved(db);
        EXPECT_NE(saved.find(c.saved), std::string::npos) << saved.substr(saved.find("  0\nENTITIES"));
    }
}

TEST(DxfCommonGroups, TakenAfterTheSubclassMarkersAndSavedBeforeThem) {
    AcDbDatabase db(false, true);
    ASSERT_EQ(host::dxf::ReadDxf(db, (kFixtures / "groups_after_marker.dxf").string()), Acad::eOk)
        << host::dxf::LastDxfError();
    EXPECT_EQ(host::dxf::LastDxfWarnings(), "");
    // The three entities carry the same common groups after their markers, so one set of
    // expectations serves them.
    for (const std::uint64_t handle : {0x8B, 0x8C, 0x8D}) {
        SCOPED_TRACE(handle);
        const auto* entity = ByHandle<AcDbEntity>(db, handle);
        ASSERT_NE(entity, nullptr);
        EXPECT_EQ(std::wstring(entity->layer()), L"WALL");
        EXPECT_EQ(std::wstring(entity->linetype()), L"DASHED");
        // The colour groups are 420 = 1223476, which is 0x12AB34, so red is 0x12 and blue 0x34.
        // Group 440 = 33554483 is 0x02000033, whose low byte 0x33 is the alpha.
        EXPECT_TRUE(entity->color().isByColor());
        EXPECT_EQ(entity->color().red(), 0x12);
        EXPECT_EQ(entity->color().blue(), 0x34);
        EXPECT_EQ(entity->lineWeight(), AcDb::kLnWt070);
        EXPECT_EQ(entity->linetypeScale(), 2.5);
        EXPECT_TRUE(entity->transparency().isByAlpha());
        EXPECT_EQ(entity->transparency().alpha(), 0x33);
    }
    const auto* mtext = ByHandle<AcDbMText>(db, 0x8E);
    ASSERT_NE(mtext, nullptr);
    EXPECT_EQ(std::wstring(mtext->layer()), L"WALL");
    EXPECT_EQ(mtext->colorIndex(), 5);

    // The palette index the file gives with the true colour (1) is written back, not the nearest.
    const std::string saved = Saved(db);
    const std::size_t line = saved.find("  0\nLINE\n  5\n8B\n");
    ASSERT_NE(line, std::string::npos);
    // Cuts out the whole LINE record: values of 0 are written without leading spaces, so the next
    // "  0\n" starts the next record. The full comparison shows the common groups standing before
    // the AcDbLine marker and none repeated after it.
    EXPECT_EQ(saved.substr(line, saved.find("  0\n", line + 1) - line),
              "  0\nLINE\n  5\n8B\n330\n17\n100\nAcDbEntity\n  8\nWALL\n  6\nDASHED\n "
              "62\n1\n420\n1223476\n370\n70\n"
              " 48\n2.5\n440\n33554483\n100\nAcDbLine\n 10\n0\n 20\n0\n 30\n0\n 11\n100\n 21\n0\n 31\n0\n");
}

// After the subclass markers a group is taken only when it was not given before them, and only when
// the type's own data does not use its code; an entity kept as read keeps its groups where they are.
TEST(DxfCommonGroups, EarlierGroupsAndOwnDataWin) {
    // The line offers a second layer, which loses to FIRST, and a colour given only once, which is
    // taken. The text's 48 belongs to its own data while its 62 does not. The last record has a
    // type unknown to the reader.
    const std::string records =
        "  0\nLINE\n  5\n2A\n100\nAcDbEntity\n  8\nFIRST\n100\nAcDbLine\n  8\nSECOND\n 62\n3\n"
        " 10\n0\n 20\n0\n 30\n0\n 11\n1\n 21\n0\n 31\n0\n"
        "  0\nMTEXT\n  5\n2B\n100\nAcDbEntity\n  8\n0\n100\nAcDbMText\n 10\n0\n 20\n0\n 30\n0\n 40\n2\n"
        "  1\ntext\n 48\n30\n 62\n4\n"
        "  0\nSHAPE_OF_NOTHING\n  5\n2C\n100\nAcDbEntity\n  8\n0\n100\nAcDbNothing\n 62\n6\n 10\n0\n";
    AcDbDatabase db(false, true);
    ASSERT_EQ(host::dxf::ReadDxfFromMemory(db, Drawing(records)), Acad::eOk) << host::dxf::LastDxfError();
    const auto* line = ByHandle<AcDbEntity>(db, 0x2A);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(std::wstring(line->layer()), L"FIRST");
    EXPECT_EQ(line->colorIndex(), 3);
    const auto* mtext = ByHandle<AcDbMText>(db, 0x2B);
    ASSERT_NE(mtext, nullptr);
    EXPECT_EQ(mtext->linetypeScale(), 1.0); // its 48 is a column width
    EXPECT_EQ(mtext->colorIndex(), 4);
    const auto* kept = ByHandle<AcDbEntity>(db, 0x2C);
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(kept->isKindOf(AcDbProxyEntity::desc()));
    // 256 is the index for ByLayer: the 62 in the record's own part is not taken as the entity's
    // colour, and the save below must still hold it in place.
    EXPECT_EQ(kept->colorIndex(), 256);
    EXPECT_NE(Saved(db).find("100\nAcDbNothing\n 62\n6\n 10\n0\n"), std::string::npos);
}

// The section after "101 Embedded Object" reuses group codes of the text itself, such as 10 and
// 44, so reading on past the 101 would overwrite good values. It has to be kept apart and written
// back unchanged for as long as it still agrees with the text.
TEST(DxfMTextEmbeddedObject, TextReadWithoutItAndItWrittenBackAsRead) {
    const fs::path fixture = kFixtures / "embedded_object_mtext.dxf";
    AcDbDatabase db(false, true);
    ASSERT_EQ(host::dxf::ReadDxf(db, fixture.string()), Acad::eOk) << host::dxf::LastDxfError();
    const auto* columns = ByHandle<AcDbMText>(db, 0x30);
    const auto* turned = ByHandle<AcDbMText>(db, 0x31);
    ASSERT_NE(columns, nullptr);
    ASSERT_NE(turned, nullptr);
    // Not turned towards the embedded object's copy of the insertion point, (10, 20).
    EXPECT_EQ(columns->rotation(), 0.0);
    ExpectPoint(columns->location(), 10, 20);
    EXPECT_EQ(columns->textHeight(), 2.5);
    EXPECT_EQ(columns->width(), 50.0);
    EXPECT_EQ(columns->lineSpacingFactor(), 1.0); // not the embedded object's 44, a column width
    EXPECT_NEAR(Degrees(turned->rotation()), 30.0, 1e-12);
    ExpectPoint(turned->location(), 100, 50);

    // Each section as the file has it, from "101 Embedded Object" to the extended data.
    const std::string original = ReadBytes(fixture);
    std::vector<std::string> sections;
    for (std::size_t at = original.find("101\nEmbedded Object\n"); at != std::string::npos;
         at = original.find("101\nEmbedded Object\n", at + 1))
        sections.push_back(original.substr(at, original.find("1001\nQUORLIN_TEST\n", at) - at));
    // The checks on the moved text use these by position: the first section belongs to `columns`,
    // the second to `turned`.
    ASSERT_EQ(sections.size(), 2u);
    const std::string saved = Saved(db);
    // The extended data is part of the search, so the section must end exactly where it did and
    // keep its place before that data.
    for (const std::string& section : sections)
        EXPECT_NE(saved.find(section + "1001\nQUORLIN_TEST\n"), std::string::npos) << section;

    // Moved, the text no longer has the place its embedded object repeats: the object is dropped.
    AcDbMText* opened = nullptr;
    ASSERT_EQ(acdbOpenObject(opened, columns->objectId(), AcDb::kForWrite), Acad::eOk);
    EXPECT_EQ(opened->setLocation(AcGePoint3d(0, 0, 0)), Acad::eOk);
    // Closed before the save, so the change is complete when the writer walks the database.
    opened->close();
    const std::string moved = Saved(db);
    EXPECT_EQ(moved.find(sections[0]), std::string::npos);
    // Moving one text must leave the section of the other alone.
    EXPECT_NE(moved.find(sections[1]), std::string::npos);
}

// The same rule for attributes: their embedded multiline text must not leak into the tag, prompt,
// text or height, and it stays in the save until the attribute's text changes.
TEST(DxfAttributeEmbeddedObject, OwnGroupsReadWithoutItAndItWrittenBackAsRead) {
    const fs::path fixture = kFixtures / "embedded_object_attributes.dxf";
    AcDbDatabase db(false, true);
    ASSERT_EQ(host::dxf::ReadDxf(db, fixture.string()), Acad::eOk) << host::dxf::LastDxfError();
    const auto* definition = ByHandle<AcDbAttributeDefinition>(db, 0x33);
    const auto* attribute = ByHandle<AcDbAttribute>(db, 0x38);
    ASSERT_NE(definition, nullptr);
    ASSERT_NE(attribute, nullptr);
    // The definition gives no prompt: the multiline text's first piece (its group 3) is not one.
    EXPECT_EQ(CString(definition->promptConst()), CString(L""));
    EXPECT_EQ(CString(definition->tagConst()), CString(L"NOTE"));
    EXPECT_EQ(CString(attribute->textStringConst()), CString(L"多行属性 line 0 of a long attribute text"));
    EXPECT_EQ(attribute->height(), 2.5);
    ExpectPoint(attribute->alignmentPoint(), 50, 50);

    // Each kept part as the file has it: the attribute type groups, then the section, up to the
    // next record or the extended data.
    const std::string original = ReadBytes(fixture);
    std::vector<std::string> kept;
    for (std::size_t at = original.find("101\nEmbedded Object\n"); at != std::string::npos;
         at = original.find("101\nEmbedded Object\n", at + 1)) {
        // Searches backwards twice, from the 101 to the 72 group before it and from there to the
        // 71 before that, because the attribute type groups stand ahead of the marker.
        const std::size_t from = original.rfind(" 71\n", original.rfind(" 72\n0\n", at));
        // Whichever comes first ends the part. If one of the two isn't found, its npos is the
        // largest value and std::min picks the other.
        const std::size_t end = std::min(original.find("  0\n", at), original.find("1001\n", at));
        kept.push_back(original.substr(from, end - from));
    }
    ASSERT_EQ(kept.size(), 2u);
    const std::string saved = Saved(db);
    for (const std::string& part : kept)
        EXPECT_NE(saved.find(part), std::string::npos) << part;

    // A new text: the multiline text repeats the old one, so it goes.
    AcDbAttribute* opened = nullptr;
    ASSERT_EQ(acdbOpenObject(opened, attribute->objectId(), AcDb::kForWrite), Acad::eOk);
    EXPECT_EQ(opened->setTextString(L"新"), Acad::eOk);
    opened->close();
    const std::string changed = Saved(db);
    // The definition comes first in the file; its part must survive, since only the attribute was
    // given a new text.
    EXPECT_NE(changed.find(kept[0]), std::string::npos);
    EXPECT_EQ(changed.find(kept[1]), std::string::npos);
}

} // namespace

namespace {

// The box of the one DIMENSION the drawing keeps as read.
AcDbExtents KeptDimensionBox(AcDbDatabase& db) {
    // The null check is repeated as an `if` because ASSERT can't be used in a function returning a
    // value; a missing entity is reported and the box stays as constructed.
    const auto* proxy = ByHandle<AcDbProxyEntity>(db, 0x8A);
    AcDbExtents box;
    EXPECT_NE(proxy, nullptr);
    if (proxy != nullptr) {
        // The box is the block's geometry, so the dimension must have found its block.
        EXPECT_FALSE(proxy->dimBlockId().isNull());
        EXPECT_EQ(proxy->getGeomExtents(box), Acad::eOk);
    }
    return box;
}

// Follows one move through the whole chain: the kept entity is transformed, its record is saved
// word for word, and the drawing read from that save must still show the dimension in its new
// place.
TEST(DxfKeptDimension, DrawsItsBlockAtItsGroup12AndAMoveComesBackFromASave) {
    const fs::path fixture = kFixtures / "kept_dimension.dxf";
    AcDbDatabase db(false, true);
    ASSERT_EQ(host::dxf::ReadDxf(db, fixture.string()), Acad::eOk) << host::dxf::LastDxfError();
    const AcDbExtents read = KeptDimensionBox(db);
    EXPECT_NEAR(read.minPoint().y, 50, 1e-9); // the block's points at y = 0, placed at (100, 50)
    // The two x values add up to 260, so the box is centred on x = 130, 30 to the right of where
    // the block is placed.
    EXPECT_NEAR(read.minPoint().x + read.maxPoint().x, 260, 1e-9);

    AcDbProxyEntity* proxy = nullptr;
    ASSERT_EQ(acdbOpenObject(proxy, ByHandle<AcDbProxyEntity>(db, 0x8A)->objectId(), AcDb::kForWrite),
              Acad::eOk);
    EXPECT_EQ(proxy->transformBy(AcGeMatrix3d::translation(AcGeVector3d(10, -5, 0))), Acad::eOk);
    // The order matters: moving first and scaling second gives (x + 10) * 2, while the reverse
    // would give 2x + 10. For y the result is (50 - 5) * 2 = 90.
    EXPECT_EQ(proxy->transformBy(AcGeMatrix3d::scaling(2.0, AcGePoint3d(0, 0, 0))), Acad::eOk);
    proxy->close();
    // `read` is a copy of the earlier box, so it still holds the place before the move.
    const AcDbExtents moved = KeptDimensionBox(db);
    EXPECT_NEAR(moved.minPoint().x, (read.minPoint().x + 10) * 2, 1e-9);
    EXPECT_NEAR(moved.minPoint().y, (read.minPoint().y - 5) * 2, 1e-9);

    // The record is written as read; its block carries the move.
    const std::string saved = Saved(db);
    const std::string original = ReadBytes(fixture);
    const std::size_t at = original.find("  0\nDIMENSION\n");
    ASSERT_NE(at, std::string::npos);
    // Takes the DIMENSION record from its "0" group up to the next one and expects it unchanged,
    // although the entity has moved.
    EXPECT_NE(saved.find(original.substr(at, original.find("  0\n", at + 1) - at)), std::string::npos);
    AcDbDatabase again(false, true);
    ASSERT_EQ(host::dxf::ReadDxfFromMemory(again, saved), Acad::eOk) << host::dxf::LastDxfError();
    const AcDbExtents reread = KeptDimensionBox(again);
    // Equal boxes show that the move was neither lost with the unchanged record nor applied a
    // second time on reading.
    EXPECT_NEAR(reread.minPoint().x, moved.minPoint().x, 1e-9);
    EXPECT_NEAR(reread.minPoint().y, moved.minPoint().y, 1e-9);
    EXPECT_NEAR(reread.maxPoint().x, moved.maxPoint().x, 1e-9);
    EXPECT_NEAR(reread.maxPoint().y, moved.maxPoint().y, 1e-9);
}

} // namespace
