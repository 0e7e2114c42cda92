// The generic batch driven through its internal commands as the dialog will drive it: files per
// sheet, merged PDFs through the add-in and through the fallback program, every file kind, page
// turning, abort between sheets (told with the sheets written, the work failed), one retry of a
// failed sheet, and names that collide.

#include "host/db/block_table.h"
#include "host/db/entities/block_reference.h"
#include "host/db/entities/circle.h"
#include "plot/batch_drivers.h"
#include "plot/batch_run.h"
#include "plot/dwg_export.h"
#include "plot/output_paths.h"
#include "plot/plotter_config_files.h"
#include "plot/saved_layout_plot_config.h"
#include "tests/plot/plot_batch_test_host.h"
#include "tests/support/recording_printers.h"

#include <sys/stat.h>

#include <fstream>
#include <iterator>

namespace fs = std::filesystem;
using plot_test::Run_Tool;

namespace {

// pdfinfo's page size of page `page` in whole millimetres ("420 x 297").
std::string Page_Size_Mm(const fs::path& pdf, int page = 1) {
    std::string out;
    Run_Tool("pdfinfo -f " + std::to_string(page) + " -l " + std::to_string(page) + " '" + pdf.string() + "'",
             out);
    const std::string key =
        "Page" + std::string(page < 10 ? "    " : "   ") + std::to_string(page) + " size:";
    std::size_t at = out.find(key);
    if (at == std::string::npos)
        at = out.find("Page size:");
    if (at == std::string::npos)
        return out;
    double w = 0, h = 0;
    std::sscanf(out.c_str() + out.find(':', at) + 1, "%lf x %lf", &w, &h);
    char text[64];
    std::snprintf(text, sizeof text, "%.0f x %.0f", w * 25.4 / 72, h * 25.4 / 72);
    return text;
}

bool Qpdf_Check(const fs::path& pdf) {
    std::string out;
    return Run_Tool("qpdf --check '" + pdf.string() + "'", out) == 0;
}

std::string Head(const fs::path& file, std::size_t n) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes(n, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(n));
    return bytes.substr(0, static_cast<std::size_t>(in.gcount()));
}

// A dialog whose abort button is pressed while the given sheet (1-based) is stepped to.
class Scripted_Dialog : public Batch_Progress {
public:
    void Show_Progress(int, int high) override {
        ++shows;
        last_high = high;
    }
    void Step_Progress() override {
        ++steps;
        if (on_step)
            on_step(steps);
    }
    void Hide_Progress() override { ++hides; }
    void Close_After_Plot() override { ++closes; }
    std::function<void(int)> on_step;
    int shows = 0, steps = 0, hides = 0, closes = 0, last_high = 0;
};

TEST_F(PlotBatchTest, AGenericBatchGivesOneFileOfItsPaperPerSheetInTheOutputFolder) {
    Add_Sheet("图纸-01", 0);
    Add_Sheet("图纸-02", 500);
    Add_Sheet("图纸-03", 1000, true);
    const std::string text = Plot_Ranges();
    for (const auto& [name, size] :
         {std::pair{"图纸-01.pdf", "420 x 297"}, std::pair{"图纸-02.pdf", "420 x 297"},
          std::pair{"图纸-03.pdf", "297 x 420"}}) {
        ASSERT_TRUE(fs::exists(Out(name))) << name << "\n" << text;
        EXPECT_EQ(Page_Size_Mm(Out(name)), size) << name;
        EXPECT_TRUE(Qpdf_Check(Out(name))) << name;
    }
    EXPECT_EQ(Pending_Batch(), nullptr);
}

