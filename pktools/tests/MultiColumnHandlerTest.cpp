/*
 * Tests CMultiColumnHandler, which links outer columns to inner columns through assignments that
 * each carry a separator. Reading splits an outer value at those separators into inner values, and
 * writing joins inner values into one outer value. The handler creates input filter, output filter
 * and output source adaptors, which are freed with Delete() and go empty once the handler is
 * destroyed. CTableSource and CReadFile supply rows from memory or from a temporary delimited
 * file, and InnerValues collects the current row. The last test round-trips generated addresses
 * through a join and a split.
 */
#include <pktools/PkCp1252.h>
#include <pktools/pktools.h>

#include <gtest/gtest.h>

#include <memory>

#include "PkOutputTestSupport.h"
#include "PkTestTempDir.h"

namespace {

// A table of rows held in memory, as the program's result rows are.
class CTableSource : public CPkOutputSource {
public:
    CTableSource(std::vector<std::string> names, CRows rows)
        : m_Names(std::move(names)), m_Rows(std::move(rows)) {}
    int GetNumColumns() override { return static_cast<int>(m_Names.size()); }
    long GetNumRows() override { return static_cast<long>(m_Rows.size()); }
    void GetValue(long row, int column, CPkString& value) override {
        // A row or column outside the table leaves value unchanged.
        if (row >= 0 && row < GetNumRows() && column >= 0 && column < GetNumColumns())
            value = m_Rows[static_cast<size_t>(row)][static_cast<size_t>(column)].c_str();
    }
    void GetColumnName(int column, CPkString& name) override {
        if (column >= 0 && column < GetNumColumns())
            name = m_Names[static_cast<size_t>(column)].c_str();
    }

private:
    std::vector<std::string> m_Names;
    CRows m_Rows;
};

// A delimited file with the given lines, read by the program's delimited reader.
class CReadFile {
public:
    // m_Dir is declared first, so it is constructed before this body builds the path inside it.
    explicit CReadFile(const std::string& text) {
        m_Path = m_Dir / "in.csv";
        CPkTestTempDir::WriteBytes(m_Path, text);
        m_Reader.Init(m_Path.c_str());
    }
    CPkInputFilter& Reader() { return m_Reader; }

private:
    CPkTestTempDir m_Dir;
    std::string m_Path;
    CPkInputFilterTextVar m_Reader;
};

// Reads every column of the current row, so the filter must already be positioned on a row.
std::vector<std::string> InnerValues(CPkInputFilter& filter) {
    std::vector<std::string> values;
    for (int i = 0; i < filter.NumCols(); ++i) {
        CPkString value;
        filter.Value(i, value);
        values.emplace_back(value);
    }
    return values;
}

// Street and number from one outer column, three parts separated by "," from another.
void SetUpSplitting(CMultiColumnHandler& handler) {
    // The arguments are id, function, name and length. A later test gets 2 back from
    // GetInnerFunction for Hausnummer.
    handler.AddInnerColumn(10, 1, "Strasse", 30);
    handler.AddInnerColumn(11, 2, "Hausnummer", 5);
    handler.AddInnerColumn(20, 3, "A", 5);
    handler.AddInnerColumn(21, 4, "B", 5);
    handler.AddInnerColumn(22, 5, "C", 5);
    // Each assignment names an outer column, an inner id and the separator that comes before the
    // inner value. Outer 0 splits at a space into street and number, and outer 1 splits at commas
    // into three parts.
    ASSERT_TRUE(handler.AddAssignment(0, 10, "", false));
    ASSERT_TRUE(handler.AddAssignment(0, 11, " ", false));
    ASSERT_TRUE(handler.AddAssignment(1, 20, "", false));
    ASSERT_TRUE(handler.AddAssignment(1, 21, ",", false));
    ASSERT_TRUE(handler.AddAssignment(1, 22, ",", false));
}

// Postcode and town joined into the first outer column, the name alone into the second.
void SetUpJoining(CMultiColumnHandler& handler, bool always) {
    handler.AddInnerColumn(1, 1, "Plz", 5);
    handler.AddInnerColumn(2, 2, "Ort", 30);
    handler.AddInnerColumn(3, 3, "Name", 20);
    handler.AddOuterColumn(100, "PlzOrt");
    handler.AddOuterColumn(101, "Name");
    ASSERT_TRUE(handler.AddAssignment(100, 1, "", false));
    // The last argument keeps the space before the town even when the town is empty, as the
    // writing test checks with always set.
    ASSERT_TRUE(handler.AddAssignment(100, 2, " ", always));
    ASSERT_TRUE(handler.AddAssignment(101, 3, "", false));
}

std::string JoinedLine(CPkOutputFilter& adaptor, const std::vector<std::string>& inner) {
    // InitRow starts a fresh row. WriteRow writes into out rather than a file, so the test sees
    // the exact line with its CRLF.
    adaptor.InitRow();
    for (size_t i = 0; i < inner.size(); ++i)
        adaptor.Value(static_cast<int>(i), inner[i].c_str());
    CPkString out;
    EXPECT_TRUE(adaptor.WriteRow(&out));
    return std::string(out);
}

} // namespace

