#pragma once
// How the order step reports where it stands: status texts and a count of records.
// The windowed program shows them in its status bar and progress bar; a batch run on a
// terminal shows one line on standard error.
#include <chrono>

class COrderProgress {
public:
    virtual ~COrderProgress() = default;
    virtual void Status(const char* text) = 0;
    // A run over total records begins (total may be 0 when unknown).
    virtual void Start(long total) = 0;
    virtual void Step(long done) = 0;
    virtual void Finish() = 0;
};

// Reports nothing.
class CSilentProgress : public COrderProgress {
public:
    void Status(const char*) override {}
    void Start(long) override {}
    void Step(long) override {}
    void Finish() override {}
};

// One line on standard error, rewritten at most ten times a second, and only when
// standard error is a terminal (a script's log stays clean).
class CTerminalProgress : public COrderProgress {
public:
    CTerminalProgress();
    void Status(const char* text) override;
    void Start(long total) override;
    void Step(long done) override;
    void Finish() override;

private:
    bool m_bTerminal;
    long m_nTotal = 0;
    std::chrono::steady_clock::time_point m_Last;
};
