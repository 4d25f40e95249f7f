#pragma once
// Umbrella header of the packing library.
#include <pkcryvex/PkCryvex.h>
#include <pkcryvex/PkCryvexException.h>
#include <pkcryvex/PkCryvexUi.h>
#include <pkcryvex/PkPackStream.h>
