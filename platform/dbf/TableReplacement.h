// Puts new files in place of a table's files (create, pack, rewrite) so
// that a stop at any moment leaves either the old table or the new one.
//
// The new files are written beside the old ones under hidden names. commit
// makes them durable, writes a marker file under a draft name, syncs it and
// renames it into place (from then on the new table wins), renames the new
// files over the old ones, removes an old memo file that the new table no
// longer needs, and removes the marker. Opening a table finishes a
// replacement that stopped after its marker and discards the new files of
// one that stopped before it; a marker that is not whole (an older writer
// made it in place and stopped before its text) counts as not there.
#pragma once

#include "platform/dbf/TableLock.h"

#include <QString>

namespace dbf {

class TableReplacement {
public:
    // The caller holds the table's lock exclusively until commit returns.
    explicit TableReplacement(const QString &tablePath);
    ~TableReplacement(); // discards the new files unless committed
    TableReplacement(const TableReplacement &) = delete;
    TableReplacement &operator=(const TableReplacement &) = delete;

    const QString &newTablePath() const { return newTable; }
    const QString &newMemoPath() const { return newMemo; }

    // withMemo: the new table has a memo file at newMemoPath().
    void commit(bool withMemo);

private:
    QString tablePath;
    QString newTable;
    QString newMemo;
    bool committed = false;
};

// Completes or discards what a stopped replacement left; takes the table's
// lock itself when there is anything to do.
void finishInterruptedReplacement(const QString &tablePath, TableState &state);

} // namespace dbf
