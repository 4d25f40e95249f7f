#pragma once
// Umbrella header of the UI extension library (no Qt: the widgets have headers of their own).
#include <pkmfcext/PkDbDatabase.h>
#include <pkmfcext/PkDbEngine.h>
#include <pkmfcext/PkDbException.h>
#include <pkmfcext/PkDbQueryDef.h>
#include <pkmfcext/PkDbRecordset.h>
#include <pkmfcext/PkDbTableDef.h>
#include <pkmfcext/PkDbTableRecordset.h>
#include <pkmfcext/PkDbValue.h>
