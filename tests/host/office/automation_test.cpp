/*
 * Drives the spreadsheet automation objects as a COM client does, by dispatch id through
 * IDispatch::Invoke, and checks what reaches the disk when the application is made visible. Call
 * packs the arguments and gathers the outcome, Get narrows that to an object property, and
 * Open_Sheet chains both from a ProgID down to a new book's first sheet. The tests then set a name
 * or values, put kApplication_Visible, and inspect the temporary folder that the base fixture
 * provides. Which applications count as installed outlives a test, so the fixture sets it back
 * afterwards.
 */
#include "host/office/excel_objects.h"
#include "host/office/ole_dispatch_driver.h"
#include "host/office/spreadsheet_application.h"

#include "tests/host/office/office_test_support.h"
#include "tests/support/unprivileged.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <vector>

using namespace host::office::dispid;

namespace {

// The variant owns the BSTR. Passing it to Call hands that ownership over, so a value made here
// serves for one call.
VARIANT Text(const wchar_t* text) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(text);
    return v;
}

VARIANT Number(LONG value) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = value;
    return v;
}

// Nothing here clears value: an object in it carries a reference that the receiver must take over,
// as Get's callers and Open_Sheet do by wrapping it in a COleDispatchDriver.
struct Invoke_Result {
    HRESULT hr = S_OK;
    VARIANT value{};
    CString error;
};

// Calls a member with the arguments first to last (freed afterwards).
Invoke_Result Call(IDispatch* object, DISPID member, WORD flags, std::vector<VARIANT> arguments = {}) {
    // Invoke expects the last argument first: for A1, C1 the array starts with C1. The copy is
    // shallow, so both vectors point at the same strings and only one of them may be cleared.
    std::vector<VARIANT> reversed(arguments.rbegin(), arguments.rend());
    // A property put has to name its new value with this id; gets and method calls pass no named
    // arguments.
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params{reversed.data(), flags == DISPATCH_PROPERTYPUT ? &named : nullptr,
                      static_cast<UINT>(reversed.size()), flags == DISPATCH_PROPERTYPUT ? 1u : 0u};
    Invoke_Result result;
    VariantInit(&result.value);
    EXCEPINFO exception{};
    result.hr = object->Invoke(member, flags, &params, &result.value, &exception, nullptr);
    if (exception.bstrDescription != nullptr)
        result.error = CString(exception.bstrDescription);
    // The strings in EXCEPINFO belong to the caller once Invoke returns. SysFreeString accepts
    // null, so a successful call needs no branch.
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrSource);
    for (VARIANT& argument : arguments)
        VariantClear(&argument);
    return result;
}

// Returns null when the result is not an object; a failed call is also recorded as a test failure
// with the server's own words. The caller receives the reference.
IDispatch* Get(IDispatch* object, DISPID member, std::vector<VARIANT> arguments = {}) {
    Invoke_Result result = Call(object, member, DISPATCH_PROPERTYGET, std::move(arguments));
    EXPECT_EQ(result.hr, S_OK) << result.error.ToUtf8();
    return result.value.vt == VT_DISPATCH ? result.value.pdispVal : nullptr;
}

class SpreadsheetAutomation : public Office_Test {
protected:
    // Runs after a failed assertion too, so a test that switched an application off cannot make
    // the next one fail.
    void TearDown() override {
        host::office::SetApplicationInstalled(CString("Excel.Application"), true);
        host::office::SetApplicationInstalled(CString("Ket.Application"), true);
        Office_Test::TearDown();
    }

    // A new book's first sheet, and its application.
    void Open_Sheet(COleDispatchDriver& application, COleDispatchDriver& sheet, const wchar_t* prog_id) {
        // The ASSERT macros need a function returning void, which is why both objects come back
        // through reference parameters.
        ASSERT_TRUE(application.CreateDispatch(prog_id));
        COleDispatchDriver books(Get(application.m_lpDispatch, kApplication_Workbooks));
        // Automation passes an omitted optional argument as this error value, so Add is called as
        // if without a template.
        VARIANT missing;
        VariantInit(&missing);
        missing.vt = VT_ERROR;
        missing.scode = DISP_E_PARAMNOTFOUND;
        Invoke_Result added = Call(books.m_lpDispatch, kWorkbooks_Add, DISPATCH_METHOD, {missing});
        ASSERT_EQ(added.value.vt, VT_DISPATCH);
        COleDispatchDriver book(added.value.pdispVal);
        COleDispatchDriver sheets(Get(book.m_lpDispatch, kWorkbook_Worksheets));
        VARIANT one;
        VariantInit(&one);
        one.vt = VT_I2;
        one.iVal = 1;
        // The drivers for the collection and the book release their references on return, so the
        // sheet has to keep working on its own.
        sheet.AttachDispatch(Get(sheets.m_lpDispatch, kWorksheets_Item, {one}));
    }
};

