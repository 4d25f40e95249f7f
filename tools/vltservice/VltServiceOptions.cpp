/*
 * Parses the vltservice arguments: two flags, and options that take the next argument as their
 * value, stored as given with no code page conversion. If an option is repeated, the last value
 * wins. After the loop, CheckComplete requires an order file, a result file and a status file, and
 * also a key list unless --plain is given.
 */
#include "VltServiceOptions.h"
#include <cstdlib>
#include <map>

namespace {

bool TakeValue(const std::string& name, const std::string& value, CVltServiceOptions& options,
               std::string& error) {
    // Each option name maps to the member it fills. The names are the German option spellings
    // shown in the usage text.
    std::map<std::string, std::string*> texts = {{"--auftrag", &options.order},
                                                 {"--ergebnis", &options.result},
                                                 {"--schluessel", &options.keyList},
                                                 {"--stati", &options.statusFile},
                                                 {"--auftragid", &options.orderId}};
    if (auto text = texts.find(name); text != texts.end()) {
        *text->second = value;
        return true;
    }
    // The key number must be a positive decimal number with nothing after it. 0 is kept only as
    // the default, which ResultKey reads as the first key with status A.
    if (name == "--schluesselnummer") {
        char* end = nullptr;
        options.nKeyNumber = std::strtol(value.c_str(), &end, 10);
        if (!value.empty() && *end == '\0' && options.nKeyNumber > 0)
            return true;
        error = "Ungültige Schlüsselnummer: " + value;
        return false;
    }
    error = "Unbekannte Option: " + name;
    return false;
}

// Help skips every check. The order of the checks decides which single message is reported when
// several things are missing.
bool CheckComplete(const CVltServiceOptions& options, std::string& error) {
    if (options.bHelp)
        return true;
    if (options.order.empty())
        error = "Die Auftragsdatei fehlt (--auftrag DATEI).";
    else if (options.result.empty())
        error = "Die Ergebnisdatei fehlt (--ergebnis DATEI).";
    else if (options.statusFile.empty())
        error = "Die Statusdatei fehlt (--stati Stati.txt).";
    else if (!options.bPlain && options.keyList.empty())
        error = "Die Schlüsselliste des Dienstes fehlt (--schluessel DATEI oder --plain).";
    return error.empty();
}

} // namespace

bool ParseVltServiceOptions(const std::vector<std::string>& args, CVltServiceOptions& options,
                            std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h")
            options.bHelp = true;
        else if (arg == "--plain")
            options.bPlain = true;
        else if (i + 1 >= args.size()) {
            error = arg.rfind("-", 0) == 0 ? "Der Option " + arg + " fehlt ihr Wert."
                                           : "Unbekanntes Argument: " + arg;
            return false;
        } else if (!TakeValue(arg, args[i + 1], options, error))
            return false;
        else
            ++i;
    }
    return CheckComplete(options, error);
}

const char* VltServiceUsage() {
    return "vltservice: spielt den Prüfdienst für Veltro (Tests und Vorführung)\n"
           "\n"
           "  vltservice --auftrag DATEI --ergebnis DATEI --stati Stati.txt\n"
           "             (--schluessel LISTE | --plain) [Optionen]\n"
           "\n"
           "  Liest die Auftragsdatei, bewertet jeden Satz nach festen Regeln (einige\n"
           "  Postleitzahlen und Orte werden korrigiert, abgekürzte Straßen ergänzt) und\n"
           "  schreibt die Ergebnisdatei mit den Statuscodes aus Stati.txt.\n"
           "\n"
           "      --schluessel LISTE      die unverschlüsselte Schlüsselliste des Dienstes\n"
           "                              (vltkeys make --service); die Auftragsdatei wird mit\n"
           "                              dem Schlüssel entpackt, den sie nennt, die\n"
           "                              Ergebnisdatei mit einem Schlüssel mit Status A gepackt\n"
           "      --schluesselnummer N    dieser Schlüssel (Status A) statt des ersten\n"
           "      --plain                 Auftrags- und Ergebnisdatei sind unverschlüsselt\n"
           "      --auftragid TEXT        Wert der Zeile AUFTRAGID: (Vorgabe VS- + Projekt-ID)\n"
           "\n"
           "Exit-Code: 0 Erfolg, 1 falscher Aufruf, 2 Fehler mit einer Datei.\n";
}
