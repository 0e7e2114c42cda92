// The page-setup dialog: its template, the device and media lists, and storing the choice.

#include "host/plot/page_setup_dialog.h"

#include "host/db/block_table.h"
#include "host/db/layout.h"
#include "host/db/open.h"
#include "host/ed/documents.h"
#include "host/gui/cdialog.h"
#include "host/gui/controls.h"
#include "host/gui/message_box.h"
#include "host/gui/resource_script.h"
#include "host/plot/ap_layout_manager.h"
#include "host/plot/plot_settings_validator.h"

#include <string>
#include <vector>

namespace host::plot {
namespace {

constexpr const char* kTemplate = R"(
30001 DIALOGEX 0, 0, 260, 96
STYLE DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "页面设置"
FONT 9, "宋体"
BEGIN
    LTEXT           "布局：",-1,7,9,60,9
    LTEXT           "",1010,70,9,183,9,SS_NOPREFIX
    LTEXT           "打印机/绘图仪：",-1,7,27,60,9
    COMBOBOX        1011,70,25,183,120,CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
    LTEXT           "图纸尺寸：",-1,7,47,60,9
    COMBOBOX        1012,70,45,183,120,CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
    DEFPUSHBUTTON   "确定",IDOK,148,74,50,14
    PUSHBUTTON      "取消",IDCANCEL,203,74,50,14
END
)";

const gui::DialogTemplate& Template() {
    static const gui::ResourceScript script = gui::ParseResourceScript(kTemplate, "page_setup.rc").script;
    return script.dialogs.front();
}

const CString kCaption("页面设置");

bool SameName(const std::wstring& a, const std::wstring& b) {
    auto lower = [](wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](wchar_t x, wchar_t y) { return lower(x) == lower(y); });
}

int IndexOf(const std::vector<std::wstring>& names, const ACHAR* name) {
    for (std::size_t i = 0; name && i < names.size(); ++i) {
        if (SameName(names[i], name))
            return static_cast<int>(i);
    }
    return -1;
}

class PageSetupDialog : public CDialog {
public:
    PageSetupDialog(AcDbObjectId layoutId, const std::wstring& layoutName, const AcDbPlotSettings& settings)
        : m_layoutId(layoutId), m_layoutName(layoutName), m_working(settings.modelType()) {
        m_working.setPlotSettingsData(settings.plotSettingsData());
    }

protected:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        SetWindowText(kCaption + CString(" - ") + CString(m_layoutName.c_str()));
        SetDlgItemText(kPageSetupLayoutName, CString(m_layoutName.c_str()));
        AcArray<const ACHAR*> devices;
        PlotSettingsValidator()->plotDeviceList(devices);
        for (int i = 0; i < devices.length(); ++i) {
            m_devices.emplace_back(devices[i]);
            Combo(kPageSetupDevice)->AddString(devices[i]);
        }
        const ACHAR* device = nullptr;
        m_working.getPlotCfgName(device);
        m_device = IndexOf(m_devices, device);
        Combo(kPageSetupDevice)->SetCurSel(m_device);
        FillMedia();
        return TRUE;
    }

    void OnOK() override {
        if (m_device < 0) {
            MessageBox(L"请选择打印机/绘图仪。", kCaption.GetString(), MB_OK | MB_ICONWARNING);
            return;
        }
        // The dialog locks the layout's document for its write, as the host's own dialogs do.
        AcApDocument* doc = acDocManager ? acDocManager->document(m_layoutId.database()) : nullptr;
        const bool locked = doc && acDocManager->lockDocument(doc, AcAp::kWrite) == Acad::eOk;
        AcDbLayout* layout = nullptr;
        const bool opened = acdbOpenObject(layout, m_layoutId, AcDb::kForWrite) == Acad::eOk;
        if (opened) {
            layout->setPlotSettingsData(m_working.plotSettingsData());
            layout->close();
        }
        if (locked)
            acDocManager->unlockDocument(doc);
        if (!opened) {
            MessageBox(L"无法保存页面设置：布局不能打开。", kCaption.GetString(), MB_OK | MB_ICONWARNING);
            return;
        }
        CDialog::OnOK();
    }

    void OnDeviceChange() {
        const int chosen = Combo(kPageSetupDevice)->GetCurSel();
        if (chosen < 0 || chosen == m_device)
            return;
        const std::wstring& name = m_devices[static_cast<std::size_t>(chosen)];
        if (PlotSettingsValidator()->setPlotCfgName(&m_working, name.c_str()) != Acad::eOk) {
            CString text;
            text.Format(L"无法使用打印设备“%s”。", name.c_str());
            MessageBox(text.GetString(), kCaption.GetString(), MB_OK | MB_ICONWARNING);
            Combo(kPageSetupDevice)->SetCurSel(m_device);
            return;
        }
        m_device = chosen;
        FillMedia();
    }

    void OnPaperChange() {
        const int chosen = Combo(kPageSetupPaper)->GetCurSel();
        if (chosen >= 0)
            PlotSettingsValidator()->setCanonicalMediaName(&m_working,
                                                           m_media[static_cast<std::size_t>(chosen)].c_str());
    }

    DECLARE_MESSAGE_MAP()

