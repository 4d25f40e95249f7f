#pragma once
// CPkFile: buffered file with 64-bit positions, Windows text-mode emulation ("\n" is
// "\r\n" on disk) and code-page translation between the Windows (1252) and DOS (850)
// code pages while reading and writing. It also carries the result of the analysis of
// an unknown address file (type, code page, layout).
//
// Paths are 1252 text inside the program, use "/" and are handed to the operating system
// as UTF-8. Operations on a closed file do nothing and return 0, false or an empty result.
#include <cstdint>
#include <pktools/PkString.h>

using __int64 = long long;

namespace pk::detail {
class CPkFileStream;
}

// The layout of a text file, as found by the analysis (or set by hand). Copies are deep.
struct PKFILELAYOUT {
    struct FIELD {
        int nOffset = 0; // bytes from the start of the record
        int nLen = 0;    // bytes
    };
    char szFileName[261] = {};
    int nFields = 0;
    int nRecLen = 0;
    char cDelimiter = 0;
    char cEncloser = 0;       // 0: none
    int nKind = 0;            // 2 delimited, 3 fixed without line ends, 4 fixed with line ends
    FIELD* pFields = nullptr; // owned, nFields entries
    PKFILELAYOUT() = default;
    PKFILELAYOUT(const PKFILELAYOUT& other);
    PKFILELAYOUT& operator=(const PKFILELAYOUT& other);
    ~PKFILELAYOUT();
    // Empties every field and frees the field descriptors.
    void Clear();
    // Makes room for n field descriptors (all zero) and sets nFields; n < 1 frees them.
    void SetFieldCount(int n);
};

class CPkFile {
public:
    static constexpr int binary = 1;
    static constexpr int text = 2;
    static constexpr int read = 4;
    static constexpr int write = 8;
    static constexpr int create = 16;
    static constexpr int begin = 32;
    static constexpr int current = 64;
    static constexpr int end = 128;
    static constexpr int ansi = 256;
    static constexpr int ascii = 512;
    static constexpr int ansimix = 1024;

    enum fileType { unknown = 0, dbase2 = 1, dbase3 = 2, textfix = 3, textvar = 4, excel = 5, access = 6 };

    explicit CPkFile(int unused = 0);
    CPkFile(const char* name, int mode, int unused = 0);
    CPkFile(const CPkFile&) = delete;
    CPkFile& operator=(const CPkFile&) = delete;

    // Virtual operations, in slot order (the order is part of the library interface).
    virtual ~CPkFile();
    virtual bool Open(const char* name, int mode);
    virtual void Close();
    // Returns the new position (unchanged when refused, e.g. before the start). Repositioning
    // inside the read buffer keeps the buffer.
    virtual __int64 Seek(__int64 offset, int origin);
    virtual __int64 Tell();
    virtual __int64 GetSize();
    virtual long Read(void* buffer, long n, bool raw = false);
    // One line (see ReadString) into buffer: n bytes are cleared, at most n copied; the rest
    // of a longer line is read next. Returns the count copied, 0 at the end.
    virtual long ReadLine(void* buffer, long n, bool raw = false);
    // Returns the count accepted; 0 when the system refused the data (disk full, read-only).
    virtual long Write(const void* buffer, long n, bool raw = false);
    // One line of at most 5118 bytes with its line end (a longer line continues with the
    // next call); false when closed or at the end.
    virtual bool ReadString(CPkString& line, bool raw = false);
    virtual void Flush();

    const CPkString& FileName() const { return m_FileName; }
    bool IsOpen() const { return m_bOpen; }
    bool IsCompressed() const { return m_bCompressed; }
    int Mode() const { return m_nMode; }
    fileType FileType() const { return m_FileType; }
    void SetFileType(fileType type) { m_FileType = type; }
    void FileCharSet(int flags);
    int FileCharSet() const { return m_nFileCharSet; }
    void BufferCharSet(int flags);
    int BufferCharSet() const { return m_nBufferCharSet; }
    __int64 SeekToBegin() { return Seek(0, begin); }
    __int64 SeekToEnd() { return Seek(0, end); }
    // Writes buffered data and forces it to the disk; false when that fails.
    bool Sync();
    // True once a write of this open file was refused by the system (or, for a compressed
    // file, its data turned out damaged).
    bool Failed() const;
    bool WriteLine(const char* text, bool raw = false);
    bool WriteLineWithCR(const char* text, bool raw = false);
    // The translation Read (reading) or Write (!reading) applies, in place.
    void Convert(void* buffer, long n, bool reading);
    static void Convert(int from, int to, unsigned char* buffer, long n);

