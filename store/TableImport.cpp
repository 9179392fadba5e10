// Writing an import into the open system; see TableImport.h.
#include "store/TableImport.h"

#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/Error.h"
#include "platform/db/Table.h"
#include "platform/dbf/DbfRewrite.h"
#include "platform/dbf/DbfTable.h"
#include "platform/dbf/FreeTableFolder.h"
#include "platform/dbf/WritableCopy.h"
#include "store/ADOBatchMove.h"
#include "store/RowKeys.h"
#include "store/TIM.h"
#include "store/TableCreation.h"

#include <QDir>
#include <QFileInfo>

#include <memory>
#include <vector>

namespace SystemImport {
namespace {

// The data source of the free-table connection string is the folder that holds the .dbf files.
QString folderOf(const QString &dbfConnection) { return db::ConnectionString::parse(dbfConnection).dataSource(); }

// The TableName row must already exist, since its number keys the rows written here. AddRowID
// later looks for a rowid field among them.
void writeFieldRows(const QString &dataConnection, int systemNumber, int tableNumber,
                    const std::vector<ImportField> &fields)
{
    // Positions for the whole list are drawn before the first insert, so a system without enough
    // room is refused before a field row is written.
    const std::vector<int> positions = DrawFieldPositions(dataConnection, systemNumber, fields.size());
    const db::Connection store(dataConnection);
    const TIM im;
    for (std::size_t index = 0; index < fields.size(); ++index) {
        const ImportField &field = fields[index];
        // The source field's width serves as both the display width and the data width.
        store.execute(QStringLiteral("insert into [TableField] ([SystemNumber], [TableNumber], [Field_Name], "
                                     "[FieldTitle], [DisplayWidth], [FieldOrder], [Field_width], [Field_Digital], "
                                     "[FieldPosition]) values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      {systemNumber, tableNumber, field.name, field.title, field.width, int(index) + 1, field.width,
                       field.decimals, positions[index]});
        // The field number is looked up by name, which works only after the insert above.
        store.execute(QStringLiteral("insert into [TableInput] ([SystemNumber], [TableNumber], [FieldNumber]) "
                                     "values (?, ?, ?)"),
                      {systemNumber, tableNumber, im.GetFieldNumber(dataConnection, systemNumber, tableNumber, field.name)});
    }
}

void copyAccessTable(const Source &source, const QString &table, const QString &dbfConnection,
                     const std::vector<ImportField> &fields)
{
    db::Table from(source.connection);
    from.setTableName(table);
    from.open();
    // The copier takes over ownership of the destination table, while the source stays a local
    // object. It is declared before the copier and so is destroyed after it.
    auto to = std::make_unique<db::Table>(dbfConnection);
    to->setTableName(table);
    TADOBatchMove copier;
    copier.SetSourceTable(from);
    copier.SetDestTable(std::move(to));
    // The names go in the order of the fields, which is also the FieldOrder that writeFieldRows
    // stored.
    for (const ImportField &field : fields)
        copier.DestFieldNames << field.name;
    copier.Mode = batCopy;
    copier.FileMode = batFoxpro;
    copier.Execute();
}

// Takes back what a failed import of the table made, each piece on its own.
void removeTable(const QString &dataConnection, const QString &dbfConnection, int systemNumber,
                 const QString &table, int tableNumber) noexcept
{
    // Takes any callable, because the steps here include deleting a file as well as running
    // statements. A db::Error ends that step alone.
    const auto attempt = [](const auto &step) {
        try {
            step();
        } catch (const db::Error &) {
        }
    };
    const db::Connection store(dataConnection);
    for (const char *rows : {"TableInput", "TableField"}) {
        attempt([&] {
            store.execute(QStringLiteral("delete from [%1] where [SystemNumber] = ? and [TableNumber] = ?")
                              .arg(QLatin1String(rows)),
                          {systemNumber, tableNumber});
        });
    }
    // An import can fail before the file is made, for instance while field rows are written, and
    // then there is nothing to drop.
    attempt([&] {
        const QString file = QDir(folderOf(dbfConnection)).filePath(table + QStringLiteral(".dbf"));
        if (QFileInfo::exists(file))
            dbf::dropTable(file);
    });
    // The TableName row was there before ImportTable began, but it goes too, so that no table
    // without a file stays listed.
    attempt([&] { DeleteTableNames(dataConnection, systemNumber, {table}); });
}

// Draws until the name matches no column. The loop ends because a free table has at most 255
// columns, far fewer than the 9999 possible names.
QString temporaryName(const std::vector<dbf::Column> &columns)
{
    QString name;
    do
        name = QStringLiteral("临时%1").arg(RowKeys::RandomBelow(9999) + 1);
    while (dbf::findColumn(columns, name) >= 0);
    return name;
}

// Fills the RowID column of every record, registering each key; the keys
// registered go again when the write fails.
void writeKeys(const QString &tablePath, int tableNumber)
{
    // This is a reference to the shared registry, so the keys added below outlive this function
    // and must be taken out again on failure.
    RowKeys::KeyPairRegistry &registry = RowKeys::UseSystemRowIDRegistry();
    dbf::Table file(tablePath, dbf::Table::Access::ReadWrite);
    // The lock is taken before the record count is read, so the loop covers the records that exist
    // while it is held.
    file.lock(dbf::LockMode::Exclusive);
    const int column = file.columnIndex(QStringLiteral("RowID"));
    std::vector<qint32> registered;
    // With the space reserved, push_back need not allocate inside the loop, so a key just
    // registered cannot miss its place in the undo list.
    registered.reserve(std::size_t(file.recordCount()));
    try {
        for (qint64 record = 1; record <= file.recordCount(); ++record) {
            // Each key is registered before the next is drawn; otherwise two records could receive
            // the same one.
            const qint32 key = registry.drawUnusedKey(tableNumber);
            registry.add(key, tableNumber);
            registered.push_back(key);
            file.update(record, {column}, {db::Value(key)});
        }
    } catch (...) {
        // Only the registry is restored here. During an import the file itself is deleted by
        // removeTable when the error reaches ImportTable.
        for (const qint32 key : registered)
            registry.remove(key, tableNumber);
        throw;
    }
}

} // namespace

void AddTableNames(const QString &dataConnection, int systemNumber, const QStringList &names)
{
    // Positions for all the names are drawn first, so too little room refuses the whole list
    // before a row is inserted.
    const std::vector<int> positions = DrawTablePositions(dataConnection, systemNumber, std::size_t(names.size()));
    const db::Connection store(dataConnection);
    for (qsizetype index = 0; index < names.size(); ++index)
        store.execute(QStringLiteral("insert into [TableName] ([SystemNumber], [TableName], [TablePosition]) "
                                     "values (?, ?, ?)"),
                      {systemNumber, names[index], positions[std::size_t(index)]});
}

// A name without a row is no error, because the delete then matches nothing. removeTable relies on
// this.
void DeleteTableNames(const QString &dataConnection, int systemNumber, const QStringList &names)
{
    const db::Connection store(dataConnection);
    for (const QString &name : names)
        store.execute(QStringLiteral("delete from [TableName] where [SystemNumber] = ? and [TableName] = ?"),
                      {systemNumber, name});
}

void ImportTable(const Source &source, const QString &table, const QString &dataConnection,
                 const QString &dbfConnection, int systemNumber)
{
    // The lookup stays outside the try block: without a TableName row this call has made nothing,
    // and the clean-up could delete a file of that name.
    const int tableNumber = TIM().GetTableNumber(dataConnection, table, systemNumber);
    if (tableNumber == 0)
        throw db::Error(QStringLiteral("系统中没有数据表“%1”。").arg(table));
    try {
        const std::vector<ImportField> fields = ImportFields(source, table);
        // The field rows must exist before AddRowID, which renames the row of a field called
        // rowid.
        writeFieldRows(dataConnection, systemNumber, tableNumber, fields);
        // An Access table is copied record by record through the batch copier; for any other kind
        // the source is a table file, copied as a whole.
        if (source.kind == AccessSource)
            copyAccessTable(source, table, dbfConnection, fields);
        else
            dbf::copyAsWritableTable(SourceTableFile(source, table),
                                     QDir(folderOf(dbfConnection)).filePath(table + QStringLiteral(".dbf")));
        // This comes last because it changes both the copied file and the field rows.
        AddRowID(dataConnection, dbfConnection, systemNumber, table, tableNumber);
    } catch (...) {
        removeTable(dataConnection, dbfConnection, systemNumber, table, tableNumber);
        throw;
    }
}

void AddRowID(const QString &dataConnection, const QString &dbfConnection, int systemNumber, const QString &table,
              int tableNumber)
{
    const QString tablePath = dbf::existingTablePath(folderOf(dbfConnection), table);
    // The table object is a temporary that is destroyed at the end of this statement, so this
    // function does not hold the file open while the alter statements below change it.
    const std::vector<dbf::Column> columns = dbf::Table(tablePath).columns();
    const db::Connection folder(dbfConnection);
    const int rowKey = dbf::findColumn(columns, QStringLiteral("rowid"));
    if (rowKey >= 0) {
        // The source's column keeps its data under the new name: ROWID might become "临时4711",
        // which leaves RowID free for the system's own keys.
        const QString renamed = temporaryName(columns);
        folder.execute(QStringLiteral("alter table `%1` rename column `%2` to `%3`")
                           .arg(table, columns[std::size_t(rowKey)].name, renamed));
        // The metadata row must follow the rename in the file, or the field would name a column
        // that is now the row key. The title changes with it.
        db::Connection(dataConnection)
            .execute(QStringLiteral("update [TableField] set [Field_Name] = ?, [FieldTitle] = ? where "
                                    "[SystemNumber] = ? and [TableNumber] = ? and LCASE([Field_Name]) = 'rowid'"),
                     {renamed, renamed, systemNumber, tableNumber});
    }
    // The column starts out null in existing records, and writeKeys finds it by this name, so it
    // has to be added first.
    folder.execute(QStringLiteral("alter table `%1` add column `RowID` Integer null").arg(table));
    writeKeys(tablePath, tableNumber);
}

} // namespace SystemImport
