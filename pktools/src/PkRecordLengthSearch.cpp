/*
 * Guesses the record length of a fixed-width file from its first bytes. The constructor
 * precomputes two things: for each of five boundary tests, one bit per byte pair where the test
 * holds; and for each byte, the length of the run of equal bytes that starts there. Run tries
 * every length from shortest to longest. A test settles with the first length at which some
 * position holds the test in every block that is not padding. VoteForRecordLength then picks the
 * length most tests agree on.
 */
#include "PkRecordLengthSearch.h"

#include "PkDelimiterSearch.h"

#include <algorithm>

namespace pk::detail {
namespace {

const int kShortestTrial = 10;
const int kLongestTrial = 4096;
const int kBlocksPerTrial = 50;

bool IsDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}

// Letters in code page 1252, the German ones included.
bool IsLetter(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == 0xE4 || c == 0xC4 || c == 0xF6 ||
           c == 0xD6 || c == 0xFC || c == 0xDC || c == 0xDF;
}

// The five boundary tests between a byte and the one after it.
bool HoldsBetween(int test, unsigned char c, unsigned char next) {
    switch (test) {
    case 0:
        return c == 0 && next != 0;
    case 1:
        return c == ' ' && next != ' ';
    case 2:
        return IsDigit(c) && !IsDigit(next);
    case 3:
        return !IsDigit(c) && IsDigit(next);
    default:
        return !IsLetter(c) && IsLetter(next);
    }
}

// count bits of bits from bit offset on, into words (count > 0).
void CopyBits(const std::vector<uint64_t>& bits, size_t offset, size_t count, std::vector<uint64_t>& words) {
    // Word w takes its low bits from word first + w shifted down by shift, and its high bits from
    // the next word shifted up. With offset 70, shift is 6 and first is 1.
    size_t n = (count + 63) / 64, shift = offset % 64, first = offset / 64;
    words.assign(n, 0);
    for (size_t w = 0; w < n; ++w) {
        uint64_t low = bits[first + w] >> shift;
        uint64_t high = shift != 0 ? bits[first + w + 1] << (64 - shift) : 0;
        words[w] = low | high;
    }
    // Clears the bits past count in the last word, so that positions outside the block never
    // survive the AND in HoldsInEveryBlock.
    if (count % 64 != 0)
        words[n - 1] &= (uint64_t(1) << (count % 64)) - 1;
}

} // namespace

CRecordLengthSearch::CRecordLengthSearch(const std::string& head)
    : m_Head(head.substr(0, std::min<size_t>(head.size(), size_t(kBlocksPerTrial) * kLongestTrial))) {
    MarkWhereTheTestsHold();
    MarkRunsOfOneByte();
}

void CRecordLengthSearch::MarkWhereTheTestsHold() {
    size_t words = m_Head.size() / 64 + 2; // one spare word for CopyBits
    for (int test = 0; test < kTests; ++test) {
        std::vector<uint64_t>& holds = m_Holds[test];
        holds.assign(words, 0);
        // The last byte has no successor, so it gets no bit.
        for (size_t i = 0; i + 1 < m_Head.size(); ++i)
            if (HoldsBetween(test, static_cast<unsigned char>(m_Head[i]),
                             static_cast<unsigned char>(m_Head[i + 1])))
                holds[i / 64] |= uint64_t(1) << (i % 64);
    }
}

void CRecordLengthSearch::MarkRunsOfOneByte() {
    m_SameBytesFrom.assign(m_Head.size() + 1, 0);
    // Runs backwards so each entry extends the one after it. For "aaab" the entries are 3, 2, 1,
    // 1.
    for (size_t i = m_Head.size(); i-- > 0;) {
        bool continues = i + 1 < m_Head.size() && m_Head[i + 1] == m_Head[i];
        m_SameBytesFrom[i] = std::min(kLongestTrial, continues ? m_SameBytesFrom[i + 1] + 1 : 1);
    }
}

int CRecordLengthSearch::Run() {
    std::array<int, kTests> settledWith{};
    // Shorter lengths are tried first, so a test settles with the smallest length that fits, not
    // with a multiple of it.
    for (int length = kShortestTrial; length <= kLongestTrial; ++length) {
        bool open = false;
        for (int test = 0; test < kTests; ++test) {
            if (settledWith[test] == 0 && HoldsInEveryBlock(test, length))
                settledWith[test] = length;
            open = open || settledWith[test] == 0;
        }
        if (!open)
            break;
    }
    return VoteForRecordLength(settledWith);
}

// A block of one repeated byte (bytes 1 ... length - 2 equal to the first) is padding.
bool CRecordLengthSearch::IsPadding(size_t offset, int length) const {
    return m_SameBytesFrom[offset] >= length - 1;
}

// Some position 0 ... length - 2 where the test holds in every block that is no padding.
// One block alone proves no repetition, so at least two must agree.
bool CRecordLengthSearch::HoldsInEveryBlock(int test, int length) const {
    std::vector<uint64_t> common, block;
    int compared = 0;
    for (int k = 0; k < kBlocksPerTrial; ++k) {
        size_t offset = size_t(k) * size_t(length);
        // Only whole blocks count. With a 1000-byte head and length 300, blocks start at 0, 300
        // and 600.
        if (offset + size_t(length) > m_Head.size())
            break;
        if (IsPadding(offset, length))
            continue;
        // A block of length bytes has length - 1 byte pairs inside it, at positions 0 ... length -
        // 2.
        CopyBits(m_Holds[test], offset, size_t(length) - 1, block);
        if (compared++ == 0) {
            common = block;
        } else {
            for (size_t w = 0; w < common.size(); ++w)
                common[w] &= block[w];
        }
        // Stops as soon as no position is left in common, since later blocks can only remove
        // positions.
        if (std::all_of(common.begin(), common.end(), [](uint64_t w) { return w == 0; }))
            return false;
    }
    // Also false when every block was padding, or only one block fit.
    return compared >= 2;
}

int VoteForRecordLength(const std::array<int, 5>& settledWith) {
    std::array<int, 5> votes{};
    for (size_t t = 0; t < settledWith.size(); ++t) {
        if (settledWith[t] == 0)
            continue;
        votes[t] = 1;
        // Example: settled lengths {12, 12, 0, 12, 30} give votes 3, 2, 0, 1, 1, so 12 wins.
        for (size_t later = t + 1; later < settledWith.size(); ++later)
            votes[t] += settledWith[later] == settledWith[t] ? 1 : 0;
    }
    std::array<size_t, 5> order{0, 1, 2, 3, 4};
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return votes[a] > votes[b]; });
    // With {12, 30, 0, 0, 0} the top two votes are both 1, which is a tie, so no length is
    // returned.
    if (votes[order[0]] == 0 || votes[order[0]] == votes[order[1]])
        return kNoRecordLength;
    return settledWith[order[0]];
}

} // namespace pk::detail
