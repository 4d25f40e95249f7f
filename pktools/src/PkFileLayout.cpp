// The layout record of CPkFile and its accessors.
#include <pktools/PkFile.h>

#include <cstring>

PKFILELAYOUT::PKFILELAYOUT(const PKFILELAYOUT& other) {
    *this = other;
}

PKFILELAYOUT& PKFILELAYOUT::operator=(const PKFILELAYOUT& other) {
    // Needed because SetFieldCount frees pFields before the copy would read from it.
    if (this == &other)
        return *this;
    SetFieldCount(other.nFields);
    if (nFields > 0)
        memcpy(pFields, other.pFields, sizeof(FIELD) * static_cast<size_t>(nFields));
    memcpy(szFileName, other.szFileName, sizeof szFileName);
    nRecLen = other.nRecLen;
    cDelimiter = other.cDelimiter;
    cEncloser = other.cEncloser;
    nKind = other.nKind;
    return *this;
}

PKFILELAYOUT::~PKFILELAYOUT() {
    delete[] pFields;
}

void PKFILELAYOUT::Clear() {
    SetFieldCount(0);
    memset(szFileName, 0, sizeof szFileName);
    nRecLen = 0;
    cDelimiter = cEncloser = 0;
    nKind = 0;
}

void PKFILELAYOUT::SetFieldCount(int n) {
    delete[] pFields;
    // The old descriptors are freed and the new ones are zeroed by value-initialization. Zero or
    // negative n leaves pFields null and nFields at 0.
    pFields = n > 0 ? new FIELD[n]() : nullptr;
    nFields = n > 0 ? n : 0;
}

int CPkFile::NumFields() const {
    return m_pLayout->nFields;
}
int CPkFile::RecLen() const {
    return m_pLayout->nRecLen;
}
char CPkFile::Delimiter() const {
    return m_pLayout->cDelimiter;
}
char CPkFile::Encloser() const {
    return m_pLayout->cEncloser;
}

int CPkFile::FieldOffset(int i) const {
    const PKFILELAYOUT& layout = *m_pLayout;
    // An index out of range gives 0, which looks the same as a real field at offset 0.
    return i >= 0 && i < layout.nFields && layout.pFields ? layout.pFields[i].nOffset : 0;
}

int CPkFile::FieldLen(int i) const {
    const PKFILELAYOUT& layout = *m_pLayout;
    return i >= 0 && i < layout.nFields && layout.pFields ? layout.pFields[i].nLen : 0;
}
