// Lookups of metadata numbers by name and of names by number: one indexed
// select each, with the key values bound. Names of tables, field tables,
// their fields and collect tables are compared without regard to the case
// of Latin letters (LCASE folds A-Z alone): they are unique that way, and
// formulas hand them over lower-cased. System names compare exactly.
#include "store/TIM.h"

#include "store/MetadataQuery.h"

using metadata::firstValue;

// Turns a table name into the number that the other metadata tables use as a key. The store's
// table and its name column are both called TableName, so the two uses in the select are different
// things.
int TIM::GetTableNumber(const QString &connection, const QString &tableName, int systemNumber) const
{
    // Values are bound to the question marks by position: the system number goes first here,
    // although the method takes the name before it.
    return firstValue(connection,
                      QStringLiteral("select [TableNumber] from [TableName] "
                                     "where [SystemNumber] = ? and LCASE([TableName]) = LCASE(?)"),
                      {systemNumber, tableName})
        .toInt();
}

// The way back from GetTableNumber. Callers that rewrite statements test the result for empty and
// then add no rule for the table name, so an empty text must keep meaning that there is no name to
// use.
QString TIM::GetTableName(const QString &connection, int systemNumber, int tableNumber) const
{
    return firstValue(connection,
                      QStringLiteral("select [TableName] from [TableName] "
                                     "where [SystemNumber] = ? and [TableNumber] = ?"),
                      {systemNumber, tableNumber})
        .toString();
}

// The search stays inside one table of one system, so a field of the same name in another table is
// not found by mistake.
int TIM::GetFieldNumber(const QString &connection, int systemNumber, int tableNumber, const QString &fieldName) const
{
    return firstValue(connection,
                      QStringLiteral("select [FieldNumber] from [TableField] where [SystemNumber] = ? "
                                     "and [TableNumber] = ? and LCASE([Field_Name]) = LCASE(?)"),
                      {systemNumber, tableNumber, fieldName})
        .toInt();
}

// All three keys are plain ints, so the compiler cannot notice a swap: system, table, field is the
// order here and in the bound list. For a match field, pass the number of the match table.
QString TIM::GetFieldName(const QString &connection, int systemNumber, int tableNumber, int fieldNumber) const
{
    return firstValue(connection,
                      QStringLiteral("select [Field_Name] from [TableField] where [SystemNumber] = ? "
                                     "and [TableNumber] = ? and [FieldNumber] = ?"),
                      {systemNumber, tableNumber, fieldNumber})
        .toString();
}

// Finds the same row as GetFieldName and reads its width column instead.
int TIM::GetFieldWidth(const QString &connection, int systemNumber, int tableNumber, int fieldNumber) const
{
    return firstValue(connection,
                      QStringLiteral("select [Field_width] from [TableField] where [SystemNumber] = ? "
                                     "and [TableNumber] = ? and [FieldNumber] = ?"),
                      {systemNumber, tableNumber, fieldNumber})
        .toInt();
}

// Needs no owner, since a field table is found by its name within the system.
// BuildMemoTableQuerySql combines the result with the current table number to select the input
// rows.
int TIM::GetMemoTableNumber(const QString &connection, const QString &memoTableName, int systemNumber) const
{
    return firstValue(connection,
                      QStringLiteral("select [MemoTableNumber] from [MemoTableName] "
                                     "where [SystemNumber] = ? and LCASE([MemoTableName]) = LCASE(?)"),
                      {systemNumber, memoTableName})
        .toInt();
}

QString TIM::GetMemoTableName(const QString &connection, int systemNumber, int memoTableNumber) const
{
    return firstValue(connection,
                      QStringLiteral("select [MemoTableName] from [MemoTableName] "
                                     "where [SystemNumber] = ? and [MemoTableNumber] = ?"),
                      {systemNumber, memoTableNumber})
        .toString();
}

// Comes from the owner's side: table and field number lead to the field table's name.
// RemoveReferenceBrackets takes an empty result to mean that there are no sub-fields to handle,
// and skips the field.
QString TIM::GetMemoTableNameOfField(const QString &connection, int systemNumber, int tableNumber,
                                     int fieldNumber) const
{
    return firstValue(connection,
                      QStringLiteral("select [MemoTableName] from [MemoTableName] where [SystemNumber] = ? "
                                     "and [TableNumber] = ? and [FieldNumber] = ?"),
                      {systemNumber, tableNumber, fieldNumber})
        .toString();
}

