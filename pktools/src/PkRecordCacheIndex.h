#pragma once
// Finds the cache slot of a record by its start offset, so that looking a record up costs
// the same with 1000 cached records as with one: an open-addressed table with linear
// probing, twice as large as the cache, and removal by moving the following entries back
// (no tombstones).
//
// Reading forward asks for records behind every cached one; those are answered without
// the table. Such reading replaces the oldest cache entry with every record, so while it
// goes on the table is not kept up to date at all: the slots only note their offsets, and
// the table is built again from them when a record at or before the last one is asked
// for (going back), then kept up to date until reading runs forward past every entry again.
#include <cstdint>
#include <vector>

class CPkRecordCacheIndex {
public:
    CPkRecordCacheIndex() : m_Entries(kTableSize) {}
    // The slot of the record starting at start, or -1. Of two slots holding the same
    // offset the one inserted later is found.
    int Find(long long start) {
        if (start > m_nHighest) {
            m_bTableCurrent = false;
            return -1;
        }
        if (!m_bTableCurrent)
            Rebuild();
        return m_Entries[Position(start)].slot;
    }
    // slot now holds the record at start; slots are numbered from 0 and fewer than
    // kTableSize (the reader caches at most 1000).
    void Insert(long long start, int slot) {
        if (start > m_nHighest)
            m_nHighest = start;
        if (slot >= static_cast<int>(m_Slots.size()))
            m_Slots.resize(static_cast<size_t>(slot) + 1);
        m_Slots[slot] = {start, ++m_nSequence};
        if (m_bTableCurrent)
            TableInsert(start, slot);
    }
    // Forgets that slot holds the record at start; the offset stays found when a newer
    // slot holds it too.
    void Erase(long long start, int slot) {
        if (slot < 0 || slot >= static_cast<int>(m_Slots.size()) || !m_Slots[slot].sequence ||
            m_Slots[slot].start != start)
            return;
        m_Slots[slot].sequence = 0;
        if (!m_bTableCurrent)
            return;
        unsigned i = Position(start);
        if (m_Entries[i].slot == slot)
            CloseGap(i);
    }
    void Clear() {
        m_Entries.assign(kTableSize, SEntry());
        m_Slots.clear();
        m_nHighest = -1;
        m_bTableCurrent = true;
    }

private:
    static const unsigned kTableSize = 2048;
    static const unsigned kMask = kTableSize - 1;
    struct SEntry {
        long long start = 0;
        int slot = -1;
    };
    struct SSlot {
        long long start = 0;
        uint64_t sequence = 0; // order of insertion; 0 for a slot that holds nothing
    };

    static unsigned Home(long long start) {
        return static_cast<unsigned>((static_cast<uint64_t>(start) * 0x9E3779B97F4A7C15ull) >> 53) & kMask;
    }
    // Where start is in the table, or the free position where it would go.
    unsigned Position(long long start) const {
        unsigned i = Home(start);
        while (m_Entries[i].slot >= 0 && m_Entries[i].start != start)
            i = (i + 1) & kMask;
        return i;
    }
    // The later of two slots with the same offset wins.
    void TableInsert(long long start, int slot) {
        SEntry& entry = m_Entries[Position(start)];
        if (entry.slot < 0 || m_Slots[entry.slot].sequence <= m_Slots[slot].sequence)
            entry = {start, slot};
    }
    void Rebuild() {
        m_Entries.assign(kTableSize, SEntry());
        for (int slot = 0; slot < static_cast<int>(m_Slots.size()); ++slot)
            if (m_Slots[slot].sequence)
                TableInsert(m_Slots[slot].start, slot);
        m_bTableCurrent = true;
    }
    // Empties position gap and moves back every later entry of the run that would no
    // longer be found past the gap.
    void CloseGap(unsigned gap) {
        for (unsigned i = (gap + 1) & kMask; m_Entries[i].slot >= 0; i = (i + 1) & kMask) {
            unsigned home = Home(m_Entries[i].start);
            // The entry may move to gap when gap lies cyclically between its home and i.
            if (((i - home) & kMask) >= ((i - gap) & kMask)) {
                m_Entries[gap] = m_Entries[i];
                gap = i;
            }
        }
        m_Entries[gap] = SEntry();
    }

    std::vector<SEntry> m_Entries;
    std::vector<SSlot> m_Slots;
    long long m_nHighest = -1; // no record starting behind it is in the table
    uint64_t m_nSequence = 0;
    bool m_bTableCurrent = true;
};
