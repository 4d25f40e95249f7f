#pragma once
// Shows the wait cursor for as long as the object lives.
#include <pkcryvex/PkCryvexUi.h>

class CPkWaitCursor {
public:
    CPkWaitCursor() { CPkCryvexUi::ShowWaitCursor(true); }
    ~CPkWaitCursor() { CPkCryvexUi::ShowWaitCursor(false); }
    CPkWaitCursor(const CPkWaitCursor&) = delete;
    CPkWaitCursor& operator=(const CPkWaitCursor&) = delete;
};
