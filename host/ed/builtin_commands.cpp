/*
 * Implements the editor's built-in commands for creating, opening, saving and closing drawings,
 * ending the session, help, the top view and the MENUBAR variable. RegisterBuiltinCommands puts
 * them in the command stack; from there each runs against the current EditorHost and its
 * documents. File names come from a dialog callback or the command line, and both saving commands
 * end in SaveDrawing. Failures to open, save or set MENUBAR are written to the command line and
 * marked on the command processor.
 */
#include "host/ed/builtin_commands.h"

#include "host/db/database.h"
#include "host/db/dxf/dxf_file.h"
#include "host/ed/editor_host.h"
#include "host/ed/help.h"
#include "host/ed/menu_commands.h"
#include "host/ed/prompts.h"
#include "host/os/path.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace host {

namespace {

constexpr size_t kPathChars = 1024;

// Needs a current EditorHost, as the pointer is dereferenced without a test.
EditorHost& Host() {
    return *EditorHost::Current();
}

// Holds the window's file dialog callback. It stays empty until SetDrawingFileQuestion is called,
// and the command line is used meanwhile.
DrawingFileQuestion& FileQuestion() {
    static DrawingFileQuestion question;
    return question;
}

// A file name from the command line (spaces allowed); false on Enter or cancel.
bool AskFileName(const char* prompt, CString& fileName) {
    ACHAR buffer[kPathChars];
    if (acedGetString(1, CString(prompt), buffer, kPathChars) != RTNORM)
        return false;
    fileName = CString(buffer);
    // Blanks go first so that quotes around a pasted path are at the ends when the next call
    // strips them. Input of blanks or a bare pair of quotes ends up empty and counts as no answer.
    fileName.Trim();
    fileName.Trim(L'"');
    return !fileName.IsEmpty();
}

// A drawing's file: in the window's file dialog while FILEDIA is 1, else on the command line.
bool AskDrawingFile(const char* title, const CString& proposed, bool save, const char* prompt,
                    CString& fileName) {
    const std::optional<SysVarValue> filedia = Host().sysVars().Get(CString("FILEDIA"));
    // The dialog needs a callback and a FILEDIA that exists, is an integer and isn't 0; otherwise
    // the name is typed.
    const bool dialog =
        FileQuestion() && filedia && std::holds_alternative<int>(*filedia) && std::get<int>(*filedia) != 0;
    if (!dialog)
        return AskFileName(prompt, fileName);
    const std::optional<CString> chosen = FileQuestion()(CString(title), proposed, save);
    // A cancelled dialog ends the question; it doesn't fall back to the command line.
    if (!chosen || chosen->IsEmpty())
        return false;
    fileName = *chosen;
    return true;
}

} // namespace

// Prefers the DXF reader's own message and uses the status text only when there is none. That
// message is shared state, so call this straight after the failed open.
CString OpenFailure(const CString& fileName, Acad::ErrorStatus status) {
    const std::string& message = host::dxf::LastDxfError();
    if (!message.empty())
        return CString::FromUtf8("无法打开图形：" + message);
    CString line;
    line.Format(CString("无法打开“%s”：%s。"), fileName, acadErrorStatusText(status));
    return line;
}

void SetDrawingFileQuestion(DrawingFileQuestion question) {
    FileQuestion() = std::move(question);
}

bool SaveDrawing(AcApDocument& doc, const CString& fileName) {
    EditorHost& host = Host();
    // A relative name is taken in the drawing's folder (DWGPREFIX), else in the working folder.
    CString target = fileName;
    if (!host::os::IsAbsolutePath(target)) {
        // The error code overload doesn't throw; if the working folder can't be read it gives an
        // empty path.
        std::error_code ec;
        const CString folder = doc.NeverSaved()
                                   ? CString::FromUtf8(std::filesystem::current_path(ec).string())
                                   : host::os::FolderOf(CString(doc.fileName()));
        target = host::os::PathJoin(folder, target);
    }
    const Acad::ErrorStatus status = doc.database()->saveAs(target);
    if (status != Acad::eOk) {
        const std::string& message = host::dxf::LastDxfError();
        CString line;
        if (!message.empty())
            line = CString::FromUtf8("\n无法保存图形：" + message);
        else
            line.Format(CString("\n无法保存“%s”：%s。"), target, acadErrorStatusText(status));
        host.commandLine().Write(line);
        // Returns before the document is renamed or marked saved, so after a failed save it keeps
        // its old name and its unsaved state.
        host.processor().MarkFailed();
        return false;
    }
    doc.SetFileName(target); // DWGPREFIX and DWGNAME follow
    doc.MarkSaved();
    CString saved;
    saved.Format(CString("\n已保存“%s”。"), target);
    host.commandLine().Write(saved);
    // What the file could not hold (entities without a DXF writer) is said, one line each.
    const std::string& warnings = host::dxf::LastDxfWarnings();
    // Splits the warnings at line breaks. For "a\nb" the first pass writes "a" and sets end to 1;
    // the second starts at 2, finds no break, and min brings end to 3, the length. Empty text or a
    // final break adds no blank line.
    for (std::size_t start = 0, end = 0; start < warnings.size(); start = end + 1) {
        end = std::min(warnings.find('\n', start), warnings.size());
        host.commandLine().Write(CString::FromUtf8("\n" + warnings.substr(start, end - start)));
    }
    return true;
}

