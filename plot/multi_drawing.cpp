/*
 * Keeps the drawings of a batch with their options and works out what to plot from them.
 * Count_Frames copies a drawing, opens the copy and collects its frames; Filter_Frames,
 * Sort_Frames and Assign_Papers then narrow, order and fit them, and run in that order because the
 * last two work on the kept list that filtering builds. The found list owns the frames, the kept
 * list shares pointers to them. Two files in the user-data folder carry the options between runs,
 * one for the records and one for their style tables, matched by path.
 */
#include "plot/multi_drawing.h"

#include "host/db/database.h"
#include "host/ed/command_line.h"
#include "host/gui/message_box.h"
#include "host/os/path.h"
#include "ranges/frame_recognition.h"
#include "ranges/paper.h"
#include "ranges/reading_order.h"
#include "shell/bplot_config.h"
#include "shell/checked_ofstream.h"
#include "shell/dwg_plot_setting.h"
#include "shell/file_errors.h"
#include "shell/file_helper.h"
#include "shell/messages.h"
#include "shell/side_database.h"
#include "shell/spaces_entities.h"
#include "shell/stored_files.h"
#include "shell/token_file.h"

#include <algorithm>
#include <cmath>
#include <sstream>

Drawing_List g_Multi_Drawing_List;
Drawing_List g_Remembered_Drawing_List;

