#pragma once
// The frame-type sheet tests: the fixture drawing frame_sheets.dxf open in model space, and the
// title-block library holding the records of its frames (tests/fixtures/make_frame_sheet_fixtures.py).

#include "ranges/frame_sheets.h"
#include "ranges/tk_library.h"
#include "tests/ranges/ranges_test_host.h"

class FrameSheetTest : public RangesTest {
protected:
    void SetUp() override {
        RangesTest::SetUp();
        g_TK_Library.Clear();
        for (int i = 0; i < 6; ++i)
            g_TK_Library.Centre_Fields[i] = 0;
        g_TK_Library.Sequence_On = 0;
        g_TK_Library.Sequence_Prefix.Empty();
        g_TK_Library.Sequence_Start = 1;
        g_TK_Library.Sequence_Suffix = L"_";
        g_TK_Library.Sequence_Digits = 2;
        g_TK_Library.Title_Separator = L"+";
        for (const char* name : {"TK_A3", "TK_TEXTS", "TK_DEF"})
            g_TK_Library.Records.Add(A3_Record(name, false));
        g_TK_Library.Records.Add(A3_Record("dyn_tk", true));
    }
    void TearDown() override {
        m_set.Remove_All_Sheets();
        g_TK_Library.Clear();
        RangesTest::TearDown();
    }

    // A record of the A3 frame picked at its base point (0, 0), X scale 1, no rotation: the ranges
    // relative to the sample's centre (21000, 14850).
    static TK_Customization* A3_Record(const char* name, bool dynamic) {
        auto* r = new TK_Customization;
        r->Block_Name = CString(name);
        r->Naming_Rule = L"A_B_T_C";
        r->Paper.Long_Side = 420;
        r->Paper.Short_Side = 297;
        r->Paper.Standard = true;
        r->Dynamic = dynamic ? 1 : 0;
        r->Outline = Rel(0, 0, 42000, 29700);
        r->Plot_Range = Rel(2500, 500, 41500, 29200);
        r->Field_Ranges[0] = Rel(33000, 1000, 41000, 2000);
        r->Field_Ranges[1] = Rel(33000, 2000, 41000, 3000);
        r->Field_Ranges[2] = Rel(33000, 3000, 41000, 5000);
        r->Field_Ranges[3] = Rel(25000, 1000, 33000, 2000);
        r->Field_Ranges[4] = Rel(25000, 2000, 33000, 3000);
        r->Field_Ranges[5] = Rel(25000, 3000, 33000, 5000);
        r->Stamp_Registration = Rel(3000, 1000, 7000, 5000);
        r->Stamp_As_Built = Rel(8000, 1000, 12000, 5000);
        return r;
    }
    static AcDbExtents Rel(double x0, double y0, double x1, double y1) {
        return AcDbExtents(AcGePoint3d(x0 - 21000, y0 - 14850, 0), AcGePoint3d(x1 - 21000, y1 - 14850, 0));
    }

    // Opens the fixture and matches every model-space entity, as a selection of all would.
    void Find_All() {
        Open_Fixture("frame_sheets.dxf");
        m_set.Match_Frames(Model_Ids(), AcDbObjectId::kNull);
        for (INT_PTR i = 0; i < m_set.Sheets.GetSize(); ++i)
            m_set.Sheets[i]->Number = static_cast<int>(i) + 1;
    }
    Plot_Drawing2& Sheet(int i) { return *m_set.Sheets[i]; }
    static int Marker_Number(const Plot_Drawing2& sheet) {
        AcDbObjectPointer<Temp_PlotRec> marker(sheet.Marker, AcDb::kForRead);
        return marker.openStatus() == Acad::eOk ? marker->Number() : -100;
    }

    Frame_Sheet_Set m_set;
};
