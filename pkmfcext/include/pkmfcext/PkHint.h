#pragma once
// CPkHint: hints the user may choose not to see again. The set of hidden hint ids is
// process-wide; the program stores it between runs by walking it with Begin/End.
#include <set>

class CPkHint {
public:
    // Shows a hint text (1252). allowHide enables the "do not show again" box;
    // returns true when the user ticked it.
    using Handler = bool (*)(const char* text, bool allowHide);
    using iterator = std::set<unsigned>::const_iterator;

    virtual ~CPkHint() = default;

    // Shows the text of a string resource unless the id is hidden; without a handler
    // nothing is shown and nothing is hidden.
    static void ShowHint(unsigned resourceId, bool allowHide);
    // A literal hint cannot be hidden.
    static void ShowHint(const char* text);
    static void Hide(unsigned id);
    static bool IsHidden(unsigned id);
    static void Reset();
    static iterator Begin();
    static iterator End();
    static void IteratorInc(iterator& it) { ++it; }

    // Installs the hint dialog (null removes it) and returns the one installed before.
    static Handler SetHandler(Handler handler);
};
