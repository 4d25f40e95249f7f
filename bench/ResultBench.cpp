// The result step on a project database that order_bench filled: the import of a plain
// result file (one transaction), or the output file in one format (every row selected,
// the writer set up from the rows, the records marked as exported). Prints
//   records <n> seconds <s> records/s <r> peak_kb <kb>
// Usage: result_bench import WORKDIR RESULT.txt
//        result_bench write WORKDIR FORMAT OUTPUT STATI.txt
#include "ExportMarks.h"
#include "OrderProgress.h"
#include "OrderProject.h"
#include "OutputSource.h"
#include "OutputWriter.h"
#include "ResultProject.h"
#include "ResultReader.h"
#include "StatusTexts.h"
#include "VLTProjectConfig.h"

#include <pkmfcext/PkDbDatabase.h>
#include <pkmfcext/PkMessageBox.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/resource.h>

namespace {

// The directory string must end with a slash, because the database name is appended directly; both
// callers add it. Imported results are not acted on.
class CBenchResultProject : public CResultProject {
public:
    explicit CBenchResultProject(const std::string& dir) : m_Dir(dir) {
        m_Db.Open((dir + "VltDb.mdb").c_str());
    }
    CPkString ResultProjectDirectory() override { return m_Dir.c_str(); }
    CPkDbDatabase& ResultDatabase() override { return m_Db; }
    void ResultImported(const CPkString&) override {}

private:
    std::string m_Dir;
    CPkDbDatabase m_Db;
};

void Report(long records, std::chrono::steady_clock::time_point start) {
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is the peak resident size of the whole process, so it includes the opened database
    // and the set-up, not only the timed step.
    std::printf("records %ld seconds %.3f records/s %.0f peak_kb %ld\n", records, seconds, records / seconds,
                usage.ru_maxrss);
}

// Batch mode and no encryption are set before the reader is built; the clock starts only after the
// database is opened, so opening is not timed.
int Import(const char* dir, const char* result) {
    CBenchResultProject project(std::string(dir) + "/");
    COrderSettings settings;
    settings.m_bBatch = true;
    settings.m_bNoEncryption = true;
    CSilentProgress progress;
    CResultReader reader(project, settings, progress);
    auto start = std::chrono::steady_clock::now();
    bool ok = reader.Read(result);
    // The reported records are the reader's updated count, printed even when Read fails.
    Report(reader.Updated(), start);
    return ok ? 0 : 1;
}

class CBenchOutputProject : public COutputProject {
public:
    // Members are built in declaration order, so the configuration, database and texts exist
    // before m_Source takes them; the status texts are read into m_Texts only after m_Source has
    // been constructed.
    CBenchOutputProject(const std::string& dir, const char* stati)
        : m_Config(dir.c_str(), ""), m_Results(dir),
          m_Source(m_Results.ResultDatabase(), &m_Config, m_Texts) {
        m_Texts.Read(stati);
    }
    COutputFilterSource& OutputRecords() override { return m_Source; }
    CProjectConfig& OutputConfig() override { return m_Config; }
    CPkDbDatabase& OutputDatabase() override { return m_Results.ResultDatabase(); }
    // The export marks go to the same database the rows were read from.
    bool MarkWritten(const CWrittenRecords& records) override {
        return MarkExported(m_Results.ResultDatabase(), records);
    }

private:
    CVLTProjectConfig m_Config;
    CBenchResultProject m_Results;
    CStatusTexts m_Texts;
    COutputSource m_Source;
};

// FORMAT is parsed with atoi, so text that is not a number selects format 0; only the written
// result counts as success.
int Write(const char* dir, int format, const char* output, const char* stati) {
    CBenchOutputProject project(std::string(dir) + "/", stati);
    COutputWriter writer(project);
    writer.SelectFormat(format);
    writer.SetFileName(output, true);
    auto start = std::chrono::steady_clock::now();
    bool ok = writer.Write() == COutputWriter::written;
    Report(writer.RowsWritten(), start);
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    // Set before either mode opens a project, so every later message box runs in batch mode.
    PkBatchMessageBoxSetMode(true);
    if (argc == 4 && std::strcmp(argv[1], "import") == 0)
        return Import(argv[2], argv[3]);
    if (argc == 6 && std::strcmp(argv[1], "write") == 0)
        return Write(argv[2], std::atoi(argv[3]), argv[4], argv[5]);
    std::fprintf(stderr, "usage: result_bench import WORKDIR RESULT.txt\n"
                         "       result_bench write WORKDIR FORMAT OUTPUT STATI.txt\n");
    return 2;
}
