// A second small plug-in for the console host's tests, using the host's dialogs as well as its
// editor: the group "SAMPLE_DIALOGS" with SamplePick (a prompted selection listing what it found),
// SampleAsk (a yes/no message box), SampleName (a modal dialog with an edit, a check box and a
// drop list, from the resource script it carries, dialogs.rc), SampleList (a report list with check boxes and
// a popup menu on right clicks), SampleColor and SampleFolder (the colour dialog and the folder browser) and
// SamplePageSetup (the host's page setup of the current layout).

#include "host/db/entity.h"
#include "host/db/host_services.h"
#include "host/db/layout.h"
#include "host/db/open.h"
#include "host/ed/aced.h"
#include "host/gui/ac_extension_module.h"
#include "host/gui/cdialog.h"
#include "host/gui/common_dialogs.h"
#include "host/gui/controls.h"
#include "host/gui/ddx.h"
#include "host/gui/list_ctrl.h"
#include "host/gui/menu.h"
#include "host/gui/message_box.h"
#include "host/gui/module_resources.h"
#include "host/gui/mouse_input.h"
#include "host/plot/ap_layout_manager.h"

#include <string>

namespace {

// Gives the host seven modal commands, each a free function that opens one host dialog or prompt
// and prints the outcome to the command line. The entry point adds them as one group on load and
// removes that group on unload. The functions share no variables: what the user chose lives in
// locals or in the fields of a dialog object, and is printed before the function returns. The two
// dialogs built from templates need this module's resources, so their commands switch to those
// before creating the dialog.
constexpr int kNameDialog = 700;
constexpr int kNameEdit = 1001;
constexpr int kLoudCheck = 1002;
constexpr int kSizeList = 1003;
constexpr int kListDialog = 702;
constexpr int kSheetList = 1004;
constexpr int kSheetMenu = 720;
// This and the next id are the ends of the inclusive range that ListDialog's message map sends to
// OnMenu, so ids 32786 to 32798 arrive there.
constexpr UINT kCountA4 = 32786;
constexpr UINT kExportCatalogue = 32798;

// The public fields carry the values both ways: what they hold before DoModal is shown, and after
// OK they hold what the user entered.
class NameDialog : public CDialog {
public:
    NameDialog() : CDialog(kNameDialog) {}
    CString name;
    int loud = 0;
    int size = 0;

protected:
    BOOL OnInitDialog() override {
        // The list is filled before the base call because that call runs the first data exchange,
        // which selects entry "size"; with no entries yet there would be nothing to select.
        auto* sizes = static_cast<CComboBox*>(GetDlgItem(kSizeList));
        for (const ACHAR* item : {L"A4", L"A3", L"A1"})
            sizes->AddString(item);
        return CDialog::OnInitDialog();
    }
    // Serves both directions, with dx deciding whether fields go to controls or controls to
    // fields. The size travels as a list index, not as its text.
    void DoDataExchange(CDataExchange* dx) override {
        DDX_Text(dx, kNameEdit, name);
        DDX_Check(dx, kLoudCheck, loud);
        DDX_CBIndex(dx, kSizeList, size);
    }
};

// Four sheets with check boxes; clicks, checks and menu commands are printed as they come.
class ListDialog : public CDialog {
public:
    ListDialog() : CDialog(kListDialog) {}

protected:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        // The member must be bound to the dialog's control before the calls below, which all act
        // on that control.
        m_list.SubclassDlgItem(kSheetList, this);
        m_list.InsertColumn(0, L"名称", LVCFMT_LEFT, 100);
        m_list.InsertColumn(1, L"纸张", LVCFMT_LEFT, 80);
        for (int i = 0; i < 4; ++i) {
            CString name;
            name.Format(L"图纸%d", i + 1);
            m_list.InsertItem(i, name);
            // Rows 0 and 2 get A3, rows 1 and 3 get A1. The row has to be inserted before its
            // second column can be given a text.
            m_list.SetItemText(i, 1, i % 2 == 0 ? L"A3" : L"A1");
        }
        m_list.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
        return TRUE;
    }
    // Reads the rows before the base call ends the dialog. Checks and selection are independent,
    // and rows count from 0: checks on the first and third row print "checked: 0 2".
    void OnOK() override {
        CString checked;
        CString selected;
        for (int i = 0; i < m_list.GetItemCount(); ++i) {
            CString row;
            row.Format(L" %d", i);
            if (m_list.GetCheck(i))
                checked += row;
            if (m_list.GetItemState(i, LVIS_SELECTED))
                selected += row;
        }
        acutPrintf(L"\nchecked:%s selected:%s", checked, selected);
        CDialog::OnOK();
    }
    // Shared by the three click handlers. The cast holds because NMHDR is the first member of the
    // structure that these notifications send. A click beside the rows is reported by the list
    // view as item -1 and printed so.
    void Cell(const ACHAR* what, NMHDR* nm) {
        const auto* a = reinterpret_cast<NMITEMACTIVATE*>(nm);
        acutPrintf(L"\n%s %d,%d", what, a->iItem, a->iSubItem);
    }
    void OnClick(NMHDR* nm, LRESULT*) { Cell(L"click", nm); }
    void OnDoubleClick(NMHDR* nm, LRESULT*) { Cell(L"dblclick", nm); }
    void OnRightClick(NMHDR* nm, LRESULT*) {
        Cell(L"rclick", nm);
        CMenu menu;
        POINT at{};
        GetCursorPos(&at);
        // A loaded menu is a bar, so the popup is its first submenu. It takes screen coordinates,
        // as GetCursorPos gives them, and the dialog as owner receives the command, which reaches
        // OnMenu.
        if (menu.LoadMenu(kSheetMenu))
            menu.GetSubMenu(0)->TrackPopupMenu(TPM_LEFTBUTTON, at.x, at.y, this);
    }
    void OnItemChanged(NMHDR* nm, LRESULT*) {
        const auto* v = reinterpret_cast<NMLISTVIEW*>(nm);
        // The notification also comes for selection and focus. The XOR keeps the bits that changed
        // and the mask those of the check box: from 0x1000 (cleared) to 0x2000 (checked) leaves
        // 0x3000, while a mere selection leaves 0 and prints nothing.
        if ((v->uOldState ^ v->uNewState) & LVIS_STATEIMAGEMASK)
            acutPrintf(L"\nrow %d %s", v->iItem, m_list.GetCheck(v->iItem) ? L"checked" : L"cleared");
    }
    void OnMenu(UINT id) { acutPrintf(L"\nmenu %u", id); }
    DECLARE_MESSAGE_MAP()

private:
    CListCtrl m_list;
};

