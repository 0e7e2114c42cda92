// The per-drawing plot options: the drawing record written, saved and read back, damaged and older
// records, drawings without the record, copying, and the xrecord chains underneath.

#include "host/db/database.h"
#include "host/db/dictionary.h"
#include "host/db/host_services.h"
#include "host/db/open.h"
#include "host/db/xrecord.h"
#include "host/ed/documents.h"
#include "shell/bplot_config.h"
#include "shell/dwg_plot_setting.h"
#include "shell/xrecord_chain.h"
#include "tests/shell/settings/settings_test_host.h"

#include <limits>
#include <memory>
#include <vector>

namespace {

// Fixture for tests that go through the working database's plot record. Each test starts with
// g_BPlot_Config.Plot_Defaults reset to a default-constructed block and the document locked for
// writing. The helpers reach the dictionary and xrecord directly, so a test can plant a damaged
// record or inspect the stored items without relying on the reader or writer it checks.
class DwgPlotSettingTest : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        g_BPlot_Config.Plot_Defaults = Dwg_Plot_Setting();
        // The record is written under the document's write lock, as a command or a modeless
        // dialog holds it.
        m_lock = std::make_unique<AcAxDocLock>();
        // A fatal failure here makes the test framework skip the test body but still run TearDown.
        ASSERT_EQ(m_lock->lockStatus(), Acad::eOk);
    }
    void TearDown() override {
        // Undoes SetUp in reverse: the lock goes before the base class tears down its part. The
        // defaults are global state, so they are reset to keep one test's values out of the next.
        m_lock.reset();
        g_BPlot_Config.Plot_Defaults = Dwg_Plot_Setting();
        SettingsTest::TearDown();
    }

    static AcDbDatabase* Db() { return acdbHostApplicationServices()->workingDatabase(); }

    // The record's dictionary, made when missing, open for write.
    static AcDbObjectId Record_Dictionary_Id() {
        // The same name serves twice: as the key of this dictionary and as the key of the xrecord
        // inside it.
        return host::NamedDictionary(*Db(), Dwg_Plot_Setting_Record_Name);
    }

    // Stores the chain as the drawing's record.
    static void Store_Record(const Resbuf_Chain& chain) {
        // The smart pointer closes the dictionary at the end of the function, so the record can be
        // opened again by the reader that runs next.
        AcDbObjectPointer<AcDbDictionary> dictionary(Record_Dictionary_Id(), AcDb::kForWrite);
        ASSERT_EQ(dictionary.openStatus(), Acad::eOk);
        auto* record = new AcDbXrecord;
        // The head is dereferenced, so the chain must hold at least one item. A failed ASSERT in
        // this helper leaves only the helper; the calling test runs on.
        ASSERT_EQ(record->setFromRbChain(*chain.Head()), Acad::eOk);
        AcDbObjectId id;
        ASSERT_EQ(dictionary->setAt(Dwg_Plot_Setting_Record_Name, record, id), Acad::eOk);
        // setAt hands the record to the database, which owns it from then on. It is therefore
        // closed here and not deleted.
        record->close();
    }

    // Returns the raw items in stored order, or an empty vector when the record can't be opened.
    // Callers should assert the size before indexing. The lookup uses EXPECT because ASSERT can't
    // be used in a function that returns a value.
    static std::vector<AcDbXrecord::Item> Stored_Items() {
        AcDbObjectPointer<AcDbDictionary> dictionary(Record_Dictionary_Id(), AcDb::kForRead);
        AcDbObjectId id;
        EXPECT_EQ(dictionary->getAt(Dwg_Plot_Setting_Record_Name, id), Acad::eOk);
        AcDbObjectPointer<AcDbXrecord> record(id, AcDb::kForRead);
        return record.openStatus() == Acad::eOk ? record->items() : std::vector<AcDbXrecord::Item>{};
    }

    std::unique_ptr<AcAxDocLock> m_lock;

    // A block whose every field differs from its default; the folders exist.
    Dwg_Plot_Setting Changed_Block() {
        std::filesystem::create_directories(m_dir / "out put");
        std::filesystem::create_directories(m_dir / "plt");
        Dwg_Plot_Setting b;
        b.Output_Format = 3;
        b.Output_Folder_Mode = 2;
        b.Other_Output_Folder = CString::FromUtf8((m_dir / "out put").string());
        b.Margin_Mm = -12;
        b.Background_Red = 1;
        b.Background_Green = 2;
        b.Background_Blue = 3;
        b.Plot_Scale = 0.1234567891;
        b.Name_Prefix = CString("图号 A");
        b.Name_Start_Number = 7;
        b.Name_Suffix = CString(std::string(400, 's').c_str());
        b.Name_Digits = 4;
        b.Sheet_Order = 9;
        b.Frame_Sheet_Order = 1;
        b.Filter_Percent = 12.5;
        b.Print_Signatures = 0;
        b.Registration_Stamp_On = 1;
        b.Issue_Stamp_On = 1;
        b.Registration_Stamp_Name = CString("注册章 1");
        b.Issue_Stamp_Name = CString("出图章");
        b.Image_Frame_Cleared = 1;
        b.Project_Stamp_On = 1;
        b.As_Built_Stamp_On = 1;
        b.Project_Stamp_Name = CString("项目章");
        b.As_Built_Stamp_Name = CString("竣工章");
        b.Print_Stamps = 1;
        b.Paper_Printer_Name = CString("HP LaserJet");
        b.Paper_To_Plt_Files = 1;
        b.Paper_Auto_Rotate = 0;
        b.Plt_Folder = CString::FromUtf8((m_dir / "plt").string());
        b.Paper_Collate = 0;
        b.Style_Mode_Notice = 0;
        b.Plot_Style_Name = CString("彩色.ctb");
        b.Unequal_Margins = 1;
        b.Unequal_Margin_Mode = 1;
        b.Unequal_Margins_Mm = {1, 2, 3, 4, 5, 6, 7, 8};
        return b;
    }
};

