/*
 * Reads and writes the three "OutputStructure" keys of COutputSettings; the writer's own keys in
 * "OutputFilter" are left untouched.
 */
#include "OutputSettings.h"

void COutputSettings::Load(CProjectConfig& config) {
    config.GetValue(kOutputStructureSection, "FileName", m_FileName);
    config.GetValue(kOutputStructureSection, "SearchPath", m_SearchPath);
    config.GetValue(kOutputStructureSection, "FileFormat", m_nFormat);
}

void COutputSettings::Save(CProjectConfig& config) const {
    // Deleting first drops any other key left in the section.
    config.DeleteSection(kOutputStructureSection);
    config.SetValue(kOutputStructureSection, "FileName", m_FileName);
    config.SetValue(kOutputStructureSection, "SearchPath", m_SearchPath);
    config.SetValue(kOutputStructureSection, "FileFormat", m_nFormat);
}
