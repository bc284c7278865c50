// The closing steps of a unit: its summary listing and its form file.
#include "app/main_window.h"
#include "engine/buffer_printer.h"
#include "engine/short_text.h"
#include "printers/file_printers.h"

namespace {

void AppendSection(LineBuffer& buffer, const char* heading, const WorkList& list) {
    if (!list.Empty()) {
        buffer.Append(heading);
        for (const std::string& entry : list.Items())
            buffer.Append(entry);
    }
}

// The unit's name with its extension replaced by ".DFM": from the last period
// of the file name part on; a name without one gets ".DFM" appended.
std::string FormFileOf(const std::string& unitName) {
    const auto nameStart = unitName.find_last_of("\\/:");
    const auto dot = unitName.rfind('.');
    const bool hasExtension =
        dot != std::string::npos && (nameStart == std::string::npos || dot > nameStart);
    return ShortText((hasExtension ? unitName.substr(0, dot) : unitName) + ".DFM");
}

}  // namespace

void PrintUnitSummary(TForm1& form) {
    LineBuffer& buffer = form.memo1;
    buffer.Clear();
    buffer.Append("SUMMARY of ");
    buffer.Append(PrintJob.HeaderTitle);
    buffer.Append(" ");
    buffer.Append("Total Page  :" + std::to_string(PrintJob.TotalPages));
    buffer.Append("Total Lines :" + std::to_string(PrintJob.LineCount));
    buffer.Append(" ");
    AppendSection(buffer, "[ The Constant List ]", form.ListBox6);
    buffer.Append(" ");
    AppendSection(buffer, "[ The Record List ]", form.ListBox4);
    buffer.Append(" ");
    AppendSection(buffer, "[ The Variable List ]", form.ListBox5);
    buffer.Append(" ");
    AppendSection(buffer, "[ The Procedure List ]", form.ListBox3);
    PrintJob.HeaderTitle = "summary";
    PrintBuffer(form);
}

void PrintUnitForm(TForm1& form) {
    PrintJob.FileName = FormFileOf(PrintJob.FileName);
    PrintJob.HeaderTitle = PrintJob.FileName;
    PrintFormIfExists(form);
}
