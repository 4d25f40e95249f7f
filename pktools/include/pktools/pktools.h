#pragma once
// Umbrella header of the tool library.
#include <pktools/PatternMatcher.h>
#include <pktools/PkArray.h>
#include <pktools/PkConfigFile.h>
#include <pktools/PkCp1252.h>
#include <pktools/PkEncoding.h>
#include <pktools/PkException.h>
#include <pktools/PkFile.h>
#include <pktools/PkString.h>
#include <pktools/PkOutputFile.h>
#include <pktools/PkOutputFilter.h>
#include <pktools/PkOutputFilterDB.h>
#include <pktools/PkOutputFilterText.h>
#include <pktools/PkOutputSource.h>
#include <pktools/PkOutputFilterDbase.h>
