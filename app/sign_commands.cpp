/*
 * Runs the signature and stamp library dialogs, places a chosen signature in the drawing and
 * authorises the signatures already there. The shared g_Sign_Library supplies both the popup's
 * names and the grouping of the drawing's signatures by person. A library dialog left with OK and
 * an authorisation that changed something both raise g_Sign_Library_Generation first and
 * regenerate the display afterwards.
 */
#include "app/sign_commands.h"

#include "host/gui/ac_extension_module.h"
#include "host/gui/cwnd.h"
#include "host/gui/main_window.h"
#include "host/gui/message_box.h"
#include "shell/db_toolkit.h"
#include "shell/extension_module.h"
#include "shell/messages.h"
#include "shell/ucs_transform.h"
#include "signs/sign_authorisation.h"
#include "signs/sign_authorise.h"
#include "signs/sign_insertion.h"
#include "signs/sign_library.h"
#include "ui/dlg_options.h"
#include "ui/dlg_sign_cer.h"
#include "ui/dlg_sign_lib.h"
#include "ui/dlg_stamp_lib.h"

namespace {

// The index of the signature chosen last in the insert popup, from load to unload.
int g_Last_Signature_Index = 0;

constexpr const wchar_t* Authorisation_Caption = L"Zenkor签名授权";

CWnd* Main_Window() {
    return CWnd::FromHandle(adsw_acadMainWnd());
}

} // namespace

// Integer division drops the remainder: 24 signatures give 0, 25 give 1 and 174 give 6. From 175
// on the answer stays at 7.
int Signature_Popup_Extra_Columns(int enabled) {
    return enabled < 175 ? enabled / 25 : 7;
}

void Cmd_Signature_Library() {
    Reset_Ucs_Transform(g_Ucs_Transform);
    CAcModuleResourceOverride resources;
    Dlg_Sign_Lib dialog(Main_Window());
    if (dialog.DoModal() != IDOK)
        return;
    ++g_Sign_Library_Generation;
    g_Db_Toolkit.Regen_Display();
}

void Cmd_Stamp_Library() {
    CAcModuleResourceOverride resources;
    Dlg_Stamp_Lib dialog(Main_Window());
    dialog.DoModal();
}

void Cmd_Insert_Signature() {
    if (g_Sign_Library.entries.IsEmpty()) {
        Show_Message(CString(L"签名库为空 !\n\n请先到签名库进行签名录入 !"), CString(L"签名管理"),
                     MB_OK | MB_ICONINFORMATION);
        return;
    }
    // Both arrays grow in step, so a popup index names the same signature in each. The pointers
    // are borrowed from the library, which keeps the entries.
    CTypedPtrArray<CObArray, ZK_Sign*> enabled;
    CStringArray names;
    for (INT_PTR i = 0; i < g_Sign_Library.entries.GetSize(); ++i) {
        ZK_Sign* sign = g_Sign_Library.entries.GetAt(i);
        if (sign->enabled != 0) {
            enabled.Add(sign);
            names.Add(sign->name);
        }
    }
    if (enabled.IsEmpty()) {
        Show_Message(CString(L"无可用签名，所有签名均被禁用 !\n\n请到签名库进行查看 !"), CString(L"签名管理"),
                     MB_OK | MB_ICONINFORMATION);
        return;
    }
    const int count = static_cast<int>(enabled.GetSize());
    // With 30 enabled signatures this is 1, and the popup becomes (1 + 1) * 120 = 240 wide.
    const int columns = Signature_Popup_Extra_Columns(count);
    // The remembered choice preselects only while it still names an enabled signature.
    const int current =
        g_Last_Signature_Index >= 0 && g_Last_Signature_Index < count ? g_Last_Signature_Index : -1;
    const int chosen = Choose_From_Popup(CString(L"签  名"), names, columns, (columns + 1) * 120, current);
    if (chosen < 0 || chosen >= count)
        return;
    // The index counts enabled signatures only: it is a place in this popup, not in the library.
    g_Last_Signature_Index = chosen;
    Align_View_To_Ucs(g_Ucs_Transform, true);
    Insert_Signature(*enabled.GetAt(chosen));
}

void Cmd_Authorise_Signatures() {
    AcDbObjectIdArray ids;
    AcArray<int> persons;
    CStringArray names;
    AcArray<int> days;
    Signature_Persons groups;
    // When nothing is collected the groups stay empty, so that case ends in the same message as
    // groups without a person.
    if (Collect_Drawing_Signatures(ids, persons, names, days))
        Group_Signature_Persons(persons, names, days, g_Sign_Library, groups);
    if (groups.Empty()) {
        Show_Message(CString(L"无签名需要授权 !"), CString(Authorisation_Caption), MB_OK);
        return;
    }
    CAcModuleResourceOverride resources;
    Dlg_SignCer dialog(Main_Window());
    dialog.m_Needs_Code.Append(groups.Needs_Code);
    dialog.m_No_Code.Append(groups.No_Code);
    dialog.m_Missing.Append(groups.Missing);
    dialog.DoModal();
    // The dialog's own change mark decides here, not DoModal's result, so changes are written
    // however the dialog was closed.
    if (dialog.m_Changed == 0)
        return;
    ++g_Sign_Library_Generation;
    // The lambda refers to the dialog, which must therefore outlive this call.
    const bool all_written = Write_Sign_Authorisations(
        ids, [&dialog](int person) -> const ZK_Sign* { return dialog.Find_Accepted_Entry(person); });
    g_Db_Toolkit.Regen_Display();
    if (!all_written)
        Show_Message(CString(L"有签名在锁定层上，可能会造成授权失败 !"), CString(Authorisation_Caption),
                     MB_OK);
}
