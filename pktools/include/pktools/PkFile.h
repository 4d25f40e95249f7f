#pragma once
// CPkFile: buffered file with 64-bit positions, Windows text-mode emulation ("\n" is
// "\r\n" on disk) and code-page translation between the Windows (1252) and DOS (850)
// code pages while reading and writing. It also carries the result of the analysis of
// an unknown address file (type, code page, layout).
//
// Paths are 1252 text inside the program and are converted to UTF-8 for the operating
// system; a path that is not representable fails to open. Operations on a closed file
// do nothing and return 0, false or an empty result.
#include <cstdint>
#include <cstdio>
#include <pktools/PkString.h>

using __int64 = long long;

// The layout of a text file, as found by the analysis (or set by hand).
struct PKFILELAYOUT {
    struct FIELD {
        int nOffset = 0; // bytes from the start of the record
        int nLen = 0;    // bytes
    };
    char szFileName[261] = {};
    int nFields = 0;
    int nRecLen = 0;
    char cDelimiter = 0;
    char cEncloser = 0; // 0: none
    int nKind = 0;      // 2 delimited, 3 fixed without line ends, 4 fixed with line ends
    FIELD* pFields = nullptr; // owned, nFields entries
    void Clear();
    // Makes room for n field descriptors (all zero).
    void SetFieldCount(int n);
};

class CPkFile {
public:
    static const int binary = 1;
    static const int text = 2;
    static const int read = 4;
    static const int write = 8;
    static const int create = 16;
    static const int begin = 32;
    static const int current = 64;
    static const int end = 128;
    static const int ansi = 256;
    static const int ascii = 512;
    static const int ansimix = 1024;

    enum fileType { unknown = 0, dbase2 = 1, dbase3 = 2, textfix = 3, textvar = 4, excel = 5, access = 6 };

    explicit CPkFile(int unused = 0);
    CPkFile(const char* name, int mode, int unused = 0);
    CPkFile(const CPkFile&) = delete;
    CPkFile& operator=(const CPkFile&) = delete;

    // Virtual operations, in slot order (the order is part of the library interface).
    virtual ~CPkFile();
    virtual bool Open(const char* name, int mode);
    virtual void Close();
    virtual __int64 Seek(__int64 offset, int origin);
    virtual __int64 Tell();
    virtual __int64 GetSize();
    virtual long Read(void* buffer, long n, bool raw = false);
    virtual long ReadLine(void* buffer, long n, bool raw = false);
    virtual long Write(const void* buffer, long n, bool raw = false);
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
    bool WriteLine(const char* text, bool raw = false);
    bool WriteLineWithCR(const char* text, bool raw = false);
    // The translation Read (reading) or Write (!reading) applies, in place.
    void Convert(void* buffer, long n, bool reading);
    static void Convert(int from, int to, unsigned char* buffer, long n);

    // Analysis of an unknown file: code page, then type and layout.
    void Analyse();
    int NumFields() const;
    int RecLen() const;
    char Delimiter() const;
    char Encloser() const;
    int FieldOffset(int i) const;
    int FieldLen(int i) const;
    const PKFILELAYOUT& Layout() const { return *m_pLayout; }
    PKFILELAYOUT& Layout() { return *m_pLayout; }

    bool Copy(CPkFile& from);
    static bool Copy(const char* from, const char* to);
    static void Delete(const char* name);
    static void SplitPath(const char* path, CPkString& dir, CPkString& name);
    // dir + prefix + n + ".tmp" for the first n that does not exist; "" when none is free.
    static CPkString CreateTempName(const char* dir, const char* prefix);
    static const char* GetLastErrorMessage();
    static void SetLastErrorMessage(const char* message);

    // Appends a file to this one as a base64 attachment.
    bool AddAttachment(const char* name);
    bool AddAttachment(CPkFile& file);
    // Writes the attachments held by this file into dir (under their base names only);
    // returns their number, 0 when one cannot be created.
    int GetAttachment(const char* dir = ".", bool unzip = false);

protected:
    void AnalyseCharSet();
    void AnalyseFileType();
    // Text layout analysis of the named file: 0 or a negative result code.
    int AnalyseTextLayout();

    fileType m_FileType = unknown;
    int m_nMode = 0;
    FILE* m_pStream = nullptr;
    int m_nFileCharSet = ansi;
    int m_nBufferCharSet = ansi;
    CPkString m_FileName;
    bool m_bOpen = false;
    bool m_bCompressed = false;
    PKFILELAYOUT* m_pLayout;
    char* m_pWorkBuffer = nullptr;
    long m_nWorkBufferSize = 0;
};

// A file that deletes itself when destroyed.
class CPkTempFile : public CPkFile {
public:
    CPkTempFile();
    CPkTempFile(const char* name, int mode);
    ~CPkTempFile() override;

private:
    CPkString m_TempName;
};

// A gzip-compressed file with the interface of CPkFile (no text mode).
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

// The standard streams as CPkFile objects.
class CPkStdio {
public:
    static CPkFile StdIn;
    static CPkFile StdOut;
    static CPkFile StdErr;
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
