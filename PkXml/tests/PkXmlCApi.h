/*
 * Test helper that loads the library from PKXML_LIBRARY_FILE at run time and looks up six exported
 * functions by name. Each failed load or lookup is recorded as a non-fatal test failure, and
 * construction continues with that pointer left null. The library stays loaded until the object is
 * destroyed.
 */
#pragma once
// The plain functions of the library, found by their undecorated names as any program
// that loads the library finds them.
#include <dlfcn.h>
#include <gtest/gtest.h>

class CPkXmlCApi {
public:
    // RTLD_NOW resolves every symbol at load time, so unresolved dependencies fail here, and
    // dlerror's text is attached to the failure.
    CPkXmlCApi() : m_pLibrary(dlopen(PKXML_LIBRARY_FILE, RTLD_NOW)) {
        EXPECT_NE(m_pLibrary, nullptr) << dlerror();
        Find(CreateHandle, "PkXmlCreateHandle");
        Find(FreeHandle, "PkXmlFreeHandle");
        Find(Get, "PkXmlGet");
        Find(Xml, "PkXml");
        Find(CreateFingerprint, "PkXmlCreateFingerprint");
        Find(CheckFingerprint, "PkXmlCheckFingerprint");
    }
    // Closes only a library that was actually opened.
    ~CPkXmlCApi() {
        if (m_pLibrary)
            dlclose(m_pLibrary);
    }
    // Copying is disabled so that dlclose runs exactly once per dlopen.
    CPkXmlCApi(const CPkXmlCApi&) = delete;
    CPkXmlCApi& operator=(const CPkXmlCApi&) = delete;

    int (*CreateHandle)(const char*, void**, void*) = nullptr;
    void (*FreeHandle)(void*) = nullptr;
    // These signatures must match the exported functions, since the cast from dlsym cannot check
    // them.
    int (*Get)(void*, const char*, int, const char*, char**, int, int) = nullptr;
    int (*Xml)(const char*, const char*, int, const char*, char**, int, int) = nullptr;
    int (*CreateFingerprint)(const char*) = nullptr;
    int (*CheckFingerprint)(const char*) = nullptr;

private:
    template <class Function> void Find(Function& function, const char* name) {
        // With no library loaded, the pointer is set to null without calling dlsym.
        function = m_pLibrary ? reinterpret_cast<Function>(dlsym(m_pLibrary, name)) : nullptr;
        EXPECT_NE(function, nullptr) << name;
    }
    void* m_pLibrary;
};
