// Dialog 806 over the frames of frame_sheets.dxf: the rows it lists (a field of 100,000 letters at
// once), the red marks of duplicate drawing numbers and titles, deletions that renumber the rows and markers,
// serial numbers that follow the rows, and a scale refused for a sheet no paper can hold at it.

#include "host/gui/automation.h"
#include "host/gui/dc/cdc.h"
#include "host/gui/dc/text_measures.h"
#include "host/gui/module_resources.h"
#include "host/gui/sys_colors.h"
#include "host/gui/window_impl.h"
#include "host/os/safe_file.h"
#include "ranges/sheet_names.h"
#include "res/plugin_resources.h"
#include "res/resource.h"
#include "tests/ranges/frame_sheet_test_host.h"
#include "ui/dlg_bplot2.h"
#include "ui/pic_button.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class FrameBatchDialogTest : public FrameSheetTest {
protected:
    void SetUp() override {
        FrameSheetTest::SetUp();
        std::string error;
        ASSERT_TRUE(Attach_Plugin_Resources(host::gui::ProgramInstance(), &error)) << error;
        Open_Fixture("frame_sheets.dxf");
        m_dialog = std::make_unique<Dlg_BPlot2>();
        ASSERT_TRUE(m_dialog->Create(IDD_DLG_BPLOT2));
        Default_Dwg_Plot_Setting(m_dialog->Options);
        // DWG output writes no plotter configuration, which these tests have no folders for.
        m_dialog->Options.Output_Format = 6;
        g_Active_Dwg_Plot_Setting = &m_dialog->Options;
        g_Frame_Sheet_Set = &m_dialog->Sheet_Set;
        m_dialog->Sheet_Set.Match_Frames(Model_Ids(), AcDbObjectId::kNull);
        for (INT_PTR i = 0; i < m_dialog->Sheet_Set.Sheets.GetSize(); ++i)
            m_dialog->Sheet_Set.Sheets[i]->Number = static_cast<int>(i) + 1;
    }
    void TearDown() override {
        if (m_dialog)
            m_dialog->DestroyWindow();
        m_dialog.reset();
        host::gui::DetachModuleResources(host::gui::ProgramInstance());
        FrameSheetTest::TearDown();
    }
    int Rows() const { return static_cast<int>(m_dialog->Sheet_Set.Sheets.GetSize()); }
    Plot_Drawing2& Row(int i) { return *m_dialog->Sheet_Set.Sheets[i]; }
    std::string Cell(int row, int column) const { return m_dialog->Cell_Text(row, column).ToUtf8(); }
    std::string Column(int column) const {
        std::string text;
        for (int i = 0; i < Rows(); ++i)
            text += Cell(i, column) + "|";
        return text;
    }

    // The list filled and shown, its columns set for the output format.
    void Show_List() {
        m_dialog->Fill_List();
        m_dialog->Init_Format();
        m_dialog->ShowWindow(SW_SHOW);
    }
    // Chooses the rows as a person does: a click on the first, Ctrl and a click on each other.
    void Select_With_Ctrl(std::initializer_list<int> rows) {
        unsigned keys = 0;
        for (const int row : rows) {
            EXPECT_EQ(host::gui::automation::ClickListCell(*m_dialog, IDC_BP2_LIST, row, 0,
                                                           host::gui::automation::Mouse::Click, keys),
                      "");
            keys = MK_CONTROL;
        }
    }

    // A name as the list shows it: the line joiners as the library's title separator.
    static std::string Shown(const CString& name) {
        return Sheet_Display_Name(name, g_TK_Library.Title_Separator).ToUtf8();
    }

    std::unique_ptr<Dlg_BPlot2> m_dialog;
};

