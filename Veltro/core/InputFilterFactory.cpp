#include "InputFilterFactory.h"

// The record readers land in the tool library separately; until they are there a
// project has no reader (and keeps its reader settings untouched in the project file).
#if __has_include(<pktools/PkInputFilterText.h>)
#include <pkmfcext/PkLog.h>
#include <pktools/PkInputFilterDbase.h>
#include <pktools/PkInputFilterText.h>
#include <pktools/PkInputFilterTextFix.h>

namespace {

constexpr const char* kSection = "InputFilter";

CPkInputFilter* NewReader(int type) {
    switch (type) {
    case 1:
        return new CPkInputFilterDbase2();
    case 2:
        return new CPkInputFilterDbase34();
    case 3:
        return new CPkInputFilterTextFix();
    case 4:
        return new CPkInputFilterTextVar(';', '"', '\\');
    default:
        return nullptr; // 6, the Access table, comes with the database readers
    }
}

} // namespace

// An address file that cannot be read keeps its reader, so the settings survive a save.
CPkInputFilter* CreateProjectInputFilter(CVLTProjectConfig& config, const CPkString& projectDirectory) {
    int type = -1;
    config.GetValue("Document", "InputFilterType", type);
    CPkInputFilter* filter = NewReader(type);
    if (!filter)
        return nullptr;
    filter->ReadConfig(config.ConfigFile(), kSection);
    CPkString fileName;
    config.GetValue("EntryStructure", "FileName", fileName);
    if (fileName.IsEmpty())
        return filter;
    try {
        filter->Init(projectDirectory + fileName);
    } catch (CPkException* e) {
        CPkExceptionGuard guard(e);
        _theLog << "Die Adressdatei kann nicht gelesen werden: " << e->Message() << CPkLog::endl;
    }
    return filter;
}

void SaveProjectInputFilter(CPkInputFilter& filter, CVLTProjectConfig& config) {
    config.SetValue("Document", "InputFilterType", filter.InputFilterType());
    config.DeleteSection(kSection);
    filter.WriteConfig(config.ConfigFile(), kSection);
}

bool IsInputFilterModified(const CPkInputFilter* filter) {
    return filter && filter->IsModified();
}

void ClearInputFilterModified(CPkInputFilter* filter) {
    if (filter)
        filter->SetModified(false);
}

void DeleteInputFilter(CPkInputFilter*& filter) {
    if (filter)
        filter->Delete();
    filter = nullptr;
}
#else
CPkInputFilter* CreateProjectInputFilter(CVLTProjectConfig&, const CPkString&) {
    return nullptr;
}
void SaveProjectInputFilter(CPkInputFilter&, CVLTProjectConfig&) {}
bool IsInputFilterModified(const CPkInputFilter*) {
    return false;
}
void ClearInputFilterModified(CPkInputFilter*) {}
void DeleteInputFilter(CPkInputFilter*& filter) {
    filter = nullptr;
}
#endif
