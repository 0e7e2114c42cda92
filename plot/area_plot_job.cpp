#include "plot/area_plot_job.h"

#include "host/db/database.h"
#include "host/db/entities/block_reference.h"
#include "host/db/entities/line.h"
#include "host/db/host_services.h"
#include "host/db/layer_table.h"
#include "host/db/open.h"
#include "host/ed/aced.h"
#include "host/ed/command_stack.h"
#include "host/gui/main_window.h"
#include "host/gui/message_box.h"
#include "host/os/path.h"
#include "host/plot/plot_config_manager.h"
#include "host/plot/plot_settings_validator.h"
#include "plot/batch_outcome.h"
#include "plot/failed_sheets_report.h"
#include "plot/left_out_report.h"
#include "plot/output_paths.h"
#include "plot/plot_command.h"
#include "plot/plot_settings_context.h"
#include "ranges/frame_recognition.h"
#include "ranges/marker_entities.h"
#include "ranges/reading_order.h"
#include "shell/bplot_config.h"
#include "shell/command_frame.h"
#include "shell/db_toolkit.h"
#include "shell/extents.h"
#include "shell/file_errors.h"
#include "shell/file_helper.h"
#include "shell/messages.h"
#include "shell/output_format.h"
#include "shell/selection.h"
#include "shell/spaces_entities.h"
#include "shell/string_utils.h"
#include "shell/ucs_transform.h"
#include "shell/xrecord_chain.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr double Nesting_Tolerance = 0.00001;

CString Cut_Name(const CString& name) {
    return name.GetLength() > Area_Name_Max_Length ? name.Left(Area_Name_Max_Length) : name;
}

int Index_No_Case(const CStringArray& names, const CString& name) {
    const CString cut = Cut_Name(name);
    for (int i = 0; i < names.GetSize(); ++i) {
        if (names[i].CompareNoCase(cut) == 0)
            return i;
    }
    return -1;
}

void Add_Unless_There(CStringArray& names, const CString& name) {
    if (Index_No_Case(names, name) < 0)
        names.Add(Cut_Name(name));
}

void Remove_Name(CStringArray& names, const CString& name) {
    const int index = Index_No_Case(names, name);
    if (index >= 0)
        names.RemoveAt(index);
}

// Ascending ordinal order of the names, the ids moving along: neighbours swap while the first
// compares greater.
void Bubble_Sort_Names(CStringArray& names, AcDbObjectIdArray& ids) {
    const int count = static_cast<int>(names.GetSize());
    for (int pass = 0; pass + 1 < count; ++pass) {
        for (int i = 0; i + 1 < count - pass; ++i) {
            if (names[i].Compare(names[i + 1]) <= 0)
                continue;
            const CString name = names[i];
            names[i] = names[i + 1];
            names[i + 1] = name;
            const AcDbObjectId id = ids[i];
            ids[i] = ids[i + 1];
            ids[i + 1] = id;
        }
    }
}

// The chosen candidates first, then the others, each part in its present order.
void Chosen_First(CStringArray& candidates, AcDbObjectIdArray& ids, const CStringArray& chosen) {
    CStringArray names;
    AcDbObjectIdArray ordered;
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < candidates.GetSize(); ++i) {
            if ((Index_No_Case(chosen, candidates[i]) >= 0) == (pass == 0)) {
                names.Add(candidates[i]);
                ordered.append(ids[i]);
            }
        }
    }
    candidates.RemoveAll();
    candidates.Append(names);
    ids = ordered;
}

int Index_Of_Id(const AcDbObjectIdArray& ids, AcDbObjectId id) {
    for (int i = 0; i < ids.length(); ++i) {
        if (ids[i] == id)
            return i;
    }
    return -1;
}

AcDbDatabase* Working_Database() {
    return acdbHostApplicationServices()->workingDatabase();
}

