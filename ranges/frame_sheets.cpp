// Finding the frame-type sheets: the block references whose block the title-block library knows,
// in a selection or by traversing model space and the layouts.

#include "ranges/frame_sheets.h"

#include "host/base/cstring_array.h"
#include "host/db/database.h"
#include "host/db/dictionary.h"
#include "host/db/entities/block_reference.h"
#include "host/db/host_services.h"
#include "host/db/layout.h"
#include "host/db/open.h"
#include "host/ed/aced.h"
#include "host/gui/message_box.h"
#include "ranges/field_texts.h"
#include "ranges/frame_recognition.h"
#include "ranges/marker_entities.h"
#include "ranges/range_ui_link.h"
#include "ranges/tk_library.h"
#include "shell/command_queue.h"
#include "shell/extents.h"
#include "shell/layers_styles.h"
#include "shell/messages.h"
#include "shell/selection.h"
#include "shell/spaces_entities.h"
#include "shell/ucs_transform.h"
#include "shell/viewport_zoom.h"

#include <cstdint>
#include <memory>
#include <vector>

// Turns block references into numbered sheets for a plotting batch. Find_Sheets drives the work:
// it asks for a selection or a traversal, passes the ids of each space to Match_Frames, then
// numbers what was kept. Match_Frames finds each reference's library record, measures its window,
// reads its fields and drops nested or unmeasured frames before handing ownership to the set. A
// sheet owns its marker entity and erases it on destruction, so dropping a sheet also cleans the
// drawing. The global pointer is cleared when the set it points to is destroyed.
Frame_Sheet_Set* g_Frame_Sheet_Set = nullptr;

int Sheet_Marker_Row(const Frame_Sheet_Set& set, AcDbObjectId marker, int row_count) {
    // Sheets without a marker hold a null id, so a null argument would otherwise match the first
    // of them.
    if (marker.isNull())
        return -1;
    for (INT_PTR i = 0; i < set.Sheets.GetSize() && i < row_count; ++i) {
        if (set.Sheets[i]->Marker == marker)
            return static_cast<int>(i);
    }
    return -1;
}

namespace {

constexpr double kContained_Tolerance = 1e-5;

// The block records of the drawing's paper layouts, ordered by tab order (equal orders keep the
// dictionary's order).
std::vector<AcDbObjectId> Layout_Spaces(AcDbDatabase* db, bool with_model) {
    struct Entry {
        int tab;
        AcDbObjectId block;
    };
    std::vector<Entry> entries;
    AcDbDictionary* layouts = nullptr;
    if (db != nullptr && db->getLayoutDictionary(layouts, AcDb::kForRead) == Acad::eOk) {
        const std::unique_ptr<AcDbDictionaryIterator> walk(layouts->newIterator());
        for (; walk && !walk->done(); walk->next()) {
            AcDbObjectPointer<AcDbLayout> layout(walk->objectId(), AcDb::kForRead);
            if (layout.openStatus() != Acad::eOk)
                continue;
            const Entry entry{layout->getTabOrder(), layout->getBlockTableRecordId()};
            // Insertion sort that steps past equal orders: tabs read as 2, 1, 2 come out as 1, 2,
            // 2 with the two 2s still in reading order.
            auto at = entries.begin();
            while (at != entries.end() && at->tab <= entry.tab)
                ++at;
            entries.insert(at, entry);
        }
        layouts->close();
    }
    std::vector<AcDbObjectId> spaces;
    for (const Entry& entry : entries) {
        if (entry.block.isNull() || (!with_model && entry.block == db->modelSpaceId()))
            continue;
        spaces.push_back(entry.block);
    }
    return spaces;
}

// The borders count as inside, widened by the tolerance, so two equal windows contain each other;
// Match_Frames relies on this to find duplicates.
bool Window_Contains(const Plot_Drawing2& outer, const Plot_Drawing2& inner) {
    return inner.Min_X >= outer.Min_X - kContained_Tolerance &&
           inner.Min_Y >= outer.Min_Y - kContained_Tolerance &&
           inner.Max_X <= outer.Max_X + kContained_Tolerance &&
           inner.Max_Y <= outer.Max_Y + kContained_Tolerance;
}

// The states are set even when the layer already existed, so markers show up and can be edited
// after a user has switched off, frozen or locked it, while staying out of the plot. A null result
// makes Init_Geometry skip the marker.
AcDbObjectId Marker_Layer() {
    int existed = 0;
    const AcDbObjectId layer = Toolkit_Layers::Find_Or_Create_Layer(CString(Marker_Layer_Name), existed);
    if (!layer.isNull()) {
        Toolkit_Layers::Set_Layer_State(layer, kLayer_Off, false);
        Toolkit_Layers::Set_Layer_State(layer, kLayer_Frozen, false);
        Toolkit_Layers::Set_Layer_State(layer, kLayer_Locked, false);
        Toolkit_Layers::Set_Layer_State(layer, kLayer_Plottable, false);
    }
    return layer;
}

} // namespace

