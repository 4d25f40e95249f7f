#pragma once
// The order command as the project document runs it (menu command and batch job 1):
// takes the customer's details, version, key file, encryption switch and initial status
// values from the application and hands the key file that packing chose back to it.
#include "OrderProject.h"

class CVeltroApp;
class COrderProgress;

// The settings of an order run as the application holds them.
COrderSettings OrderSettingsOf(CVeltroApp& app);

// Creates the order of the project. Returns false on failure, after setting the
// application's exit status to -1; true when the order was created or the user chose
// to keep the existing one. A null progress shows a batch run's progress on a terminal.
bool RunOrderCommand(CVeltroApp& app, COrderProject& project, COrderProgress* progress = nullptr);
