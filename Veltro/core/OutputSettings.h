#pragma once
// The output file's settings in the project file: "OutputStructure" holds its path
// ("FileName"), the directory the save dialog opens in ("SearchPath") and the format
// ("FileFormat", an index of OutputFormats.h); "OutputFilter" holds the writer's own keys.
#include <pkmfcext/ProjectConfig.h>

constexpr const char* kOutputStructureSection = "OutputStructure";
constexpr const char* kOutputFilterSection = "OutputFilter";

class COutputSettings {
public:
    CPkString m_FileName;
    CPkString m_SearchPath;
    int m_nFormat = -1; // -1: none chosen yet

    // Missing keys keep the values above.
    void Load(CProjectConfig& config);
    // Replaces the section "OutputStructure".
    void Save(CProjectConfig& config) const;
};
