#pragma once
// The reader of a project's address file, as the project file names it.
#include "VLTProjectConfig.h"

#include <pktools/PkString.h>

class CPkInputFilter;

// Creates the reader of "Document"/"InputFilterType": 1 dBase II, 2 dBase III/IV,
// 3 fixed-width text, 4 delimited text (";", double quote, backslash), 6 Access table;
// null for any other kind. It reads its settings from the section "InputFilter" and is
// given project directory + "EntryStructure"/"FileName" when that name is set. The
// caller owns the reader and frees it with DeleteInputFilter.
CPkInputFilter* CreateProjectInputFilter(CVLTProjectConfig& config, const CPkString& projectDirectory);
// Writes the kind and the reader's settings (the section "InputFilter" anew).
void SaveProjectInputFilter(CPkInputFilter& filter, CVLTProjectConfig& config);
bool IsInputFilterModified(const CPkInputFilter* filter);
void ClearInputFilterModified(CPkInputFilter* filter);
// Frees the reader (through its own Delete) and sets the pointer null.
void DeleteInputFilter(CPkInputFilter*& filter);
