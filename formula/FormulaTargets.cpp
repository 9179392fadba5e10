// Targets and column entries of the formula editor; see FormulaTargets.h.
#include "formula/FormulaTargets.h"

#include "store/MetadataQuery.h"
#include "store/TIM.h"
#include "store/Unit_Initialize.h"

namespace formulas {

// The number is selected because numberedNames reads number and name pairs; only the name is used
// here.
QStringList subFieldNames(const QString &connection, int systemNumber, int tableNumber, int fieldNumber)
{
    QStringList names;
    for (const metadata::NumberedName &row : metadata::numberedNames(
             connection,
             QStringLiteral("select [MemoTableFieldNumber], [MemoTableFieldName] from [MemoTableField] "
                            "where [SystemNumber] = ? and [TableNumber] = ? and [FieldNumber] = ? "
                            "order by [MFieldOrder]"),
             {systemNumber, tableNumber, fieldNumber}))
        names << row.name;
    return names;
}

QStringList targetFields(const QString &connection, int systemNumber, int tableNumber,
                         const QStringList &columnFields)
{
    QStringList targets;
    for (const QString &field : columnFields) {
        // The lookup separates the table's own fields from other grid columns: a name that gives 0
        // is no field of this table and is passed over.
        const int number = Unit_Initialize::IM->GetFieldNumber(connection, systemNumber, tableNumber, field);
        if (number == 0)
            continue;
        const QStringList subFields = subFieldNames(connection, systemNumber, tableNumber, number);
        // A field F with sub-fields A and B yields "F@A" and "F@B" but not "F"; without sub-fields
        // the loop below adds nothing and "F" stands alone.
        if (subFields.isEmpty())
            targets << field;
        for (const QString &subField : subFields)
            targets << field + u'@' + subField;
    }
    return targets;
}

QStringList columnEntries(const QString &connection, int systemNumber, const QString &tableName)
{
    const int table = Unit_Initialize::IM->GetTableNumber(connection, tableName, systemNumber);
    // Returns before the "{T}" entry is made, so an unknown table offers nothing at all, while a
    // known table without fields still offers "{T}".
    if (table == 0)
        return {};
    QStringList entries = {u'{' + tableName + u'}'};
    for (const metadata::NumberedName &field : metadata::numberedNames(
             connection,
             QStringLiteral("select [FieldNumber], [Field_Name] from [TableField] "
                            "where [SystemNumber] = ? and [TableNumber] = ? order by [FieldOrder]"),
             {systemNumber, table})) {
        const QString reference = tableName + u'.' + field.name;
        // Asks the store once per field, so the cost grows with the number of fields in the table.
        const QStringList subFields = subFieldNames(connection, systemNumber, table, field.number);
        if (subFields.isEmpty())
            entries << reference;
        // The same choice as in targetFields: sub-fields take the place of the field, here with
        // the table name in front, as in "T.F@S".
        for (const QString &subField : subFields)
            entries << reference + u'@' + subField;
    }
    return entries;
}

} // namespace formulas
