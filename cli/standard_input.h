#pragma once
// A source read from standard input is kept in a file of the run's own, so
// that it loads, dates and dispatches like any other FILE.
#include <optional>
#include <string>

#include <QTemporaryDir>

// The title a source from standard input shows in page headers.
constexpr const char* StandardInputTitle = "(standard input)";

// Copies standard input into `folder` as a file of the given kind ("pas",
// "dpr", ...); its path, or the reason it could not be saved. Reads no more
// than a source may hold and one byte beyond, which the load then refuses.
std::optional<std::string> SaveStandardInput(const QTemporaryDir& folder, const std::string& kind,
                                             std::string& reason);
