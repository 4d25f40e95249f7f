#pragma once
// Copying, moving and deleting project directories (paths in code page 1252). Each
// operation either completes or leaves the source as it was and no partial target.
#include <pktools/PkString.h>

// Copies everything inside source into target (created when missing). On failure what
// was copied is removed again (target too when it was created here) and error holds the
// system's text; the source is never changed.
bool CopyProjectTree(const char* source, const char* target, CPkString& error);
// Moves the directory source to target (missing or empty): renamed in one step where
// the file system allows, else copied completely first and only then deleted.
bool MoveProjectTree(const char* source, const char* target, CPkString& error);
// Creates the directory and those on the way; an existing one is no error.
bool MakeProjectDirectory(const char* directory, CPkString& error);
// Deletes a directory with all its contents; a missing one is no error.
bool DeleteProjectTree(const char* directory, CPkString& error);

// The directory with a "/" at its end (unchanged when it has one or is empty).
CPkString WithSlash(const char* directory);
// Splits ".../dir/name" (or ".../dir/name/") into "…/dir/" and "name".
void SplitProjectDirectory(const char* path, CPkString& directory, CPkString& name);
