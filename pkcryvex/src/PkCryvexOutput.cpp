/*
 * Writes to a temporary file beside the target; Finish flushes, syncs and checks the size, and
 * Publish sets the permission bits and renames the file over the target.
 */
#include "PkCryvexOutput.h"
#include "PkCryvexFiles.h"
#include <pktools/PkFile.h>

CPkCryvexOutput::CPkCryvexOutput(const char* target, bool ownerOnly)
    : m_Target(target), m_bOwnerOnly(ownerOnly), m_Temp(m_Target + "~", ".tmp") {}

bool CPkCryvexOutput::Finish() {
    CPkFile* file = m_Temp.File();
    if (!file)
        return false;
    file->Flush();
    return PkSyncFile(*file, file->Tell());
}

bool CPkCryvexOutput::Publish() {
    if (!m_Temp.File())
        return false;
    if (!m_bOwnerOnly)
        PkGiveModeOf(m_Target.c_str(), m_Temp.Name().c_str());
    if (!PkReplaceFile(m_Temp.Name().c_str(), m_Target.c_str()))
        return false;
    // Stops m_Temp's destructor from deleting the file that now carries the target's name.
    m_Temp.Release();
    return true;
}
