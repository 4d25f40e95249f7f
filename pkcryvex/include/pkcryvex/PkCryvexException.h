#pragma once
// CPkCryvexException: every failure of the packing library. It is thrown as a heap
// pointer; the catcher shows Message() and frees the object with Delete()
// (CPkCryvexExceptionGuard does that for a scope).

class CPkCryvexException {
public:
    // Copies at most 255 characters of the text; a longer message is cut.
    explicit CPkCryvexException(const char* message);
    CPkCryvexException(const CPkCryvexException& other);
    CPkCryvexException& operator=(const CPkCryvexException& other);

    // The message, code page 1252, zero-terminated; owned by the exception.
    const char* Message() const { return m_szMessage; }
    void Delete() { delete this; }

    // Throws a new exception whose message is printf-formatted.
    [[noreturn]] static void Throw(const char* format, ...) __attribute__((format(printf, 1, 2)));

protected:
    // Only Delete() frees the object, so it is freed by the library that made it.
    virtual ~CPkCryvexException() = default;

private:
    char m_szMessage[256];
};

// Owns a caught CPkCryvexException* and frees it when the scope ends.
class CPkCryvexExceptionGuard {
public:
    explicit CPkCryvexExceptionGuard(CPkCryvexException* e) : m_pException(e) {}
    ~CPkCryvexExceptionGuard() {
        if (m_pException)
            m_pException->Delete();
    }
    CPkCryvexExceptionGuard(const CPkCryvexExceptionGuard&) = delete;
    CPkCryvexExceptionGuard& operator=(const CPkCryvexExceptionGuard&) = delete;
    CPkCryvexException* operator->() const { return m_pException; }

private:
    CPkCryvexException* m_pException;
};
