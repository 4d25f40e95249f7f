#pragma once
// CMultiColumnHandler maps between the columns of a file (outer columns) and the columns
// the program works with (inner columns). Each outer column holds an ordered list of
// assignments (inner column id, separator): reading splits an outer value at the
// separators into its inner columns, writing joins inner values into the outer column.
//
// The handler is used through adaptors it creates: an input filter that delivers inner
// columns (reading mode), an output filter that takes inner columns and an output source
// that serves composed outer columns (writing mode). Each adaptor belongs to whoever asked
// for it and is freed with Delete(); one that outlives its handler is detached and answers
// false, 0, -1 or nothing. No operation throws for a wrong index or mode (exceptions of
// the bound reader or writer pass through); the bound reader, writer and source are never
// owned.
#include <vector>

#include <pktools/PkArray.h>
#include <pktools/PkInputFilter.h>
#include <pktools/PkOutputFilter.h>
#include <pktools/PkOutputSource.h>
#include <pktools/PkString.h>

class CMultiColumnHandler {
public:
    enum type { reading = 0, writing = 1 };

    class CAssignment {
    public:
        int m_nInnerId = 0;
        CPkString m_Separator;
        bool m_bAlways = false; // write the separator even before an empty value
    };

    class CColumn {
    public:
        int m_nId = 0;
        CPkString m_Name;
        std::vector<CAssignment> m_aAssignments; // outer columns only
        CPkString m_Value;
        long m_nFunction = -1; // -1 for outer columns
        bool m_bUsed = false;  // an assignment points at this inner column
        int m_nLength = -1;    // data length of an inner column, -1 for outer columns
    };

    class CInputFilter;
    class COutputFilter;
    class CMCOutputSource;

    explicit CMultiColumnHandler(type mode);
    // Copies the mode, the bound reader, writer and source, the flag and both column
    // lists; adaptors stay with the handler that made them.
    CMultiColumnHandler(const CMultiColumnHandler& other);
    CMultiColumnHandler& operator=(const CMultiColumnHandler& other);
    // Detaches every adaptor still alive.
    virtual ~CMultiColumnHandler();
    // Writing mode: releases the write filter's file.
    virtual void ReleaseFile();
    // Reading mode: the read filter's position; else 0.
    virtual __int64 getActPosInFile() const;

    // ---- columns and assignments ----
    // Reading mode: the outer columns become the reader's columns (ids = positions).
    void SetReadFilter(CPkInputFilter* filter);
    void SetWriteFilter(CPkOutputFilter* filter);
    void SetWriteOutputSource(CPkOutputSource* source);
    void AddInnerColumn(int id, long function, const char* name, int length);
    // Writing mode only.
    void AddOuterColumn(int id, const char* name);
    // False (nothing changed) when either id is unknown.
    bool AddAssignment(int outerId, int innerId, const char* separator, bool always);
    void ClearAssignments();
    void DeleteColumns(bool inner);
    void DeleteColumn(bool inner, int index);
    void ChangeColumnName(bool outer, int index, const CPkString& name);
    // Every outer column feeds exactly one inner column of the same id and name.
    void CreatePassthrough();
    void SetAlwaysUseOuterNames(bool on) { m_bAlwaysUseOuterNames = on; }

    // ---- queries; positions out of range leave the output unchanged or give -1/false ----
    int NumInnerColumns() const { return static_cast<int>(m_aInner.size()); }
    int NumOuterColumns() const { return static_cast<int>(m_aOuter.size()); }
    void GetOuterColName(int index, CPkString& name) const;
    // With always-use-outer-names and !own: the name of the feeding outer column.
    void GetInnerColName(int index, CPkString& name, bool own) const;
    // The id of the first outer column that feeds the inner column, -1 when none does.
    int GetOuterNameOfInnerColumn(int innerIndex, CPkString& name) const;
    // Per assignment its separator followed by the inner column's name.
    void GetInnerNamesOfOuterColumn(int outerIndex, CPkString& text) const;
    bool HasOuterColName(const CPkString& name) const;
    int GetNextFreeOuterColumnId() const;
    long GetInnerFunction(int index) const;
    long GetOuterFunction(int index) const;
    bool IsInnerFunctionUsed(int index) const;
    long NumOuterRows() const;
    bool GetFirstRowHasNames() const;
    void ReportWrongInput(bool on);
    void NoCache(bool on);
    CPkString GetDescription() const;

    // ---- adaptors (null in the wrong mode); the caller frees them with Delete() ----
    CPkInputFilter* CreateMultiColumnInputFilter();
    CPkOutputFilter* CreateMultiColumnOutputFilter();
    CPkOutputSource* CreateMultiColumnOutputSource();