// The block table record of a block reference, or null for another entity.
AcDbObjectId Reference_Block(AcDbObjectId id) {
    AcDbObjectPointer<AcDbBlockReference> reference(id, AcDb::kForRead);
    return reference.openStatus() == Acad::eOk ? reference->blockTableRecord() : AcDbObjectId::kNull;
}

AcDbObjectId Entity_Layer(AcDbObjectId id) {
    AcDbObjectPointer<AcDbEntity> entity(id, AcDb::kForRead);
    return entity.openStatus() == Acad::eOk ? entity->layerId() : AcDbObjectId::kNull;
}

bool Is_Closed_Rectangle(AcDbObjectId id) {
    AcDbObjectPointer<AcDbEntity> entity(id, AcDb::kForRead);
    return entity.openStatus() == Acad::eOk && Is_Rectangle_Polyline(entity.object());
}

// The two red cross lines that mark a picked area until the picking ends.
void Mark_Area(const AcGePoint3d& first, const AcGePoint3d& second, AcDbObjectIdArray& marks) {
    const AcGePoint3d ends[2][2] = {
        {first, second}, {AcGePoint3d(first.x, second.y, first.z), AcGePoint3d(second.x, first.y, first.z)}};
    for (const auto& line_ends : ends) {
        auto line = std::make_unique<AcDbLine>(line_ends[0], line_ends[1]);
        if (g_Ucs_Transform.Active)
            line->transformBy(g_Ucs_Transform.Ucs_To_World);
        const AcDbObjectId id =
            Toolkit_Spaces_Entities::Append_Entity(line, 1, true, AcDbObjectId::kNull, AcDbObjectId::kNull);
        if (!id.isNull())
            marks.append(id);
    }
}

AcGePoint3d Point_Of(const ads_point point) {
    return AcGePoint3d(point[0], point[1], point[2]);
}

void Set_Centres(Area_Plot_Job& job) {
    job.Centres.removeAll();
    for (int i = 0; i < job.Lower_Corners.length(); ++i) {
        const AcGePoint3d& a = job.Lower_Corners[i];
        const AcGePoint3d& b = job.Upper_Corners[i];
        job.Centres.append(AcGePoint3d((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2));
    }
}

void Remove_Area(Area_Plot_Job& job, int index) {
    job.Lower_Corners.removeAt(index);
    job.Upper_Corners.removeAt(index);
    if (index < job.Centres.length())
        job.Centres.removeAt(index);
}

void Empty_Areas(Area_Plot_Job& job) {
    job.Lower_Corners.removeAll();
    job.Upper_Corners.removeAll();
    job.Centres.removeAll();
}

int Ask(const CString& text) {
    return host::gui::ShowMessageBox(AfxGetMainWnd(), text, CString(L"Zenkor批打印"),
                                     MB_YESNO | MB_ICONQUESTION);
}

} // namespace

void Area_Plot_Job::Collect_Block_Names() {
    Candidate_Blocks.RemoveAll();
    Candidate_Block_Records.removeAll();
    AcDbBlockTableRecord* space = Toolkit_Spaces_Entities::Open_Current_Space(Working_Database(), false);
    if (space == nullptr)
        return;
    AcDbObjectIdArray references;
    AcDbBlockTableRecordIterator* it = nullptr;
    if (space->newIterator(it) == Acad::eOk) {
        for (; !it->done(); it->step()) {
            AcDbObjectId id;
            if (it->getEntityId(id) == Acad::eOk && !Reference_Block(id).isNull())
                references.append(id);
        }
        delete it;
    }
    space->close();
    for (int i = 0; i < references.length(); ++i) {
        const AcDbObjectId block = Reference_Block(references[i]);
        CString name;
        if (block.isNull() || !Toolkit_Spaces_Entities::Block_Record_Name(block, name) ||
            Candidate_Block_Index(name) >= 0)
            continue;
        Candidate_Blocks.Add(Cut_Name(name));
        Candidate_Block_Records.append(block);
    }
    Bubble_Sort_Names(Candidate_Blocks, Candidate_Block_Records);
}

