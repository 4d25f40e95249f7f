#include <pkcryvex/PkCryvex.h>
#include <pkcryvex/PkCryvexUi.h>
#include <pktools/PkInputFilter.h>

CPkKeyCounts CPkCryvex::CountKeys(CPkInputFilter& rows) {
    CPkKeyCounts counts;
    CPkString status;
    for (bool more = rows.FirstRow(); more; more = rows.NextRow()) {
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
