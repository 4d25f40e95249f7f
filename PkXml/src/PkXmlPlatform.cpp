// Brings the parser platform up when the library is loaded and down when it is unloaded.
// Xerces-C counts these calls, so a program that initialises it too is not disturbed.
#include "PkXmlText.h"

#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLException.hpp>

namespace {

class CPkXmlPlatform {
public:
    CPkXmlPlatform() {
        try {
            xercesc::XMLPlatformUtils::Initialize();
            m_bUp = true;
        } catch (const xercesc::XMLException&) {
            // Its message cannot be transcoded without the platform; every parse will fail.
            pkxml::WriteToConsole(stderr, "XML Parser kann nicht initialisiert werden\n");
        }
    }
    ~CPkXmlPlatform() {
        if (m_bUp)
            xercesc::XMLPlatformUtils::Terminate();
    }
    CPkXmlPlatform(const CPkXmlPlatform&) = delete;
    CPkXmlPlatform& operator=(const CPkXmlPlatform&) = delete;

private:
    bool m_bUp = false;
};

const CPkXmlPlatform g_Platform;

} // namespace
