/*
 * Gives every column an unknown data length, returned as -1.
 */
#include <pktools/PkOutputSource.h>

int CPkOutputSource::GetDataLength(int) {
    return -1;
}
