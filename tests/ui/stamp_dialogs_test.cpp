// The new-stamp and stamp-selection dialogs, driven as a user would through the same dialog actions
// that a console script's "::dialog" lines run: typed values, checks, choices and clicks by control
// id.

#include "host/ed/command_stack.h"
#include "host/ed/editor_host.h"
#include "host/gui/automation.h"
#include "host/gui/cdialog.h"
#include "host/gui/module_resources.h"
#include "host/gui/window_messages.h"
#include "host/plot/plot_command.h"
#include "res/plugin_resources.h"
#include "res/resource.h"
#include "shell/dwg_plot_setting.h"
#include "signs/stamp_library.h"
#include "tests/signs/sign_test_host.h"
#include "ui/add_stamp.h"
#include "ui/stamp_select_dialog.h"

#include <fstream>

namespace {

namespace ui = host::gui::automation;

CString Fixture(const char* name) {
    return CString::FromUtf8(std::string(QUORLIN_FIXTURES) + "/" + name);
}

// What the commands below work on.
Stamp_Library* g_Test_Library = nullptr;
// One entry for each kind in the order registration, issue, project, as-built; 1 means a stamp of
// that kind can be placed, 0 that it cannot.
std::array<BYTE, 4> g_Test_Available{1, 1, 1, 1};

// A registered command takes no arguments, so the library reaches it through the global pointer,
// which SetUp has to set before the command runs.
void Add_Stamp_Command() {
    acutPrintf(L"\nadded %d", Add_Stamp(*g_Test_Library) ? 1 : 0);
}

void Select_Stamps_Command() {
    Dlg_Stamp_Select dialog;
    // The lists and the availability are filled in before DoModal, so the dialog opens with its
    // choices and disabled kinds already decided.
    dialog.Fill_Stamp_Lists(*g_Test_Library);
    dialog.m_available = g_Test_Available;
    acutPrintf(L"\nresult %d", static_cast<int>(dialog.DoModal()));
}

class StampDialogTest : public SignTest {
protected:
    void SetUp() override {
        SignTest::SetUp();
        // These globals point at members of the fixture, so TearDown clears them before the
        // members are destroyed.
        g_Test_Library = &m_library;
        g_Test_Available = {1, 1, 1, 1};
        // The selection dialog takes its starting choice from the active settings and stores the
        // result there. A fresh object for each test keeps earlier choices out.
        m_settings = Dwg_Plot_Setting();
        g_Active_Dwg_Plot_Setting = &m_settings;
        acedRegCmds->addCommand(L"SIGNS_TEST", L"TestAddStamp", L"TestAddStamp", ACRX_CMD_MODAL,
                                Add_Stamp_Command);
        acedRegCmds->addCommand(L"SIGNS_TEST", L"TestSelectStamps", L"TestSelectStamps", ACRX_CMD_MODAL,
                                Select_Stamps_Command);
        m_lock.reset();
        std::string error;
        ASSERT_TRUE(Attach_Plugin_Resources(host::gui::ProgramInstance(), &error)) << error;
    }
    void TearDown() override {
        acedRegCmds->removeGroup(L"SIGNS_TEST");
        host::gui::DetachModuleResources(host::gui::ProgramInstance());
        g_Active_Dwg_Plot_Setting = nullptr;
        g_Test_Library = nullptr;
        SignTest::TearDown();
    }

    // The kind is stored unchecked, which lets a test add one that does not exist, such as 9. Code
    // 0 stands for a stamp that needs no code.
    ZK_Stamp* Add(const char* name, int kind, int code, int enabled = 1) {
        auto* stamp = new ZK_Stamp;
        stamp->name = CString(name);
        stamp->kind = kind;
        stamp->code = code;
        stamp->enabled = enabled;
        m_library.entries.Add(stamp);
        return stamp;
    }

