// Stamp pictures of a frame-type run: the chosen library stamps are placed at the sheets' stamp
// positions for the plot, show on the plotted page at the right place and size, and leave no
// image or image definition in the drawing afterwards.

#include "host/db/dictionary.h"
#include "host/db/entities/raster_image.h"
#include "host/gui/dc/cdc.h"
#include "host/gui/dc/gdi_objects.h"
#include "ranges/frame_sheets.h"
#include "shell/dwg_plot_setting.h"
#include "signs/sign_entities.h"
#include "signs/sign_library.h"
#include "signs/stamp_library.h"
#include "tests/plot/plot_batch_test_host.h"

#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// The box of the pixels of a colour in a picture, as fractions of its width and height (top left
// origin), and the picture's size.
struct Colour_Box {
    int width = 0;
    int height = 0;
    int left = -1, top = -1, right = -1, bottom = -1;
    bool Found() const { return left >= 0; }
    double Centre_X() const { return (left + right + 1) / 2.0 / width; }
    double Centre_Y() const { return (top + bottom + 1) / 2.0 / height; }
    double Width() const { return (right - left + 1) / static_cast<double>(width); }
    double Height() const { return (bottom - top + 1) / static_cast<double>(height); }
};

Colour_Box Find_Colour(const fs::path& png, COLORREF colour) {
    Colour_Box box;
    CBitmap picture;
    if (!picture.LoadBitmap(CString::FromUtf8(png.string()).GetString()))
        return box;
    BITMAP info{};
    picture.GetBitmap(&info);
    box.width = info.bmWidth;
    box.height = info.bmHeight;
    CDC memory;
    memory.CreateCompatibleDC(nullptr);
    CBitmap* old = memory.SelectObject(&picture);
    for (int y = 0; y < box.height; ++y) {
        for (int x = 0; x < box.width; ++x) {
            if (memory.GetPixel(x, y) != colour)
                continue;
            if (!box.Found()) {
                box.left = box.right = x;
                box.top = box.bottom = y;
            }
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
        }
    }
    memory.SelectObject(old);
    return box;
}

class FrameTypeStampsTest : public PlotBatchTest {
protected:
    void SetUp() override {
        PlotBatchTest::SetUp();
        acedRegCmds->addCommand(L"QUORLIN_PLOT_TEST", L"Plot_Temp2", L"Plot_Temp2", ACRX_CMD_MODAL,
                                &Run_Frame_Type_Batch);
        m_sheets = std::make_unique<Frame_Sheet_Set>();
        m_sheets->Papers.Add(new MyPaper(420, 297));
        g_Frame_Sheet_Set = m_sheets.get();
        g_Stamp_Library.Clear();
        auto* stamp = new ZK_Stamp;
        stamp->name = CString("注册章A");
        ASSERT_TRUE(stamp->Load_Picture(CString::FromUtf8(QUORLIN_FIXTURES "/seal_red.png")));
        stamp->width = 60;
        stamp->height = 30;
        g_Stamp_Library.entries.Add(stamp);
        m_options.Output_Format = 3;
        m_options.Print_Stamps = 1;
        m_options.Registration_Stamp_On = 1;
        m_options.Registration_Stamp_Name = CString("注册章A");
        m_options.Issue_Stamp_On = 1;
        m_options.Issue_Stamp_Name = CString("注册章A");
    }
    void TearDown() override {
        g_Frame_Sheet_Set = nullptr;
        m_sheets.reset();
        g_Stamp_Library.Clear();
        PlotBatchTest::TearDown();
    }

    Plot_Drawing2* Add_Frame_Sheet(const char* name) {
        Add_Rectangle(0, 0, 420, 297);
        auto* sheet = new Plot_Drawing2();
        sheet->Max_X = 420;
        sheet->Max_Y = 297;
        sheet->Width = 420;
        sheet->Height = 297;
        sheet->Paper_Name = L"ZK_A3";
        sheet->Plot_Scale = 1;
        sheet->Output_Name = CString(name);
        sheet->File_Name_By_Rule = CString(name);
        m_sheets->Sheets.Add(sheet);
        return sheet;
    }

