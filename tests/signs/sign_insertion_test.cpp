// Placing a library signature: fitted into the dragged box, turned by the direction, on the layer
// "ZK_Sign"; and the preview drawn while dragging.

#include "host/db/layer_table.h"
#include "host/db/open.h"
#include "host/ed/command_stack.h"
#include "host/ed/views.h"
#include "host/ge/extents.h"
#include "shell/ucs_transform.h"
#include "shell/watch_flags.h"
#include "signs/sign_insertion.h"
#include "tests/signs/sign_test_host.h"

namespace {

// A 100 x 50 rectangle centred on the origin, as a captured signature keeps it.
ZK_Sign* g_Library_Sign = nullptr;

// The view is aligned with the UCS for the insertion only and reset before the result is printed.
// The printed 1 or 0 is how a test learns from the command output whether an entity was made.
void Insert_In_Ucs_Command() {
    Align_View_To_Ucs(g_Ucs_Transform, true);
    const AcDbObjectId id = Insert_Signature(*g_Library_Sign);
    Reset_Ucs_Transform(g_Ucs_Transform);
    acutPrintf(L"\ninserted %d", id.isNull() ? 0 : 1);
}

// The same insertion without the alignment, for tests that stay in the world system.
void Insert_Command() {
    const AcDbObjectId id = Insert_Signature(*g_Library_Sign);
    acutPrintf(L"\ninserted %d", id.isNull() ? 0 : 1);
}

// One box given by two opposite corners in either order, and the size and centre the fitted
// outline must have. PrintTo makes a failing case readable by its direction and box size.
struct Fit_Case {
    int direction;
    double x1, y1, x2, y2;
    double width, height, centre_x, centre_y;
    friend void PrintTo(const Fit_Case& c, std::ostream* out) {
        *out << "direction " << c.direction << " box " << c.x2 - c.x1 << " x " << c.y2 - c.y1;
    }
};

class FitLoopsTest : public ::testing::TestWithParam<Fit_Case> {};

TEST_P(FitLoopsTest, KeepsProportionsFillsTheNarrowerSideAndCentres) {
    const Fit_Case& c = GetParam();
    AcGePoint3dArray vertices;
    for (const auto& [x, y] : {std::pair{-50.0, -25.0}, {50.0, -25.0}, {50.0, 25.0}, {-50.0, 25.0}})
        vertices.append(AcGePoint3d(x, y, 0));
    // The outline is 100 x 50 around the origin, and these figures are passed along with it. The
    // vertices are changed in place, so their extents can be measured directly afterwards.
    Fit_Loops_In_Box(vertices, AcGePoint3d(c.x1, c.y1, 0), AcGePoint3d(c.x2, c.y2, 0), 100, 50,
                     AcGePoint3d::kOrigin, c.direction);
    AcDbExtents box;
    for (int i = 0; i < vertices.length(); ++i)
        box.addPoint(vertices[i]);
    EXPECT_NEAR(box.maxPoint().x - box.minPoint().x, c.width, 1e-9);
    EXPECT_NEAR(box.maxPoint().y - box.minPoint().y, c.height, 1e-9);
    EXPECT_NEAR((box.maxPoint().x + box.minPoint().x) / 2, c.centre_x, 1e-9);
    EXPECT_NEAR((box.maxPoint().y + box.minPoint().y) / 2, c.centre_y, 1e-9);
}

// In the first box the factor is the smaller of 40/100 and 40/50, 0.4, giving 40 x 20. A direction
// of 1 or 2 here swaps the sides to 20 x 40. The 300 x 50 box is limited by its height, factor 1,
// and centred at (160, 35). The last box has no size, so all vertices fall together on its corner.
INSTANTIATE_TEST_SUITE_P(Boxes, FitLoopsTest,
                         ::testing::Values(Fit_Case{0, 0, 0, 40, 40, 40, 20, 20, 20},
                                           Fit_Case{1, 0, 0, 40, 40, 20, 40, 20, 20},
                                           Fit_Case{2, 40, 40, 0, 0, 20, 40, 20, 20},
                                           Fit_Case{0, 10, 10, 310, 60, 100, 50, 160, 35},
                                           Fit_Case{0, 5, 5, 5, 5, 0, 0, 5, 5}));

// Runs the insertion as a real command with scripted input, then reads the drawing. The commands
// take no arguments, so the signature to place reaches them through g_Library_Sign.
class SignInsertionTest : public SignTest {
protected:
    void SetUp() override {
        SignTest::SetUp();
        auto* sign = new ZK_Sign;
        sign->person_number = 9;
        sign->name = CString("李 四");
        sign->width = 100;
        sign->height = 50;
        AcGePoint3dArray outline;
        for (const auto& [x, y] :
             {std::pair{-50.0, -25.0}, {50.0, -25.0}, {50.0, 25.0}, {-50.0, 25.0}, {-50.0, -25.0}})
            outline.append(AcGePoint3d(x, y, 0));
        // The outline repeats its first point at the end, so the loop is closed with five
        // vertices.
        Append_Shape(outline, 1, sign->loops);
        g_Sign_Library.entries.Add(sign);
        // A second pointer to the entry just added to the library; it is valid only until the
        // library is cleared.
        g_Library_Sign = sign;
        g_Sign_Direction = 0;
        acedRegCmds->addCommand(L"SIGNS_TEST", L"TestInsert", L"TestInsert", ACRX_CMD_MODAL, Insert_Command);
        acedRegCmds->addCommand(L"SIGNS_TEST", L"TestInsertUcs", L"TestInsertUcs", ACRX_CMD_MODAL,
                                Insert_In_Ucs_Command);
        // The base class took the document lock; it is given up so that the commands run without
        // it. Helpers that need a lock take their own.
        m_lock.reset();
    }
    void TearDown() override {
        // The commands are removed while the host still exists, before the base class takes it
        // down.
        acedRegCmds->removeGroup(L"SIGNS_TEST");
        g_Sign_Direction = 0;
        SignTest::TearDown();
    }

