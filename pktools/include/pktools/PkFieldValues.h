#pragma once
// CPkFieldValues: the field values of the current record of a text reader. A value is a
// piece either of the record text, which is shared rather than copied, or of a buffer of
// its own for values that had to be rebuilt (enclosers and escapes removed), so splitting
// a record costs no string per field. A caller gets a value as a CPkString of its own.
// Indexes out of range read as empty values and are ignored when set.
#include <pktools/PkString.h>

#include <vector>

class CPkFieldValues {
public:
    int size() const { return static_cast<int>(m_Spans.size()); }
    // Slots kept keep their values; slots added are empty.
    void resize(int n) { m_Spans.resize(n > 0 ? n : 0); }
    // n empty slots.
    void assign(int n) {
        m_Spans.assign(n > 0 ? n : 0, SSpan());
        m_Own.clear();
    }
    // Empties every value; the slots stay.
    void Begin() { Share(CPkString::Null()); }
    // Begin; then values may be pieces of text, which is kept (shared, not copied).
    void Share(const CPkString& text);
    // A buffer of n bytes of this object's own, for values rebuilt from pieces. Valid until
    // the next Share, Begin, Own or assign; values set in it stay valid as long.
    char* Own(int n);
    // The value of slot index becomes the length bytes at text, which lie in the shared
    // text or the own buffer.
    void Set(int index, const char* text, int length) {
        if (index >= 0 && index < size())
            m_Spans[index] = {text, length > 0 ? length : 0};
    }

    bool IsEmpty(int index) const { return index < 0 || index >= size() || m_Spans[index].length == 0; }
    // Copies the value of slot index into value (empty outside the slots). The copy goes
    // into value's own buffer when it is large enough, and an empty value keeps that
    // buffer, so a caller reading every column into one string allocates nothing.
    void Get(int index, CPkString& value) const {
        if (IsEmpty(index)) {
            if (!value.IsEmpty())
                value = "";
            return;
        }
        value.Assign(m_Spans[index].text, m_Spans[index].length);
    }
    CPkString Value(int index) const {
        CPkString value;
        Get(index, value);
        return value;
    }

private:
    struct SSpan {
        const char* text = nullptr;
        int length = 0;
    };

    std::vector<SSpan> m_Spans;
    CPkString m_strShared;
    std::vector<char> m_Own;
};
