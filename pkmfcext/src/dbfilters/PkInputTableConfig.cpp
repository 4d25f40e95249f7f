/*
 * Writes and reads the three settings shared by the readers; a read overwrites a value only when
 * the file gives a non-empty text or a nonzero type.
 */
#include "PkInputTableConfig.h"

void PkWriteInputTableConfig(CPkConfigFile& cfg, const CPkString& section,
                             const SPkInputTableConfig& values) {
    cfg.SetValue(section, "database", values.database);
    cfg.SetValue(section, "table", values.table);
    cfg.SetValue(section, "tabletype", values.tableType);
}

void PkReadInputTableConfig(CPkConfigFile& cfg, const CPkString& section, SPkInputTableConfig& values) {
    CPkString text;
    cfg.GetValue(section, "database", text);
    if (!text.IsEmpty())
        values.database = text;
    cfg.GetValue(section, "table", text);
    if (!text.IsEmpty())
        values.table = text;
    int type = 0;
    cfg.GetValue(section, "tabletype", type);
    if (type != 0)
        values.tableType = type;
}
