/*
 * Counts the rows of a decrypted key file by their status value: F counts as a key for encrypting,
 * A for decrypting, U as used; other values are not counted. ShowKeyFileStatistics passes the
 * first two counts to the user interface unless silent, and CountKeyFile decrypts into its own
 * temporary file and counts without any interface.
 */
#include "PkCryvexCodes.h"
#include "PkCryvexEngine.h"
#include "PkCryvexFiles.h"
#include "PkCryvexTempFile.h"
#include "PkKeyRows.h"
#include <new>
#include <pkcryvex/PkCryvex.h>
#include <pkcryvex/PkCryvexUi.h>
#include <pktools/PkFile.h>
#include <pktools/PkInputFilter.h>

CPkKeyCounts CPkCryvex::CountKeys(CPkInputFilter& rows) {
    CPkKeyCounts counts;
    CPkString status;
    for (bool more = rows.FirstRow(); more; more = rows.NextRow()) {
        // The status is read from column 2 of each row.
        rows.Value(2, status);
        if (status == "F")
            ++counts.nForEncrypting;
        else if (status == "A")
            ++counts.nForDecrypting;
        else if (status == "U")
            ++counts.nUsed;
    }
    return counts;
}

void CPkCryvex::ShowKeyFileStatistics(const CPkString& keyFilePath, CPkInputFilter& rows) {
    CPkKeyCounts counts = CountKeys(rows);
    if (!m_bSilent)
        CPkCryvexUi::ShowKeyInfo(keyFilePath, counts.nForEncrypting, counts.nForDecrypting);
}

int CPkCryvex::CountKeyFile(const char* keyFile, const char* login, CPkKeyCounts& counts) {
    try {
        std::unique_ptr<CPkFile> encrypted =
            PkOpenFile(keyFile ? keyFile : "", CPkFile::read | CPkFile::binary);
        // The "vlt_" temporary file is deleted by its destructor on every return below.
        CPkCryvexTempFile plain(m_pEngine->TempDirectory() + "vlt_", ".tmp");
        // Failing to open either file is reported as PKCV_NULL_FILE.
        if (!encrypted || !plain.File())
            return PKCV_NULL_FILE;
        if (int code = m_pEngine->DecryptKeyFile(encrypted.get(), plain.File(), login))
            return code;
        CPkKeyRows rows(*plain.File());
        counts = CountKeys(rows.Filter());
        return PKCV_OK;
    } catch (const std::bad_alloc&) {
        return PKCV_NO_BUFFERS;
    }
}