TEST(MultiColumnHandler, ReadingSplitsOuterValuesAtTheSeparators) {
    // The three lines are one that splits fully, one with no space and no commas, and one with
    // both fields empty.
    CReadFile file("Hauptstr. 12a;a, b, c\r\nHauptstr.12a;a\r\n;\r\n");
    CMultiColumnHandler handler(CMultiColumnHandler::reading);
    handler.SetReadFilter(&file.Reader());
    SetUpSplitting(handler);
    std::unique_ptr<CPkInputFilter, void (*)(CPkInputFilter*)> adaptor(
        handler.CreateMultiColumnInputFilter(), [](CPkInputFilter* f) { f->Delete(); });
    ASSERT_TRUE(adaptor);
    EXPECT_EQ(adaptor->NumCols(), 5);
    EXPECT_EQ(adaptor->NumRows(), 3);

    ASSERT_TRUE(adaptor->FirstRow());
    // The blanks after each comma do not reach the inner values.
    EXPECT_EQ(InnerValues(*adaptor), (std::vector<std::string>{"Hauptstr.", "12a", "a", "b", "c"}));
    ASSERT_TRUE(adaptor->NextRow());
    EXPECT_EQ(InnerValues(*adaptor), (std::vector<std::string>{"Hauptstr.12a", "", "a", "", ""}))
        << "a separator that is missing drops its column";
    ASSERT_TRUE(adaptor->NextRow());
    EXPECT_EQ(InnerValues(*adaptor), (std::vector<std::string>(5)));
    EXPECT_FALSE(adaptor->NextRow());
    // AbsoluteRow moves back to the first record after the end was reached.
    ASSERT_TRUE(adaptor->AbsoluteRow(0));
    EXPECT_EQ(InnerValues(*adaptor)[1], "12a");
}

