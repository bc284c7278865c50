#pragma once
// The field listing of one table: its title, a blank line, the heading and a
// line per field ("1 -- String -- 20 -- NAME"), each cut at 255 characters.
#include <string>
#include <vector>

// Raises PlatformError naming the path when the table cannot be read.
std::vector<std::string> TableListing(const std::string& path, const std::string& title);
inline std::vector<std::string> TableListing(const std::string& path) {
    return TableListing(path, path);
}
