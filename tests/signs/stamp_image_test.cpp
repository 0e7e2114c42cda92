// Stamp pictures in a drawing: the image placed by the toolkit, the definitions it shares and
// removes, and the pictures of one frame-type run placed and erased again.

#include "host/db/dictionary.h"
#include "host/db/entities/raster_image.h"
#include "host/db/open.h"
#include "host/os/clock.h"
#include "host/os/files.h"
#include "signs/stamp_image_set.h"
#include "signs/stamp_library.h"
#include "tests/signs/sign_test_host.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>

namespace {

CString Fixture(const char* name) {
    return CString::FromUtf8(std::string(QUORLIN_FIXTURES) + "/" + name);
}

// Each test starts with the tilt switched off and the global stamp library empty. Pictures enter
// the drawing through Insert_Stamp_Image or a Stamp_Image_Set, and the helpers then read the
// result back by object id: Placed for the image, Definition for the dictionary entry, Erased for
// what became of an object.
class StampImageTest : public SignTest {
protected:
    void SetUp() override {
        SignTest::SetUp();
        // With the tilt on, the exact vectors expected below would turn by a few degrees, so only
        // the test of the tilt switches it on.
        g_BPlot_Config.Stamp_Random_Tilt = 0;
        g_BPlot_Config.Stamp_Behind = 0;
        g_Stamp_Library.Clear();
    }
    // GoogleTest runs this after a failed ASSERT as well, so the tilt, the replaced random source
    // and the stamps of one test do not reach the next. The base class is left until last, the
    // reverse of SetUp.
    void TearDown() override {
        g_Stamp_Library.Clear();
        g_BPlot_Config.Stamp_Random_Tilt = 0;
        host::os::SetRandomSource(nullptr);
        SignTest::TearDown();
    }

    // ASSERT_TRUE returns from this helper only, not from the test that called it; a picture that
    // fails to load therefore shows up as a failure here and as a stamp absent from the library.
    // The library takes the raw pointer, and no test deletes it.
    static void Add_Stamp(const char* name, const char* picture, double width, double height) {
        auto* stamp = new ZK_Stamp;
        stamp->name = CString(name);
        ASSERT_TRUE(stamp->Load_Picture(Fixture(picture)));
        stamp->width = width;
        stamp->height = height;
        g_Stamp_Library.entries.Add(stamp);
    }

    // Gives the null id both when the drawing has no image dictionary yet and when the dictionary
    // lacks the name. It tells about the name only: the definition object may live on after its
    // entry is gone, which Erased has to answer.
    static AcDbObjectId Definition(const char* name) {
        const AcDbObjectId dictionary_id = AcDbRasterImageDef::imageDictionary(Db());
        if (dictionary_id.isNull())
            return AcDbObjectId::kNull;
        AcDbObjectPointer<AcDbDictionary> dictionary(dictionary_id, AcDb::kForRead);
        AcDbObjectId id;
        return dictionary->getAt(CString(name), id) == Acad::eOk ? id : AcDbObjectId::kNull;
    }

