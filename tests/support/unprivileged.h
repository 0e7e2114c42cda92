#pragma once
// Runs a check as an ordinary user. Tests of file permissions mean nothing as root, who may write
// anything: when the test runs as root, the check runs in a child process that has dropped to the
// user "nobody" (uid and gid 65534); otherwise it runs as the current user, in a child too, so
// both roads behave alike.

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>

namespace quorlin::test {

inline constexpr uid_t NobodyId = 65534;

// Returns the check's result; false when the child could not drop its privileges or crashed.
inline bool RunUnprivileged(const std::function<bool()>& check) {
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(NobodyId) != 0 || setuid(NobodyId) != 0))
            _exit(2);
        _exit(check() ? 0 : 1);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace quorlin::test
