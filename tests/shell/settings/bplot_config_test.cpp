// The settings record and its file: the bytes of a fresh file, every field written and read back,
// older versions, damaged files, the first run, and a write that fails.

#include "host/os/safe_file.h"
#include "shell/bplot_config.h"
#include "shell/checked_ofstream.h"
#include "shell/profile_file.h"
#include "shell/stored_files.h"
#include "shell/token_file.h"
#include "tests/shell/settings/golden_settings.h"
#include "tests/shell/settings/settings_test_host.h"
#include "tests/support/pipe_time_limit.h"
#include "tests/support/small_disk.h"
#include "tests/support/unprivileged.h"

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <iostream>
#include <sstream>

namespace {

using quorlin::test::Escaped;

// The whole message of a settings, profile or library file that could not be written, with its
// advice; a known cause follows it.
std::string Write_Failed_Text(const std::filesystem::path& path) {
    return "文件 < " + path.string() +
           " > 写入操作有误!\n\n\n可能原因如下：\n\n软件未获得文件的修改权限，造成无法对该文件进行修改。"
           "\n\n\n解决方法一：将软件重新安装至非系统目录下；\n\n解决方法二：请用管理员权限运行AutoCAD。";
}

std::string With_Crlf(const std::string& text) {
    std::string out;
    for (const char ch : text)
        out += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    return out;
}

std::string Serialized(const BPlot_Config& config) {
    std::ostringstream out;
    Write_BPlot_Config(config, out);
    return out.str();
}

class BPlotConfigTest : public SettingsTest {
protected:
    // Records the current host profile so that loads skip the first-run reset.
    void Mark_Profile_Set_Up() {
        Profile_Lists lists;
        ASSERT_TRUE(Write_Profile_Ini(lists));
    }

