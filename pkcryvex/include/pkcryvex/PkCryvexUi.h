#pragma once
// The dialogs of the packing library. The library has no user interface of its own:
// the GUI installs these handlers at start-up. Without a handler (batch runs, tests,
// tools) nothing is shown: the key file path given by the caller is used as it is.
#include <pktools/PkCp1252.h>
#include <pktools/PkString.h>

class CPkCryvexUi {
public:
    // Shows the key file dialog with keyFilePath pre-filled. Returns true when it was
    // closed with "&OK"; keyFilePath then holds the chosen file. False: cancelled.
    using KeyFileDialog = bool (*)(CPkString& keyFilePath);
    // Shows the key information dialog: the path, the keys for encrypting ("F") and
    // the keys for decrypting ("A").
    using KeyInfoDialog = void (*)(const CPkString& keyFilePath, long forEncrypting, long forDecrypting);
    // Switches the wait cursor on (true) and off (false).
    using WaitCursor = void (*)(bool busy);

    // A null handler removes the installed one.
    static void SetKeyFileDialog(KeyFileDialog handler);
    static void SetKeyInfoDialog(KeyInfoDialog handler);
    static void SetWaitCursor(WaitCursor handler);

    // What the key file dialog checks before "&OK" closes it: the file exists and can
    // be opened for reading and writing.
    static bool IsUsableKeyFile(const char* path);

    // Texts of the two dialogs (code page 1252), for the GUI that draws them.
    static constexpr const char* KeyFileTitle = "Schlüsseldatei"_cp;
    static constexpr const char* KeyFileLabel = "&Geben Sie an, wo sich die Schlüsseldatei befindet:"_cp;
    static constexpr const char* KeyFileSearch = "&Suchen";
    static constexpr const char* KeyFileFilter = "Alle Dateien (*.*)|*.*||";
    static constexpr const char* KeyFileOk = "&OK";
    static constexpr const char* KeyFileCancel = "&Abbruch";
    static constexpr const char* KeyFileUnusable =
        "Die angegebene Datei ist entweder nicht vorhanden\noder sie ist schreibgeschützt. Geben Sie die "
        "korrekte Datei\nan und stellen Sie sicher, daß die Datei nicht schreibgeschützt\nist."_cp;
    static constexpr const char* KeyInfoTitle = "Schlüsselinformation"_cp;
    static constexpr const char* KeyInfoPath = "Schlüsseldatei:"_cp;
    static constexpr const char* KeyInfoForEncrypting = "Anzahl Schlüssel zum Verschlüsseln:"_cp;
    static constexpr const char* KeyInfoForDecrypting = "Anzahl Schlüssel zum Entschlüsseln:"_cp;
    static constexpr const char* KeyInfoOk = "OK";

    // Used by the library. Without a handler AskKeyFile answers true and leaves the
    // path alone; the others do nothing.
    static bool AskKeyFile(CPkString& keyFilePath);
    static void ShowKeyInfo(const CPkString& keyFilePath, long forEncrypting, long forDecrypting);
    static void ShowWaitCursor(bool busy);
};
