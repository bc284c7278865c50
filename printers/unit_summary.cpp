// The closing steps of a unit: its summary listing and its form file.
#include "engine/buffer_printer.h"
#include "engine/page_frame.h"
#include "engine/navigation_marks.h"
#include "engine/print_host.h"
#include "platform/base/file_names.h"
#include "platform/base/short_text.h"
#include "printers/file_printers.h"

namespace {

void AppendSection(LineBuffer& buffer, const char* heading, const WorkList& list) {
    if (!list.Empty()) {
        buffer.Append(heading);
        for (const std::string& entry : list.Items())
            buffer.Append(entry);
    }
}

}  // namespace

void PrintUnitSummary(PrintHost& form) {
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
    if (!form.ListBox3.Empty())
        PrintJob.HeadingListFrom = buffer.Count() + 1;  // the lines after the section's heading
    AppendSection(buffer, "[ The Procedure List ]", form.ListBox3);
    PrintJob.OutlineTitle = OutlineTitleOf(PrintJob.HeaderTitle, "summary");
    PrintJob.HeaderTitle = "summary";
    PrintBuffer(form);
}

void PrintUnitForm(PrintHost& form) {
    // The form file is named with ".DFM" in capitals, whatever the unit's
    // extension; a unit without one may have a Lazarus form instead.
    const std::string unit = PrintJob.FileName;
    PrintJob.FileName = ReplaceExtension(unit, ".DFM");
    if (const std::string lazarus = ReplaceExtension(unit, ".lfm");
        !FileExists(PrintJob.FileName) && FileExists(lazarus))
        PrintJob.FileName = lazarus;
    PrintJob.HeaderTitle = TitleOfName(PrintJob.FileName);
    PrintFormIfExists(form);
}
