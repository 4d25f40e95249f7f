#pragma once
// CPkDbEngine: the process-wide state of the desktop database engine (SQLite). The
// engine version selects the format that newly created databases record: 0 the older,
// 1 the newer. The program runs in one thread; the state is not locked.

class CPkDbEngine {
public:
    enum version { older = 0, newer = 1 };

    // Initialises the engine and keeps the version (any value but 0 counts as 1). A
    // started engine is restarted. Throws CPkDbException* with the engine's text when
    // the engine cannot be initialised; the engine then counts as not started.
    static void Start(int version);
    // Marks the engine as stopped. Open databases stay usable: SQLite keeps no global
    // state that a restart would need to rebuild.
    static void Shutdown();
    static bool IsStarted();
    // The version of the last Start (1 before any start).
    static int Version();
    // Starts the engine with the newer version unless it is started; used by the
    // operations that need it.
    static void EnsureStarted();
    // The engine's own version text, e.g. "3.40.1".
    static const char* EngineVersionText();
};
