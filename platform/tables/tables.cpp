// Opening a table named the old way and choosing its format.
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <QFile>
#include <QFileInfo>

#include "platform/base/errors.h"
#include "platform/base/file_names.h"
#include "platform/tables/table_reading.h"
#include "platform/tables/tables.h"

#include <cerrno>
#include <cstring>

namespace {

bool HasExtension(const std::string& name) {
    const std::size_t part = name.find_last_of("\\/");
    const std::size_t dot = name.find_last_of('.');
    return dot != std::string::npos && (part == std::string::npos || dot > part);
}

TableHeader ReadHeader(const std::string& name, const QString& path) {
    QFile file;
    if (!OpenFile(file, path))
        throw PlatformError(FormatMessage("Cannot open table %s", name) + ": " +
                            std::strerror(errno));
    const QByteArray bytes = file.read(TableHeader::MaxBytes);
    if (file.error() == QFileDevice::NoError)
        return TableHeader(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    throw PlatformError(FormatMessage("Cannot open table %s", name) + ": " +
                        PathToName(file.errorString()));
}

}  // namespace

// The extension chooses the format: .DBF is dBASE, .DB or none Paradox. Any
// other file is taken for the format whose header checks it passes, Paradox
// tried first.
// A table named without extension is a Paradox table: "CUSTOMER" is
// CUSTOMER.DB when no file of the bare name exists.
std::optional<QString> ResolveTableName(const std::string& name) {
    if (auto path = ResolveOldStyleName(name))
        return path;
    if (HasExtension(name))
        return std::nullopt;
    return ResolveOldStyleName(name + ".DB");
}

std::vector<TableField> ReadTableFields(const std::string& path) {
    const std::optional<QString> found = ResolveTableName(path);
    if (!found)
        throw PlatformError(FormatMessage("Cannot open table %s: file not found", path));
    const TableHeader header = ReadHeader(path, *found);

    const QString extension = QFileInfo(*found).suffix().toUpper();
    if (extension == QLatin1String("DBF"))
        return ReadDbaseFields(path, header);
    if (extension.isEmpty() || extension == QLatin1String("DB"))
        return ReadParadoxFields(path, header);
    if (IsParadoxTable(header))
        return ReadParadoxFields(path, header);
    if (IsDbaseTable(header))
        return ReadDbaseFields(path, header);
    throw PlatformError(FormatMessage("%s is not a Paradox or dBASE table", path));
}