TEST_F(DwgPlotSettingTest, RecordSurvivesSavingAndReloadingTheDrawing) {
    Dwg_Plot_Setting written = Changed_Block();
    // Set to 1 so that the expected 0 further down shows that this switch does not come back from
    // the record.
    written.Auto_Scale = 1;
    ASSERT_TRUE(Write_Dwg_Plot_Setting(written));
    const std::filesystem::path file = m_dir / "plan.dxf";
    ASSERT_EQ(Db()->saveAs(CString::FromUtf8(file.string())), Acad::eOk);

    AcDbDatabase reloaded(false, true);
    ASSERT_EQ(reloaded.readDwgFile(CString::FromUtf8(file.string())), Acad::eOk);
    // The reader takes no database argument and works on the current one, so the reloaded drawing
    // is made current for the call. Keep ASSERTs out of this stretch: leaving early would leave
    // the host pointing at a local database that is about to be destroyed.
    acdbHostApplicationServices()->setWorkingDatabase(&reloaded);
    Dwg_Plot_Setting read;
    Read_Dwg_Plot_Setting(read);
    acdbHostApplicationServices()->setWorkingDatabase(m_host->documents().curDocument()->database());

    Dwg_Plot_Setting expected = written;
    expected.Auto_Scale = 0;
    // The scale is taken out of the whole-block comparison by copying it from the result. It is
    // then compared separately, with the few units of rounding that EXPECT_DOUBLE_EQ allows for a
    // number that went through a text file.
    expected.Plot_Scale = read.Plot_Scale;
    EXPECT_EQ(read, expected);
    EXPECT_DOUBLE_EQ(read.Plot_Scale, written.Plot_Scale);
    EXPECT_EQ(read.Name_Suffix.GetLength(), 400);
}

