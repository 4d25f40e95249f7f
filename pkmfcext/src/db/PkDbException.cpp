#include <pkmfcext/PkDbException.h>

// Database exceptions carry the engine's result code and the statement text.
CPkDbException::CPkDbException(const char* message, int engineCode, const std::string& statement)
    : CPkException(message, nullptr), m_nEngineCode(engineCode), m_Statement(statement) {}

void CPkDbException::Throw(const char* message, int engineCode, const std::string& statement) {
    // Allocated with new, so catchers receive a pointer.
    throw new CPkDbException(message, engineCode, statement);
}
