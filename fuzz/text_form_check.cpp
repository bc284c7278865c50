// The check that tells a form saved as text from a binary one: a form file is
// text when its first word, after an optional UTF-8 byte order mark and white
// space, is object, inherited or inline in any letter case. The check is held
// against that rule written as a regular expression.
#include <cstddef>
#include <cstdint>
#include <regex>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/forms/text_form_check.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    static const std::regex rule(
        "^(\xEF\xBB\xBF)?[ \t\r\n\f\v]*(object|inherited|inline)([^A-Za-z0-9_]|$)",
        std::regex::icase);
    // The rule's "^" and "$" are the text's ends, not a line's.
    const bool byRule = std::regex_search(bytes, rule, std::regex_constants::match_continuous);
    FUZZ_CHECK(IsTextForm(bytes) == byRule,
               "a form is taken for text, or binary, against the rule");
    return 0;
}
