#pragma once
// Readers of text files with one record a line: CPkInputFilterTextVar splits each line at a
// delimiter (with an optional encloser and an escape character; an enclosed field may hold
// line breaks), CPkInputFilterTextVF cuts each line into fixed-width fields.
//
// Records are read in chunks of at most 1024 bytes; a record ends at a line feed outside an
// enclosed field, after at most ten chunks, or at the end of the file. An empty line ends
// the data (except among the skipped leading lines). With wrong-input reporting on, a
// record whose field count differs from NumCols() is offered to the repair hook of
// CPkInterActive; without it, or when the user gives up, the data ends at that record and
// EndedAtFaultyRecord() tells the caller so.
#include <pktools/PkFieldValues.h>
#include <pktools/PkInputFilter.h>

#include <memory>
#include <vector>

class CPkLineSource;
class CPkRecordCacheIndex;
namespace pk::detail {
class CPkRecordScan;
}

class CPkInputFilterTextVar : public CPkInputFilter {
public:
    // One cached record: where it starts, where the next one starts, its raw text.
    struct SCacheEntry {
        __int64 n64Start = 0;
        __int64 n64Next = 0;
        CPkString strText;
    };
    static const int kCacheSize = 1000;

    // A delimiter or escape of 0 becomes ';' or '\'; an encloser of 0 means none.
    CPkInputFilterTextVar(char delimiter = ';', char encloser = '"', char escape = '\\');
    CPkInputFilterTextVar(const CPkInputFilterTextVar&) = delete;
    CPkInputFilterTextVar& operator=(const CPkInputFilterTextVar&) = delete;
    ~CPkInputFilterTextVar() override;

    int NumCols() const override;
    bool FirstRow() override;
    bool NextRow() override;
    bool AbsoluteRow(long row) override;
    void Value(int col, CPkString& value) override;
    bool EmptyRow() override;
    // Counts the records (or takes the estimate after 100 records when the user accepts
    // it, message 20), guesses the column count from the first 100 records and loads the
    // column names. With a record count from the settings and a file name it only opens.
    void Init(const CPkString& fileName) override;
    void StartDescription(CPkString& line) override;
    void CopyFrom(CPkInputFilter* other) override;
    void WriteConfig(CPkConfigFile& cfg, const CPkString& section) override;
    void ReadConfig(CPkConfigFile& cfg, const CPkString& section) override;
    void LoadColumnNames() override;
    // Writes the start offset of every record (8 bytes, little-endian) to a temporary file
    // that lives as long as the reader; AbsoluteRow then seeks directly. False without a
    // file or when the index cannot be written (the reader then works without index).
    bool CreateIndexFile(CPkInterActive::CProgressDisplay* progress) override;
    __int64 getActPosInFile() const override { return m_n64RowStart; }

    // ---- appended virtual operations, in slot order ----
    // Declares the column count (n >= 0); the field slots and names follow it.
    virtual void NumCols(int n);
    virtual void ResizeVecFields(int n);

protected:
    // Splits m_strActRow into m_vecFields; returns the field count (also in m_nRowFields).
    // Throws CPkException* with the text of message 21 when the text ends inside an
    // enclosed field.
    virtual int GetFields();

public:
    void Delimiter(char delimiter);
    char Delimiter() const { return m_cDelimiter; }
    void Encloser(char encloser);
    char Encloser() const { return m_cEncloser; }
    void Escape(char escape);
    char Escape() const { return m_cEscape; }
    // Lines skipped after the header line and before the first record.
    void Skip(int n);
    int Skip() const { return m_nSkip; }
    void SetNumRows(long records) { m_nRecords = records; }
    __int64 FileTell() const { return m_n64RowStart; }
    // The next record is read from pos.
    void FileSeek(__int64 pos);
    CPkString getActRow() const { return m_strActRow; }
    void ClearCache();
    // True when the last NextRow ended the data at a malformed record (unterminated
    // enclosed field, or wrong field count with the repair given up) rather than at the
    // end of the file; StopMessage() then holds the message for the user.
    bool EndedAtFaultyRecord() const { return m_bFaultyEnd; }
    const CPkString& StopMessage() const { return m_strStopMessage; }

protected:
    // Reads the next record into m_pBuffer / m_strActRow; false at the end of the data.
    bool ReadNextLine();
    // Finds the end of the record in a chunk of length bytes: returns the index of the line
    // feed that ends it, of the first NUL byte in the chunk, or length when the record goes
    // on behind the chunk.
    int SearchNewLine(const char* chunk, int length);
    int TakeOverChunkEdge(const char* chunk, int length);