TEST_F(PlotBatchTest, EveryFileKindIsWritten) {
    struct Case {
        int format;
        const char* extension;
        std::string magic;
    };
    for (const Case& c : {Case{3, ".png", "\x89PNG"}, Case{2, ".jpg", "\xFF\xD8\xFF"},
                          Case{5, ".eps", "%!PS"}, Case{4, ".plt", "IN;"}}) {
        m_options.Output_Format = c.format;
        if (m_set->Kept_Ranges.GetSize() == 0) {
            Add_Sheet("A", 0);
            Add_Sheet("B", 500);
        }
        const std::string text = Plot_Ranges();
        for (const char* name : {"A", "B"}) {
            const fs::path file = Out(std::string(name) + c.extension);
            ASSERT_TRUE(fs::exists(file)) << file << "\n" << text;
            EXPECT_EQ(Head(file, c.magic.size()), c.magic) << file;
        }
    }
}

TEST_F(PlotBatchTest, MergedPagesFollowTheListThroughTheAddIn) {
    Add_Sheet("一", 0);
    Add_Sheet("二", 500, true);
    Add_Sheet("三", 1000);
    g_BPlot_Config.Merge_Pdf = 1;
    m_merge_target = CString::FromUtf8((m_dir / "out" / "合并.pdf").string());
    const std::string text = Plot_Ranges();
    const fs::path merged = m_dir / "out" / "合并.pdf";
    ASSERT_TRUE(fs::exists(merged)) << text;
    EXPECT_TRUE(Qpdf_Check(merged));
    std::string pages;
    Run_Tool("qpdf --show-npages '" + merged.string() + "'", pages);
    EXPECT_EQ(pages, "3\n");
    EXPECT_EQ(Page_Size_Mm(merged, 1), "420 x 297");
    EXPECT_EQ(Page_Size_Mm(merged, 2), "297 x 420");
    EXPECT_EQ(Page_Size_Mm(merged, 3), "420 x 297");
    EXPECT_FALSE(fs::exists(m_dir / "roaming" / "Zenkor" / "plot2.tm")) << "the fallback ran";
}

// A pipe where the merged PDF goes is refused as any output is, with its cause; it stays a pipe.
TEST_F(PlotBatchTest, APipeWhereTheMergedFileGoesIsRefusedWithItsCause) {
    Add_Sheet("一", 0);
    Add_Sheet("二", 500);
    g_BPlot_Config.Merge_Pdf = 1;
    const fs::path target = m_dir / "out" / "合并.pdf";
    ASSERT_EQ(mkfifo(target.c_str(), 0644), 0);
    m_merge_target = CString::FromUtf8(target.string());
    m_answers.PushMessageBox(IDOK);
    const std::string text = Plot_Ranges();
    EXPECT_TRUE(fs::is_fifo(target)) << text;
    EXPECT_TRUE(Box_Shown("合并后的PDF文件无法写入 !\n\n" + target.string() +
                          "\n\n原因：该位置不是普通文件（是管道或设备） !"))
        << ::testing::PrintToString(m_boxes);
}

