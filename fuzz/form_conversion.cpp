// The binary form conversion: both entry points (a stream, and bytes in
// memory) give the same text or both refuse the form, and the conversion for
// printing gives the start of that same text, stopping once it passes the
// printable length.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/base/errors.h"
#include "platform/forms/form_conversion.h"

namespace {

// The largest text the printer's load accepts.
constexpr std::size_t PrintableText = 64u << 20;

std::optional<std::string> FromStream(const std::string& bytes) {
    std::istringstream in(bytes);
    std::ostringstream out;
    try {
        ConvertFormToText(in, out);
    } catch (const StreamError&) {
        return std::nullopt;
    }
    return std::move(out).str();
}

std::optional<std::string> FromBytes(const std::string& bytes) {
    try {
        return ConvertFormBytesToText(bytes);
    } catch (const StreamError&) {
        return std::nullopt;
    }
}

std::optional<std::string> ForPrinting(const std::string& bytes, std::size_t printable) {
    std::istringstream in(bytes);
    std::ostringstream out;
    try {
        ConvertFormToPrintableText(in, out, printable);
    } catch (const StreamError&) {
        return std::nullopt;
    }
    return std::move(out).str();
}

void CheckPrintable(const std::optional<std::string>& whole, const std::string& bytes,
                    std::size_t printable) {
    const std::optional<std::string> printed = ForPrinting(bytes, printable);
    if (whole) {
        FUZZ_CHECK(printed, "a form that converts fails to convert for printing");
        FUZZ_CHECK(*printed == whole->substr(0, printable + 1),
                   "the text for printing is not the start of the text");
    } else if (printed) {
        // A damaged form converts for printing only when the damage lies past
        // what can be printed.
        FUZZ_CHECK(printed->size() == printable + 1,
                   "a damaged form converts for printing within the printable length");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::optional<std::string> fromStream = FromStream(bytes);
    const std::optional<std::string> fromBytes = FromBytes(bytes);
    FUZZ_CHECK(fromStream == fromBytes, "the two entry points of the conversion disagree");
    if (fromBytes) {
        const std::string& text = *fromBytes;
        FUZZ_CHECK(text.rfind("object ", 0) == 0 || text.rfind("inherited ", 0) == 0 ||
                       text.rfind("inline ", 0) == 0,
                   "the text does not start with the root object");
        FUZZ_CHECK(text.size() >= 5 && text.compare(text.size() - 5, 5, "end\r\n") == 0,
                   "the text does not end with the root object's end");
    }
    CheckPrintable(fromBytes, bytes, PrintableText);
    // A short printable length cuts the text at every place in turn.
    CheckPrintable(fromBytes, bytes, size % 1024);
    return 0;
}
