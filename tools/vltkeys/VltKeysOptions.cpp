/*
 * Turns the vltkeys arguments into CVltKeysOptions: an optional leading command word, then flags,
 * options that take the next argument as their value, and a single key file name. Text values and
 * the file name are converted from UTF-8 to code page 1252 as they are stored, and any value with
 * no 1252 form is rejected. Counts must be decimal numbers from 0 to 1,000,000. After every
 * argument has been taken, CheckComplete checks what the chosen command needs. Parsing stops at
 * the first bad argument with a German message in error.
 */
#include "VltKeysOptions.h"
#include <cstdlib>
#include <map>
#include <pktools/PkEncoding.h>

namespace {

// strtol sets end to the first character it did not use, so "12x" fails on *end. Empty text has to
// be tested on its own, because end would then already point at the terminator. "-3" and values
// too large for long are both caught by the bounds, since strtol returns LONG_MAX on overflow.
// value is left unchanged on failure.
bool ReadCount(const std::string& text, long& value) {
    char* end = nullptr;
    long number = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || number < 0 || number > 1000000)
        return false;
    value = number;
    return true;
}

// Options that take a value, and where it goes.
bool TakeValue(const std::string& name, const std::string& value, CVltKeysOptions& options,
               std::string& error) {
    // Each option name maps to the member it fills, so one lookup handles every count option and
    // one handles every text option.
    std::map<std::string, long*> counts = {{"--free", &options.nFree},
                                           {"--decrypt", &options.nDecrypt},
                                           {"--used", &options.nUsed},
                                           {"--first", &options.nFirst}};
    std::map<std::string, std::string*> texts = {{"--login", &options.login},
                                                 {"--keys", &options.keyList},
                                                 {"--service", &options.service},
                                                 {"--comment", &options.comment}};
    if (auto count = counts.find(name); count != counts.end()) {
        if (ReadCount(value, *count->second))
            return true;
        error = "Ungültige Zahl für " + name + ": " + value;
        return false;
    }
    if (auto text = texts.find(name); text != texts.end()) {
        // Utf8ToCp1252 converts and stores in one step, and returns false when the text cannot be
        // written in code page 1252.
        if (Utf8ToCp1252(value, *text->second))
            return true;
        error = "Der Wert von " + name + " lässt sich nicht in Windows-1252 darstellen: " + value;
        return false;
    }
    error = "Unbekannte Option: " + name;
    return false;
}

// i is advanced past a consumed value, so the caller's loop continues after it.
bool TakeArgument(const std::vector<std::string>& args, size_t& i, CVltKeysOptions& options,
                  std::string& error) {
    const std::string& arg = args[i];
    // Help overrides any command word given before it, so "vltkeys make --help" shows the usage
    // text.
    if (arg == "--help" || arg == "-h") {
        options.nCommand = CVltKeysOptions::help;
        return true;
    }
    if (arg == "--force") {
        options.bForce = true;
        return true;
    }
    // Any argument starting with "-" that is not a flag takes the next argument as its value, even
    // an unknown one. For example, "-x foo" consumes foo before TakeValue reports -x as unknown.
    if (arg.rfind("-", 0) == 0) {
        if (i + 1 >= args.size()) {
            error = "Der Option " + arg + " fehlt ihr Wert.";
            return false;
        }
        return TakeValue(arg, args[++i], options, error);
    }
    // Only one positional argument is accepted, and it is always the key file.
    if (!options.keyFile.empty()) {
        error = "Mehr als eine Schlüsseldatei angegeben: " + arg;
        return false;
    }
    if (Utf8ToCp1252(arg, options.keyFile))
        return true;
    error = "Der Dateiname lässt sich nicht in Windows-1252 darstellen: " + arg;
    return false;
}

// The order of the checks decides which message is shown when several things are missing. Stats
// needs only the login and the key file. Make also needs a key list or at least one nonzero count.
bool CheckComplete(CVltKeysOptions& options, std::string& error) {
    if (options.nCommand == CVltKeysOptions::help)
        return true;
    if (options.login.empty())
        error = "Der Login-Name fehlt (--login NAME).";
    else if (options.keyFile.empty())
        error = "Die Schlüsseldatei fehlt.";
    else if (options.nCommand == CVltKeysOptions::make && options.keyList.empty() &&
             options.nFree + options.nDecrypt + options.nUsed == 0)
        error = "Keine Schlüssel angegeben (--keys LISTE oder --free/--decrypt/--used ANZAHL).";
    return error.empty();
}

} // namespace

bool ParseVltKeysOptions(const std::vector<std::string>& args, CVltKeysOptions& options, std::string& error) {
    if (args.empty()) {
        error = "Kein Befehl angegeben (make oder stats).";
        return false;
    }
    // first is 0 when args[0] is not a command word, so it is processed as an ordinary argument.
    // This lets "vltkeys --help" work without a command.
    size_t first = 1;
    if (args[0] == "make")
        options.nCommand = CVltKeysOptions::make;
    else if (args[0] == "stats")
        options.nCommand = CVltKeysOptions::stats;
    else
        first = 0;
    for (size_t i = first; i < args.size(); ++i)
        if (!TakeArgument(args, i, options, error))
            return false;
    // This check comes after the loop so that --help, which sets the command, is seen first.
    // "vltkeys foo" gets here with foo stored as the key file, and is reported as an unknown
    // command.
    if (options.nCommand == CVltKeysOptions::none) {
        error = "Unbekannter Befehl: " + args[0];
        return false;
    }
    return CheckComplete(options, error);
}

const char* VltKeysUsage() {
    return "vltkeys: Schlüsseldateien für Veltro erzeugen und prüfen\n"
           "\n"
           "  vltkeys make --login NAME [Optionen] SCHLÜSSELDATEI\n"
           "      Erzeugt die verschlüsselte Schlüsseldatei für den Login-Namen.\n"
           "      --keys LISTE      Schlüssel aus einer Liste übernehmen; je Zeile\n"
           "                        SCHLÜSSEL, NUMMER;SCHLÜSSEL oder NUMMER;SCHLÜSSEL;STATUS\n"
           "                        (32 Hexadezimalziffern, Status F, A oder U; Vorgabe F)\n"
           "      --free N          N neue Zufallsschlüssel mit Status F (zum Verschlüsseln)\n"
           "      --decrypt N       N neue Zufallsschlüssel mit Status A (zum Entschlüsseln)\n"
           "      --used N          N neue Zufallsschlüssel mit Status U (verbraucht)\n"
           "      --first NUMMER    Nummer des ersten neuen Schlüssels (Vorgabe 1)\n"
           "      --comment TEXT    Zeile 2 der Schlüsseldatei (höchstens 98 Zeichen)\n"
           "      --service DATEI   die unverschlüsselte Schlüsselliste für den Dienst schreiben\n"
           "      --force           eine vorhandene Schlüsseldatei ersetzen\n"
           "\n"
           "  vltkeys stats --login NAME SCHLÜSSELDATEI\n"
           "      Zeigt die Anzahl der freien, der zum Entschlüsseln bestimmten und der\n"
           "      verbrauchten Schlüssel.\n"
           "\n"
           "  vltkeys --help\n"
           "\n"
           "Exit-Code: 0 Erfolg, 1 falscher Aufruf, 2 Fehler mit einer Datei.\n";
}
