// The exit sequence, also after a failed start-up.
#include "ProgramFiles.h"
#include "VeltroApp.h"

#include <pkmfcext/PkLog.h>

int CVeltroApp::ExitInstance() {
    WriteSettings();
    _theLog << "Programmende\n" << CPkLog::endl;
    SetExitStatus(1);
    WriteMessageLog(m_ProgramDirectory, m_nExitStatus, std::time(nullptr));
    return m_nExitStatus;
}
