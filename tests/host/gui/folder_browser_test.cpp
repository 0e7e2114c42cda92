// The host's own folder browser that SHBrowseForFolder runs for a caller with a callback: the
// callback's messages, a window subclassed by a second object over its dialog, and a control
// created at run time.

#include "gui_test_env.h"

#include "host/gui/automation.h"
#include "host/gui/cdialog.h"
#include "host/gui/common_dialogs.h"
#include "host/gui/controls.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

namespace ui = host::gui::automation;

// Collects what the callback is told. Its address travels through the browse call as an LPARAM, so
// the object must live until SHBrowseForFolder returns. The start folder is an input, read when
// the dialog reports that it is ready.
struct Seen {
    std::vector<UINT> messages;
    std::vector<CString> selections;
    HWND window = nullptr;
    CString start;
};

// Each message is stored before it is acted on. Setting the selection can cause further callbacks
// before SendMessage returns, and storing first keeps BFFM_INITIALIZED at the front. TRUE in that
// send says the last argument is a path string and not an item list.
int Record(HWND window, UINT message, LPARAM lParam, LPARAM data) {
    auto* seen = reinterpret_cast<Seen*>(data);
    seen->messages.push_back(message);
    seen->window = window;
    if (message == BFFM_INITIALIZED)
        CWnd::FromHandle(window)->SendMessage(BFFM_SETSELECTION, TRUE,
                                              reinterpret_cast<LPARAM>(seen->start.GetString()));
    if (message == BFFM_SELCHANGED) {
        // The buffer starts zeroed, so an item that has no file system path is recorded as an
        // empty string and not as stray characters.
        wchar_t path[MAX_PATH] = {};
        SHGetPathFromIDList(reinterpret_cast<PIDLIST_ABSOLUTE>(lParam), path);
        seen->selections.push_back(CString(path));
    }
    return 0;
}

// Takes the browser's OK first and lets it through only once allowed.
class OkGate : public CWnd {
public:
    bool allow = false;
    int refused = 0;

protected:
    // Returning without passing the command on is what keeps the browser open, since the dialog
    // beneath never hears of the click.
    void OnOK() {
        if (!allow) {
            ++refused;
            return;
        }
        // Hands the command to the procedure this object displaced, the browser's own. Sending it
        // to the window again would come straight back to this handler. The parameters are rebuilt
        // because a command handler receives none.
        DefWindowProc(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(OkGate, CWnd)
ON_COMMAND(IDOK, &OkGate::OnOK)
END_MESSAGE_MAP()

class FolderBrowserTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // A folder of its own: tests of this fixture run at the same time under ctest -j.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "quorlin-folder-browser-XXXXXX").string();
        // mkdtemp creates the folder and writes its name over the X characters in place, so it
        // needs the string's writable buffer, and pattern holds the real path afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        // The browser starts in "a", so "inner" gives it a child to open, while "b" is a sibling
        // beside it.
        std::filesystem::create_directories(m_root / "a" / "inner");
        std::filesystem::create_directories(m_root / "b");
    }
    void TearDown() override {
        std::filesystem::remove_all(m_root);
        GuiTest::TearDown();
    }
    CString Path(const char* relative) const { return CString::FromUtf8((m_root / relative).string()); }

    std::filesystem::path m_root;
};

TEST_F(FolderBrowserTest, CallbackSeesTheWindowAndEverySelection) {
    Seen seen;
    seen.start = Path("a");
    wchar_t name[MAX_PATH] = {};
    BROWSEINFO info{
        nullptr, nullptr, name, L"选择文件夹", BIF_RETURNONLYFSDIRS, &Record, reinterpret_cast<LPARAM>(&seen),
        nullptr};
    std::vector<CString> lines;
    ui::WhenModalShown([&](CDialog& d) {
        EXPECT_EQ(d.GetTemplateId(), static_cast<UINT>(IDD_BROWSE_FOLDER));
        auto* list = static_cast<CListBox*>(d.GetDlgItem(IDC_BROWSE_FOLDERS));
        // The lines are read before anything is chosen, so they show the list as the start folder
        // left it.
        for (int i = 0; i < list->GetCount(); ++i) {
            CString line;
            list->GetText(i, line);
            lines.push_back(line);
        }
        d.SendMessage(BFFM_SETSTATUSTEXT, 0, reinterpret_cast<LPARAM>(L"状态"));
        CString status;
        d.GetDlgItemText(IDC_BROWSE_STATUS, status);
        EXPECT_EQ(status, CString("状态"));
        // A zero last argument disables OK, and the click is then refused with a message. It must
        // be enabled again or the final click could not end the dialog.
        d.SendMessage(BFFM_ENABLEOK, 0, FALSE);
        EXPECT_NE(ui::Click(d, IDOK), "");
        d.SendMessage(BFFM_ENABLEOK, 0, TRUE);
        // The last line is the folder inside "a": open it, then accept.
        EXPECT_EQ(ui::Choose(d, IDC_BROWSE_FOLDERS, list->GetCount() - 1), "");
        EXPECT_EQ(ui::DoubleClick(d, IDC_BROWSE_FOLDERS), "");
        EXPECT_EQ(ui::Click(d, IDOK), "");
    });
    PIDLIST_ABSOLUTE chosen = SHBrowseForFolder(&info);
    ASSERT_NE(chosen, nullptr);
    wchar_t path[MAX_PATH] = {};
    ASSERT_TRUE(SHGetPathFromIDList(chosen, path));
    // The caller owns the returned item list and frees it once the path has been taken from it.
    CoTaskMemFree(chosen);
    EXPECT_EQ(CString(path), Path("a/inner"));
    EXPECT_EQ(CString(name), CString("inner"));
    ASSERT_GE(seen.messages.size(), 3u);
    EXPECT_EQ(seen.messages.front(), BFFM_INITIALIZED);
    // The first entry comes from the selection made on initialisation; choosing the folder and
    // then opening it account for the other two, so the same folder is reported twice.
    EXPECT_EQ(seen.selections, (std::vector<CString>{Path("a"), Path("a/inner"), Path("a/inner")}));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), CString("/"));
    // Each level is indented by four spaces, with "/" at level 0. For a root of /tmp/x the path
    // has three elements, counting "/", so "a" is at level 3 and "inner" at level 4, which is 16
    // spaces.
    EXPECT_EQ(lines.back(),
              CString(std::string(4 * (std::distance(m_root.begin(), m_root.end()) + 1), ' ').c_str()) +
                  CString("inner"));
}

