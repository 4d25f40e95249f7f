#pragma once
// The process-wide pool of short string buffers: 1000 slots of 21 bytes.
namespace pk::detail {

constexpr int kPoolSlots = 1000;
constexpr int kPoolSlotSize = 21;

// Returns the lowest free slot number, or -1 when all are taken.
int TakePoolSlot();
void ReturnPoolSlot(int slot);
char* PoolSlotBuffer(int slot);

} // namespace pk::detail