void Area_Plot_Job::Collect_Layer_Names() {
    Candidate_Layers.RemoveAll();
    Candidate_Layer_Ids.removeAll();
    AcDbLayerTable* table = nullptr;
    AcDbDatabase* db = Working_Database();
    if (db == nullptr || db->getLayerTable(table, AcDb::kForRead) != Acad::eOk)
        return;
    AcDbSymbolTableIterator* it = nullptr;
    if (table->newIterator(it) == Acad::eOk) {
        for (; !it->done(); it->step()) {
            AcDbSymbolTableRecord* record = nullptr;
            if (it->getRecord(record, AcDb::kForRead) != Acad::eOk)
                continue;
            CString name;
            record->getName(name);
            Candidate_Layers.Add(Cut_Name(name));
            Candidate_Layer_Ids.append(record->objectId());
            record->close();
        }
        delete it;
    }
    table->close();
    Bubble_Sort_Names(Candidate_Layers, Candidate_Layer_Ids);
}

bool Area_Plot_Job::Pick_Blocks() {
    AcDbObjectIdArray ids;
    if (!Toolkit_Selection::Select_Entities_Of_Type(CString(L"\n选择图块："), CString(L"INSERT"), ids, false,
                                                    false))
        return false;
    Chosen_Blocks.RemoveAll();
    for (int i = 0; i < ids.length(); ++i)
        Add_Chosen_Block_At(Index_Of_Id(Candidate_Block_Records, Reference_Block(ids[i])));
    return true;
}

bool Area_Plot_Job::Pick_Layers() {
    AcDbObjectIdArray ids;
    if (!Toolkit_Selection::Select_Entities(CString(L"\n选择图层："), ids, false, false))
        return false;
    Chosen_Layers.RemoveAll();
    for (int i = 0; i < ids.length(); ++i)
        Add_Chosen_Layer_At(Index_Of_Id(Candidate_Layer_Ids, Entity_Layer(ids[i])));
    return true;
}

void Area_Plot_Job::Add_Chosen_Block(const CString& name) {
    Add_Unless_There(Chosen_Blocks, name);
}

void Area_Plot_Job::Add_Chosen_Layer(const CString& name) {
    Add_Unless_There(Chosen_Layers, name);
}

void Area_Plot_Job::Add_Chosen_Block_At(int candidate) {
    if (candidate >= 0 && candidate < Candidate_Blocks.GetSize())
        Add_Chosen_Block(Candidate_Blocks[candidate]);
}

void Area_Plot_Job::Add_Chosen_Layer_At(int candidate) {
    if (candidate >= 0 && candidate < Candidate_Layers.GetSize())
        Add_Chosen_Layer(Candidate_Layers[candidate]);
}

void Area_Plot_Job::Remove_Chosen_Block(const CString& name) {
    Remove_Name(Chosen_Blocks, name);
}

void Area_Plot_Job::Remove_Chosen_Layer(const CString& name) {
    Remove_Name(Chosen_Layers, name);
}

int Area_Plot_Job::Candidate_Block_Index(const CString& name) const {
    return Index_No_Case(Candidate_Blocks, name);
}

int Area_Plot_Job::Candidate_Layer_Index(const CString& name) const {
    return Index_No_Case(Candidate_Layers, name);
}

int Area_Plot_Job::Chosen_Block_Index(const CString& name) const {
    return Index_No_Case(Chosen_Blocks, name);
}

int Area_Plot_Job::Chosen_Layer_Index(const CString& name) const {
    return Index_No_Case(Chosen_Layers, name);
}

void Area_Plot_Job::Chosen_Blocks_First() {
    Chosen_First(Candidate_Blocks, Candidate_Block_Records, Chosen_Blocks);
}

void Area_Plot_Job::Chosen_Layers_First() {
    Chosen_First(Candidate_Layers, Candidate_Layer_Ids, Chosen_Layers);
}

