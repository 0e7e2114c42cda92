// Placed signatures: their filing through a DXF save and reload (the code never in the file), their
// drawing authorised, unauthorised and while plotting, and their listing.

#include "host/db/database_reactor.h"
#include "host/db/open.h"
#include "host/ed/command_line.h"
#include "host/ed/draw_recorder.h"
#include "host/ed/editor_host.h"
#include "tests/signs/sign_test_host.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

// Binary mode keeps the line ends as they were saved, since a test below searches for group codes
// with their newlines. A file that cannot be opened gives an empty string.
std::string File_Text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Fixture for tests that place a signature, pass it through a file or record its drawing. The
// clock set by the base class stands at 20 May 2026, so every check of a period has a fixed
// result.
class SignEntityTest : public SignTest {
protected:
    // Takes the signature over and hands it on as a plain AcDbEntity. The caller's pointer is null
    // afterwards, so the tests look at the copy read back from the file.
    AcDbObjectId Append(std::unique_ptr<ZK_Sign_Class> sign) {
        std::unique_ptr<AcDbEntity> entity(sign.release());
        return Db_Toolkit::Append_Entity(entity, 256, true, AcDbObjectId::kNull);
    }

    // Saves the drawing, reads it into `reloaded` and returns the first signature found there.
    ZK_Sign_Class* Save_And_Reload(AcDbDatabase& reloaded, const std::filesystem::path& file) {
        // EXPECT and not ASSERT, because a failing ASSERT returns without a value and cannot stand
        // in a function that returns one. After a failure the search still runs, so callers test
        // the result for null.
        EXPECT_EQ(Db()->saveAs(CString::FromUtf8(file.string())), Acad::eOk);
        EXPECT_EQ(reloaded.readDwgFile(CString::FromUtf8(file.string())), Acad::eOk);
        return First_Signature(reloaded);
    }

    // The result belongs to `db`, which must outlive every use of it. That is why each test
    // declares the reloaded database itself and passes it in.
    static ZK_Sign_Class* First_Signature(AcDbDatabase& db) {
        AcDbBlockTableRecord* model = Db_Toolkit::Open_Model_Space(&db, false);
        AcDbBlockTableRecordIterator* it = nullptr;
        model->newIterator(it);
        ZK_Sign_Class* found = nullptr;
        // The cast gives null for an entity of another class, so the loop passes over those and
        // stops at the first signature, or ends with null.
        for (it->start(); !it->done() && found == nullptr; it->step()) {
            AcDbEntity* entity = nullptr;
            it->getEntity(entity, AcDb::kForRead);
            found = ZK_Sign_Class::cast(entity);
            entity->close();
        }
        // The iterator belongs to the caller of newIterator and is deleted while its block table
        // record is still open.
        delete it;
        model->close();
        return found;
    }

    // Calls worldDraw directly with a recorder in place of a screen. The primitives come back by
    // value, so they remain after the recorder is gone.
    static std::vector<host::DrawnPrimitive> Draw(ZK_Sign_Class& sign) {
        host::RecordingWorldDraw recorder;
        sign.worldDraw(&recorder);
        return recorder.Primitives();
    }
};

