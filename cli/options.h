#pragma once
// qor-print's command line: what to do, where to print, which options to
// change for this run, and the files.
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "cli/page_range.h"
#include "engine/print_options.h"

extern const char* const Usage;

struct CommandLine {
    enum class Action { Print, FormText, Table, Help, Version };
    Action action = Action::Print;
    std::string pdf;                                    // empty: print on a queue
    std::optional<std::string> queue;                   // empty name: the default queue
    std::vector<std::pair<PrintOption, bool>> options;  // in command-line order
    std::vector<std::string> files;  // to print, or the one form or table to list
    std::string encoding;            // the code page of files not in UTF-8; empty: the saved one
    std::string kind = "pas";        // what a FILE "-" (standard input) holds
    std::optional<PageRange> pages;  // only these pages of the whole run
    std::vector<std::pair<std::string, std::string>> jobOptions;  // -O NAME=VALUE, for a queue
};

// The FILE that stands for standard input, and the PDF that goes to standard output.
constexpr const char* StandardStreamName = "-";

// The command line, or the message that says why it makes no sense. --help
// and --version win wherever they stand (before a "--").
std::variant<CommandLine, std::string> ParseCommandLine(const std::vector<std::string>& args);