// Under the mouse the dialog's buttons show their text in red on their usual face.
TEST_F(FrameBatchDialogTest, HoveredButtonsTurnTheirTextRedNotTheirFace) {
    const QColor face(GetRValue(GetSysColor(COLOR_BTNFACE)), GetGValue(GetSysColor(COLOR_BTNFACE)),
                      GetBValue(GetSysColor(COLOR_BTNFACE)));
    for (const int id : {IDOK, IDCANCEL, IDC_BP2_NUMBERING, IDC_BP2_CATALOGUE, IDC_BP2_ABORT}) {
        SCOPED_TRACE(id);
        auto* button = dynamic_cast<Pic_Button*>(m_dialog->GetDlgItem(id));
        ASSERT_NE(button, nullptr);
        button->Hovered = 1;
        CRect r;
        button->GetClientRect(&r);
        QImage image(r.Width(), r.Height(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        CDC dc;
        dc.AttachToImage(&image);
        DRAWITEMSTRUCT draw{ODT_BUTTON, 0, 0, ODA_DRAWENTIRE, 0, button->m_hWnd, dc.m_hDC, r, 0};
        button->DrawItem(&draw);
        dc.DeleteDC();
        button->Hovered = 0;
        EXPECT_EQ(image.pixelColor(r.Width() - 4, 3), face);
        int red = 0;
        for (int y = 0; y < r.Height(); ++y) {
            for (int x = r.Height() + 2; x < r.Width() - 2; ++x) {
                const QColor c = image.pixelColor(x, y);
                red += c.red() > 200 && c.green() < 80 && c.blue() < 80 ? 1 : 0;
            }
        }
        EXPECT_GT(red, 5);
        EXPECT_LT(red, r.Height() * (r.Width() - r.Height()) / 4);
    }
}

TEST_F(FrameBatchDialogTest, RowsShowNamesPapersScalesAndFieldsInNumberOrder) {
    m_dialog->Fill_List();
    ASSERT_EQ(Rows(), 7);
    for (int i = 0; i < Rows(); ++i) {
        EXPECT_EQ(Marker_Number(Row(i)), i + 1) << i;
        char number[16];
        std::snprintf(number, sizeof number, "%4d", i + 1);
        EXPECT_EQ(Cell(i, Dlg_BPlot2::Col_Number), number);
        EXPECT_EQ(Cell(i, Dlg_BPlot2::Col_Preview), "EYE");
        EXPECT_EQ(Cell(i, Dlg_BPlot2::Col_Delete), "DEL");
        EXPECT_EQ(Cell(i, Dlg_BPlot2::Col_File_Name), "  " + Shown(Row(i).Output_Name));
        EXPECT_EQ(Cell(i, Dlg_BPlot2::Col_Drawing_Number), Row(i).Texts[0].ToUtf8());
    }
    const std::string numbers = Column(Dlg_BPlot2::Col_Drawing_Number);
    EXPECT_LT(numbers.find("建施-03"), numbers.find("建施-04")) << numbers;
    EXPECT_LT(numbers.find("建施-04"), numbers.find("建施-10")) << numbers;
}

// A drawing number of 100,000 letters is listed at once: the columns that show it (the number's and
// the file name's) are fitted to half the list, where the text ends in "..."; the fit measures the
// number once, and painting the list measures about what the cells show, not the number's letters
// (the cell was shortened one letter at a time, measuring each start: 17.7 s for 10,000 letters).
TEST_F(FrameBatchDialogTest, AHundredThousandLetterFieldIsListedAtOnce) {
    constexpr std::uint64_t kLetters = 100000;
    Row(0).Texts[0] = CString(std::wstring(kLetters, L'W').c_str());
    const host::gui::dc::TextMeasures before = host::gui::dc::TextMeasured();
    m_dialog->Fill_List();
    const host::gui::dc::TextMeasures listed = host::gui::dc::TextMeasured();
    m_dialog->ShowWindow(SW_SHOW);
    const QImage picture = m_dialog->m_hWnd->widget->grab().toImage();
    const host::gui::dc::TextMeasures painted = host::gui::dc::TextMeasured();
    EXPECT_LT(listed.characters - before.characters, 3 * kLetters);
    EXPECT_LT(painted.characters - listed.characters, kLetters / 10);
    EXPECT_LT(painted.texts - listed.texts, 2000u);
    int row = 0;
    while (row < Rows() && static_cast<std::uint64_t>(Row(row).Texts[0].GetLength()) != kLetters)
        ++row;
    ASSERT_LT(row, Rows());
    EXPECT_EQ(Cell(row, Dlg_BPlot2::Col_Drawing_Number).size(), kLetters);

    std::vector<host::gui::automation::ListCell> cells;
    ASSERT_EQ(host::gui::automation::ListCells(*m_dialog, IDC_BP2_LIST, cells), "");
    CRect list;
    m_dialog->GetDlgItem(IDC_BP2_LIST)->GetWindowRect(&list);
    for (const host::gui::automation::ListCell& cell : cells) {
        if (cell.row != row ||
            (cell.column != Dlg_BPlot2::Col_File_Name && cell.column != Dlg_BPlot2::Col_Drawing_Number))
            continue;
        EXPECT_GT(cell.rect.right - cell.rect.left, list.Width() / 3) << cell.column;
        EXPECT_LE(cell.rect.right - cell.rect.left, list.Width() / 2) << cell.column;
    }
    // The file name, in sight, shows letters up to its right end, and the dots there.
    for (const host::gui::automation::ListCell& cell : cells) {
        if (cell.row != row || cell.column != Dlg_BPlot2::Col_File_Name)
            continue;
        ASSERT_LE(cell.rect.right, picture.width());
        int ink = 0;
        for (int x = cell.rect.right - 30; x < cell.rect.right - 2; ++x) {
            for (int y = cell.rect.top + 1; y < cell.rect.bottom - 1; ++y)
                ink += qGray(picture.pixel(x, y)) < 128 ? 1 : 0;
        }
        EXPECT_GT(ink, 10);
    }
}

TEST_F(FrameBatchDialogTest, DuplicateNumbersIgnoringCaseAndSharedTitleLinesAreRed) {
    Row(0).Texts[0] = L"s-01";
    Row(1).Texts[0] = L"S-01";
    Row(0).Texts[2] = L"总平面图[++}一";
    Row(1).Texts[2] = L"总平面图[++}二";
    m_dialog->Fill_List();
    int red_numbers = 0;
    int repeated = 0;
    for (int i = 0; i < Rows(); ++i) {
        bool duplicate = false;
        for (int j = 0; j < Rows(); ++j)
            duplicate = duplicate || (j != i && Row(i).Texts[0].CompareNoCase(Row(j).Texts[0]) == 0);
        EXPECT_EQ(m_dialog->Is_Red(i, Dlg_BPlot2::Col_Drawing_Number), duplicate) << i;
        red_numbers += Row(i).Texts[0].CompareNoCase(CString(L"S-01")) == 0 ? 1 : 0;
        if (Cell(i, Dlg_BPlot2::Col_Remark) == "图名重复") {
            EXPECT_TRUE(m_dialog->Is_Red(i, Dlg_BPlot2::Col_Remark));
            ++repeated;
        }
    }
    EXPECT_EQ(red_numbers, 2);
    EXPECT_GE(repeated, 2);
}

TEST_F(FrameBatchDialogTest, DeletingSeveralRowsRenumbersRowsAndMarkersFromTheFirst) {
    m_dialog->Fill_List();
    ASSERT_EQ(Rows(), 7);
    std::vector<Plot_Drawing2*> kept;
    for (int i = 0; i < Rows(); ++i) {
        if (i != 2 && i != 5)
            kept.push_back(&Row(i));
    }
    const std::size_t markers_before = Markers().size();
    AcArray<int> rows;
    rows.append(2);
    rows.append(5);
    m_dialog->Delete_Rows(2, true, rows);
    EXPECT_EQ(rows.length(), 0);
    ASSERT_EQ(Rows(), 5);
    for (int i = 0; i < Rows(); ++i) {
        EXPECT_EQ(&Row(i), kept[static_cast<std::size_t>(i)]) << i;
        EXPECT_EQ(Marker_Number(Row(i)), i + 1) << i;
        char number[16];
        std::snprintf(number, sizeof number, "%4d", i + 1);
        EXPECT_EQ(Cell(i, Dlg_BPlot2::Col_Number), number);
    }
    EXPECT_EQ(Markers().size(), markers_before - 2);
}

// Rows 1, 3 and 5 chosen with Ctrl, then a click without keys on a cell of row 3 (which reduces the
// selection to row 3 as it is made): the drawing numbers, the revision or the date typed go to the
// three sheets, whose title blocks are written, and the other sheets keep theirs; the delete cell
// deletes the three.
TEST_F(FrameBatchDialogTest, ACellOfASelectedRowEditsOrDeletesEverySelectedRow) {
    namespace ui = host::gui::automation;
    Show_List();
    ASSERT_EQ(Rows(), 7);
    struct Case {
        int column;
        int field;
        std::function<void(CDialog&)> answer;
        std::vector<std::string> texts; // of the three sheets, in row order
    };
    const Case cases[] = {
        {Dlg_BPlot2::Col_Drawing_Number,
         0,
         [](CDialog& d) {
             ui::SetText(d, IDC_NAMING_PREFIX, CString(L"X-"));
             ui::SetText(d, IDC_NAMING_START, CString(L"1"));
             ui::Click(d, IDOK);
         },
         {"X-01", "X-02", "X-03"}},
        {Dlg_BPlot2::Col_Revision,
         1,
         [](CDialog& d) {
             ui::SetText(d, IDC_STR_EDIT, CString(L"Z"));
             ui::Click(d, IDOK);
         },
         {"Z", "Z", "Z"}},
        {Dlg_BPlot2::Col_Date,
         3,
         [](CDialog& d) {
             ui::SetText(d, IDC_STR_EDIT, CString(L"2030.01.01"));
             ui::Click(d, IDOK);
         },
         {"2030.01.01", "2030.01.01", "2030.01.01"}},
    };
    for (const Case& c : cases) {
        std::vector<Plot_Drawing2*> sheets;
        std::vector<std::string> before;
        for (int i = 0; i < Rows(); ++i) {
            sheets.push_back(&Row(i));
            before.push_back(Row(i).Texts[c.field].ToUtf8());
        }
        const std::vector<Plot_Drawing2*> chosen = {&Row(1), &Row(3), &Row(5)};
        Select_With_Ctrl({1, 3, 5});
        ui::WhenModalShown(c.answer);
        EXPECT_EQ(ui::ClickListCell(*m_dialog, IDC_BP2_LIST, 3, c.column), "");
        for (std::size_t i = 0; i < sheets.size(); ++i) {
            const auto at = std::find(chosen.begin(), chosen.end(), sheets[i]);
            const std::string expected =
                at == chosen.end() ? before[i] : c.texts[static_cast<std::size_t>(at - chosen.begin())];
            EXPECT_EQ(sheets[i]->Texts[c.field].ToUtf8(), expected) << c.column << ": sheet " << i;
        }
    }
    std::vector<Plot_Drawing2*> kept;
    for (const int row : {0, 2, 4, 6})
        kept.push_back(&Row(row));
    Select_With_Ctrl({1, 3, 5});
    EXPECT_EQ(ui::ClickListCell(*m_dialog, IDC_BP2_LIST, 3, Dlg_BPlot2::Col_Delete), "");
    ASSERT_EQ(Rows(), 4);
    for (int row = 0; row < Rows(); ++row) {
        EXPECT_EQ(&Row(row), kept[static_cast<std::size_t>(row)]) << row;
        EXPECT_EQ(Marker_Number(Row(row)), row + 1) << row;
    }
}

TEST_F(FrameBatchDialogTest, AMarkerErasedByTheUserDropsItsRowWithoutASecondErase) {
    m_dialog->Fill_List();
    AcDbObjectId marker = Row(1).Marker;
    const std::size_t markers_before = Markers().size();
    AcArray<int> none;
    m_dialog->Delete_Rows(1, false, none);
    EXPECT_EQ(Rows(), 6);
    // The user erased it: the dialog leaves the marker to the drawing.
    EXPECT_EQ(Markers().size(), markers_before);
    Erase_Marker(marker);
}

// Markers the user erases while the batch plots drop their rows only when the run ends, each row
// once however often it was asked for, and the list and the options wake again.
TEST_F(FrameBatchDialogTest, DeletionsAskedForWhileABatchPlotsWaitUntilTheRunEnds) {
    m_dialog->Fill_List();
    ASSERT_EQ(Rows(), 7);
    std::vector<Plot_Drawing2*> kept;
    for (int i = 0; i < Rows(); ++i) {
        if (i != 1 && i != 4)
            kept.push_back(&Row(i));
    }
    const AcDbObjectId erased[] = {Row(1).Marker, Row(4).Marker};
    m_dialog->ShowWindow(SW_SHOW);
    m_dialog->Show_Progress(0, 7);
    EXPECT_FALSE(m_dialog->GetDlgItem(IDC_BP2_LIST)->IsWindowEnabled());
    EXPECT_TRUE(m_dialog->GetDlgItem(IDC_BP2_ABORT)->IsWindowVisible());
    EXPECT_FALSE(m_dialog->GetDlgItem(IDOK)->IsWindowVisible());
    for (const int row : {4, 1, 4}) {
        AcArray<int> none;
        m_dialog->Delete_Rows(row, false, none);
    }
    EXPECT_EQ(Rows(), 7);
    m_dialog->Hide_Progress();
    ASSERT_EQ(Rows(), 5);
    for (int i = 0; i < Rows(); ++i) {
        EXPECT_EQ(&Row(i), kept[static_cast<std::size_t>(i)]) << i;
        EXPECT_EQ(Marker_Number(Row(i)), i + 1) << i;
    }
    EXPECT_TRUE(m_dialog->GetDlgItem(IDC_BP2_LIST)->IsWindowEnabled());
    EXPECT_FALSE(m_dialog->GetDlgItem(IDC_BP2_ABORT)->IsWindowVisible());
    EXPECT_TRUE(m_dialog->GetDlgItem(IDOK)->IsWindowVisible());
    for (AcDbObjectId marker : erased)
        Erase_Marker(marker);
}

TEST_F(FrameBatchDialogTest, SerialNumbersFollowTheRowsAfterADeletion) {
    g_TK_Library.Sequence_On = 1;
    g_TK_Library.Sequence_Prefix = L"P";
    g_TK_Library.Sequence_Start = 7;
    g_TK_Library.Sequence_Suffix = L"_";
    g_TK_Library.Sequence_Digits = 3;
    m_dialog->Fill_List();
    const std::string second = Row(1).File_Name_By_Rule.ToUtf8();
    EXPECT_EQ(Row(0).Output_Name.Left(5).ToUtf8(), "P007_");
    AcArray<int> none;
    m_dialog->Delete_Rows(0, true, none);
    EXPECT_EQ(Row(0).Output_Name.ToUtf8(), "P007_" + second);
    EXPECT_EQ(Cell(0, Dlg_BPlot2::Col_File_Name), "  " + Shown(Row(0).Output_Name));
}

// A scale under which a sheet of a hostile drawing would need a paper beyond any paper is refused
// for that sheet, told, its paper and scale kept; the other row takes it.
TEST_F(FrameBatchDialogTest, AScaleGivingAPaperBeyondAnyPaperIsRefusedForThatSheet) {
    m_dialog->Fill_List();
    for (const double size : {1e12, 1e308}) {
        SCOPED_TRACE(size);
        Row(0).Max_X = Row(0).Min_X + size;
        Row(0).Max_Y = Row(0).Min_Y + 0.7 * size;
        const std::string paper = Cell(0, Dlg_BPlot2::Col_Paper), scale = Cell(0, Dlg_BPlot2::Col_Scale);
        const double kept = Row(0).Plot_Scale;
        Row(1).Plot_Scale = 1;
        m_boxes.clear();
        m_answers.PushMessageBox(IDOK);
        AcArray<int> rows;
        rows.append(0);
        rows.append(1);
        m_dialog->Apply_Scale(rows, 2);
        EXPECT_TRUE(Box_Shown("有 1 张图纸按此打印比例算出的纸张尺寸超过 10000000 mm"))
            << ::testing::PrintToString(m_boxes);
        EXPECT_EQ(Cell(0, Dlg_BPlot2::Col_Paper), paper);
        EXPECT_EQ(Cell(0, Dlg_BPlot2::Col_Scale), scale);
        EXPECT_EQ(Row(0).Plot_Scale, kept);
        EXPECT_EQ(Cell(1, Dlg_BPlot2::Col_Scale), "1:2");
    }
}

// DWG output that cannot be written (the disk is full) is not silent: OK names every sheet that was
// not written, as the generic batch does, and opens no folder.
TEST_F(FrameBatchDialogTest, SheetsTheDwgExportCouldNotWriteAreNamed) {
    m_dialog->Fill_List();
    m_dialog->Options.Output_Folder_Mode = 2;
    m_dialog->Options.Other_Output_Folder = CString::FromUtf8((m_dir / "dwg").string());
    m_dialog->Init_Path_Mode();
    m_dialog->Init_Format();
    m_dialog->ShowWindow(SW_SHOW);
    std::vector<std::string> titles;
    for (int i = 0; i < Rows(); ++i)
        titles.push_back(Shown(Row(i).File_Name_By_Rule));
    host::os::LimitSafeWriteSpace(0);
    m_answers.PushMessageBox(IDOK);
    const std::string error = host::gui::automation::Click(*m_dialog, IDOK);
    host::os::LimitSafeWriteSpace(std::nullopt);
    EXPECT_EQ(error, "");
    ASSERT_TRUE(Box_Shown("DWG文件输出失败，以下图纸未能写出 !")) << ::testing::PrintToString(m_boxes);
    for (const std::string& title : titles)
        EXPECT_TRUE(Box_Shown("\n" + title + "\n")) << title;
    EXPECT_TRUE(std::filesystem::is_empty(m_dir / "dwg"));
}

} // namespace
