#pragma once
// The library of frame files: a folder of drawings (DXF on this host) that each hold one frame
// block, a block definition whose name begins with "Z_TK_BK"; the texts and values of the
// frame-insertion settings (scale steps and label positions) that the settings dialog shows.

#include "host/base/cobject.h"
#include "host/base/cstring.h"
#include "host/base/cstring_array.h"
#include "host/base/obarray.h"

// One frame file.
class Single_TK : public CObject {
public:
    // The name shown to the user: the file name without its last four characters.
    CString Shown_Name() const;

    CString Path;
    CString File_Name;
};

// Owns its records.
using Frame_File_List = CTypedPtrArray<CObArray, Single_TK*>;

// Deletes every record, first to last, and empties the list.
void Clear_Frame_Files(Frame_File_List& frames);
// Empties the list and fills it with the frame files of the folder itself (not its subfolders), in
// the order the folder lists them.
void List_Frame_Files(const CString& folder, Frame_File_List& frames);
// True when the path has a separator after its first character, a name after its last one, and
// that name holds ".DXF" in any case; `name` receives the name whenever such a separator exists.
bool Is_Dwg_File_Name(const CString& path, CString& name);
// True when the file reads as a drawing with a frame block.
bool Has_Frame_Block(const CString& path);

// The caption of a label position: 1 "左 下" .. 8 "右 中", any other "不生成".
CString Label_Position_Name(int position);

// The items of the scale-step combo: the eight fixed ones ("  不缩放" .. "  25 %") and, for a
// custom percent other than 1, 5, 10, 15, 20 and 25, a ninth "  %d %". Returns the step the combo
// shows: a negative step becomes 1, and step 8 the item of the custom percent (1 when it is not
// above 0).
int Scale_Step_Items(int step, int custom_percent, CStringArray& items);
// Reads a scale step from the combo's text, "%" and blanks taken out: "不缩放" is step 0; nothing
// and "任意缩放" step 1; an optional "-" and digits a percent (a negative one step 1, 0 step 1,
// 1, 5, 10, 15, 20 and 25 their steps, any other a custom step 8 of at most 100 percent). Any other
// text changes nothing. True when the step (or the custom percent of step 8) changed.
bool Parse_Scale_Step(const CString& text, int& step, int& custom_percent);
