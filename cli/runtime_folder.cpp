#include "cli/runtime_folder.h"

#include <cerrno>
#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Made by this user, private, and a folder, not a link to one.
bool IsPrivateFolder(const std::string& path) {
    struct stat info = {};
    return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid() &&
           (info.st_mode & 0777) == 0700;
}

}  // namespace

std::string PrivateRuntimeFolder(const std::string& temporary) {
    std::string usual = temporary + "/qor-print-runtime-" + std::to_string(getuid());
    // mkdir follows no link; whatever is there already is only looked at.
    if ((mkdir(usual.c_str(), 0700) == 0 || errno == EEXIST) && IsPrivateFolder(usual))
        return usual;
    std::string fresh = usual + "-XXXXXX";
    if (mkdtemp(fresh.data()) == nullptr)
        return {};
    return fresh;
}