void Area_Plot_Job::Areas_By_Block() {
    if (Chosen_Blocks.IsEmpty()) {
        acedAlert(L"请先选择指定图块名 !");
        return;
    }
    AcDbObjectIdArray ids;
    if (!Toolkit_Selection::Select_Entities_Of_Type(CString(L"\n选择打印范围<全部>："), CString(L"INSERT"),
                                                    ids, true, false))
        return;
    AcDbObjectIdArray kept;
    for (int i = 0; i < ids.length(); ++i) {
        const int candidate = Index_Of_Id(Candidate_Block_Records, Reference_Block(ids[i]));
        if (candidate >= 0 && Chosen_Block_Index(Candidate_Blocks[candidate]) >= 0)
            kept.append(ids[i]);
    }
    Add_Area_Extents(kept);
}

void Area_Plot_Job::Areas_By_Layer() {
    if (Chosen_Layers.IsEmpty()) {
        acedAlert(L"请先选择指定图层名 !");
        return;
    }
    AcDbObjectIdArray ids;
    if (!Toolkit_Selection::Select_Entities_Of_Type(CString(L"\n选择打印范围<全部>："),
                                                    CString(L"LWPOLYLINE"), ids, true, false))
        return;
    AcDbObjectIdArray kept;
    for (int i = 0; i < ids.length(); ++i) {
        const int candidate = Index_Of_Id(Candidate_Layer_Ids, Entity_Layer(ids[i]));
        if (candidate >= 0 && Chosen_Layer_Index(Candidate_Layers[candidate]) >= 0 &&
            Is_Closed_Rectangle(ids[i]))
            kept.append(ids[i]);
    }
    Add_Area_Extents(kept);
}

void Area_Plot_Job::Areas_By_Rectangles() {
    AcDbObjectIdArray ids;
    if (!Toolkit_Selection::Select_Entities_Of_Type(CString(L"\n选择代表打印范围的矩形："),
                                                    CString(L"LWPOLYLINE"), ids, false, false))
        return;
    AcDbObjectIdArray kept;
    for (int i = 0; i < ids.length(); ++i) {
        if (Is_Closed_Rectangle(ids[i]))
            kept.append(ids[i]);
    }
    Add_Area_Extents(kept);
}

void Area_Plot_Job::Add_Area_Extents(const AcDbObjectIdArray& ids) {
    Empty_Areas(*this);
    for (int i = 0; i < ids.length(); ++i) {
        AcDbObjectPointer<AcDbEntity> entity(ids[i], AcDb::kForRead);
        if (entity.openStatus() != Acad::eOk)
            continue;
        const AcDbExtents box = Entity_Extents(entity.object());
        Add_Area(box.minPoint(), box.maxPoint());
    }
}

void Area_Plot_Job::Add_Area(const AcGePoint3d& lower, const AcGePoint3d& upper) {
    Lower_Corners.append(lower);
    Upper_Corners.append(upper);
    Centres.append(AcGePoint3d((lower.x + upper.x) / 2, (lower.y + upper.y) / 2, (lower.z + upper.z) / 2));
}

