// Who a PDF names as its author: the account's full name, else its login.
#include <pwd.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/base/user_name.h"

namespace {

// Each case pairs a comment field with the name expected. The name is the text before the first
// comma with the surrounding spaces trimmed, so ",,," and "" both give an empty name, and
// non-ASCII letters come through unchanged.
TEST(UserName, TheFullNameIsTheCommentFieldUpToItsFirstComma) {
    struct Case {
        const char* gecos;
        const char* name;
    };
    const Case cases[] = {
        {"Ada Lovelace,Room 12,555-1234,", "Ada Lovelace"},
        {"Ada Lovelace", "Ada Lovelace"},
        {"  Ada Lovelace  ,", "Ada Lovelace"},
        {",,,", ""},
        {"", ""},
        {"Jürgen Weiß,,,", "Jürgen Weiß"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gecos);
        EXPECT_EQ(FullNameOfGecos(c.gecos), c.name);
    }
}

TEST(UserName, TheRunningUserIsNamedByTheirAccount) {
    const passwd* account = getpwuid(getuid());
    ASSERT_NE(account, nullptr);
    // A null comment field counts as empty, and an empty full name falls back to the login, which
    // the next check requires to be non-empty.
    const std::string full = FullNameOfGecos(account->pw_gecos ? account->pw_gecos : "");
    EXPECT_EQ(UserFullName(), full.empty() ? std::string(account->pw_name) : full);
    EXPECT_FALSE(UserFullName().empty());
}

}  // namespace