BEGIN_MESSAGE_MAP(ListDialog, CDialog)
ON_NOTIFY(NM_CLICK, kSheetList, &ListDialog::OnClick)
ON_NOTIFY(NM_DBLCLK, kSheetList, &ListDialog::OnDoubleClick)
ON_NOTIFY(NM_RCLICK, kSheetList, &ListDialog::OnRightClick)
ON_NOTIFY(LVN_ITEMCHANGED, kSheetList, &ListDialog::OnItemChanged)
ON_COMMAND_RANGE(kCountA4, kExportCatalogue, &ListDialog::OnMenu)
END_MESSAGE_MAP()

void Pick() {
    // One prompt for adding objects and one, empty here, for removing them.
    const ACHAR* prompts[2] = {L"\nSelect frames: ", L""};
    ads_name ss;
    if (acedSSGet(L"_:$", prompts, nullptr, nullptr, ss) != RTNORM) {
        acutPrintf(L"\nnothing selected");
        return;
    }
    Adesk::Int32 length = 0;
    acedSSLength(ss, &length);
    for (Adesk::Int32 i = 0; i < length; ++i) {
        ads_name name;
        AcDbObjectId id;
        AcDbEntity* entity = nullptr;
        // Turns the entry into an id and then an open entity. A failure at any step skips this
        // entry and goes on with the next; nothing is open at that point.
        if (acedSSName(ss, i, name) != RTNORM || acdbGetObjectId(id, name) != Acad::eOk ||
            acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk)
            continue;
        // A handle has 64 bits, so at most 16 hexadecimal digits and the terminator.
        ACHAR handle[17];
        entity->objectId().handle().getIntoAsciiBuffer(handle, 17);
        acutPrintf(L"\npicked %s %s", entity->isA()->dxfName(), handle);
        // Each entity is closed within its own pass, since one left open for reading would block a
        // later open for writing.
        entity->close();
    }
    // The set exists only past the early return above, so it is released here once.
    acedSSFree(ss);
}

void Ask() {
    const int answer = MessageBox(nullptr, L"继续吗？", L"Sample", MB_YESNO | MB_ICONQUESTION);
    acutPrintf(L"\nanswer %s", answer == IDYES ? L"yes" : answer == IDNO ? L"no" : L"none");
}

void Name() {
    // Makes this module's resources current until the function returns. Declared before the
    // dialog, it also outlasts it; without it number 700 would be looked up elsewhere.
    CAcModuleResourceOverride resources;
    NameDialog dialog;
    if (dialog.DoModal() != IDOK) {
        acutPrintf(L"\nname cancelled");
        return;
    }
    acutPrintf(L"\nname \"%s\" loud %d size %d", dialog.name, dialog.loud, dialog.size);
}