void Area_Plot_Job::Areas_By_Windows() {
    Empty_Areas(*this);
    AcDbObjectIdArray marks;
    for (;;) {
        ads_point first = {0, 0, 0};
        if (Lower_Corners.isEmpty()) {
            if (acedGetPoint(nullptr, L"\n选择打印范围第一点:", first) != RTNORM)
                break;
        } else {
            acedInitGet(0, L"u U");
            const int rc = acedGetPoint(nullptr, L"\n选择打印范围第一点[U-Undo]:", first);
            if (rc == RTKWORD) {
                ACHAR keyword[64] = {};
                acedGetInput(keyword, 64);
                if (CString(keyword).CompareNoCase(CString(L"U")) == 0) {
                    Remove_Area(*this, Lower_Corners.length() - 1);
                    for (int k = 0; k < 2 && !marks.isEmpty(); ++k) {
                        AcDbObjectIdArray last;
                        last.append(marks.last());
                        Toolkit_Spaces_Entities::Erase_Entities_Unlocked(last);
                        marks.removeLast();
                    }
                }
                continue;
            }
            if (rc != RTNORM)
                break;
        }
        ads_point second = {0, 0, 0};
        const wchar_t* prompt =
            Lower_Corners.isEmpty() ? L"\n选择打印范围第二点:" : L"\n选择打印范围第二点[回车完成选择]:";
        if (acedGetCorner(first, prompt, second) != RTNORM)
            break;
        Lower_Corners.append(Point_Of(first));
        Upper_Corners.append(Point_Of(second));
        Mark_Area(Point_Of(first), Point_Of(second), marks);
    }
    Toolkit_Spaces_Entities::Erase_Entities_Unlocked(marks);
    Set_Centres(*this);
}

void Area_Plot_Job::Areas_By_Objects() {
    Empty_Areas(*this);
    AcDbObjectIdArray marks;
    for (;;) {
        AcDbObjectIdArray ids;
        if (!Toolkit_Selection::Select_Entities(CString(L"\n选择打印图集:"), ids, false, false))
            break;
        const AcDbExtents box = Ids_Extents(ids);
        const AcGePoint3d lower(box.minPoint().x - Object_Margin, box.minPoint().y - Object_Margin,
                                box.minPoint().z);
        const AcGePoint3d upper(box.maxPoint().x + Object_Margin, box.maxPoint().y + Object_Margin,
                                box.maxPoint().z);
        Lower_Corners.append(lower);
        Upper_Corners.append(upper);
        Mark_Area(lower, upper, marks);
    }
    Toolkit_Spaces_Entities::Erase_Entities_Unlocked(marks);
    Set_Centres(*this);
}

void Area_Plot_Job::Collect_Areas(int kind) {
    switch (kind) {
    case kArea_By_Block:
        Areas_By_Block();
        break;
    case kArea_By_Layer:
        Areas_By_Layer();
        break;
    case kArea_By_Rectangles:
        Areas_By_Rectangles();
        break;
    case kArea_By_Windows:
        Areas_By_Windows();
        break;
    case kArea_By_Objects:
        Areas_By_Objects();
        break;
    default:
        break;
    }
}

void Area_Plot_Job::Normalise_Areas() {
    const int count = Lower_Corners.length();
    for (int i = 0; i < count; ++i) {
        const AcGePoint3d a = Lower_Corners[i];
        const AcGePoint3d b = Upper_Corners[i];
        Lower_Corners[i] = AcGePoint3d(std::min(a.x, b.x), std::min(a.y, b.y), 0);
        Upper_Corners[i] = AcGePoint3d(std::max(a.x, b.x), std::max(a.y, b.y), 0);
    }
    for (int k = 0; k < count; ++k) {
        for (int l = 0; l < count; ++l) {
            if (l == k)
                continue;
            const AcGePoint3d& kl = Lower_Corners[k];
            const AcGePoint3d& ku = Upper_Corners[k];
            const AcGePoint3d& ll = Lower_Corners[l];
            const AcGePoint3d& lu = Upper_Corners[l];
            if (ll.x - Nesting_Tolerance <= kl.x && ll.y - Nesting_Tolerance <= kl.y &&
                lu.x + Nesting_Tolerance >= ku.x && lu.y + Nesting_Tolerance >= ku.y) {
                Lower_Corners[k] = AcGePoint3d(0, 0, 0);
                Upper_Corners[k] = AcGePoint3d(0, 0, 0);
            }
        }
    }
    for (int i = count - 1; i >= 0; --i) {
        if (!(Upper_Corners[i].x - Lower_Corners[i].x > 0) || !(Upper_Corners[i].y - Lower_Corners[i].y > 0))
            Remove_Area(*this, i);
    }
    Set_Centres(*this);
}

