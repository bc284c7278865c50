// PrintFormIfExists and PrintForm: a form in its text form (a binary form
// converted, a form saved as text as it stands), printed without its image
// data, then the tables it names.
#include <fstream>

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

#include "engine/buffer_printer.h"
#include "engine/file_loading.h"
#include "engine/page_frame.h"
#include "engine/print_host.h"
#include "engine/status_texts.h"
#include "platform/base/errors.h"
#include "platform/base/failure_reason.h"
#include "platform/base/file_names.h"
#include "platform/base/short_text.h"
#include "platform/forms/form_conversion.h"
#include "platform/forms/text_form_check.h"
#include "platform/tables/tables.h"
#include "printers/file_printers.h"
#include "printers/form_picture.h"
#include "printers/line_tests.h"

namespace {

const char* const DataNote = " The next BitMap Code not printed}";

// Both conversion streams live only while the conversion runs, whatever happens.
struct ConversionStreams {
    ~ConversionStreams() {
        PrintJob.InStream.reset();
        PrintJob.OutStream.reset();
    }
};

// Converts the binary form into the temporary file, which is open and empty.
// What failed, when the conversion fails, for the line that names the form.
void ConvertForm(const QTemporaryFile& temporary, std::string& reason) {
    ConversionStreams release;
    try {
        const auto formPath = ResolveOldStyleName(PrintJob.FormFileName);
        if (!formPath)
            throw StreamError("Cannot open " + PrintJob.FormFileName,
                              OpenFailureReason(PrintJob.FormFileName));
        PrintJob.InStream =
            std::make_unique<std::ifstream>(NativePath(*formPath).toStdString(), std::ios::binary);
        if (!*PrintJob.InStream)
            throw StreamError("Cannot open " + PrintJob.FormFileName,
                              OpenFailureReason(PrintJob.FormFileName));
        PrintJob.OutStream =
            std::make_unique<std::ofstream>(QFile::encodeName(temporary.fileName()).toStdString(),
                                            std::ios::binary | std::ios::trunc);
        if (!*PrintJob.OutStream)
            throw StreamError("Cannot create " + PrintJob.TempFileName,
                              "cannot create the temporary file " + PrintJob.TempFileName);
        // A text the load would refuse is not converted further than that,
        // and is refused by the form's own name.
        if (ConvertFormToPrintableText(*PrintJob.InStream, *PrintJob.OutStream,
                                       static_cast<std::size_t>(MaxSourceFileSize)))
            throw PlatformError(FormatMessage(TooLargeSourceText, PrintJob.FormFileName),
                                "its text passes 64 MiB: a source holds at most that");
        PrintJob.OutStream->flush();
        if (!*PrintJob.OutStream)
            throw StreamError("Cannot write " + PrintJob.TempFileName,
                              "cannot write the temporary file " + PrintJob.TempFileName);
    } catch (const StreamError& error) {
        PrintJob.ConvertOk = false;
        reason = error.Reason().empty() ? error.what() : error.Reason();
    }
}

// A form saved as text is printed as it stands; a file that cannot be read
// is left to the conversion, which reports it.
bool IsSavedAsText(const std::string& name) {
    const auto path = ResolveOldStyleName(name);
    QFile file;
    if (!path || !OpenFile(file, *path))
        return false;
    return IsTextForm(file.read(TextFormProbeSize).toStdString());
}

// The rest of a line after its first quote; without a quote, the line less its last character.
std::string RememberedName(const std::string& line) {
    const auto quote = line.find('\'');
    if (quote == std::string::npos)
        return std::string(FirstCharacters(line, line.empty() ? 0 : CharacterCount(line) - 1));
    return line.substr(quote + 1);
}

// The part of a remembered name before its quote; a name without one gives nothing.
std::string UpToQuote(const std::string& name) {
    const auto quote = name.find('\'');
    return quote == std::string::npos ? std::string() : name.substr(0, quote);
}

struct RememberedNames {
    std::string database;
    std::string table;
};

void CollectTableName(PrintHost& form, const std::string& L, RememberedNames& names) {
    PrintJob.NameLength = static_cast<int16_t>(CharacterCount(L));
    const std::string U = UpperAscii(L);
    if (Contains(U, "DATABASENAME"))
        names.database = RememberedName(L);
    if (!Contains(U, "TABLENAME"))
        return;
    names.table = RememberedName(L);
    const std::string database = UpToQuote(names.database);
    const std::string table = UpToQuote(names.table);
    // A table kept beside the program names no database: its entry is the table name alone.
    form.ListBox2.Add(database.empty() ? table : database + "\\" + table);
    names.database.clear();
    names.table.clear();
}

bool NamesImageData(const std::string& line) {
    const std::string U = UpperAscii(line);
    return Contains(U, "ICON.DATA") || Contains(U, "GLYPH.DATA");
}

void PrintFormLine(PrintHost& form, RememberedNames& names) {
    const std::string L = form.memo1.Line(PrintJob.LineIndex);
    if (form.DbStructure())
        CollectTableName(form, L, names);
    BreakPageWhenFull(form);
    ResetRendererForLine(form);
    if (NamesImageData(L))
        form.memo1.Replace(PrintJob.LineIndex, L + DataNote);
    if (PrintJob.PrintThisLine)
        PrintNumberedSourceLine(form);
    const std::string& printed = form.memo1.Line(PrintJob.LineIndex);
    if (Contains(printed, "}"))
        PrintJob.PrintThisLine = true;
    if (NamesImageData(printed))
        PrintJob.PrintThisLine = false;
    ShowLineProgress(form);
}

void PrintTables(PrintHost& form) {
    const int32_t lastTable = form.ListBox2.Count() - 1;
    for (PrintJob.TableIndex = 0; PrintJob.TableIndex <= lastTable; ++PrintJob.TableIndex) {
        PrintJob.FileName = form.ListBox2[PrintJob.TableIndex];
        if (!ResolveTableName(PrintJob.FileName))
            continue;  // an alias or a missing table is skipped
        PrintJob.HeaderTitle = PrintJob.FileName;
        PrintTableStructure(form);
    }
}

}  // namespace