    __int64 m_n64RowStart = 0;
    int m_nBufSize = 0;
    char* m_pBuffer = nullptr;
    bool m_bParseFields = true;
    char m_cEscape;
    int m_nSkip = 0;
    CPkString m_strActRow;
    bool m_bInQuote = false;
    // What the last chunk of a record left to the next one: its last byte was an encloser
    // inside an enclosed field, so the next byte decides whether it closes the field; it
    // was an escape, so the next byte is escaped; a field starts with the next byte.
    bool m_bCloseAhead = false;
    bool m_bEscapeAhead = false;
    bool m_bFieldAhead = true;
    char m_cEncloser;
    char m_cDelimiter;
    CPkFieldValues m_vecFields;
    CPkArray<SCacheEntry, SCacheEntry&> m_aCache;
    int m_nCacheNext = 0;
    int m_nLine = -1;
    CPkFile* m_pIndexFile = nullptr;
    bool m_bHasIndex = false;
    bool m_bEmptyRow = true;
    int m_nColumns = 0;
    int m_nRowFields = 0;
    bool m_bSkipping = false;

private:
    enum class RowCheck { ok, badQuote, badCount };
    enum class RepairOutcome { repaired, skipped, givenUp };

    void ResetReading();
    bool ReadChunks(const char*& text, int& length);
    void AppendToBuffer(const char* text, int n, int& bufLen, int growStep);
    static void CopyRecordText(CPkString& to, const char* text, int length);
    bool LookUpCache();
    void StoreInCache(__int64 next, const char* text, int length);
    RowCheck SplitAndCheck();
    void GatherContext();
    RepairOutcome RunRepair(RowCheck fault);
    bool TryRepaired(CPkString record, __int64 resume);
    void EmptyFields();
    int AddFieldSlot(int index);
    int FieldSlots() const { return m_nCols < m_vecFields.size() ? m_nCols : m_vecFields.size(); }
    void StoreField(int index, const char* text, int length);
    int TakeFieldByRules(const char* text, char* out, int n, int start, int special, int& fields,
                         bool& unterminated);
    void MarkEmptyRow();
    bool SkipLeadingLines();
    bool AbsoluteRowFromIndex(long row);
    void CountRecords(const CPkString& fileName);
    long EstimateRecords(long count, long bytes) const;
    bool ContinueAfterSample(const CPkString& fileName, long& count, long bytes, bool& asked);
    bool WriteIndex(CPkInterActive::CProgressDisplay* progress);
    void ThrowUnterminated() const;
    CPkString FaultMessage(RowCheck fault) const;

    std::unique_ptr<CPkLineSource> m_pSource;
    std::unique_ptr<CPkRecordCacheIndex> m_pCacheIndex;
    std::unique_ptr<pk::detail::CPkRecordScan> m_pScan;
    __int64 m_n64FaultyEnd = 0;
    __int64 m_n64CutEnd = -1; // where the last line cut after ten chunks was cut
    bool m_bFaultyEnd = false;
    CPkString m_strStopMessage;
};

// Text lines of any length cut into fixed-width fields (filter type 7). Line handling,
// counting, settings and description are the delimited reader's; the widths are stored
// nowhere and are set by the caller after ReadConfig.
class CPkInputFilterTextVF : public CPkInputFilterTextVar {
public:
    CPkInputFilterTextVF();

    int NumCols() const override { return m_nWidthCols; }
    void Value(int col, CPkString& value) override;
    void NumCols(int n) override;

    // ---- appended virtual operations, in slot order ----
    // Width of col, 0 outside 0 .. NumCols() - 1.
    virtual int ColLen(int col);
    // Ignored outside 0 .. NumCols() - 1.
    virtual void ColLen(int col, int width);

protected:
    // Cuts the current line at the widths (the last column takes the rest of the line),
    // trimming each field on both sides; returns the column count.
    int GetFields() override;

    int m_nWidthCols = 0;
    CPkArray<int, int&> m_aColLen;
};