void Area_Plot_Job::Sort_Areas() {
    Normalise_Areas();
    if (Reading_Order < 1 || Reading_Order > 8)
        return;
    AcGePoint3dArray lower = Lower_Corners;
    AcGePoint3dArray upper = Upper_Corners;
    AcGePoint3dArray centres = Centres;
    Empty_Areas(*this);
    while (!lower.isEmpty()) {
        int c = Order_By_Reading_Direction(lower, upper, Reading_Order);
        if (c < 0 || c >= lower.length())
            c = 0;
        Lower_Corners.append(lower[c]);
        Upper_Corners.append(upper[c]);
        Centres.append(centres[c]);
        lower.removeAt(c);
        upper.removeAt(c);
        centres.removeAt(c);
    }
}

void Area_Plot_Job::Read_Settings(int& area_kind) {
    Reading_Order = g_BPlot_Config.Plot_Defaults.Sheet_Order;
    Chosen_Blocks.RemoveAll();
    Chosen_Layers.RemoveAll();
    resbuf* chain = Read_Drawing_Record(Working_Database(), CString(Area_Plot_Record_Name));
    if (chain == nullptr)
        return;
    // Read up to the first item that does not match; what was read stays.
    const resbuf* item = chain;
    int kind = area_kind;
    int blocks = 0;
    int layers = 0;
    bool ok = Resbuf_Read_Int(item, Auto_Rotate) && Resbuf_Read_Int(item, Reading_Order) &&
              Resbuf_Read_Int(item, kind);
    if (ok)
        area_kind = kind;
    ok = ok && Resbuf_Read_Int(item, Copies) && Resbuf_Read_Int(item, To_Plt_Files) &&
         Resbuf_Read_Real(item, Object_Margin) && Resbuf_Read_Text(item, Output_Folder) &&
         Resbuf_Read_Int(item, blocks);
    for (int i = 0; ok && i < blocks; ++i) {
        CString name;
        ok = Resbuf_Read_Text(item, name);
        if (ok && Candidate_Block_Index(name) >= 0)
            Add_Chosen_Block(name);
    }
    ok = ok && Resbuf_Read_Int(item, layers);
    for (int i = 0; ok && i < layers; ++i) {
        CString name;
        ok = Resbuf_Read_Text(item, name);
        if (ok && Candidate_Layer_Index(name) >= 0)
            Add_Chosen_Layer(name);
    }
    acutRelRb(chain);
}

void Area_Plot_Job::Write_Settings(int area_kind) {
    Resbuf_Chain chain;
    chain.Append_Int(Auto_Rotate);
    chain.Append_Int(Reading_Order);
    chain.Append_Int(area_kind);
    chain.Append_Int(Copies);
    chain.Append_Int(To_Plt_Files);
    chain.Append_Real(Object_Margin);
    chain.Append_Text(Cut_Name(Output_Folder));
    chain.Append_Int(static_cast<int>(Chosen_Blocks.GetSize()));
    for (int i = 0; i < Chosen_Blocks.GetSize(); ++i)
        chain.Append_Text(Chosen_Blocks[i]);
    chain.Append_Int(static_cast<int>(Chosen_Layers.GetSize()));
    for (int i = 0; i < Chosen_Layers.GetSize(); ++i)
        chain.Append_Text(Chosen_Layers[i]);
    Write_Drawing_Record(Working_Database(), CString(Area_Plot_Record_Name), chain.Head());
    g_BPlot_Config.Plot_Defaults.Sheet_Order = Reading_Order;
}

CString Area_Plot_Job::Plt_File_Name(int k) const {
    CString number;
    number.Format(L"-%03d", k);
    return host::os::PathJoin(Output_Folder,
                              File_Name_With_Tail(Toolkit_Spaces_Entities::Current_Drawing_Name(),
                                                  number + Format_Extension(Plot_Format::Plt)));
}

