/*
 * Holds the process-wide set of hidden hint ids. ShowHint checks it first and adds to it when the
 * handler reports that the box was ticked. The handler is a global swapped by SetHandler.
 */
#include <pkmfcext/PkHint.h>
#include <pkmfcext/PkResources.h>

namespace {

std::set<unsigned>& Hidden() {
    static std::set<unsigned> hidden;
    return hidden;
}

CPkHint::Handler g_pfHandler = nullptr;

} // namespace

void CPkHint::ShowHint(unsigned resourceId, bool allowHide) {
    if (IsHidden(resourceId) || !g_pfHandler)
        return;
    // Both the tick and allowHide must hold. A handler that returns true for a hint without the
    // box hides nothing.
    if (g_pfHandler(PkLoadString(resourceId), allowHide) && allowHide)
        Hide(resourceId);
}

void CPkHint::ShowHint(const char* text) {
    if (g_pfHandler)
        g_pfHandler(text ? text : "", false);
}

void CPkHint::Hide(unsigned id) {
    Hidden().insert(id);
}

bool CPkHint::IsHidden(unsigned id) {
    return Hidden().count(id) != 0;
}

void CPkHint::Reset() {
    Hidden().clear();
}

CPkHint::iterator CPkHint::Begin() {
    return Hidden().begin();
}

CPkHint::iterator CPkHint::End() {
    return Hidden().end();
}

CPkHint::Handler CPkHint::SetHandler(Handler handler) {
    Handler previous = g_pfHandler;
    g_pfHandler = handler;
    return previous;
}
