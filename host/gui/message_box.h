#pragma once
// Message boxes and the answers a script gives in console mode.
//
// Every box writes its caption and text to the log sink (the console host prints them on its
// command line). With a ScriptAnswers provider installed (console mode) the provider answers;
// when it has no answer the box fails plainly: it logs which box went unanswered and returns 0.
// Without a provider a real Qt message box runs, centred on its owner, with the Chinese button
// texts of the platform ("确定", "取消", "是(Y)", "否(N)", "中止(A)", "重试(R)", "忽略(I)").

#include "host/base/cstring.h"
#include "host/base/win_types.h"
#include "host/gui/window_messages.h"

#include <deque>
#include <functional>
#include <optional>
#include <vector>

class CWnd;

inline constexpr UINT MB_OK = 0x00000000;
inline constexpr UINT MB_OKCANCEL = 0x00000001;
inline constexpr UINT MB_ABORTRETRYIGNORE = 0x00000002;
inline constexpr UINT MB_YESNOCANCEL = 0x00000003;
inline constexpr UINT MB_YESNO = 0x00000004;
inline constexpr UINT MB_RETRYCANCEL = 0x00000005;
inline constexpr UINT MB_TYPEMASK = 0x0000000F;
inline constexpr UINT MB_ICONHAND = 0x00000010;
inline constexpr UINT MB_ICONERROR = MB_ICONHAND;
inline constexpr UINT MB_ICONSTOP = MB_ICONHAND;
inline constexpr UINT MB_ICONQUESTION = 0x00000020;
inline constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
inline constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
inline constexpr UINT MB_ICONASTERISK = 0x00000040;
inline constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
inline constexpr UINT MB_ICONMASK = 0x000000F0;
inline constexpr UINT MB_DEFBUTTON1 = 0x00000000;
inline constexpr UINT MB_DEFBUTTON2 = 0x00000100;
inline constexpr UINT MB_DEFBUTTON3 = 0x00000200;
inline constexpr UINT MB_APPLMODAL = 0x00000000;
inline constexpr UINT MB_SYSTEMMODAL = 0x00001000;
inline constexpr UINT MB_TASKMODAL = 0x00002000;
inline constexpr UINT MB_SETFOREGROUND = 0x00010000;
inline constexpr UINT MB_TOPMOST = 0x00040000;

namespace host::gui {

// What a box asked.
struct MessageBoxRequest {
    CString caption;
    CString text;
    UINT type = MB_OK;
};

// Answers for boxes and common dialogs in console mode; the console host implements one from its
// script. Each member answers nullopt when the script has no answer waiting.
class ScriptAnswers {
public:
    virtual ~ScriptAnswers() = default;
    // IDOK, IDYES, IDNO, IDCANCEL ...
    virtual std::optional<int> AnswerMessageBox(const MessageBoxRequest& box) = 0;
    // A path (or several, separated by "\n"), or an empty string for Cancel.
    virtual std::optional<CString> AnswerFileDialog(const CString& title, bool save) = 0;
    // A folder, or an empty string for Cancel; by default the file-dialog answer.
    virtual std::optional<CString> AnswerFolderDialog(const CString& title) {
        return AnswerFileDialog(title, false);
    }
    // A colour (COLORREF), or -1 for Cancel.
    virtual std::optional<long long> AnswerColorDialog(COLORREF) { return std::nullopt; }
    // The command id chosen from a popup menu, or 0 to dismiss it. `items` lists the menu's
    // choosable ids and texts ("32786 按A4标准统计纸张数").
    virtual std::optional<int> AnswerPopupMenu(const std::vector<CString>&) { return std::nullopt; }
    // A PNG file that the box about to be answered is drawn into first (as it would show), taken
    // once; nullopt when no picture is wanted.
    virtual std::optional<CString> TakeMessageBoxPicture() { return std::nullopt; }
};

// A queue of answers given in advance: the simplest provider, for tests and plain scripts.
class QueuedAnswers : public ScriptAnswers {
public:
    void PushMessageBox(int answer) { m_boxes.push_back(answer); }
    void PushFile(const CString& path) { m_files.push_back(path); }
    void PushColor(long long color) { m_colors.push_back(color); }
    void PushMenu(int id) { m_menus.push_back(id); }
    std::optional<int> AnswerMessageBox(const MessageBoxRequest& box) override;
    std::optional<CString> AnswerFileDialog(const CString& title, bool save) override;
    std::optional<long long> AnswerColorDialog(COLORREF initial) override;
    std::optional<int> AnswerPopupMenu(const std::vector<CString>& items) override;
    bool Empty() const { return m_boxes.empty() && m_files.empty() && m_colors.empty() && m_menus.empty(); }

private:
    std::deque<int> m_boxes;
    std::deque<CString> m_files;
    std::deque<long long> m_colors;
    std::deque<int> m_menus;
};

// Installs the console-mode provider (nullptr: windowed mode, real boxes). Not owned.
void SetScriptAnswers(ScriptAnswers* answers);
ScriptAnswers* GetScriptAnswers();

// Where box captions and texts are written; each call is one line.
using LogSink = std::function<void(const CString& line)>;
void SetLogSink(LogSink sink);
void Log(const CString& line);

// The caption of the framework's own boxes (data-exchange failures).
CString FrameworkCaption();

// Shows a box owned by `owner` (may be null) and answers the button chosen, or 0 on failure.
int ShowMessageBox(CWnd* owner, const CString& text, const CString& caption, UINT type);

} // namespace host::gui

int AfxMessageBox(LPCTSTR text, UINT type = MB_OK, UINT helpId = 0);
int AfxMessageBox(const CString& text, UINT type = MB_OK, UINT helpId = 0);
int MessageBox(HWND owner, LPCTSTR text, LPCTSTR caption, UINT type);