void List() {
    CAcModuleResourceOverride resources;
    ListDialog dialog;
    // The dialog runs while the arguments are evaluated, so the lines its handlers print come
    // before this one.
    acutPrintf(L"\nlist %s", dialog.DoModal() == IDOK ? L"done" : L"cancelled");
}

void Color() {
    CColorDialog dialog;
    if (dialog.DoModal() != IDOK) {
        acutPrintf(L"\ncolour cancelled");
        return;
    }
    const COLORREF c = dialog.GetColor();
    acutPrintf(L"\ncolour %d,%d,%d", GetRValue(c), GetGValue(c), GetBValue(c));
}

void Folder() {
    wchar_t name[MAX_PATH] = {};
    BROWSEINFO info{nullptr, nullptr, name, L"选择文件夹", BIF_RETURNONLYFSDIRS | BIF_EDITBOX, nullptr, 0, nullptr};
    PIDLIST_ABSOLUTE chosen = SHBrowseForFolder(&info);
    wchar_t path[MAX_PATH] = {};
    // No item means the user cancelled; an item without a file system path ends the same way.
    // CoTaskMemFree accepts null, so one branch covers both.
    if (!chosen || !SHGetPathFromIDList(chosen, path)) {
        acutPrintf(L"\nfolder cancelled");
        CoTaskMemFree(chosen);
        return;
    }
    CoTaskMemFree(chosen);
    acutPrintf(L"\nfolder %s (%s)", path, name);
}

// The page setup of the current layout, then what the layout holds.
void PageSetup() {
    auto* layouts = static_cast<AcApLayoutManager*>(acdbHostApplicationServices()->layoutManager());
    // Runs before the layout is opened below, so that this function does not hold it open while
    // the user changes it.
    const int result = layouts->pageSetup();
    AcDbLayout* layout = nullptr;
    if (acdbOpenObject(layout, layouts->getActiveLayoutId(), AcDb::kForRead) != Acad::eOk) {
        acutPrintf(L"\npage setup %d, no layout", result);
        return;
    }
    const ACHAR* device = nullptr;
    const ACHAR* media = nullptr;
    layout->getPlotCfgName(device);
    layout->getCanonicalMediaName(media);
    // Printed before the close, as the two strings belong to the layout.
    acutPrintf(L"\npage setup %d: %s %s", result, device, media);
    layout->close();
}

} // namespace

QUORLIN_DECLARE_EMBEDDED_FILES(quorlin_plugin_dialogs_files);
QUORLIN_MODULE_RESOURCES(quorlin_plugin_dialogs_files, "dialogs.rc");
AC_IMPLEMENT_EXTENSION_MODULE(theArxDLL)

ACRX_EXPORT BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH)
        theArxDLL.AttachInstance(instance);
    else if (reason == DLL_PROCESS_DETACH)
        theArxDLL.DetachInstance();
    return TRUE;
}

ACRX_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* pkt) {
    AcEdCommandStack* commands = AcEdCommandStack::cast(acrxSysRegistry()->at(ACRX_COMMAND_DOCK));
    if (msg == AcRx::kInitAppMsg) {
        // Without this the application stays locked in memory and cannot be unloaded.
        acrxDynamicLinker->unlockApplication(pkt);
        commands->addCommand(L"SAMPLE_DIALOGS", L"SamplePick", L"SamplePick", ACRX_CMD_MODAL, Pick);
        commands->addCommand(L"SAMPLE_DIALOGS", L"SampleAsk", L"SampleAsk", ACRX_CMD_MODAL, Ask);
        commands->addCommand(L"SAMPLE_DIALOGS", L"SampleName", L"SampleName", ACRX_CMD_MODAL, Name);
        commands->addCommand(L"SAMPLE_DIALOGS", L"SampleList", L"SampleList", ACRX_CMD_MODAL, List);
        commands->addCommand(L"SAMPLE_DIALOGS", L"SampleColor", L"SampleColor", ACRX_CMD_MODAL, Color);
        commands->addCommand(L"SAMPLE_DIALOGS", L"SampleFolder", L"SampleFolder", ACRX_CMD_MODAL, Folder);
        commands->addCommand(L"SAMPLE_DIALOGS", L"SamplePageSetup", L"SamplePageSetup", ACRX_CMD_MODAL,
                             PageSetup);
    } else if (msg == AcRx::kUnloadAppMsg) {
        // Drops all seven commands at once, while the functions they point to are still loaded.
        commands->removeGroup(L"SAMPLE_DIALOGS");
    }
    return AcRx::kRetOK;
}

ACRX_DEFINE_API_VERSION()
