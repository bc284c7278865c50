#include "printers/table_listing.h"

#include "platform/base/short_text.h"
#include "platform/base/windows1252.h"
#include "platform/tables/tables.h"

// A table's field names are Windows-1252, as its program wrote them.
std::vector<std::string> TableListing(const std::string& path, const std::string& title) {
    const std::vector<TableField> fields = ReadTableFields(path);
    std::vector<std::string> lines{ShortText(title), " ", "[ Type -- Size -- Name ]"};
    int number = 1;
    for (const TableField& field : fields) {
        const int code = field.DataType >= 0 && field.DataType <= 16 ? field.DataType : 0;
        lines.push_back(ShortText(std::to_string(number++) + " -- " + FieldTypeNames[code] +
                                  " -- " + std::to_string(field.DisplayWidth) + " -- " +
                                  Windows1252ToUtf8(field.DisplayLabel)));
    }
    return lines;
}