TEST_F(DwgPlotSettingTest, WritingReplacesTheRecordsDataAndUpdatesTheDefaults) {
    g_BPlot_Config.Plot_Defaults.Name_Prefix = CString("keep");
    g_BPlot_Config.Plot_Defaults.Plot_Style_Name = CString("keep.ctb");
    Dwg_Plot_Setting block = Changed_Block();
    ASSERT_TRUE(Write_Dwg_Plot_Setting(block));
    AcDbObjectId first;
    {
        // The inner scope closes the dictionary before the second write needs it.
        AcDbObjectPointer<AcDbDictionary> dictionary(Record_Dictionary_Id(), AcDb::kForRead);
        ASSERT_EQ(dictionary->getAt(Dwg_Plot_Setting_Record_Name, first), Acad::eOk);
    }
    block.Output_Format = 5;
    ASSERT_TRUE(Write_Dwg_Plot_Setting(block));
    AcDbObjectPointer<AcDbDictionary> dictionary(Record_Dictionary_Id(), AcDb::kForRead);
    AcDbObjectId second;
    ASSERT_EQ(dictionary->getAt(Dwg_Plot_Setting_Record_Name, second), Acad::eOk);
    // An unchanged id with a single entry shows that the second write refills the existing xrecord
    // instead of adding or swapping one.
    EXPECT_EQ(second, first);
    EXPECT_EQ(dictionary->numEntries(), 1u);
    // Stored_Items goes to the same dictionary again, so this hold on it ends first.
    dictionary.close();

    const std::vector<AcDbXrecord::Item> items = Stored_Items();
    ASSERT_EQ(items.size(), 45u);
    EXPECT_EQ(items[0].integer, 20260512);
    EXPECT_EQ(items[1].integer, 5);
    // A space is stored as the marker *?*, so "图号 A" becomes "图号*?*A" in the record.
    EXPECT_EQ(items[9].text, L"图号*?*A");
    EXPECT_EQ(items[11].text.size(), 400u);

    // Writing also carries the block into the global defaults, with exceptions. The format 5 and
    // the stamp name arrive, while the cleared image frame stays 0 and the prefix and plot style
    // keep their earlier "keep" values.
    const Dwg_Plot_Setting& defaults = g_BPlot_Config.Plot_Defaults;
    EXPECT_EQ(defaults.Output_Format, 5);
    EXPECT_EQ(defaults.Registration_Stamp_Name.ToUtf8(), "注册章 1");
    EXPECT_EQ(defaults.Image_Frame_Cleared, 0);
    EXPECT_EQ(defaults.Name_Prefix.ToUtf8(), "keep");
    EXPECT_EQ(defaults.Plot_Style_Name.ToUtf8(), "keep.ctb");
}

TEST_F(DwgPlotSettingTest, ADrawingWithoutTheRecordGetsTheGlobalDefaults) {
    Dwg_Plot_Setting& defaults = g_BPlot_Config.Plot_Defaults;
    defaults.Output_Format = 2;
    defaults.Margin_Mm = 5;
    defaults.Name_Prefix = CString("G");
    defaults.Style_Mode_Notice = 0;
    defaults.Image_Frame_Cleared = 1;
    Dwg_Plot_Setting block;
    // A value unlike both the built-in and the global one, so the expected 2 proves that the
    // reader overwrites what the caller had in the block.
    block.Output_Format = 4;
    Read_Dwg_Plot_Setting(block);
    EXPECT_EQ(block.Output_Format, 2);
    EXPECT_EQ(block.Margin_Mm, 5);
    EXPECT_EQ(block.Name_Prefix.ToUtf8(), "???");
    EXPECT_EQ(block.Style_Mode_Notice, 1);
    EXPECT_EQ(block.Image_Frame_Cleared, 0);
}

// The record's first items up to and including Filter_Percent, for a given version.
void Append_Early_Items(Resbuf_Chain& chain, int version) {
    // Items are read by position, so the order and type of these 17 appends must match the
    // record's layout. Some values are chosen to be converted or refused: margin 150 is read as 0,
    // scale 0.0 as 1.0, and "P*?*1" as "P 1".
    chain.Append_Int(version);
    for (const int v : {3, 0})
        chain.Append_Int(v);
    // The marker <>< comes back as a single space for the folder, while the same marker for the
    // name suffix comes back as empty text.
    chain.Append_Text(CString("<><"));
    for (const int v : {150, 10, 20, 30})
        chain.Append_Int(v);
    chain.Append_Real(0.0);
    chain.Append_Text(CString("P*?*1"));
    chain.Append_Int(3);
    chain.Append_Text(CString("<><"));
    for (const int v : {3, 2, 1, 1})
        chain.Append_Int(v);
    chain.Append_Real(4.0);
}

