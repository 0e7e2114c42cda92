// Tab main dialogs with their pages: pages made from OnInitDialog, switched by the user or by
// code, and asking their main dialog to step aside.

#include "gui_test_env.h"

#include "host/gui/acui_dialog.h"
#include "host/gui/automation.h"
#include "host/gui/ddx.h"

#include "res/resource.h"

#include <string>
#include <vector>

namespace {

class Page : public CAcUiTabChildDialog {
public:
    int inits = 0;
    BOOL OnInitDialog() override {
        ++inits;
        return CAcUiTabChildDialog::OnInitDialog();
    }
};

class TabMain : public CAcUiTabMainDialog {
public:
    TabMain() : CAcUiTabMainDialog(IDD_TABMAIN) {}
    CAdUiTab m_tab;
    Page m_page1, m_page2;
    std::vector<std::string> m_events;
    bool m_vetoSecond = false;

protected:
    void DoDataExchange(CDataExchange* dx) override {
        CAcUiTabMainDialog::DoDataExchange(dx);
        DDX_Control(dx, IDC_TABS, m_tab);
    }
    BOOL OnInitDialog() override {
        CAcUiTabMainDialog::OnInitDialog();
        m_tab.AddTab(0, L"  图框信息录入    ", IDD_PAGE1, &m_page1);
        m_tab.AddTab(1, L"  目录生成配置    ", IDD_PAGE2, &m_page2);
        m_tab.SetActiveTab(0);
        return TRUE;
    }
    void OnSelChange(NMHDR*, LRESULT*) {
        m_events.push_back("TCN_SELCHANGE " + std::to_string(m_tab.GetActiveTab()));
        if (m_vetoSecond && m_tab.GetActiveTab() == 1)
            m_tab.SetActiveTab(0);
    }
    LRESULT OnStepAside(WPARAM, LPARAM) {
        m_events.push_back("1025");
        return 0;
    }
    LRESULT OnComeBack(WPARAM, LPARAM) {
        m_events.push_back("1026");
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TabMain, CAcUiTabMainDialog)
ON_NOTIFY(TCN_SELCHANGE, IDC_TABS, &TabMain::OnSelChange)
ON_MESSAGE(WM_USER + 1, &TabMain::OnStepAside)
ON_MESSAGE(WM_USER + 2, &TabMain::OnComeBack)
END_MESSAGE_MAP()

class TabDialogTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        ASSERT_TRUE(main.Create(IDD_TABMAIN));
        main.ShowWindow(SW_SHOW);
    }
    TabMain main;
};

TEST_F(TabDialogTest, PagesExistFromInitAndOnlyTheActiveOneShows) {
    EXPECT_EQ(main.m_page1.inits, 1);
    EXPECT_EQ(main.m_page2.inits, 1);
    EXPECT_EQ(main.m_tab.GetTabCount(), 2);
    EXPECT_TRUE(main.m_page1.IsWindowVisible());
    EXPECT_FALSE(main.m_page2.IsWindowVisible());
    EXPECT_EQ(main.m_page2.GetParent(), &main);
    // The page lies inside the main dialog, under the tabs.
    RECT tab{}, page{};
    main.GetDlgItem(IDC_TABS)->GetWindowRect(&tab);
    main.m_page1.GetWindowRect(&page);
    // The row of tabs, at least 16 pixels high with a 12-pixel font, stays uncovered.
    EXPECT_GE(page.top, tab.top + 16);
    EXPECT_GE(page.left, tab.left);
}

TEST_F(TabDialogTest, UserSwitchShowsThePageAndTheOwnerMayGoBack) {
    ASSERT_EQ(host::gui::automation::Choose(main, IDC_TABS, 1), "");
    EXPECT_TRUE(main.m_page2.IsWindowVisible());
    EXPECT_FALSE(main.m_page1.IsWindowVisible());
    main.m_vetoSecond = true;
    ASSERT_EQ(host::gui::automation::Choose(main, IDC_TABS, 0), "");
    ASSERT_EQ(host::gui::automation::Choose(main, IDC_TABS, 1), "");
    EXPECT_EQ(main.m_tab.GetActiveTab(), 0);
    EXPECT_TRUE(main.m_page1.IsWindowVisible());
    EXPECT_FALSE(main.m_page2.IsWindowVisible());
    EXPECT_EQ(main.m_events,
              (std::vector<std::string>{"TCN_SELCHANGE 1", "TCN_SELCHANGE 0", "TCN_SELCHANGE 1"}));
    EXPECT_FALSE(main.m_tab.SetActiveTab(2));
}

TEST_F(TabDialogTest, PagesTalkToTheMainDialogAndAreScriptable) {
    main.m_page1.GetParent()->SendMessage(WM_USER + 1);
    main.m_page1.GetParent()->SendMessage(WM_USER + 2);
    EXPECT_EQ(main.m_events, (std::vector<std::string>{"1025", "1026"}));
    CDialog* page = host::gui::automation::FindDialog(IDD_PAGE1);
    ASSERT_EQ(page, &main.m_page1);
    ASSERT_EQ(host::gui::automation::SetText(*page, IDC_NAME, CString("图框A")), "");
    CString text;
    main.m_page1.GetDlgItemText(IDC_NAME, text);
    EXPECT_EQ(text, CString("图框A"));
    main.DestroyWindow();
    EXPECT_EQ(main.m_page1.m_hWnd, nullptr);
    EXPECT_EQ(main.m_page2.m_hWnd, nullptr);
}

} // namespace
