#pragma once
// The search for the record length of a fixed-width file without line ends: for every
// trial length, five kinds of column boundary are looked for at the same position in
// every block of that length; the length at which most of them hold wins.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace pk::detail {

class CRecordLengthSearch {
public:
    // head: the first bytes of the file (50 blocks of the longest trial length suffice).
    explicit CRecordLengthSearch(const std::string& head);
    // The record length, or kNoRecordLength.
    int Run();

private:
    static const int kTests = 5;
    void MarkWhereTheTestsHold();
    void MarkRunsOfOneByte();
    bool HoldsInEveryBlock(int test, int length) const;
    bool IsPadding(size_t offset, int length) const;

    std::string m_Head;
    // Per test, bit i: the test holds between byte i and byte i + 1 of the head.
    std::array<std::vector<uint64_t>, kTests> m_Holds;
    std::vector<int> m_SameBytesFrom; // how many bytes from i on equal byte i (capped)
};

// The vote over the lengths the five tests settled with (0: not settled): each settled
// test gets one vote plus one for every later test settled with the same length. The
// length of the most votes, or kNoRecordLength when none or the first two are tied.
int VoteForRecordLength(const std::array<int, 5>& settledWith);

} // namespace pk::detail