bool Area_Plot_Job::Run() {
    Sort_Areas();
    const int count = Lower_Corners.length();
    if (count == 0) {
        acedAlert(L"未找到打印区域 !");
        host::MarkCommandFailed();
        return false;
    }
    AcDbObjectIdArray markers;
    for (int i = 0; i < count; ++i) {
        const AcGePoint3d first(Lower_Corners[i].x, Lower_Corners[i].y, 0);
        const AcGePoint3d second(Upper_Corners[i].x, Upper_Corners[i].y, 0);
        const AcDbObjectId marker = Create_Marker(i + 1, first, second, AcDbObjectId::kNull);
        if (!marker.isNull())
            markers.append(marker);
    }
    g_Db_Toolkit.Regen_Display();
    CString question;
    if (To_Plt_Files != 0)
        question.Format(L"共有 %d 张图纸打印，现在开始打印 ？", count);
    else
        question.Format(L"共有 %d 张图纸打印，打印 %d 份，现在开始打印 ？", count, Copies);
    const int answer = Ask(question);
    {
        const Marker_Erase_Quiet quiet;
        Toolkit_Spaces_Entities::Erase_Entities_Unlocked(markers);
    }
    g_Db_Toolkit.Regen_Display();
    if (answer != IDYES)
        return false;
    if (To_Plt_Files != 0) {
        CString folder = Output_Folder;
        if (!Pick_Folder ||
            !Pick_Folder(CString(L"Zenkor批打印软件"), CString(L"请选择放置打印文件的目录："), folder))
            return false;
        g_File_Helper.Drop_Trailing_Separator(folder);
        Output_Folder = folder;
    }
    const File_Dialogs_Off file_dialogs;
    const bool paper_space = Toolkit_Spaces_Entities::Is_Paper_Space_Active();
    std::vector<bool> failed(static_cast<std::size_t>(count), false);
    // Why files could not be written, each once: the printer and its papers are not the cause then.
    CStringArray causes;
    Left_Out_Sheets left_out;
    const int passes = To_Plt_Files != 0 ? 1 : std::max(Copies, 1);
    // Every copy of every area is a sheet of the batch; it ends when the run returns.
    Batch_Outcome outcome;
    outcome.Set_Out(count * passes);
    for (int pass = 0; pass < passes; ++pass) {
        for (int k = 1; k <= count; ++k) {
            // An earlier file of that name stays until the plot has written its replacement whole.
            const CString path = To_Plt_Files != 0 ? Plt_File_Name(k) : CString();
            const CString orientation =
                Area_Orientation(Lower_Corners[k - 1], Upper_Corners[k - 1], Auto_Rotate);
            SetLastError(ERROR_SUCCESS);
            if (!Plot_Area(Lower_Corners[k - 1], Upper_Corners[k - 1], orientation, paper_space,
                           To_Plt_Files != 0, path)) {
                failed[static_cast<std::size_t>(k - 1)] = true;
                const CString cause = To_Plt_Files != 0 ? File_Error_Cause(path, GetLastError()) : CString();
                if (!cause.IsEmpty() && Find_In_String_Array(causes, cause) < 0)
                    causes.Add(cause);
            } else {
                CString sheet;
                sheet.Format(L"第 %d 张", k);
                left_out.Note_Last_Plot(sheet);
                outcome.Note_Delivered();
            }
        }
    }
    std::vector<int> numbers;
    for (int k = 1; k <= count; ++k) {
        if (failed[static_cast<std::size_t>(k - 1)])
            numbers.push_back(k);
    }
    Report_Left_Out_Sheets(left_out, CString(L"Zenkor批打印"));
    Report_Failed_Sheets(numbers, CString(L"Zenkor批打印"), causes);
    return true;
}

CString Area_Orientation(const AcGePoint3d& lower, const AcGePoint3d& upper, int auto_rotate) {
    if (auto_rotate == 0)
        return CString();
    return upper.x - lower.x >= upper.y - lower.y ? CString(L"L") : CString(L"P");
}