TEST_F(PlotBatchTest, WithoutTheAddInTheFallbackProgramMerges) {
    g_Host_Exe_Folder = CString::FromUtf8((m_dir / "no-addin").string());
    Add_Sheet("一", 0);
    Add_Sheet("二", 500, true);
    g_BPlot_Config.Merge_Pdf = 1;
    m_merge_target = CString::FromUtf8((m_dir / "out" / "合并.pdf").string());
    m_answers.PushMessageBox(IDOK);
    m_answers.PushMessageBox(IDOK);
    const std::string text = Plot_Ranges();
    const fs::path merged = m_dir / "out" / "合并.pdf";
    ASSERT_TRUE(fs::exists(merged)) << text;
    EXPECT_TRUE(Box_Shown("目前改用备用应用程序Kolder.exe进行合并"));
    std::string pages;
    Run_Tool("qpdf --show-npages '" + merged.string() + "'", pages);
    EXPECT_EQ(pages, "2\n");
    EXPECT_EQ(Page_Size_Mm(merged, 2), "297 x 420");
    const std::string list = Head(m_dir / "roaming" / "Zenkor" / "plot2.tm", 4096);
    EXPECT_EQ(list.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_NE(list.find("\r\n2\r\n"), std::string::npos);
    EXPECT_NE(list.find("二\r\n"), std::string::npos);
    EXPECT_EQ(Head(m_dir / "roaming" / "Zenkor" / "plot3.tm", 4096), list);
}

TEST_F(PlotBatchTest, APortraitSheetIsTurnedWhenAskedAndStaysSound) {
    g_BPlot_Config.Pdf_Page_Orientation = 1;
    Add_Sheet("横", 0);
    Add_Sheet("竖", 500, true);
    Plot_Ranges();
    std::string info;
    Run_Tool("pdfinfo '" + Out("竖.pdf").string() + "'", info);
    EXPECT_NE(info.find("Page rot:        90"), std::string::npos) << info;
    EXPECT_TRUE(Qpdf_Check(Out("竖.pdf")));
    Run_Tool("pdfinfo '" + Out("横.pdf").string() + "'", info);
    EXPECT_NE(info.find("Page rot:        0"), std::string::npos) << info;
}

TEST_F(PlotBatchTest, AnAbortBetweenSheetsStopsTheBatch) {
    Add_Sheet("S1", 0);
    Add_Sheet("S2", 500);
    Add_Sheet("S3", 1000);
    Scripted_Dialog dialog;
    dialog.on_step = [&dialog](int step) {
        if (step == 1)
            dialog.Abort_Requested = true;
    };
    m_answers.PushMessageBox(IDYES);
    Plot_Ranges(&dialog);
    EXPECT_TRUE(Box_Shown("是否中断打印 ？"));
    EXPECT_TRUE(fs::exists(Out("S1.pdf")));
    EXPECT_FALSE(fs::exists(Out("S2.pdf")));
    EXPECT_FALSE(fs::exists(Out("S3.pdf")));
    EXPECT_EQ(dialog.closes, 1);
    short filedia = 0;
    g_Db_Toolkit.Get_Int_Sysvar(CString(L"FILEDIA"), filedia);
    EXPECT_EQ(filedia, 1);
}

TEST_F(PlotBatchTest, AFailedSheetIsRetriedOnceAndTheDialogClosesAfterTheRetry) {
    Add_Sheet("S1", 0);
    Add_Sheet("S2", 500);
    Add_Sheet("S3", 1000);
    Scripted_Dialog dialog;
    // The first pass finds a folder where S2.pdf must go, so its plot fails; the retry finds it gone.
    dialog.on_step = [this, &dialog](int step) {
        if (dialog.shows == 1 && step == 2)
            fs::create_directories(Out("S2.pdf"));
        if (dialog.shows == 2)
            fs::remove_all(Out("S2.pdf"));
    };
    const std::string text = Plot_Ranges(&dialog);
    EXPECT_EQ(dialog.shows, 2) << text;
    EXPECT_EQ(dialog.last_high, 1);
    EXPECT_EQ(dialog.closes, 1);
    EXPECT_TRUE(fs::is_regular_file(Out("S2.pdf"))) << text;
    EXPECT_TRUE(fs::exists(Out("S3.pdf")));
    EXPECT_EQ(Pending_Batch(), nullptr);
}

TEST_F(PlotBatchTest, TheRetryWritesTheGeneratedDeviceAgainWhenAnotherRunRemovedIt) {
    Add_Sheet("S1", 0);
    Add_Sheet("S2", 500);
    Add_Sheet("S3", 1000);
    Scripted_Dialog dialog;
    // After the first sheet another run of the plug-in closes and removes the generated files.
    dialog.on_step = [&dialog](int step) {
        if (dialog.shows == 1 && step == 2) {
            fs::remove(fs::path(std::wstring(g_Saved_Layout_Plot_Config.Pc3_Path.GetString())));
            fs::remove(fs::path(std::wstring(g_Saved_Layout_Plot_Config.Pmp_Path.GetString())));
        }
    };
    const std::string text = Plot_Ranges(&dialog);
    EXPECT_EQ(dialog.shows, 2) << text;
    EXPECT_EQ(dialog.last_high, 2);
    for (const char* name : {"S1.pdf", "S2.pdf", "S3.pdf"})
        EXPECT_TRUE(Qpdf_Check(Out(name))) << name << "\n" << text;
    EXPECT_FALSE(Box_Shown("以下图纸重试后仍未打印成功"));
}

TEST_F(PlotBatchTest, ASheetThatFailsTheRetryIsListedToTheUser) {
    Add_Sheet("S1", 0);
    Add_Sheet("S2", 500);
    fs::create_directories(Out("S2.pdf"));
    m_answers.PushMessageBox(IDOK);
    Plot_Ranges();
    EXPECT_TRUE(Box_Shown("以下图纸重试后仍未打印成功"));
    EXPECT_TRUE(Box_Shown("S2"));
}

// A circle `depth` block definitions below model space, at (x, y): the first block holds it, each
// next one a reference to the one before.
void Nest_Circle(const std::wstring& prefix, int depth, double x, double y) {
    AcDbBlockTable* table = nullptr;
    ASSERT_EQ(RangesTest::Db()->getBlockTable(table, AcDb::kForWrite), Acad::eOk);
    AcDbObjectId inner;
    for (int level = 1; level <= depth; ++level) {
        auto* block = new AcDbBlockTableRecord();
        block->setName((prefix + std::to_wstring(level)).c_str());
        AcDbObjectId id;
        ASSERT_EQ(table->add(id, block), Acad::eOk);
        std::unique_ptr<AcDbEntity> entity;
        if (level == 1)
            entity = std::make_unique<AcDbCircle>(AcGePoint3d::kOrigin, AcGeVector3d::kZAxis, 20.0);
        else
            entity = std::make_unique<AcDbBlockReference>(AcGePoint3d::kOrigin, inner);
        ASSERT_EQ(block->appendAcDbEntity(entity.get()), Acad::eOk);
        entity.release()->close();
        block->close();
        inner = id;
    }
    table->close();
    auto reference = std::make_unique<AcDbBlockReference>(AcGePoint3d(x, y, 0), inner);
    Toolkit_Spaces_Entities::Append_Entity(reference, static_cast<Adesk::UInt32>(-1), true,
                                           AcDbObjectId::kNull);
}

// A sheet whose content is partly nested deeper than the host's plot draws: every sheet is written,
// and the batch's last word names that sheet and what its page left out.
TEST_F(PlotBatchTest, ASheetPlottedWithoutPartOfItsContentIsNamedAtTheEnd) {
    Add_Sheet("S1", 0);
    Add_Sheet("S2", 500);
    Add_Sheet("S3", 1000);
    Nest_Circle(L"DEEP", 40, 700, 150);
    m_answers.PushMessageBox(IDOK);
    const std::string text = Plot_Ranges();
    for (const char* name : {"S1.pdf", "S2.pdf", "S3.pdf"})
        EXPECT_TRUE(Qpdf_Check(Out(name))) << name << "\n" << text;
    EXPECT_TRUE(Box_Shown(
        "以下图纸已打印，但有部分内容未能画出：\n\nS2\n\n原因：有块参照嵌套超过 32 层，更深层的内容未画出"))
        << text;
    EXPECT_FALSE(Box_Shown("S1"));
    EXPECT_FALSE(Box_Shown("以下图纸重试后仍未打印成功"));
}

TEST_F(PlotBatchTest, CollidingNamesGetANumberAndTheListShowsIt) {
    Add_Sheet("同名", 0);
    Add_Sheet("同名", 500);
    Add_Sheet("同名", 1000);
    Plot_Ranges();
    EXPECT_TRUE(fs::exists(Out("同名.pdf")));
    EXPECT_TRUE(fs::exists(Out("同名 (2).pdf")));
    EXPECT_TRUE(fs::exists(Out("同名 (3).pdf")));
    EXPECT_EQ(m_set->Kept_Ranges[2]->Output_Name, CString(L"同名 (3)"));
}

TEST_F(PlotBatchTest, SeparatorsInNamesNeverMakeFolders) {
    Add_Sheet("A/B[++}C", 0);
    Plot_Ranges();
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(m_dir / "out")) {
        EXPECT_TRUE(entry.is_regular_file()) << entry.path();
        ++files;
    }
    EXPECT_EQ(files, 1u);
}