TEST_F(SignEntityTest, SurvivesADxfSaveAndReloadWithoutItsCode) {
    Add_Library_Sign(7, 123456);
    auto sign = Make_Signature(7);
    // The code equals the one in the library, which is what lets the check on the next line pass.
    sign->Set_Authorisation(123456, 20260501, 20260531);
    ASSERT_TRUE(sign->Check_Authorisation());
    Append(std::move(sign));

    const std::filesystem::path file = m_dir / "signed.dxf";
    AcDbDatabase reloaded(false, true);
    ZK_Sign_Class* read = Save_And_Reload(reloaded, file);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Person_Number(), 7);
    EXPECT_EQ(read->Name(), CString("张 三"));
    EXPECT_EQ(read->Start_Date(), 20260501);
    EXPECT_EQ(read->End_Date(), 20260531);
    // The sign of a size tells the kind of loop: 5 is an outer loop of five vertices, -4 a hole of
    // four. The vertices of both lie in one array, 5 + 4 = 9.
    ASSERT_EQ(read->Sizes().length(), 2);
    EXPECT_EQ(read->Sizes()[0], 5);
    EXPECT_EQ(read->Sizes()[1], -4);
    EXPECT_EQ(read->Vertices().length(), 9);
    // The code must be accepted after the reload although the number itself is not in the file, as
    // the search of the text below shows.
    EXPECT_TRUE(read->Code_Ok());
    EXPECT_TRUE(read->Period_Ok());
    // Both end days count: from 20 May to 31 May is 31 - 20 + 1 = 12.
    EXPECT_EQ(read->Days_Left(), 12);

    const std::string text = File_Text(file);
    EXPECT_EQ(text.find("123456"), std::string::npos);
    EXPECT_NE(text.find("ZK_Sign_Class"), std::string::npos);
    EXPECT_NE(text.find("$argon2"), std::string::npos);
    // The name holds a space, which is filed as this mark; the library file writes a space the
    // same way.
    EXPECT_NE(text.find("*?*"), std::string::npos);
}

TEST_F(SignEntityTest, EditingTheDatesInTheFileInvalidatesTheSignature) {
    Add_Library_Sign(7, 123456);
    auto sign = Make_Signature(7);
    sign->Set_Authorisation(123456, 20260501, 20260531);
    Append(std::move(sign));
    const std::filesystem::path file = m_dir / "signed.dxf";
    ASSERT_EQ(Db()->saveAs(CString::FromUtf8(file.string())), Acad::eOk);
    std::string text = File_Text(file);
    // The new date has the same eight digits as the old one, so only the value changes and the
    // structure of the file stays intact.
    const std::size_t at = text.find("20260531");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 8, "20991231");
    {
        // The inner block closes the stream, so the changed text is on disk before the drawing is
        // read.
        std::ofstream out(file, std::ios::binary);
        out << text;
    }
    AcDbDatabase reloaded(false, true);
    ASSERT_EQ(reloaded.readDwgFile(CString::FromUtf8(file.string())), Acad::eOk);
    ZK_Sign_Class* read = First_Signature(reloaded);
    ASSERT_NE(read, nullptr);
    // The edited date is read as it stands; the tampering shows in the code check, which must
    // therefore depend on the dates too.
    EXPECT_EQ(read->End_Date(), 20991231);
    EXPECT_FALSE(read->Code_Ok());
}

TEST_F(SignEntityTest, UnauthorisedShowsEveryThirdEdgeOnScreenAndNothingWhilePlotting) {
    AcArray<int> sizes;
    sizes.append(9);
    AcGePoint3dArray points;
    // Eight zigzag points and the closing one make eight edges, numbered 0 to 7. No two
    // neighbouring edges have the same direction, so each can be told from the next.
    for (int i = 0; i < 8; ++i)
        points.append(AcGePoint3d(i, i % 2, 0));
    points.append(AcGePoint3d(0, 0, 0));
    ZK_Sign_Class sign(99, CString("X"), sizes, points);
    // SetUp emptied the library, so there is no entry for person 99 and the check fails.
    EXPECT_FALSE(sign.Check_Authorisation());

    const auto shown = Draw(sign);
    ASSERT_EQ(shown.size(), 3u);
    const int firsts[] = {0, 3, 6};
    // Edges 0, 3 and 6 are expected, each from its own point to the next: edge 6 runs from (6, 0)
    // to (7, 1).
    for (std::size_t i = 0; i < shown.size(); ++i) {
        ASSERT_EQ(shown[i].points.size(), 2u);
        EXPECT_EQ(shown[i].points[0], points[firsts[i]]);
        EXPECT_EQ(shown[i].points[1], points[firsts[i] + 1]);
    }
    g_Plot_Running = 1;
    EXPECT_TRUE(Draw(sign).empty());
}

