// PrintProject: the project file, then every unit it names in quotes, then the
// units its IDE lists only in the XML beside it. PrintLazarusProject and
// PrintLazarusPackage start from that XML.
#include <optional>
#include <set>

#include <QDir>
#include <QFileInfo>

#include "engine/buffer_printer.h"
#include "engine/file_loading.h"
#include "engine/page_frame.h"
#include "engine/print_host.h"
#include "platform/base/file_names.h"
#include "platform/base/short_text.h"
#include "printers/file_printers.h"
#include "printers/line_tests.h"
#include "printers/project_files.h"

namespace {

// A line names a unit when it holds "IN" (anywhere, any case), no "(*", and a
// quoted text; the first quoted text is the unit's file name.
void CollectUnitReference(PrintHost& form) {
    const std::string& L = form.memo1.Line(PrintJob.LineIndex);
    if (Contains(L, "(*"))
        return;
    if (!Contains(UpperAscii(L), "IN"))
        return;
    const auto open = L.find('\'');
    if (open == std::string::npos)
        return;
    const auto close = L.find('\'', open + 1);
    if (close == std::string::npos)
        return;
    form.ListBox1.Add(L.substr(open + 1, close - open - 1));
}

// A name the XML file writes relative to its own folder, as the current
// directory resolves it: as written when that folder is the current one (the
// chosen file's, so headers show the name as the file has it).
std::string NameBeside(const std::string& xmlName, const std::string& written) {
    if (written.starts_with('/') || written.starts_with('\\'))
        return written;
    const auto xml = ResolveOldStyleName(xmlName);
    const QDir folder = QFileInfo(xml ? *xml : NameToPath(xmlName)).absoluteDir();
    if (folder == QDir::current())
        return written;
    return PathToName(folder.absolutePath()) + "/" + written;
}

// What makes two names one file: the file itself when it exists, else the name
// with its separators and letter case made alike.
std::string SameFileKey(const std::string& name) {
    if (const auto path = ResolveOldStyleName(name))
        return PathToName(QFileInfo(*path).canonicalFilePath());
    return PathToName(NameToPath(name).replace('\\', '/').toLower());
}

// The names an XML file writes, as the current directory resolves them.
std::vector<std::string> UnitsBeside(const std::string& xmlName,
                                     const std::vector<std::string>& names) {
    std::vector<std::string> units;
    units.reserve(names.size());
    for (const std::string& name : names)
        units.push_back(NameBeside(xmlName, name));
    return units;
}

// The units among a Lazarus project's files: its program file and any other
// file added to it (texts, include files, forms) are no units of their own.
std::vector<std::string> PascalUnits(const std::vector<std::string>& names) {
    std::vector<std::string> units;
    for (const std::string& name : names)
        if (HasPascalUnitExtension(name))
            units.push_back(name);
    return units;
}

// The units the XML beside a project lists: a Lazarus program's .lpi, a
// Delphi project's or package's .dproj. The status line shows the file while
// it is read, so a damaged one is the file the line names.
std::vector<std::string> UnitsListedBeside(PrintHost& form, const std::string& project) {
    const std::string kind = UpperAscii(std::string(LastCharacters(project, 3)));
    if (kind == "LPR") {
        if (const std::string lpi = ReplaceExtension(project, ".lpi"); FileExists(lpi)) {
            form.SetStatus(lpi);
            return UnitsBeside(lpi, PascalUnits(LazarusProjectFiles(lpi)));
        }
    } else if (kind == "DPR" || kind == "DPK") {
        if (const std::string dproj = ReplaceExtension(project, ".dproj"); FileExists(dproj)) {
            form.SetStatus(dproj);
            return UnitsBeside(dproj, DelphiProjectUnits(dproj));
        }
    }
    return {};
}

// Appends to the unit list each listed unit that is not the project file and
// not in the list yet, once.
void AddListedUnits(PrintHost& form, const std::string& project,
                    const std::vector<std::string>& listed) {
    std::set<std::string> named{SameFileKey(project)};
    for (const std::string& unit : form.ListBox1.Items())
        named.insert(SameFileKey(unit));
    for (const std::string& unit : listed)
        if (named.insert(SameFileKey(unit)).second)
            form.ListBox1.Add(unit);
}

void PrintProjectFile(PrintHost& form) {
    form.ShowFileCount(0, 0);
    LoadSourceFile(form);
    OpenPrinterChannel(form);
    PrintPageHeader(form);
    PrintJob.InString = false;

    const int32_t lastLine = PrintJob.LineCount - 1;
    for (PrintJob.LineIndex = 0; PrintJob.LineIndex <= lastLine; ++PrintJob.LineIndex) {
        CollectUnitReference(form);
        PrintLineStep(form, true);
    }
    form.SetGauge(100);
    ClosePrinterChannel(form);
}

// Every unit of ListBox1 that exists, in order, each with its summary and form.
void PrintListedUnits(PrintHost& form) {
    const int32_t lastUnit = form.ListBox1.Count() - 1;
    for (PrintJob.UnitIndex = 0; PrintJob.UnitIndex <= lastUnit; ++PrintJob.UnitIndex) {
        PrintJob.FileName = form.ListBox1[PrintJob.UnitIndex];
        form.ShowFileCount(PrintJob.UnitIndex + 1, lastUnit + 1);
        if (!FileExists(PrintJob.FileName)) {
            form.LeftOut.push_back(
                {PrintJob.FileName, "the project names it; there is no such file"});
            continue;  // a missing unit is passed over
        }
        PrintJob.HeaderTitle = PrintJob.FileName;
        PrintUnit(form);
    }
}

// The program an .lpi belongs to: the .lpr of its name beside it, else the
// first program file the .lpi lists.
std::optional<std::string> LazarusProgramOf(const std::string& lpi,
                                            const std::vector<std::string>& files) {
    if (const std::string lpr = ReplaceExtension(lpi, ".lpr"); FileExists(lpr))
        return lpr;
    for (const std::string& name : files) {
        const std::string beside = NameBeside(lpi, name);
        if (UpperAscii(std::string(LastCharacters(name, 4))) == ".LPR" && FileExists(beside))
            return beside;
    }
    return std::nullopt;
}

// The project file, then the units it names, then the listed ones it does not.
void PrintProjectWith(PrintHost& form, const std::vector<std::string>& listed) {
    const std::string project = PrintJob.FileName;
    PrintProjectFile(form);
    AddListedUnits(form, project, listed);
    PrintListedUnits(form);
}

}  // namespace

void PrintProject(PrintHost& form) {
    // Read before anything prints, so a damaged file stops the command at once.
    PrintProjectWith(form, UnitsListedBeside(form, PrintJob.FileName));
}

void PrintLazarusProject(PrintHost& form) {
    const std::string lpi = PrintJob.FileName;
    form.SetStatus(PrintJob.HeaderTitle);
    const std::vector<std::string> files = LazarusProjectFiles(lpi);
    const std::vector<std::string> units = UnitsBeside(lpi, PascalUnits(files));
    if (const auto program = LazarusProgramOf(lpi, files)) {
        PrintJob.FileName = *program;
        PrintJob.HeaderTitle = TitleOfName(*program);
        PrintProjectWith(form, units);
        return;
    }
    // No program to print: the project's units alone.
    AddListedUnits(form, lpi, units);
    PrintListedUnits(form);
}

void PrintLazarusPackage(PrintHost& form) {
    const std::string lpk = PrintJob.FileName;
    form.SetStatus(PrintJob.HeaderTitle);
    const std::vector<std::string> units = UnitsBeside(lpk, LazarusPackageUnits(lpk));
    PrintTextFile(form);
    AddListedUnits(form, lpk, units);
    PrintListedUnits(form);
}