void PrintFormIfExists(PrintHost& form) {
    PrintJob.FormFileName = PrintJob.FileName;
    PrintJob.HeaderTitle = TitleOfName(PrintJob.FileName);
    if (FileExists(PrintJob.FormFileName)) {
        PrintForm(form);
        return;
    }
    form.SetErrorStatus(
        MissingFormText(PrintJob.FormFileName),
        ReasonLine(PrintJob.FormFileName, OpenFailureReason(PrintJob.FormFileName)));
    form.LeftOut.push_back({PrintJob.FormFileName, "the form file is not there"});
}

void PrintForm(PrintHost& form) {
    PrintJob.HeaderTitle = TitleOfName(PrintJob.FileName);
    // The converted text goes to a private file in the user's temporary folder:
    // a form in a read-only folder still prints, runs that print one form at
    // once never share a file, and the file goes whatever happens.
    QTemporaryFile temporary(QDir(QDir::tempPath()).filePath(QStringLiteral("qor16-XXXXXX.$$$")));
    const bool savedAsText = IsSavedAsText(PrintJob.FormFileName);
    PrintJob.TempFileName.clear();
    PrintJob.ConvertOk = true;
    std::string reason;
    if (!savedAsText) {
        if (temporary.open()) {
            PrintJob.TempFileName = PathToName(temporary.fileName());
            ConvertForm(temporary, reason);
        } else {
            PrintJob.ConvertOk = false;
            reason = "cannot create a temporary file: " + temporary.errorString().toStdString();
        }
    }
    if (!PrintJob.ConvertOk) {
        form.SetErrorStatus(UnexpectedErrorText, ReasonLine(PrintJob.FormFileName, reason));
        return;
    }

    PrintJob.FileName = savedAsText ? PrintJob.FormFileName : PrintJob.TempFileName;
    LoadSourceFile(form, savedAsText ? SourceKind::AsWritten : SourceKind::ConvertedForm);
    OpenPrinterChannel(form);
    PrintPageHeader(form);
    PrintJob.InString = false;
    PrintJob.PrintThisLine = true;
    RememberedNames names;

    const int32_t lastLine = PrintJob.LineCount - 1;
    for (PrintJob.LineIndex = 0; PrintJob.LineIndex <= lastLine; ++PrintJob.LineIndex)
        PrintFormLine(form, names);

    form.SetGauge(100);
    ClosePrinterChannel(form);
    if (!savedAsText)
        temporary.remove();
    if (form.FormPicture())
        PrintFormPicture(form);

    if (form.DbStructure() && !form.ListBox2.Empty())
        PrintTables(form);
}
