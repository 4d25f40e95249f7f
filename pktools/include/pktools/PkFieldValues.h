#pragma once
// CPkFieldValues: the field values of the current record of a text reader. A value is a
// piece either of the record text, which is shared rather than copied, or of a buffer of
// its own for values that had to be rebuilt (enclosers and escapes removed), so splitting
// a record costs no string per field. A caller gets a value as a CPkString of its own.
// Indexes out of range read as empty values and are ignored when set.
//
// Every value may be read 16 bytes from its start, whatever its length (the shared text and
// the own buffer are followed by spare bytes), so that a short value is copied out in one
// unconditional move.
#include <pktools/PkString.h>

#include <vector>

class CPkFieldValues {
public:
    // Bytes that may be read behind the end of every text a value lies in.
    static const int kSpare = 16;

    int size() const { return static_cast<int>(m_Spans.size()); }
    // Slots kept keep their values; slots added are empty.
    void resize(int n) { m_Spans.resize(n > 0 ? n : 0); }
    // n empty slots.
    void assign(int n) {
        m_Spans.assign(n > 0 ? n : 0, SSpan());
        m_Own.clear();
    }
    // Empties every value; the slots stay.
    void Begin();
    // Values may now be pieces of the returned bytes, which are text's own when kSpare
    // bytes follow its end, else a copy that is followed by them; the text is kept
    // (shared, not copied) as long as the values. The slots keep their values (which may
    // lie in the text shared before) until Set or EmptyFrom changes them.
    const char* Share(const CPkString& text);
    // A buffer of n bytes (and kSpare more) of this object's own, for values rebuilt from
    // pieces. Valid until the next Share, Begin, Own or assign; values set in it stay valid
    // as long.
    char* Own(int n);
    // The value of slot index becomes the length bytes at text, which lie in the shared
    // text or the own buffer.
    void Set(int index, const char* text, int length) {
        if (index >= 0 && index < size())
            m_Spans[index] = {text, length > 0 ? length : 0};
    }
    // Set for a splitter that knows 0 <= index < size() and length >= 0.
    void SetInRange(int index, const char* text, int length) { m_Spans[index] = {text, length}; }
    // Empties the values from slot index on.
    void EmptyFrom(int index) {
        for (int i = index > 0 ? index : 0; i < size(); ++i)
            m_Spans[i] = SSpan();
    }
    bool IsEmpty(int index) const { return index < 0 || index >= size() || m_Spans[index].length == 0; }
    // Copies the value of slot index into value (empty outside the slots). The copy goes
    // into value's own buffer when it is large enough, and an empty value keeps that
    // buffer, so a caller reading every column into one string allocates nothing.
    void Get(int index, CPkString& value) const {
        if (index < 0 || index >= size())
            value.Reuse(nullptr, 0);
        else
            value.ReuseFromPadded(m_Spans[index].text, m_Spans[index].length);
    }
    CPkString Value(int index) const {
        CPkString value;
        Get(index, value);
        return value;
    }

private:
    static constexpr char kNoText[kSpare] = {};
    struct SSpan {
        const char* text = kNoText;
        int length = 0;
    };

    std::vector<SSpan> m_Spans;
    CPkString m_strShared;
    std::vector<char> m_Own;
};