namespace {

void CmdSaveAs() {
    AcApDocument* doc = Host().documents().curDocument();
    CString fileName;
    if (doc == nullptr ||
        !AskDrawingFile("图形另存为", CString(doc->fileName()), true, "\n输入文件名: ", fileName))
        return;
    SaveDrawing(*doc, fileName);
}

void CmdQSave() {
    AcApDocument* doc = Host().documents().curDocument();
    if (doc == nullptr)
        return;
    // A drawing without a file of its own has to be given a name first.
    if (doc->NeverSaved())
        CmdSaveAs();
    else
        SaveDrawing(*doc, CString(doc->fileName()));
}

// In single-document mode the current drawing gives way to `opened` once the person let it go.
void NewOrOpen(const std::function<AcApDocument*()>& open) {
    AcApDocManager& documents = Host().documents();
    AcApDocument* current = documents.SingleDocument() ? documents.curDocument() : nullptr;
    // Asked before anything is opened, so a refusal leaves the session as it was.
    if (current != nullptr && !documents.MayDrop(*current))
        return;
    // The old drawing closes only once the new one exists; a failed open therefore keeps it.
    // Outside single-document mode current is null and nothing closes.
    if (open() != nullptr && current != nullptr)
        documents.closeDocument(current);
}

void CmdNew() {
    NewOrOpen([]() { return Host().documents().New(); });
}

void CmdOpen() {
    EditorHost& host = Host();
    CString fileName;
    // The dialog starts in the current drawing's folder (the working folder for one never saved).
    const AcApDocument* current = host.documents().curDocument();
    const CString folder =
        current != nullptr && !current->NeverSaved()
            ? host::os::PathJoin(host::os::FolderOf(CString(current->fileName())), CString())
            : CString();
    if (!AskDrawingFile("选择文件", folder, false, "\n输入要打开的图形文件名: ", fileName))
        return;
    // NewOrOpen calls this before it returns, so capturing the locals by reference holds. A null
    // result tells it to keep the current drawing.
    NewOrOpen([&]() {
        Acad::ErrorStatus status = Acad::eOk;
        AcApDocument* opened = host.documents().Open(fileName, status);
        if (opened == nullptr) {
            host.commandLine().Write(CString("\n") + OpenFailure(fileName, status));
            host.processor().MarkFailed();
        }
        return opened;
    });
}

void CmdClose() {
    AcApDocManager& documents = Host().documents();
    AcApDocument* doc = documents.curDocument();
    if (doc == nullptr || !documents.MayDrop(*doc))
        return;
    documents.closeDocument(doc);
    // Single-document mode is not left without a drawing: closing the last one starts a new one.
    if (documents.SingleDocument() && documents.documentCount() == 0)
        documents.New();
}

// QUIT and EXIT: every drawing the person lets go, then the session ends (the input is read no
// further); a drawing kept keeps the session.
void CmdQuit() {
    EditorHost& host = Host();
    std::unique_ptr<AcApDocumentIterator> it(host.documents().newAcApDocumentIterator());
    // Only asks; no drawing is closed in this loop. A refusal at the third drawing leaves the
    // first two open as well.
    for (; !it->done(); it->step())
        if (!host.documents().MayDrop(*it->document()))
            return;
    host.processor().EndInput();
}

void CmdHelp() {
    OpenHelp(Host());
}

void CmdView() {
    EditorHost& host = Host();
    acedInitGet(0, L"Top _Top");
    ACHAR option[64];
    const int status = acedGetKword(L"\n输入选项 [俯视(Top)]: ", option, 64);
    // Top is the only keyword, so a normal result needs no look at the text. Enter or cancel
    // leaves the view alone.
    if (status != RTNORM)
        return;
    host.views().SetTopView();
}

void CmdMenuBar() {
    int value = 0;
    if (acedGetInt(L"\n输入 MENUBAR 的新值 <0>: ", &value) != RTNORM)
        return;
    // SetSysVar decides whether the value is acceptable; a refused one is reported and the command
    // counts as failed.
    if (Host().SetSysVar(CString("MENUBAR"), value) != SysVarResult::Ok) {
        Host().commandLine().Write(CString("\n需要 0 或 1。"));
        Host().processor().MarkFailed();
    }
}

} // namespace

// Adds the commands to the ACAD group, with one name serving as both global and local name. To add
// another, extend the table. HELP is also transparent, so it can be run while another command is
// active; QUIT and EXIT share one function.
void RegisterBuiltinCommands(EditorHost& host) {
    struct Entry {
        const ACHAR* name;
        AcRxFunctionPtr fn;
        Adesk::Int32 flags;
    };
    const Entry entries[] = {
        {L"NEW", &CmdNew, ACRX_CMD_SESSION},
        {L"OPEN", &CmdOpen, ACRX_CMD_SESSION},
        {L"CLOSE", &CmdClose, ACRX_CMD_SESSION},
        {L"QSAVE", &CmdQSave, ACRX_CMD_MODAL},
        {L"SAVEAS", &CmdSaveAs, ACRX_CMD_MODAL},
        {L"-VIEW", &CmdView, ACRX_CMD_MODAL},
        {L"MENUBAR", &CmdMenuBar, ACRX_CMD_MODAL},
        {L"QUIT", &CmdQuit, ACRX_CMD_SESSION},
        {L"EXIT", &CmdQuit, ACRX_CMD_SESSION},
        {L"HELP", &CmdHelp, ACRX_CMD_SESSION | ACRX_CMD_TRANSPARENT},
    };
    // Comes before the loop so that no plug-in module is set as the registering one while these
    // commands are added.
    host.commands().SetRegisteringModule(nullptr);
    for (const Entry& entry : entries)
        host.commands().addCommand(L"ACAD", entry.name, entry.name, entry.flags, entry.fn);
    RegisterMenuCommands(host);
}

} // namespace host