    // The one signature entity of model space, opened for read (the caller closes it), or null.
    static ZK_Sign_Class* Placed() {
        AcDbBlockTableRecord* space = Db_Toolkit::Open_Model_Space(Db(), false);
        if (space == nullptr)
            return nullptr;
        AcDbObjectIdArray ids;
        // The ids are collected first and the space closed, so no container is open while the
        // entities are opened one by one.
        Db_Toolkit::Collect_Block_Entity_Ids(ids, space->objectId());
        space->close();
        for (int i = 0; i < ids.length(); ++i) {
            AcDbEntity* entity = nullptr;
            if (acdbOpenAcDbEntity(entity, ids[i], AcDb::kForRead) != Acad::eOk)
                continue;
            // The signature is returned still open, while entities of other classes are closed
            // before the search goes on.
            if (ZK_Sign_Class* sign = ZK_Sign_Class::cast(entity))
                return sign;
            entity->close();
        }
        return nullptr;
    }

    // Takes the lock for itself, as the fixture holds none. The result -1 means the layer could
    // not be opened, which matches no colour a test expects.
    static int Layer_Colour(const wchar_t* name) {
        AcAxDocLock lock;
        const AcDbObjectId id = Db_Toolkit::Get_Layer(CString(name));
        AcDbLayerTableRecord* layer = nullptr;
        if (acdbOpenObject(layer, id, AcDb::kForRead) != Acad::eOk)
            return -1;
        const int colour = layer->color().colorIndex();
        layer->close();
        return colour;
    }
};

TEST_F(SignInsertionTest, TheSignatureFillsTheBoxOnItsOwnLayer) {
    // The move before the second corner makes the drag preview run, and its prompt must appear in
    // the output.
    const std::string out = Run("TestInsert\n0,0\n::move 30,30\n40,40\n");
    EXPECT_NE(out.find("\n选择第二点 [按Tab键-->改变签名方向] :"), std::string::npos) << out;
    EXPECT_NE(out.find("inserted 1"), std::string::npos) << out;
    // The flag must be back at 0 once the second corner is picked, or the program would still take
    // the direction as being chosen.
    EXPECT_EQ(g_Sign_Direction_Picking, 0);
    ZK_Sign_Class* sign = Placed();
    ASSERT_NE(sign, nullptr);
    AcDbExtents box;
    ASSERT_EQ(sign->getGeomExtents(box), Acad::eOk);
    EXPECT_NEAR(box.maxPoint().x - box.minPoint().x, 40, 1e-9);
    EXPECT_NEAR(box.maxPoint().y - box.minPoint().y, 20, 1e-9);
    // The 40 x 20 signature is centred in the 40 x 40 box, so it reaches from y = 10 to y = 30.
    EXPECT_NEAR(box.minPoint().y, 10, 1e-9);
    EXPECT_EQ(sign->Person_Number(), 9);
    EXPECT_EQ(sign->Name(), CString("李 四"));
    // 256 is the colour index ByLayer, so the signature shows the colour of its layer.
    EXPECT_EQ(sign->colorIndex(), 256);
    // Read while the entity is open; the entity is closed before the layer is examined.
    CString layer = sign->layer();
    sign->close();
    EXPECT_EQ(layer, CString("ZK_Sign"));
    EXPECT_EQ(Layer_Colour(L"ZK_Sign"), 118);
}

TEST_F(SignInsertionTest, TheDirectionTurnsTheSignature) {
    g_Sign_Direction = 1;
    // The same box as without a turn, but the sides change places: 20 x 40 instead of 40 x 20.
    Run("TestInsert\n0,0\n40,40\n");
    ZK_Sign_Class* sign = Placed();
    ASSERT_NE(sign, nullptr);
    AcDbExtents box;
    sign->getGeomExtents(box);
    sign->close();
    EXPECT_NEAR(box.maxPoint().x - box.minPoint().x, 20, 1e-9);
    EXPECT_NEAR(box.maxPoint().y - box.minPoint().y, 40, 1e-9);
}

TEST_F(SignInsertionTest, InATurnedUcsTheSignatureLiesInTheBoxAsTheUcsShowsIt) {
    // The UCS's x axis is the world's y axis.
    AcGeMatrix3d ucs;
    // A UCS point (x, y) lies at (-y, x) in the world, so the corner typed as 40,40 is (-40, 40)
    // there.
    ucs.setCoordSystem(AcGePoint3d::kOrigin, AcGeVector3d::kYAxis, -AcGeVector3d::kXAxis,
                       AcGeVector3d::kZAxis);
    ASSERT_EQ(acedSetCurrentUCS(ucs), Acad::eOk);
    const std::string out = Run("TestInsertUcs\n0,0\n::move 30,30\n40,40\n");
    EXPECT_NE(out.find("inserted 1"), std::string::npos) << out;
    ZK_Sign_Class* sign = Placed();
    ASSERT_NE(sign, nullptr);
    AcDbExtents box;
    sign->getGeomExtents(box);
    sign->close();
    // 40 x 20 around (20, 20) in the UCS: 20 x 40 around (-20, 20) in the world.
    EXPECT_NEAR(box.maxPoint().x - box.minPoint().x, 20, 1e-9);
    EXPECT_NEAR(box.maxPoint().y - box.minPoint().y, 40, 1e-9);
    EXPECT_NEAR((box.maxPoint().x + box.minPoint().x) / 2, -20, 1e-9);
    EXPECT_NEAR((box.maxPoint().y + box.minPoint().y) / 2, 20, 1e-9);
}

TEST_F(SignInsertionTest, AnExistingLayerKeepsItsColour) {
    {
        // The layer exists with colour 3 before the command runs. The block ends the lock, so the
        // command starts without it.
        AcAxDocLock lock;
        Db_Toolkit::Get_Layer_With_Colour(CString("ZK_Sign"), 3);
    }
    Run("TestInsert\n0,0\n40,40\n");
    EXPECT_EQ(Layer_Colour(L"ZK_Sign"), 3);
}

TEST_F(SignInsertionTest, ANewSignatureOfAPersonWithACodeIsUnauthorised) {
    // The entry now asks for a code, and the insertion supplies none, so the new entity must fail
    // the check.
    g_Library_Sign->code = 4321;
    Run("TestInsert\n0,0\n40,40\n");
    ZK_Sign_Class* sign = Placed();
    ASSERT_NE(sign, nullptr);
    EXPECT_FALSE(sign->Code_Ok());
    sign->close();
}

TEST_F(SignInsertionTest, ACancelAtEitherCornerPlacesNothing) {
    // The first script cancels at the first corner, the second after a drag has begun. In both the
    // picking flag must return to 0, or the next command would start in the wrong state.
    for (const char* script : {"TestInsert\n\x03\n", "TestInsert\n0,0\n::move 5,5\n\x03\n"}) {
        const std::string out = Run(script);
        EXPECT_NE(out.find("inserted 0"), std::string::npos) << out;
        EXPECT_EQ(Placed(), nullptr);
        EXPECT_EQ(g_Sign_Direction_Picking, 0);
    }
}

TEST_F(SignInsertionTest, ASignatureOfMoreVerticesThanTheEntityFilesIsRefused) {
    AcGePoint3dArray many;
    for (int i = 0; i < 33000; ++i)
        many.append(AcGePoint3d(i % 100, i / 100, 0));
    many.append(many[0]);
    // The rectangle is removed first, so the only loop is the new one of 33001 vertices, above the
    // limit of 32767.
    g_Library_Sign->Clear_Loops();
    Append_Shape(many, 1, g_Library_Sign->loops);
    // The script gives no corner: the refusal must come before any point is asked for.
    const std::string out = Run("TestInsert\n");
    EXPECT_NE(out.find("32767"), std::string::npos) << out;
    EXPECT_NE(out.find("inserted 0"), std::string::npos);
    EXPECT_EQ(Placed(), nullptr);
}

} // namespace