Plot_Drawing2::Plot_Drawing2()
    : Stamp_Centres{AcGePoint2d(kUnplaced_Stamp_X, kUnplaced_Stamp_Y),
                    AcGePoint2d(kUnplaced_Stamp_X, kUnplaced_Stamp_Y),
                    AcGePoint2d(kUnplaced_Stamp_X, kUnplaced_Stamp_Y),
                    AcGePoint2d(kUnplaced_Stamp_X, kUnplaced_Stamp_Y)} {
    for (AcDbObjectIdArray& sources : Sources)
        sources.setGrowLength(8);
}

Plot_Drawing2::~Plot_Drawing2() {
    Erase_Marker(Marker);
}

// Expects a valid box. Portrait needs a strictly greater height: 297 by 420 is portrait, a square
// is not.
void Plot_Drawing2::Set_Window(const AcDbExtents& window) {
    Min_X = window.minPoint().x;
    Min_Y = window.minPoint().y;
    Max_X = window.maxPoint().x;
    Max_Y = window.maxPoint().y;
    Width = std::fabs(Max_X - Min_X);
    Height = std::fabs(Max_Y - Min_Y);
    Portrait = Height > Width;
}

// The reference's measured box is the fallback window, and the record's plot range replaces it
// when one is set. On failure the window keeps its previous values, which for a new sheet are
// zeros, and Match_Frames then discards it.
bool Plot_Drawing2::Init_Geometry(AcDbObjectId layer, AcDbObjectId space) {
    if (Frame_Reference.isNull())
        return false;
    {
        AcDbEntityPointer reference(Frame_Reference, AcDb::kForRead);
        if (reference.openStatus() != Acad::eOk)
            return false;
        // The counter is compared before and after the measuring; a change means this call fell
        // back to the reference's own box.
        const std::uint64_t own_boxes = Own_Box_Measurings();
        const AcDbExtents box = Entity_Extents_Options(reference.object(), false, false);
        if (!box.isValid())
            return false;
        Own_Box = Own_Box_Measurings() != own_boxes;
        Set_Window(box);
    }
    AcDbExtents range;
    double rotation = 0.0;
    if (Map_Record_Range(Record, Frame_Reference, kTk_Plot_Range, range, rotation) && Extents_Is_Set(range))
        Set_Window(range);
    if (!layer.isNull())
        Marker = Create_Marker(0, AcGePoint3d(Min_X, Min_Y, 0), AcGePoint3d(Max_X, Max_Y, 0), layer, space);
    return true;
}

bool Plot_Drawing2::Read_Fields() {
    for (int kind = 1; kind <= 6; ++kind) {
        // Kinds run from 1 to 6 and the arrays from 0 to 5, so kind 3 fills Texts[2] and
        // Sources[2]. Without a record both are emptied, leaving nothing from an earlier read.
        Texts[kind - 1] =
            Record != nullptr ? Read_Field_Text(Record, Frame_Reference, kind, Sources[kind - 1]) : CString();
        if (Record == nullptr)
            Sources[kind - 1].removeAll();
    }
    if (Record == nullptr)
        return false;
    // Must follow the loop above, because the naming rule draws on the texts just read.
    Make_File_Name();
    Rotation = 0.0;
    // This order fixes the meaning of the Stamp_Centres indexes: 0 registration, 1 issue, 2
    // project, 3 as built. The four lookups share one Rotation, so a later lookup that writes it
    // replaces the earlier value.
    const int stamps[4] = {kTk_Stamp_Registration, kTk_Stamp_Issue, kTk_Stamp_Project, kTk_Stamp_As_Built};
    for (int i = 0; i < 4; ++i) {
        Stamp_Centres[i] = AcGePoint2d(kUnplaced_Stamp_X, kUnplaced_Stamp_Y);
        AcDbExtents range;
        if (Map_Record_Range(Record, Frame_Reference, stamps[i], range, Rotation))
            Stamp_Centres[i] = Box_Centre_Xy(range);
    }
    return true;
}