    // A record whose every stored field differs from its default.
    void Change_Every_Field(BPlot_Config& c) {
        c.Plot_Defaults.Output_Format = 6;
        c.Plot_Defaults.Other_Output_Folder = CString("D 盘");
        c.Plot_Defaults.Margin_Mm = 7;
        c.Plot_Defaults.Plot_Scale = 50.5;
        c.Plot_Defaults.Name_Prefix = CString("");
        c.Plot_Defaults.Filter_Percent = 2.25;
        c.Plot_Defaults.Plot_Style_Name = CString("蓝白.ctb");
        c.Plot_Defaults.Unequal_Margins_Mm = {9, 8, 7, 6, 5, 4, 3, 2};
        c.Alias_Numbers = {5, 15};
        c.Alias_Texts.Add(CString("PP"));
        c.Alias_Texts.Add(CString("T_B-2"));
        c.Single_Plot_Pick_Objects = 1;
        c.Merge_Pdf = 1;
        c.Choose_Output_File = 1;
        c.Dwg_Save_As_Block = 0;
        c.Sign_Library_Path = CString("/lib/my sign.ZKLIB1");
        c.Stamp_Library_Path = CString("/lib/stamp.zklib2");
        c.Plot_Lineweights = 0;
        c.Plot_Transparency = 1;
        c.Stamp_Random_Tilt = 1;
        c.Open_Output_Folder = 0;
        c.Vector_Dpi_Step = 90;
        c.Plot_Stamp_On = 1;
        c.Pdf_Text_As_Graphics = 1;
        c.Pdf_Lines_Overwrite = 0;
        c.Frame_Loose_Lines = 0;
        c.Frame_All_Blocks = 0;
        c.Frame_Rect_Blocks = 1;
        c.Custom_Paper_Width = 1234;
        c.Custom_Paper_Height = 567;
        c.Open_Merged_Pdf = 0;
        c.Plot_Outer_Edge = 1;
        c.Multi_Drawing_Defaults = {1, 2, 3, 4, 5, 6};
        c.Multi_Drawing_Merge_Mode = 2;
        c.Frame_Exclude_Blank = 0;
        c.Raster_Dpi_Step = 77;
        c.Ctb_Lineweight_Black = 3;
        c.Ctb_Lineweight_Colour = 4;
        c.Stamp_Behind = 1;
        c.Ctb_Lineweight_Blue = 5;
        c.Raster_Dpi = 345;
        c.Pdf_Page_Orientation = 2;
        c.Pdf_Rotate_270 = 1;
        c.Last_Plot_Style = CString("黑白.ctb");
        c.Outer_Frame_Mode = 2;
        c.Outer_Frame_Fixed = 12.75;
        c.Outer_Frame_Percent = 0.1234567;
        c.Frame_Insert_Mode = 2;
        c.Frame_Library_Folder = CString("/frames/A 1");
        c.Outer_Frame_Root2 = 1;
        c.Set_Config_Pair_Value(CString("HP 1"), CString("A4"));
        c.Set_Config_Pair_Value(CString("Canon"), CString("A3 横"));
        c.Signature_Solid_Fill = 1;
        c.Replacement_Font = CString("txt.shx");
        c.Replacement_Big_Font = CString("hztxt.shx");
        c.Pdf_Layer_Info = 0;
        c.Default_Style_Mode = 2;
        c.Fixed_Default_Style = CString("mono.ctb");
        c.Frame_Scale_Modulus = 3;
        c.Frame_Scale_Percent = 150;
        c.Frame_Scale_Text_Position = 0;
    }
};

TEST_F(BPlotConfigTest, AFreshSettingsFileHasTheseBytes) {
    BPlot_Config config;
    Load_BPlot_Config(config);
    EXPECT_TRUE(std::filesystem::is_directory(m_dir / "plugin" / "Frame"));
    EXPECT_EQ(Read_Bytes(Settings_File()),
              quorlin::test::Fresh_Settings_Bytes(m_data.string(), (m_dir / "plugin").string()));
}

TEST_F(BPlotConfigTest, EveryFieldComesBack) {
    Mark_Profile_Set_Up();
    BPlot_Config written;
    Change_Every_Field(written);
    written.Alias_Numbers.push_back(7);
    written.Alias_Texts.Add(CString("bad alias"));
    ASSERT_TRUE(Save_BPlot_Config(written, true));

    BPlot_Config read;
    Load_BPlot_Config(read);
    EXPECT_EQ(read.Alias_Numbers, (std::vector<int>{5, 15}));
    EXPECT_EQ(read.Alias_Texts.GetSize(), 2);
    EXPECT_EQ(read.Plot_Defaults.Other_Output_Folder.ToUtf8(), "D 盘");
    EXPECT_EQ(read.Plot_Defaults.Name_Prefix.ToUtf8(), "");
    EXPECT_EQ(read.Sign_Library_Path.ToUtf8(), "/lib/my sign.ZKLIB1");
    EXPECT_EQ(read.Frame_Library_Folder.ToUtf8(), "/frames/A 1");
    EXPECT_EQ(read.Config_Pair_Value(CString("canon")).ToUtf8(), "A3 横");
    EXPECT_EQ(read.Outer_Frame_Percent, 0.123457);
    EXPECT_FALSE(read.Menubar_On_Pending);
    written.Alias_Numbers.pop_back();
    written.Alias_Texts.RemoveAt(2);
    written.Outer_Frame_Percent = 0.123457;
    EXPECT_EQ(Serialized(read), Serialized(written));
}

TEST_F(BPlotConfigTest, AnOlderFileLeavesLaterFieldsAtTheirDefaults) {
    Mark_Profile_Set_Up();
    Write_Bytes(
        Settings_File(),
        Crlf_Lines({"20210124", "20210124", "2", "0", "<><", "5",  "1", "2", "3", "200", "N*?*1",    "4", "S",
                    "3",        "2",        "1", "1", "5",   "PP", "1", "1", "1", "0",   "/x.zklib1"}));
    BPlot_Config config;
    Load_BPlot_Config(config);
    EXPECT_EQ(config.Plot_Defaults.Output_Format, 2);
    EXPECT_EQ(config.Plot_Defaults.Plot_Scale, 200.0);
    EXPECT_EQ(config.Plot_Defaults.Name_Prefix.ToUtf8(), "N 1");
    EXPECT_EQ(config.Plot_Defaults.Frame_Sheet_Order, 1);
    EXPECT_EQ(config.Plot_Defaults.Filter_Percent, 0.0);
    EXPECT_EQ(config.Alias_Texts.GetAt(0).ToUtf8(), "PP");
    EXPECT_EQ(config.Single_Plot_Pick_Objects, 1);
    EXPECT_EQ(config.Merge_Pdf, 1);
    EXPECT_EQ(config.Choose_Output_File, 0);
    EXPECT_EQ(config.Dwg_Save_As_Block, 1);
    EXPECT_EQ(config.Sign_Library_Path, CString::FromUtf8((m_data / "Sign.zklib1").string()));
}

// Too short, or relative (a path in whatever folder the host runs in): the defaults.
TEST_F(BPlotConfigTest, StoredPathsThatAreNoLibrariesFallBack) {
    Mark_Profile_Set_Up();
    BPlot_Config written;
    written.Sign_Library_Path = CString(".zklib1");
    written.Stamp_Library_Path = CString("lib/stamp.zklib2");
    written.Frame_Library_Folder = CString("frames");
    ASSERT_TRUE(Save_BPlot_Config(written, false));
    BPlot_Config read;
    Load_BPlot_Config(read);
    EXPECT_EQ(read.Sign_Library_Path, CString::FromUtf8((m_data / "Sign.zklib1").string()));
    EXPECT_EQ(read.Stamp_Library_Path, CString::FromUtf8((m_data / "Stamp.zklib2").string()));
    EXPECT_EQ(read.Frame_Library_Folder, CString::FromUtf8((m_dir / "plugin" / "Frame").string()));
}

TEST_F(BPlotConfigTest, ADamagedFileLoadsWhatItCanAndTheNextSaveIsWhole) {
    Mark_Profile_Set_Up();
    BPlot_Config good;
    Change_Every_Field(good);
    ASSERT_TRUE(Save_BPlot_Config(good, false));
    const std::string bytes = Read_Bytes(Settings_File());
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string damaged = bytes;
        damaged.replace(damaged.find(from), from.size(), to);
        return damaged;
    };
    const struct {
        const char* name;
        std::string damaged;
        int aliases;     // aliases read
        int paper_width; // a field before the damage, or its default
        int raster_dpi;  // a field after it
    } cases[] = {
        {"cut inside a line", bytes.substr(0, bytes.find("\r\n345\r\n") + 4), 2, 1234, 34},
        {"a text where a number belongs", replaced("\r\n345\r\n", "\r\nabc\r\n"), 2, 1234, 200},
        {"a huge alias count", replaced("\r\n2\r\n5\r\nPP\r\n", "\r\n2000000000\r\n5\r\nPP\r\n"), 0, 841,
         200},
        {"a huge pair count", replaced("\r\n2\r\nHP*?*1\r\n", "\r\n999999999\r\nHP*?*1\r\n"), 2, 1234, 345},
        {"a real where an integer belongs", replaced("\r\n77\r\n", "\r\n77.5\r\n"), 2, 1234, 200},
    };
    for (const auto& c : cases) {
        Write_Bytes(Settings_File(), c.damaged);
        BPlot_Config read;
        Load_BPlot_Config(read);
        EXPECT_EQ(read.Alias_Texts.GetSize(), c.aliases) << c.name;
        EXPECT_EQ(read.Plot_Defaults.Plot_Scale, 50.5) << c.name;
        EXPECT_EQ(read.Custom_Paper_Width, c.paper_width) << c.name;
        EXPECT_EQ(read.Raster_Dpi, c.raster_dpi) << c.name;
        EXPECT_EQ(read.Frame_Scale_Text_Position, 2) << c.name;

        ASSERT_TRUE(Save_BPlot_Config(read, false)) << c.name;
        BPlot_Config again;
        Load_BPlot_Config(again);
        EXPECT_EQ(Serialized(again), Serialized(read)) << c.name;
        EXPECT_EQ(Read_Bytes(Settings_File()), With_Crlf(Serialized(read))) << c.name;
    }
}

