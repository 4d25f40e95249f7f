#pragma once
// Presence tests on a project file, for settings whose missing key means something else
// than an empty value.
#include <pkmfcext/ProjectConfig.h>

// Whether the section holds the key (an empty value counts as present).
bool HasConfigKey(CProjectConfig& config, const char* section, const char* key);
// Whether the section exists and holds at least one key.
bool HasConfigSection(CProjectConfig& config, const char* section);
