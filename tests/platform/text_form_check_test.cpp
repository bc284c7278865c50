// A form file saved as text is told from a binary one by its first word.
#include <gtest/gtest.h>

#include "platform/forms/text_form_check.h"

namespace {

// At most one UTF-8 mark and any spaces, tabs and line breaks are skipped; the next word must be
// object, inherited or inline in any letter case and must end there, so a letter, digit or
// underscore right after it refuses the file.
TEST(TextFormCheck, TheFirstWordIsObjectInheritedOrInlineInAnyCase) {
    struct Case {
        const char* name;
        std::string bytes;
        bool text;
    };
    const Case cases[] = {
        {"object", "object Form1: TForm1\r\nend\r\n", true},
        {"inherited", "inherited Form2: TForm2\nend\n", true},
        {"inline", "inline Frame1: TFrame1\nend\n", true},
        {"upper case", "OBJECT Form1: TForm1", true},
        {"mixed case", "Inherited Form1: TForm1", true},
        {"after the UTF-8 mark", "\xEF\xBB\xBFobject Form1: TForm1", true},
        {"after blank lines and tabs", "\r\n\n \t object Form1: TForm1", true},
        {"the word alone", "object", true},
        {"the mark, blanks and the word", "\xEF\xBB\xBF  \r\n inline X: TX", true},
        {"a binary form with its header", std::string("\xFF\x0A\x00TFORM1\x00\x30\x10", 11), false},
        {"a bare binary stream",
         "TPF0\x06TForm1\x05"
         "Form1",
         false},
        {"empty", "", false},
        {"blanks only", " \r\n\t", false},
        {"a longer word", "objects Form1: TForm1", false},
        {"a word with a digit after it", "object1 Form1", false},
        {"an underscore after it", "object_ x", false},
        {"another word first", "unit Unit1; object", false},
        {"the mark twice", "\xEF\xBB\xBF\xEF\xBB\xBFobject X: TX", false},
        {"a UTF-16 mark", "\xFF\xFEo\0b\0j\0e\0c\0t\0", false},
        {"a brace before it", "{ form } object X: TX", false},
    };
    // Empty or blank input has no first word and counts as binary; a second UTF-8 mark or a UTF-16
    // mark is not skipped.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsTextForm(c.bytes), c.text);
    }
}

}  // namespace
