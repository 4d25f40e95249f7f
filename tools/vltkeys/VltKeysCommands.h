#pragma once
// The two commands of vltkeys. Each prints its German messages (UTF-8) and returns
// the exit code: 0 success, 2 a file could not be made or read.
#include "VltKeysOptions.h"

int RunMakeCommand(const CVltKeysOptions& options);
int RunStatsCommand(const CVltKeysOptions& options);
