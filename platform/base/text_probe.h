#pragma once
// Tells a program or an image named like a source from a text: a text holds
// no NUL byte and few control characters near its start.
#include <optional>
#include <string>
#include <string_view>

// How much of a file's start is looked at.
constexpr std::size_t TextProbeSize = 4096;

// Why the bytes (a file's start) are not a text, or nothing when they are one.
std::optional<std::string> NotTextReason(std::string_view bytes);
