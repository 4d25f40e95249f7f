#pragma once
// Starting a program and waiting for its end, with the exit codes of runwait.

namespace runwait {

// What runwait ends with when it cannot pass on the child's own exit code.
constexpr int kNothingToStart = 0;
constexpr int kCannotStart = 1;
constexpr int kWaitFailed = 2;

// Starts argv[0] (searched in PATH) with argv as its argument vector, unchanged, in
// the caller's environment and directory, and waits for it. Returns the child's exit
// code, 128 + the signal number for a child ended by a signal, kCannotStart when the
// process cannot be created and kWaitFailed when waiting fails. argv ends with null.
int RunAndWait(char* const argv[]);

} // namespace runwait