private:
    CComboBox* Combo(int id) { return static_cast<CComboBox*>(GetDlgItem(id)); }

    // The media of the working device, the current one selected.
    void FillMedia() {
        CComboBox* combo = Combo(kPageSetupPaper);
        combo->ResetContent();
        m_media.clear();
        AcDbPlotSettingsValidator& validator = *PlotSettingsValidator();
        AcArray<const ACHAR*> media;
        if (m_device >= 0)
            validator.canonicalMediaNameList(&m_working, media);
        for (int i = 0; i < media.length(); ++i)
            m_media.emplace_back(media[i]);
        for (std::size_t i = 0; i < m_media.size(); ++i) {
            const ACHAR* local = nullptr;
            validator.getLocaleMediaName(&m_working, m_media[i].c_str(), local);
            combo->AddString(local ? local : m_media[i].c_str());
        }
        const ACHAR* current = nullptr;
        m_working.getCanonicalMediaName(current);
        combo->SetCurSel(IndexOf(m_media, current));
    }

    AcDbObjectId m_layoutId;
    std::wstring m_layoutName;
    AcDbPlotSettings m_working;
    std::vector<std::wstring> m_devices;
    std::vector<std::wstring> m_media; // canonical names, in the order of the paper list
    int m_device = -1;
};

BEGIN_MESSAGE_MAP(PageSetupDialog, CDialog)
ON_CBN_SELCHANGE(kPageSetupDevice, &PageSetupDialog::OnDeviceChange)
ON_CBN_SELCHANGE(kPageSetupPaper, &PageSetupDialog::OnPaperChange)
END_MESSAGE_MAP()

} // namespace

int RunPageSetupDialog(AcDbObjectId layoutId, CWnd* parent) {
    AcDbLayout* layout = nullptr;
    if (layoutId.isNull() || acdbOpenObject(layout, layoutId, AcDb::kForRead) != Acad::eOk)
        return -1;
    const std::wstring name = layout->layoutNameText();
    AcDbPlotSettings settings(layout->modelType());
    settings.setPlotSettingsData(layout->plotSettingsData());
    layout->close();
    PageSetupDialog dialog(layoutId, name, settings);
    if (!dialog.InitModalIndirect(&Template(), parent))
        return -1;
    return static_cast<int>(dialog.DoModal());
}

} // namespace host::plot

int AcApLayoutManager::pageSetup(AcDbObjectId layoutBlockId, void* parent, Adesk::Boolean) {
    AcDbObjectId layoutId = getActiveLayoutId(true);
    if (!layoutBlockId.isNull()) {
        AcDbBlockTableRecord* block = nullptr;
        if (acdbOpenObject(block, layoutBlockId, AcDb::kForRead) != Acad::eOk)
            return -1;
        layoutId = block->getLayoutId();
        block->close();
    }
    return host::plot::RunPageSetupDialog(layoutId, CWnd::FromHandle(static_cast<HWND>(parent)));
}
