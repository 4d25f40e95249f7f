#pragma once
// The settings that both database readers keep: "database", "table" and "tabletype"
// (a stored type 0 keeps the current one).
#include <pktools/PkConfigFile.h>
#include <pktools/PkString.h>

struct SPkInputTableConfig {
    CPkString database;
    CPkString table;
    int tableType = 0;
};

void PkWriteInputTableConfig(CPkConfigFile& cfg, const CPkString& section, const SPkInputTableConfig& values);
// Missing keys leave the values as they are.
void PkReadInputTableConfig(CPkConfigFile& cfg, const CPkString& section, SPkInputTableConfig& values);
