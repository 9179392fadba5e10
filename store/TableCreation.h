// Making a data table of a system: the one routine that the table designer
// and the test fixtures call, so that every table is made the same way.
//
// Promises:
// - Names are checked first (TableNames.h), then the field kinds and
//   widths, then that positions are left: a refusal raises db::Error with
//   a Chinese message and leaves nothing behind.
// - What is made: the empty free table "<name>.dbf" in the system folder,
//   with the integer column RowID first and one column per field in order,
//   every column nullable (an empty cell is null, which the browse
//   statement's union relies on); one TableName row with the number the
//   store draws, AutoCalcSum and DenyWrite off and a TablePosition from 1
//   to 1000 that no other table of the system has; one TableField row per
//   field with FieldOrder 1, 2, ... and a FieldPosition from 1 to 500000
//   unused in the system; one TableInput row per field holding only its
//   three key numbers.
// - A failure part-way removes what was made, so no table is left without
//   its file or its rows.
#pragma once

#include "platform/dbf/DbfSchema.h"

#include <QString>
#include <utility>
#include <vector>

// One field of a new table. The type codes are those of TIM::FieldTypeName:
// 0 字符型, 1 日期型, 4 图片型, 5 整数型, 6 逻辑型, 7 备注型, 8 实数型.
struct TableFieldDefinition {
    TableFieldDefinition(QString name, int typeCode, int width = 0, int decimals = 0)
        : name(std::move(name)), typeCode(typeCode), width(width), decimals(decimals)
    {
    }

    QString name;
    int typeCode = 0;
    // Characters of a 字符型 field (1 to 254); digits of a 实数型 field (1 to
    // 20, with at most width - 2 decimals when it has any). The other kinds
    // have the fixed width of their column.
    int width = 0;
    int decimals = 0;
    QString title;        // column title; the name when empty
    int displayWidth = 0; // grid column width; the wider of the data width and the title when 0
};

// Whether the field's column can take its width and decimals; when not,
// which of the two is at fault and the refusal that the column functions
// below raise for it.
struct ColumnNumbersCheck {
    enum class Fault { None, Width, Decimals };
    Fault fault = Fault::None;
    QString message;
};
ColumnNumbersCheck CheckColumnNumbers(const TableFieldDefinition &field);

// The field's column in a create-table statement of the free-table
// dialect: the quoted name, the type and "null". A field table's columns
// are made from the same kinds; their names must have passed the checks of
// TableNames.h. db::Error for an unknown kind or a width the kind does not
// take.
QString FreeTableColumn(const TableFieldDefinition &field);
// The same column as the file describes it, for a rewrite of the file
// (dbf::rewrite): nullable, the fixed widths of their kinds, pictures binary.
dbf::Column FreeTableColumnDefinition(const TableFieldDefinition &field);

// Creates the table in the system whose metadata store and free-table folder
// the connection strings name; returns its TableNumber.
int CreateDataTable(const QString &dataConnection, const QString &dbfConnection, int systemNumber,
                    const QString &tableName, const std::vector<TableFieldDefinition> &fields);

// Table positions for count new tables of the system: from 1 to 1000, none
// held by a table of the system now, all different. db::Error when the
// system has no room for them.
std::vector<int> DrawTablePositions(const QString &dataConnection, int systemNumber, std::size_t count);
// Field positions for count new fields of the system: from 1 to 500000,
// none held by a field of the system now, all different. db::Error with
// the Part's message when the system has no room for them.
std::vector<int> DrawFieldPositions(const QString &dataConnection, int systemNumber, std::size_t count);
