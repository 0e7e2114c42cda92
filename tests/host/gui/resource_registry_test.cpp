// The registry of embedded resources: lookups by type and id, missing files, failed loads.

#include "gui_test_env.h"

#include "res/resource.h"

using namespace host::gui;
using RegistryTest = GuiTest;

TEST_F(RegistryTest, FindsResourcesByTypeAndId) {
    // The registry used here is the program's own, which must already be loaded when the test body
    // starts; the assertion guards the dereference below.
    ASSERT_NE(ResourcesOf(ProgramInstance()), nullptr);
    const ResourceRegistry& r = *ResourcesOf(ProgramInstance());
    ASSERT_NE(r.Dialog(IDD_SAMPLE), nullptr);
    EXPECT_EQ(r.Dialog(IDD_SMALL)->caption, "修改文件名");
    EXPECT_EQ(r.Dialog(IDR_SAMPLE_MENU), nullptr); // ids repeat across types
    ASSERT_NE(r.Menu(IDR_SAMPLE_MENU), nullptr);
    EXPECT_EQ(r.Menu(IDR_SAMPLE_MENU)->items[0].children[2].text, "目录导出至Excel");
    ASSERT_NE(r.FileData(ResourceType::Icon, IDI_LOGO), nullptr);
    // A PNG file starts with one non-text byte followed by the letters "PNG", hence the offset 1.
    EXPECT_EQ(r.FileData(ResourceType::Icon, IDI_LOGO)->substr(1, 3), "PNG");
    EXPECT_NE(r.FileData(ResourceType::Bitmap, IDB_LOGO), nullptr);
    EXPECT_EQ(r.FileData(ResourceType::Bitmap, IDB_MISSING), nullptr); // named file absent: empty
    EXPECT_EQ(r.Define("IDC_LIST"), 1164);
}

TEST_F(RegistryTest, AFailedLoadKeepsTheOldContentAndSaysWhy) {
    const std::map<std::string, std::string> files = {
        {"bad.rc", "1 DIALOGEX 0,0,1,1\nBEGIN\n  LTEXT \"x\" 1,0,0,1,1\nEND\n"}};
    std::string error;
    ResourceRegistry registry;
    ASSERT_TRUE(registry.Load(quorlin_gui_test_resources, "sample.rc", &error)) << error;
    const bool loaded = registry.Load(
        [&](std::string_view name) -> std::optional<std::string> {
            // The map is keyed by std::string and cannot be searched with a string_view, so the
            // name is copied.
            const auto it = files.find(std::string(name));
            return it == files.end() ? std::nullopt : std::optional<std::string>(it->second);
        },
        "bad.rc", &error);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(error, "bad.rc:3: expected \",\", found \"1\"");
    // The dialog from the first successful load is still there, so a failed load must not clear
    // the registry before parsing succeeds.
    EXPECT_NE(registry.Dialog(IDD_SAMPLE), nullptr);
    EXPECT_FALSE(registry.Load(quorlin_gui_test_resources, "none.rc", &error));
    EXPECT_EQ(error, "resource script \"none.rc\" not found");
}
