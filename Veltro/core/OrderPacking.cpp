// The last step of the order: the plain order file packed and encrypted under a key of
// the key file, or copied unchanged when encryption is switched off.
#include "OrderCreator.h"
#include "OrderPackStream.h"

#ifdef VELTRO_WITH_PKCRYVEX
#include <pkcryvex/PkCryvex.h>
#include <pkcryvex/PkCryvexException.h>
#endif
#include <pkmfcext/PkLog.h>
#include <pkmfcext/PkMessageBox.h>
#include <pktools/PkCp1252.h>

COrderCreator::~COrderCreator() = default;

// With encryption off there is no stream. The null result makes Pack copy the plain file instead.
std::unique_ptr<COrderPackStream> COrderCreator::StartPacking() {
    if (m_Settings.m_bNoEncryption)
        return nullptr;
    return std::make_unique<COrderPackStream>();
}

bool COrderCreator::Pack(COrderPackStream* packing) {
    // For example, an empty destination and directory "/p/Demo/" give "/p/Demo/VltOut.dat". The
    // directory already ends in "/", so plain concatenation works.
    CPkString directory = m_Project.OrderProjectDirectory();
    CPkString packed = m_Project.OrderDestination();
    if (packed.GetLength() == 0)
        packed = directory + "VltOut.dat";
    // Only the presence of a stream decides between packing and copying, so the choice made by
    // StartPacking carries through.
    return packing ? PackEncrypted(packing, packed) : CopyPlain(directory + "VltOut.txt", packed);
}

// Through a temporary file, so that an older order file survives a failed copy.
bool COrderCreator::CopyPlain(const CPkString& plain, const CPkString& packed) {
    CPkFile from;
    CPkOutputFile to;
    // Each step runs only if the one before it succeeded. Any failure shows message 2019 once and
    // returns false, and without Commit the existing target is kept.
    if (!from.Open(plain, CPkFile::read | CPkFile::binary) ||
        !to.Open(packed, CPkFile::write | CPkFile::create | CPkFile::binary) || !to.Copy(from) ||
        !to.Commit()) {
        PkBatchMessageBox(2019, IDOK,
                          CPkString("Die Auftragsdatei kann nicht nach ") + packed + " kopiert werden.",
                          MB_OK | MB_ICONERROR);
        return false;
    }
    _theLog << "Auftragsdatei unverschlüsselt kopiert."_cp << CPkLog::endl;
    return true;
}

#ifndef VELTRO_WITH_PKCRYVEX
// In this build there is no packing, so asking for encryption always fails with message 2019.
bool COrderCreator::PackEncrypted(COrderPackStream*, const CPkString&) {
    PkBatchMessageBox(2019, IDOK, "Dieses Programm wurde ohne die Packbibliothek erstellt.",
                      MB_OK | MB_ICONERROR);
    return false;
}
#else
bool COrderCreator::PackEncrypted(COrderPackStream* packing, const CPkString& packed) {
    // This matches the order file's ZRProject header line, except that there is no space after the
    // colon.
    CPkString extra =
        CPkString("ZRProject:") + m_Project.OrderProjectId() + "%" + m_Project.OrderProjectName();
    try {
        CPkCryvex cryvex(m_Settings.m_bBatch);
        // A false return shows nothing here. Only a thrown CPkCryvexException is shown, under
        // 2019. The settings' own key file field is handed to the packer.
        if (!cryvex.PackStream(packing->m_Stream, packed, m_Settings.m_ShortVersion,
                               m_Settings.m_Customer.m_Username, m_Settings.m_KeyFile, extra))
            return false;
    } catch (CPkCryvexException* e) {
        CPkCryvexExceptionGuard guard(e);
        PkBatchMessageBox(2019, IDOK, guard->Message(), MB_OK | MB_ICONERROR);
        return false;
    }
    CPkString done;
    done.Format("Die Auftragsdatei %s wurde gepackt und verschlüsselt."_cp, static_cast<const char*>(packed));
    // Success is shown under 1001 with the path, but the log line omits the path.
    PkBatchMessageBox(1001, IDOK, done, MB_OK);
    _theLog << "Auftragsdatei wurde gepackt und verschlüsselt."_cp << CPkLog::endl;
    return true;
}
#endif