TEST_F(DwgPlotSettingTest, AnOlderRecordFillsOnlyItsFields) {
    Resbuf_Chain chain;
    Append_Early_Items(chain, 20210212);
    // These are the opposites of the expected 1, 0, 0 for the signature and the two stamp
    // switches. If the reader took any of them from a record of this older version, the checks at
    // the end would fail.
    for (const int v : {0, 1, 1})
        chain.Append_Int(v);
    Store_Record(chain);
    Dwg_Plot_Setting block;
    Read_Dwg_Plot_Setting(block);
    EXPECT_EQ(block.Output_Format, 3);
    EXPECT_EQ(block.Output_Folder_Mode, 0);
    EXPECT_EQ(block.Other_Output_Folder.ToUtf8(), " ");
    EXPECT_EQ(block.Margin_Mm, 0);
    EXPECT_EQ(block.Background_Green, 20);
    EXPECT_EQ(block.Plot_Scale, 1.0);
    EXPECT_EQ(block.Name_Prefix.ToUtf8(), "P 1");
    EXPECT_EQ(block.Name_Suffix.ToUtf8(), "");
    EXPECT_EQ(block.Frame_Sheet_Order, 1);
    EXPECT_EQ(block.Auto_Scale, 0);
    EXPECT_EQ(block.Filter_Percent, 4.0);
    EXPECT_EQ(block.Print_Signatures, 1);
    EXPECT_EQ(block.Registration_Stamp_On, 0);
    EXPECT_EQ(block.Issue_Stamp_On, 0);
}

// Reading stops at the first item that is missing or of the wrong type; fields before it keep the
// record's values and later ones their defaults. Each case gives the format and prefix expected on
// either side of its break.
TEST_F(DwgPlotSettingTest, ACutOrForeignRecordGivesDefaultsForTheRest) {
    const struct {
        const char* name;
        void (*build)(Resbuf_Chain&);
        int format;
        const char* prefix;
    } cases[] = {
        {"cut after the margin",
         [](Resbuf_Chain& c) {
             for (const int v : {20260512, 3, 0})
                 c.Append_Int(v);
             c.Append_Text(CString("x"));
             c.Append_Int(4);
         },
         3, "???"},
        {"a real where the format belongs",
         [](Resbuf_Chain& c) {
             c.Append_Int(20260512);
             c.Append_Real(3.0);
             // A valid integer follows the misplaced real. The format must still be 0, so the
             // reader may not skip ahead to the next item that fits.
             c.Append_Int(1);
         },
         0, "???"},
        {"a text where the signature switch belongs",
         [](Resbuf_Chain& c) {
             Append_Early_Items(c, 20260512);
             c.Append_Text(CString("x"));
         },
         3, "P 1"},
        {"a version of another kind", [](Resbuf_Chain& c) { c.Append_Text(CString("20260512")); }, 0, "???"},
    };
    for (const auto& c : cases) {
        Resbuf_Chain chain;
        c.build(chain);
        // Storing under the same key replaces the previous case's record, so the cases can share
        // one drawing.
        Store_Record(chain);
        Dwg_Plot_Setting block;
        Read_Dwg_Plot_Setting(block);
        EXPECT_EQ(block.Output_Format, c.format) << c.name;
        EXPECT_EQ(block.Print_Signatures, 1) << c.name;
        EXPECT_EQ(block.Paper_Collate, 1) << c.name;
        // This field lies beyond the break in every case, so it must show its default of 10.
        EXPECT_EQ(block.Unequal_Margins_Mm[2], 10) << c.name;
        EXPECT_EQ(block.Name_Prefix.ToUtf8(), c.prefix) << c.name;
    }
}

