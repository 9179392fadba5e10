// Making a field table; see FieldTableCreation.h.
#include "store/FieldTableCreation.h"

#include "platform/db/Error.h"
#include "platform/db/Transaction.h"
#include "platform/text/AsciiCase.h"
#include "store/FieldTableKinds.h"
#include "store/TIM.h"
#include "store/TableNames.h"

#include <QStringList>

namespace fieldtables {
namespace {

// What the metadata records of the sub-field: the width the dialog shows
// for its kind, decimals only where the kind has them.
TableFieldDefinition recorded(const TableFieldDefinition &subField)
{
    TableFieldDefinition result = subField;
    // A date (kind 1) given width 20 is recorded with width 8.
    if (!HasEditableWidth(subField.typeCode))
        result.width = DefaultWidth(subField.typeCode);
    if (!HasEditableDecimals(subField.typeCode))
        result.decimals = 0;
    return result;
}

} // namespace

void CheckSubFieldNames(const QStringList &names)
{
    // The general checks cover the whole list before the key names are looked at. The key
    // comparison ignores ASCII case, so "mrowid" is refused as well.
    tablenames::CheckFieldNames(names);
    for (const QString &name : names)
        for (const char *key : {"FieldRowID", "MRowID"})
            if (text::equalsIgnoringAsciiCase(name, QLatin1String(key)))
                throw db::Error(QStringLiteral("字段名不能是“%1”：这是字段表的行键字段。").arg(name));
}

CreatedFieldTable CreateFieldTable(const FieldTableOwner &owner, const QString &name,
                                   const std::vector<TableFieldDefinition> &subFields)
{
    tablenames::CheckTableName(name);
    QStringList names;
    QStringList columns{QStringLiteral("`FieldRowID` Integer null"), QStringLiteral("`MRowID` Integer null")};
    std::vector<TableFieldDefinition> rows;
    for (const TableFieldDefinition &subField : subFields) {
        names << subField.name;
        rows.push_back(recorded(subField));
    }
    CheckSubFieldNames(names);
    // The column texts are joined into the create statement rather than bound, so they are built
    // after the names have passed their checks, and from the recorded definitions.
    for (const TableFieldDefinition &subField : rows)
        columns << FreeTableColumn(subField);
    tablenames::CheckTableNameIsFree(owner.dataConnection, owner.dbfConnection, owner.systemNumber, name);
    if (const std::vector<StoredFieldTable> owned = FieldTablesOf(owner); !owned.empty())
        throw db::Error(QStringLiteral("该字段已有字段表“%1”。").arg(owned.front().name));

    const db::Connection store(owner.dataConnection);
    db::Transaction together(store);
    store.execute(QStringLiteral("insert into [MemoTableName] ([SystemNumber], [TableNumber], [FieldNumber], "
                                 "[MemoTableName]) values (?, ?, ?, ?)"),
                  {owner.systemNumber, owner.tableNumber, owner.fieldNumber, name});
    CreatedFieldTable made;
    // The number is read back by name, so the insert must come first; the earlier check that the
    // name is free keeps the lookup from meeting another table's row.
    made.number = TIM().GetMemoTableNumber(owner.dataConnection, name, owner.systemNumber);
    for (std::size_t index = 0; index < rows.size(); ++index)
        made.subFieldNumbers.push_back(InsertSubFieldRows(store, owner, made.number, rows[index].name,
                                                          rows[index].width, rows[index].decimals, int(index) + 1));
    // The file is made last, before the commit. If the create statement fails, the rows are still
    // uncommitted and there is no file to drop.
    const db::Connection folder(owner.dbfConnection);
    folder.execute(QStringLiteral("create table `%1` (%2)").arg(name, columns.join(QStringLiteral(", "))));
    try {
        together.commit();
    } catch (...) {
        // The rows are taken back; the first failure is the one to hear of.
        try {
            // Once the file exists, a failed commit would leave it without rows, so it is dropped.
            // A db::Error from the drop is swallowed here, which lets the rethrow below still
            // carry the commit's exception.
            folder.execute(QStringLiteral("drop table `%1`").arg(name));
        } catch (const db::Error &) {
        }
        throw;
    }
    return made;
}

} // namespace fieldtables
