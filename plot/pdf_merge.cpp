/*
 * Joins PDF pages into one file and copies the result over the target. Merge_Plotted_Pdfs builds
 * the job from a run, and Merge_Into carries it out: first the add-in's command, fed through a
 * record in the working drawing, then, on -1, the outside program, fed through list files. Neither
 * way is trusted to report its own success; the job's output file must exist before the target is
 * touched. The two global flags tell whether an add-in command really started, so they must be
 * cleared before each call.
 */
#include "plot/pdf_merge.h"

#include "host/db/database.h"
#include "host/db/dictionary.h"
#include "host/db/host_services.h"
#include "host/db/open.h"
#include "host/db/xrecord.h"
#include "host/ed/aced.h"
#include "host/gui/message_box.h"
#include "host/gui/window_messages.h"
#include "host/os/files.h"
#include "host/os/path.h"
#include "host/os/process.h"
#include "host/os/safe_file.h"
#include "host/os/shell_execute.h"
#include "plot/batch_run.h"
#include "plot/merge_list_lock.h"
#include "shell/file_errors.h"
#include "shell/file_helper.h"
#include "shell/messages.h"
#include "shell/program_wait.h"
#include "shell/xrecord_chain.h"

#include <algorithm>
#include <vector>

bool g_Pdf_Merge_Seen = false;
bool g_Pdf_Rotate_Seen = false;

namespace {

// Sees the add-in's commands start while one of them is run.
class Addin_Command_Watch : public AcEditorReactor {
public:
    // Registered for the object's lifetime only, so the flags change only while an add-in command
    // is being tried.
    Addin_Command_Watch() { acedEditor->addReactor(this); }
    ~Addin_Command_Watch() override { acedEditor->removeReactor(this); }
    void commandWillStart(const ACHAR* name) override {
        const CString command(name);
        if (command.CompareNoCase(CString(L"Z_PDF_Merge")) == 0)
            g_Pdf_Merge_Seen = true;
        if (command.CompareNoCase(CString(L"Z_PDF_Rotate")) == 0)
            g_Pdf_Rotate_Seen = true;
    }
};

bool Output_Exists(const Merge_Job& job) {
    return g_File_Helper.Path_Kind(job.Output) == 1;
}

void Open_With_Program(const CString& path) {
    ShellExecute(nullptr, nullptr, path.GetString(), nullptr, nullptr, SW_SHOWNORMAL);
}

// Any name other than Z_PDF_Merge is taken as the rotate command, here and in Clear_Seen; a third
// command would need a flag of its own in both and in the watch.
bool Seen(const CString& command) {
    return command.CompareNoCase(CString(L"Z_PDF_Merge")) == 0 ? g_Pdf_Merge_Seen : g_Pdf_Rotate_Seen;
}

void Clear_Seen(const CString& command) {
    if (command.CompareNoCase(CString(L"Z_PDF_Merge")) == 0)
        g_Pdf_Merge_Seen = false;
    else
        g_Pdf_Rotate_Seen = false;
}

} // namespace

// Finds or creates the dictionary, drops the entry of the same name and puts an empty record in
// its place, so nothing of an earlier job is left in it. The caller owns the open state: it must
// close the record once filled, as Write_Merge_Infor and Write_Rotate_Flag do.
AcDbXrecord* Get_Named_Xrecord(const CString& name) {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbDictionary* named = nullptr;
    if (db == nullptr || db->getNamedObjectsDictionary(named, AcDb::kForWrite) != Acad::eOk)
        return nullptr;
    AcDbObjectId dictionary_id;
    if (named->getAt(name.GetString(), dictionary_id) != Acad::eOk) {
        auto* fresh = new AcDbDictionary();
        if (named->setAt(name.GetString(), fresh, dictionary_id) != Acad::eOk) {
            // Not taken into the database, so it is still ours to delete; once setAt succeeds the
            // database owns it and it may only be closed.
            delete fresh;
            named->close();
            return nullptr;
        }
        // setAt leaves the new dictionary open for write; it must be closed here or the open for
        // write below would fail.
        fresh->close();
    }
    named->close();
    AcDbDictionary* dictionary = nullptr;
    if (acdbOpenObject(dictionary, dictionary_id, AcDb::kForWrite) != Acad::eOk)
        return nullptr;
    AcDbObjectId old_id;
    // remove only takes the entry out of the dictionary; the old record stays in the database
    // until it is erased. On the first use there is no entry and this is skipped.
    if (dictionary->remove(name.GetString(), old_id) == Acad::eOk) {
        AcDbObject* old = nullptr;
        if (acdbOpenObject(old, old_id, AcDb::kForWrite) == Acad::eOk) {
            old->erase();
            old->close();
        }
    }
    auto* record = new AcDbXrecord();
    AcDbObjectId record_id;
    if (dictionary->setAt(name.GetString(), record, record_id) != Acad::eOk) {
        delete record;
        dictionary->close();
        return nullptr;
    }
    dictionary->close();
    return record;
}

