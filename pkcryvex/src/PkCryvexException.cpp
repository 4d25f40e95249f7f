/*
 * Keeps the message in a fixed buffer inside the object, so copying only copies bytes; Throw
 * formats a message and throws a heap-allocated exception that the catcher must delete.
 */
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <pkcryvex/PkCryvexException.h>

CPkCryvexException::CPkCryvexException(const char* message) {
    // A null message becomes empty; snprintf truncates and always terminates.
    std::snprintf(m_szMessage, sizeof m_szMessage, "%s", message ? message : "");
}

CPkCryvexException::CPkCryvexException(const CPkCryvexException& other) {
    std::memcpy(m_szMessage, other.m_szMessage, sizeof m_szMessage);
}

CPkCryvexException& CPkCryvexException::operator=(const CPkCryvexException& other) {
    std::memcpy(m_szMessage, other.m_szMessage, sizeof m_szMessage);
    return *this;
}

void CPkCryvexException::Throw(const char* format, ...) {
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    throw new CPkCryvexException(text);
}
