// Characters posted to the document window reach the command-line input; nothing else is taken.

#include "test_host.h"

#include "host/ed/doc_window.h"
#include "host/ed/input.h"

namespace {

class DocWindowTest : public EditorTest {
protected:
    // Reads one answer as a prompt would. The input must already hold the line end, which is why
    // each test sends one before calling this.
    std::string Answer() {
        host::InputToken token;
        m_host->processor().GetAnswer(CString("\n指定点："), false, token);
        return token.text.ToUtf8();
    }
};

TEST_F(DocWindowTest, APostedBackspaceErasesTheLastTypedCharacter) {
    m_host->processor().Type(CString("12,34S"));
    EXPECT_EQ(PostMessage(adsw_acadDocWnd(), WM_CHAR, VK_BACK, 0), TRUE);
    EXPECT_EQ(PostMessage(adsw_acadDocWnd(), WM_CHAR, L'\n', 0), TRUE);
    // The backspace took the S, and the posted line end finished the answer.
    EXPECT_EQ(Answer(), "12,34");
}

TEST_F(DocWindowTest, OnlyCharactersToTheDocumentWindowAreTaken) {
    m_host->processor().Type(CString("ab"));
    EXPECT_EQ(PostMessage(adsw_acadDocWnd(), WM_KEYDOWN, VK_BACK, 0), FALSE);
    EXPECT_EQ(PostMessage(adsw_acadDocWnd(), WM_CHAR, 0, 0), FALSE);
    // Not a real window: the value only has to differ from the document window's handle.
    HWND other = reinterpret_cast<HWND>(&m_host);
    EXPECT_EQ(PostMessage(other, WM_CHAR, VK_BACK, 0), FALSE);
    m_host->processor().Type(CString("\n"));
    // Both letters survive, so none of the refused messages erased anything.
    EXPECT_EQ(Answer(), "ab");
}

} // namespace
