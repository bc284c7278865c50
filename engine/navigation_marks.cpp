#include "engine/navigation_marks.h"

#include <string>
#include <utility>

#include <QString>

#include "engine/print_host.h"
#include "engine/print_job.h"

namespace {

// As the page header shows a title: in capitals, of every script.
std::string AsHeaderShowsIt(const std::string& title) {
    return QString::fromStdString(title).toUpper().toStdString();
}

// The top of the row the next text goes to: the canvas's place, or the
// channel's line.
int RowTop(const PrintHost& form) {
    return form.CanvasMode() ? PrintJob.CurY : PrintJob.Prn.Y();
}

}  // namespace

std::string OutlineTitleOf(const std::string& headerTitle, const std::string& kind) {
    return AsHeaderShowsIt(headerTitle) + " \u2014 " + kind;
}

void MarkDocumentStart(PrintHost& form) {
    std::string title = std::move(PrintJob.OutlineTitle);
    PrintJob.OutlineTitle.clear();
    if (title.empty())
        title = AsHeaderShowsIt(PrintJob.HeaderTitle);
    form.Printer->MarkDocument(title);
}

void MarkProcedureHeading(PrintHost& form, const std::string& entry) {
    const std::string& line = form.memo1.Line(PrintJob.LineIndex);
    const auto first = line.find_first_not_of(" \t");
    const auto last = line.find_last_not_of(" \t");
    const std::string title =
        first == std::string::npos ? line : line.substr(first, last - first + 1);
    form.Printer->MarkHeading(entry, title, RowTop(form));
}

void MarkHeadingReference(PrintHost& form) {
    form.Printer->MarkReference(form.memo1.Line(PrintJob.LineIndex), RowTop(form));
}
