#pragma once
// COutputSource: the result rows of the open project, as the filter settings select,
// sort and format them. Rebuild composes the statement from the base query of the stored
// query "SelectNeu" and the settings, stores it as that query's text and prepares it;
// Close (also run by the destructor) puts the base query back, so the database holds the
// plain query between runs. A statement the engine refuses is shown (message 2040 with
// the engine's text) and gives an empty result.
//
// Rows read in turn from the first come from one pass over the statement and are neither
// counted nor kept: the output writing reads a million rows in flat memory so. The
// keyset of the rows (for counting them and for jumps, as the result view needs) is made
// the first time it is needed.
//
// Nothing is owned: the database, the project file and the status texts must outlive
// the source (or the source must be closed before the database is).
#include "FilterSettings.h"
#include "OutputFilterSource.h"

#include <pkmfcext/PkDbForwardRecordset.h>
#include <pkmfcext/PkDbRecordset.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class COutputSource : public COutputFilterSource {
public:
    // config may be null (no project): then nothing is rebuilt.
    COutputSource(CPkDbDatabase& db, CProjectConfig* config, const CStatusTexts& texts);
    ~COutputSource() override;
    COutputSource(const COutputSource&) = delete;
    COutputSource& operator=(const COutputSource&) = delete;

    // False without a project file; see COutputFilterSource.
    bool Rebuild() override;
    // Closes the record sets and gives "SelectNeu" its base query back.
    void Close();

    int GetNumColumns() override { return static_cast<int>(m_Columns.size()); }
    // Makes the keyset; 0 after a failure (shown as for Rebuild).
    long GetNumRows() override;
    bool HasRow(long row) override;
    long CountRows() override;
    // One pass in whatever order the engine reads the rows fastest.
    std::vector<int> LongestValues() override;
    CPkString RecordNumbersQuery() const override;
    // A row or column outside the result leaves value unchanged; a row that cannot be
    // read gives "" (the first such failure is logged).
    void GetValue(long row, int column, CPkString& value) override;
    using COutputFilterSource::GetColumnName;
    void GetColumnName(int column, CPkString& name, bool output) override;
    void SetStatusTextMode(bool on) override { m_bStatusTexts = on; }
    long GetRecordNumber() const override { return m_nRecordNumber; }
    bool Failed() const override { return m_bQueryFailed || m_bReadFailed; }

    // The result view's choice; not saved. Display names of columns; without a sort
    // column the rows come in the order of their numbers.
    void SetSortColumn(const char* column) { m_SortColumn = column; }
    void SetSearchColumn(const char* column) { m_SearchColumn = column; }
    void SetSearchPattern(const char* pattern) { m_SearchPattern = pattern; }
    const CPkString& SortColumn() const { return m_SortColumn; }
    const CPkString& SearchColumn() const { return m_SearchColumn; }
    const CPkString& SearchPattern() const { return m_SearchPattern; }

    // The column indices shown, in their order.
    const std::vector<int>& Columns() const { return m_Columns; }
    const CPkString& BaseQuery() const { return m_BaseQuery; }
    // The delivered record (DatenAlt) of the row read last, for comparing; null when
    // there is none. Owned by the source.
    CPkDbRecordset* OldRecord();

private:
    bool TakeColumns(const std::vector<int>& columns);
    bool TakeSwitches(const CFilterSettings& settings);
    void OpenQuery(const CFilterSettings& settings);
    void KeepBaseQuery(const CPkDbQueryDef& query);
    bool OpenKeyset();
    void QueryFailed(CPkException* e);
    // Rows (OutputSourceRows.cpp).
    bool Reach(long row);
    bool IsPassRow(long row) const;
    bool TakeFromPass(long row);
    void OpenPass(const CPkString& sql);
    void FetchFromKeyset(long row);
    void ReadFailed(long row, CPkException* e);
    // Values (OutputSourceValues.cpp).
    void CellValue(int index, CPkString& value);
    void ComposedValue(int index, CPkString& value);
    int PlainField(int index) const;
    int UnchangedField(int index) const;
    // Lengths (OutputSourceLengths.cpp).
    bool MeasureFields(std::vector<int>& longest);
    void MeasureCells(std::vector<int>& longest);
    int CellLength(int index, CPkString& scratch);
    static const char* FieldName(int field);
    void Take(int field, CPkString& value);
    void AppendField(int field);
    CPkString StatusText(int index, const CPkString& code) const;
    std::string_view Field(int field);

    CPkDbDatabase& m_Db;
    CProjectConfig* m_pConfig;
    const CStatusTexts& m_Texts;
    std::vector<int> m_Columns;
    SFilterSwitches m_Switches;
    bool m_bNewState = true;
    bool m_bCompany = false;
    bool m_bStatusTexts = false;
    CPkString m_BaseQuery;
    bool m_bHaveBase = false;
    bool m_bComposed = false; // "SelectNeu" holds a composed statement
    CPkString m_SortColumn, m_SearchColumn, m_SearchPattern;
    std::unique_ptr<CPkDbRecordset> m_pNeu; // the keyset, once needed
    std::unique_ptr<CPkDbRecordset> m_pAlt;
    // The pass over the statement; m_bFromStream tells whether the current row is its row.
    std::unique_ptr<CPkDbForwardRecordset> m_pStream;
    bool m_bFromStream = false;
    bool m_bOpen = false;    // the composed statement was accepted
    CPkString m_SelectedSql; // the rows in any order
    CPkString m_ComposedSql; // the rows in their order
    CPkString m_PassSql;     // what the pass runs
    long m_nRecords = 0;
    std::string m_Keyed;  // a keyset row's field
    std::string m_Joined; // a combination being put together
    long m_nCurrentRow = -1;
    long m_nRecordNumber = 0;
    long m_nAltRecord = -1;
    bool m_bReadFailed = false;
    bool m_bQueryFailed = false;
    static constexpr int kVerStatDiffField = 17; // after the 17 columns' fields
    static constexpr int kFieldCount = 18;
    int m_aFieldIndex[kFieldCount] = {};
    int m_aStreamIndex[kFieldCount] = {};
};
