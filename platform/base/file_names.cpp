/*
 * Carries file names between the program's byte strings and Qt paths without loss, and resolves
 * names written the old way to files on disk. NameToPath turns each byte that starts no valid
 * UTF-8 sequence into a lone low surrogate, PathToName turns it back, and NativePath and OpenFile
 * reach the file system through those bytes. FileExists, FileAge and EnterFolderOf all go through
 * ResolveOldStyleName.
 */
#include "platform/base/file_names.h"

#include <cerrno>
#include <climits>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

#include "platform/base/source_encoding.h"

namespace {

// A byte that is no part of valid UTF-8 travels in a QString as a lone low
// surrogate, U+DC80 to U+DCFF, which no valid name holds: the name comes
// back byte for byte.
constexpr char16_t StrayByteBase = 0xDC00;

// The length of the valid UTF-8 sequence at `at`, or 0.
std::size_t Utf8Length(const std::string& text, std::size_t at) {
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    char32_t least = 0;
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        least = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut short by the end of the text is invalid, so its lead byte travels as a stray
    // byte.
    if (at + length > text.size())
        return 0;
    // The lead keeps its payload bits: for C3 A9, 0xC3 & 0x1F is 3, then 3 << 6 | 0x29 gives 0xE9,
    // at least 0x80, so the length is 2.
    char32_t code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
        code = code << 6 | (byte(at + i) & 0x3F);
    }
    // Overlong forms (E0 80 80 decodes to 0, below 0x800), values past U+10FFFF and surrogate code
    // points count as invalid, so their bytes are kept one by one.
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

}  // namespace

QString NameToPath(const std::string& name) {
    QString path;
    path.reserve(static_cast<qsizetype>(name.size()));
    for (std::size_t at = 0; at < name.size();) {
        const std::size_t length = Utf8Length(name, at);
        // Only bytes from 0x80 up can fail here, so byte 0xFF becomes U+DCFF, inside the range
        // PathToName looks for.
        if (length == 0) {
            path +=
                QChar(static_cast<char16_t>(StrayByteBase + static_cast<unsigned char>(name[at])));
            ++at;
        } else {
            path += QString::fromUtf8(name.data() + at, static_cast<qsizetype>(length));
            at += length;
        }
    }
    return path;
}

std::string PathToName(const QString& path) {
    std::string name;
    name.reserve(static_cast<std::size_t>(path.size()));
    qsizetype start = 0;  // of the run of ordinary characters being gathered
    for (qsizetype i = 0; i <= path.size(); ++i) {
        // A low surrogate right after a high surrogate belongs to a real pair and is no stray
        // byte.
        const bool stray = i < path.size() && path[i].isLowSurrogate() &&
                           path[i].unicode() >= StrayByteBase + 0x80 &&
                           path[i].unicode() <= StrayByteBase + 0xFF &&
                           (i == 0 || !path[i - 1].isHighSurrogate());
        if (!stray && i < path.size())
            continue;
        name += path.mid(start, i - start).toStdString();
        if (stray)
            name += static_cast<char>(path[i].unicode() - StrayByteBase);
        start = i + 1;
    }
    return name;
}

QByteArray NativePath(const QString& path) {
    return QByteArray::fromStdString(PathToName(path));
}

