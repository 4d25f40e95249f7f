#pragma once
// The two kinds of key: the data key of a packed file, given as 32 hex digits, and
// the key-file key, derived from the login name under the library's master key.

// Fills key[16] from 32 hex digits (byte i from digits 2i and 2i+1). Returns 0, or
// PKCV_BAD_KEY for another length or a character that is not a hex digit.
int PkKeyFromText(const char* text, unsigned char* key);

// The key-file key of a login name (non-empty). Another login name, or another
// master key, gives a key under which a key file does not decrypt.
void PkKeyFileKey(const char* login, unsigned char* key);