// Bytes that are no settings or profile file at all (a file overwritten by another program, a disk
// fault): reading them resets every setting, so the user is told once, on the command line, and
// the file is kept beside before the next save writes over it.
TEST_F(BPlotConfigTest, FilesThatCannotBeReadWholeAreToldOnceAndKeptBesideBeforeTheyAreWritten) {
    Mark_Profile_Set_Up();
    std::string noise;
    std::uint32_t state = 12345;
    for (int i = 0; i < 3000; ++i) {
        state = state * 1103515245u + 12345u;
        noise += static_cast<char>(state >> 24);
    }
    const struct {
        const char* name;
        std::filesystem::path file;
        const char* what;
        const char* kept;
    } cases[] = {
        {"settings", Settings_File(), "设置文件", "BPlot_Cfg_ACAD_损坏备份.cfg"},
        {"profile", Profile_File(), "配置文件", "Zenkor_损坏备份.Ini"},
    };
    for (const auto& c : cases) {
        BPlot_Config saved;
        saved.Raster_Dpi = 300;
        ASSERT_TRUE(Save_BPlot_Config(saved, false));
        Mark_Profile_Set_Up();
        Write_Bytes(c.file, noise);
        m_host->commandLine().Clear();
        BPlot_Config config;
        Load_BPlot_Config(config);
        Profile_Lists lists;
        Read_Profile_Ini(lists);
        const std::string told = m_host->commandLine().Text().ToUtf8();
        const std::string message = std::string(c.what) + " < " + c.file.string() + " > 已损坏";
        EXPECT_NE(told.find(message), std::string::npos) << c.name << ": " << told;
        EXPECT_EQ(told.find(message), told.rfind(message)) << c.name << ": told more than once";
        EXPECT_EQ(Read_Bytes(m_data / c.kept), noise) << c.name;

        ASSERT_TRUE(Save_BPlot_Config(config, false)) << c.name;
        EXPECT_NE(Read_Bytes(c.file), noise) << c.name;
        EXPECT_EQ(Read_Bytes(m_data / c.kept), noise) << c.name;
        m_host->commandLine().Clear();
        BPlot_Config again;
        Load_BPlot_Config(again);
        EXPECT_EQ(m_host->commandLine().Text().ToUtf8().find("已损坏"), std::string::npos) << c.name;
        std::filesystem::remove(m_data / c.kept);
    }
}

