// The drawing tools' commands: the text and attribute brushes, the outer frame with its settings,
// true colours to index colours, and the font check and export. Each runs inside the command
// prologue and epilogue of the command table.

#include "app/tool_commands.h"

#include "host/db/entities/block_reference.h"
#include "host/db/open.h"
#include "host/ed/command_line.h"
#include "host/ed/prompts.h"
#include "host/gui/ac_extension_module.h"
#include "host/gui/main_window.h"
#include "host/gui/message_box.h"
#include "host/os/shell_execute.h"
#include "shell/file_errors.h"
#include "shell/file_helper.h"
#include "shell/messages.h"
#include "shell/selection.h"
#include "shell/spaces_entities.h"
#include "shell/ucs_transform.h"
#include "shell/watch_flags.h"
#include "tools/font_export.h"
#include "tools/font_index.h"
#include "tools/font_styles.h"
#include "tools/outer_frame.h"
#include "tools/text_brush.h"
#include "tools/true_colour.h"
#include "ui/dlg_font.h"
#include "ui/dlg_prop_revise.h"
#include "ui/dlg_rec_setting.h"
#include "ui/path_dialog.h"

namespace {

// Shows the brush glyph with the source's beginning at the cursor while it lives.
class Source_Overlay {
public:
    // The text is set before the flag, so the overlay is never switched on with the preview of an
    // earlier run.
    explicit Source_Overlay(const CString& preview) {
        g_Text_Brush_Source_Preview = preview;
        g_Text_Brush_Show_Source = 1;
    }
    ~Source_Overlay() { g_Text_Brush_Show_Source = 0; }
    // A copy would clear the flag in its own destructor while the original still wants the glyph
    // shown.
    Source_Overlay(const Source_Overlay&) = delete;
    Source_Overlay& operator=(const Source_Overlay&) = delete;
};

CWnd* Main_Window() {
    return CWnd::FromHandle(adsw_acadMainWnd());
}

// The first picked object whose text holds more than blanks gives the source.
bool Read_Source(const AcDbObjectIdArray& ids, CString& source) {
    for (const AcDbObjectId& id : ids) {
        CString text;
        {
            // The inner block closes the object as soon as its text is read. Objects that cannot
            // be opened are passed over, and the search goes on with the next one.
            AcDbEntityPointer entity(id, AcDb::kForRead);
            if (entity.openStatus() != Acad::eOk)
                continue;
            text = Read_Source_Text(entity.object());
        }
        if (Is_Usable_Source(text)) {
            source = text;
            return true;
        }
    }
    return false;
}

} // namespace

void Cmd_Text_Brush() {
    Align_View_To_Ucs(g_Ucs_Transform, false);
    Toolkit_Spaces_Entities::Record_Frozen_And_Off_Layers();
    AcDbObjectIdArray ids;
    // The source may also be one of the TCH and IAEC text types; the targets further down are
    // limited to Text, MText, ATTDEF and insert.
    if (!Toolkit_Selection::Select_Entities_Of_Type(
            CString(L"\n选择源字符："),
            CString(L"Text,MText,ATTDEF,insert,TCH_TEXT,TCH_MTEXT,IAEC_TEXT,IAEC_MTEXT"), ids, false, true))
        return;
    CString source;
    if (!Read_Source(ids, source)) {
        acutPrintf(L"\n未选择到源字符！！！");
        return;
    }
    const CString single_line = Single_Line_Form(source);
    // Created only once a source is known, so the early returns above never touch the flag. It
    // lives until the function ends, which covers every target pick of the loop.
    const Source_Overlay overlay(Source_Preview(single_line));
    while (
        Toolkit_Selection::Select_Entities_Of_Type(CString(L"\n选择目标字符：( 按住Tab键-->内容加至尾部 )"),
                                                   CString(L"Text,MText,ATTDEF,insert"), ids, false, true)) {
        // Read once per pick, right after the selection, so all the objects of one pick are either
        // replaced or appended to alike.
        const bool append = Tab_Key_Down();
        for (const AcDbObjectId& id : ids) {
            // Opened one at a time and closed at the end of each turn. An object that cannot be
            // opened for writing is skipped without a message, and the rest of the pick is still
            // written.
            AcDbEntityPointer entity(id, AcDb::kForWrite);
            if (entity.openStatus() == Acad::eOk)
                Write_Target(entity.object(), source, single_line, append);
        }
    }
}

void Cmd_Outer_Frame() {
    Align_View_To_Ucs(g_Ucs_Transform, false);
    // The work is done in the condition: one pick per turn, until a pick answers false.
    while (Outer_Frame_Pick()) {
    }
}

void Open_Outer_Frame_Settings() {
    CAcModuleResourceOverride resources;
    Dlg_Rec_Setting dialog(Main_Window());
    dialog.DoModal();
}