TEST_F(SpreadsheetAutomation, EitherApplicationStartsAndNoneWhenBothAreMissing) {
    COleDispatchDriver application;
    // Both spreadsheet applications count as installed here, so it is the ProgID itself that is
    // refused.
    EXPECT_FALSE(application.CreateDispatch(L"Word.Application"));
    host::office::SetApplicationInstalled(CString("Excel.Application"), false);
    EXPECT_FALSE(application.CreateDispatch(L"Excel.Application"));
    EXPECT_TRUE(application.CreateDispatch(L"Ket.Application"));
    host::office::SetApplicationInstalled(CString("Ket.Application"), false);
    COleDispatchDriver other;
    // A junk, non-null start value shows that a failed creation writes null to the output pointer.
    IDispatch* none = reinterpret_cast<IDispatch*>(1);
    EXPECT_EQ(CreateDispatchFromProgID(L"Ket.Application", &none), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(none, nullptr);
}

TEST_F(SpreadsheetAutomation, ShowingWritesANewFileAndTheConsoleLogNamesIt) {
    COleDispatchDriver application;
    COleDispatchDriver sheet;
    Open_Sheet(application, sheet, L"Excel.Application");
    // The sheet's name is also what the book's file is named after when it is shown.
    ASSERT_EQ(Call(sheet.m_lpDispatch, kWorksheet_Name, DISPATCH_PROPERTYPUT, {Text(L"文件清单")}).hr, S_OK);
    COleDispatchDriver range(Get(sheet.m_lpDispatch, kWorksheet_Range, {Text(L"A1"), Text(L"C1")}));
    EXPECT_EQ(Call(range.m_lpDispatch, kRange_Merge, DISPATCH_METHOD, {Number(0)}).hr, S_OK);
    EXPECT_EQ(Call(range.m_lpDispatch, kRange_Value2, DISPATCH_PROPERTYPUT, {Text(L"标题")}).hr, S_OK);
    COleDispatchDriver font(Get(range.m_lpDispatch, kRange_Font));
    EXPECT_EQ(Call(font.m_lpDispatch, kColor, DISPATCH_PROPERTYPUT, {Number(255)}).hr, S_OK);
    // Rows count from 1, so A0 is no cell. The message must quote the address, or the user could
    // not tell which one failed.
    Invoke_Result bad_address =
        Call(sheet.m_lpDispatch, kWorksheet_Range, DISPATCH_PROPERTYGET, {Text(L"A0")});
    EXPECT_EQ(bad_address.hr, DISP_E_EXCEPTION);
    EXPECT_NE(bad_address.error.Find(L"A0"), -1);
    // A name the application refuses, and a formula over several cells, fail in words.
    EXPECT_EQ(Call(sheet.m_lpDispatch, kWorksheet_Name, DISPATCH_PROPERTYPUT, {Text(L"a/b")}).hr,
              DISP_E_EXCEPTION);
    EXPECT_EQ(Call(range.m_lpDispatch, kRange_Formula, DISPATCH_PROPERTYPUT, {Text(L"=1+1")}).hr,
              DISP_E_EXCEPTION);

    VARIANT yes;
    VariantInit(&yes);
    yes.vt = VT_BOOL;
    yes.boolVal = VARIANT_TRUE;
    // This put is what saves the book: one .xlsx is found right after it.
    ASSERT_EQ(Call(application.m_lpDispatch, kApplication_Visible, DISPATCH_PROPERTYPUT, {yes}).hr, S_OK);
    ASSERT_EQ(Books().size(), 1u);
    std::string book = Books()[0];
    EXPECT_EQ(std::filesystem::path(book).filename().string(), "文件清单.xlsx");
    // In a folder of its own in the temporary folder, which only this user may enter.
    const std::filesystem::path folder = std::filesystem::path(book).parent_path();
    EXPECT_EQ(folder.parent_path(), dir_);
    struct stat info {};
    // lstat looks at the entry itself, so a link to a folder would not pass as the folder.
    ASSERT_EQ(lstat(folder.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_FALSE(host::office::ShownBookPaths().empty());
    // Compares the last entry only, so books shown earlier in the same process do not matter.
    EXPECT_EQ(host::office::ShownBookPaths().back().ToUtf8(), book);
    ASSERT_EQ(open_log_.size(), 1u);
    EXPECT_NE(open_log_[0].find(book), std::string::npos) << open_log_[0];
    // Showing again writes nothing new; a second book of the same name gets a new file.
    ASSERT_EQ(Call(application.m_lpDispatch, kApplication_Visible, DISPATCH_PROPERTYPUT, {yes}).hr, S_OK);
    EXPECT_EQ(Books().size(), 1u);
    COleDispatchDriver second_application;
    COleDispatchDriver second_sheet;
    // The second book comes from the other application yet lands in the same folder, so the
    // numbering covers both.
    Open_Sheet(second_application, second_sheet, L"Ket.Application");
    Call(second_sheet.m_lpDispatch, kWorksheet_Name, DISPATCH_PROPERTYPUT, {Text(L"文件清单")});
    ASSERT_EQ(Call(second_application.m_lpDispatch, kApplication_Visible, DISPATCH_PROPERTYPUT, {yes}).hr,
              S_OK);
    EXPECT_TRUE(std::filesystem::exists(folder / "文件清单(2).xlsx"));
}

TEST_F(SpreadsheetAutomation, ALinkPlantedWhereABookWouldGoIsNeverFollowed) {
    // The temporary folder is shared and sticky as /tmp is; another user left links there named as
    // the books are, one pointing nowhere yet, one at a file of the user's.
    ASSERT_EQ(chmod(dir_.c_str(), 01777), 0);
    const std::filesystem::path precious = dir_ / "precious.txt";
    std::ofstream(precious) << "old";
    // Anyone may write this file, so permissions would not stop a write through the link; its text
    // survives only if the link is not followed.
    chmod(precious.c_str(), 0666);
    const std::filesystem::path planted = dir_ / "planted.xlsx";
    // The target does not exist, so creating a file through this link would make planted.xlsx
    // appear.
    ASSERT_EQ(symlink(planted.c_str(), (dir_ / "文件清单.xlsx").c_str()), 0);
    ASSERT_EQ(symlink(precious.c_str(), (dir_ / "纸张统计.xlsx").c_str()), 0);
    // Only root can give the links to another user. lchown changes the link itself, where chown
    // would change what it points to.
    if (geteuid() == 0) {
        lchown((dir_ / "文件清单.xlsx").c_str(), quorlin::test::NobodyId - 1, quorlin::test::NobodyId - 1);
        lchown((dir_ / "纸张统计.xlsx").c_str(), quorlin::test::NobodyId - 1, quorlin::test::NobodyId - 1);
    }
    // True when the show succeeded and the last shown path is a regular file exactly two levels
    // below the temporary folder: dir_, the book's own folder, then the file.
    const auto show = [this](const wchar_t* name) {
        COleDispatchDriver application;
        COleDispatchDriver sheet;
        Open_Sheet(application, sheet, L"Excel.Application");
        Call(sheet.m_lpDispatch, kWorksheet_Name, DISPATCH_PROPERTYPUT, {Text(name)});
        VARIANT yes;
        VariantInit(&yes);
        yes.vt = VT_BOOL;
        yes.boolVal = VARIANT_TRUE;
        const Invoke_Result shown =
            Call(application.m_lpDispatch, kApplication_Visible, DISPATCH_PROPERTYPUT, {yes});
        const std::string path = host::office::ShownBookPaths().back().ToUtf8();
        return shown.hr == S_OK && std::filesystem::path(path).parent_path().parent_path() == dir_ &&
               std::filesystem::is_regular_file(path);
    };
    EXPECT_TRUE(show(L"文件清单"));
    EXPECT_TRUE(quorlin::test::RunUnprivileged([&] { return show(L"纸张统计") && show(L"文件清单"); }));
    // symlink_status does not follow links, so even a dangling link at this path would count as
    // existing.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(planted)));
    std::ifstream in(precious);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
}

TEST_F(SpreadsheetAutomation, AFolderThatCannotBeWrittenFailsTheShowInWords) {
    COleDispatchDriver application;
    COleDispatchDriver sheet;
    Open_Sheet(application, sheet, L"Excel.Application");
    COleDispatchDriver range(Get(sheet.m_lpDispatch, kWorksheet_Range, {Text(L"B2"), Text(L"B2")}));
    Call(range.m_lpDispatch, kRange_Value2, DISPATCH_PROPERTYPUT, {Number(5)});
    // Without write permission no folder can be made in here. Root is not bound by mode bits,
    // hence the unprivileged run below.
    ASSERT_EQ(chmod(dir_.c_str(), 0555), 0);
    IDispatch* object = application.m_lpDispatch;
    std::string folder = dir_.string();
    // The callback hands back a single bool, so the result code and both parts of the message are
    // checked inside it.
    bool refused = quorlin::test::RunUnprivileged([object, folder] {
        VARIANT yes;
        VariantInit(&yes);
        yes.vt = VT_BOOL;
        yes.boolVal = VARIANT_TRUE;
        Invoke_Result result = Call(object, kApplication_Visible, DISPATCH_PROPERTYPUT, {yes});
        std::string error = result.error.ToUtf8();
        return result.hr == DISP_E_EXCEPTION && error.find("电子表格无法保存") != std::string::npos &&
               error.find(folder) != std::string::npos;
    });
    EXPECT_TRUE(refused);
    // Gives write access back for the clean-up. The base TearDown also adds the owner's rights,
    // which covers a test that stops early.
    chmod(dir_.c_str(), 0755);
}

} // namespace
