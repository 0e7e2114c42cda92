// Each module's own resources: lookups by id through the current resource handle, the resource
// chain and the program; the switch around a dialog; a module that goes leaves the others whole.

#include "gui_test_env.h"

#include "host/gui/ac_extension_module.h"
#include "host/gui/cdialog.h"
#include "host/gui/icons.h"
#include "host/gui/module_instance.h"
#include "host/gui/mouse_input.h"
#include "res/resource.h"

#include <cstring>

using namespace host::gui;

// The handle AC_IMPLEMENT_EXTENSION_MODULE gives a plug-in; here the test program plays the module.
void* _hdllInstance = nullptr;

namespace {

int g_moduleA = 0;
int g_moduleB = 0;
void* const kModuleA = &g_moduleA;
void* const kModuleB = &g_moduleB;

// A module image holding one script: dialog 700 (as the program's sample) and dialog 9000, both
// captioned `caption`.
struct FakeImage {
    explicit FakeImage(const std::string& caption)
        : script("700 DIALOGEX 0,0,100,40\nCAPTION \"" + caption +
                 "\"\nBEGIN\n  DEFPUSHBUTTON \"OK\",1,10,10,40,14\nEND\n"
                 "9000 DIALOGEX 0,0,100,40\nCAPTION \"" +
                 caption + "\"\nBEGIN\n  DEFPUSHBUTTON \"OK\",1,10,10,40,14\nEND\n"),
          file{"m.rc", reinterpret_cast<const unsigned char*>(script.data()), script.size()}, files{&file,
                                                                                                    1} {}
    ModuleResourceImage Image() const { return {&files, "m.rc"}; }
    std::string script;
    EmbeddedFile file;
    EmbeddedFileSet files;
};

std::string Caption(int id) {
    const DialogTemplate* dialog = FindDialog(id);
    return dialog != nullptr ? dialog->caption : std::string("(none)");
}

class ModuleResourcesTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        std::string error;
        ASSERT_TRUE(AttachModuleResources(kModuleA, a.Image(), &error)) << error;
        ASSERT_TRUE(AttachModuleResources(kModuleB, b.Image(), &error)) << error;
    }
    void TearDown() override {
        DetachModuleResources(kModuleA);
        DetachModuleResources(kModuleB);
        AfxSetResourceHandle(nullptr);
        GuiTest::TearDown();
    }
    FakeImage a{"模块甲"};
    FakeImage b{"模块乙"};
};

} // namespace

TEST_F(ModuleResourcesTest, TheCurrentModuleComesFirstThenTheChainThenTheProgram) {
    EXPECT_EQ(AfxGetResourceHandle(), AfxGetInstanceHandle());
    EXPECT_EQ(Caption(9000), "(none)"); // neither module is in the chain yet
    JoinResourceChain(kModuleB);
    JoinResourceChain(kModuleA);
    EXPECT_EQ(Caption(9000), "模块乙");           // chain order: first joined first
    EXPECT_EQ(Caption(IDD_SAMPLE), "样例对话框"); // the current handle (the program's) comes first
    {
        const CAcModuleResourceOverride resources(kModuleA);
        EXPECT_EQ(AfxGetResourceHandle(), kModuleA);
        EXPECT_EQ(Caption(IDD_SAMPLE), "模块甲");
        EXPECT_EQ(Caption(9000), "模块甲");
        EXPECT_EQ(Caption(IDD_SMALL), "修改文件名"); // only the program has it
        EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(IDD_SMALL), RT_DIALOG), AfxGetInstanceHandle());
    }
    EXPECT_EQ(AfxGetResourceHandle(), AfxGetInstanceHandle());
    LeaveResourceChain(kModuleB);
    LeaveResourceChain(kModuleA);
    EXPECT_EQ(Caption(9000), "(none)");
}

TEST_F(ModuleResourcesTest, EachModuleShowsItsOwnDialogOfTheSameNumber) {
    for (void* module : {kModuleA, kModuleB}) {
        const CAcModuleResourceOverride resources(module);
        CDialog dialog(9000);
        ASSERT_TRUE(dialog.Create(9000, nullptr));
        CString caption;
        dialog.GetWindowText(caption);
        EXPECT_EQ(caption.ToUtf8(), module == kModuleA ? "模块甲" : "模块乙");
        dialog.DestroyWindow();
    }
}

TEST_F(ModuleResourcesTest, AModuleThatGoesLeavesTheOthersWhole) {
    JoinResourceChain(kModuleA);
    JoinResourceChain(kModuleB);
    AfxSetResourceHandle(kModuleA);
    DetachModuleResources(kModuleA);
    // Its handle is no longer current, and lookups find the other module's dialogs.
    EXPECT_EQ(AfxGetResourceHandle(), AfxGetInstanceHandle());
    EXPECT_EQ(ResourcesOf(kModuleA), nullptr);
    EXPECT_EQ(Caption(9000), "模块乙");
    const CAcModuleResourceOverride resources(kModuleB);
    EXPECT_EQ(Caption(IDD_SAMPLE), "模块乙");
    LeaveResourceChain(kModuleB);
}

TEST_F(ModuleResourcesTest, TheExtensionModuleRecordsTheHandlesAndJoinsTheChainOnce) {
    CAcExtensionModule extension;
    EXPECT_TRUE(extension.AttachInstance(kModuleA));
    EXPECT_FALSE(extension.Attach(kModuleA)); // the first attach only
    EXPECT_EQ(extension.ModuleResourceInstance(), kModuleA);
    EXPECT_EQ(extension.DefaultResourceInstance(), AfxGetInstanceHandle());
    EXPECT_EQ(CAcModuleResourceOverride::ResourceInstance(), kModuleA);
    EXPECT_EQ(Caption(9000), "模块甲");
    {
        const CAcModuleResourceOverride resources; // the module's own, through _hdllInstance
        EXPECT_EQ(AfxGetResourceHandle(), kModuleA);
    }
    extension.DetachInstance();
    EXPECT_FALSE(extension.Attached());
    EXPECT_EQ(Caption(9000), "(none)");
    EXPECT_EQ(_hdllInstance, nullptr);
}

TEST_F(ModuleResourcesTest, ImagesComeFromTheModuleTheHandleNames) {
    // The program's cursor and icon are not the modules': an explicit handle searches only its module.
    EXPECT_NE(LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(IDC_HAND_CURSOR)), nullptr);
    EXPECT_EQ(LoadCursor(kModuleA, MAKEINTRESOURCE(IDC_HAND_CURSOR)), nullptr);
    EXPECT_EQ(ModuleFileData(kModuleA, ResourceType::Icon, IDI_LOGO), nullptr);
    EXPECT_NE(ModuleFileData(nullptr, ResourceType::Icon, IDI_LOGO), nullptr);
}

TEST_F(ModuleResourcesTest, AnUnreadableScriptGivesTheModuleNoResourcesAndSaysWhy) {
    FakeImage broken("x");
    broken.script = "700 DIALOGEX 0,0,1,1\nBEGIN\n  LTEXT \"x\" 1,0,0,1,1\nEND\n";
    broken.file.data = reinterpret_cast<const unsigned char*>(broken.script.data());
    broken.file.size = broken.script.size();
    std::string error;
    EXPECT_FALSE(AttachModuleResources(kModuleA, broken.Image(), &error));
    EXPECT_EQ(error, "m.rc:3: expected \",\", found \"1\"");
    EXPECT_EQ(ResourcesOf(kModuleA), nullptr);
    EXPECT_NE(ResourcesOf(kModuleB), nullptr);
}
