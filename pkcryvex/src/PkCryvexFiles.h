#pragma once
// The files of the packing library. Every file it reads or writes is opened through
// PkOpenFile, so that tests can hand out files that fail (a full disk) instead.
// Names are code page 1252 text, as everywhere in the program.
#include <memory>
#include <string>

class CPkFile;

// Returns a new, open file object, or null when the file cannot be opened.
using PkFileOpener = CPkFile* (*)(const char* name, int mode);
// Installs an opener; null restores the plain CPkFile.
void PkSetFileOpener(PkFileOpener opener);

// Opens the file through the installed opener; null when it cannot be opened.
std::unique_ptr<CPkFile> PkOpenFile(const char* name, int mode);

// Creates name as a new, empty file that only its owner can read. False when the name
// is taken or the file cannot be created (so two runs never share a temporary file).
bool PkReserveFile(const char* name);

// Flushes the file, checks that it holds exactly expectedSize bytes (a write that
// failed in the stream buffer shows up here) and forces it to the disk.
bool PkSyncFile(CPkFile& file, long long expectedSize);

// Renames from over to and forces the directory entry to the disk. False on failure;
// to is then unchanged.
bool PkReplaceFile(const char* from, const char* to);

// Gives replacement the permission bits of original, or those a new file gets under
// the process's umask when original does not exist.
void PkGiveModeOf(const char* original, const char* replacement);

bool PkFileExists(const char* name);
// A regular file that may be read and written and has a write permission bit.
bool PkFileIsWritable(const char* name);
void PkRemoveFile(const char* name);

// The whole content of a (small) file; false when it cannot be read.
bool PkReadWholeFile(const char* name, std::string& bytes);
