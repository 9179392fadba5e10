// Saving a field table's changed design; see FieldTableAlteration.h.
#include "store/FieldTableAlteration.h"

#include "platform/db/Error.h"
#include "platform/db/Transaction.h"
#include "platform/dbf/DbfRewrite.h"
#include "platform/dbf/DbfTable.h"
#include "platform/text/AsciiCase.h"
#include "store/FieldTableCreation.h"
#include "store/FieldTableKinds.h"
#include "store/TableCreation.h"

#include <QStringList>
#include <algorithm>
#include <numeric>

namespace fieldtables {
namespace {

using Unit_DM::Field_NameList;

// Saves a changed design by index bookkeeping: originsOf matches each listed record to its stored
// metadata row and its file column, and planFile turns these matches into the new column list.
// AlterFieldTable does its lookups, name checks and planning first and opens the transaction
// afterwards. Inside it, rows are dropped, updated and inserted in that order, and the file is
// rewritten just before the commit. The vectors passed along refer to each other by position, so
// none of them may be reordered between steps.
constexpr int none = -1;

// Where each listed record comes from: its stored row and its column in
// the file, none for a new sub-field (or one whose column went missing).
struct Origins {
    // Both vectors run parallel to the listed records. The values are positions in the stored list
    // and in the file's columns, not MemoTableFieldNumber values.
    std::vector<int> storedRow;
    std::vector<int> column;
};

Origins originsOf(const std::vector<Field_NameList> &listed, const std::vector<StoredSubField> &stored,
                  const std::vector<dbf::Column> &old)
{
    Origins origins{std::vector<int>(listed.size(), none), std::vector<int>(listed.size(), none)};
    for (std::size_t i = 0; i < listed.size(); ++i) {
        const QString &oldName = listed[i].OldName;
        if (oldName.isEmpty())
            continue;
        const auto row = std::find_if(stored.begin(), stored.end(), [&](const StoredSubField &subField) {
            return text::equalsIgnoringAsciiCase(subField.name, oldName);
        });
        if (row != stored.end())
            origins.storedRow[i] = int(row - stored.begin());
        // Row and column are looked up independently, so a record can have a stored row and still
        // no column; updateRow then handles its row while planFile appends a column for it.
        origins.column[i] = dbf::findColumn(old, oldName);
    }
    return origins;
}

dbf::Column newColumn(const Field_NameList &record)
{
    return FreeTableColumnDefinition(TableFieldDefinition(record.NewName, record.NewType, record.NewWidth, record.NewDigits));
}

// Whether the column must take another type, width or decimals; a width
// given to a kind whose column has none changes nothing in the file.
bool changesColumn(const Field_NameList &record)
{
    // A rename alone does not count, since planFile sets the name separately. For a date (kind 1),
    // a width going from 8 to 12 gives false because that kind has no editable width.
    return record.OldType != record.NewType
        || (record.OldWidth != record.NewWidth && HasEditableWidth(record.NewType))
        || (record.OldDigits != record.NewDigits && HasEditableDecimals(record.NewType));
}

struct FilePlan {
    // Entry i of sources is the old column that feeds entry i of columns, or none for a column
    // without a predecessor, so the two must grow together.
    std::vector<dbf::Column> columns;
    std::vector<int> sources;
};

// Walks the old columns in file order, then appends the new ones. With FieldRowID, MRowID, A, B in
// the file and the list B, C (C new, A dropped), the columns become FieldRowID, MRowID, B, C and
// the sources 0, 1, 3, -1.
FilePlan planFile(const std::vector<Field_NameList> &listed, const Origins &origins,
                  const std::vector<StoredSubField> &stored, const std::vector<dbf::Column> &old)
{
    FilePlan plan;
    for (std::size_t index = 0; index < old.size(); ++index) {
        const auto owner = std::find(origins.column.begin(), origins.column.end(), int(index));
        if (owner != origins.column.end()) {
            const Field_NameList &record = listed[std::size_t(owner - origins.column.begin())];
            // An unchanged column keeps its old definition instead of being rebuilt from its kind:
            // currency and decimal columns both read as kind 8, so a rebuild for a mere rename
            // could alter the type.
            dbf::Column column = changesColumn(record) ? newColumn(record) : old[index];
            column.name = record.NewName;
            plan.columns.push_back(column);
            plan.sources.push_back(int(index));
            continue;
        }
        // An unclaimed column goes only if a stored sub-field bears its name. The key columns, and
        // columns the metadata does not know, stay.
        const bool dropped = std::any_of(stored.begin(), stored.end(), [&](const StoredSubField &subField) {
            return text::equalsIgnoringAsciiCase(subField.name, old[index].name);
        });
        if (!dropped) {
            plan.columns.push_back(old[index]);
            plan.sources.push_back(int(index));
        }
    }
    for (std::size_t i = 0; i < listed.size(); ++i) {
        if (origins.column[i] == none) {
            plan.columns.push_back(newColumn(listed[i]));
            plan.sources.push_back(none);
        }
    }
    plan.columns = dbf::checkedNewColumns(plan.columns);
    return plan;
}

bool leavesFileAsItIs(const FilePlan &plan, const std::vector<dbf::Column> &old)
{
    // Equal columns are not enough: deleting the last sub-field and adding a new one with the same
    // name and definition gives the same columns, but the source -1 at the end shows that the old
    // values must go.
    std::vector<int> unchanged(old.size());
    std::iota(unchanged.begin(), unchanged.end(), 0);
    return plan.columns == old && plan.sources == unchanged;
}

void dropRows(const db::Connection &store, const FieldTableOwner &owner, int memoTable, int subField)
{
    // The statements bind by position. The fifth value meets EnumMemoTableFieldNumber in the
    // update and MemoTableFieldNumber in the deletes that share this key.
    const db::Parameters key{owner.systemNumber, owner.tableNumber, owner.fieldNumber, memoTable, subField};
    const QString ofFieldTable = QStringLiteral(
        " where [SystemNumber] = ? and [TableNumber] = ? and [FieldNumber] = ? and [MemoTableNumber] = ? and ");
    store.execute(QStringLiteral("update [MemoTableInput] set [IsEnum] = False, [IsEnumMemoTable] = False, "
                                 "[EnumMemoTableFieldNumber] = Null")
                      + ofFieldTable + QStringLiteral("[EnumMemoTableFieldNumber] = ?"),
                  key);
    store.execute(QStringLiteral("delete from [MemoTableInput]") + ofFieldTable + QStringLiteral("[MemoTableFieldNumber] = ?"),
                  key);
    // The sort rows carry no field-table number: the field owns one table.
    store.execute(QStringLiteral("delete from [MemoTableSort] where [SystemNumber] = ? and [TableNumber] = ? and "
                                 "[FieldNumber] = ? and [MemoTableFieldNumber] = ?"),
                  {owner.systemNumber, owner.tableNumber, owner.fieldNumber, subField});
    store.execute(QStringLiteral("delete from [MemoTableField]") + ofFieldTable + QStringLiteral("[MemoTableFieldNumber] = ?"),
                  key);
}

void updateRow(const db::Connection &store, const Field_NameList &record, int subField, int order)
{
    // Settings and values must be extended in step. A rename to B at place 2 with width 20 binds
    // B, 2, B, 20, 20 and then the sub-field's number.
    QStringList settings{QStringLiteral("[MemoTableFieldName] = ?"), QStringLiteral("[MFieldOrder] = ?")};
    db::Parameters values{record.NewName, order};
    if (record.OldName != record.NewName) {
        settings << QStringLiteral("[MFieldTitle] = ?");
        values.add(record.NewName);
    }
    if (record.OldWidth != record.NewWidth) {
        settings << QStringLiteral("[MFieldwidth] = ?") << QStringLiteral("[MDisplayWidth] = ?");
        values.add(record.NewWidth).add(record.NewWidth);
    }
    if (record.OldDigits != record.NewDigits) {
        settings << QStringLiteral("[MFieldDigital] = ?");
        values.add(record.NewDigits);
    }
    // The where clause holds the last placeholder, so this value must be added after those of the
    // settings.
    values.add(subField);
    store.execute(QStringLiteral("update [MemoTableField] set %1 where [MemoTableFieldNumber] = ?")
                      .arg(settings.join(QStringLiteral(", "))),
                  values);
}

} // namespace

bool AlterFieldTable(const FieldTableOwner &owner, const std::vector<Field_NameList> &listed)
{
    const std::vector<StoredFieldTable> owned = FieldTablesOf(owner);
    if (owned.empty())
        throw db::Error(QStringLiteral("此字段没有相应的字段表，请检查！"));
    // If the owner has several field tables, the first one returned is the one altered.
    const StoredFieldTable &table = owned.front();
    const QString path = FieldTablePath(owner, table.name);
    if (path.isEmpty())
        throw db::Error(QStringLiteral("字段表文件“%1.dbf”不存在，请检查！").arg(table.name));
    QStringList names;
    for (const Field_NameList &record : listed)
        names << record.NewName;
    CheckSubFieldNames(names);

    const std::vector<StoredSubField> stored = SubFieldsOf(owner, table.number);
    const std::vector<dbf::Column> old = dbf::Table(path).columns();
    const Origins origins = originsOf(listed, stored, old);
    const FilePlan plan = planFile(listed, origins, stored, old);

    // The lookups inside use the same connection string, so they see the
    // rows written so far.
    const db::Connection store(owner.dataConnection);
    db::Transaction rows(store);
    for (std::size_t row = 0; row < stored.size(); ++row)
        if (std::find(origins.storedRow.begin(), origins.storedRow.end(), int(row)) == origins.storedRow.end())
            dropRows(store, owner, table.number, stored[row].number);
    // Kept rows take their new names before new rows are inserted and
    // found again by name, which a kept row may just have given up.
    for (std::size_t i = 0; i < listed.size(); ++i)
        if (origins.storedRow[i] != none)
            updateRow(store, listed[i], stored[std::size_t(origins.storedRow[i])].number, int(i) + 1);
    // The test is on the stored row, not the column. Both loops number by list index plus one, so
    // kept and new rows together get 1, 2, 3 and so on without gaps.
    for (std::size_t i = 0; i < listed.size(); ++i)
        if (origins.storedRow[i] == none)
            InsertSubFieldRows(store, owner, table.number, listed[i].NewName, listed[i].NewWidth,
                               listed[i].NewDigits, int(i) + 1);
    // Rewriting before the commit means that a refusal here leaves the rows uncommitted. A change
    // of list order alone skips the rewrite, because the plan follows file order.
    if (!leavesFileAsItIs(plan, old))
        dbf::rewrite(path, plan.columns, plan.sources);
    rows.commit();
    // The comparison is exact, so a change of case alone counts as a new name.
    return std::any_of(listed.begin(), listed.end(), [](const Field_NameList &record) {
        return !record.OldName.isEmpty() && record.OldName != record.NewName;
    });
}

} // namespace fieldtables
