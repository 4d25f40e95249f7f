/*
 * Starts a program with posix_spawnp and waits for it, turning the outcome into runwait's exit
 * codes. Spawn prepares the file actions, starts the child and destroys the actions again; WaitFor
 * then maps normal exit, death by signal and wait failure to one number.
 */
#include "RunAndWait.h"

#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace runwait {
namespace {

// The child gets the standard streams only, like a process created without
// inherited handles; everything above them is closed in the child.
bool PrepareFileActions(posix_spawn_file_actions_t& actions) {
    if (posix_spawn_file_actions_init(&actions) != 0)
        return false;
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    // Only glibc 2.34 and later have this call; it closes every descriptor from 3 up in the child.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
#endif
    return true;
}

bool Spawn(char* const argv[], pid_t& pid) {
    posix_spawn_file_actions_t actions;
    if (!PrepareFileActions(actions))
        return false;
    // posix_spawnp searches PATH for argv[0]; no spawn attributes are set, and environ passes on
    // the caller's environment.
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0;
}

int WaitFor(pid_t pid) {
    int status = 0;
    pid_t done;
    do {
        done = waitpid(pid, &status, 0);
    } while (done < 0 && errno == EINTR);
    if (done != pid)
        return kWaitFailed;
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return kWaitFailed;
}

} // namespace

int RunAndWait(char* const argv[]) {
    pid_t pid = 0;
    if (!argv || !argv[0] || !Spawn(argv, pid))
        return kCannotStart;
    return WaitFor(pid);
}

} // namespace runwait