TEST(MultiColumnHandler, InnerColumnNamesCanComeFromTheFeedingOuterColumn) {
    CReadFile file("Hauptstr. 12a;x\r\n");
    CMultiColumnHandler handler(CMultiColumnHandler::reading);
    handler.SetReadFilter(&file.Reader());
    SetUpSplitting(handler);
    handler.AddInnerColumn(99, 9, "Frei", 5);
    // Renames outer column 0. The file has no header, so outer column 1 keeps the generated name
    // "Feld 2", as checked below.
    handler.ChangeColumnName(true, 0, "Anschrift");
    CPkInputFilter* adaptor = handler.CreateMultiColumnInputFilter();
    CPkString name;
    // By default an inner column reports its own name. With SetAlwaysUseOuterNames it reports the
    // name of the outer column that feeds it.
    adaptor->ColName(1, name);
    EXPECT_STREQ(name, "Hausnummer");
    handler.SetAlwaysUseOuterNames(true);
    adaptor->ColName(1, name);
    EXPECT_STREQ(name, "Anschrift");
    adaptor->ColName(5, name);
    EXPECT_STREQ(name, "Frei") << "fed by no outer column";
    // GetOuterNameOfInnerColumn returns the feeding outer index and sets the name, or returns -1
    // when nothing feeds the column. GetInnerNamesOfOuterColumn joins the fed inner names with
    // commas.
    EXPECT_EQ(handler.GetOuterNameOfInnerColumn(5, name), -1);
    EXPECT_EQ(handler.GetOuterNameOfInnerColumn(2, name), 1);
    EXPECT_STREQ(name, "Feld 2");
    handler.GetInnerNamesOfOuterColumn(1, name);
    EXPECT_STREQ(name, "A,B,C");
    // These take inner indexes: index 0 (Strasse) is assigned and index 5 (Frei) is not. Index 6
    // lies past the six inner columns, so it gives -1.
    EXPECT_TRUE(handler.IsInnerFunctionUsed(0));
    EXPECT_FALSE(handler.IsInnerFunctionUsed(5));
    EXPECT_EQ(handler.GetInnerFunction(1), 2);
    EXPECT_EQ(handler.GetInnerFunction(6), -1);
    EXPECT_EQ(handler.GetOuterFunction(0), -1);
    adaptor->Delete();
}

TEST(MultiColumnHandler, WritingJoinsInnerValuesAndDropsSeparatorsOfEmptyValues) {
    CPkOutputFilterTextVar writer;
    CMultiColumnHandler handler(CMultiColumnHandler::writing);
    handler.SetWriteFilter(&writer);
    SetUpJoining(handler, false);
    CPkOutputFilter* adaptor = handler.CreateMultiColumnOutputFilter();
    // The adaptor reports the handler's three inner columns, and a count set on it is ignored.
    EXPECT_EQ(adaptor->NumCols(), 3);
    adaptor->NumCols(7);
    EXPECT_EQ(adaptor->NumCols(), 3) << "the columns are the handler's";

    // An empty town drops the space before it, but an empty postcode keeps the space before the
    // town.
    EXPECT_EQ(JoinedLine(*adaptor, {"12345", "Berlin", "Meier"}), "12345 Berlin;Meier\r\n");
    EXPECT_EQ(JoinedLine(*adaptor, {"12345", "", "Meier"}), "12345;Meier\r\n");
    EXPECT_EQ(JoinedLine(*adaptor, {"", "Berlin", ""}), " Berlin;\r\n");
    EXPECT_EQ(writer.NumCols(), 2) << "the writer gets the outer columns";

    writer.WriteHeaderFlag(true);
    CPkString header;
    // The header uses the outer column names.
    EXPECT_TRUE(adaptor->WriteHeader(&header));
    EXPECT_STREQ(header, "PlzOrt;Name\r\n");
    adaptor->Delete();

    CMultiColumnHandler always(CMultiColumnHandler::writing);
    always.SetWriteFilter(&writer);
    SetUpJoining(always, true);
    CPkOutputFilter* alwaysAdaptor = always.CreateMultiColumnOutputFilter();
    // With always set, the space is written even for an empty town.
    EXPECT_EQ(JoinedLine(*alwaysAdaptor, {"12345", "", ""}), "12345 ;\r\n");
    alwaysAdaptor->Delete();
}

