#pragma once
// Named pipes where files are expected, and a time limit for the code that meets them. A reader
// that opens a pipe without a writer waits for ever; the code runs on the calling thread (dialogs
// and the command line stay on the thread that owns them) while a watchdog thread waits for the
// limit and then keeps opening the pipes' other ends, which releases a reader stuck on one, so a
// failing test ends too; it still counts as late.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace quorlin::test {

// Makes a named pipe at the path; false when it cannot be made.
inline bool Make_Pipe(const std::filesystem::path& path) {
    return mkfifo(path.c_str(), 0644) == 0;
}

// Runs the action; true when it returned within the limit.
inline bool Returns_Within(std::chrono::milliseconds limit, const std::vector<std::filesystem::path>& pipes,
                           const std::function<void()>& action) {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        if (finished.wait_for(lock, limit, [&] { return done; }))
            return;
        while (!finished.wait_for(lock, std::chrono::milliseconds(50), [&] { return done; })) {
            for (const auto& pipe : pipes) {
                const int writer = open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (writer >= 0)
                    close(writer);
            }
        }
    });
    const auto start = std::chrono::steady_clock::now();
    action();
    const auto took = std::chrono::steady_clock::now() - start;
    {
        const std::lock_guard lock(mutex);
        done = true;
    }
    finished.notify_all();
    watchdog.join();
    return took <= limit;
}

} // namespace quorlin::test
