#pragma once
// String resources: numbered texts (1252) that messages, hints and dialogs load by id.
// The library brings its own entries; a program adds its own at start-up.
#include <pktools/PkString.h>

// The text of a resource id; an id that does not exist yields an empty text.
CPkString PkLoadString(unsigned id);
// Adds or replaces the text of an id.
void PkSetString(unsigned id, const char* text);
