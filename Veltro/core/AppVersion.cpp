/*
 * Formats the build's version macros as dotted numbers; the "+ 0" gives 0 when the build defines
 * the patch or tweak macro as empty.
 */
#include "AppVersion.h"

#include <VeltroVersion.h>

CPkString LongVersion() {
    CPkString text;
    text.Format("%d.%d.%d.%d", VELTRO_VERSION_MAJOR, VELTRO_VERSION_MINOR, VELTRO_VERSION_PATCH + 0,
                VELTRO_VERSION_TWEAK + 0);
    return text;
}

CPkString ShortVersion() {
    CPkString text;
    text.Format("%d.%d.%d", VELTRO_VERSION_MAJOR, VELTRO_VERSION_MINOR, VELTRO_VERSION_PATCH + 0);
    return text;
}
