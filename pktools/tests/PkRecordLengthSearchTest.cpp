// The record-length search of fixed-width files without line ends, and the field
// boundaries of fixed-width records.
#include "../src/PkRecordLengthSearch.h"
#include "../src/PkDelimiterSearch.h"
#include "../src/PkFieldBoundaries.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>

using namespace pk::detail;

namespace {

const char* const kNames[] = {"Meier", "Schulz", "M\xFCller", "Becker", "Wei\xDF", "Koch", "Bauer"};
const char* const kTowns[] = {"Berlin",
                              "K\xF6ln",
                              "Bonn",
                              "Essen",
                              "\xDC"
                              "berlingen",
                              "Jena"};

// A 40-byte record: number (6 digits), name (10), postcode (5), town (19).
std::string Record(int i) {
    char record[64];
    snprintf(record, sizeof record, "%06d%-10s%05d%-19s", 100000 + 7 * i, kNames[i % 7],
             10000 + 811 * i % 89999, kTowns[i % 6]);
    return record;
}

std::string Records(int count, const std::string& lineEnd = "") {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += Record(i) + lineEnd;
    return text;
}

std::vector<PKFILELAYOUT::FIELD> Fields(const std::string& head, int recordLength) {
    std::vector<PKFILELAYOUT::FIELD> fields;
    EXPECT_TRUE(FindFieldBoundaries(head, recordLength, fields));
    return fields;
}

} // namespace

TEST(RecordLengthSearch, RecordsWithoutLineEnds) {
    EXPECT_EQ(CRecordLengthSearch(Records(200)).Run(), 40);
    // Fewer records than blocks per trial length.
    EXPECT_EQ(CRecordLengthSearch(Records(30)).Run(), 40);
}

TEST(RecordLengthSearch, BlocksOfOneRepeatedByteAreSkipped) {
    std::string text;
    for (int i = 0; i < 100; ++i)
        text += i % 3 == 1 ? std::string(40, ' ') : Record(i);
    EXPECT_EQ(CRecordLengthSearch(text).Run(), 40);
}

TEST(RecordLengthSearch, TextWithoutStructureHasNoRecordLength) {
    std::mt19937 random(7);
    std::string text;
    for (int i = 0; i < 300000; ++i)
        text += "abcdefghij klmnopqrstuvwxyz"[random() % 27];
    EXPECT_EQ(CRecordLengthSearch(text).Run(), kNoRecordLength);
    EXPECT_EQ(CRecordLengthSearch("").Run(), kNoRecordLength);
    EXPECT_EQ(CRecordLengthSearch("12345").Run(), kNoRecordLength);
    // One block shows no repetition.
    EXPECT_EQ(CRecordLengthSearch("no line end").Run(), kNoRecordLength);
}

TEST(RecordLengthSearch, TheLengthWithTheMostVotesWins) {
    // Each settled test votes once, plus once for every later test settled alike.
    EXPECT_EQ(VoteForRecordLength({310, 310, 0, 310, 0}), 310);
    EXPECT_EQ(VoteForRecordLength({45, 310, 310, 0, 0}), 310);
    EXPECT_EQ(VoteForRecordLength({310, 45, 45, 0, 0}), 45);
    EXPECT_EQ(VoteForRecordLength({0, 0, 120, 0, 0}), 120);
    EXPECT_EQ(VoteForRecordLength({45, 310, 0, 0, 0}), kNoRecordLength);
    EXPECT_EQ(VoteForRecordLength({0, 0, 0, 0, 0}), kNoRecordLength);
}

TEST(FieldBoundaries, ClassesAndBlankRatiosCutTheRecord) {
    std::vector<PKFILELAYOUT::FIELD> fields = Fields(Records(200, "\r\n"), 42);
    ASSERT_EQ(fields.size(), 4u);
    const int offsets[] = {0, 6, 16, 21}, lengths[] = {6, 10, 5, 19};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(fields[i].nOffset, offsets[i]) << i;
        EXPECT_EQ(fields[i].nLen, lengths[i]) << i;
    }
    // Without line ends the last field runs to the end of the record.
    fields = Fields(Records(200), 40);
    ASSERT_EQ(fields.size(), 4u);
    EXPECT_EQ(fields[3].nLen, 19);
}

TEST(FieldBoundaries, SignsBinaryBytesAndShortFiles) {
    // A sign starts a numeric column; a control byte makes a binary column, which the
    // line end then joins.
    std::string text;
    for (int i = 0; i < 20; ++i)
        text += std::string(i % 2 ? "-" : "+") + "1250" + "Text " + "\x01\x02" + "\n";
    std::vector<PKFILELAYOUT::FIELD> fields = Fields(text, 13);
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(fields[1].nOffset, 5);
    EXPECT_EQ(fields[2].nOffset, 10);
    EXPECT_EQ(fields[2].nLen, 3);
    // A comma where other records have a digit makes the column alphanumeric and cuts
    // the number.
    text.clear();
    for (int i = 0; i < 20; ++i)
        text += i % 2 ? "12,50\n" : "12500\n";
    EXPECT_EQ(Fields(text, 6).size(), 3u);
    // A single record.
    EXPECT_EQ(Fields("000123Meier\n", 12).size(), 2u);
    std::vector<PKFILELAYOUT::FIELD> none;
    EXPECT_FALSE(FindFieldBoundaries("short", 12, none));
    EXPECT_FALSE(FindFieldBoundaries("", 0, none));
}
