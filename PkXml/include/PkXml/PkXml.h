#pragma once
// Umbrella header of the XML library.
#include <PkXml/PkXmlAccess.h>
#include <PkXml/PkXmlApi.h>
#include <PkXml/PkXmlErrorHandler.h>
