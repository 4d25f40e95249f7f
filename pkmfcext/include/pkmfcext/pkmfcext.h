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
#include <pkmfcext/PkErrorDlg.h>
#include <pkmfcext/PkHint.h>
#include <pkmfcext/PkLog.h>
#include <pkmfcext/PkMessageBox.h>
#include <pkmfcext/PkResources.h>
#include <pkmfcext/ProjectConfig.h>
#include <pkmfcext/UserSettings.h>