// Stores the page count, the output path, then a path and a title for each page, in page order:
// two pages give 2 + 2 * 2 = 6 values. The reader relies on this order, so a change here needs the
// same change in the add-in.
bool Write_Merge_Infor(const Merge_Job& job) {
    AcDbXrecord* record = Get_Named_Xrecord(CString(L"Merge_Infor"));
    if (record == nullptr) {
        acutPrintf(L"\n 写入 Merge_Infor 出错 !");
        return false;
    }
    Resbuf_Chain chain;
    chain.Append_Int(static_cast<int>(job.Pages.size()));
    chain.Append_Text(job.Output);
    for (const Merge_Page& page : job.Pages) {
        chain.Append_Text(page.Path);
        chain.Append_Text(page.Title);
    }
    record->setFromRbChain(*chain.Head());
    record->close();
    return true;
}

bool Write_Rotate_Flag(const CString& path, int angle) {
    AcDbXrecord* record = Get_Named_Xrecord(CString(L"PDF_Rotate_Flag"));
    if (record == nullptr)
        return false;
    Resbuf_Chain chain;
    // The angle comes first, then the path.
    chain.Append_Int(angle);
    chain.Append_Text(path);
    record->setFromRbChain(*chain.Head());
    record->close();
    return true;
}

// Chooses the assembly by the host's year: 2011 gives Halvet10.dll, and any year not listed, such
// as 2015, gives Halvet13.dll. The host's program folder is tried first and silently; only the
// second miss, in the plug-in folder, may warn. `name` comes back with a leading "/", which
// callers strip with Mid(1) for their messages, and `path` holds the last place tried even on
// false.
bool Find_Pdf_Helper_Assembly(CString& name, CString& path, bool warn) {
    const int year = g_Host_Year;
    const wchar_t* assembly = L"Halvet13.dll";
    if (year == 2007 || year == 2008)
        assembly = L"Halvet07.dll";
    else if (year == 2009)
        assembly = L"Halvet09.dll";
    else if (year >= 2010 && year <= 2012)
        assembly = L"Halvet10.dll";
    name = CString(L"/") + CString(assembly);
    path = host::os::PathJoin(g_Host_Exe_Folder, CString(assembly));
    if (g_File_Helper.Check_File_Exists(path, false))
        return true;
    path = host::os::PathJoin(g_Plugin_Folder, CString(assembly));
    return g_File_Helper.Check_File_Exists(path, warn);
}

bool Run_Pdf_Addin_Command(const CString& command, const CString& assembly) {
    Addin_Command_Watch watch;
    const auto run = [&command]() {
        // Cleared before every attempt, else a start seen earlier would count for this one.
        Clear_Seen(command);
        acedCommandS(RTSTR, command.GetString(), RTNONE);
        return Seen(command);
    };
    // A command the host does not know yet (the add-in not loaded since the host started) is not
    // called in vain, which would show it as unknown on the command line: the add-in is loaded
    // first.
    if (acedRegCmds->lookupGlobalCmd(command.GetString()) != nullptr && run())
        return true;
    acedCommandS(RTSTR, L"_NetLoad", RTSTR, assembly.GetString(), RTNONE);
    return run();
}

