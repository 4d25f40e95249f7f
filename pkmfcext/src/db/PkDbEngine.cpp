/*
 * Holds process-wide engine state: whether SQLite was initialized and which format version new
 * databases record. Start maps any value other than older to newer. EnsureStarted starts with
 * newer on first use. Shutdown only clears the flag.
 */
#include <pkmfcext/PkDbEngine.h>
#include <pkmfcext/PkDbException.h>

#include <sqlite3.h>

namespace {
bool g_bStarted = false;
int g_nVersion = CPkDbEngine::newer;
} // namespace

void CPkDbEngine::Start(int version) {
    // Cleared first so a failed initialization leaves the engine marked as not started.
    g_bStarted = false;
    int rc = sqlite3_initialize();
    if (rc != SQLITE_OK)
        CPkDbException::Throw(sqlite3_errstr(rc), rc);
    g_nVersion = version == older ? older : newer;
    g_bStarted = true;
}

void CPkDbEngine::Shutdown() {
    g_bStarted = false;
}

bool CPkDbEngine::IsStarted() {
    return g_bStarted;
}

int CPkDbEngine::Version() {
    return g_nVersion;
}

void CPkDbEngine::EnsureStarted() {
    if (!g_bStarted)
        Start(newer);
}

const char* CPkDbEngine::EngineVersionText() {
    return sqlite3_libversion();
}
