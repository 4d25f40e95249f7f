/*
 * Hands out fixed-size buffers from one static array, with g_InUse marking taken slots.
 * TakePoolSlot starts scanning at g_nLowestFree, below which no slot is free, and ReturnPoolSlot
 * lowers that index again.
 */
#include "PkStringPool.h"

namespace pk::detail {
namespace {
char g_Slots[kPoolSlots][kPoolSlotSize];
bool g_InUse[kPoolSlots];
int g_nLowestFree = 0; // no slot below this index is free
} // namespace

int TakePoolSlot() {
    for (int i = g_nLowestFree; i < kPoolSlots; ++i) {
        if (!g_InUse[i]) {
            g_InUse[i] = true;
            g_nLowestFree = i + 1;
            return i;
        }
    }
    g_nLowestFree = kPoolSlots;
    return -1;
}

void ReturnPoolSlot(int slot) {
    g_InUse[slot] = false;
    if (slot < g_nLowestFree)
        g_nLowestFree = slot;
}

char* PoolSlotBuffer(int slot) { return g_Slots[slot]; }

} // namespace pk::detail
