/*
 * Runs one service pass. It checks the status file, loads the key list and picks the result key
 * unless --plain is given, and unpacks the order into a temporary file. It then writes the plain
 * result to a second temporary file, and either packs it into the result path or, with --plain,
 * renames it there. Each step returns an error string, and Serve stops at the first non-empty one;
 * RunService prints it and returns 2. CTempFiles holds both temporary names and deletes them when
 * RunService returns, on success as well as failure.
 */
#include "VltServiceRun.h"
#include "VltServiceKeys.h"
#include "VltServiceOrder.h"
#include "VltServiceVerdict.h"
#include <StatusTexts.h>
#include <cstdio>
#include <pkcryvex/PkCryvex.h>
#include <pktools/PkEncoding.h>
#include <unistd.h>

namespace {

// The message is treated as code page 1252 text and converted to UTF-8 for output.
int Fail(const std::string& message) {
    std::fprintf(stderr, "vltservice: %s\n", Cp1252ToUtf8(message).c_str());
    return 2;
}

// Removes the temporary files of a run, whatever way it ends.
struct CTempFiles {
    std::vector<std::string> paths;
    // A path that was never created, or was already renamed away, simply fails to be removed, and
    // the result is ignored.
    ~CTempFiles() {
        for (const std::string& path : paths)
            std::remove(path.c_str());
    }
};

// Returns an empty string when the status file can be read and contains every code the verdicts
// need. Otherwise it returns the reason.
std::string CheckStatusFile(const std::string& path) {
    CStatusTexts texts;
    CPkString reason = texts.Read(path.c_str());
    if (!reason.IsEmpty())
        return "Fehler beim Lesen der Stati-Datei (" + path + "): " + static_cast<const char*>(reason);
    std::string missing = MissingVerdictCode(texts);
    return missing.empty() ? "" : "Der Stati-Datei " + path + " fehlt der Code " + missing + ".";
}

// Unpacks the order with the key it names; the login is the one it was packed for.
std::string UnpackOrder(const CVltServiceOptions& options, const std::vector<CVltServiceKey>& keys,
                        const std::string& plain, std::string& login) {
    long number = 0;
    CPkString packedLogin;
    if (int code = CPkCryvex::ReadPackedHeader(options.order.c_str(), number, packedLogin))
        return "Die Auftragsdatei '" + options.order + "' ist nicht lesbar: " + CPkCryvex::ErrorText(code);
    const CVltServiceKey* key = FindServiceKey(keys, number);
    if (!key)
        return "Die Schlüsselliste kennt den Schlüssel " + std::to_string(number) +
               " der Auftragsdatei nicht.";
    login = static_cast<const char*>(packedLogin);
    CPkCryvex cryvex(true);
    if (int code =
            cryvex.UnpackWithKey(options.order.c_str(), plain.c_str(), login.c_str(), key->key.c_str()))
        return "Die Auftragsdatei '" + options.order +
               "' lässt sich nicht entpacken: " + CPkCryvex::ErrorText(code);
    return "";
}

std::string PackResult(const std::string& plain, const std::string& result, const std::string& login,
                       const CVltServiceKey& key, const std::string& project) {
    std::string extraLine = "ZRProject:" + project;
    CPkCryvex cryvex(true);
    // The key's number is packed along with it, and the project travels as an extra "ZRProject:"
    // line.
    int code = cryvex.PackWithKey(plain.c_str(), result.c_str(), login.c_str(), key.key.c_str(), key.nNumber,
                                  extraLine.c_str());
    return code ? "Die Ergebnisdatei '" + result + "' wurde nicht gepackt: " + CPkCryvex::ErrorText(code)
                : "";
}

std::string Finish(const CVltServiceOptions& options, const std::string& plainResult,
                   const std::string& login, const CVltServiceKey* key, const std::string& project) {
    // key is null only when bPlain is set, so it is dereferenced only on the packing path.
    if (!options.bPlain)
        return PackResult(plainResult, options.result, login, *key, project);
    // In plain mode the temporary result is moved into place, so the CTempFiles cleanup then finds
    // nothing at that name.
    if (std::rename(plainResult.c_str(), options.result.c_str()) != 0)
        return "Die Ergebnisdatei '" + options.result + "' kann nicht geschrieben werden.";
    return "";
}

std::string Serve(const CVltServiceOptions& options, CTempFiles& temp, long& records) {
    // The status file is checked before the keys are read, so a bad status file is reported first.
    std::string error = CheckStatusFile(options.statusFile);
    std::vector<CVltServiceKey> keys;
    if (!error.empty() || (!options.bPlain && !ReadServiceKeys(options.keyList, keys, error)))
        return error;
    const CVltServiceKey* key = options.bPlain ? nullptr : ResultKey(keys, options.nKeyNumber, error);
    if (!options.bPlain && !key)
        return error;
    // The temporary files sit beside the result and carry the process ID: result "out.txt" from
    // process 4711 gives "out.txt.4711.auftrag" and "out.txt.4711.ergebnis".
    std::string stem = options.result + "." + std::to_string(getpid());
    temp.paths = {stem + ".auftrag", stem + ".ergebnis"};
    // In plain mode the order file is read directly, and the first temporary path is never
    // created.
    std::string orderPath = options.bPlain ? options.order : temp.paths[0], login;
    if (!options.bPlain && !(error = UnpackOrder(options, keys, orderPath, login)).empty())
        return error;
    CVltServiceOrder order;
    if (!ReadOrderHeader(orderPath, order, error))
        return error;
    // The login from the packed order header takes precedence over the order's ZRUSERID line.
    if (!login.empty())
        order.login = login;
    // The default order ID is "VS-" followed by the project text before '%'. Project "12%Name"
    // gives "VS-12", and a project with no '%' is used whole.
    std::string orderId =
        options.orderId.empty() ? "VS-" + order.project.substr(0, order.project.find('%')) : options.orderId;
    if (!WriteResultFile(orderPath, temp.paths[1], orderId, order, error))
        return error;
    records = order.nRecords;
    return Finish(options, temp.paths[1], order.login, key, order.project);
}

} // namespace

int RunService(const CVltServiceOptions& options) {
    // temp is declared before Serve runs, so the temporary files exist until this function
    // returns, after the message is printed.
    CTempFiles temp;
    long records = 0;
    std::string error = Serve(options, temp, records);
    if (!error.empty())
        return Fail(error);
    std::printf("Ergebnisdatei '%s' mit %ld Sätzen geschrieben.\n", options.result.c_str(), records);
    return 0;
}
