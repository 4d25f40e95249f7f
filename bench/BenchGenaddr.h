#pragma once
// Where the benchmarks find the shared address generator: VELTRO_GENADDR, else
// ../shared/tools/genaddr.py beside the project.
#include <cstdlib>
#include <filesystem>
#include <string>

inline std::string GenaddrScript() {
    if (const char* given = getenv("VELTRO_GENADDR"))
        return given;
    std::string beside = VELTRO_SOURCE_DIR "/../shared/tools/genaddr.py";
    return std::filesystem::exists(beside) ? beside : "/work/shared/tools/genaddr.py";
}
