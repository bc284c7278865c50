// PrintProject: the project file, then every unit it names in quotes.
#include "engine/buffer_printer.h"
#include "engine/file_loading.h"
#include "engine/page_frame.h"
#include "engine/print_host.h"
#include "platform/base/file_names.h"
#include "platform/base/short_text.h"
#include "printers/file_printers.h"
#include "printers/line_tests.h"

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

}  // namespace

void PrintProject(PrintHost& form) {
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
