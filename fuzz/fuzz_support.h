#pragma once
// What the fuzz targets share: a private folder for the files a reader needs,
// the Qt application the window and the fonts need, and a check that stops
// the run like any other fault when a reader breaks a promise.
#include <string>
#include <string_view>

// The target's private folder, made at the first call and removed at exit.
const std::string& FuzzFolder();
// Replaces the file's content by the bytes; aborts when it cannot.
void WriteFuzzFile(const std::string& path, std::string_view bytes);
// The file's bytes; aborts when it cannot be read.
std::string ReadFuzzFile(const std::string& path);
// One offscreen Qt application for the whole run, with the settings and
// runtime folders inside FuzzFolder().
void StartFuzzQt();

// A broken promise is a fault: say which, and abort so that the fuzzer keeps
// the input.
[[noreturn]] void FuzzFault(const char* what);
#define FUZZ_CHECK(condition, what) \
    do {                            \
        if (!(condition))           \
            FuzzFault(what);        \
    } while (false)
