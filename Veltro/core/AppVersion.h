#pragma once
// The program's version as the build gives it.
#include <pktools/PkString.h>

// "major.minor.build.revision"
CPkString LongVersion();
// "major.minor.build"
CPkString ShortVersion();