    // Raster images left in model space, and the stamp definitions left in the image dictionary.
    int Images_Left() {
        AcDbBlockTableRecord* model = Toolkit_Spaces_Entities::Open_Model_Space(Db(), false);
        AcDbObjectIdArray ids;
        Toolkit_Spaces_Entities::Collect_Block_Entity_Ids(ids, model->objectId());
        model->close();
        int images = 0;
        for (int i = 0; i < ids.length(); ++i) {
            AcDbEntity* entity = nullptr;
            if (acdbOpenAcDbEntity(entity, ids[i], AcDb::kForRead) != Acad::eOk)
                continue;
            images += AcDbRasterImage::cast(entity) != nullptr ? 1 : 0;
            entity->close();
        }
        return images;
    }
    int Definitions_Left() {
        const AcDbObjectId dictionary_id = AcDbRasterImageDef::imageDictionary(Db());
        if (dictionary_id.isNull())
            return 0;
        AcDbObjectPointer<AcDbDictionary> dictionary(dictionary_id, AcDb::kForRead);
        int left = 0;
        for (const char* name : {"Temp_Pic1", "Temp_Pic2", "Temp_Pic3", "Temp_Pic4"})
            left += dictionary->has(CString(name)) ? 1 : 0;
        return left;
    }

    static AcDbDatabase* Db() { return acdbHostApplicationServices()->workingDatabase(); }

    std::unique_ptr<Frame_Sheet_Set> m_sheets;
};

TEST_F(FrameTypeStampsTest, ThePlottedPageShowsTheStampAtItsPositionAndSize) {
    Plot_Drawing2* sheet = Add_Frame_Sheet("S1");
    sheet->Stamp_Centres[0] = AcGePoint2d(300, 60);
    Plot(Frame_Type_Batch_Run(*m_sheets, m_options));
    ASSERT_TRUE(fs::exists(Out("S1.png")));
    const Colour_Box red = Find_Colour(Out("S1.png"), RGB(255, 0, 0));
    ASSERT_TRUE(red.Found());
    // The page is the A3 sheet: the stamp's centre and size as fractions of it.
    EXPECT_NEAR(red.Centre_X(), 300.0 / 420.0, 0.01);
    EXPECT_NEAR(red.Centre_Y(), 1.0 - 60.0 / 297.0, 0.01);
    EXPECT_NEAR(red.Width(), 60.0 / 420.0, 0.01);
    EXPECT_NEAR(red.Height(), 30.0 / 297.0, 0.01);
    EXPECT_EQ(Images_Left(), 0);
    EXPECT_EQ(Definitions_Left(), 0);
}

TEST_F(FrameTypeStampsTest, AnUnsetPositionOrStampsSwitchedOffPlaceNothing) {
    Add_Frame_Sheet("S2");
    Plot(Frame_Type_Batch_Run(*m_sheets, m_options));
    ASSERT_TRUE(fs::exists(Out("S2.png")));
    EXPECT_FALSE(Find_Colour(Out("S2.png"), RGB(255, 0, 0)).Found());

    m_sheets->Sheets[0]->Stamp_Centres[1] = AcGePoint2d(100, 100);
    m_options.Print_Stamps = 0;
    Plot(Frame_Type_Batch_Run(*m_sheets, m_options));
    EXPECT_FALSE(Find_Colour(Out("S2.png"), RGB(255, 0, 0)).Found());
    EXPECT_EQ(Images_Left(), 0);
    EXPECT_EQ(Definitions_Left(), 0);
}

// A signature on the sheet: an authorised one is plotted (here filled solid in red), an unauthorised
// one leaves nothing on the page.
TEST_F(FrameTypeStampsTest, OnlyAuthorisedSignaturesArePlotted) {
    Sign_Base::rxInit();
    ZK_Sign_Class::rxInit();
    g_BPlot_Config.Signature_Solid_Fill = 1;
    m_options.Print_Stamps = 0;
    m_options.Print_Signatures = 1;
    Add_Frame_Sheet("SIGNED");
    AcArray<int> sizes;
    sizes.append(5);
    AcGePoint3dArray points;
    for (const auto& [x, y] :
         {std::pair{100.0, 100.0}, {160.0, 100.0}, {160.0, 130.0}, {100.0, 130.0}, {100.0, 100.0}})
        points.append(AcGePoint3d(x, y, 0));
    std::unique_ptr<AcDbEntity> sign(new ZK_Sign_Class(7, CString("张三"), sizes, points));
    Toolkit_Spaces_Entities::Append_Entity(sign, 1, true, AcDbObjectId::kNull);

    for (const int library_code : {0, 5}) {
        g_Sign_Library.Clear();
        auto* entry = new ZK_Sign;
        entry->person_number = 7;
        entry->code = library_code;
        g_Sign_Library.entries.Add(entry);
        ++g_Sign_Library_Generation;
        Plot(Frame_Type_Batch_Run(*m_sheets, m_options));
        const Colour_Box red = Find_Colour(Out("SIGNED.png"), RGB(255, 0, 0));
        EXPECT_EQ(red.Found(), library_code == 0) << library_code;
        if (red.Found()) {
            EXPECT_NEAR(red.Width(), 60.0 / 420.0, 0.01);
        }
    }
    g_Sign_Library.Clear();
    g_BPlot_Config.Signature_Solid_Fill = 0;
}

