// PrintTableStructure: the field list of one table, as a listing of its own.
#include "app/main_window.h"
#include "engine/buffer_printer.h"
#include "engine/short_text.h"
#include "platform/file_names.h"
#include "platform/tables.h"
#include "printers/file_printers.h"

void PrintTableStructure(TForm1& form) {
    form.SetStatus(PrintJob.HeaderTitle);
    PrintJob.FileDate = ShortText(DateTimeText(FileAge(PrintJob.FileName)));
    const std::vector<TableField> fields = ReadTableFields(PrintJob.FileName);

    LineBuffer& buffer = form.memo1;
    buffer.Clear();
    buffer.Append(PrintJob.HeaderTitle);
    buffer.Append(" ");
    buffer.Append("[ Type -- Size -- Name ]");
    int number = 1;
    for (const TableField& field : fields) {
        const int code = field.DataType >= 0 && field.DataType <= 16 ? field.DataType : 0;
        buffer.Append(std::to_string(number++) + " -- " + FieldTypeNames[code] + " -- " +
                      std::to_string(field.DisplayWidth) + " -- " + field.DisplayLabel);
    }
    PrintBuffer(form);
}
