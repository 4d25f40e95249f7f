#pragma once
// Finds the cache slot of a record by its start offset, so that looking a record up costs
// the same with 1000 cached records as with one. Every record read replaces the oldest
// cache entry, so insertion and removal must not allocate: an open-addressed table with
// linear probing, twice as large as the cache, and removal by moving the following
// entries back (no tombstones). Reading forward asks for records behind every cached one;
// those are answered without touching the table.
#include <cstdint>
#include <vector>

class CPkRecordCacheIndex {
public:
    CPkRecordCacheIndex() : m_Entries(kTableSize) {}
    // The slot of the record starting at start, or -1.
    int Find(long long start) const {
        if (start > m_nHighest)
            return -1;
        for (unsigned i = Home(start);; i = (i + 1) & kMask) {
            const SEntry& entry = m_Entries[i];
            if (entry.slot < 0 || entry.start == start)
                return entry.slot;
        }
    }
    // Holds fewer than kTableSize records; the reader caches at most 1000.
    void Insert(long long start, int slot) {
        if (start > m_nHighest)
            m_nHighest = start;
        unsigned i = Home(start);
        while (m_Entries[i].slot >= 0 && m_Entries[i].start != start)
            i = (i + 1) & kMask;
        m_Entries[i] = {start, slot};
    }
    // Forgets start only while it still names slot (a newer entry may have taken it over).
    void Erase(long long start, int slot) {
        unsigned i = Home(start);
        while (m_Entries[i].slot >= 0 && m_Entries[i].start != start)
            i = (i + 1) & kMask;
        if (m_Entries[i].slot != slot || slot < 0)
            return;
        CloseGap(i);
    }
    void Clear() {
        m_Entries.assign(kTableSize, SEntry());
        m_nHighest = -1;
    }

private:
    static const unsigned kTableSize = 2048;
    static const unsigned kMask = kTableSize - 1;
    struct SEntry {
        long long start = 0;
        int slot = -1;
    };

    static unsigned Home(long long start) {
        return static_cast<unsigned>((static_cast<uint64_t>(start) * 0x9E3779B97F4A7C15ull) >> 53) & kMask;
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
    long long m_nHighest = -1; // no record starting behind it is in the table
};