namespace {

const wchar_t* const Drawing_Extension = L".dxf";

// The largest list file read: 200 records of a few lines, with paths of any length.
constexpr long long Max_List_File_Bytes = 16LL << 20;

bool Same_Path(const CString& a, const CString& b) {
    return a.CompareNoCase(b) == 0;
}

const Single_Dwg* Find_Record(const Drawing_List& list, const CString& path) {
    for (const auto& record : list) {
        if (Same_Path(record->Path, path))
            return record.get();
    }
    return nullptr;
}

// Takes over the options alone: the path, the name, the frames and the state of the count stay
// those of the target. An option added to Single_Dwg has to be added here as well, or it will not
// be restored from the remembered list.
void Copy_Options(Single_Dwg& to, const Single_Dwg& from) {
    to.Style_Index = from.Style_Index;
    to.Scale = from.Scale;
    to.Space_Kind = from.Space_Kind;
    to.Plot_Signatures = from.Plot_Signatures;
    to.Stamps_On = from.Stamps_On;
    to.Stamp_Switches = from.Stamp_Switches;
    to.Area_Filter = from.Area_Filter;
    to.Order = from.Order;
    to.Reserved = from.Reserved;
    to.Style_Table = from.Style_Table;
    to.Paper_Long = from.Paper_Long;
    to.Paper_Short = from.Paper_Short;
}

// One record of the list file: its version, then its fields. False when the data ended or a value
// could not be read (the record is then incomplete and not taken).
bool Read_Record(std::istream& in, Single_Dwg& record) {
    int version = 0;
    CString path;
    if (!Read_Int_Value(in, version) || !Read_Text_Value(in, path))
        return false;
    record.Set_Path(path);
    // The values are read by position, in the order Write_Record puts them out. The chain stops at
    // the first value that cannot be read, so later fields keep their defaults until the caller
    // discards the record.
    bool ok = Read_Int_Value(in, record.Style_Index) && Read_Real_Value(in, record.Scale) &&
              Read_Int_Value(in, record.Space_Kind) && Read_Int_Value(in, record.Plot_Signatures) &&
              Read_Int_Value(in, record.Stamps_On);
    for (int& value : record.Stamp_Switches)
        ok = ok && Read_Int_Value(in, value);
    return ok && Read_Real_Value(in, record.Area_Filter) && Read_Int_Value(in, record.Order) &&
           Read_Int_Value(in, record.Reserved) && Read_Int_Value(in, record.Paper_Long) &&
           Read_Int_Value(in, record.Paper_Short);
}

// The order of these writes is the file format: a field moved or added here must be moved or added
// in Read_Record too. Style_Table is left out because it goes to the styles file.
void Write_Record(std::ostream& out, const Single_Dwg& record) {
    Write_Int_Value(out, g_Format_Version);
    Write_Text_Value(out, record.Path);
    Write_Int_Value(out, record.Style_Index);
    Write_Real_Value(out, record.Scale);
    Write_Int_Value(out, record.Space_Kind);
    Write_Int_Value(out, record.Plot_Signatures);
    Write_Int_Value(out, record.Stamps_On);
    for (const int value : record.Stamp_Switches)
        Write_Int_Value(out, value);
    Write_Real_Value(out, record.Area_Filter);
    Write_Int_Value(out, record.Order);
    Write_Int_Value(out, record.Reserved);
    Write_Int_Value(out, record.Paper_Long);
    Write_Int_Value(out, record.Paper_Short);
}

// Asks whether a file with too many objects in a space is dropped; true for Yes.
bool Drop_Crowded_File(const CString& path) {
    CString text;
    text.Format(
        L"文件 < %s > : \n\n文件内图形数量过多，超过50000个，软件判断打印区域会耗时很长，"
        L"建议将该文件单独打开后打印 !\n\n点 [ 是 ] 将该文件剔除，点 [ 否 ] 继续将该文件加入打印序列 ?",
        path.GetString());
    return Show_Message(text, CString(L"Zenkor多文件打印"), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

} // namespace

bool Is_Drawing_File_Name(const CString& path) {
    const CString name = host::os::FileNameOf(path);
    const int length = CString(Drawing_Extension).GetLength();
    return name.GetLength() >= length && name.Right(length).CompareNoCase(CString(Drawing_Extension)) == 0;
}

Single_Dwg::Single_Dwg(const CString& path, const Dwg_Plot_Setting* options) {
    Set_Path(path);
    // These defaults apply with or without plot options; when none are given, the fields set
    // further down keep the initial values of the class.
    const std::array<int, 6>& defaults = g_BPlot_Config.Multi_Drawing_Defaults;
    Space_Kind = defaults[0];
    Style_Index = defaults[1];
    Reserved = defaults[3];
    Paper_Long = defaults[4];
    Paper_Short = defaults[5];
    if (options == nullptr)
        return;
    Scale = options->Plot_Scale;
    Plot_Signatures = options->Print_Signatures;
    Stamps_On = options->Print_Stamps;
    Stamp_Switches = {options->Registration_Stamp_On, options->Issue_Stamp_On, options->Project_Stamp_On,
                      options->As_Built_Stamp_On};
    Area_Filter = options->Filter_Percent;
    // The order must be one of 1 to 8; a stored 0 or 9 becomes 1.
    Order = options->Sheet_Order >= 1 && options->Sheet_Order <= 8 ? options->Sheet_Order : 1;
}

Single_Dwg::~Single_Dwg() {
    Clear_Frames();
}

// "Plan.DXF" gives "Plan"; a name with another ending is returned whole.
CString Single_Dwg::Base_Name() const {
    return Is_Drawing_File_Name(Name) ? Name.Left(Name.GetLength() - CString(Drawing_Extension).GetLength())
                                      : Name;
}

CString Single_Dwg::Folder() const {
    return host::os::FolderOf(Path);
}

void Single_Dwg::Set_Path(const CString& path) {
    Path = path;
    Name = host::os::FileNameOf(path);
}

void Single_Dwg::Clear_Frames() {
    // The kept list is emptied first because it points at the frames deleted next. Clearing
    // Counted makes Kept_Count answer -1 until the next successful count.
    Kept_Frames.RemoveAll();
    Delete_Array_Elements(Found_Frames);
    Counted = false;
}

// Starts from an empty state, so a repeated count replaces the earlier frames. On each failure it
// returns with Counted still false and the reason set.
bool Single_Dwg::Count_Frames(const CString& copy_folder) {
    Clear_Frames();
    Unusable_Reason.Empty();
    const int kind = g_File_Helper.Path_Kind(Path);
    if (kind != 1) {
        Unusable_Reason = kind == 2 ? CString(L"这是一个文件夹，不是图纸文件") : CString(L"文件不存在");
        return false;
    }
    // The copy gets a generated name, not the drawing's own, so that drawings of the same name
    // from different folders can share the copy folder. Copy_Path stays in the record because the
    // batch opens this copy again to plot from it: the folder must outlive the count.
    Copy_Path = host::os::PathJoin(copy_folder, g_File_Helper.Unique_Name(CString(L"F")) + Drawing_Extension);
    // Cleared so that the code read after a failed copy is not one left by an earlier call.
    SetLastError(ERROR_SUCCESS);
    if (!g_File_Helper.Copy_File_Bytes(Path, Copy_Path)) {
        // Taken before anything else is called, since a later call could overwrite it.
        const DWORD error = GetLastError();
        Tell_If_Not_A_File(Path);
        // A refused read of the drawing is no missing write permission: only causes that say what
        // happened are named.
        const CString cause = error == ERROR_ACCESS_DENIED ? CString() : File_Error_Cause(CString(), error);
        Unusable_Reason =
            CString(L"无法复制到临时文件夹") + (cause.IsEmpty() ? CString() : CString(L"：") + cause);
        return false;
    }
    Side_Database side(Copy_Path, Path);
    if (!side.Is_Open()) {
        // The reader names the copy it read: the user knows the file by its own name, shown beside.
        CString error = side.Error();
        error.Replace(CString(L"“") + Copy_Path + CString(L"”"), CString());
        Unusable_Reason =
            error.IsEmpty() ? CString(L"无法读取，不是可用的DXF图纸") : CString(L"无法读取，") + error;
        return false;
    }
    // The external references it could not load are told once, as the drawing is first read.
    for (const CString& note : side.Reference_Notes())
        acutPrintf(L"\n%s：%s", Name.GetString(), note.GetString());
    Toolkit_Spaces_Entities::Record_Frozen_And_Off_Layers();
    const std::vector<AcDbObjectId> spaces = Layout_Space_Ids(*side.Database());
    for (std::size_t i = 0; i < spaces.size(); ++i) {
        AcDbObjectIdArray ids;
        Toolkit_Spaces_Entities::Collect_Block_Entity_Ids(ids, spaces[i]);
        // The user is asked only above the limit: 50000 objects pass silently, 50001 raise the
        // question. Choosing to drop the file also discards the frames already found in its
        // earlier spaces.
        if (ids.length() > Max_Space_Entities && Drop_Crowded_File(Path)) {
            Clear_Frames();
            Unusable_Reason = CString(L"图形数量超过50000个，已按选择剔除");
            return false;
        }
        Range_List found;
        AcDbObjectIdArray frame_blocks;
        AcDbObjectIdArray non_frame_blocks;
        Recognise_Frames_Into(
            found, ids, spaces[i], frame_blocks, non_frame_blocks,
            Recognition_Steps{.Marker_Layer = AcDbObjectId(), .Progress = false, .Remove_Empty = false});
        // The space index is stamped on the frame while it is still known. Filtering and sorting
        // tell the spaces apart by it, and the batch uses it to pick the layout to plot from.
        for (INT_PTR k = 0; k < found.GetSize(); ++k)
            found[k]->Working_Integer = static_cast<int>(i);
        Found_Frames.Append(found);
    }
    Counted = true;
    return true;
}

// Rebuilds the kept list from all found frames instead of narrowing the previous one, so a changed
// range kind or filter can bring frames back without another count.
void Single_Dwg::Filter_Frames() {
    Kept_Frames.RemoveAll();
    for (INT_PTR i = 0; i < Found_Frames.GetSize(); ++i) {
        Plot_Drawing1* frame = Found_Frames[i];
        const int space = frame->Working_Integer;
        const bool keep =
            Space_Kind == 2 || (space == 0 && Space_Kind == 0) || (space > 0 && Space_Kind == 1);
        if (keep)
            Kept_Frames.Add(frame);
    }
    // A filter of 0 or less switches the area test off.
    if (Area_Filter <= 0 || Kept_Frames.GetSize() == 0)
        return;
    // The factor enters both sides of the comparison below alike, so it does not influence which
    // frames stay.
    const auto area = [](const Plot_Drawing1* frame) { return frame->Width * 1e-6 * frame->Height; };
    double largest = 0;
    for (INT_PTR i = 0; i < Kept_Frames.GetSize(); ++i)
        largest = std::max(largest, area(Kept_Frames[i]));
    // The limit is a percentage of the largest kept frame, not of all found ones, which is why the
    // range kind is applied first. With a filter of 10 and a largest frame of 841 by 594 (0.4996),
    // the limit is about 0.05: a frame of 297 by 210 (0.0624) stays, one of 200 by 200 (0.04)
    // goes.
    const double least = Area_Filter * largest / 100.0;
    Range_List kept;
    for (INT_PTR i = 0; i < Kept_Frames.GetSize(); ++i) {
        if (!(area(Kept_Frames[i]) < least))
            kept.Add(Kept_Frames[i]);
    }
    Kept_Frames.RemoveAll();
    Kept_Frames.Append(kept);
}

// Coordinates of different spaces cannot be compared, so the reading order is worked out for one
// space at a time and the groups are joined afterwards.
void Single_Dwg::Sort_Frames() {
    std::vector<int> spaces;
    for (INT_PTR i = 0; i < Kept_Frames.GetSize(); ++i) {
        if (std::find(spaces.begin(), spaces.end(), Kept_Frames[i]->Working_Integer) == spaces.end())
            spaces.push_back(Kept_Frames[i]->Working_Integer);
    }
    Range_List sorted;
    for (const int space : spaces) {
        Range_List group;
        AcGePoint3dArray first;
        AcGePoint3dArray second;
        for (INT_PTR i = 0; i < Kept_Frames.GetSize(); ++i) {
            Plot_Drawing1* frame = Kept_Frames[i];
            if (frame->Working_Integer != space)
                continue;
            // The group and the two corner lists grow in step, so that a position in the corner
            // lists is also the position of the frame in the group.
            group.Add(frame);
            first.append(AcGePoint3d(frame->Min_X, frame->Min_Y, 0));
            second.append(AcGePoint3d(frame->Max_X, frame->Max_Y, 0));
        }
        // The result holds positions within the group: an order of 2, 0, 1 puts the third frame
        // first.
        const AcArray<int> order = Reading_Order_Of(first, second, Order);
        for (const int position : order)
            sorted.Add(group[position]);
    }
    Kept_Frames.RemoveAll();
    Kept_Frames.Append(sorted);
    // The numbers run on across the spaces: three model-space frames and two of a layout get 1 to
    // 5. The batch turns them into the tails of the output names, such as "_4".
    for (INT_PTR i = 0; i < Kept_Frames.GetSize(); ++i)
        Kept_Frames[i]->Selection_Order = static_cast<int>(i + 1);
}

// Works in two passes: frames without a real area are removed first, so that the second pass can
// divide by the shorter side.
void Single_Dwg::Assign_Papers(Paper_List& papers) {
    Range_List usable;
    for (INT_PTR i = 0; i < Kept_Frames.GetSize(); ++i) {
        Plot_Drawing1* frame = Kept_Frames[i];
        if (frame->Width > 0 && frame->Height > 0) {
            usable.Add(frame);
            continue;
        }
        // The pointer has to leave the owning list before the frame is deleted; otherwise
        // Clear_Frames would delete it a second time and Filter_Frames would read freed memory.
        for (INT_PTR k = 0; k < Found_Frames.GetSize(); ++k) {
            if (Found_Frames[k] == frame) {
                Found_Frames.RemoveAt(k);
                break;
            }
        }
        delete frame;
    }
    Kept_Frames.RemoveAll();
    Kept_Frames.Append(usable);
    for (INT_PTR i = 0; i < Kept_Frames.GetSize(); ++i) {
        Plot_Drawing1& frame = *Kept_Frames[i];
        const double longer = std::max(frame.Width, frame.Height);
        const double shorter = std::min(frame.Width, frame.Height);
        // This size stands when the paper code matches neither case below, for example when the
        // short side is 0.
        int long_side = 841;
        int short_side = 594;
        if (Paper_Long > 0 && Paper_Short > 0) {
            long_side = Paper_Long;
            short_side = Paper_Short;
        } else if (Paper_Long == 0 && Paper_Short > 0) {
            short_side = Paper_Short;
            // Stretches the paper to the frame's proportions: a short side of 594 and a frame of
            // 118800 by 59400 (ratio 2) give 1188, which Whole_Paper_Side then turns into a whole
            // side.
            long_side = Whole_Paper_Side(Paper_Short * (longer / shorter));
        }
        bool added = false;
        const MyPaper* paper = Find_Or_Add_Paper(papers, long_side, short_side, added);
        // A frame that gets no paper stays in the kept list with the paper name and scale it
        // already had.
        if (paper == nullptr)
            continue;
        frame.Paper_Name = paper->Standard_Name();
        // The scale is drawing units per paper unit, taken from the shorter sides: 59400 on a
        // paper side of 594 gives 100.
        frame.Plot_Scale = shorter / paper->Short_Side;
    }
}

CString Drawing_List_File_Path() {
    return host::os::PathJoin(g_User_Data_Folder, CString(L"MutiFiels.tmp"));
}

CString Drawing_Styles_File_Path() {
    return host::os::PathJoin(g_User_Data_Folder, CString(L"MutiStyles.tmp"));
}

namespace {

// Gives the remembered records the tables the styles file's bytes name for their paths; false when
// the bytes are not whole.
bool Read_Drawing_Styles(const std::string& bytes) {
    std::istringstream in(bytes);
    int version = 0;
    int count = 0;
    bool whole = Read_Int_Value(in, version) && Read_Int_Value(in, count) && count >= 0 &&
                 count <= Max_Remembered_Drawings;
    count = std::clamp(count, 0, Max_Remembered_Drawings);
    for (int i = 0; whole && i < count; ++i) {
        CString drawing;
        CString table;
        whole = Read_Text_Value(in, drawing) && Read_Text_Value(in, table);
        for (const auto& record : g_Remembered_Drawing_List) {
            // A pair that broke off halfway is not applied; the tables given before it remain.
            if (whole && Same_Path(record->Path, drawing))
                record->Style_Table = table;
        }
    }
    return whole;
}

// Fills the remembered list from the list file's bytes, and `paths` with the paths of the last
// batch's drawings that still are files; false when the bytes are not whole.
bool Read_Drawing_List(const std::string& bytes, CStringArray& paths) {
    std::istringstream in(bytes);
    int version = 0;
    int current = 0;
    int count = 0;
    // The list as this program writes it: a count of the last batch's drawings and at most 200
    // records, each whole. Anything else is damage: the file is told and kept beside.
    bool whole = Read_Int_Value(in, version) && Read_Int_Value(in, current) && Read_Int_Value(in, count);
    // A count out of range marks the file as damaged, but reading goes on within the bounds to
    // save what it can: a count of 500 still reads up to 200 records, a count of -1 reads none.
    whole = whole && current >= 0 && count >= 0 && count <= Max_Remembered_Drawings;
    count = std::clamp(count, 0, Max_Remembered_Drawings);
    for (int i = 0; i < count; ++i) {
        auto record = std::make_unique<Single_Dwg>(CString(), nullptr);
        if (!Read_Record(in, *record)) {
            whole = false;
            break;
        }
        // With a last batch of 3, records 0 to 2 are offered as paths if their files still exist.
        // The record is remembered in either case, so its options return if the file does.
        if (i < current && g_File_Helper.Path_Kind(record->Path) == 1)
            paths.Add(record->Path);
        g_Remembered_Drawing_List.push_back(std::move(record));
    }
    return whole;
}

bool Write_Drawing_Styles_File(const std::vector<const Single_Dwg*>& records) {
    // The named records are picked out beforehand because their count is written ahead of them. A
    // record without a table is simply absent and reads back with an empty one.
    std::vector<const Single_Dwg*> named;
    for (const Single_Dwg* record : records) {
        if (!record->Style_Table.IsEmpty())
            named.push_back(record);
    }
    Checked_Ofstream file(Drawing_Styles_File_Path());
    std::ostream& out = file.Stream();
    Write_Int_Value(out, g_Format_Version);
    Write_Int_Value(out, static_cast<int>(named.size()));
    for (const Single_Dwg* record : named) {
        Write_Text_Value(out, record->Path);
        Write_Text_Value(out, record->Style_Table);
    }
    return Close_And_Verify_Write(file, true);
}

} // namespace

void Read_Drawing_List_File(CStringArray& paths) {
    // Both results are emptied before the file is opened, so nothing from an earlier read survives
    // when there is no file.
    g_Remembered_Drawing_List.clear();
    paths.RemoveAll();
    if (Read_Stored_Content(Drawing_List_File_Path(), CString(L"多文件打印列表文件"), Max_List_File_Bytes,
                            [&paths](const std::string& bytes) { return Read_Drawing_List(bytes, paths); }))
        Read_Stored_Content(Drawing_Styles_File_Path(), CString(L"多文件打印样式文件"), Max_List_File_Bytes,
                            Read_Drawing_Styles);
}

// The batch's own records come first, which lets the reader recognise them by their count alone.
// The merged list borrows pointers from both lists, so neither may change while it is in use.
bool Write_Drawing_List_File(const Drawing_List& current) {
    std::vector<const Single_Dwg*> merged;
    for (const auto& record : current)
        merged.push_back(record.get());
    for (const auto& record : g_Remembered_Drawing_List) {
        // With 3 drawings in the batch and 200 remembered ones of other paths, the first 197
        // remembered are kept and the last 3 drop out.
        if (merged.size() >= static_cast<std::size_t>(Max_Remembered_Drawings))
            break;
        // A path already present wins, so the batch's current options replace the remembered ones,
        // and a path remembered twice is written once.
        const bool listed = std::any_of(merged.begin(), merged.end(), [&record](const Single_Dwg* other) {
            return Same_Path(other->Path, record->Path);
        });
        if (!listed)
            merged.push_back(record.get());
    }
    // The batch alone can exceed the limit: for 230 drawings, 230 is written as the batch's size
    // but 200 as the record count, and the reader's loop stops at the latter.
    const std::size_t count = std::min(merged.size(), static_cast<std::size_t>(Max_Remembered_Drawings));
    Checked_Ofstream file(Drawing_List_File_Path());
    std::ostream& out = file.Stream();
    Write_Int_Value(out, g_Format_Version);
    Write_Int_Value(out, static_cast<int>(current.size()));
    Write_Int_Value(out, static_cast<int>(count));
    for (std::size_t i = 0; i < count; ++i)
        Write_Record(out, *merged[i]);
    if (!Close_And_Verify_Write(file, true))
        return false;
    // Cut to the records just written, so that the styles file names no drawing the list file
    // lacks.
    merged.resize(count);
    return Write_Drawing_Styles_File(merged);
}

void Copy_Remembered_Drawing_Options(Single_Dwg& record) {
    // Without a remembered record for the path, the options stay as they are.
    if (const Single_Dwg* remembered = Find_Record(g_Remembered_Drawing_List, record.Path))
        Copy_Options(record, *remembered);
}
