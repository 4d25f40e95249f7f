#pragma once
// Shared by the reader fuzz targets: the input bytes become a file, and a reader is driven
// through everything a caller may do with it. A crash, a sanitizer report or a hang here is
// a fault of the reader.
#include <pktools/pktools.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace fuzz {

// The private temporary directory of this process (tmpfs when there is one); it is
// removed with the input file when the process ends normally.
inline const std::string& InputDirectory() {
    static std::string dir;
    if (dir.empty()) {
        std::string pattern =
            access("/dev/shm", W_OK) == 0 ? "/dev/shm/veltro-fuzz-XXXXXX" : "/tmp/veltro-fuzz-XXXXXX";
        dir = mkdtemp(pattern.data()) ? pattern.c_str() : "/tmp";
        if (dir != "/tmp")
            std::atexit([] {
                unlink((InputDirectory() + "/input").c_str());
                rmdir(InputDirectory().c_str());
            });
    }
    return dir;
}

// The input written to a file in the private directory.
inline std::string WriteInput(const uint8_t* data, size_t size) {
    std::string path = InputDirectory() + "/input";
    if (FILE* file = fopen(path.c_str(), "wb")) {
        fwrite(data, 1, size, file);
        fclose(file);
    }
    return path;
}

// Init, then every row and value, positioning, names and description. Init may refuse the
// file with a CPkException; nothing else may escape.
inline void Drive(CPkInputFilter& reader, const std::string& path) {
    try {
        reader.Init(path.c_str());
    } catch (CPkException* e) {
        e->Delete();
        return;
    }
    CPkString value;
    long rows = 0;
    for (bool ok = reader.FirstRow(); ok && rows < 100000; ok = reader.NextRow(), ++rows) {
        for (int col = -2; col <= reader.NumCols() + 1; ++col)
            reader.Value(col, value);
        reader.EmptyRow();
    }
    if (rows >= 100000)
        abort(); // no input of a few kilobytes holds that many records
    for (long row : {3L, 0L, rows - 1, rows, reader.NumRows() - 1})
        reader.AbsoluteRow(row);
    for (int col = -1; col <= reader.NumCols(); ++col)
        reader.ColName(col, value);
    for (reader.StartDescription(value); !value.IsEmpty(); reader.NextDescription(value)) {
    }
    reader.NumRows();
    reader.getActPosInFile();
}

} // namespace fuzz