// A settings file larger than any the plug-in writes is not read and not copied: it is told and
// left as it is, also when the user saves the settings.
TEST_F(BPlotConfigTest, AnOversizedSettingsFileIsToldAndLeftAsItIs) {
    Mark_Profile_Set_Up();
    Write_Bytes(Settings_File(), "20260512\r\n");
    std::filesystem::resize_file(Settings_File(), Max_Token_File_Bytes + 1);
    m_host->commandLine().Clear();
    BPlot_Config config;
    Load_BPlot_Config(config);
    EXPECT_NE(
        m_host->commandLine().Text().ToUtf8().find("设置文件 < " + Settings_File().string() + " > 文件过大"),
        std::string::npos);
    EXPECT_FALSE(Save_BPlot_Config(config, true));
    // The whole message of a failed write, then why the file is left as it is.
    EXPECT_TRUE(Box_Shown(Write_Failed_Text(Settings_File()) + "\n\n\n原因：文件 < " +
                          Settings_File().string() + " > 过大，未读入，本次运行不会改写该文件。"))
        << (m_boxes.empty() ? std::string() : m_boxes.back());
    EXPECT_EQ(std::filesystem::file_size(Settings_File()),
              static_cast<std::uintmax_t>(Max_Token_File_Bytes + 1));
}

