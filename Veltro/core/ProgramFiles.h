#pragma once
// The files in the program directory that a run leaves: the log, its rotation and the
// one-line "message.log" that a calling script reads.
#include <pktools/PkString.h>

#include <ctime>

// The directory of the running program with a trailing "/", or the value of
// VELTRO_PROGRAM_DIR when that is set (1252 text). "" when neither can be found.
CPkString ProgramDirectory();

// Moves a log file larger than limit bytes to path + ".bak" (replacing an older one).
// Returns true when it was moved; a log that cannot be moved stays where it is.
bool RotateLogFile(const char* path, long long limit);

// Replaces "message.log" in directory with the line "<status>;<time>" (time as
// "Mar 10 2010, 09:49:00"). Returns false when the file cannot be written.
bool WriteMessageLog(const char* directory, int status, std::time_t when);