    // ---- reading: the cursor spreads every new row over the inner columns ----
    bool FirstRow();
    bool NextRow();
    bool AbsoluteRow(long row);
    void GetValue(int innerIndex, CPkString& value) const;

    // ---- writing ----
    void InitRow();
    void SetValue(int innerIndex, const CPkString& value);
    bool WriteHeader(CPkString* out);
    // Composes the outer columns and writes them; false without write filter.
    bool WriteRow(CPkString* out);

    // ---- output source over the inner rows of the bound source ----
    long GetNumSourceRows() const;
    int GetNumSourceColumns() const;
    void GetSourceValue(long row, int outerIndex, CPkString& value) const;
    // Sum of separator and inner lengths; -1 when an inner length is unknown.
    int GetSourceDataLength(int outerIndex) const;

private:
    friend class CInputFilter;
    friend class COutputFilter;
    friend class CMCOutputSource;

    bool Reading() const { return m_nMode == reading; }
    bool Writing() const { return m_nMode == writing; }
    bool IsInner(int index) const { return index >= 0 && index < NumInnerColumns(); }
    bool IsOuter(int index) const { return index >= 0 && index < NumOuterColumns(); }
    CColumn* FindInner(int id);
    const CColumn* FindInner(int id, int* position) const;
    CColumn* FindOuter(int id);
    bool ReadMoved(bool moved);
    void ParseInput();
    void ParseInputColumn(const CPkString& text, std::vector<CAssignment> assignments);
    void SetInnerValue(int id, const CPkString& text);
    CPkString ComposeFromValues(const CColumn& outer) const;
    CPkString ComposeFromSource(const CColumn& outer, long row) const;
    void InitOutputFilter();
    void CopyFrom(const CMultiColumnHandler& other);
    void DetachAdaptors();

    type m_nMode;
    CPkInputFilter* m_pReadFilter = nullptr;
    std::vector<CColumn> m_aOuter;
    std::vector<CColumn> m_aInner;
    CPkArray<CInputFilter*, CInputFilter*&> m_aInputFilters;
    CPkOutputFilter* m_pWriteFilter = nullptr;
    CPkArray<COutputFilter*, COutputFilter*&> m_aOutputFilters;
    bool m_bAlwaysUseOuterNames = false;
    CPkOutputSource* m_pWriteOutputSource = nullptr;
    CPkArray<CMCOutputSource*, CMCOutputSource*&> m_aOutputSources;
};

// Delivers the handler's inner columns through the reader interface.
class CMultiColumnHandler::CInputFilter : public CPkInputFilter {
public:
    explicit CInputFilter(CMultiColumnHandler* handler);
    ~CInputFilter() override;
    void ColName(int col, CPkString& name) override;
    int NumCols() const override;
    long NumRows() override;
    bool FirstRow() override;
    bool NextRow() override;
    bool AbsoluteRow(long row) override;
    void Value(int col, CPkString& value) override;
    bool GetFirstRowHasNames() const override;
    void ReportWrongInput(bool on) override;
    void NoCache(bool on) override;
    __int64 getActPosInFile() const override;

private:
    friend class CMultiColumnHandler;
    CMultiColumnHandler* m_pHandler;
};

// Takes inner columns through the writer interface and writes the composed outer ones.
class CMultiColumnHandler::COutputFilter : public CPkOutputFilter {
public:
    explicit COutputFilter(CMultiColumnHandler* handler);
    ~COutputFilter() override;
    bool WriteHeader(CPkString* out = nullptr) override;
    bool WriteRow(CPkString* out = nullptr) override;
    void Value(int i, const CPkString& value) override;
    void InitRow() override;
    // The columns are the handler's; setting their number does nothing.
    void NumCols(int n) override;
    int NumCols() const override;
    void ReleaseFile() override;

private:
    friend class CMultiColumnHandler;
    CMultiColumnHandler* m_pHandler;
};

// Serves the composed outer columns of the handler's bound source.
class CMultiColumnHandler::CMCOutputSource : public CPkOutputSource {
public:
    explicit CMCOutputSource(CMultiColumnHandler* handler);
    ~CMCOutputSource() override;
    int GetNumColumns() override;
    long GetNumRows() override;
    void GetValue(long row, int column, CPkString& value) override;
    void GetColumnName(int column, CPkString& name) override;
    int GetDataLength(int column) override;

private:
    friend class CMultiColumnHandler;
    CMultiColumnHandler* m_pHandler;
};
