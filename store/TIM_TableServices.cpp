// Metadata services on the current system and table of the working state:
// field tables of a field, the automatic-insert detail table, the size of
// the formula list, and the column formats of the open system's free tables.
#include "store/TIM.h"

#include "platform/db/Connection.h"
#include "store/MetadataQuery.h"
#include "store/Unit_Initialize.h"

using metadata::firstValue;

bool TIM::FieldHasMemoTable(const QString &connection, const QString &fieldName) const
{
    const int fieldNumber = GetFieldNumber(connection, Unit_Initialize::CurSystemNumber,
                                           Unit_Initialize::CurTableNumber, fieldName);
    return firstValue(connection,
                      QStringLiteral("select count(*) from [MemoTableName] where [SystemNumber] = ? "
                                     "and [TableNumber] = ? and [FieldNumber] = ?"),
                      {Unit_Initialize::CurSystemNumber, Unit_Initialize::CurTableNumber, fieldNumber})
               .toInt()
        > 0;
}

QString TIM::GetAutoInsertDetailTable(const QString &connection, const QString &masterTableName) const
{
    const int system = Unit_Initialize::CurSystemNumber;
    const int master = GetTableNumber(connection, masterTableName, system);
    // The first relation in the store's order decides, whatever later ones hold.
    const db::ResultSet relations = db::Connection(connection).query(
        QStringLiteral("select top 1 [AutoInsert], [DetailTableID] from [RelatingTable] "
                       "where [SystemNumber] = ? and [MasterTableID] = ?"),
        {system, master});
    if (relations.rows.empty() || !relations.rows.front().at(0).toBool())
        return {};
    return GetTableName(connection, system, relations.rows.front().at(1).toInt());
}

void TIM::OpenTableFormulas() const
{
    Unit_DM::TablesExpression &list = Unit_Initialize::ExpressionList;
    list.resize(1);
    const int formulas = firstValue(Unit_Initialize::DataConnStr,
                                    QStringLiteral("select count(*) from [TablesExpressionManager] "
                                                   "where [SystemNumber] = ? and [TableNumber] = ?"),
                                    {Unit_Initialize::CurSystemNumber, Unit_Initialize::CurTableNumber})
                             .toInt();
    if (formulas > 0)
        list.resize(formulas);
}

namespace {

// The catalog entry of the column, or null when the table has no such column.
template <typename Read>
auto columnFormat(const QString &tableName, const QString &columnName, Read read) -> decltype(read(db::ColumnInfo()))
{
    for (const db::ColumnInfo &column : db::Connection(Unit_Initialize::DbfConnStr).columns(tableName)) {
        if (column.name == columnName)
            return read(column);
    }
    return 0;
}

} // namespace

int TIM::GetColumnPrecision(const QString &tableName, const QString &columnName) const
{
    return columnFormat(tableName, columnName, [](const db::ColumnInfo &column) { return column.precision; });
}

quint8 TIM::GetColumnNumericScale(const QString &tableName, const QString &columnName) const
{
    return columnFormat(tableName, columnName,
                        [](const db::ColumnInfo &column) { return quint8(column.scale); });
}
