// The browse statements of data tables and field tables, read from their
// match conditions, and the ordering list of a data table. The metadata is
// read with bound values; the statements themselves carry names as plain
// text (BrowseStatement.h says why).
#include "store/TIM.h"

#include "platform/db/Connection.h"
#include "platform/text/AsciiCase.h"
#include "store/BrowseStatement.h"
#include "store/Unit_Initialize.h"

namespace {

// What a match condition names: the match table and its two fields are
// data-table metadata whoever owns the match field.
browse::MatchColumn matchColumn(const TIM &im, const QString &connection, int system, QString field,
                                const std::vector<db::Value> &row)
{
    // Columns 0 to 3 must come in the order MatchTID, MatchFID, MatchRFID, ReplaceF. Both callers'
    // selects keep it, and whatever they need for themselves follows from column 4 on. Both field
    // numbers are looked up in the match table, not in the table being browsed.
    const int matchTable = row.at(0).toInt();
    return {std::move(field),
            matchTable,
            im.GetTableName(connection, system, matchTable),
            im.GetFieldName(connection, system, matchTable, row.at(1).toInt()),
            im.GetFieldName(connection, system, matchTable, row.at(2).toInt()),
            db::isNull(row.at(3)) ? QString() : row.at(3).toString()};
}

} // namespace

// The number in column 4 belongs to the browsed table itself, so its name is resolved here and
// handed to matchColumn. Condition and flag go on untouched.
QString TIM::BuildTableQuerySql(const QString &connection, const QString &tableName, bool useCondition,
                                const QString &condition) const
{
    const int system = Unit_Initialize::CurSystemNumber;
    const int table = GetTableNumber(connection, tableName, system);
    const db::ResultSet rows = db::Connection(connection).query(
        QStringLiteral("select [MatchTID], [MatchFID], [MatchRFID], [ReplaceF], [FieldNumber] from [TableInput] "
                       "where [SystemNumber] = ? and [TableNumber] = ? and [IsMatch] = True"),
        {system, table});
    std::vector<browse::MatchColumn> matches;
    for (const auto &row : rows.rows)
        matches.push_back(
            matchColumn(*this, connection, system, GetFieldName(connection, system, table, row.at(4).toInt()), row));
    return browse::browseStatement(tableName, matches, useCondition, condition);
}

// The owning table is not a parameter: CurTableNumber must already hold the table that owns this
// field table, because it filters the rows and resolves the sub-field names.
QString TIM::BuildMemoTableQuerySql(const QString &connection, const QString &memoTableName) const
{
    const int system = Unit_Initialize::CurSystemNumber;
    const int table = Unit_Initialize::CurTableNumber;
    const int memoTable = GetMemoTableNumber(connection, memoTableName, system);
    const db::ResultSet rows = db::Connection(connection).query(
        QStringLiteral("select [MatchTID], [MatchFID], [MatchRFID], [ReplaceF], [FieldNumber], "
                       "[MemoTableFieldNumber] from [MemoTableInput] where [SystemNumber] = ? and "
                       "[TableNumber] = ? and [MemoTableNumber] = ? and [IsMatch] = True"),
        {system, table, memoTable});
    std::vector<browse::MatchColumn> matches;
    for (const auto &row : rows.rows) {
        // A sub-field number counts only within its owning field, so both numbers from the row are
        // needed to find the name.
        const QString field = GetMemoFieldName(connection, system, table, row.at(4).toInt(), row.at(5).toInt());
        matches.push_back(matchColumn(*this, connection, system, field, row));
    }
    return browse::browseStatement(memoTableName, matches, false, QString());
}

// Gives only the list, without the "order by" words. Rows (3, "ASC") and (5, "desc"), where the
// fields are named Name and Age, give "Name ASC,Age DESC".
QString TIM::BuildSortClause(const QString &connection, int tableNumber) const
{
    const int system = Unit_Initialize::CurSystemNumber;
    const db::ResultSet rows = db::Connection(connection).query(
        QStringLiteral("select [FieldNumber], [SortType] from [TableSort] "
                       "where [SystemNumber] = ? and [TableNumber] = ?"),
        {system, tableNumber});
    QString clause;
    for (const auto &row : rows.rows) {
        // Folding lets any spelling of the two directions pass. A row with another value, or an
        // empty one, leaves its field out of the ordering.
        const QString sortType = text::asciiLower(row.at(1).toString());
        if (sortType != QLatin1String("asc") && sortType != QLatin1String("desc"))
            continue;
        clause += GetFieldName(connection, system, tableNumber, row.at(0).toInt()) + u' '
            + text::asciiUpper(sortType) + u',';
    }
    // Each accepted field ends in a comma, so the last one is cut. With no accepted field the text
    // is empty and chop leaves it so.
    clause.chop(1);
    return clause;
}

// Folds a copy first, so "AS A" and "as a" both count. This is a plain text search, not a parse of
// the statement.
bool TIM::SqlHasAlias(const QString &statement) const
{
    return text::asciiLower(statement).contains(QLatin1String("as a"));
}