// A file name holds at most 255 bytes: a title of 90 CJK characters (270 bytes in UTF-8) is cut
// on a character boundary so that it fits with its extension, a character of four bytes is never
// split, and names that are equal after the cut still get their numbers.
TEST_F(PlotBatchTest, LongNamesAreCutToTheFileNameLimitAndStayUnique) {
    std::string title;
    for (int i = 0; i < 90; ++i)
        title += "图";
    std::string cut;
    for (int i = 0; i < 83; ++i)
        cut += "图";
    Add_Sheet(title.c_str(), 0);
    Add_Sheet((title + "B").c_str(), 500);
    Add_Sheet((std::string(250, 'a') + "\U00020000\U00020000").c_str(), 1000);
    const std::string text = Plot_Ranges();
    EXPECT_TRUE(fs::exists(Out(cut + ".pdf"))) << text;
    EXPECT_TRUE(fs::exists(Out(cut.substr(0, cut.size() - 3) + " (2).pdf"))) << text;
    EXPECT_TRUE(fs::exists(Out(std::string(250, 'a') + ".pdf"))) << text;
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(m_dir / "out")) {
        const std::string name = entry.path().filename().string();
        EXPECT_LE(name.size(), 255u) << name;
        EXPECT_EQ(CString::FromUtf8(name).ToUtf8(), name) << "not cut on a character boundary";
        ++files;
    }
    EXPECT_EQ(files, 3u);
}

