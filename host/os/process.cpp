/*
 * Starts child processes and lets callers wait for them, end them and read their exit codes
 * through handles. CreateProcess wraps the new pid in a Process and registers it; the later calls
 * find that object by its handle and learn of the child's end through Process::Reap. The kernel
 * hands out a child's exit status once, so the object stores it, and its mutex must be held around
 * Reap. MsgWaitForMultipleObjects also polls the check installed by SetInputCheck.
 * SplitCommandLine stands apart and produces an argument list of the kind CreateProcess takes.
 */
#include "host/os/process.h"

#include "host/os/handles.h"
#include "host/os/text_buffer.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

extern char** environ;

namespace {

using host::os::detail::NativeOf;

// One started child. Only one thread reaps it at a time; the result is kept.
struct Process : host::os::detail::HandleObject {
    explicit Process(pid_t id) : pid(id) {}
    ~Process() override {
        std::lock_guard lock(mutex);
        // A child that nobody waits for stays a zombie after it ends, so a detached thread takes
        // over the wait. It gets a copy of the pid because this object may be gone before the
        // child ends.
        if (!ended)
            std::thread([id = pid] {
                int status = 0;
                while (waitpid(id, &status, 0) < 0 && errno == EINTR) {
                }
            }).detach();
    }

    // Reaps the child when it has ended (or waits for it when `block`); true once it has ended.
    bool Reap(bool block) {
        // Once reaped, the pid may be given to another process, so waitpid must not be called for
        // it again.
        if (ended)
            return true;
        int status = 0;
        pid_t got = 0;
        do
            got = waitpid(pid, &status, block ? 0 : WNOHANG);
        while (got < 0 && errno == EINTR);
        // With WNOHANG, 0 means that the child still runs; -1 means that waitpid failed. Neither
        // gives a status to store.
        if (got != pid)
            return false;
        ended = true;
        // The code given to TerminateProcess wins over the real status. Otherwise exit(3) gives 3
        // and a death by SIGKILL (9) gives 128 + 9 = 137.
        exitCode = terminatedWith        ? *terminatedWith
                   : WIFEXITED(status)   ? static_cast<DWORD>(WEXITSTATUS(status))
                   : WIFSIGNALED(status) ? static_cast<DWORD>(128 + WTERMSIG(status))
                                         : 0;
        return true;
    }

    const pid_t pid;
    std::mutex mutex;
    bool ended = false;
    DWORD exitCode = 0;
    std::optional<DWORD> terminatedWith; // the code TerminateProcess gave
};

std::function<bool()>& InputCheck() {
    static std::function<bool()> check;
    return check;
}

// Sleep between looks at processes and input while waiting.
constexpr auto kWaitSlice = std::chrono::milliseconds(10);

BOOL Fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

} // namespace