// The result steers Merge_Into: 0 ends the merge, -1 sends the same job to the fallback program,
// and 1 still has to pass the check that the output exists.
int Merge_Pdfs_By_Helper(const Merge_Job& job) {
    // Nothing is written for an empty job, so the existence check in Merge_Into is what turns it
    // into a reported failure.
    if (job.Pages.empty())
        return 1;
    // A single page needs no joining: it is copied as the output, and neither the add-in nor the
    // library is required.
    if (job.Pages.size() == 1) {
        CopyFile(job.Pages.front().Path.GetString(), job.Output.GetString(), FALSE);
        return 1;
    }
    // The library may lie in either folder. Without it in both the answer is 0, so the fallback
    // program is not tried.
    if (!g_File_Helper.Check_File_Exists(host::os::PathJoin(g_Plugin_Folder, CString(L"itextsharp.dll")),
                                         false) &&
        !g_File_Helper.Check_File_Exists(host::os::PathJoin(g_Host_Exe_Folder, CString(L"itextsharp.dll")),
                                         false)) {
        Show_Message(CString(L"itextsharp.dll 文件缺失，无法合并 !"), CString(L"DLL文件缺失报错"),
                     MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    if (!Write_Merge_Infor(job))
        return -1;
    CString name, assembly;
    if (!Find_Pdf_Helper_Assembly(name, assembly, true)) {
        CString text;
        text.Format(L"合并需要调用的 %s 文件缺失，无法采用dll文件的命令合并 "
                    L"!\n\n目前改用备用应用程序Kolder.exe进行合并 !",
                    name.Mid(1).GetString());
        Show_Message(text, CString(L"DLL文件缺失报错"), MB_OK | MB_ICONINFORMATION);
        return -1;
    }
    if (!Run_Pdf_Addin_Command(CString(L"Z_PDF_Merge"), assembly)) {
        CString text;
        text.Format(L"未能调用到 %s 文件里的合并命令 !\n\n请检查该文件是否被锁定 !\n\n请在该文件的属性里勾选 "
                    L"[解除锁定] 后重启CAD !\n\n目前改用备用应用程序Kolder.exe进行合并 !",
                    name.Mid(1).GetString());
        Show_Message(text, CString(L"DLL合并命令调用报错"), MB_OK | MB_ICONINFORMATION);
        return -1;
    }
    // The command started but left no file: the fallback gets its turn.
    return Output_Exists(job) ? 1 : -1;
}

// Writes the job as UTF-8 text with a byte order mark and CRLF line ends: output path, page count,
// then path and title lines in turn, so two pages make six lines. Then it runs the program. The
// list files have fixed names in the user's data folder, so they may be written only while the
// lock is held.
bool Write_Merge_List_File(const Merge_Job& job) {
    const std::vector<Merge_Page>& pages = job.Pages;
    if (pages.empty())
        return false;
    std::string text = "\xEF\xBB\xBF";
    const auto line = [&text](const CString& value) {
        text += value.ToUtf8();
        text += "\r\n";
    };
    line(job.Output);
    line(CString(std::to_string(pages.size()).c_str()));
    for (const Merge_Page& page : pages) {
        line(page.Path);
        line(page.Title);
    }
    // Held until the program has returned: a merge of another session waits for this one.
    const Merge_List_Lock lock;
    if (lock.Wait_Ended())
        return false; // the wait told that the merge did not run
    if (!lock.Held()) {
        const CString path = Merge_List_Lock_Path();
        const CString cause = File_Error_Cause(path, lock.Error());
        Show_Message(CString(L"合并列表文件无法锁定，无法合并 !\n\n") + path +
                         (cause.IsEmpty() ? CString() : CString(L"\n\n原因：") + cause + L" !"),
                     CString(L"文件合并报错"), MB_OK | MB_ICONINFORMATION);
        return false;
    }
    const CString list = host::os::PathJoin(g_User_Data_Folder, CString(L"plot2.tm"));
    host::os::SafeWriteError error = host::os::SafeWriteError::None;
    if (!host::os::WriteFileSafely(list.ToUtf8(), text, &error)) {
        Show_Message(CString::FromUtf8(host::os::SafeWriteMessage(error, list.ToUtf8())),
                     CString(L"文件合并报错"), MB_OK | MB_ICONINFORMATION);
        return false;
    }
    // The second list file is a plain copy of the first, made before the program starts and under
    // the same lock.
    CopyFile(list.GetString(), host::os::PathJoin(g_User_Data_Folder, CString(L"plot3.tm")).GetString(),
             FALSE);
    return Run_Merge_Program(job);
}

bool Run_And_Wait_For_File(const CString& program, const CString& folder, const CString& expected) {
    SHELLEXECUTEINFO info{};
    info.cbSize = sizeof info;
    // Without this flag no process handle comes back and there would be nothing to wait on. The
    // handle is then ours to close.
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.lpVerb = L"open";
    info.lpFile = program.GetString();
    info.lpDirectory = folder.GetString();
    info.nShow = SW_SHOWNORMAL;
    // A start can succeed without giving a handle; that case, like a failed start, skips the wait
    // and goes straight to the file check.
    if (ShellExecuteEx(&info) && info.hProcess != nullptr) {
        const bool ended = Wait_For_Program(info.hProcess, host::os::FileNameOf(program));
        CloseHandle(info.hProcess);
        // A program stopped part-way may have left a piece of its file.
        if (!ended) {
            g_File_Helper.Delete_File(expected);
            return false;
        }
    }
    // The program's exit code is not consulted; only a file at the expected path counts.
    return g_File_Helper.Path_Kind(expected) == 1;
}

bool Run_Merge_Program(const Merge_Job& job) {
    // Checked for its warning only: a missing library is told, but the program is started all the
    // same.
    g_File_Helper.Check_File_Exists(host::os::PathJoin(g_Plugin_Folder, CString(L"itextsharp.dll")), true);
    const CString program = host::os::PathJoin(g_Plugin_Folder, CString(L"Kolder.exe"));
    // A program reported missing is not started.
    if (!g_File_Helper.Check_File_Exists(program, true))
        return false;
    return Run_And_Wait_For_File(program, g_Plugin_Folder, job.Output);
}

bool Merge_Into(const Merge_Job& job, const CString& target) {
    const int rc = Merge_Pdfs_By_Helper(job);
    // The return value is not needed, as the existence check below judges both ways of merging
    // alike.
    if (rc == -1)
        Write_Merge_List_File(job);
    // Reached before the target is touched, so a failed merge leaves an earlier target as it was.
    if ((rc != 1 && rc != -1) || !Output_Exists(job)) {
        Show_Message(CString(L"调用PDF合并命令出错 !\n\n"), CString(L"文件合并报错"),
                     MB_OK | MB_ICONINFORMATION);
        return false;
    }
    SetLastError(ERROR_SUCCESS);
    // FALSE lets the copy replace an existing target.
    if (!CopyFile(job.Output.GetString(), target.GetString(), FALSE)) {
        const CString cause = File_Error_Cause(target, GetLastError());
        Show_Message(CString(L"合并后的PDF文件无法写入 !\n\n") + target +
                         (cause.IsEmpty() ? CString() : CString(L"\n\n原因：") + cause + L" !"),
                     CString(L"文件合并报错"), MB_OK | MB_ICONINFORMATION);
        return false;
    }
    return true;
}

bool Merge_Plotted_Pdfs(const Batch_Run& run) {
    Merge_Job job;
    // Failed holds zero-based sheet indexes while page files count from 1, and a skipped sheet
    // keeps its number: with three sheets and index 1 failed, the job holds 1.pdf and 3.pdf. Pages
    // stay in sheet order.
    for (std::size_t k = 0; k < run.Sheets.size(); ++k) {
        // A sheet that failed again on its retry has no page: the others are joined without it.
        if (std::find(run.Failed.begin(), run.Failed.end(), static_cast<int>(k)) != run.Failed.end())
            continue;
        CString name;
        name.Format(L"%d.pdf", static_cast<int>(k + 1));
        job.Pages.push_back({host::os::PathJoin(run.Page_Folder, name), run.Sheets[k].Title});
    }
    // A name no page file takes: the merged file is made in the page folder, beside its pages.
    job.Output = host::os::PathJoin(run.Page_Folder, CString(L"merged.pdf"));
    if (!Merge_Into(job, run.Merge_Target))
        return false;
    if (run.Open_Merged)
        Open_With_Program(run.Merge_Target);
    return true;
}
