// What one statement of the free-table SQL dialect asks the engine to do.
//
// planFoxStatement (FoxTranslator.h) turns the FoxPro text into one of these
// plans. Queries and row changes come with SQLite SQL to run on a connection
// where:
// - every table named in the plan is a (virtual) table of that name whose
//   columns go by SQLite's names for them (SqliteColumnNames.h), whose
//   character and memo columns are declared COLLATE GBK and come back without
//   trailing blanks, whose dates are texts "yyyy-mm-dd" and date-times
//   "yyyy-mm-dd hh:mm:ss", whose logicals are 1/0 (null stays null), and whose
//   rowid counts the records in file order (an update from a second table
//   takes the last matching record by it);
// - dbf::registerFoxFunctions (FoxFunctions.h) has been called.
// Table definitions, packing and "into table" are the engine's own work; their
// plans are structured commands.
//
// Parameters: the SQL numbers its placeholders ?1, ?2, ...; parameters[i]
// says what goes into ?(i+1): the position-th "?" of the FoxPro text (from 0)
// when name is empty, else the value named ":name". A named parameter written
// twice has one slot.
//
// Table names are kept as written; key is the name with ASCII letters folded
// to lower case, for finding the file (names compare without regard to ASCII
// case, as FoxPro's do).
#pragma once

#include "platform/text/AsciiCase.h"

#include <QString>
#include <optional>
#include <variant>
#include <vector>

namespace dbf {

struct TableRef {
    QString name;
    QString key;
};

inline TableRef tableRef(const QString &name)
{
    return TableRef{name, text::asciiLower(name)};
}

struct ParameterRef {
    QString name;      // empty for a "?"
    int position = -1; // index among the "?" of the text; -1 for a named one
};

// A SELECT, with the table it goes into for "into table".
struct QueryPlan {
    QString sql;
    std::vector<TableRef> tables;  // every table read, each once
    std::vector<ParameterRef> parameters;
    std::optional<TableRef> intoTable;
};

// INSERT, UPDATE or DELETE on target. A DELETE only marks the records in the
// file: the engine decides how the virtual table's delete does that.
struct ChangePlan {
    enum class Kind { Insert, Update, Delete };
    Kind kind = Kind::Insert;
    TableRef target;
    QString sql;
    std::vector<TableRef> tables; // target first, then every table read, each once
    std::vector<ParameterRef> parameters;
};

// Column types of free tables, by their type letters in the file.
enum class FieldType : char {
    Character = 'C',
    Numeric = 'N',
    Float = 'F',
    Integer = 'I',
    Logical = 'L',
    Date = 'D',
    DateTime = 'T',
    Memo = 'M',
    General = 'G'
};

// A column as a statement defines it. width and decimals are the file's
// (Integer 4, Logical 1, Date and DateTime 8, Memo and General 4).
// binary is NOCPTRANS: the column's bytes are never translated between code
// pages.
struct ColumnDefinition {
    QString name;
    FieldType type = FieldType::Character;
    int width = 0;
    int decimals = 0;
    bool nullable = false;
    bool binary = false;
};

struct CreateTablePlan {
    TableRef table;
    std::vector<ColumnDefinition> columns;
};

struct AddColumnPlan {
    TableRef table;
    ColumnDefinition column;
};

struct DropColumnPlan {
    TableRef table;
    QString column;
};

// The column named column.name gets the new definition.
struct AlterColumnPlan {
    TableRef table;
    ColumnDefinition column;
};

struct RenameColumnPlan {
    TableRef table;
    QString from;
    QString to;
};

// Deletes the table's files (.dbf with its .fpt and .cdx).
struct DropTablePlan {
    TableRef table;
};

// Removes the records marked as deleted.
struct PackTablePlan {
    TableRef table;
};

using FoxPlan = std::variant<QueryPlan, ChangePlan, CreateTablePlan, AddColumnPlan, DropColumnPlan,
                             AlterColumnPlan, RenameColumnPlan, DropTablePlan, PackTablePlan>;

} // namespace dbf
