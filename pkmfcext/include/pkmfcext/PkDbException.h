#pragma once
// CPkDbException: an error of the database engine or of the database layer, thrown as
// a heap pointer like every CPkException (the catcher calls Delete()). Message() is the
// engine's own text (converted to code page 1252) or the layer's German text.
#include <pktools/PkException.h>

#include <string>

class CPkDbException : public CPkException {
public:
    // The engine's result code (an SQLite extended result code), or -1 for the layer's
    // own errors.
    int EngineCode() const { return m_nEngineCode; }
    // The statement that failed (UTF-8 as the engine saw it), "" when there was none.
    const std::string& Statement() const { return m_Statement; }

    [[noreturn]] static void Throw(const char* message, int engineCode = -1,
                                   const std::string& statement = {});

protected:
    CPkDbException(const char* message, int engineCode, const std::string& statement);

private:
    int m_nEngineCode;
    std::string m_Statement;
};
