// The metadata rows of field tables; see FieldTableRows.h.
#include "store/FieldTableRows.h"

#include "platform/db/ConnectionString.h"
#include "platform/db/Transaction.h"
#include "platform/dbf/TableFiles.h"
#include "store/TIM.h"
#include "store/TableNames.h"
#include "store/Unit_Initialize.h"

namespace fieldtables {

// Reads and writes the metadata rows that tie a field table to its owning field, with the owner's
// three numbers as the key of each statement. A caller takes the field table's number and name
// from FieldTablesOf, then passes the number to SubFieldsOf and the name to FieldTablePath.
// InsertSubFieldRows works on a connection the caller supplies, so it can join the caller's
// transaction, whereas DeleteFieldTableRows opens its own.
FieldTableOwner FieldTableOwner::OfCurrentTable(int fieldNumber)
{
    using namespace Unit_Initialize;
    return {DataConnStr, DbfConnStr, CurSystemNumber, CurTableNumber, fieldNumber};
}

std::vector<StoredFieldTable> FieldTablesOf(const FieldTableOwner &owner)
{
    std::vector<StoredFieldTable> found;
    const db::ResultSet rows = db::Connection(owner.dataConnection)
                                   .query(QStringLiteral("select [MemoTableNumber], [MemoTableName] from "
                                                         "[MemoTableName] where [SystemNumber] = ? and "
                                                         "[TableNumber] = ? and [FieldNumber] = ?"),
                                          {owner.systemNumber, owner.tableNumber, owner.fieldNumber});
    for (const std::vector<db::Value> &row : rows.rows)
        found.push_back({row.at(0).toInt(), row.at(1).toString()});
    return found;
}

QString FieldTablePath(const FieldTableOwner &owner, const QString &name)
{
    tablenames::CheckTableName(name);
    // The data source of the free-table connection is the folder searched for the file.
    return dbf::findTable(db::ConnectionString::parse(owner.dbfConnection).dataSource(), name);
}

std::vector<StoredSubField> SubFieldsOf(const FieldTableOwner &owner, int memoTableNumber)
{
    std::vector<StoredSubField> found;
    const db::ResultSet rows =
        db::Connection(owner.dataConnection)
            .query(QStringLiteral("select [MemoTableFieldNumber], [MemoTableFieldName], [MFieldwidth], "
                                  "[MFieldDigital] from [MemoTableField] where [SystemNumber] = ? and "
                                  "[TableNumber] = ? and [FieldNumber] = ? and [MemoTableNumber] = ? "
                                  "order by [MFieldOrder]"),
                   {owner.systemNumber, owner.tableNumber, owner.fieldNumber, memoTableNumber});
    // The select list and the members of StoredSubField must keep the same order, because each row
    // is filled by position.
    for (const std::vector<db::Value> &row : rows.rows)
        found.push_back({row.at(0).toInt(), row.at(1).toString(), row.at(2).toInt(), row.at(3).toInt()});
    return found;
}

int InsertSubFieldRows(const db::Connection &store, const FieldTableOwner &owner, int memoTableNumber,
                       const QString &name, int width, int decimals, int order)
{
    // The name is bound twice, as name and title, and the width twice, around the order: the
    // columns run MDisplayWidth, MFieldOrder, MFieldwidth.
    store.execute(QStringLiteral("insert into [MemoTableField] ([SystemNumber], [TableNumber], [FieldNumber], "
                                 "[MemoTableNumber], [MemoTableFieldName], [MFieldTitle], [MDisplayWidth], "
                                 "[MFieldOrder], [MFieldwidth], [MFieldDigital]) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {owner.systemNumber, owner.tableNumber, owner.fieldNumber, memoTableNumber, name, name, width,
                   order, width, decimals});
    // The store assigns the number, so it is looked up by name after the first insert and before
    // the second, which needs it. The lookup gets the owner's numbers but not memoTableNumber, so
    // the name should be unique among the owner's sub-fields; a kept row about to give up this
    // name must be renamed beforehand.
    const int number =
        TIM().GetMemoFieldNumber(owner.dataConnection, owner.systemNumber, owner.tableNumber, owner.fieldNumber, name);
    store.execute(QStringLiteral("insert into [MemoTableInput] ([SystemNumber], [TableNumber], [FieldNumber], "
                                 "[MemoTableNumber], [MemoTableFieldNumber]) values (?, ?, ?, ?, ?)"),
                  {owner.systemNumber, owner.tableNumber, owner.fieldNumber, memoTableNumber, number});
    return number;
}

void DeleteFieldTableRows(const FieldTableOwner &owner)
{
    const db::Connection store(owner.dataConnection);
    db::Transaction together(store);
    // The condition leaves out MemoTableNumber, so if the owner has several field tables, the rows
    // of each go. Table names cannot be bound as parameters, which is why they are put into the
    // text from this fixed list.
    for (const char *table : {"MemoTableSort", "MemoTableInput", "MemoTableField", "MemoTableName"})
        store.execute(QStringLiteral("delete from [%1] where [SystemNumber] = ? and [TableNumber] = ? and "
                                     "[FieldNumber] = ?")
                          .arg(QLatin1String(table)),
                      {owner.systemNumber, owner.tableNumber, owner.fieldNumber});
    together.commit();
}

} // namespace fieldtables
