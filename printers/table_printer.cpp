// PrintTableStructure: the field list of one table, as a listing of its own.
#include <QFileInfo>

#include "engine/buffer_printer.h"
#include "engine/navigation_marks.h"
#include "engine/print_host.h"
#include "platform/base/file_names.h"
#include "platform/base/short_text.h"
#include "platform/tables/tables.h"
#include "printers/file_printers.h"
#include "printers/table_listing.h"

void PrintTableStructure(PrintHost& form) {
    form.SetStatus(PrintJob.HeaderTitle);
    const auto table = ResolveTableName(PrintJob.FileName);
    PrintJob.FileDate = ShortText(DateTimeText(table ? LastChange(*table) : QDateTime()));
    // A table that cannot be read raises here, before the buffer is touched.
    const std::vector<std::string> listing = TableListing(PrintJob.FileName, PrintJob.HeaderTitle);

    LineBuffer& buffer = form.memo1;
    buffer.Clear();
    for (const std::string& line : listing)
        buffer.Append(line);
    PrintJob.OutlineTitle = OutlineTitleOf(PrintJob.HeaderTitle, "table");
    PrintBuffer(form);
}
