#pragma once
// The plot settings of the current layout (the Model layout when model space is current), opened
// for one sheet or one dialog action: device, media and plot-style lists, and the few settings the
// plot code makes through the host's validator. The caller holds the document lock for the whole
// life of a context.

#include "host/base/cstring.h"
#include "host/base/cstring_array.h"
#include "host/db/layout.h"
#include "host/ge/point3d.h"

class AcDbPlotSettingsValidator;

class Plot_Settings_Context {
public:
    Plot_Settings_Context();
    ~Plot_Settings_Context();
    Plot_Settings_Context(const Plot_Settings_Context&) = delete;
    Plot_Settings_Context& operator=(const Plot_Settings_Context&) = delete;

    // True when the layout was opened.
    bool Is_Open() const { return m_layout != nullptr; }
    // Closes the layout now (before the host's plot command runs); later calls do nothing.
    void Close_Layout();

    bool Set_Device(const CString& device);
    // The paper's own medium, or its turned one ("T" appended) when `turned`; falls back to the
    // other and returns the name used.
    CString Set_Media(const CString& paper, bool turned);
    CString Set_Style_By_Index(int index);
    void Set_Window(const AcGePoint3d& min_corner, const AcGePoint3d& max_corner, double plot_scale);
    void Reset_Rotation();
    // 90 degrees when `quarter_turn`, else 0.
    void Set_Rotation(bool quarter_turn);

    void Read_Device();
    void Read_Media_Lists();
    void Read_Styles();

    CString Canonical_Media(const CString& local) const;
    CString Local_Media(const CString& canonical) const;
    CString Style_Name(int index) const;
    bool Paper_Is_Landscape() const;
    void Printer_List(CStringArray& devices) const;
    // Sets the canonical medium directly (the printers' own names).
    bool Set_Canonical_Media(const CString& canonical);

    // Runs the host's preview of the prepared layout for row `row` of the open batch dialog of
    // `kind` (1 generic, 2 frame-type, 3 to paper), with next and previous buttons where there
    // are rows to step to. The layout is closed first. Returns 0 when the user stepped to the next
    // row, 1 to the previous one (g_Preview_Next_Row moved accordingly), else another value; the
    // row count, without previewing, for a row outside the dialog's rows.
    int Preview(int kind, int row);
    AcDbPlotSettingsValidator* Validator() const { return m_validator; }
    AcDbLayout* Layout() const { return m_layout; }

    CString Style;
    CStringArray Styles;
    CString Device;
    CString Media = CString(L"ZK_A1");
    CStringArray Local_Media_List;
    CStringArray Canonical_Media_List;
    // Whether the last Set_Media was accepted by the host (either try).
    bool Media_Set = false;

private:
    AcDbPlotSettingsValidator* m_validator = nullptr;
    AcDbLayoutManager* m_layout_manager = nullptr;
    AcDbLayout* m_layout = nullptr;
};

// Appends the names of the files directly in the folder.
void Folder_File_Names(const CString& folder, CStringArray& names);
// The files of the plot-style folders, in folder order.
void List_Style_Folder_Files(CStringArray& names);
