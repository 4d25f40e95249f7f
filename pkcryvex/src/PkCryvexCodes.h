#pragma once
// Result codes of the packing engine; CPkCryvex::ErrorText gives their texts.

enum PkCryvexCode {
    PKCV_OK = 0,
    PKCV_NO_BUFFERS = -1,
    PKCV_NULL_FILE = -2,
    PKCV_NULL_KEY = -3,
    PKCV_NULL_PARAMETER = -4,
    PKCV_EMPTY_PARAMETER = -5,
    PKCV_OPEN_FAILED = -10,
    PKCV_WRITE_FAILED = -12,
    PKCV_READ_FAILED = -13,
    PKCV_ZLIB_FAILED = -20,
    PKCV_CIPHER_FAILED = -21,
    PKCV_BAD_PACKED_FILE = -30,
    PKCV_WRONG_LOGIN = -32,
    PKCV_BAD_KEY = -33,
    PKCV_BAD_KEY_FILE = -40,
};
