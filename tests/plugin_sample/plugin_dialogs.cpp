// A second small plug-in for the console host's tests, using the host's dialogs as well as its
// editor: the group "SAMPLE_DIALOGS" with SamplePick (a prompted selection listing what it found),
// SampleAsk (a yes/no message box) and SampleName (a modal dialog with an edit, a check box and a
// drop list, from a resource script of its own).

#include "host/db/entity.h"
#include "host/db/open.h"
#include "host/ed/aced.h"
#include "host/gui/cdialog.h"
#include "host/gui/controls.h"
#include "host/gui/ddx.h"
#include "host/gui/message_box.h"
#include "host/gui/resource_registry.h"

#include <string>

namespace {

constexpr int kNameDialog = 700;
constexpr int kNameEdit = 1001;
constexpr int kLoudCheck = 1002;
constexpr int kSizeList = 1003;

constexpr const char* kResources = R"(
700 DIALOGEX 0, 0, 200, 80
STYLE DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "名称"
FONT 9, "宋体", 400, 0, 0x86
BEGIN
    EDITTEXT        1001,50,10,100,14,ES_AUTOHSCROLL
    CONTROL         "大写",1002,"Button",BS_AUTOCHECKBOX | WS_TABSTOP,50,30,80,10
    COMBOBOX        1003,50,44,60,80,CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
    DEFPUSHBUTTON   "确定",1,90,60,50,14
    PUSHBUTTON      "取消",2,145,60,50,14
END
)";

class NameDialog : public CDialog {
public:
    NameDialog() : CDialog(kNameDialog) {}
    CString name;
    int loud = 0;
    int size = 0;

protected:
    BOOL OnInitDialog() override {
        auto* sizes = static_cast<CComboBox*>(GetDlgItem(kSizeList));
        for (const ACHAR* item : {L"A4", L"A3", L"A1"})
            sizes->AddString(item);
        return CDialog::OnInitDialog();
    }
    void DoDataExchange(CDataExchange* dx) override {
        DDX_Text(dx, kNameEdit, name);
        DDX_Check(dx, kLoudCheck, loud);
        DDX_CBIndex(dx, kSizeList, size);
    }
};

void Pick() {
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
        if (acedSSName(ss, i, name) != RTNORM || acdbGetObjectId(id, name) != Acad::eOk ||
            acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk)
            continue;
        ACHAR handle[17];
        entity->objectId().handle().getIntoAsciiBuffer(handle, 17);
        acutPrintf(L"\npicked %s %s", entity->isA()->dxfName(), handle);
        entity->close();
    }
    acedSSFree(ss);
}

void Ask() {
    const int answer = MessageBox(nullptr, L"继续吗？", L"Sample", MB_YESNO | MB_ICONQUESTION);
    acutPrintf(L"\nanswer %s", answer == IDYES ? L"yes" : answer == IDNO ? L"no" : L"none");
}

void Name() {
    NameDialog dialog;
    if (dialog.DoModal() != IDOK) {
        acutPrintf(L"\nname cancelled");
        return;
    }
    acutPrintf(L"\nname \"%s\" loud %d size %d", dialog.name, dialog.loud, dialog.size);
}

} // namespace

ACRX_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* pkt) {
    AcEdCommandStack* commands = AcEdCommandStack::cast(acrxSysRegistry()->at(ACRX_COMMAND_DOCK));
    if (msg == AcRx::kInitAppMsg) {
        acrxDynamicLinker->unlockApplication(pkt);
        const auto read = [](std::string_view file) -> std::optional<std::string> {
            return file == "dialogs.rc" ? std::optional<std::string>(kResources) : std::nullopt;
        };
        std::string error;
        if (!host::gui::ResourceRegistry::Instance().Load(read, "dialogs.rc", &error))
            acutPrintf(L"\nresources: %s", error.c_str());
        commands->addCommand(L"SAMPLE_DIALOGS", L"SamplePick", L"SamplePick", ACRX_CMD_MODAL, Pick);
        commands->addCommand(L"SAMPLE_DIALOGS", L"SampleAsk", L"SampleAsk", ACRX_CMD_MODAL, Ask);
        commands->addCommand(L"SAMPLE_DIALOGS", L"SampleName", L"SampleName", ACRX_CMD_MODAL, Name);
    } else if (msg == AcRx::kUnloadAppMsg) {
        commands->removeGroup(L"SAMPLE_DIALOGS");
        host::gui::ResourceRegistry::Instance().Clear();
    }
    return AcRx::kRetOK;
}

ACRX_DEFINE_API_VERSION()
