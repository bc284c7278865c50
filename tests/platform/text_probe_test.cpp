// Telling a text from a program or an image named like a source.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/text_probe.h"

namespace {

// Every refusal gives its reason after the words "not a text file"; tabs, form feeds, line ends,
// the 0x1A end mark and a few other control bytes pass, but any NUL, or mostly control characters,
// do not.
TEST(TextProbe, RefusesWhatIsNoText) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;  // nullptr: a text
    };
    // 21 bytes, so 400 copies make 8400 bytes of ordinary source, checking that length alone does
    // not refuse a text.
    const std::string line = "begin\tWriteLn('x');\r\n";
    // Only the first TextProbeSize bytes are looked at: a NUL in the last place inside counts, one
    // just past it does not.
    const std::vector<Case> cases = {
        {"a source", "unit A;\r\ninterface\r\nend.\r\n", nullptr},
        {"an empty file", "", nullptr},
        {"tabs, page breaks and the old end mark", "a\tb\fc\r\n\x1A", nullptr},
        {"a few control characters",
         "a\x01"
         "bcdefgh",
         nullptr},
        {"a program",
         std::string("\x7F"
                     "ELF\x02\x01\x01\0\0\0",
                     10) +
             "code",
         "NUL bytes"},
        {"one NUL at the end of the probe",
         std::string(TextProbeSize - 1, 'a') + std::string(1, '\0'), "NUL bytes"},
        {"mostly control characters",
         "\x01\x02\x03\x04\x05\x06"
         "ab",
         "control characters"},
        // Only the start is looked at.
        {"a NUL past the probe", std::string(TextProbeSize, 'a') + std::string(1, '\0'), nullptr},
        {"UTF-8 text", "{ Модуль учёта }", nullptr},
        {"many lines",
         [&] {
             std::string text;
             for (int i = 0; i < 400; ++i)
                 text += line;
             return text;
         }(),
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto reason = NotTextReason(c.bytes);
        if (c.reason == nullptr) {
            // The streamed *reason is only evaluated when the expectation fails, that is when
            // reason holds a value.
            EXPECT_FALSE(reason.has_value()) << *reason;
        } else {
            ASSERT_TRUE(reason.has_value());
            // Every refusal carries both the common phrase and its own reason.
            EXPECT_NE(reason->find("not a text file"), std::string::npos) << *reason;
            EXPECT_NE(reason->find(c.reason), std::string::npos) << *reason;
        }
    }
}

}  // namespace
