/*
 * Builds the printable field listing of one table from the field descriptions ReadTableFields
 * returns, numbering the fields from 1.
 */
#include "printers/table_listing.h"

#include "platform/base/code_page.h"
#include "platform/base/short_text.h"
#include "platform/tables/tables.h"

// A table's field names are in the legacy code page its program wrote them in.
std::vector<std::string> TableListing(const std::string& path, const std::string& title) {
    const std::vector<TableField> fields = ReadTableFields(path);
    std::vector<std::string> lines{ShortText(title), " ", "[ Type -- Size -- Name ]"};
    int number = 1;
    for (const TableField& field : fields) {
        // Codes from 0 to 16 index FieldTypeNames directly. Any other code, such as 20 or -1, uses
        // entry 0, so the lookup never leaves the table.
        const int code = field.DataType >= 0 && field.DataType <= 16 ? field.DataType : 0;
        // The field "NAME", of code 1 and width 20, as the third field gives "3 -- " +
        // FieldTypeNames[1] + " -- 20 -- NAME".
        lines.push_back(ShortText(std::to_string(number++) + " -- " + FieldTypeNames[code] +
                                  " -- " + std::to_string(field.DisplayWidth) + " -- " +
                                  LegacyToUtf8(field.DisplayLabel)));
    }
    return lines;
}
