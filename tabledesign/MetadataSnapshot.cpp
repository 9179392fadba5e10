// Saving and restoring a table's metadata rows; see MetadataSnapshot.h.
#include "tabledesign/MetadataSnapshot.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"

#include <utility>

namespace tabledesign {

// Copies one table's rows out of several metadata tables when constructed and writes them back on
// request. The constructor queries at once, so the snapshot must be made before the first write,
// and a query that fails raises to the caller. restore works from the saved rows alone and opens a
// connection of its own for each table.
MetadataSnapshot::MetadataSnapshot(QString connection, int systemNumber, int tableNumber, const QStringList &tables)
    : connection(std::move(connection)), systemNumber(systemNumber), tableNumber(tableNumber)
{
    const db::Connection store(this->connection);
    for (const QString &table : tables) {
        saved.push_back({table, store.query(QStringLiteral("select * from [%1] where [SystemNumber] = ? and "
                                                           "[TableNumber] = ?")
                                                .arg(table),
                                            {systemNumber, tableNumber})});
    }
}

void MetadataSnapshot::restore() const noexcept
{
    for (const SavedTable &table : saved) {
        try {
            // Opened inside the try, so failing to connect also counts as this table's failure and
            // stays quiet.
            const db::Connection store(connection);
            // Runs even when no rows were saved, which removes rows the failed change had added.
            store.execute(QStringLiteral("delete from [%1] where [SystemNumber] = ? and [TableNumber] = ?")
                              .arg(table.name),
                          {systemNumber, tableNumber});
            QStringList columns;
            QStringList marks;
            // Names and values pair by position: saved fields A and B give ([A], [B]) values (?,
            // ?).
            for (const db::FieldDef &field : table.rows.fields) {
                columns << u'[' + field.name + u']';
                marks << QStringLiteral("?");
            }
            const QString insert = QStringLiteral("insert into [%1] (%2) values (%3)")
                                       .arg(table.name, columns.join(QStringLiteral(", ")),
                                            marks.join(QStringLiteral(", ")));
            for (const auto &row : table.rows.rows) {
                db::Parameters values;
                for (const db::Value &value : row)
                    values.add(value);
                store.execute(insert, values);
            }
        } catch (const std::exception &) {
        }
    }
}

} // namespace tabledesign
