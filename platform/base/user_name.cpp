/*
 * Finds the user's full name from the password database entry of the real user ID. It falls back
 * to the login name.
 */
#include "platform/base/user_name.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

// " Full Name ,Room 4" gives "Full Name". Only spaces are trimmed, and an all-space field gives
// empty.
std::string FullNameOfGecos(const std::string& gecos) {
    std::string name = gecos.substr(0, gecos.find(','));
    const auto first = name.find_first_not_of(' ');
    const auto last = name.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : name.substr(first, last - first + 1);
}

std::string UserFullName() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf returns -1 when it knows no limit, and a 16384-byte buffer is used then.
    std::vector<char> buffer(static_cast<std::size_t>(size > 0 ? size : 16384));
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return {};
    if (found->pw_gecos) {
        std::string full = FullNameOfGecos(found->pw_gecos);
        if (!full.empty())
            return full;
    }
    return found->pw_name ? found->pw_name : std::string();
}