TEST_F(SignEntityTest, AuthorisedDrawsSolidOrHatchedAndNothingWhenSignaturesAreHidden) {
    // A person whose library code is 0 needs no Set_Authorisation call: the check below passes
    // without one.
    Add_Library_Sign(7, 0);
    auto sign = Make_Signature(7);
    ASSERT_TRUE(sign->Check_Authorisation());

    g_BPlot_Config.Signature_Solid_Fill = 1;
    const auto solid = Draw(*sign);
    ASSERT_FALSE(solid.empty());
    EXPECT_EQ(solid.front().kind, host::DrawnPrimitive::Kind::Polygon);

    g_BPlot_Config.Signature_Solid_Fill = 0;
    // Plotting hides only unauthorised signatures, so this one must still be drawn.
    g_Plot_Running = 1;
    const auto hatched = Draw(*sign);
    // Two outlines and the pattern lines between them.
    ASSERT_GT(hatched.size(), 4u);
    for (const auto& primitive : hatched)
        EXPECT_NE(primitive.kind, host::DrawnPrimitive::Kind::Polygon);

    // The switch outranks the rest: the signature is authorised and a plot is running, yet nothing
    // is drawn.
    g_Show_Signatures = 0;
    EXPECT_TRUE(Draw(*sign).empty());
}

// Counts the header values set in a drawing.
class HeaderWatch : public AcDbDatabaseReactor {
public:
    // Called before a header variable changes, so even a value that is set and then put back is
    // counted.
    void headerSysVarWillChange(const AcDbDatabase*, const ACHAR*) override { ++set; }
    int set = 0;
};

// The line hatch of the 40 x 20 signature lies a two-hundredth of its smaller side (0.1) apart
// across its 45-degree lines, whichever pattern file the drawing's MEASUREMENT chooses (metric or
// imperial), and its draw sets no variable of the drawing.
TEST_F(SignEntityTest, TheLineHatchIsSpacedByTheSignatureWhateverTheUnitsAndSetsNoVariable) {
    Add_Library_Sign(7, 0);
    auto sign = Make_Signature(7);
    ASSERT_TRUE(sign->Check_Authorisation());
    g_BPlot_Config.Signature_Solid_Fill = 0;
    for (const AcDb::MeasurementValue measurement : {AcDb::kMetric, AcDb::kEnglish}) {
        ASSERT_EQ(Db()->setMeasurement(measurement), Acad::eOk);
        HeaderWatch watch;
        // Attached after setMeasurement, so that the test's own change is not counted, and removed
        // before `watch` goes out of scope.
        Db()->addReactor(&watch);
        std::vector<double> across;
        // Two-point primitives are taken as pattern lines. Along a 45-degree line y - x is
        // constant, and divided by the root of 2 it is the line's distance from the diagonal
        // through the origin.
        for (const auto& primitive : Draw(*sign))
            if (primitive.points.size() == 2)
                across.push_back((primitive.points[0].y - primitive.points[0].x) / std::sqrt(2.0));
        Db()->removeReactor(&watch);
        EXPECT_EQ(watch.set, 0) << measurement;
        EXPECT_EQ(Db()->measurement(), measurement);
        std::sort(across.begin(), across.end());
        // The hole can cut one pattern line into several pieces with the same distance; these
        // count once. The tolerance is far below the step of 0.1.
        across.erase(
            std::unique(across.begin(), across.end(), [](double a, double b) { return b - a < 1e-6; }),
            across.end());
        // Across the 40 x 20 box y - x runs from -40 to 20, which is about 42.4 wide, or some 424
        // steps of 0.1.
        ASSERT_GT(across.size(), 100u) << measurement;
        // Every line a whole number of steps from the one before, the nearest one step.
        double nearest = 1e300;
        for (std::size_t i = 1; i < across.size(); ++i) {
            const double steps = (across[i] - across[i - 1]) / 0.1;
            EXPECT_NEAR(steps, std::round(steps), 1e-4) << measurement << " line " << i;
            nearest = std::min(nearest, steps);
        }
        // Whole steps alone would also allow a spacing of 0.2, so at least one pair must lie
        // exactly one step apart.
        EXPECT_NEAR(nearest, 1.0, 1e-4) << measurement;
    }
}

