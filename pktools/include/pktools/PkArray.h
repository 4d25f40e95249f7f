/*
 * Keeps its elements by value in one heap block of m_nCapacity slots, of which the first m_nSize
 * are in use. Add, SetSize and Grow all go through Reallocate, which copies the kept elements by
 * assignment into a fresh block and frees the old one, so pointers or references to elements
 * become invalid after a growth.
 */
#pragma once
// CPkArray<T, ARG>: growable array with checked access. A bad index throws
// CPkException* code 19, a failed allocation code 11.
#include <new>
#include <pktools/PkException.h>

template <class T, class ARG> class CPkArray {
public:
    explicit CPkArray(int capacity = 0) {
        if (capacity > 0)
            m_pData = AllocateElements(capacity), m_nCapacity = capacity;
    }
    CPkArray(const CPkArray& other) { *this = other; }
    // Copies through SetSize, so the copy's capacity equals the other's size, not its capacity;
    // the self-check keeps RemoveAll from freeing the data that would be copied.
    CPkArray& operator=(const CPkArray& other) {
        if (this != &other) {
            RemoveAll();
            SetSize(other.m_nSize, other.m_nGrowBy);
            for (int i = 0; i < m_nSize; ++i)
                m_pData[i] = other.m_pData[i];
        }
        return *this;
    }
    virtual ~CPkArray() { delete[] m_pData; }

    // Appends an element and returns its index.
    int Add(ARG element) {
        if (m_nSize == m_nCapacity)
            Grow();
        m_pData[m_nSize] = element;
        return m_nSize++;
    }
    T& ElementAt(int i) {
        CheckIndex(i);
        return m_pData[i];
    }
    const T& ElementAt(int i) const {
        CheckIndex(i);
        return m_pData[i];
    }
    T& operator[](int i) { return ElementAt(i); }
    const T& operator[](int i) const { return ElementAt(i); }
    T GetAt(int i) const { return ElementAt(i); }
    void SetAt(int i, ARG element) { ElementAt(i) = element; }
    int GetSize() const { return m_nSize; }
    int GetCount() const { return m_nSize; }
    // Removes element i and moves the following ones down.
    void RemoveAt(int i) {
        CheckIndex(i);
        for (int k = i; k + 1 < m_nSize; ++k)
            m_pData[k] = m_pData[k + 1];
        // Assigning a default value to the vacated last slot releases what it held.
        m_pData[--m_nSize] = T();
    }

    // Allocates exactly n elements when n differs from the capacity, keeping the
    // first min(n, size) elements; grow-by values below 1 mean automatic growth.
    void SetSize(int n, int growBy = -1) {
        m_nGrowBy = growBy < 1 ? -1 : growBy;
        if (n < 0)
            n = 0;
        // A smaller n also shrinks the block: capacity 8, size 5, SetSize(3) leaves capacity 3 and
        // size 3.
        if (n != m_nCapacity)
            Reallocate(n);
        m_nSize = n;
    }
    void RemoveAll() {
        delete[] m_pData;
        m_pData = nullptr;
        m_nSize = m_nCapacity = 0;
        m_nGrowBy = -1;
    }

private:
    static T* AllocateElements(int n) {
        // The nothrow form returns null instead of throwing std::bad_alloc, and that null is
        // turned into code 11.
        T* p = new (std::nothrow) T[n];
        if (!p)
            CPkException::Throw(11);
        return p;
    }
    void CheckIndex(int i) const {
        if (i < 0 || i >= m_nSize)
            CPkException::Throw(19);
    }
    void Reallocate(int n) {
        T* fresh = n > 0 ? AllocateElements(n) : nullptr;
        int keep = n < m_nSize ? n : m_nSize;
        for (int i = 0; i < keep; ++i)
            fresh[i] = m_pData[i];
        delete[] m_pData;
        m_pData = fresh;
        m_nCapacity = n;
        if (m_nSize > n)
            m_nSize = n;
    }
    void Grow() {
        int step = m_nGrowBy;
        if (step < 1) {
            // Automatic step: a quarter of the size, at least 4, then lowered until it spans at
            // most 4096 bytes; with size 10000 and 8-byte elements, 2500 becomes 512.
            step = m_nSize / 4;
            if (step < 4)
                step = 4;
            while (step > 1 && step * static_cast<int>(sizeof(T)) > 4096)
                --step;
        }
        int size = m_nSize;
        Reallocate(m_nCapacity + step);
        m_nSize = size;
    }

    T* m_pData = nullptr;
    int m_nCapacity = 0;
    int m_nSize = 0;
    int m_nGrowBy = -1;
};
