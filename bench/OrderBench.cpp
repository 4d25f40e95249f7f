// The order step on a generated address file, read through the project's reader of its
// format, and the pieces it is made of, each timed on its own so that bench/order.sh can
// say where the time goes. Every mode prints one line:
//   <mode> records <n> seconds <wall> records/s <r> user <cpu> sys <cpu> peak_kb <kb>
// Usage:
//   order_bench read  FORMAT ADDRESSES                 the reader alone (every column)
//   order_bench write FORMAT ADDRESSES WORKDIR         reader and order file, no tables
//   order_bench order FORMAT ADDRESSES WORKDIR [KEYFILE LOGIN]
//                                                      the whole step (packed with a key file)
//   order_bench pack  ORDERFILE WORKDIR                packing a finished order file: zlib
//                                                      alone ("compress"), then the library
// FORMAT: csv, dbf or fixed:RECORDLENGTH:WIDTH,WIDTH,...
#include "InputFilterRecords.h"
#include "OrderCreator.h"
#include "VLTProjectConfig.h"

#include <pkcryvex/PkCryvex.h>
#include <pkmfcext/PkMessageBox.h>
#include <pktools/pktools.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <vector>
#include <zlib.h>

namespace {

// The generator's columns: KdNr Titel Vorname Name Firma Straße Hausnr Postfach PLZ Ort
// Info1 Info2 Info3, as field codes of the assignment.
const char kColumnValues[] = "0:4:2:1:0:9:10:0:7:8:12:13:14:";
// The column of each of the fields 1 to 11 of a record line (Postfach stays empty).
const int kColumnOfField[11] = {3, 2, 1, 8, 9, 5, 6, -1, 10, 11, 12};

using Clock = std::chrono::steady_clock;

double CpuSeconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

// The wall clock and the CPU time of the process (all threads) since it was made.
class CStopwatch {
public:
    CStopwatch() : m_Start(Clock::now()) { getrusage(RUSAGE_SELF, &m_Usage); }
    void Report(const char* mode, long records) const {
        double seconds = std::chrono::duration<double>(Clock::now() - m_Start).count();
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("%s records %ld seconds %.3f records/s %.0f user %.3f sys %.3f peak_kb %ld\n", mode,
                    records, seconds, records / seconds,
                    CpuSeconds(usage.ru_utime) - CpuSeconds(m_Usage.ru_utime),
                    CpuSeconds(usage.ru_stime) - CpuSeconds(m_Usage.ru_stime), usage.ru_maxrss);
    }

private:
    Clock::time_point m_Start;
    rusage m_Usage{};
};

std::unique_ptr<CPkInputFilter> FixedReader(const char* layout) {
    auto fixed = std::make_unique<CPkInputFilterTextFix>();
    std::istringstream in(layout);
    int recordLength = 0;
    char colon = 0;
    in >> recordLength >> colon;
    std::vector<int> widths;
    for (int width; in >> width; in >> colon)
        widths.push_back(width);
    fixed->RecordLen(recordLength);
    fixed->NumCols(static_cast<int>(widths.size()));
    for (size_t i = 0; i < widths.size(); ++i)
        fixed->ColLen(static_cast<int>(i), widths[i]);
    return fixed;
}

std::unique_ptr<CPkInputFilter> OpenReader(const char* format, const char* path) {
    std::unique_ptr<CPkInputFilter> reader;
    if (std::strcmp(format, "csv") == 0)
        reader = std::make_unique<CPkInputFilterTextVar>(';', '"', '\\');
    else if (std::strcmp(format, "dbf") == 0)
        reader = std::make_unique<CPkInputFilterDbase34>();
    else if (std::strncmp(format, "fixed:", 6) == 0)
        reader = FixedReader(format + 6);
    if (reader)
        reader->Init(path);
    return reader;
}

class CBenchProject : public COrderProject {
public:
    CBenchProject(const std::string& dir, COrderRecords& records)
        : m_Dir(dir), m_Config(dir.c_str(), ""), m_Records(records) {
        std::remove((dir + "VltDb.mdb").c_str());
        m_Db.Create((dir + "VltDb.mdb").c_str(), ";LANGID=0x0409;CP=1252;COUNTRY=0");
        m_Config.SetValue("Configuration", "ColumnValues", kColumnValues);
    }
    CPkString OrderProjectDirectory() override { return m_Dir.c_str(); }
    CPkString OrderProjectName() override { return "bench"; }
    CPkString OrderProjectId() override { return "20261207001"; }
    CPkDbDatabase& OrderDatabase() override { return m_Db; }
    CProjectConfig& OrderConfig() override { return m_Config; }
    COrderRecords* OrderRecords() override { return &m_Records; }
    int OrderState() override { return 1; }
    void OrderCreated() override {}
    CPkString OrderDestination() override { return ""; }

private:
    std::string m_Dir;
    CVLTProjectConfig m_Config;
    CPkDbDatabase m_Db;
    COrderRecords& m_Records;
};

int Read(CPkInputFilter& reader) {
    CStopwatch watch;
    long records = 0;
    CPkString value;
    for (bool ok = reader.FirstRow(); ok; ok = reader.NextRow(), ++records)
        for (int column = 0; column < reader.NumCols(); ++column)
            reader.Value(column, value);
    watch.Report("read", records);
    return 0;
}

// The record lines as the order step writes them, without the tables.
int Write(CPkInputFilter& reader, const std::string& dir) {
    CStopwatch watch;
    COrderFileWriter writer;
    if (!writer.Begin((dir + "VltOut.txt").c_str(), COrderHeader()))
        return 1;
    CPkString fields[COrderFileWriter::kFields];
    long records = 0;
    for (bool ok = reader.FirstRow(); ok; ok = reader.NextRow()) {
        fields[0] = CPkString(++records) + ":";
        for (int field = 1; field <= 11; ++field)
            if (kColumnOfField[field - 1] >= 0)
                reader.Value(kColumnOfField[field - 1], fields[field]);
        fields[12] = fields[13] = fields[14] = "0";
        if (!writer.WriteRecord(fields))
            return 1;
    }
    if (!writer.Finish())
        return 1;
    watch.Report("write", records);
    return 0;
}

int Order(CPkInputFilter& reader, const std::string& dir, const char* keyFile, const char* login) {
    CInputFilterRecords records(reader);
    CBenchProject project(dir, records);
    COrderSettings settings;
    settings.m_bBatch = true;
    settings.m_bNoEncryption = keyFile == nullptr;
    if (keyFile) {
        settings.m_KeyFile = keyFile;
        settings.m_Customer.m_Username = login;
    }
    CSilentProgress progress;
    COrderCreator creator(project, settings, progress);
    CStopwatch watch;
    bool ok = creator.Run() == COrderCreator::created;
    watch.Report(keyFile ? "packed" : "plain", creator.Records());
    return ok ? 0 : 1;
}

// Deflate at level 9 with the packing's parameters, into memory that is thrown away.
bool Deflate(const char* path) {
    std::ifstream in(path, std::ios::binary);
    z_stream stream{};
    if (deflateInit2(&stream, 9, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    std::vector<unsigned char> input(128 * 1024), output(128 * 1024);
    int result = Z_OK;
    while (result != Z_STREAM_END) {
        in.read(reinterpret_cast<char*>(input.data()), static_cast<std::streamsize>(input.size()));
        stream.next_in = input.data();
        stream.avail_in = static_cast<uInt>(in.gcount());
        int flush = in ? Z_NO_FLUSH : Z_FINISH;
        do {
            stream.next_out = output.data();
            stream.avail_out = static_cast<uInt>(output.size());
            result = deflate(&stream, flush);
        } while (stream.avail_out == 0 && result != Z_STREAM_END);
    }
    deflateEnd(&stream);
    return true;
}

int Pack(const char* orderFile, const std::string& dir) {
    CStopwatch compressing;
    if (!Deflate(orderFile))
        return 1;
    compressing.Report("compress", 0);
    CStopwatch packing;
    CPkCryvex cryvex(true);
    int code = cryvex.PackWithKey(orderFile, (dir + "VltOut.dat").c_str(), "bench",
                                  "00112233445566778899AABBCCDDEEFF", 1, "ZRProject:20261207001%bench");
    packing.Report("pack", 0);
    return code == 0 ? 0 : 1;
}

int Usage() {
    std::fprintf(stderr, "usage: order_bench read|write|order FORMAT ADDRESSES [WORKDIR [KEYFILE LOGIN]]\n"
                         "       order_bench pack ORDERFILE WORKDIR\n");
    return 2;
}

int Run(int argc, char** argv) {
    const char* mode = argv[1];
    if (std::strcmp(mode, "pack") == 0)
        return Pack(argv[2], std::string(argv[3]) + "/");
    std::unique_ptr<CPkInputFilter> reader = OpenReader(argv[2], argv[3]);
    if (!reader)
        return Usage();
    if (std::strcmp(mode, "read") == 0)
        return Read(*reader);
    if (argc < 5)
        return Usage();
    std::string dir = std::string(argv[4]) + "/";
    if (std::strcmp(mode, "write") == 0)
        return Write(*reader, dir);
    if (std::strcmp(mode, "order") == 0)
        return Order(*reader, dir, argc >= 7 ? argv[5] : nullptr, argc >= 7 ? argv[6] : nullptr);
    return Usage();
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4)
        return Usage();
    PkBatchMessageBoxSetMode(true);
    try {
        return Run(argc, argv);
    } catch (CPkException* e) {
        CPkExceptionGuard guard(e);
        std::fprintf(stderr, "order_bench: %s\n", guard->Message());
        return 1;
    }
}