TEST_F(SignEntityTest, ChecksAgainWhenTheLibraryGenerationChanges) {
    Add_Library_Sign(7, 0);
    auto sign = Make_Signature(7);
    ASSERT_TRUE(sign->Check_Authorisation());
    // Changing the entry alone does not alter the result already held: Code_Ok stays true until
    // the generation moves on and the signature is drawn.
    g_Sign_Library.Find_By_Person(7)->code = 55;
    EXPECT_TRUE(sign->Code_Ok());
    ++g_Sign_Library_Generation;
    g_Plot_Running = 1;
    // This draw must come before the two checks after it, since drawing is what notices the new
    // generation. While plotting, an empty result means the signature has become unauthorised.
    EXPECT_TRUE(Draw(*sign).empty());
    EXPECT_FALSE(sign->Code_Ok());
    EXPECT_EQ(sign->Generation(), g_Sign_Library_Generation);
}

TEST_F(SignEntityTest, ListingNeverShowsTheCode) {
    Add_Library_Sign(7, 424242);
    auto sign = Make_Signature(7);
    sign->Set_Authorisation(424242, 20260501, 20260531);
    // Cleared after the authorisation, so that only the text of list() is searched.
    m_host->commandLine().Clear();
    sign->list();
    const std::string listed = m_host->commandLine().Text().ToUtf8();
    EXPECT_NE(listed.find("ZK_Sign_Class  图层: "), std::string::npos) << listed;
    EXPECT_NE(listed.find("人员编号 7"), std::string::npos);
    EXPECT_NE(listed.find("授权终止期限 20260531"), std::string::npos);
    EXPECT_EQ(listed.find("424242"), std::string::npos);
}

TEST_F(SignEntityTest, RefusesMoreThan32767Vertices) {
    AcArray<int> sizes;
    // The size agrees with the number of points, so the count, one above the limit, is the only
    // reason to refuse.
    sizes.append(32768);
    AcGePoint3dArray points;
    for (int i = 0; i < 32768; ++i)
        points.append(AcGePoint3d(i, 0, 0));
    m_host->commandLine().Clear();
    ZK_Sign_Class sign(1, CString("Big"), sizes, points);
    EXPECT_TRUE(sign.Sizes().isEmpty());
    EXPECT_NE(m_host->commandLine().Text().ToUtf8().find("32767"), std::string::npos);
}

TEST_F(SignEntityTest, ADamagedFilingReadsAsNoLoops) {
    auto sign = Make_Signature(7);
    Append(std::move(sign));
    const std::filesystem::path file = m_dir / "signed.dxf";
    ASSERT_EQ(Db()->saveAs(CString::FromUtf8(file.string())), Acad::eOk);
    std::string text = File_Text(file);
    // The vertex count (9) becomes larger than the vertices filed.
    const std::size_t marker = text.find("100\nZK_Sign_Class\n");
    ASSERT_NE(marker, std::string::npos);
    // The search starts at the class marker, so a group 70 of an earlier object is not hit. The
    // seven characters replaced are the group code, the 9 and their newlines.
    const std::size_t count = text.find("\n 70\n9\n", marker);
    ASSERT_NE(count, std::string::npos) << text.substr(marker, 300);
    // 30000 lies below the limit of 32767, so it is the lack of vertices and not the limit that
    // must be noticed.
    text.replace(count, 7, "\n 70\n30000\n");
    {
        std::ofstream out(file, std::ios::binary);
        out << text;
    }
    AcDbDatabase reloaded(false, true);
    // The status is left unchecked; what matters is that the signature still exists afterwards,
    // with both arrays empty.
    reloaded.readDwgFile(CString::FromUtf8(file.string()));
    ZK_Sign_Class* read = First_Signature(reloaded);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->Sizes().isEmpty());
    EXPECT_TRUE(read->Vertices().isEmpty());
}

} // namespace