TEST(MultiColumnHandler, UnknownIdsAndWrongModesChangeNothing) {
    CMultiColumnHandler handler(CMultiColumnHandler::writing);
    SetUpJoining(handler, false);
    CPkString before = handler.GetDescription();
    // An unknown inner id or outer id is refused, and the unchanged description shows that nothing
    // was added.
    EXPECT_FALSE(handler.AddAssignment(100, 42, "-", true));
    EXPECT_FALSE(handler.AddAssignment(42, 1, "-", true));
    EXPECT_STREQ(handler.GetDescription(), before);
    // Inner columns appear as name[id]. Each outer column follows with one "inner id<separator>
    // (always)" entry per assignment.
    EXPECT_STREQ(before, "inner:\r\nPlz[1]\r\nOrt[2]\r\nName[3]\r\nouter:\r\n"
                         "PlzOrt[100] 1<> (false)  2< > (false) \r\nName[101] 3<> (false) \r\n");

    // A writing handler creates no input filter and reads no rows. WriteRow fails without a write
    // filter.
    EXPECT_EQ(handler.CreateMultiColumnInputFilter(), nullptr);
    EXPECT_FALSE(handler.FirstRow());
    EXPECT_FALSE(handler.WriteRow(nullptr)) << "no write filter";
    CMultiColumnHandler reading(CMultiColumnHandler::reading);
    // A reading handler creates no output adaptors and ignores AddOuterColumn.
    EXPECT_EQ(reading.CreateMultiColumnOutputFilter(), nullptr);
    EXPECT_EQ(reading.CreateMultiColumnOutputSource(), nullptr);
    reading.AddOuterColumn(1, "x");
    EXPECT_EQ(reading.NumOuterColumns(), 0);
    EXPECT_FALSE(reading.FirstRow()) << "no read filter";
    CPkString value("kept");
    reading.GetValue(0, value);
    EXPECT_STREQ(value, "kept");
}

TEST(MultiColumnHandler, AdaptorsThatOutliveTheirHandlerAreDetached) {
    CReadFile file("a;b\r\n");
    auto reading = std::make_unique<CMultiColumnHandler>(CMultiColumnHandler::reading);
    reading->SetReadFilter(&file.Reader());
    reading->CreatePassthrough();
    CPkInputFilter* input = reading->CreateMultiColumnInputFilter();
    // This second adaptor is created only to be deleted while the handler still lives.
    CPkInputFilter* early = reading->CreateMultiColumnInputFilter();
    early->Delete(); // gone before the handler: the handler must not touch it later
    ASSERT_TRUE(input->FirstRow());
    // Destroying the handler detaches the surviving adaptor: it reads no rows, reports no columns
    // or rows, leaves values unchanged, and still needs Delete.
    reading.reset();
    EXPECT_FALSE(input->FirstRow());
    EXPECT_EQ(input->NumCols(), 0);
    EXPECT_EQ(input->NumRows(), 0);
    CPkString value("unchanged");
    input->Value(0, value);
    EXPECT_STREQ(value, "unchanged");
    input->Delete();

    CTableSource source({"a"}, {{"1"}});
    auto writing = std::make_unique<CMultiColumnHandler>(CMultiColumnHandler::writing);
    writing->SetWriteOutputSource(&source);
    writing->AddInnerColumn(1, 1, "a", 3);
    writing->CreatePassthrough();
    CPkOutputFilter* output = writing->CreateMultiColumnOutputFilter();
    CPkOutputSource* composed = writing->CreateMultiColumnOutputSource();
    // The composed column takes its length of 3 from its single inner column.
    EXPECT_EQ(composed->GetDataLength(0), 3);
    // Once the handler is gone, the output adaptors write nothing, report no columns or rows, and
    // give -1 as data length.
    writing.reset();
    EXPECT_FALSE(output->WriteRow());
    EXPECT_FALSE(output->WriteHeader());
    EXPECT_EQ(output->NumCols(), 0);
    EXPECT_EQ(composed->GetNumRows(), 0);
    EXPECT_EQ(composed->GetDataLength(0), -1);
    output->Delete();
    composed->Delete();
}

