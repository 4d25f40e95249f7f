#pragma once
// CVLTProjectConfig: the project file "Projekt.vlt" of this program. New files are
// stamped with the project file version 1.2.0 in the section "Norvane Veltro"; files of
// a newer version, or without a stamp, are refused.
#include <pkmfcext/ProjectConfig.h>

class CVLTProjectConfig : public CProjectConfig {
public:
    static constexpr int kVersionHigh = 1;
    static constexpr int kVersionMiddle = 2;
    static constexpr int kVersionLow = 0;
    static constexpr const char* kVersionSection = "Norvane Veltro";

    CVLTProjectConfig(const char* directory, const char* name)
        : CProjectConfig(directory, name, "Projekt.vlt") {}

    // Empties the contents, stamps the version, marks the result filter as new and
    // writes the file; false when the write fails.
    bool InitConfigFile() override;
    // Reads the file; true when it could be read and its version is not newer.
    bool CheckConfigFile() override;
    // The version check alone, on what is held.
    bool IsVersionAccepted();
};