TEST_F(FolderBrowserTest, ASubclassTakesMessagesFirstAndAddedControlsNotifyIt) {
    OkGate gate;
    CEdit edit;
    std::vector<CString> typed;
    struct Context {
        OkGate* gate;
        CEdit* edit;
    } context{&gate, &edit};
    // The lambda captures nothing so that it can convert to a plain function pointer; the objects
    // it needs reach it through the data argument. Initialisation is the moment to attach, as the
    // window exists and no user action has run yet.
    auto init = [](HWND window, UINT message, LPARAM, LPARAM data) -> int {
        if (message != BFFM_INITIALIZED)
            return 0;
        auto* c = reinterpret_cast<Context*>(data);
        EXPECT_TRUE(c->gate->SubclassWindow(window));
        EXPECT_EQ(CWnd::FromHandle(window), c->gate);
        const RECT rect{10, 40, 200, 62};
        // The gate now stands for the dialog's window, so naming it as parent makes the edit a
        // child of the dialog, found there under id 14148.
        EXPECT_TRUE(c->edit->CreateEx(WS_EX_CLIENTEDGE, L"Edit", L"起始", WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                                      rect, c->gate, 14148));
        return 0;
    };
    BROWSEINFO info{nullptr,
                    nullptr,
                    nullptr,
                    L"选择文件夹",
                    BIF_RETURNONLYFSDIRS,
                    init,
                    reinterpret_cast<LPARAM>(&context),
                    nullptr};
    info.initialFolder = nullptr;
    ui::WhenModalShown([&](CDialog& d) {
        CString text;
        d.GetDlgItemText(14148, text);
        typed.push_back(text);
        EXPECT_EQ(ui::SetText(d, 14148, "新文字"), "");
        // The text was set by id through the dialog and is read here through the edit object,
        // showing that both reach the same window.
        edit.GetWindowText(text);
        typed.push_back(text);
        // The click itself succeeds because the button was enabled and the command was delivered.
        // That the gate held it back shows only in the dialog still being on top and in the count
        // of refusals.
        EXPECT_EQ(ui::Click(d, IDOK), "");
        EXPECT_EQ(CDialog::TopModal(), &d);
        gate.allow = true;
        EXPECT_EQ(ui::Click(d, IDOK), "");
    });
    PIDLIST_ABSOLUTE chosen = SHBrowseForFolder(&info);
    EXPECT_NE(chosen, nullptr);
    CoTaskMemFree(chosen);
    EXPECT_EQ(gate.refused, 1);
    EXPECT_EQ(typed, (std::vector<CString>{CString("起始"), CString("新文字")}));
    // The window went and took both objects' handles with it.
    EXPECT_EQ(gate.GetSafeHwnd(), nullptr);
    EXPECT_EQ(edit.GetSafeHwnd(), nullptr);
}

} // namespace
