#pragma once
// Finds the cache slot of a record by its start offset, so that looking a record up costs
// the same with 1000 cached records as with one.
#include <unordered_map>

class CPkRecordCacheIndex {
public:
    CPkRecordCacheIndex() { m_Slots.reserve(2048); }
    // The slot of the record starting at start, or -1.
    int Find(long long start) const {
        auto it = m_Slots.find(start);
        return it == m_Slots.end() ? -1 : it->second;
    }
    void Insert(long long start, int slot) { m_Slots[start] = slot; }
    // Forgets start only while it still names slot (a newer entry may have taken it over).
    void Erase(long long start, int slot) {
        auto it = m_Slots.find(start);
        if (it != m_Slots.end() && it->second == slot)
            m_Slots.erase(it);
    }
    void Clear() { m_Slots.clear(); }

private:
    std::unordered_map<long long, int> m_Slots;
};