TEST_F(DwgPlotSettingTest, OutOfRangeValuesAndForeignFoldersFallBack) {
    Dwg_Plot_Setting block;
    block.Output_Format = 7;
    block.Output_Folder_Mode = -1;
    block.Other_Output_Folder = CString("relative/folder");
    block.Margin_Mm = 101;
    block.Background_Red = 256;
    block.Plot_Scale = std::numeric_limits<double>::infinity();
    block.Name_Digits = 0;
    block.Sheet_Order = 0;
    block.Frame_Sheet_Order = 2;
    // NaN fails every ordered comparison, so a range check that only looks for too small or too
    // large would let it through.
    block.Filter_Percent = std::numeric_limits<double>::quiet_NaN();
    // An absolute path without a folder behind it falls back for this field, unlike
    // Other_Output_Folder, which keeps a missing folder.
    block.Plt_Folder = CString::FromUtf8((m_dir / "missing").string());
    block.Unequal_Margin_Mode = 3;
    block.Unequal_Margins_Mm[4] = 1000;
    // Bad values do not make the write fail; they are only required to be gone by the time the
    // block is read back.
    ASSERT_TRUE(Write_Dwg_Plot_Setting(block));
    Dwg_Plot_Setting read;
    Read_Dwg_Plot_Setting(read);
    EXPECT_EQ(read, Dwg_Plot_Setting());
}

// The other output folder the user chose stays chosen when it no longer exists: the dialog shows it
// and a batch makes it again, rather than plotting into the drawing's folder.
TEST_F(DwgPlotSettingTest, AnOtherFolderThatIsGoneStaysTheUsersChoice) {
    Dwg_Plot_Setting block;
    block.Output_Folder_Mode = 2;
    block.Other_Output_Folder = CString::FromUtf8((m_dir / "gone" / "出图").string());
    ASSERT_TRUE(Write_Dwg_Plot_Setting(block));
    Dwg_Plot_Setting read;
    Read_Dwg_Plot_Setting(read);
    EXPECT_EQ(read.Other_Output_Folder, block.Other_Output_Folder);
    EXPECT_EQ(read.Output_Folder_Mode, 2);
}

TEST(XrecordChain, ReadersCheckTheCodeAndTheEnd) {
    Resbuf_Chain chain;
    chain.Append_Int(2);
    chain.Append_Real(0.5);
    chain.Append_Text(CString(std::string(1000, 'z').c_str()));
    ASSERT_TRUE(chain.Append_Handle(AcDbHandle(0x2F1A)));
    // The readers take this cursor by reference and move it along the chain, which keeps ownership
    // of the items and must outlive it.
    const resbuf* item = chain.Head();
    double real = 9.0;
    int number = 9;
    CString text;
    AcDbHandle handle;
    // A type mismatch returns false, leaves the output at 9.0 and does not move the cursor, which
    // is why the integer read that follows still succeeds.
    EXPECT_FALSE(Resbuf_Read_Real(item, real));
    EXPECT_EQ(real, 9.0);
    EXPECT_TRUE(Resbuf_Read_Int(item, number));
    EXPECT_FALSE(Resbuf_Read_Text(item, text));
    EXPECT_TRUE(Resbuf_Read_Real(item, real));
    // One call returns all 1000 characters and leaves the cursor on the handle.
    EXPECT_TRUE(Resbuf_Read_Text(item, text));
    EXPECT_TRUE(Resbuf_Read_Handle(item, handle));
    EXPECT_EQ(item, nullptr);
    // The cursor is null after the last item. Reading there is allowed: it returns false and
    // leaves number at 2.
    EXPECT_FALSE(Resbuf_Read_Int(item, number));
    EXPECT_EQ(number, 2);
    EXPECT_EQ(real, 0.5);
    EXPECT_EQ(text.GetLength(), 1000);
    EXPECT_EQ(handle, AcDbHandle(0x2F1A));
}

} // namespace
