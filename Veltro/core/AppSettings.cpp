// The per-user settings that the application reads at start-up and writes at exit.
#include "PageAddresses.h"
#include "VeltroApp.h"

#include <pkmfcext/PkLog.h>
#include <pktools/PkCp1252.h>

void CVeltroApp::ReadSettings() {
    m_Settings = CUserSettings("Norvane", "Veltro"); // the configuration directory of this start
    m_bSettingsRead = m_Settings.Load();
    if (!m_bSettingsRead)
        _theLog << "Die Einstellungen können nicht gelesen werden: "_cp << m_Settings.Path() << CPkLog::endl;
    m_RecentFiles.Load(m_Settings);
    m_nAccessVersion = m_Settings.GetInt("Settings", "AccessVersion", -1);
    m_CustomerDetails.Load(m_Settings);
    m_KeyFile = m_Settings.GetString("Settings", "KeyFile");
    m_UploadPage = m_Settings.GetString("Settings", "URL-Upload", kDefaultUploadPage);
    m_DownloadPage = m_Settings.GetString("Settings", "URL-Download", kDefaultDownloadPage);
}

// A settings file that could not be read is not overwritten with what little this run
// knows; the user's settings stay as they are.
void CVeltroApp::WriteSettings() {
    if (!m_bSettingsRead) {
        _theLog << "Die Einstellungen werden nicht gespeichert, da sie nicht gelesen werden konnten."_cp
                << CPkLog::endl;
        return;
    }
    m_CustomerDetails.Save(m_Settings);
    m_Settings.SetInt("Settings", "AccessVersion", m_nAccessVersion);
    m_Settings.SetString("Settings", "KeyFile", m_KeyFile);
    m_Settings.SetString("Settings", "URL-Upload", m_UploadPage);
    m_Settings.SetString("Settings", "URL-Download", m_DownloadPage);
    m_RecentFiles.Save(m_Settings);
    if (!m_Settings.Save())
        _theLog << "Die Einstellungen können nicht gespeichert werden: "_cp << m_Settings.Path()
                << CPkLog::endl;
}
