#pragma once
// The service's upload and download pages, opened in the user's browser.
#include <pktools/PkString.h>

constexpr const char* kDefaultUploadPage = "https://service.norvane.example/upload";
constexpr const char* kDefaultDownloadPage = "https://service.norvane.example/download";

// An address entered without "http://" or "https://" at its start gets "http://".
CPkString CompletePageAddress(const char* address);
