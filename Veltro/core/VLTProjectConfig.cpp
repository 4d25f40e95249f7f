#include "VLTProjectConfig.h"

bool CVLTProjectConfig::InitConfigFile() {
    Clear();
    SetValue(kVersionSection, "VersionHigh", kVersionHigh);
    SetValue(kVersionSection, "VersionMiddle", kVersionMiddle);
    SetValue(kVersionSection, "VersionLow", kVersionLow);
    SetValue("FilterConfig", "NewState", 1);
    return WriteConfigFile();
}

// A file that cannot be read must not be taken for an empty project either.
bool CVLTProjectConfig::CheckConfigFile() {
    return ReadConfigFile() && IsVersionAccepted();
}

bool CVLTProjectConfig::IsVersionAccepted() {
    // Presets above the own version make a missing part count as newer.
    int stored[3] = {2, 3, 3};
    GetValue(kVersionSection, "VersionHigh", stored[0]);
    GetValue(kVersionSection, "VersionMiddle", stored[1]);
    GetValue(kVersionSection, "VersionLow", stored[2]);
    const int own[3] = {kVersionHigh, kVersionMiddle, kVersionLow};
    for (int i = 0; i < 3; ++i) {
        if (stored[i] != own[i])
            return stored[i] < own[i];
    }
    return true;
}
