#pragma once
// CPkInputFilter: the record reader every address file is read through (dBase, delimited
// and fixed-width text, database tables). A reader is configured, Init opens and analyses
// its file, then FirstRow/NextRow move a forward cursor and Value delivers the fields of
// the current record. Readers made by one library and used by another are freed with
// Delete(); the order of the virtual operations is part of the library interface.
//
// Failures throw CPkException* (freed by the catcher with Delete()): 13 when Init cannot
// open the file, 14 from IsCompatible, 18 from UseFile with a text-mode file. Reaching the
// end of the data is reported by the cursor operations returning false.
#include <pktools/PkArray.h>
#include <pktools/PkConfigFile.h>
#include <pktools/PkFile.h>
#include <pktools/PkInterActive.h>
#include <pktools/PkString.h>

class CPkInputFilter {
public:
    // Filter type numbers; they equal the CPkFile::fileType values of the analysis, and 7
    // is the fixed-width-fields-in-lines reader, which the analysis never proposes.
    enum filterType {
        noFileType = 0,
        dbase2 = 1,
        dbase3 = 2,
        textFix = 3,
        textVar = 4,
        excel = 5,
        access = 6,
        textVarFix = 7
    };

    CPkInputFilter();
    // A copy takes the settings, column names and description lines and uses the same file
    // object, which it never owns (the original must outlive it).
    CPkInputFilter(const CPkInputFilter& other);
    CPkInputFilter& operator=(const CPkInputFilter& other);

    // ---- virtual operations, in slot order ----
    // Name of the file, or null without a file object.
    virtual const char* FileName() const;
    // The stored name of col, or "Feld <col + 1>" when none is stored.
    virtual void ColName(int col, CPkString& name);
    // Ignored for col out of range.
    virtual void SetColName(int col, const CPkString& name);
    virtual int NumCols() const;
    // Records counted, less a header row for the text readers; never negative.
    virtual long NumRows();
    virtual bool FirstRow();
    virtual bool NextRow();
    // Row numbers count from 0 among the data records; false when the row does not exist.
    virtual bool AbsoluteRow(long row);
    // Empty for a column out of range or after the cursor has left the data.
    virtual void Value(int col, CPkString& value);
    virtual bool EmptyRow();
    // Opens fileName (read, binary) unless it is empty, in which case an open file is
    // rewound and analysed again. Throws code 13 when the file cannot be opened.
    virtual void Init(const CPkString& fileName);
    virtual ~CPkInputFilter();
    // Destroys the reader; the way callers in other libraries free it.
    virtual void Delete();
    virtual int InputFilterType() const;
    // Builds the format description and hands out its first line; NextDescription hands
    // out the following ones and an empty line at the end.
    virtual void StartDescription(CPkString& line);
    virtual void NextDescription(CPkString& line);
    // Takes the character sets of the other reader's file (and, in the readers, the layout
    // settings of a reader of the same type).
    virtual void CopyFrom(CPkInputFilter* other);
    virtual void WriteConfig(CPkConfigFile& cfg, const CPkString& section);
    virtual void ReadConfig(CPkConfigFile& cfg, const CPkString& section);
    virtual bool GetFirstRowHasNames() const;
    virtual void LoadColumnNames();
    // Builds an index of record positions for direct positioning; false when it cannot.
    virtual bool CreateIndexFile(CPkInterActive::CProgressDisplay* progress);
    virtual void ReportWrongInput(bool on);
    virtual void NoCache(bool on);
    // Replaces the reader's own file by a copy of newFile and reopens it (flag unused).
    // False, with the reader closed, when the file cannot be replaced.
    virtual bool replaceFile(const char* newFile, bool flag);
    // Byte offset where the current record starts (0 where a reader has no such notion).
    virtual __int64 getActPosInFile() const;

protected:
    virtual long CalculateRecordCount();
    // Closes the file when it is owned; true when it did.
    virtual bool CloseFile();
    // Counts again and runs Init on fileName; false without an owned file or name.
    virtual bool ReopenFile(const CPkString& fileName);

public:
    void AddColName(const CPkString& name);
    // Resizes the list of column names; new names are empty.
    void SetColNameSize(int n);
    // On: the first record holds the column names (they are loaded at once when a file is
    // open); off: every column is named "Feld <n>".
    void SetFirstRowHasNames(bool on);
    // Throws code 14 when the readers have different column counts.
    void IsCompatible(CPkInputFilter* other);
    // Reads an already open binary file, owned by the caller from now on; null only drops
    // the old file. Throws code 18 for a file not opened in binary mode.
    void UseFile(CPkFile* file);
    // Forces a file character set (CPkFile::ansi, ascii, ansimix) on the file; 0 = none.
    void CharSet(int charSet);
    // The file character set of the file, 0 without a file.
    int CharSet() const;
    void SetModified(bool modified) { m_bModified = modified; }
    bool IsModified() const { return m_bModified; }
    // The file read; owned by the reader unless handed in with UseFile.
    CPkFile* File() const { return m_pFile; }
    // The type the analysis finds for the named file, CPkFile::unknown when it cannot be
    // opened. Defined beside the file analysis, which it runs.
    static CPkFile::fileType GetFileType(const CPkString& name);

protected:
    // The "Feld <n>" name of column col (counted from 0).
    static CPkString DefaultColName(int col);
    // Appends one line to the format description.
    void AddDescription(const char* line);
    // Resets the description to no lines.
    void ClearDescription();

    CPkFile* m_pFile;
    int m_nCols = 0;
    long m_nRecords = 0;
    CPkString m_strFileName;
    int m_nType = noFileType;
    CPkArray<CPkString, CPkString&> m_aDescription;
    int m_nDescription = 0;
    bool m_bOwnFile = true;
    bool m_bReportWrongInput = false;
    bool m_bNoCache = false;
    bool m_bModified = false;
    CPkArray<CPkString, CPkString> m_aColNames;
    bool m_bFirstRowHasNames = false;
    int m_nCharSet = 0;
};

// Base of the readers of database tables and queries (the DAO and ODBC readers).
class CPkInputFilterDB : public CPkInputFilter {
public:
    enum tabletype { notSet = 0, table = 1, query = 2, sql = 3 };

    CPkInputFilterDB() = default;

    // Appended virtual operations; the database readers fill them in.
    virtual void CloseResources();
    virtual void InitTable(const char* table, CPkInputFilterDB::tabletype type, bool flag);

    void SetTableName(const CPkString& table) { m_strTable = table; }
    const CPkString& GetTableName() const { return m_strTable; }
    void SetTableType(tabletype type) { m_nTableType = type; }
    tabletype GetTableType() const { return static_cast<tabletype>(m_nTableType); }

protected:
    CPkString m_strDatabase;
    CPkString m_strTable;
    int m_nTableType = notSet;
    bool m_bFlag = false;
};