TEST(MultiColumnHandler, OutputSourceComposesOuterColumnsFromInnerRows) {
    // The second row has an empty town, so its PlzOrt value is the bare postcode.
    CTableSource inner({"Plz", "Ort", "Name"}, {{"12345", "Berlin", "Meier"}, {"80331", "", "Huber"}});
    CMultiColumnHandler handler(CMultiColumnHandler::writing);
    handler.SetWriteOutputSource(&inner);
    SetUpJoining(handler, false);
    CPkOutputSource* composed = handler.CreateMultiColumnOutputSource();
    EXPECT_EQ(composed->GetNumColumns(), 2);
    EXPECT_EQ(composed->GetNumRows(), 2);
    // An outer length is the sum of its inner lengths plus each separator: 5 for Plz, 1 for the
    // space and 30 for Ort.
    EXPECT_EQ(composed->GetDataLength(0), 5 + 1 + 30);
    CPkString value;
    composed->GetValue(1, 0, value);
    EXPECT_STREQ(value, "80331");
    composed->GetColumnName(0, value);
    EXPECT_STREQ(value, "PlzOrt");

    // Read back through the reader interface, as the program reads any table.
    CPkOutputSourceInputFilter reader(composed);
    // The composed source is read back row by row through an input filter.
    EXPECT_EQ(reader.NumCols(), 2);
    ASSERT_TRUE(reader.FirstRow());
    reader.Value(0, value);
    EXPECT_STREQ(value, "12345 Berlin");
    ASSERT_TRUE(reader.NextRow());
    reader.Value(1, value);
    EXPECT_STREQ(value, "Huber");
    EXPECT_FALSE(reader.NextRow());
    // Two rows have indexes 0 and 1, so index 2 is past the end.
    EXPECT_FALSE(reader.AbsoluteRow(2));
    ASSERT_TRUE(reader.AbsoluteRow(0));
    reader.ColName(1, value);
    EXPECT_STREQ(value, "Name");
    composed->Delete();

    // An inner length of 0 counts as unknown, which makes the fed outer column's length -1 as
    // well.
    handler.AddInnerColumn(4, 4, "Unbekannt", 0);
    handler.AddOuterColumn(102, "Mit");
    handler.AddAssignment(102, 4, "", false);
    EXPECT_EQ(handler.GetSourceDataLength(2), -1) << "an inner length is not known";
    // A reader over a null source has no columns and no rows.
    CPkOutputSourceInputFilter empty(nullptr);
    EXPECT_FALSE(empty.FirstRow());
    EXPECT_EQ(empty.NumCols(), 0);
}

TEST(MultiColumnHandler, PassthroughAndColumnIds) {
    CMultiColumnHandler writing(CMultiColumnHandler::writing);
    EXPECT_EQ(writing.GetNextFreeOuterColumnId(), 1);
    writing.AddInnerColumn(7, 1, "Plz", 5);
    writing.AddInnerColumn(3, 2, "Ort", 20);
    // Passthrough gives each inner column an outer column with the same id and name and one plain
    // assignment. The next free id is then 8, one above the highest id 7.
    writing.CreatePassthrough();
    EXPECT_EQ(writing.NumOuterColumns(), 2);
    EXPECT_EQ(writing.GetNextFreeOuterColumnId(), 8);
    EXPECT_TRUE(writing.HasOuterColName("Ort"));
    EXPECT_STREQ(writing.GetDescription(),
                 "inner:\r\nPlz[7]\r\nOrt[3]\r\nouter:\r\nPlz[7] 7<> (false) \r\nOrt[3] 3<> (false) \r\n");
    // ClearAssignments keeps the columns, but afterwards no inner column is used.
    writing.ClearAssignments();
    EXPECT_FALSE(writing.IsInnerFunctionUsed(0));
    // false selects outer columns by index. Index 5 is out of range and ignored, which leaves one
    // outer column.
    writing.DeleteColumn(false, 0);
    writing.DeleteColumn(false, 5);
    EXPECT_EQ(writing.NumOuterColumns(), 1);
    writing.DeleteColumns(true);
    EXPECT_EQ(writing.NumInnerColumns(), 0);

    // The copy keeps the remaining outer column.
    CMultiColumnHandler copy(writing);
    EXPECT_EQ(copy.NumOuterColumns(), 1);
}

