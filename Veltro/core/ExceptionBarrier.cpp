/*
 * Wraps one step in a try block and logs a CPkException* or a standard exception instead of
 * letting it pass on; other exception types still propagate.
 */
#include "ExceptionBarrier.h"

#include <pkmfcext/PkLog.h>
#include <pktools/PkException.h>

#include <exception>

namespace {

void LogException(const char* where, const char* message) {
    _theLog << "Ausnahme " << where << ": " << message << CPkLog::endl;
}

} // namespace

std::optional<bool> RunGuarded(const char* where, const std::function<bool()>& step) {
    try {
        return step();
    } catch (CPkException* e) {
        CPkExceptionGuard guard(e);
        LogException(where, e->Message());
    } catch (const std::exception& e) {
        LogException(where, e.what());
    }
    return std::nullopt;
}