bool OpenFile(QFile& file, const QString& path) {
    // On success QFile takes over the descriptor and closes it; otherwise it is closed here.
    const int fd = ::open(NativePath(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

std::string AbsoluteName(const std::string& name) {
    QString path = NameToPath(name);
    // A relative name is joined to the current directory before cleanPath resolves "." and "..";
    // stray characters pass through unchanged.
    if (!path.startsWith(QLatin1Char('/')))
        path = NameToPath(CurrentDirectory()) + QLatin1Char('/') + path;
    return PathToName(QDir::cleanPath(path));
}

// The folder part of an absolute path (Qt's file information would lose the
// bytes that are no UTF-8).
static QString FolderOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

std::string ChosenName(const QString& path) {
    // A path that exists, or a relative one, needs no search and is converted as it stands.
    if (QFileInfo::exists(path) || !path.startsWith(QLatin1Char('/')))
        return PathToName(path);
    // Qt shows a name that is no UTF-8 with its bad bytes replaced: each part
    // is the folder's one entry that Qt shows so.
    std::string found;
    for (const QString& part : QDir::cleanPath(path).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        const std::string folder = found.empty() ? std::string("/") : found;
        const std::string exact = QFile::encodeName(part).toStdString();
        struct stat info = {};
        std::string exactPath = found;
        exactPath += '/';
        exactPath += exact;
        // A part whose encoded bytes name an entry is taken at once; only otherwise is the folder
        // listed.
        if (::lstat(exactPath.c_str(), &info) == 0) {
            found = exactPath;
            continue;
        }
        const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
        std::string match;
        int matches = 0;
        while (dir) {
            const dirent* entry = readdir(dir.get());
            if (entry == nullptr)
                break;
            if (QFile::decodeName(entry->d_name) == part) {
                match = entry->d_name;
                ++matches;
            }
        }
        // No entry, or several that Qt shows alike, leaves the entry unknown, so the path comes
        // back converted as it stands.
        if (matches != 1)
            return PathToName(path);
        found += "/" + match;
    }
    return found;
}

namespace {

struct stat StatOf(const QString& path, bool& found) {
    struct stat info = {};
    found = ::stat(NativePath(path).constData(), &info) == 0;
    return info;
}

bool Exists(const QString& path) {
    bool found = false;
    StatOf(path, found);
    return found;
}

bool IsFile(const QString& path) {
    bool found = false;
    const struct stat info = StatOf(path, found);
    return found && S_ISREG(info.st_mode);
}

// How a folder entry reads as a name: a name that is no UTF-8 also reads as
// the legacy code page reads it, as the name in a project or form of that
// code page would spell it.
bool EntryMatches(const std::string& entry, const QString& part) {
    // A case-blind comparison of the byte-faithful form comes first; the legacy code page reading
    // is tried only for a name that is no UTF-8.
    if (NameToPath(entry).compare(part, Qt::CaseInsensitive) == 0)
        return true;
    return !IsValidUtf8(entry) &&
           QString::fromStdString(DecodeSourceText(entry)).compare(part, Qt::CaseInsensitive) == 0;
}

bool HasDriveLetter(const QString& name) {
    return name.size() >= 2 && name[1] == QLatin1Char(':') && name[0].isLetter();
}

// The entry of `folder` named `part`: exactly, else without regard to case.
// The folder is listed by its bytes: Qt's listing would lose a name that is
// no UTF-8.
std::optional<QString> MatchInFolder(const QString& folder, const QString& part) {
    // An empty folder stands for the current directory, listed as "."; the exact name is tried
    // before any listing, and the first matching entry in listing order wins.
    const QString exact = folder.isEmpty() ? part : QDir(folder).filePath(part);
    if (Exists(exact))
        return exact;
    const std::string listed = folder.isEmpty() ? std::string(".") : PathToName(folder);
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(listed.c_str()), closedir);
    if (!dir)
        return std::nullopt;
    while (const dirent* entry = readdir(dir.get())) {
        const std::string name = entry->d_name;
        if (name == "." || name == ".." || !EntryMatches(name, part))
            continue;
        const QString found = NameToPath(name);
        return folder.isEmpty() ? found : QDir(folder).filePath(found);
    }
    return std::nullopt;
}

}  // namespace

std::optional<QString> ResolveOldStyleName(const std::string& name) {
    if (name.empty())
        return std::nullopt;
    const QString given = NameToPath(name);
    if (HasDriveLetter(given))
        return std::nullopt;
    if (IsFile(given))
        return given;

    const bool absolute = given.startsWith('\\') || given.startsWith('/');
    // Both separators split the name and empty parts drop out: with forms/invoice.frm on disk,
    // "Forms\Invoice.FRM" matches forms in the current directory, then invoice.frm inside it.
    const QStringList parts =
        given.split(QRegularExpression(QStringLiteral("[\\\\/]")), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return std::nullopt;
    QString folder = absolute ? QStringLiteral("/") : QString();
    for (const QString& part : parts) {
        if (part == QLatin1String(".") || part == QLatin1String("..")) {
            // "." and ".." are joined to the folder as they are, without matching.
            folder = folder.isEmpty() ? part : QDir(folder).filePath(part);
            continue;
        }
        const auto match = MatchInFolder(folder, part);
        if (!match)
            return std::nullopt;
        folder = *match;
    }
    if (!IsFile(folder))
        return std::nullopt;
    return folder;
}

bool FileExists(const std::string& name) {
    return ResolveOldStyleName(name).has_value();
}

QDateTime FileAge(const std::string& name) {
    const auto path = ResolveOldStyleName(name);
    if (!path)
        return {};
    return LastChange(*path);
}

QDateTime LastChange(const QString& path) {
    bool found = false;
    const struct stat info = StatOf(path, found);
    if (!found)
        return {};
    // Seconds and nanoseconds become milliseconds: 5 s and 250000000 ns give 5250.
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(info.st_mtim.tv_sec) * 1000 +
                                          info.st_mtim.tv_nsec / 1000000);
}

std::string ReplaceExtension(const std::string& name, const std::string& extension) {
    // The extension starts at a period after the last \, / or :, so with ".frm" "dir.v2\file"
    // becomes "dir.v2\file.frm" and "a.b.c" becomes "a.b.frm".
    const auto nameStart = name.find_last_of("\\/:");
    const auto dot = name.rfind('.');
    const bool hasExtension =
        dot != std::string::npos && (nameStart == std::string::npos || dot > nameStart);
    return (hasExtension ? name.substr(0, dot) : name) + extension;
}

bool EnterFolderOf(const std::string& name) {
    const auto found = ResolveOldStyleName(name);
    const QString file = found ? *found : NameToPath(name);
    // The resolved path, else the name as given, is made absolute so that its folder is never
    // empty, then entered through its bytes.
    return chdir(NativePath(FolderOf(NameToPath(AbsoluteName(PathToName(file))))).constData()) == 0;
}

std::string CurrentDirectory() {
    std::string path(PATH_MAX, '\0');
    // When getcwd fails, as for a path longer than the buffer, Qt's current path is used instead;
    // otherwise the buffer is cut at the first NUL.
    if (getcwd(path.data(), path.size()) == nullptr)
        return PathToName(QDir::currentPath());
    path.resize(path.find('\0'));
    return path;
}

std::string DateTimeText(const QDateTime& when) {
    // The date follows the system locale's short format; the time is 24-hour with seconds.
    const QLocale locale = QLocale::system();
    return PathToName(locale.toString(when.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                      when.time().toString(QStringLiteral("HH:mm:ss")));
}