// A drawing that was never saved has no folder: its outputs go into the user's profile folder, as
// the host's own plots do, never into whatever folder the host was started in.
TEST_F(PlotBatchTest, ANeverSavedDrawingPlotsIntoTheProfileFolder) {
    const fs::path profile = m_dir / "home";
    ASSERT_EQ(CString(curDoc()->fileName()).Find(L'/'), -1);
    EXPECT_EQ(Drawing_Folder(), CString::FromUtf8(profile.string()));
    m_options.Output_Folder_Mode = 1;
    Add_Sheet("S1", 0);
    Plot_Ranges();
    EXPECT_TRUE(fs::exists(profile / "PDF" / "S1.pdf"));
}

} // namespace

namespace {

TEST_F(PlotBatchTest, TheBatchToPaperWritesPltFilesNamedAfterTheDrawing) {
    Add_Sheet("S1", 0);
    Add_Sheet("S2", 500);
    m_options.Output_Format = 4;
    ASSERT_TRUE(Write_Plotter_Config_Files(4, Config_Papers(m_set->Papers)));
    for (int i = 0; i < m_set->Kept_Ranges.GetSize(); ++i) {
        m_set->Kept_Ranges[i]->Paper_Name = L"P_(420.00_x_297.00_MM)";
        m_set->Kept_Ranges[i]->Copies = 3;
    }
    m_options.Paper_Printer_Name = L"Z_PLT.pc3";
    m_options.Paper_To_Plt_Files = 1;
    m_options.Plt_Folder = CString::FromUtf8((m_dir / "plt").string());
    const std::string text =
        Plot(std::make_unique<Batch_Run>(Paper_Batch_Commands, Snapshot_Sheets(*m_set), m_options));
    const CString name = Toolkit_Spaces_Entities::Current_Drawing_Name();
    // One file per range (copies do not apply to files), numbered after the drawing's name.
    for (const char* suffix : {"_1.plt", "_2.plt"}) {
        const fs::path file = m_dir / "plt" / (name.ToUtf8() + suffix);
        ASSERT_TRUE(fs::exists(file)) << file << "\n" << text;
        EXPECT_EQ(Head(file, 3), "IN;");
    }
    EXPECT_FALSE(fs::exists(m_dir / "plt" / (name.ToUtf8() + "_3.plt")));
}

} // namespace

