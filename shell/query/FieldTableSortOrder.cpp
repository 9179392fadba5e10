// The stored sort order of a field table; see FieldTableSortOrder.h.
#include "shell/query/FieldTableSortOrder.h"

#include "platform/db/Connection.h"
#include "platform/db/SqlName.h"
#include "platform/db/Transaction.h"
#include "platform/text/AsciiCase.h"
#include "store/TIM.h"
#include "store/Unit_Initialize.h"

namespace FieldTableSortOrder {

namespace {

// Appended to select and delete statements alike, hence the leading space. Its three placeholders
// are filled by position from ownerKey, so the two must change together.
const QString ofOwner =
    QStringLiteral(" where [SystemNumber] = ? and [TableNumber] = ? and [FieldNumber] = ?");

db::Parameters ownerKey(const Owner &owner) { return {owner.systemNumber, owner.tableNumber, owner.fieldNumber}; }

} // namespace

// An owner without sub-fields gives an empty list.
QStringList SubFieldNames(const Owner &owner)
{
    QStringList names;
    for (const std::vector<db::Value> &row :
         db::Connection(owner.connection)
             .query(QStringLiteral("select [MemoTableFieldName] from [MemoTableField]") + ofOwner +
                        QStringLiteral(" order by [MFieldOrder]"),
                    ownerKey(owner))
             .rows)
        names << row.at(0).toString();
    return names;
}

// The table stores sub-field numbers, while callers work with names, so each row's number is
// looked up through IM. Rows that cannot be turned into a key are skipped without an error.
std::vector<SortKeyChoice> Read(const Owner &owner)
{
    std::vector<SortKeyChoice> keys;
    for (const std::vector<db::Value> &row :
         db::Connection(owner.connection)
             .query(QStringLiteral("select [MemoTableFieldNumber], [SortType] from [MemoTableSort]") + ofOwner,
                    ownerKey(owner))
             .rows) {
        // Lowered before comparing, because Write stores "ASC" and "DESC" in capitals.
        const QString sortType = text::asciiLower(row.at(1).toString());
        const QString name = Unit_Initialize::IM->GetMemoFieldName(owner.connection, owner.systemNumber,
                                                                   owner.tableNumber, owner.fieldNumber,
                                                                   row.at(0).toInt());
        if (name.isEmpty() || (sortType != QLatin1String("asc") && sortType != QLatin1String("desc")))
            continue;
        keys.push_back({name, sortType == QLatin1String("desc")});
    }
    return keys;
}

// An empty key list simply deletes the stored order. Repeated names are not merged: each gets its
// own row and its own place in the returned list.
std::vector<SortKeyChoice> Write(const Owner &owner, const std::vector<SortKeyChoice> &keys)
{
    const db::Connection store(owner.connection);
    // Opened before the delete, so that removing the old rows and inserting the new ones belong to
    // one transaction, ended by the commit after the loop.
    db::Transaction replacement(store);
    store.execute(QStringLiteral("delete from [MemoTableSort]") + ofOwner, ownerKey(owner));
    std::vector<SortKeyChoice> stored;
    for (const SortKeyChoice &key : keys) {
        const int number = Unit_Initialize::IM->GetMemoFieldNumber(owner.connection, owner.systemNumber,
                                                                   owner.tableNumber, owner.fieldNumber,
                                                                   key.fieldName);
        // Number 0 means the name was not found; such a key is left out of both the table and the
        // result, so the caller sees what was really stored.
        if (number == 0)
            continue;
        store.execute(QStringLiteral("insert into [MemoTableSort] ([SystemNumber], [TableNumber], [FieldNumber], "
                                     "[MemoTableFieldNumber], [SortType]) values (?, ?, ?, ?, ?)"),
                      {owner.systemNumber, owner.tableNumber, owner.fieldNumber, number,
                       key.descending ? QStringLiteral("DESC") : QStringLiteral("ASC")});
        stored.push_back(key);
    }
    replacement.commit();
    return stored;
}

// Earlier keys take precedence in the sort. Keys A descending and B ascending give A DESC, B ASC,
// with each name quoted; no keys give an empty string, so the caller must then leave out the
// "order by" itself.
QString OrderClause(const std::vector<SortKeyChoice> &keys)
{
    QStringList items;
    for (const SortKeyChoice &key : keys)
        items << db::quotedName(key.fieldName) + (key.descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
    return items.join(QStringLiteral(", "));
}

} // namespace FieldTableSortOrder
