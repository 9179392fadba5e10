// The metadata rows of one data table, saved so that a change that fails
// half way can put them back.
//
// The store has no transactions to offer, so the designer saves every row
// that a change of the table may touch before it writes, and restores them
// if anything later fails: the table's rows are deleted and the saved rows
// inserted again in their order, with every column as read (counters and
// positions included), so a restored row is the row it was.
#pragma once

#include "platform/db/ResultSet.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace tabledesign {

class MetadataSnapshot {
public:
    // The rows of the table (SystemNumber, TableNumber) in each of tables.
    MetadataSnapshot(QString connection, int systemNumber, int tableNumber, const QStringList &tables);

    // Puts the saved rows back, each table on its own so that one that
    // cannot be restored does not keep the others; the failure being
    // undone is the one the caller reports, so restoring never raises.
    void restore() const noexcept;

private:
    struct SavedTable {
        QString name;
        db::ResultSet rows;
    };
    QString connection;
    int systemNumber;
    int tableNumber;
    std::vector<SavedTable> saved;
};

} // namespace tabledesign
