/*
 * Collects the application's settings for an order run and runs the order creator with them. It
 * then reports back the key file and, on failure, the exit status.
 */
#include "OrderCommand.h"

#include "OrderCreator.h"
#include "VeltroApp.h"

COrderSettings OrderSettingsOf(CVeltroApp& app) {
    COrderSettings settings;
    settings.m_Customer = app.CustomerDetails();
    settings.m_ShortVersion = app.ShortVersionText();
    settings.m_KeyFile = app.KeyFile();
    settings.m_bNoEncryption = app.NoEncryption();
    settings.m_bBatch = app.IsBatch();
    const CStatusTexts& texts = app.StatusTexts();
    settings.m_nInitialVerStat = texts.InitialVerStat();
    settings.m_nInitialVerStatDiff = texts.InitialVerStatDiff();
    settings.m_nInitialErgStat = texts.InitialErgStat();
    settings.m_nInitialErgStatPostfach = texts.InitialErgStatPostfach();
    return settings;
}

bool RunOrderCommand(CVeltroApp& app, COrderProject& project, COrderProgress* progress) {
    COrderSettings settings = OrderSettingsOf(app);
    CTerminalProgress terminal;
    // Without a progress from the caller, the local terminal progress receives the run's status.
    COrderCreator creator(project, settings, progress ? *progress : terminal);
    COrderCreator::result result = creator.Run();
    // The creator holds the settings by reference, so a key file chosen while packing is copied
    // back even when the run failed.
    app.SetKeyFile(settings.m_KeyFile);
    if (result == COrderCreator::failed) {
        app.SetExitStatus(-1);
        return false;
    }
    return true;
}