namespace {

struct Collate_Case {
    int collate;
    const char* papers; // one letter per job: 4 for A4, 3 for A3
};

class BatchToPaperCopiesTest : public PlotBatchTest, public ::testing::WithParamInterface<Collate_Case> {};

// Two sheets of three copies each, the first on A4 and the second on A3: every copy is a job that
// reaches the printer, collated or sheet by sheet, on its paper.
TEST_P(BatchToPaperCopiesTest, EveryCopyIsAJobInTheOrderOfTheCollation) {
    const Collate_Case& c = GetParam();
    quorlin::test::Recording_Printers_Installed printers(m_dir / "jobs");
    Add_Sheet("A", 0, true);
    Add_Sheet("B", 500);
    const char* const media[2] = {"iso_a4_210x297mm", "iso_a3_297x420mm"};
    for (int i = 0; i < 2; ++i) {
        m_set->Kept_Ranges[i]->Paper_Name = CString(media[i]);
        m_set->Kept_Ranges[i]->Copies = 3;
    }
    m_options.Paper_Printer_Name = CString(quorlin::test::Recording_Printers::Office);
    m_options.Paper_To_Plt_Files = 0;
    m_options.Paper_Collate = c.collate;
    const std::string text =
        Plot(std::make_unique<Batch_Run>(Paper_Batch_Commands, Snapshot_Sheets(*m_set), m_options));
    std::string papers;
    for (const auto& job : printers.Printers->Jobs) {
        EXPECT_EQ(job.Printer, quorlin::test::Recording_Printers::Office);
        const bool a4 = job.Paper == media[0];
        papers += a4 ? "4" : job.Paper == media[1] ? "3" : "?";
        const auto sizes = quorlin::test::Pdf_Page_Sizes_Mm(job.Pdf);
        ASSERT_EQ(sizes.size(), 1u) << job.Pdf;
        EXPECT_NEAR(std::min(sizes[0].first, sizes[0].second), a4 ? 210 : 297, 1) << job.Pdf;
        EXPECT_NEAR(std::max(sizes[0].first, sizes[0].second), a4 ? 297 : 420, 1) << job.Pdf;
    }
    EXPECT_EQ(papers, c.papers) << text;
}

INSTANTIATE_TEST_SUITE_P(Collation, BatchToPaperCopiesTest,
                         ::testing::Values(Collate_Case{1, "434343"}, Collate_Case{0, "444333"}));

TEST_F(PlotBatchTest, TheBatchToPaperPrintsNoSheetOfNoCopies) {
    quorlin::test::Recording_Printers_Installed printers(m_dir / "jobs");
    Add_Sheet("A", 0);
    Add_Sheet("B", 500);
    m_set->Kept_Ranges[0]->Copies = 0;
    m_set->Kept_Ranges[1]->Copies = 2;
    for (int i = 0; i < 2; ++i)
        m_set->Kept_Ranges[i]->Paper_Name = L"iso_a3_297x420mm";
    m_options.Paper_Printer_Name = CString(quorlin::test::Recording_Printers::Office);
    m_options.Paper_Collate = 1;
    Plot(std::make_unique<Batch_Run>(Paper_Batch_Commands, Snapshot_Sheets(*m_set), m_options));
    EXPECT_EQ(printers.Printers->Jobs.size(), 2u);
}

// A stop by the user on every road a batch plots by: the sheets done are told on the command line
// with the sheets the batch set out to plot, and the work ends as failed.
enum class Stop_Road { Files, Merged, Paper, Dwg };

struct Stop_Case {
    const char* name;
    Stop_Road road;
    // The step (1-based) at whose progress the abort button is pressed.
    int abort_at;
    std::string told;
    // The files or print jobs the user has afterwards.
    std::size_t kept;
};

class BatchStopTest : public PlotBatchTest, public ::testing::WithParamInterface<Stop_Case> {
protected:
    // Plots three sheets by the road with the dialog; the command line's text and what was kept.
    std::pair<std::string, std::size_t> Plot_By(Stop_Road road, Batch_Progress& dialog) {
        switch (road) {
        case Stop_Road::Files: {
            const std::string text = Plot_Ranges(&dialog);
            std::size_t kept = 0;
            for (const char* name : {"S1.pdf", "S2.pdf", "S3.pdf"})
                kept += fs::exists(Out(name)) ? 1 : 0;
            return {text, kept};
        }
        case Stop_Road::Merged: {
            g_BPlot_Config.Merge_Pdf = 1;
            m_merge_target = CString::FromUtf8(Out("合并.pdf").string());
            const std::string text = Plot_Ranges(&dialog);
            return {text, fs::exists(Out("合并.pdf")) ? 1 : 0};
        }
        case Stop_Road::Paper: {
            quorlin::test::Recording_Printers_Installed printers(m_dir / "jobs");
            for (int i = 0; i < m_set->Kept_Ranges.GetSize(); ++i) {
                m_set->Kept_Ranges[i]->Paper_Name = L"iso_a3_297x420mm";
                m_set->Kept_Ranges[i]->Copies = 2;
            }
            m_options.Paper_Printer_Name = CString(quorlin::test::Recording_Printers::Office);
            m_options.Paper_To_Plt_Files = 0;
            const std::string text =
                Plot(std::make_unique<Batch_Run>(Paper_Batch_Commands, Snapshot_Sheets(*m_set), m_options),
                     &dialog);
            return {text, printers.Printers->Jobs.size()};
        }
        case Stop_Road::Dwg: {
            auto run = Generic_Batch_Run(*m_set, m_options);
            run->Progress = &dialog;
            m_host->commandLine().Clear();
            Export_Batch_To_Dwg(*run);
            std::size_t kept = 0;
            for (const auto& entry : fs::recursive_directory_iterator(m_dir / "out"))
                kept += entry.is_regular_file() && entry.path().extension() == ".dxf" ? 1 : 0;
            return {m_host->commandLine().Text().ToUtf8(), kept};
        }
        }
        return {};
    }
};

TEST_P(BatchStopTest, TheStopTellsTheSheetsWrittenAndTheWorkFails) {
    const Stop_Case& c = GetParam();
    Add_Sheet("S1", 0);
    Add_Sheet("S2", 500);
    Add_Sheet("S3", 1000);
    Scripted_Dialog dialog;
    dialog.on_step = [&](int step) {
        if (step == c.abort_at)
            dialog.Abort_Requested = true;
    };
    m_answers.PushMessageBox(IDYES);
    const auto [text, kept] = Plot_By(c.road, dialog);
    EXPECT_TRUE(Box_Shown("是否中断"));
    EXPECT_NE(text.find(c.told), std::string::npos) << text;
    EXPECT_EQ(kept, c.kept) << text;
    EXPECT_FALSE(m_host->processor().CommandFailure().IsEmpty()) << text;
}

INSTANTIATE_TEST_SUITE_P(
    Roads, BatchStopTest,
    ::testing::Values(
        Stop_Case{"files", Stop_Road::Files, 1, "打印已中断：共 3 张图纸，已写出 1 张。", 1},
        Stop_Case{"merged", Stop_Road::Merged, 2,
                  "打印已中断：共 3 张图纸，已写出 0 张（未合并，没有写出合并后的PDF文件）。", 0},
        Stop_Case{"paper_two_copies_each", Stop_Road::Paper, 2, "打印已中断：共 6 张图纸，已打印 2 张。", 2},
        Stop_Case{"one_drawing_per_sheet", Stop_Road::Dwg, 1, "打印已中断：共 3 张图纸，已写出 1 张。", 1}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
