// The column titles and display widths of a data table as the title dialog
// edits them: its TableField rows read into plain records, checked and
// written back.
//
// Promises:
// - Rows come in the table's field order, each with the FieldNumber it was
//   read with; writing addresses every row by that number, never by name.
// - WriteColumnTitles writes every row or none: the rows are written in one
//   transaction, so a failing write leaves all of them as they were read.
// - The checks hold what the columns hold: FieldTitle is varchar(50) and
//   DisplayWidth a short.
#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>
#include <vector>

namespace ColumnTitleRows {

struct TitleRow {
    int FieldNumber = 0;
    QString Field_Name;
    QString FieldTitle;
    int Field_width = 0;
    int DisplayWidth = 0;
};

inline constexpr int LongestTitle = 50;
inline constexpr int WidestDisplay = 32767;

std::vector<TitleRow> Read(const QString &dataConnection, qint32 systemNumber, qint32 tableNumber);
void Write(const QString &dataConnection, qint32 systemNumber, qint32 tableNumber, const std::vector<TitleRow> &rows);

bool TitleFits(const QString &title);
// The width a text of digits gives; none for an empty text, one that is not
// all digits or a width above WidestDisplay.
std::optional<int> DisplayWidthOf(const QString &text);

} // namespace ColumnTitleRows
