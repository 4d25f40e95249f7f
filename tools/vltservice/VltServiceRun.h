#pragma once
// The service's one job: order file in, result file out. Prints its German messages
// (UTF-8) and returns the exit code: 0 success, 2 a file could not be read or written.
// The result file is written under a temporary name and renamed, so a failure leaves no
// result file (and an existing one as it was).
#include "VltServiceOptions.h"

int RunService(const CVltServiceOptions& options);