TEST_F(BPlotConfigTest, OnlyTheVeryFirstRunResetsAFewOptions) {
    BPlot_Config before;
    before.Plot_Stamp_On = 1;
    before.Plot_Lineweights = 0;
    before.Vector_Dpi_Step = 20;
    before.Plot_Defaults.Filter_Percent = 5.0;
    before.Pdf_Lines_Overwrite = 0;
    before.Signature_Solid_Fill = 1;
    before.Raster_Dpi = 300;

    const struct {
        const char* name;
        bool settings;        // a settings file is there before the load
        const char* profiles; // Zenkor.Ini's first list, or null for no file
        bool menubar;
        const char* ini_after;
    } cases[] = {
        {"never run", false, nullptr, true, "1\r\n2026_MYPROFILE\r\n"},
        {"settings without a profile file", true, nullptr, true, "1\r\n2026_MYPROFILE\r\n"},
        {"another profile", true, "1\r\n2025_OTHER\r\n", true, "2\r\n2025_OTHER\r\n2026_MYPROFILE\r\n"},
        {"this profile", true, "1\r\n2026_myprofile\r\n", false, "1\r\n2026_myprofile\r\n"},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(Profile_File());
        std::filesystem::remove(Settings_File());
        if (c.profiles != nullptr)
            Write_Bytes(Profile_File(), std::string("20250101\r\n") + c.profiles + "0\r\n0\r\n1\r\n0\r\n");
        if (c.settings) {
            ASSERT_TRUE(Save_BPlot_Config(before, false));
        }
        BPlot_Config config;
        Load_BPlot_Config(config);
        const BPlot_Config defaults;
        const BPlot_Config& expected = c.settings ? before : defaults;
        EXPECT_EQ(config.Plot_Stamp_On, expected.Plot_Stamp_On) << c.name;
        EXPECT_EQ(config.Plot_Lineweights, expected.Plot_Lineweights) << c.name;
        EXPECT_EQ(config.Vector_Dpi_Step, expected.Vector_Dpi_Step) << c.name;
        EXPECT_EQ(config.Plot_Defaults.Filter_Percent, expected.Plot_Defaults.Filter_Percent) << c.name;
        EXPECT_EQ(config.Pdf_Lines_Overwrite, expected.Pdf_Lines_Overwrite) << c.name;
        EXPECT_EQ(config.Signature_Solid_Fill, expected.Signature_Solid_Fill) << c.name;
        EXPECT_EQ(config.Raster_Dpi, expected.Raster_Dpi) << c.name;
        EXPECT_EQ(config.Menubar_On_Pending, c.menubar) << c.name;
        // The first run wrote the settings file; later loads left it alone.
        ASSERT_TRUE(std::filesystem::exists(Settings_File())) << c.name;
        BPlot_Config saved;
        std::istringstream in(Read_Bytes(Settings_File()));
        Read_BPlot_Config(saved, in);
        EXPECT_EQ(saved.Plot_Stamp_On, config.Plot_Stamp_On) << c.name;
        const std::string scale_flags = c.profiles != nullptr ? "1\r\n0\r\n" : "0\r\n0\r\n";
        EXPECT_EQ(Read_Bytes(Profile_File()),
                  std::string("20260512\r\n") + c.ini_after + "0\r\n0\r\n" + scale_flags)
            << c.name;
    }
}

// A profile file that cannot be written (here a folder stands where it belongs) is told once per
// load, and the settings saved by the user survive every load.
TEST_F(BPlotConfigTest, AnUnwritableProfileFileResetsNothingAndIsToldOncePerLoad) {
    BPlot_Config before;
    before.Plot_Stamp_On = 1;
    before.Plot_Lineweights = 0;
    before.Vector_Dpi_Step = 20;
    before.Plot_Defaults.Filter_Percent = 5.0;
    before.Pdf_Lines_Overwrite = 0;
    before.Signature_Solid_Fill = 1;
    ASSERT_TRUE(Save_BPlot_Config(before, false));
    const std::string settings_bytes = Read_Bytes(Settings_File());
    std::filesystem::create_directory(Profile_File());
    const std::string message = "[Zenkor] 文件 < " + Profile_File().string() + " > 写入操作有误!";
    for (int load = 1; load <= 2; ++load) {
        m_boxes.clear();
        BPlot_Config config;
        Load_BPlot_Config(config);
        Profile_Lists lists;
        EXPECT_FALSE(Save_And_Free_Ini_Lists(lists)) << load;
        EXPECT_EQ(config.Plot_Stamp_On, 1) << load;
        EXPECT_EQ(config.Plot_Lineweights, 0) << load;
        EXPECT_EQ(config.Vector_Dpi_Step, 20) << load;
        EXPECT_EQ(config.Plot_Defaults.Filter_Percent, 5.0) << load;
        EXPECT_EQ(config.Pdf_Lines_Overwrite, 0) << load;
        EXPECT_EQ(config.Signature_Solid_Fill, 1) << load;
        EXPECT_EQ(std::count_if(m_boxes.begin(), m_boxes.end(),
                                [&](const std::string& line) { return line.rfind(message, 0) == 0; }),
                  1)
            << load;
        EXPECT_EQ(Read_Bytes(Settings_File()), settings_bytes) << load;
    }
}