// A stamp whose picture cannot be read (bytes that are no picture, a PNG cut short) cannot be
// drawn: the user is told which one before the first sheet and chooses to plot without it or not
// at all, as for an empty stamp library. Plotting on places the stamps that can be drawn.
TEST_F(FrameTypeStampsTest, AStampWhosePictureCannotBeReadIsNamedAndTheUserChooses) {
    std::string png;
    {
        std::ifstream in(QUORLIN_FIXTURES "/seal_red.png", std::ios::binary);
        png.assign(std::istreambuf_iterator<char>(in), {});
    }
    auto* damaged = new ZK_Stamp;
    damaged->name = CString("出图章B");
    damaged->width = 60;
    damaged->height = 30;
    g_Stamp_Library.entries.Add(damaged);
    m_options.Issue_Stamp_Name = CString("出图章B");
    Plot_Drawing2* sheet = Add_Frame_Sheet("S3");
    sheet->Stamp_Centres[0] = AcGePoint2d(300, 60);
    sheet->Stamp_Centres[1] = AcGePoint2d(100, 60);
    for (const std::string& picture : {std::string("no picture at all"), png.substr(0, 60)}) {
        damaged->picture = picture;
        fs::remove(Out("S3.png"));
        m_boxes.clear();
        m_answers.PushMessageBox(IDNO);
        Plot(Frame_Type_Batch_Run(*m_sheets, m_options));
        EXPECT_TRUE(Box_Shown("出图章“出图章B”")) << picture.size();
        EXPECT_FALSE(fs::exists(Out("S3.png"))) << picture.size();

        m_answers.PushMessageBox(IDYES);
        Plot(Frame_Type_Batch_Run(*m_sheets, m_options));
        ASSERT_TRUE(fs::exists(Out("S3.png"))) << picture.size();
        const Colour_Box red = Find_Colour(Out("S3.png"), RGB(255, 0, 0));
        ASSERT_TRUE(red.Found());
        EXPECT_NEAR(red.Centre_X(), 300.0 / 420.0, 0.01);
        EXPECT_NEAR(red.Width(), 60.0 / 420.0, 0.01);
        EXPECT_EQ(Images_Left(), 0);
    }
}

// Before the first sheet of a run with stamps the drawing's image frames are switched off once
// (IMAGEFRAME 1 then 0), and the options in force (the run's, as its window sees them when the run
// closes it) and the drawing remember it; a run without stamps, or to PLT files, leaves IMAGEFRAME
// alone.
TEST_F(FrameTypeStampsTest, ARunWithStampsSwitchesTheImageFramesOffAndRemembersIt) {
    const auto frame = [] {
        short value = -1;
        g_Db_Toolkit.Get_Int_Sysvar(CString(L"IMAGEFRAME"), value);
        return value;
    };
    Add_Frame_Sheet("S4");
    struct In_Force_At_Close : Batch_Progress {
        void Show_Progress(int, int) override {}
        void Step_Progress() override {}
        void Hide_Progress() override {}
        void Close_After_Plot() override { cleared = Options_In_Force().Image_Frame_Cleared; }
        int cleared = -1;
    };
    const struct {
        const char* name;
        int format;
        int print_stamps;
        short before;
        short after;
    } cases[] = {
        {"stamps off", 3, 0, 2, 2},
        {"PLT", 4, 1, 1, 1},
        {"with stamps", 3, 1, 2, 0},
        {"again, set back by the user", 3, 1, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_options.Output_Format = c.format;
        m_options.Print_Stamps = c.print_stamps;
        ASSERT_TRUE(g_Db_Toolkit.Set_Int_Sysvar(CString(L"IMAGEFRAME"), c.before));
        In_Force_At_Close window;
        Plot(Frame_Type_Batch_Run(*m_sheets, m_options), &window);
        EXPECT_EQ(frame(), c.after);
        Dwg_Plot_Setting stored;
        Read_Dwg_Plot_Setting(stored);
        EXPECT_EQ(window.cleared, c.after == 0 ? 1 : 0);
        EXPECT_EQ(stored.Image_Frame_Cleared, c.after == 0 ? 1 : 0);
    }
}

} // namespace