    // The vectors u and v are the image's full edges, not unit vectors: their lengths are its
    // width and height, and the origin is the corner they start from.
    struct Placement {
        AcGePoint3d origin;
        AcGeVector3d u;
        AcGeVector3d v;
        CString layer;
        AcDbObjectId definition;
    };
    static Placement Placed(AcDbObjectId id) {
        AcDbObjectPointer<AcDbRasterImage> image(id, AcDb::kForRead);
        // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a
        // value. The check before reading then keeps an image that did not open from being
        // dereferenced, and the caller gets an empty Placement.
        EXPECT_EQ(image.openStatus(), Acad::eOk);
        Placement p;
        if (image.openStatus() == Acad::eOk) {
            image->getOrientation(p.origin, p.u, p.v);
            p.layer = image->layer();
            p.definition = image->imageDefId();
        }
        return p;
    }
    static CString Source(AcDbObjectId definition) {
        AcDbObjectPointer<AcDbRasterImageDef> def(definition, AcDb::kForRead);
        return def.openStatus() == Acad::eOk ? CString(def->sourceFileName()) : CString();
    }
    static bool Erased(AcDbObjectId id) {
        AcDbObject* object = nullptr;
        // The last argument lets erased objects open too, so that isErased can be asked. An id
        // that does not open even so counts as erased.
        if (acdbOpenObject(object, id, AcDb::kForRead, true) != Acad::eOk)
            return true;
        const bool erased = object->isErased();
        // acdbOpenObject hands out a raw pointer, so the object must be closed by hand; left open
        // for reading, it would block a later opening for writing.
        object->close();
        return erased;
    }
};

TEST_F(StampImageTest, PlacesTheImageCentredOnItsLayer) {
    const AcDbObjectId id = g_Db_Toolkit.Insert_Stamp_Image(CString("Temp_Pic1"), Fixture("seal_red.png"),
                                                            AcGePoint3d(100, 200, 0), 51, 30, 0.0);
    ASSERT_FALSE(id.isNull());
    const Placement p = Placed(id);
    // The corner is the centre less half the size in whole units: 51 / 2 gives 25, so x is 100 -
    // 25 = 75 and not 74.5; y is 200 - 15 = 185.
    EXPECT_EQ(p.origin, AcGePoint3d(75, 185, 0));
    EXPECT_TRUE(p.u.isEqualTo(AcGeVector3d(51, 0, 0)));
    EXPECT_TRUE(p.v.isEqualTo(AcGeVector3d(0, 30, 0)));
    EXPECT_EQ(p.layer, CString("ZK_Stamp"));
    EXPECT_EQ(p.definition, Definition("Temp_Pic1"));
}

TEST_F(StampImageTest, TurnsByTheRotationAndTheRandomTilt) {
    g_BPlot_Config.Stamp_Random_Tilt = 1;
    host::os::SetRandomSource([] { return 44; }); // 44 mod 30 = 14: 14 - 15 = -1 degree
    const AcDbObjectId id = g_Db_Toolkit.Insert_Stamp_Image(
        CString("Temp_Pic1"), Fixture("seal_red.png"), AcGePoint3d(0, 0, 0), 40, 20, std::numbers::pi / 2);
    const Placement p = Placed(id);
    const double angle = std::atan2(p.u.y, p.u.x) * 180.0 / std::numbers::pi;
    // The rotation of 90 degrees and the tilt of -1 add up to 89. Turning must not change the
    // size, so the edge keeps its length of 40.
    EXPECT_NEAR(angle, 89.0, 1e-9);
    EXPECT_NEAR(p.u.length(), 40.0, 1e-9);
}

TEST_F(StampImageTest, AHiddenLockedLayerTakesTheImageAndStaysAsItWas) {
    // The layer has to exist before the insertion for its states to be set first.
    const AcDbObjectId layer = g_Db_Toolkit.Get_Layer_With_Colour(CString("ZK_Stamp"), 1);
    for (const int kind : {kLayer_Off, kLayer_Frozen, kLayer_Locked})
        g_Db_Toolkit.Set_Layer_State(layer, kind, true);
    const AcDbObjectId id = g_Db_Toolkit.Insert_Stamp_Image(CString("Temp_Pic2"), Fixture("seal_red.png"),
                                                            AcGePoint3d(0, 0, 0), 40, 20, 0.0);
    EXPECT_FALSE(id.isNull());
    // All three states are read again afterwards: whatever the insertion does to get past them, it
    // has to leave them set.
    for (const int kind : {kLayer_Off, kLayer_Frozen, kLayer_Locked})
        EXPECT_TRUE(g_Db_Toolkit.Get_Layer_State(layer, kind)) << kind;
}

// A definition is found by its name alone, so the second path is ignored while "Temp_Pic3" exists.
// Code that reuses the names for new pictures must therefore remove the old definitions first, as
// the run below does.
TEST_F(StampImageTest, ASecondPictureUnderTheSameNameShowsTheFirst) {
    const AcDbObjectId first = g_Db_Toolkit.Insert_Stamp_Image(CString("Temp_Pic3"), Fixture("seal_red.png"),
                                                               AcGePoint3d(0, 0, 0), 40, 20, 0.0);
    const AcDbObjectId second = g_Db_Toolkit.Insert_Stamp_Image(
        CString("Temp_Pic3"), Fixture("seal_blue.png"), AcGePoint3d(100, 0, 0), 40, 20, 0.0);
    ASSERT_EQ(Placed(first).definition, Placed(second).definition);
    EXPECT_EQ(Source(Placed(second).definition), Fixture("seal_red.png"));
}

// One refused insertion: the picture and size passed in, and a piece of the text expected on the
// command line.
struct Refusal {
    const char* picture;
    int width;
    int height;
    const char* message;
    friend void PrintTo(const Refusal& r, std::ostream* out) { *out << r.message; }
};

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class StampImageRefusalTest : public StampImageTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(StampImageRefusalTest, LeavesNothingInTheDrawing) {
    // Cleared so that the message found below can only come from this insertion.
    m_host->commandLine().Clear();
    const AcDbObjectId id =
        g_Db_Toolkit.Insert_Stamp_Image(CString("Temp_Pic4"), Fixture(GetParam().picture),
                                        AcGePoint3d(0, 0, 0), GetParam().width, GetParam().height, 0.0);
    EXPECT_TRUE(id.isNull());
    EXPECT_NE(m_host->commandLine().Text().ToUtf8().find(GetParam().message), std::string::npos);
    EXPECT_TRUE(Definition("Temp_Pic4").isNull());
    AcDbBlockTableRecord* model = Db_Toolkit::Open_Model_Space(Db(), false);
    ASSERT_NE(model, nullptr);
    AcDbObjectIdArray ids;
    // No entity in model space means that no image was left behind without its definition.
    g_Db_Toolkit.Collect_Block_Entity_Ids(ids, model->objectId());
    model->close();
    EXPECT_TRUE(ids.isEmpty());
}

// Sizes of 0 and -3 are both below one drawing unit, one tried as the width and one as the height.
// The cases are named by index because GoogleTest accepts only ASCII letters, digits and
// underscores in test names, which rules out the Chinese messages.
INSTANTIATE_TEST_SUITE_P(Cases, StampImageRefusalTest,
                         ::testing::Values(Refusal{"missing.png", 40, 20, "未能生成ImageDef"},
                                           Refusal{"seal_red.png", 0, 20, "小于一个图形单位"},
                                           Refusal{"seal_red.png", 40, -3, "小于一个图形单位"}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(StampImageTest, ARunPlacesItsPicturesAndLeavesNothingBehind) {
    Add_Stamp("注册", "seal_red.png", 62.5, 28.0);
    Add_Stamp("出图", "seal_blue.png", 30.0, 30.0);
    // Ids are copied out of the run, whose own list ends with it, so that the objects can be
    // looked up after the block.
    std::vector<AcDbObjectId> images;
    AcDbObjectId definition;
    {
        Stamp_Image_Set run;
        // Comes before the insertions, since a definition left under "Temp_Pic1" would show its
        // old picture instead of the new one.
        Remove_Stamp_Image_Defs();
        ASSERT_TRUE(run.Make_Temp_Folder());
        run.Write_Picture_File(1, CString("注册"));
        run.Write_Picture_File(2, CString("出图"));
        run.Write_Picture_File(3, CString("不在库中"));
        // Picture numbers count from 1 and the paths from 0, so number 3 is slot 2. A name that
        // the library lacks leaves its path empty.
        EXPECT_TRUE(run.picture_paths[2].IsEmpty());
        run.Insert_Image(1, CString("注册"), AcGePoint3d(100, 100, 0), 1.0, 0.0);
        // A position still at the unset coordinates places nothing, which is why three calls give
        // two images.
        run.Insert_Image(2, CString("出图"), AcGePoint3d(Unset_Stamp_X, Unset_Stamp_Y, 0), 1.0, 0.0);
        run.Insert_Image(1, CString("注册"), AcGePoint3d(5000, 100, 0), 100.0, 0.0);
        ASSERT_EQ(run.image_ids.length(), 2);
        // The size is scaled first and cut to whole units after: 62.5 x 1 gives 62, while 62.5 x
        // 100 gives 6250 and not 6200.
        EXPECT_TRUE(Placed(run.image_ids[0]).u.isEqualTo(AcGeVector3d(62, 0, 0)));
        EXPECT_TRUE(Placed(run.image_ids[1]).u.isEqualTo(AcGeVector3d(6250, 0, 0)));
        EXPECT_TRUE(Placed(run.image_ids[1]).v.isEqualTo(AcGeVector3d(0, 2800, 0)));
        // Taken while the run lives; once it ends, the name no longer leads to the object.
        definition = Definition("Temp_Pic1");
        for (int i = 0; i < run.image_ids.length(); ++i)
            images.push_back(run.image_ids[i]);
    }
    for (const AcDbObjectId id : images)
        EXPECT_TRUE(Erased(id));
    EXPECT_TRUE(Definition("Temp_Pic1").isNull());
    EXPECT_TRUE(Erased(definition));
}

// Two runs at once (two sessions of one user) write their pictures into folders of their own under
// "Zenkor_Temp" in the user-data folder, for this user alone: neither empties nor fills the other's,
// nothing else there is touched, and each folder goes with its run.
TEST_F(StampImageTest, EachRunKeepsItsPicturesInAFolderOfItsOwnThatGoesWithIt) {
    Add_Stamp("注册", "seal_red.png", 62.5, 28.0);
    const std::filesystem::path shared = m_data / "Zenkor_Temp";
    std::filesystem::create_directories(shared / "Stamp_Pictures");
    std::ofstream(shared / "plot.tmp") << "kept";
    std::ofstream(shared / "Stamp_Pictures" / "A01020304") << "old";
    // The folder names outlive the two runs, so that their absence can be checked after each has
    // ended.
    std::string first_folder, second_folder;
    {
        Stamp_Image_Set first;
        ASSERT_TRUE(first.Make_Temp_Folder());
        first.Write_Picture_File(1, CString("注册"));
        first_folder = first.temp_folder.ToUtf8();
        {
            Stamp_Image_Set second;
            ASSERT_TRUE(second.Make_Temp_Folder());
            second.Write_Picture_File(1, CString("注册"));
            second_folder = second.temp_folder.ToUtf8();
            EXPECT_NE(first_folder, second_folder);
            // Checked while both runs are alive, when a shared folder or one emptied by the second
            // run would show.
            for (const Stamp_Image_Set* run : {&first, &second}) {
                EXPECT_EQ(std::filesystem::path(run->temp_folder.ToUtf8()).parent_path(), shared);
                EXPECT_TRUE(host::os::IsPrivateFolder(run->temp_folder));
                EXPECT_TRUE(std::filesystem::is_regular_file(run->picture_paths[0].ToUtf8()));
            }
        }
        // The inner run has ended and taken its folder along, while the picture of the outer run
        // must still be there.
        EXPECT_FALSE(std::filesystem::exists(second_folder));
        EXPECT_TRUE(std::filesystem::is_regular_file(first.picture_paths[0].ToUtf8()));
    }
    EXPECT_FALSE(std::filesystem::exists(first_folder));
    EXPECT_TRUE(std::filesystem::exists(shared / "plot.tmp"));
    EXPECT_TRUE(std::filesystem::exists(shared / "Stamp_Pictures" / "A01020304"));
}

TEST_F(StampImageTest, AnUnusedDefinitionIsErasedAndAUsedOneKept) {
    const AcDbObjectId id = g_Db_Toolkit.Insert_Stamp_Image(CString("Temp_Pic1"), Fixture("seal_red.png"),
                                                            AcGePoint3d(0, 0, 0), 40, 20, 0.0);
    // The id is fetched before the removal because the name is gone afterwards.
    const AcDbObjectId definition = Definition("Temp_Pic1");
    Remove_Stamp_Image_Defs();
    EXPECT_TRUE(Definition("Temp_Pic1").isNull());
    // For a definition still shown by an image, the removal takes away the dictionary entry but
    // not the object, so the image keeps its picture.
    EXPECT_FALSE(Erased(definition));
    EXPECT_EQ(Placed(id).definition, definition);
}

} // namespace
