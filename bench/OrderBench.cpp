// The order step on a generated address file: both tables, the order file and its
// packed form (or the plain copy without a key file). Prints
//   records <n> seconds <s> records/s <r> peak_kb <kb>
// Usage: order_bench ADDRESSES.csv WORKDIR [KEYFILE LOGIN]
// The address file is generated without enclosed values, so its lines are split at ";"
// here; reading through the project's reader is measured by the reader benchmarks.
#include "OrderCreator.h"
#include "VLTProjectConfig.h"

#include <pkmfcext/PkMessageBox.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sys/resource.h>

namespace {

class CSplitLines : public COrderRecords {
public:
    explicit CSplitLines(const char* path) : m_Path(path) {}
    long RecordCount() override { return 0; }
    bool FirstRecord() override {
        m_In = std::ifstream(m_Path, std::ios::binary);
        std::getline(m_In, m_Line); // the column names
        return NextRecord();
    }
    bool NextRecord() override {
        if (!std::getline(m_In, m_Line))
            return false;
        if (!m_Line.empty() && m_Line.back() == '\r')
            m_Line.pop_back();
        m_Starts.assign(1, 0);
        for (size_t i = 0; i < m_Line.size(); ++i)
            if (m_Line[i] == ';')
                m_Starts.push_back(i + 1);
        return true;
    }
    void Value(int column, CPkString& value) override {
        if (column >= static_cast<int>(m_Starts.size())) {
            value = "";
            return;
        }
        size_t start = m_Starts[column];
        size_t end =
            column + 1 < static_cast<int>(m_Starts.size()) ? m_Starts[column + 1] - 1 : m_Line.size();
        value = CPkString(m_Line.c_str() + start, static_cast<int>(end - start));
    }

private:
    std::string m_Path;
    std::ifstream m_In;
    std::string m_Line;
    std::vector<size_t> m_Starts;
};

class CBenchProject : public COrderProject {
public:
    CBenchProject(const std::string& dir, const char* addresses)
        : m_Dir(dir), m_Config(dir.c_str(), ""), m_Rows(addresses) {
        std::remove((dir + "VltDb.mdb").c_str());
        m_Db.Create((dir + "VltDb.mdb").c_str(), ";LANGID=0x0409;CP=1252;COUNTRY=0");
        // KdNr Titel Vorname Name Firma Straße Hausnr Postfach PLZ Ort Info1 Info2 Info3
        m_Config.SetValue("Configuration", "ColumnValues", "0:4:2:1:0:9:10:0:7:8:12:13:14:");
    }
    CPkString OrderProjectDirectory() override { return m_Dir.c_str(); }
    CPkString OrderProjectName() override { return "bench"; }
    CPkString OrderProjectId() override { return "20261207-001"; }
    CPkDbDatabase& OrderDatabase() override { return m_Db; }
    CProjectConfig& OrderConfig() override { return m_Config; }
    COrderRecords* OrderRecords() override { return &m_Rows; }
    int OrderState() override { return 1; }
    void OrderCreated() override {}
    CPkString OrderDestination() override { return ""; }

private:
    std::string m_Dir;
    CVLTProjectConfig m_Config;
    CPkDbDatabase m_Db;
    CSplitLines m_Rows;
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: order_bench ADDRESSES.csv WORKDIR [KEYFILE LOGIN]\n");
        return 2;
    }
    PkBatchMessageBoxSetMode(true);
    CBenchProject project(std::string(argv[2]) + "/", argv[1]);
    COrderSettings settings;
    settings.m_bBatch = true;
    settings.m_bNoEncryption = argc < 5;
    if (argc >= 5) {
        settings.m_KeyFile = argv[3];
        settings.m_Customer.m_Username = argv[4];
    }
    CSilentProgress progress;
    COrderCreator creator(project, settings, progress);
    auto start = std::chrono::steady_clock::now();
    bool ok = creator.Run() == COrderCreator::created;
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("records %ld seconds %.3f records/s %.0f peak_kb %ld\n", creator.Records(), seconds,
                creator.Records() / seconds, usage.ru_maxrss);
    return ok ? 0 : 1;
}
