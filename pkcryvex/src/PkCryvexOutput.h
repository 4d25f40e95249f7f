#pragma once
// A file that takes the place of its target only once it is complete: it is written
// as a temporary file beside the target, checked and forced to the disk by Finish(),
// and renamed over the target by Publish(). Destroyed before that, it is removed and
// the target stays exactly as it was.
#include "PkCryvexTempFile.h"
#include <string>

class CPkCryvexOutput {
public:
    // ownerOnly: only the owner may read the new file (a plain key file). Otherwise it
    // gets the permission bits of the file it replaces, or those of a new file.
    CPkCryvexOutput(const char* target, bool ownerOnly);

    // Null when the temporary file could not be created.
    CPkFile* File() const { return m_Temp.File(); }
    const std::string& Target() const { return m_Target; }
    // False when not every byte written reached the disk.
    bool Finish();
    // False when the rename failed; the target is then unchanged.
    bool Publish();

private:
    std::string m_Target;
    bool m_bOwnerOnly;
    CPkCryvexTempFile m_Temp;
};