std::vector<CString> Area_Plot_Answers(const CString& orientation, bool paper_space, bool to_file,
                                       const CString& path) {
    std::vector<CString> a = {CString(L"-plot"), CString(L"y"), CString(), CString(),    CString(),
                              CString(),         orientation,   CString(), CString(L"W")};
    const int empty_answers = paper_space ? 10 : 8;
    for (int i = 0; i < empty_answers; ++i)
        a.emplace_back();
    a.emplace_back(to_file ? L"Y" : L"N");
    if (to_file)
        a.push_back(path);
    a.emplace_back();
    a.emplace_back(L"Y");
    return a;
}

bool Plot_Area(const AcGePoint3d& lower, const AcGePoint3d& upper, const CString& orientation,
               bool paper_space, bool to_file, const CString& path) {
    AcAxDocLock lock;
    {
        Plot_Settings_Context context;
        context.Set_Window(lower, upper, 0);
        context.Close_Layout();
    }
    const bool ran = Run_Plot_Command(Area_Plot_Answers(orientation, paper_space, to_file, path));
    return ran && (!to_file || g_File_Helper.Path_Kind(path) == 1);
}

void Current_Device_And_Media(bool& device_usable, bool& media_known, CString& device, CString& media) {
    device_usable = false;
    media_known = false;
    device.Empty();
    media.Empty();
    AcDbLayoutManager* manager = acdbHostApplicationServices()->layoutManager();
    AcDbPlotSettingsValidator* validator = acdbHostApplicationServices()->plotSettingsValidator();
    if (manager == nullptr || validator == nullptr)
        return;
    AcDbObjectPointer<AcDbLayout> layout(manager->getActiveLayoutId(true), AcDb::kForRead);
    if (layout.openStatus() != Acad::eOk)
        return;
    const ACHAR* name = nullptr;
    if (layout->getPlotCfgName(name) == Acad::eOk && name != nullptr)
        device = name;
    const ACHAR* canonical = nullptr;
    if (layout->getCanonicalMediaName(canonical) == Acad::eOk && canonical != nullptr && *canonical != 0) {
        validator->refreshLists(layout.object());
        AcArray<const ACHAR*> names;
        if (validator->canonicalMediaNameList(layout.object(), names) == Acad::eOk) {
            for (int i = 0; i < names.length(); ++i) {
                const ACHAR* local = nullptr;
                if (names[i] != nullptr && CString(names[i]).CompareNoCase(CString(canonical)) == 0 &&
                    validator->getLocaleMediaName(layout.object(), i, local) == Acad::eOk &&
                    local != nullptr) {
                    media = local;
                    break;
                }
            }
        }
    }
    device_usable = !device.IsEmpty() && device.CompareNoCase(CString(L"None")) != 0 &&
                    device.CompareNoCase(CString(L"无")) != 0;
    media_known = !media.IsEmpty();
}

Device_Use Device_Use_Of(const CString& device) {
    AcPlPlotConfig* config = nullptr;
    if (!acplPlotConfigManagerPtr()->setCurrentConfig(config, device.GetString()) || config == nullptr)
        return Device_Use::Unavailable;
    return config->plotToFileCapability() == AcPlPlotConfig::kMustPlotToFile ? Device_Use::Files_Only
                                                                             : Device_Use::Paper;
}

void Paper_Printers(CStringArray& printers) {
    printers.RemoveAll();
    AcDbPlotSettingsValidator* validator = acdbHostApplicationServices()->plotSettingsValidator();
    AcArray<const ACHAR*> devices;
    if (validator == nullptr || validator->plotDeviceList(devices) != Acad::eOk)
        return;
    std::vector<CString> names;
    for (int i = 0; i < devices.length(); ++i) {
        if (devices[i] != nullptr)
            names.emplace_back(devices[i]);
    }
    for (const CString& name : names) {
        if (Device_Use_Of(name) == Device_Use::Paper)
            printers.Add(name);
    }
}
