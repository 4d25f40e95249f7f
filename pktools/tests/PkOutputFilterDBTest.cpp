/*
 * Checks the column-name cleaning and the per-column settings of the common database output
 * filter, through a subclass whose WriteRow does nothing.
 */
#include <pktools/PkCp1252.h>
#include <pktools/pktools.h>

#include <gtest/gtest.h>

namespace {

// The table writers live elsewhere; this one only makes the common part constructible.
class CTableWriter : public CPkOutputFilterDB {
public:
    bool WriteRow(CPkString*) override { return false; }
};

} // namespace

TEST(PkOutputFilterDB, ColumnNamesKeepLettersDigitsAndGermanLetters) {
    CTableWriter filter;
    filter.NumCols(2);
    filter.ColumnName(0, "Straße Nr."_cp);
    filter.ColumnName(1, "Ärger-Öl/Über#1é"_cp);
    CPkString name;
    filter.GetColumnName(0, name);
    // The space and the point each become '_', and 'ß' stays.
    EXPECT_STREQ(name, "Straße_Nr_"_cp);
    filter.GetColumnName(1, name);
    // '-', '/', '#' and 'é' each become one '_', while the umlauts stay.
    EXPECT_STREQ(name, "Ärger_Öl_Über_1_"_cp);
}

TEST(PkOutputFilterDB, ColumnSettingsResetWhenTheCountChanges) {
    CTableWriter filter;
    filter.NumCols(2);
    filter.SetType(1, CPkOutputFilterDB::dbText);
    filter.SetLength(1, 40);
    filter.SetIndexed(1, true);
    filter.NumCols(2);
    EXPECT_EQ(filter.GetType(1), CPkOutputFilterDB::dbText) << "same count keeps them";
    EXPECT_EQ(filter.GetLength(1), 40);
    // A different count resets the type, length and index flag of every column.
    filter.NumCols(3);
    EXPECT_EQ(filter.GetType(1), CPkOutputFilterDB::dbNone);
    EXPECT_EQ(filter.GetLength(1), 0);
    EXPECT_FALSE(filter.GetIndexed(1));
    EXPECT_EQ(filter.NumCols(), 3);

    // Indexes outside 0..2 read as dbNone, -1 and false.
    EXPECT_EQ(filter.GetType(3), CPkOutputFilterDB::dbNone);
    EXPECT_EQ(filter.GetLength(-1), -1);
    EXPECT_FALSE(filter.GetIndexed(9));
}