    // Analysis of an unknown file: code page, then type and layout.
    void Analyse();
    // Read the layout record; a field index outside 0 .. NumFields() - 1 gives 0.
    int NumFields() const;
    int RecLen() const;
    char Delimiter() const;
    char Encloser() const;
    int FieldOffset(int i) const;
    int FieldLen(int i) const;
    const PKFILELAYOUT& Layout() const { return *m_pLayout; }
    PKFILELAYOUT& Layout() { return *m_pLayout; }

    // Copies the rest of from (raw, from its position); false and message 25 when a block
    // is not written completely.
    bool Copy(CPkFile& from);
    // false with message 23 (source) or 24 (target) when a file cannot be opened.
    static bool Copy(const char* from, const char* to);
    static void Delete(const char* name);
    // Splits at the last "/"; dir keeps it. Without one dir is empty, name the whole path.
    static void SplitPath(const char* path, CPkString& dir, CPkString& name);
    // dir + prefix + n + ".tmp" for the first n that does not exist; "" when none is free.
    static CPkString CreateTempName(const char* dir, const char* prefix);
    // The last error message of the copy operations; "" when none.
    static const char* GetLastErrorMessage();
    static void SetLastErrorMessage(const char* message);

    // Appends a file to this one as a base64 attachment; false when either is not open
    // (or the named file cannot be opened) or a write fails.
    bool AddAttachment(const char* name);
    bool AddAttachment(CPkFile& file);
    // Writes the attachments held by this file (read from its position) into dir, under
    // their base names only; returns their number, 0 when one cannot be created. With
    // unzip, a ".gz" attachment is replaced by its uncompressed content.
    int GetAttachment(const char* dir = ".", bool unzip = false);

protected:
    void AnalyseCharSet();
    void AnalyseFileType();
    // Text layout analysis of the named file: 0 or a negative result code.
    int AnalyseTextLayout();

    fileType m_FileType = unknown;
    int m_nMode = 0;
    pk::detail::CPkFileStream* m_pStream = nullptr; // buffered descriptor (private to the library)
    int m_nFileCharSet = ansi;
    int m_nBufferCharSet = ansi;
    CPkString m_FileName;
    bool m_bOpen = false;
    bool m_bCompressed = false;
    PKFILELAYOUT* m_pLayout;
    char* m_pWorkBuffer = nullptr;
    long m_nWorkBufferSize = 0;
    bool m_bFailed = false;

    // Records a successful open, or a close, in the fields every file type shares.
    void MarkOpen(const char* name, int mode);
    void MarkClosed();
    // Makes the work buffer at least n bytes long; returns it.
    char* WorkBuffer(long n);

private:
    friend class CPkStdio;
    // Binds a standard stream (not closed by Close).
    void AttachStandardStream(int fd, int mode, const char* name);
    bool CopyBlocks(CPkFile& from);
};

// A file that deletes itself when destroyed. The default construction creates a fresh
// file in $TMPDIR (or /tmp) opened read|write|create|binary; IsOpen() false on failure.
class CPkTempFile : public CPkFile {
public:
    CPkTempFile();
    CPkTempFile(const char* name, int mode);
    ~CPkTempFile() override;

private:
    CPkString m_TempName;
};

// A gzip-compressed file with the interface of CPkFile (no text mode); positions count
// uncompressed bytes. Seek(offset, end) counts the offset backwards from the end.
class CPkGzFile : public CPkFile {
public:
    CPkGzFile();
    CPkGzFile(const char* name, int mode);
    ~CPkGzFile() override;
    bool Open(const char* name, int mode) override;
    void Close() override;
    __int64 Seek(__int64 offset, int origin) override;
    __int64 Tell() override;
    __int64 GetSize() override;
    long Read(void* buffer, long n, bool raw = false) override;
    long Write(const void* buffer, long n, bool raw = false) override;
    bool ReadString(CPkString& line, bool raw = false) override;
    void Flush() override;

private:
    void* m_pGz = nullptr; // gzFile
};

// The standard streams as CPkFile objects (mode text, but line ends stay "\n" as the
// terminal expects); output is written at once.
class CPkStdio {
public:
    static CPkFile StdIn;
    static CPkFile StdOut;
    static CPkFile StdErr;

private:
    static bool Bind();
    static bool s_bBound;
};

// A 128-bit value, byte 0 the least significant, with bit-field access.
class CPkKey128 {
public:
    CPkKey128() { Clear(); }
    void Clear();
    bool operator==(const CPkKey128& other) const;
    CPkKey128& operator^=(const CPkKey128& other);
    CPkKey128 operator^(const CPkKey128& other) const;
    // 32 upper-case hex digits, byte 15 first.
    void ToString(CPkString& text) const;
    // Exactly 32 hex digits, else the key is cleared.
    void FromString(const CPkString& text);
    bool SetValue(int from, int to, int value);
    bool GetValue(int from, int to, int& value) const;
    unsigned char m_Bytes[16];
};