// Together with GetMemoTableOwnerField this leads from a field table back to its owner. The pair
// of numbers is what GetMemoFieldNumber and GetMemoFieldName expect as table and field.
int TIM::GetMemoTableOwnerTable(const QString &connection, int systemNumber, int memoTableNumber) const
{
    return firstValue(connection,
                      QStringLiteral("select [TableNumber] from [MemoTableName] "
                                     "where [SystemNumber] = ? and [MemoTableNumber] = ?"),
                      {systemNumber, memoTableNumber})
        .toInt();
}

// Reads the other half of the owner from the same row, in a select of its own.
int TIM::GetMemoTableOwnerField(const QString &connection, int systemNumber, int memoTableNumber) const
{
    return firstValue(connection,
                      QStringLiteral("select [FieldNumber] from [MemoTableName] "
                                     "where [SystemNumber] = ? and [MemoTableNumber] = ?"),
                      {systemNumber, memoTableNumber})
        .toInt();
}

// The key is the owning table and field, not the field table's own number. For a sub-field stored
// as number 2 under field 3 of table 12, the call takes 12, 3 and the sub-field's name, and
// returns 2.
int TIM::GetMemoFieldNumber(const QString &connection, int systemNumber, int tableNumber, int fieldNumber,
                            const QString &memoFieldName) const
{
    return firstValue(connection,
                      QStringLiteral("select [MemoTableFieldNumber] from [MemoTableField] where [SystemNumber] = ? "
                                     "and [TableNumber] = ? and [FieldNumber] = ? and LCASE([MemoTableFieldName]) = LCASE(?)"),
                      {systemNumber, tableNumber, fieldNumber, memoFieldName})
        .toInt();
}

// Here too the owner's numbers are the key. Someone holding only a field table's number has to get
// them from the two owner lookups first.
QString TIM::GetMemoFieldName(const QString &connection, int systemNumber, int tableNumber, int fieldNumber,
                              int memoFieldNumber) const
{
    return firstValue(connection,
                      QStringLiteral("select [MemoTableFieldName] from [MemoTableField] where [SystemNumber] = ? "
                                     "and [TableNumber] = ? and [FieldNumber] = ? and [MemoTableFieldNumber] = ?"),
                      {systemNumber, tableNumber, fieldNumber, memoFieldNumber})
        .toString();
}

// Collect tables are numbered by CTableID in their own metadata table, so this result must not be
// passed where a data table's number is expected.
int TIM::GetCollectTableID(const QString &connection, const QString &collectTableName, int systemNumber) const
{
    return firstValue(connection,
                      QStringLiteral("select [CTableID] from [Collect] "
                                     "where [SystemNumber] = ? and LCASE([CollectTableName]) = LCASE(?)"),
                      {systemNumber, collectTableName})
        .toInt();
}

QString TIM::GetCollectTableName(const QString &connection, int systemNumber, int collectTableID) const
{
    return firstValue(connection,
                      QStringLiteral("select [CollectTableName] from [Collect] "
                                     "where [SystemNumber] = ? and [CTableID] = ?"),
                      {systemNumber, collectTableID})
        .toString();
}

// Takes a CTableID and returns a TableNumber, so the number going in and the one coming out are of
// different kinds.
int TIM::GetCollectSourceTable(const QString &connection, int systemNumber, int collectTableID) const
{
    return firstValue(connection,
                      QStringLiteral("select [TableNumber] from [Collect] "
                                     "where [SystemNumber] = ? and [CTableID] = ?"),
                      {systemNumber, collectTableID})
        .toInt();
}

// The only lookup here without a system number in its key, since that number is the answer. Name
// and path must both match one row, and the path is bound as given, with no change to separators
// or case, so callers have to pass it as it was stored.
int TIM::GetSystemNumber(const QString &connection, const QString &systemName, const QString &systemPath) const
{
    return firstValue(connection,
                      QStringLiteral("select [SystemNumber] from [System] "
                                     "where [SystemName] = ? and [SystemPath] = ?"),
                      {systemName, systemPath})
        .toInt();
}
