// Column titles and display widths of a table; see ColumnTitleRows.h.
#include "shell/columns/ColumnTitleRows.h"

#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

#include <algorithm>

namespace ColumnTitleRows {

// Carries column titles and widths between TableField and plain records. Read fills all five
// members, but Write stores only FieldTitle and DisplayWidth, so changes to the other members are
// not saved. Write checks nothing itself: TitleFits and DisplayWidthOf are there for its caller to
// use first.
std::vector<TitleRow> Read(const QString &dataConnection, qint32 systemNumber, qint32 tableNumber)
{
    const db::ResultSet found = db::Connection(dataConnection)
                                    .query(QStringLiteral("select [FieldNumber], [Field_Name], [FieldTitle], "
                                                          "[Field_width], [DisplayWidth] from [TableField] where "
                                                          "[SystemNumber] = ? and [TableNumber] = ? order by [FieldOrder]"),
                                           {systemNumber, tableNumber});
    std::vector<TitleRow> rows;
    // Cells are taken by position, so this order must follow the select list: 0 is FieldNumber, 4
    // is DisplayWidth.
    for (const std::vector<db::Value> &cells : found.rows)
        rows.push_back({cells.at(0).toInt(), cells.at(1).toString(), cells.at(2).toString(), cells.at(3).toInt(),
                        cells.at(4).toInt()});
    return rows;
}

void Write(const QString &dataConnection, qint32 systemNumber, qint32 tableNumber, const std::vector<TitleRow> &rows)
{
    const db::Connection store(dataConnection);
    // The updates must run on this same connection to belong to the transaction; one that throws
    // skips the commit.
    db::Transaction allRows(store);
    for (const TitleRow &row : rows)
        store.execute(QStringLiteral("update [TableField] set [FieldTitle] = ?, [DisplayWidth] = ? where "
                                     "[SystemNumber] = ? and [TableNumber] = ? and [FieldNumber] = ?"),
                      {row.FieldTitle, row.DisplayWidth, systemNumber, tableNumber, row.FieldNumber});
    allRows.commit();
}

// Counts UTF-16 units: 50 pass, 51 do not.
bool TitleFits(const QString &title) { return title.size() <= LongestTitle; }

std::optional<int> DisplayWidthOf(const QString &text)
{
    // Refuses signs, spaces and digits outside ASCII before the conversion sees them.
    if (text.isEmpty() || !std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    bool converted = false;
    const uint width = text.toUInt(&converted);
    // Digits too many for a uint fail the conversion. "32767" passes, "32768" gives none, and "0"
    // is accepted as 0.
    if (!converted || width > uint(WidestDisplay))
        return std::nullopt;
    return int(width);
}

} // namespace ColumnTitleRows