void Cmd_True_Colour_To_Index() {
    Colour_Conversion conversion;
    // The same object unlocks the layers, converts and locks them again, so it has to span the
    // whole loop. An early return added between the two calls would leave the layers unlocked.
    conversion.Unlock_Locked_Layers();
    // The pick is told how many went before it, starting with 0. Any answer other than 1 ends the
    // loop.
    for (int n = 0; conversion.Convert_Colours_Pick(n) == 1; ++n) {
    }
    conversion.Relock_Layers();
}

void Cmd_Attribute_Brush() {
    Toolkit_Spaces_Entities::Record_Frozen_And_Off_Layers();
    AcDbObjectIdArray ids;
    if (!Toolkit_Selection::Select_Entities_Of_Type(CString(L"\n选择带属性图块（属性源）："),
                                                    CString(L"insert"), ids, false, true))
        return;
    CAcModuleResourceOverride resources;
    Dlg_Prop_Revise dialog(Main_Window());
    for (const AcDbObjectId& id : ids) {
        {
            // The block closes the reference before the dialog opens, so the drawing object is not
            // held open while the user edits.
            AcDbObjectPointer<AcDbBlockReference> reference(id, AcDb::kForRead);
            if (reference.openStatus() == Acad::eOk)
                Collect_Block_Attributes(reference.object(), dialog.Records);
        }
        // The first picked block that yields records gets the dialog, and the command ends there;
        // later blocks of the selection are not looked at. The message below is reached only if
        // none had any.
        if (!dialog.Records.isEmpty()) {
            dialog.DoModal();
            return;
        }
    }
    acutPrintf(L"\n未选择到带属性图块！！！");
}

void Cmd_Font_Check() {
    CAcModuleResourceOverride resources;
    Dlg_Font dialog(Main_Window());
    // The index has to be complete before the styles are made from it, since that step sorts out
    // the missing ones.
    dialog.Index.Build();
    Make_Text_Styles(dialog.Index, dialog.All_Styles, dialog.Missing_Styles);
    // The question is asked only when no font is missing. With missing fonts the dialog opens at
    // once.
    if (dialog.Missing_Styles.IsEmpty() &&
        Show_Message(CString(L"无字体文件缺失 !\n\n是否继续查看所有的字体样式 ?"), CString(L"字体文件检查"),
                     MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // The order of the conditions matters: styles are written only after OK, and the drawing is
    // regenerated only if that writing answered true and the dialog asked for it.
    if (dialog.DoModal() == IDOK && Write_Changed_Text_Styles(dialog.All_Styles) && dialog.Regenerate != 0)
        acedCommandS(RTSTR, L"_REGEN", RTNONE);
}

void Cmd_Font_Export() {
    CStringArray names;
    CStringArray font_files;
    CStringArray big_font_files;
    CStringArray typefaces;
    AcDbObjectIdArray ids;
    Collect_Text_Styles(names, font_files, big_font_files, typefaces, ids);
    Font_Index index;
    index.Build();
    CStringArray distinct;
    Distinct_Font_Names(font_files, big_font_files, distinct);
    Font_Export_Files files;
    Find_Font_Files(index, distinct, files);
    CAcModuleResourceOverride resources;
    CString chosen;
    // Cancelling ends the command with the remembered folder unchanged. A chosen folder is
    // remembered before anything is created or copied, so it is offered again even after a failed
    // export.
    if (!Pick_Folder(CString(L"请选择放置字体文件的目录："), g_Font_Export_Folder, chosen))
        return;
    g_Font_Export_Folder = chosen;
    const CString target = Font_Export_Target(chosen);
    // Cleared first so that a code left by some earlier call is not reported as the cause of this
    // failure.
    SetLastError(ERROR_SUCCESS);
    if (!g_File_Helper.Create_Folder(target)) {
        // The code is fetched before any other work, because later system calls could overwrite
        // it. An empty cause simply leaves the reason out of the message.
        const CString cause = File_Error_Cause(CString(), GetLastError());
        CString text;
        text.Format(L"无法创建目录 < %s > ，未导出字体文件 !", target);
        if (!cause.IsEmpty())
            text += CString(L"\n\n原因：") + cause + L" !";
        Show_Message(text, CString(L"字体文件导出"), MB_OK | MB_ICONINFORMATION);
        return;
    }
    CStringArray failed;
    // Files that could not be copied are gathered in `failed` instead of stopping the run; the
    // report then sets them beside the found and missing fonts.
    const int copied = Copy_Font_Files(files.Found_Paths, target, failed);
    Show_Message(Font_Export_Report(static_cast<int>(files.Found_Paths.GetSize()), files.Missing_Names,
                                    copied, failed),
                 CString(L"字体文件导出"), MB_OK | MB_ICONINFORMATION);
    ShellExecute(nullptr, L"open", target.GetString(), nullptr, nullptr, SW_SHOWNORMAL);
}
