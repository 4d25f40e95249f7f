/*
 * Keeps the host's dialog and cursor handlers in file-level pointers and forwards each call to
 * them. While a handler is not installed, the forwarders do nothing, and the key file question
 * counts as confirmed with the path left as given, so the library can run without any user
 * interface.
 */
#include "PkCryvexFiles.h"
#include <pkcryvex/PkCryvexUi.h>

namespace {

CPkCryvexUi::KeyFileDialog g_pfKeyFileDialog = nullptr;
CPkCryvexUi::KeyInfoDialog g_pfKeyInfoDialog = nullptr;
CPkCryvexUi::WaitCursor g_pfWaitCursor = nullptr;

} // namespace

void CPkCryvexUi::SetKeyFileDialog(KeyFileDialog handler) {
    g_pfKeyFileDialog = handler;
}
void CPkCryvexUi::SetKeyInfoDialog(KeyInfoDialog handler) {
    g_pfKeyInfoDialog = handler;
}
void CPkCryvexUi::SetWaitCursor(WaitCursor handler) {
    g_pfWaitCursor = handler;
}

bool CPkCryvexUi::IsUsableKeyFile(const char* path) {
    // An empty path is refused before the file system is asked about it.
    return path && *path && PkFileIsWritable(path);
}

bool CPkCryvexUi::AskKeyFile(CPkString& keyFilePath) {
    return g_pfKeyFileDialog ? g_pfKeyFileDialog(keyFilePath) : true;
}

void CPkCryvexUi::ShowKeyInfo(const CPkString& keyFilePath, long forEncrypting, long forDecrypting) {
    if (g_pfKeyInfoDialog)
        g_pfKeyInfoDialog(keyFilePath, forEncrypting, forDecrypting);
}

void CPkCryvexUi::ShowWaitCursor(bool busy) {
    if (g_pfWaitCursor)
        g_pfWaitCursor(busy);
}