    Stamp_Library m_library;
    Dwg_Plot_Setting m_settings;
};

TEST_F(StampDialogTest, ANewStampTakesItsValuesAndThePictureProportions) {
    // The picture is asked for before the dialog opens, so its answer must be queued first.
    m_answers.PushFile(Fixture("seal_red.png"));
    ui::WhenModalShown([](CDialog& d) {
        EXPECT_EQ(d.GetTemplateId(), static_cast<UINT>(IDD_DLG_STAMP));
        // Blanks around the name are removed and the one inside stays, as the stored name shows.
        EXPECT_EQ(ui::SetText(d, IDC_STAMP_NAME, " 公司 出图章 "), "");
        EXPECT_EQ(ui::SetText(d, IDC_STAMP_CODE, "123456"), "");
        EXPECT_EQ(ui::SetCheck(d, IDC_STAMP_ISSUE, true), "");
        // Only the width is typed. The height follows from the picture's proportions: the fixture
        // is twice as wide as high, so 50 gives 25.
        EXPECT_EQ(ui::SetText(d, IDC_STAMP_WIDTH, "50"), "");
        // The typed date is stored as digits, 2027 * 10000 + 3 * 100 + 1 = 20270301.
        EXPECT_EQ(ui::SetText(d, IDC_STAMP_VALIDITY, "2027/3/1"), "");
        EXPECT_EQ(ui::Click(d, IDOK), "");
    });
    const std::string out = Run("TestAddStamp\n");
    EXPECT_NE(out.find("added 1"), std::string::npos) << out;
    ASSERT_EQ(m_library.entries.GetSize(), 1);
    const ZK_Stamp* stamp = m_library.entries.GetAt(0);
    EXPECT_EQ(stamp->name, CString("公司 出图章"));
    EXPECT_EQ(stamp->code, 123456);
    EXPECT_EQ(stamp->kind, Issue_Seal);
    EXPECT_DOUBLE_EQ(stamp->width, 50.0);
    EXPECT_DOUBLE_EQ(stamp->height, 25.0);
    EXPECT_EQ(stamp->validity_date, 20270301);
    // The stored picture has exactly as many bytes as the file.
    EXPECT_EQ(stamp->Picture_Size(),
              static_cast<int>(std::filesystem::file_size(QUORLIN_FIXTURES "/seal_red.png")));
    // The authorisation code must not turn up in the command's output.
    EXPECT_EQ(out.find("123456"), std::string::npos);
}

// One wrong entry: the edit field's control id, the text typed there, and a part of the message it
// must cause.
struct Refused_Value {
    int edit;
    const char* value;
    const char* message;
    // The test framework finds this function by the argument's type and shows the message for a
    // parameter instead of its raw bytes.
    friend void PrintTo(const Refused_Value& r, std::ostream* out) { *out << r.message; }
};

class NewStampRefusalTest : public StampDialogTest, public ::testing::WithParamInterface<Refused_Value> {};

TEST_P(NewStampRefusalTest, KeepsTheDialogOpenAtTheField) {
    // The existing stamp serves the duplicate-name case and is why the library holds two stamps at
    // the end.
    Add("已有", 0, 0);
    m_answers.PushFile(Fixture("seal_blue.png"));
    m_answers.PushMessageBox(IDOK);
    const Refused_Value& r = GetParam();
    bool still_open = false;
    bool focused = false;
    ui::WhenModalShown([&](CDialog& d) {
        // A good name goes in first, so a case about another field fails on that field alone. When
        // the case is about the name, the next line overwrites it.
        ui::SetText(d, IDC_STAMP_NAME, "新章");
        ui::SetText(d, r.edit, r.value);
        ui::Click(d, IDOK);
        // Being still the top modal dialog shows that OK was refused; the focus must then be on
        // the field with the wrong value.
        still_open = CDialog::TopModal() == &d;
        focused = CWnd::GetFocus() == d.GetDlgItem(r.edit);
        // Valid values go into all three fields, whichever was refused, so this OK is accepted.
        // Otherwise the dialog would stay open and the command would not end.
        ui::SetText(d, IDC_STAMP_NAME, "新章");
        ui::SetText(d, IDC_STAMP_CODE, "0");
        ui::SetText(d, IDC_STAMP_WIDTH, "10");
        ui::Click(d, IDOK);
    });
    const std::string out = Run("TestAddStamp\n");
    EXPECT_TRUE(still_open);
    EXPECT_TRUE(focused);
    EXPECT_TRUE(Box_Shown(r.message)) << out;
    EXPECT_NE(out.find("added 1"), std::string::npos) << out;
    EXPECT_EQ(m_library.entries.GetSize(), 2);
}

// Ids 914, 915 and 916 are the name, code and size fields. The numbers lie just outside the
// limits: 1000000 has one digit more than a six-digit code, 9.9 falls short of the 10 accepted
// above, and 200.1 is just too large. The three blanks count as an empty name.
INSTANTIATE_TEST_SUITE_P(Values, NewStampRefusalTest,
                         ::testing::Values(Refused_Value{914, "   ", "印章名不能为空"},
                                           Refused_Value{914, "已有", "印章库中已有同名印章"},
                                           Refused_Value{915, "1000000", "授权码超出范围"},
                                           Refused_Value{916, "9.9", "印章尺寸有误"},
                                           Refused_Value{916, "200.1", "印章尺寸有误"}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// A file the host cannot decode to its last pixel is refused when it is chosen, before the new
// stamp's values are asked: it would place no stamp at plot time.
TEST_F(StampDialogTest, AFileThatIsNoWholePictureAddsNoStamp) {
    host::plot::RegisterPlotCommands(*m_host);
    // The first 64 bytes of a PNG hold its signature and its complete header chunk, 33 bytes
    // together. A picture cut there still announces its size but has no whole pixel data; the
    // overwritten variant also keeps the original length.
    const std::string png = Read_Bytes(QUORLIN_FIXTURES "/seal_red.png");
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {{"text", "not a picture"},
                 {"empty", ""},
                 {"png cut after its header", png.substr(0, 64)},
                 {"png with its pixels overwritten", png.substr(0, 64) + std::string(png.size() - 64, 'x')},
                 {"jpeg header only", "\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00"},
                 {"bmp header only", "BM\x46\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00\x28\x00\x00\x00"
                                     "\x04\x00\x00\x00\x04\x00\x00\x00\x01\x00\x18\x00"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path file = m_dir / "seal.png";
        Write_Bytes(file, c.bytes);
        m_answers.PushFile(CString::FromUtf8(file.string()));
        m_answers.PushMessageBox(IDOK);
        // Emptied for each case, or the message of an earlier file would satisfy the check for
        // this one.
        m_boxes.clear();
        bool asked = false;
        // This dialog is not expected. Should it open, it is noted and cancelled, so the test
        // fails at the check below instead of waiting for input.
        ui::WhenModalShown([&](CDialog& d) {
            asked = true;
            ui::Click(d, IDCANCEL);
        });
        const std::string out = Run("TestAddStamp\n");
        EXPECT_TRUE(Box_Shown("印章图片读取有误 !"));
        EXPECT_FALSE(asked);
        EXPECT_NE(out.find("added 0"), std::string::npos);
        EXPECT_EQ(m_library.entries.GetSize(), 0);
    }
}

TEST_F(StampDialogTest, CancelAddsNothing) {
    m_answers.PushFile(Fixture("seal_red.png"));
    ui::WhenModalShown([](CDialog& d) {
        ui::SetText(d, IDC_STAMP_NAME, "A");
        ui::Click(d, IDCANCEL);
    });
    const std::string out = Run("TestAddStamp\n");
    EXPECT_NE(out.find("added 0"), std::string::npos);
    EXPECT_EQ(m_library.entries.GetSize(), 0);
}

TEST_F(StampDialogTest, SelectionChecksCodesAndStoresTheChoice) {
    // The six stamps cover the different cases: codes 1111 and 2222, a stamp for any kind, one
    // without a code, one that is switched off, and one of the unknown kind 9.
    Add("注册A", Registration_Seal, 1111);
    Add("通用", Any_Seal, 0);
    Add("出图A", Issue_Seal, 2222);
    Add("项目A", Project_Seal, 0);
    Add("停用", As_Built_Seal, 0, 0);
    Add("奇怪", 9, 0);
    m_settings.Registration_Stamp_On = 1;
    m_settings.Issue_Stamp_On = 1;
    m_settings.Project_Stamp_On = 1;
    m_settings.As_Built_Stamp_On = 1;
    // Issue and project start with a stored name, registration and as-built without one. Those two
    // end with the first stamp of their list.
    m_settings.Issue_Stamp_Name = CString("出图A");
    m_settings.Project_Stamp_Name = CString("项目A");
    // One answer is enough, because OK meets a wrong code just once below.
    m_answers.PushMessageBox(IDOK);

    std::string marks;
    ui::WhenModalShown([&](CDialog& d) {
        // Registration: its own stamp first, then the stamp of no particular kind.
        CString text;
        // The mark is read before anything is typed: with code 1111 required and the field empty,
        // it starts as "X".
        d.GetDlgItemText(IDC_SELECT_MARK_1, text);
        marks += text.ToUtf8() + ",";
        ui::SetText(d, IDC_SELECT_CODE_1, "1112");
        d.GetDlgItemText(IDC_SELECT_MARK_1, text);
        marks += text.ToUtf8() + ",";
        // The mark also changes colour with the code: red for 1112, which is wrong, and green for
        // 1111.
        ui::ControlColors colours;
        ui::GetControlColors(d, IDC_SELECT_MARK_1, colours);
        marks += colours.textColor == RGB(255, 0, 0) ? "red," : "other,";
        ui::SetText(d, IDC_SELECT_CODE_1, "1111");
        d.GetDlgItemText(IDC_SELECT_MARK_1, text);
        marks += text.ToUtf8() + ",";
        ui::GetControlColors(d, IDC_SELECT_MARK_1, colours);
        marks += colours.textColor == RGB(31, 127, 0) ? "green," : "other,";
        // The project stamp needs no code: its field is disabled.
        marks += d.GetDlgItem(IDC_SELECT_CODE_3)->IsWindowEnabled() ? "enabled," : "disabled,";
        // The issue stamp's code is wrong: OK stays open there.
        ui::SetText(d, IDC_SELECT_CODE_2, "9");
        // The code 9 does not match 2222, so this OK brings the message and the dialog stays. The
        // same click succeeds once the code is right.
        ui::Click(d, IDOK);
        marks += CDialog::TopModal() == &d ? "open," : "closed,";
        ui::SetText(d, IDC_SELECT_CODE_2, "2222");
        ui::Click(d, IDOK);
    });
    Dlg_Stamp_Select dialog;
    dialog.Fill_Stamp_Lists(m_library);
    // The registration list holds its own stamp and the one for any kind. The as-built list holds
    // just the latter, since its own stamp is switched off; the stamp of kind 9 is in neither.
    EXPECT_EQ(dialog.m_stamps[0].GetSize(), 2);
    EXPECT_EQ(dialog.m_stamps[3].GetSize(), 1);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(marks, "X,X,red,√,green,disabled,open,");
    EXPECT_TRUE(Box_Shown("出图章的授权码有误"));
    EXPECT_EQ(m_settings.Registration_Stamp_Name, CString("注册A"));
    EXPECT_EQ(m_settings.Issue_Stamp_Name, CString("出图A"));
    EXPECT_EQ(m_settings.Project_Stamp_Name, CString("项目A"));
    EXPECT_EQ(m_settings.As_Built_Stamp_Name, CString("通用"));
    EXPECT_EQ(m_settings.Registration_Stamp_On, 1);
    EXPECT_EQ(m_settings.As_Built_Stamp_On, 1);
}

// A wrong code keeps the dialog open and writes nothing: cancelled afterwards, the settings hold
// what they held before, also for the kinds checked above the wrong one.
TEST_F(StampDialogTest, AWrongCodeWritesNoKindBeforeTheDialogIsCancelled) {
    // Code 0 lets the registration stamp pass, so the issue code is the one mistake. Registration
    // stands above it, and a value written too early would show in its settings.
    Add("注册A", Registration_Seal, 0);
    Add("出图A", Issue_Seal, 2222);
    m_settings.Registration_Stamp_On = 0;
    m_settings.Registration_Stamp_Name = CString("旧注册章");
    m_settings.Issue_Stamp_On = 1;
    m_answers.PushMessageBox(IDOK);
    ui::WhenModalShown([&](CDialog& d) {
        // The check is switched on in the dialog while the setting is 0, so a stored 1 at the end
        // would betray a write.
        ui::SetCheck(d, IDC_SELECT_CHECK_1, true);
        ui::SetText(d, IDC_SELECT_CODE_2, "9");
        ui::Click(d, IDOK);
        ui::Click(d, IDCANCEL);
    });
    Dlg_Stamp_Select dialog;
    dialog.Fill_Stamp_Lists(m_library);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(Box_Shown("出图章的授权码有误"));
    EXPECT_EQ(m_settings.Registration_Stamp_Name, CString("旧注册章"));
    EXPECT_EQ(m_settings.Registration_Stamp_On, 0);
    EXPECT_TRUE(m_settings.Issue_Stamp_Name.IsEmpty());
}

TEST_F(StampDialogTest, KindsThatCannotBePlacedAreOfferedNowhereAndSwitchedOff) {
    Add("出图A", Issue_Seal, 0);
    // Both kinds start switched on, so the zeros at the end are the work of OK. Registration has a
    // place but no stamp in the library; issue has a stamp but no place.
    m_settings.Registration_Stamp_On = 1;
    m_settings.Issue_Stamp_On = 1;
    g_Test_Available = {1, 0, 1, 0};
    ui::WhenModalShown([&](CDialog& d) {
        EXPECT_EQ(ui::SavePng(d, (m_dir / "select.png").string()), "");
        // The refusal is compared word for word, including the numbers of the control and the
        // dialog, so renumbering either resource breaks this line.
        EXPECT_EQ(ui::Click(d, IDC_SELECT_CHECK_2), "control 943 of dialog 822 is disabled");
        ui::Click(d, IDOK);
    });
    const std::string out = Run("TestSelectStamps\n");
    // The result 1 is IDOK: the dialog can be confirmed even when no kind can be chosen.
    EXPECT_NE(out.find("result 1"), std::string::npos) << out;
    EXPECT_EQ(m_settings.Registration_Stamp_On, 0);
    EXPECT_EQ(m_settings.Issue_Stamp_On, 0);
    EXPECT_TRUE(std::filesystem::exists(m_dir / "select.png"));
}

TEST_F(StampDialogTest, NoticesNameWhatIsMissing) {
    Add("出图A", Issue_Seal, 0);
    // With just an issue stamp in the library, the notices differ: registration and as-built lack
    // a stamp, issue lacks a place in the frame, and project lacks both.
    g_Test_Available = {1, 0, 0, 1};
    std::array<CString, 4> notices;
    std::array<bool, 4> checks_enabled{};
    ui::WhenModalShown([&](CDialog& d) {
        const int ids[] = {IDC_SELECT_NOTICE_1, IDC_SELECT_NOTICE_2, IDC_SELECT_NOTICE_3,
                           IDC_SELECT_NOTICE_4};
        const int checks[] = {IDC_SELECT_CHECK_1, IDC_SELECT_CHECK_2, IDC_SELECT_CHECK_3, IDC_SELECT_CHECK_4};
        for (int k = 0; k < 4; ++k) {
            // The text is taken only from a visible notice. A hidden one leaves an empty string,
            // which fails the comparison below even if its text is right.
            if (d.GetDlgItem(ids[k])->IsWindowVisible())
                d.GetDlgItemText(ids[k], notices[static_cast<std::size_t>(k)]);
            checks_enabled[static_cast<std::size_t>(k)] = d.GetDlgItem(checks[k])->IsWindowEnabled();
        }
        ui::Click(d, IDCANCEL);
    });
    Dlg_Stamp_Select dialog;
    dialog.Fill_Stamp_Lists(m_library);
    dialog.m_available = g_Test_Available;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(notices[0], CString("印章库内无注册章"));
    EXPECT_EQ(notices[1], CString("所选图框未录入出图章位置"));
    EXPECT_EQ(notices[2], CString("印章库内无项目章，所选图框也未录入项目章位置"));
    EXPECT_EQ(notices[3], CString("印章库内无竣工章"));
    EXPECT_EQ(checks_enabled, (std::array<bool, 4>{false, false, false, false}));
}

} // namespace