Frame_Sheet_Set::~Frame_Sheet_Set() {
    // Cleared before the sheets go, so code that looks up the open set while markers are being
    // erased finds none. A pointer to another set is left alone.
    if (g_Frame_Sheet_Set == this)
        g_Frame_Sheet_Set = nullptr;
    Remove_All_Sheets();
    while (!Papers.IsEmpty()) {
        MyPaper* paper = Papers.GetAt(0);
        Papers.RemoveAt(0);
        delete paper;
    }
}

void Frame_Sheet_Set::Remove_All_Sheets() {
    while (!Sheets.IsEmpty()) {
        Plot_Drawing2* sheet = Sheets.GetAt(0);
        // Taken off the list before deletion, since the destructor erases the marker and the list
        // must not hold a half-destroyed sheet meanwhile.
        Sheets.RemoveAt(0);
        delete sheet;
    }
}

void Frame_Sheet_Set::Erase_Markers() {
    // Lives to the end of the function, so the removal of the layer is covered as well as the
    // erasing.
    const Marker_Erase_Quiet quiet;
    for (INT_PTR i = 0; i < Sheets.GetSize(); ++i) {
        Plot_Drawing2* sheet = Sheets.GetAt(i);
        if (!sheet->Marker.isNull())
            Toolkit_Spaces_Entities::Erase_Entity_Unlocked(sheet->Marker);
        // Forgetting the id keeps the sheet's destructor from being handed an entity that is
        // already erased.
        sheet->Marker = AcDbObjectId::kNull;
    }
    Remove_Unused_Marker_Layer();
}

int Select_Frames_Or_Traverse(const CString& prompt, const CString& type_filter, AcDbObjectIdArray& ids) {
    ids.removeAll();
    // The prompt is cut to 255 characters, and the "_:$" option makes acedSSGet take two prompts,
    // one for adding and one for removing objects.
    const CString shown = prompt.Left(255);
    const CString remove_prompt;
    const wchar_t* prompts[2] = {shown, remove_prompt};
    const Owned_Resbuf_List filter = Toolkit_Selection::Type_Filter(type_filter);
    ads_name set = {0, 0};
    const int answer = acedSSGet(L"_:$", prompts, nullptr, filter.get(), set);
    if (answer == RTNORM) {
        Toolkit_Selection::Selection_To_Ids(set, ids);
        return ids.isEmpty() ? 0 : 1;
    }
    // RTERROR is how an Enter on an empty selection arrives; other failures, such as Esc, count as
    // cancelled.
    return answer == RTERROR ? 2 : 0;
}

// Containment is tested among the candidates of one call only, so frames at the same coordinates
// in different layouts do not remove each other. A null space means a user selection: no layout is
// activated and the sheets carry no space.
void Frame_Sheet_Set::Match_Frames(const AcDbObjectIdArray& ids, AcDbObjectId space) {
    if (!space.isNull())
        Toolkit_Spaces_Entities::Activate_Block_Layout(space);
    Align_View_To_Ucs(g_Ucs_Transform, true);

    std::vector<std::unique_ptr<Plot_Drawing2>> candidates;
    AcDbExtents total;
    for (const AcDbObjectId& id : ids) {
        Range_Ui().Step_Progress_Window();
        CString name;
        bool dynamic = false;
        if (!Reference_Block_Name(id, name, dynamic))
            continue;
        TK_Customization* record = g_TK_Library.Find_Record(name);
        if (record == nullptr)
            continue;
        auto sheet = std::make_unique<Plot_Drawing2>();
        sheet->Frame_Reference = id;
        sheet->Space = space;
        sheet->Record = record;
        candidates.push_back(std::move(sheet));
        total.addExt(Id_Extents(id));
    }
    if (candidates.empty())
        return;

    if (total.isValid())
        Zoom_To_Include_Extents(total);
    const AcDbObjectId layer = Marker_Layer();
    for (const auto& sheet : candidates) {
        Range_Ui().Step_Progress_Window();
        // The result is not needed here: a frame that could not be measured keeps a zero window
        // and is filtered out by the last loop.
        sheet->Init_Geometry(layer, space);
        sheet->Read_Fields();
    }

    // A frame lying inside another one's window is dropped, and of two frames at the same place
    // the later one stays.
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        // Clearing the window at once is what keeps one of two duplicates. With equal frames 0 and
        // 1, frame 0 is found inside 1 and zeroed; when frame 1 is tested, the zeroed window no
        // longer contains it.
        for (std::size_t j = 0; j < candidates.size(); ++j) {
            if (i != j && Window_Contains(*candidates[j], *candidates[i])) {
                candidates[i]->Min_X = candidates[i]->Min_Y = candidates[i]->Max_X = candidates[i]->Max_Y =
                    0.0;
                break;
            }
        }
    }
    for (auto& sheet : candidates) {
        if (sheet->Window_Width() > 0.0 && sheet->Window_Height() > 0.0) {
            if (sheet->Own_Box)
                Note_Frames_Kept_Unmeasured(1);
            // Ownership passes to the set. Candidates not released are destroyed with the vector,
            // which also erases the markers Init_Geometry made for them.
            Sheets.Add(sheet.release());
        }
    }
}

