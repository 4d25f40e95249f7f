#pragma once
// CPkException: the libraries' exception. It is thrown as a heap pointer
// (CPkException*) and the catcher frees it with Delete(); CPkExceptionGuard does that
// for a scope. Messages come from the two-language table of CPkTools.

class CPkException {
public:
    virtual ~CPkException() = default;
    CPkException(const CPkException& other);
    CPkException& operator=(const CPkException& other);

    [[noreturn]] static void Throw(int code, const char* extra = nullptr);
    [[noreturn]] static void Throw(const char* message, const char* extra = nullptr);

    // The message text, composed once (" - " and the extra text when there is one).
    const char* Message();
    int Errno() const { return m_nCode; }
    const char* Extra() const { return m_szExtra; }
    // Frees the exception; the catcher calls it.
    void Delete() { delete this; }

protected:
    CPkException(int code, const char* extra);
    CPkException(const char* message, const char* extra);

private:
    int m_nCode;
    char m_szMessage[512];
    char m_szExtra[256];
};

// Owns a caught CPkException* and frees it when the scope ends.
class CPkExceptionGuard {
public:
    explicit CPkExceptionGuard(CPkException* e) : m_pException(e) {}
    ~CPkExceptionGuard() {
        if (m_pException)
            m_pException->Delete();
    }
    CPkExceptionGuard(const CPkExceptionGuard&) = delete;
    CPkExceptionGuard& operator=(const CPkExceptionGuard&) = delete;
    CPkException* operator->() const { return m_pException; }
    CPkException& operator*() const { return *m_pException; }

private:
    CPkException* m_pException;
};

class CPkTools {
public:
    enum language : int { english = 0, german = 1 };
    static void Language(language lang);
    static language Language();
    // The text of a message code in the current language; codes outside 0..26 give code 26.
    static const char* Message(int code);
};