// Read-only files are refused with the write-check message and stay as they were, for root (who
// could write them) and for an ordinary user alike.
TEST_F(BPlotConfigTest, ReadOnlySettingsAndProfileFilesAreRefusedAndKept) {
    BPlot_Config config;
    Load_BPlot_Config(config);
    const std::string settings_bytes = Read_Bytes(Settings_File());
    const std::string profile_bytes = Read_Bytes(Profile_File());
    for (const auto& folder : {m_dir, m_data})
        std::filesystem::permissions(folder, std::filesystem::perms::all);
    for (const auto& file : {Settings_File(), Profile_File()})
        std::filesystem::permissions(file, std::filesystem::perms::owner_read |
                                               std::filesystem::perms::group_read |
                                               std::filesystem::perms::others_read);
    config.Raster_Dpi = 600;
    const auto refused = [&] {
        m_boxes.clear();
        Begin_Profile_Write_Reports();
        Profile_Lists lists;
        Read_Profile_Ini(lists);
        lists.Scale_Proposal_Asked = 1;
        const bool settings_written = Save_BPlot_Config(config, true);
        const bool profile_written = Write_Profile_Ini(lists);
        return !settings_written && !profile_written &&
               Box_Shown(Write_Failed_Message(BPlot_Config_Path(), ERROR_ACCESS_DENIED).ToUtf8()) &&
               Box_Shown(Write_Failed_Message(Profile_Ini_Path(), ERROR_ACCESS_DENIED).ToUtf8()) &&
               Read_Bytes(Settings_File()) == settings_bytes && Read_Bytes(Profile_File()) == profile_bytes;
    };
    EXPECT_TRUE(refused());
    EXPECT_TRUE(quorlin::test::RunUnprivileged(refused));
    // The settings, the profile and the title-block library the first run wrote; no temporary file.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(m_data))
        ++files;
    EXPECT_EQ(files, 3);
}

TEST_F(BPlotConfigTest, AFailedWriteIsReportedAndKeepsTheOldFile) {
    BPlot_Config config;
    ASSERT_TRUE(Save_BPlot_Config(config, true));
    const std::string old_bytes = Read_Bytes(Settings_File());
    config.Raster_Dpi = 600;

    // The file system refuses to let the file grow beyond 64 bytes.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = Save_BPlot_Config(config, true);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, SIG_DFL);

    EXPECT_FALSE(written);
    // The whole message with its advice, then the cause: the file's size.
    const std::string message = Write_Failed_Text(Settings_File()) +
                                "\n\n\n原因：文件超出了系统允许的大小，未能写入该文件，原文件保持不变。";
    EXPECT_TRUE(Box_Shown(message)) << (m_boxes.empty() ? std::string() : m_boxes.back());
    EXPECT_EQ(Read_Bytes(Settings_File()), old_bytes);
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(m_data))
        ++files;
    EXPECT_EQ(files, 1);

    // Unreported, and into a folder that cannot be made (a file stands where its parent should).
    m_boxes.clear();
    g_User_Data_Folder = CString::FromUtf8((Settings_File() / "missing").string());
    EXPECT_FALSE(Save_BPlot_Config(config, false));
    EXPECT_TRUE(m_boxes.empty());
}

