/*
 * Reads the XML files that Lazarus and Delphi keep beside a project and pulls file names out of
 * them. Each reader loads the whole file, then WalkElements streams its elements and reports each
 * one with the path of names from the root. ListEntries turns the numbered or unnumbered entries
 * of one list into maps of setting name to Value attribute, and the public functions filter those
 * maps. A file that cannot be opened, or XML that stops parsing, ends the call with a
 * PlatformError that names the file.
 */
#include "printers/project_files.h"

#include <functional>
#include <map>

#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include "platform/base/errors.h"
#include "platform/base/file_names.h"

namespace {

QByteArray ReadWholeFile(const std::string& name) {
    // When ResolveOldStyleName yields a path, that path is opened. Otherwise the name is converted
    // directly with NameToPath.
    const auto path = ResolveOldStyleName(name);
    QFile file(path ? *path : NameToPath(name));
    // The error's detail is Qt's own reason for the failed open, so the message names the file and
    // the detail says why.
    if (!file.open(QIODevice::ReadOnly))
        throw PlatformError(FormatMessage("Cannot open file %s", name),
                            PathToName(file.errorString()));
    return file.readAll();
}

// Walks every element of the file, telling `visit` the path of element names
// from the root; the walk ends in an error naming the file when the XML is damaged.
void WalkElements(const std::string& name,
                  const std::function<void(const QStringList&, const QXmlStreamReader&)>& visit) {
    // The reader works on the bytes already in memory, so its errors can only be XML errors, not
    // read errors.
    QXmlStreamReader reader(ReadWholeFile(name));
    QStringList path;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
            case QXmlStreamReader::StartElement:
                // The name is pushed before the visit, so the visitor sees the current element
                // last. For <CONFIG><ProjectOptions><Units><Unit0><Filename Value="a.pas"/> the
                // visit gets [CONFIG, ProjectOptions, Units, Unit0, Filename].
                path.append(reader.name().toString());
                visit(path, reader);
                break;
            case QXmlStreamReader::EndElement:
                // Each end tag pops the name its start pushed, so the next sibling is seen under
                // its parent's path.
                path.removeLast();
                break;
            default:
                break;
        }
    }
    // QXmlStreamReader's atEnd also turns true on an error, so the loop stops at the first fault
    // and only this check tells damage from a normal end.
    if (reader.hasError())
        throw PlatformError(FormatMessage("%s: damaged project file", name),
                            "line " + std::to_string(reader.lineNumber()) + ", column " +
                                std::to_string(reader.columnNumber()) + ": " +
                                PathToName(reader.errorString()));
}

// One entry of a list the Lazarus files keep: the Value of each of its settings.
using Settings = std::map<QString, QString>;

// The entries of the list at `listPath` (the root first), in their order. Older
// files number the entries' elements (Unit0, Item1, ...), newer ones do not.
std::vector<Settings> ListEntries(const std::string& name, const QStringList& listPath,
                                  const QString& entryName) {
    // Anchored, so the whole element name must match: for "Unit" this accepts Unit, Unit0 and
    // Unit12, but not Units or UnitX.
    const QRegularExpression entry(QRegularExpression::anchoredPattern(entryName + "[0-9]*"));
    std::vector<Settings> entries;
    WalkElements(name, [&](const QStringList& path, const QXmlStreamReader& reader) {
        // Elements at the list's own level, above it, or on another branch are skipped.
        if (path.size() <= listPath.size() || path.mid(0, listPath.size()) != listPath)
            return;
        // The name just below the list is the entry's own element, tested for its children as
        // well, so children of a non-matching sibling are ignored too.
        if (!entry.match(path[listPath.size()]).hasMatch())
            return;
        // The entry element opens a new map, and each direct child records its Value attribute
        // under the child's name. Deeper elements are ignored, and a repeated child name keeps the
        // later value.
        if (path.size() == listPath.size() + 1)
            entries.emplace_back();
        else if (path.size() == listPath.size() + 2 && !entries.empty())
            entries.back()[path.last()] = reader.attributes().value("Value").toString();
    });
    return entries;
}

QString Setting(const Settings& settings, const QString& key) {
    const auto found = settings.find(key);
    // A missing setting comes back as an empty QString, which callers treat like an empty value.
    return found == settings.end() ? QString() : found->second;
}

}  // namespace

bool HasPascalUnitExtension(const std::string& name) {
    // Compiled once and anchored at the end: "A.PAS" and "x.p" match, but "a.pas.bak" and "a.ppu"
    // do not.
    static const QRegularExpression unit(QStringLiteral("\\.(pas|pp|p)$"),
                                         QRegularExpression::CaseInsensitiveOption);
    return unit.match(QString::fromStdString(name)).hasMatch();
}

std::vector<std::string> LazarusProjectFiles(const std::string& lpiName) {
    std::vector<std::string> files;
    for (const Settings& unit :
         ListEntries(lpiName, {"CONFIG", "ProjectOptions", "Units"}, QStringLiteral("Unit"))) {
        const QString fileName = Setting(unit, QStringLiteral("Filename"));
        // An entry without a Filename is dropped, and "true" or "TRUE" count as well as "True".
        if (!fileName.isEmpty() &&
            Setting(unit, QStringLiteral("IsPartOfProject")).compare("True", Qt::CaseInsensitive) ==
                0)
            files.push_back(PathToName(fileName));
    }
    return files;
}

std::vector<std::string> LazarusPackageUnits(const std::string& lpkName) {
    std::vector<std::string> units;
    for (const Settings& item :
         ListEntries(lpkName, {"CONFIG", "Package", "Files"}, QStringLiteral("Item"))) {
        const std::string fileName = PathToName(Setting(item, QStringLiteral("Filename")));
        const auto type = item.find(QStringLiteral("Type"));
        // Only a missing Type lets the extension decide. A present Type must be exactly "Unit", so
        // a .pas typed "Text" is left out.
        const bool unit = type == item.end() ? HasPascalUnitExtension(fileName)
                                             : type->second == QLatin1String("Unit");
        if (!fileName.empty() && unit)
            units.push_back(fileName);
    }
    return units;
}

std::vector<std::string> DelphiProjectUnits(const std::string& dprojName) {
    std::vector<std::string> units;
    WalkElements(dprojName, [&](const QStringList& path, const QXmlStreamReader& reader) {
        // A DCCReference is taken wherever it sits in the tree, since only the current element's
        // own name is tested.
        if (path.last() != QLatin1String("DCCReference"))
            return;
        const std::string include = PathToName(reader.attributes().value("Include").toString());
        // References whose extension is not .pas, .pp or .p are dropped.
        if (HasPascalUnitExtension(include))
            units.push_back(include);
    });
    return units;
}