// The old sheets go first, so a cancelled or failed search leaves the set empty rather than
// unchanged.
bool Frame_Sheet_Set::Find_Sheets() {
    Remove_All_Sheets();
    if (g_TK_Library.Records.IsEmpty()) {
        Show_Failure_Message(CString(L"图框信息库为空 !\n\n请先在 < 图框信息库管理 > 中进行图框信息录入 !"),
                             CString(L"Zenkor"), MB_OK | MB_ICONINFORMATION);
        Queue_Internal_Command(CString(L"ZK_RudavUriz_3"));
        return false;
    }
    AcDbObjectIdArray ids;
    const int answer = Select_Frames_Or_Traverse(CString(L"\n选择打印范围：( 回车自动进行模型/布局遍历 )"),
                                                 CString(L"insert"), ids);
    // A stop left from a field read outside this search is not this search's.
    Take_Field_Read_Stop();
    if (answer == 0)
        return false;
    if (answer == 1) {
        Range_Ui().Open_Progress_Window_Max(CString(L"计算图框............"), 10, 1);
        Match_Frames(ids, AcDbObjectId::kNull);
        Range_Ui().Close_Progress_Window();
    } else {
        const bool paper = Toolkit_Spaces_Entities::Is_Paper_Space_Active();
        const int choice = Choose_Traversal(paper);
        if (choice < 0)
            return false;
        AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
        if (db == nullptr)
            return false;
        // Remembered because Match_Frames activates each space it visits; the layout is restored
        // from this after the traversal.
        Current_Space = paper ? db->currentSpaceId() : db->modelSpaceId();
        std::vector<AcDbObjectId> spaces;
        // Choice 0 is model space, 1 the paper layouts, 2 the layouts including model, and any
        // other non-negative value the current space.
        if (choice == 0)
            spaces.push_back(db->modelSpaceId());
        else if (choice == 1 || choice == 2)
            spaces = Layout_Spaces(db, choice == 2);
        else
            spaces.push_back(Current_Space);
        Range_Ui().Open_Progress_Window_Max(CString(L"计算图框............"), 10, 1);
        for (const AcDbObjectId& space : spaces) {
            AcDbObjectIdArray space_ids;
            Toolkit_Spaces_Entities::Collect_Block_Entity_Ids(space_ids, space);
            Match_Frames(space_ids, space);
        }
        Range_Ui().Close_Progress_Window();
        Toolkit_Spaces_Entities::Activate_Block_Layout(Current_Space);
    }
    // Esc while the fields were read: no sheet is left behind.
    if (Take_Field_Read_Stop()) {
        Remove_All_Sheets();
        Tell_Search_Stopped();
        return false;
    }
    // Numbered after all spaces are done and dropped frames are gone, so the numbers run from 1
    // without gaps in order of discovery.
    for (INT_PTR i = 0; i < Sheets.GetSize(); ++i)
        Sheets.GetAt(i)->Number = static_cast<int>(i) + 1;
    // Nothing to plot: the batch command that asked ends as failed.
    if (Sheets.IsEmpty()) {
        Print_Failure_Line(CString(L"\n未选择到图框！！！"));
        return false;
    }
    return true;
}
