#include "platform/base/file_names.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

QString NameToPath(const std::string& name) {
    return QString::fromStdString(name);
}

std::string PathToName(const QString& path) {
    return path.toStdString();
}

namespace {

bool HasDriveLetter(const QString& name) {
    return name.size() >= 2 && name[1] == QLatin1Char(':') && name[0].isLetter();
}

// The entry of `folder` named `part`: exactly, else without regard to case.
std::optional<QString> MatchInFolder(const QString& folder, const QString& part) {
    const QString exact = folder.isEmpty() ? part : QDir(folder).filePath(part);
    if (QFileInfo::exists(exact))
        return exact;
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries)
        if (entry.compare(part, Qt::CaseInsensitive) == 0)
            return folder.isEmpty() ? entry : QDir(folder).filePath(entry);
    return std::nullopt;
}

}  // namespace

std::optional<QString> ResolveOldStyleName(const std::string& name) {
    if (name.empty())
        return std::nullopt;
    const QString given = NameToPath(name);
    if (HasDriveLetter(given))
        return std::nullopt;
    if (QFileInfo(given).isFile())
        return given;

    const bool absolute = given.startsWith('\\') || given.startsWith('/');
    const QStringList parts =
        given.split(QRegularExpression(QStringLiteral("[\\\\/]")), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return std::nullopt;
    QString folder = absolute ? QStringLiteral("/") : QString();
    for (const QString& part : parts) {
        if (part == QLatin1String(".") || part == QLatin1String("..")) {
            folder = folder.isEmpty() ? part : QDir(folder).filePath(part);
            continue;
        }
        const auto match = MatchInFolder(folder, part);
        if (!match)
            return std::nullopt;
        folder = *match;
    }
    if (!QFileInfo(folder).isFile())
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
    return QFileInfo(*path).lastModified();
}

std::string ReplaceExtension(const std::string& name, const std::string& extension) {
    const auto nameStart = name.find_last_of("\\/:");
    const auto dot = name.rfind('.');
    const bool hasExtension =
        dot != std::string::npos && (nameStart == std::string::npos || dot > nameStart);
    return (hasExtension ? name.substr(0, dot) : name) + extension;
}

bool EnterFolderOf(const std::string& name) {
    const auto found = ResolveOldStyleName(name);
    const QFileInfo file(found ? *found : NameToPath(name));
    return QDir::setCurrent(file.absolutePath());
}

std::string CurrentDirectory() {
    return PathToName(QDir::currentPath());
}

std::string DateTimeText(const QDateTime& when) {
    const QLocale locale = QLocale::system();
    return PathToName(locale.toString(when.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                      when.time().toString(QStringLiteral("HH:mm:ss")));
}
