/*
 * Copies standard input into a file named stdin.<kind> inside the given temporary folder. It
 * returns the saved file's name as PathToName gives it, or nullopt with `reason` filled in.
 */
#include "cli/standard_input.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <unistd.h>
#include <QFile>

#include "platform/base/file_names.h"

namespace {

// More than any source, form or table this program reads.
constexpr qint64 MostRead = 64LL * 1024 * 1024 + 1;

}  // namespace

std::optional<std::string> SaveStandardInput(const QTemporaryDir& folder, const std::string& kind,
                                             std::string& reason) {
    if (!folder.isValid()) {
        reason = folder.errorString().toStdString();
        return std::nullopt;
    }
    QFile file(folder.filePath(QString::fromStdString("stdin." + kind)));
    if (!file.open(QIODevice::WriteOnly)) {
        reason = file.errorString().toStdString();
        return std::nullopt;
    }
    char chunk[64 * 1024];
    qint64 total = 0;
    // Each read asks for at most the bytes still allowed, so the total stops at MostRead. For
    // example, with 100 bytes left it asks for 100, not 64 KiB.
    while (total < MostRead) {
        const ssize_t got =
            ::read(STDIN_FILENO, chunk,
                   static_cast<std::size_t>(std::min<qint64>(sizeof chunk, MostRead - total)));
        // A read cut short by a signal is simply retried.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            reason = std::strerror(errno);
            return std::nullopt;
        }
        // Zero bytes means standard input has ended.
        if (got == 0)
            break;
        if (file.write(chunk, got) != got) {
            reason = file.errorString().toStdString();
            return std::nullopt;
        }
        total += got;
    }
    // Flushing here lets a write error still held in Qt's buffer surface as a failure.
    if (!file.flush()) {
        reason = file.errorString().toStdString();
        return std::nullopt;
    }
    return PathToName(file.fileName());
}