BOOL CreateProcess(LPCTSTR program, const std::vector<CString>& arguments, LPCTSTR currentDirectory,
                   LPPROCESS_INFORMATION info) {
    const std::string path = NativeOf(program);
    struct stat status {};
    if (info == nullptr)
        return Fail(ERROR_INVALID_PARAMETER);
    if (path.empty() || stat(path.c_str(), &status) != 0)
        return Fail(ERROR_FILE_NOT_FOUND);
    // A folder needs its own test, since X_OK on a folder means that it can be searched and would
    // succeed.
    if (S_ISDIR(status.st_mode) || access(path.c_str(), X_OK) != 0)
        return Fail(ERROR_ACCESS_DENIED);

    std::vector<std::string> texts{path};
    for (const CString& argument : arguments)
        texts.push_back(argument.ToUtf8());
    // Pointers are taken only after `texts` is complete: a later push_back could move the strings
    // and leave them dangling.
    std::vector<char*> argv;
    for (std::string& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string folder = NativeOf(currentDirectory);
    // The change of folder happens in the child; the host's own current folder stays as it is.
    if (!folder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 makes the child's pid its group id, which the kill(-pid) in TerminateProcess relies
    // on.
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t pid = 0;
    // posix_spawn returns the error number itself, so `rc` is translated rather than errno.
    const int rc = posix_spawn(&pid, path.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return Fail(host::os::ErrorFromErrno(rc));

    info->hProcess = host::os::detail::OpenHandle(std::make_shared<Process>(pid));
    info->hThread = nullptr;
    info->dwProcessId = static_cast<DWORD>(pid);
    info->dwThreadId = 0;
    return TRUE;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
    const auto process = host::os::detail::FindHandleOf<Process>(handle);
    if (process == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    if (milliseconds == INFINITE) {
        std::lock_guard lock(process->mutex);
        return process->Reap(true) ? WAIT_OBJECT_0 : WAIT_FAILED;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (true) {
        {
            // The lock covers a single look and is released before the sleep, so other threads can
            // use the process between looks.
            std::lock_guard lock(process->mutex);
            if (process->Reap(false))
                return WAIT_OBJECT_0;
        }
        // The deadline is tested after the look, so a wait of 0 milliseconds still notices a child
        // that has ended.
        if (std::chrono::steady_clock::now() >= deadline)
            return WAIT_TIMEOUT;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds,
                                DWORD wakeMask) {
    // These shared pointers keep the objects alive during the wait, even if another thread closes
    // a handle.
    std::vector<std::shared_ptr<Process>> processes;
    for (DWORD i = 0; i < count; ++i) {
        processes.push_back(
            host::os::detail::FindHandleOf<Process>(handles != nullptr ? handles[i] : nullptr));
        if (processes.back() == nullptr) {
            SetLastError(ERROR_INVALID_HANDLE);
            return WAIT_FAILED;
        }
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (true) {
        DWORD ended = 0;
        std::optional<DWORD> first;
        // The loop goes on after the first hit because `waitAll` needs the full count. When
        // processes 1 and 2 have both ended, the lower index, 1, is reported.
        for (DWORD i = 0; i < count; ++i) {
            std::lock_guard lock(processes[i]->mutex);
            if (processes[i]->Reap(false)) {
                ++ended;
                if (!first)
                    first = i;
            }
        }
        // Without the test of `count`, a `waitAll` call with no handles would succeed at once (0
        // == 0). As it is, such a call waits for input or the timeout.
        if (count > 0 && (waitAll ? ended == count : first.has_value()))
            return WAIT_OBJECT_0 + (waitAll ? 0 : *first);
        // Input is looked at after the processes, so an ended process is reported first. With two
        // handles, input gives WAIT_OBJECT_0 + 2.
        if (wakeMask != 0 && InputCheck() && InputCheck()())
            return WAIT_OBJECT_0 + count;
        if (milliseconds != INFINITE && std::chrono::steady_clock::now() >= deadline)
            return WAIT_TIMEOUT;
        std::this_thread::sleep_for(kWaitSlice);
    }
}

BOOL TerminateProcess(HANDLE handle, UINT exitCode) {
    const auto process = host::os::detail::FindHandleOf<Process>(handle);
    if (process == nullptr)
        return Fail(ERROR_INVALID_HANDLE);
    std::lock_guard lock(process->mutex);
    // A child that has already ended keeps its own exit code.
    if (process->Reap(false))
        return TRUE;
    // Set before the signals, because Reap fixes the exit code at the moment it collects the
    // child.
    process->terminatedWith = exitCode;
    // The group the program leads: the programs it started go with it.
    const auto signal = [&](int number) {
        // A negative pid addresses the whole group; if that fails, the child alone is signalled.
        if (kill(-process->pid, number) != 0)
            kill(process->pid, number);
    };
    signal(SIGTERM);
    const auto grace = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (!process->Reap(false)) {
        if (std::chrono::steady_clock::now() >= grace) {
            signal(SIGKILL);
            // SIGKILL cannot be caught or ignored, so this blocking wait follows it directly.
            process->Reap(true);
            break;
        }
        std::this_thread::sleep_for(kWaitSlice);
    }
    return TRUE;
}

BOOL GetExitCodeProcess(HANDLE handle, DWORD* exitCode) {
    const auto process = host::os::detail::FindHandleOf<Process>(handle);
    if (process == nullptr || exitCode == nullptr)
        return Fail(process == nullptr ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER);
    // Another thread may hold the mutex for as long as the child runs, as WaitForSingleObject does
    // with INFINITE. Trying the lock keeps this call from blocking, and a busy lock is answered
    // with STILL_ACTIVE.
    std::unique_lock lock(process->mutex, std::try_to_lock);
    *exitCode = lock.owns_lock() && process->Reap(false) ? process->exitCode : STILL_ACTIVE;
    return TRUE;
}

BOOL CloseHandle(HANDLE handle) {
    return host::os::detail::ReleaseHandle(handle) ? TRUE : Fail(ERROR_INVALID_HANDLE);
}

namespace host::os {

void SetInputCheck(std::function<bool()> check) {
    InputCheck() = std::move(check);
}

std::vector<CString> SplitCommandLine(const CString& parameters) {
    const std::u16string_view text = parameters.View();
    std::vector<CString> arguments;
    std::u16string current;
    bool inArgument = false;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size();) {
        const char16_t c = text[i];
        if (!quoted && (c == u' ' || c == u'\t')) {
            // A run of blanks adds no empty arguments, because the flag is already false after the
            // first one.
            if (inArgument)
                arguments.emplace_back(std::u16string_view(current));
            current.clear();
            inArgument = false;
            ++i;
            continue;
        }
        // Set for a quote as well, so a bare pair of quotes yields an empty argument.
        inArgument = true;
        if (c == u'\\') {
            std::size_t count = 0;
            while (i < text.size() && text[i] == u'\\') {
                ++count;
                ++i;
            }
            const bool beforeQuote = i < text.size() && text[i] == u'"';
            // Three backslashes and a quote give one backslash and a literal quote. Two and a
            // quote give one backslash, and the quote is left for the next turn, where it opens or
            // closes quoting.
            current.append(beforeQuote ? count / 2 : count, u'\\');
            if (beforeQuote && count % 2 == 1) {
                current += u'"';
                ++i;
            }
        } else if (c == u'"') {
            if (quoted && i + 1 < text.size() && text[i + 1] == u'"') {
                current += u'"';
                i += 2;
            } else {
                quoted = !quoted;
                ++i;
            }
        } else {
            current += c;
            ++i;
        }
    }
    // The end of the text also ends an argument whose quote was not closed.
    if (inArgument)
        arguments.emplace_back(std::u16string_view(current));
    return arguments;
}

} // namespace host::os
