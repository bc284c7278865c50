/*
 * Finds, when asked, why a named file cannot be read: the name resolves as the file layer resolves
 * it, and stat plus a trial open pick the first check that fails, whose system text is the reason.
 */
#include "platform/base/failure_reason.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>

#include "platform/base/file_names.h"

std::string OpenFailureReason(const std::string& name) {
    const auto resolved = ResolveOldStyleName(name);
    const QByteArray path = QFile::encodeName(resolved ? *resolved : NameToPath(name));
    struct stat info {};
    if (path.isEmpty())
        return std::strerror(ENOENT);
    if (::stat(path.constData(), &info) != 0)
        return std::strerror(errno);
    if (S_ISDIR(info.st_mode))
        return std::strerror(EISDIR);
    if (!S_ISREG(info.st_mode))
        return "not a regular file";
    // O_NONBLOCK: a file that turned into a pipe meanwhile must not hang the check.
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::strerror(errno);
    ::close(fd);
    // The file opens now, so only the generic I/O error text is left to give.
    return std::strerror(EIO);
}

std::string ReasonLine(const std::string& name, const std::string& reason) {
    return name + ": " + reason;
}
