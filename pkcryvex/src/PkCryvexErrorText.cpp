/*
 * Maps each engine error code to a fixed German message for the user; codes with no case of their
 * own share one generic text, so a caller always gets a printable string and never null.
 */
#include "PkCryvexCodes.h"
#include <pkcryvex/PkCryvex.h>
#include <pktools/PkCp1252.h>

const char* CPkCryvex::ErrorText(int code) {
    switch (code) {
    case PKCV_OK:
        return "Keine Fehler.";
    case PKCV_NO_BUFFERS:
        return "Speicher für die internen Puffer konnte nicht allokiert werden."_cp;
    case PKCV_NULL_FILE:
        return "Ein übergebener Filepointer ist NULL."_cp;
    case PKCV_NULL_KEY:
        return "Ein übergebener Schlüssel ist NULL."_cp;
    case PKCV_NULL_PARAMETER:
        return "Ein übergebener Parameter ist NULL."_cp;
    case PKCV_EMPTY_PARAMETER:
        return "Ein übergebener Parameter ist ein Leerstring."_cp;
    case PKCV_OPEN_FAILED:
        return "Eine Datei konnte nicht geöffnet werden.";
    case PKCV_WRITE_FAILED:
        return "Fehler beim Schreiben in eine Datei.";
    case PKCV_READ_FAILED:
        return "Fehler beim Lesen aus einer Datei.";
    case PKCV_ZLIB_FAILED:
        return "Fehler beim Komprimieren/Dekomprimieren.";
    case PKCV_CIPHER_FAILED:
        return "Fehler beim Verschlüsseln/Entschlüsseln."_cp;
    case PKCV_BAD_PACKED_FILE:
        return "Der Aufbau der Datei, die entschlüsselt werden soll, ist fehlerhaft."_cp;
    case PKCV_WRONG_LOGIN:
        return "Falsche Member-Kennung (Login-Name).";
    case PKCV_BAD_KEY:
        return "Ein Schlüssel hat ein ungültiges Format."_cp;
    case PKCV_BAD_KEY_FILE:
        return "Die Schlüsseldatei hat ein ungültiges Format."_cp;
    // Any code outside the listed set, such as a negative value or a code added later without a
    // case here, ends up in this branch.
    default:
        return "Unbekannter Fehler.";
    }
}