// A write that fails for a cause other than a refused permission keeps the whole message with its
// advice and adds that cause: a full disk, a folder or a pipe where the settings file should be. A
// refused permission is what the advice is about: the message alone.
TEST_F(BPlotConfigTest, AFailedWriteSaysItsCause) {
    BPlot_Config config;
    ASSERT_TRUE(Save_BPlot_Config(config, true));
    const std::string old_bytes = Read_Bytes(Settings_File());
    const std::string head = Write_Failed_Text(Settings_File()) + "\n\n\n原因：";
    const struct {
        const char* name;
        std::function<void()> arrange;
        std::string shown;
    } cases[] = {
        {"full disk", [] { host::os::LimitSafeWriteSpace(0); },
         head + "磁盘已满，未能写入该文件，原文件保持不变。"},
        {"folder",
         [this] {
             std::filesystem::remove(Settings_File());
             std::filesystem::create_directory(Settings_File());
         },
         head + "该位置是一个文件夹，不是文件，未能写入该文件，原文件保持不变。"},
        {"pipe",
         [this] {
             std::filesystem::remove(Settings_File());
             ASSERT_TRUE(quorlin::test::Make_Pipe(Settings_File()));
         },
         head + "该位置不是普通文件（是管道或设备），未能写入该文件，原文件保持不变。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_boxes.clear();
        c.arrange();
        bool written = true;
        EXPECT_TRUE(quorlin::test::Returns_Within(std::chrono::milliseconds(1000), {Settings_File()},
                                                  [&] { written = Save_BPlot_Config(config, true); }));
        host::os::LimitSafeWriteSpace(std::nullopt);
        EXPECT_FALSE(written);
        EXPECT_TRUE(Box_Shown(c.shown)) << (m_boxes.empty() ? std::string() : m_boxes.back());
        if (std::filesystem::is_regular_file(Settings_File())) {
            EXPECT_EQ(Read_Bytes(Settings_File()), old_bytes);
        }
    }
    // A name too long for the system is told as such after the advice; a refused permission (or no
    // known cause) gives the message alone.
    const CString path = CString::FromUtf8(Settings_File().string());
    EXPECT_EQ(Write_Failed_Message(path, ERROR_FILENAME_EXCED_RANGE).ToUtf8(),
              head + "文件名或路径过长，未能写入该文件，原文件保持不变。");
    for (const DWORD error : {ERROR_ACCESS_DENIED, ERROR_WRITE_FAULT})
        EXPECT_EQ(Write_Failed_Message(path, error).ToUtf8(), Write_Failed_Text(Settings_File()));
}

// The settings folder is not there (the home was read-only or locked when the plug-in loaded, or
// the folder went since): the save makes it, and when it cannot be made the message gives the
// cause the folder's creation met, never that the folder does not exist.
TEST_F(BPlotConfigTest, ASettingsFolderThatCannotBeMadeGivesItsCause) {
    BPlot_Config config;
    const auto shown = [this](const std::string& text) {
        for (const std::string& box : m_boxes)
            if (box.find(text) != std::string::npos && box.find("文件夹不存在") == std::string::npos)
                return true;
        return false;
    };
    // Gone since the load: made again, and the settings written into it.
    g_User_Data_Folder = CString::FromUtf8((m_dir / "gone" / "Zenkor").string());
    EXPECT_TRUE(Save_BPlot_Config(config, true));
    EXPECT_TRUE(std::filesystem::is_regular_file(m_dir / "gone" / "Zenkor" / "BPlot_Cfg_ACAD.cfg"));

    // A home on a read-only file system.
    const std::filesystem::path home = m_dir / "read-only home";
    std::filesystem::create_directory(home);
    const auto run = quorlin::test::RunOnSmallDisk(
        home.string(), 64 * 1024,
        [&] {
            m_boxes.clear();
            g_User_Data_Folder = CString::FromUtf8((home / "Zenkor").string());
            return !Save_BPlot_Config(config, true) &&
                   shown("原因：文件所在的磁盘是只读的，未能写入该文件，原文件保持不变。");
        },
        true);
    if (run == quorlin::test::SmallDiskRun::Unavailable)
        std::cout << "no read-only file system can be mounted here: that case was not run\n";
    else
        EXPECT_EQ(run, quorlin::test::SmallDiskRun::Passed);

    // A home the user may not write in: the advice for a refused permission.
    const std::filesystem::path locked = m_dir / "locked home";
    std::filesystem::create_directory(locked);
    std::filesystem::permissions(
        locked, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                    std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                    std::filesystem::perms::others_exec);
    EXPECT_TRUE(quorlin::test::RunUnprivileged([&] {
        m_boxes.clear();
        g_User_Data_Folder = CString::FromUtf8((locked / "Zenkor").string());
        return !Save_BPlot_Config(config, true) && shown("软件未获得文件的修改权限");
    }));
}

} // namespace