// Postcode and town are joined into one column on writing and split again on reading;
// every generated address comes back as it was.
TEST(MultiColumnHandler, GeneratedAddressesSurviveJoinAndSplit) {
    std::string script = GenaddrScript();
    // The test is skipped when the generator script is not found.
    if (script.empty())
        GTEST_SKIP() << "the address generator genaddr.py is not there";
    CPkTestTempDir dir;
    std::string original = dir / "adressen.csv", joined = dir / "joined.csv";
    // Writes 500 records with a header line as CSV into the temporary directory.
    RunProgram(Python() + " '" + script + "' --records 500 --bad-plz-rate 0 --format csv --header --out '" +
               original + "'");
    CPkInputFilterTextVar source;
    source.SetFirstRowHasNames(true);
    source.Init(original.c_str());
    ASSERT_EQ(source.NumCols(), 13);

    // Columns of the generator: 8 is the postcode, 9 the town.
    CPkOutputFilterTextVar writer;
    CMultiColumnHandler join(CMultiColumnHandler::writing);
    join.SetWriteFilter(&writer);
    for (int i = 0; i < 13; ++i) {
        CPkString name;
        source.ColName(i, name);
        // Ids and functions are the column indexes, and lengths are 0. Every column except the
        // town at index 9 also gets an outer column with the same id.
        join.AddInnerColumn(i, i, name, 0);
        if (i != 9)
            join.AddOuterColumn(i, name);
    }
    join.CreatePassthrough();
    join.DeleteColumn(false, 9);
    // Appends the town to outer column 8, the postcode, after a space, so the joined file has the
    // 12 columns checked below.
    ASSERT_TRUE(join.AddAssignment(8, 9, " ", false));
    writer.UseFile(new CPkFile(joined.c_str(), CPkFile::write | CPkFile::create | CPkFile::binary), true);
    CPkOutputFilter* out = join.CreateMultiColumnOutputFilter();
    CRows rows;
    // Rows are kept as read, so the split result can be compared against them.
    for (bool more = source.FirstRow(); more; more = source.NextRow()) {
        rows.push_back(InnerValues(source));
        out->InitRow();
        for (int i = 0; i < 13; ++i)
            out->Value(i, rows.back()[static_cast<size_t>(i)].c_str());
        ASSERT_TRUE(out->WriteRow());
    }
    // The output file is released before the adaptor is deleted and before the joined file is read
    // again.
    out->ReleaseFile();
    out->Delete();
    ASSERT_EQ(rows.size(), 500u);

    CPkInputFilterTextVar reader;
    reader.Init(joined.c_str());
    ASSERT_EQ(reader.NumCols(), 12);
    CMultiColumnHandler split(CMultiColumnHandler::reading);
    split.SetReadFilter(&reader);
    split.CreatePassthrough();
    split.AddInnerColumn(100, 100, "Ort", 0);
    // The new inner column 100 takes the part of outer column 8 after the space, so the town ends
    // up last, and the expected rows are reordered to match.
    ASSERT_TRUE(split.AddAssignment(8, 100, " ", false));
    CPkInputFilter* in = split.CreateMultiColumnInputFilter();
    size_t n = 0;
    for (bool more = in->FirstRow(); more; more = in->NextRow(), ++n) {
        ASSERT_LT(n, rows.size());
        std::vector<std::string> values = InnerValues(*in);
        std::vector<std::string> expected = rows[n];
        std::string town = expected[9];
        expected.erase(expected.begin() + 9);
        expected.push_back(town);
        for (std::string& value : expected)
            value = static_cast<const char*>(CPkString(value.c_str()).Trim());
        EXPECT_EQ(values, expected) << "record " << n;
    }
    // All 500 records must come back, no more and no fewer.
    EXPECT_EQ(n, rows.size());
    in->Delete();
}
