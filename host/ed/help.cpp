/*
 * Maps command names to help files and opens the best match: the running command's file, else the
 * last command's, else the newest registered. Registering and looking up share one normalised key,
 * so a file registered for "C:FOO" is found for "_foo".
 */
#include "host/ed/help.h"

#include "host/base/status.h"
#include "host/ed/editor_host.h"
#include "host/os/shell_execute.h"

#include <algorithm>
#include <cstdint>

namespace host {

namespace {

constexpr int kShowNormal = 1; // SW_SHOWNORMAL

// Strips "C:" first, then any run of leading marks: " c:_-line" becomes "LINE". A name made of
// nothing else gives an empty key, which Register refuses.
CString CommandKey(const CString& name) {
    CString key = name;
    key.Trim();
    key.MakeUpper();
    if (key.Left(2) == CString("C:"))
        key = key.Mid(2);
    while (!key.IsEmpty() && (key.GetAt(0) == L'_' || key.GetAt(0) == L'\'' || key.GetAt(0) == L'-'))
        key = key.Mid(1);
    return key;
}

} // namespace

bool HelpFiles::Register(const CString& command, const CString& file, const CString& topic) {
    const CString key = CommandKey(command);
    if (key.IsEmpty())
        return false;
    // Erasing first keeps one entry per command and moves a repeated one to the end, where Newest
    // looks.
    std::erase(m_order, key);
    if (file.IsEmpty()) {
        m_files.erase(key);
        return true;
    }
    m_files[key] = Entry{file, topic};
    m_order.push_back(key);
    return true;
}

const CString* HelpFiles::FileOf(const CString& command) const {
    const auto found = m_files.find(CommandKey(command));
    return found == m_files.end() ? nullptr : &found->second.file;
}

const CString* HelpFiles::Newest() const {
    return m_order.empty() ? nullptr : FileOf(m_order.back());
}

bool OpenHelp(EditorHost& host) {
    const std::shared_ptr<AcEdCommand> running = host.processor().RunningCommand();
    const CString* file = nullptr;
    if (running != nullptr)
        file = host.help().FileOf(running->Global());
    // Also reached when a command is running but has no file of its own.
    if (file == nullptr)
        file = host.help().FileOf(host.processor().LastCommand());
    if (file == nullptr)
        file = host.help().Newest();
    if (file == nullptr) {
        host.commandLine().Write(CString("\n没有可以打开的帮助文件。"));
        return false;
    }
    const auto result = reinterpret_cast<std::intptr_t>(
        ShellExecute(nullptr, L"open", file->GetString(), nullptr, nullptr, kShowNormal));
    // ShellExecute reports success with a value above 32, returned as a handle, hence the cast to
    // an integer.
    if (result <= 32) {
        CString line;
        line.Format(CString("\n无法打开帮助文件 %s。"), *file);
        host.commandLine().Write(line);
        return false;
    }
    return true;
}

} // namespace host

int acedSetFunHelp(const ACHAR* functionName, const ACHAR* helpFile, const ACHAR* topic, int) {
    host::EditorHost* current = host::EditorHost::Current();
    if (current == nullptr || functionName == nullptr)
        return RTERROR;
    // A null file becomes an empty name, which removes the command's registration and still
    // returns RTNORM.
    return current->help().Register(CString(functionName), CString(helpFile != nullptr ? helpFile : L""),
                                    CString(topic != nullptr ? topic : L""))
               ? RTNORM
               : RTERROR;
}
