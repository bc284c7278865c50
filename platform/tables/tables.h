#pragma once
// Field lists of local tables, read from the table file's header: Paradox
// (.DB, or a name without extension) and dBASE (.DBF).
#include <optional>
#include <string>
#include <vector>

#include <QString>

struct TableField {
    int DataType = 0;      // 0..16: Unknown, String, SmallInteger, ... Graphic
    int DisplayWidth = 0;  // the field's width, or the type's default width
    std::string DisplayLabel;
};

// The type names indexed by data type code.
extern const char* const FieldTypeNames[17];

// The table's file on disk: the name resolved the old way, or, for a name
// without extension, the Paradox table of that name with ".DB".
std::optional<QString> ResolveTableName(const std::string& name);

// Raises PlatformError naming the path when the file is missing, is no
// table, or is damaged.
std::vector<TableField> ReadTableFields(const std::string& path);
