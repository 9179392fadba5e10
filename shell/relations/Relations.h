// Relations between data tables at work: while a master table is edited in
// the main grid, the rows of its detail table follow it. The key pairs of
// the master's first detail table say which detail row belongs to the
// current master row; the master's first cascade rule says how that row's
// target field follows the master's value field.
//
// Promises:
// - Only the master's first detail table is worked on, and only the key
//   pairs that name it form the key. A cascade rule that names another
//   detail table, a key or value field that either table lacks, or a key of
//   a kind that cannot be compared (a picture) changes nothing: a row is
//   never changed unless it belongs to the master row.
// - A cascade applies whole or not at all: when any step fails, the detail
//   row is left as it was (a new row is dropped) and the error propagates
//   to the command that asked for it.
// - The detail table holds its changes until the master is saved
//   (SaveChanges) and drops them when it is closed or opened again, so the
//   detail never keeps what the master discards.
// - A change of a master value moves the detail by the difference to the
//   value last carried into it for that master row (the stored value the
//   first time), so editing a value twice before a save counts once.
//
// Main thread only.
#pragma once

#include "platform/db/Table.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <unordered_map>
#include <vector>

namespace Relations {

enum class Mode {
    Insert = 0, // a row was appended or inserted in the master
    Update = 1, // a field of the current master row changed
    Delete = 2, // the current master row is about to be deleted
};

// The numbers of one TableInput fill rule of the detail table; the target
// is the detail table's field FieldNumber.
struct FillRule {
    bool IsFillOther = false;
    int TRelationFieldID = 0;
    int SRelationFieldID = 0;
    int FillFieldID = 0;
    int OtherTableID = 0;
    int RelationFieldID = 0;
    int FieldNumber = 0;
};

// The window's own routines that the cascade runs on a detail row; each
// leaves the row in edit or insert state.
struct DetailRoutines {
    std::function<qint32()> RandomRowID;
    // Numbers the new detail row in append mode: one largest present value
    // (as text, empty when the table has no rows) per field number.
    std::function<void(db::DataSet &detail, qint32 detailTable, const QStringList &largestValues,
                       const std::vector<int> &fieldNumbers)>
        ApplyAutoNumbers;
    // Field names of the rule are those of the detail table detailTable.
    std::function<void(db::DataSet &detail, qint32 detailTable, const FillRule &rule)> FillFromOtherTable;
};

// The detail table of the shown master table (the window's
// Relating_ADOTable). It is a table over the free-table folder whose
// changes wait in its batch.
class RelatingDetail : public db::Table {
public:
    RelatingDetail();

    // Closes, then opens on the detail table of the master's first relation
    // row when that row has AutoInsert on; stays closed otherwise. Whatever
    // was pending is dropped.
    void OpenFor(const QString &dataConnection, const QString &dbfConnection, qint32 systemNumber,
                 qint32 masterTable);
    // The table number of the detail table it was opened on; 0 while closed.
    qint32 DetailTableNumber() const { return detailTable; }

    bool HasPendingChanges() const;
    // Posts a pending edit and writes every pending change. A change the
    // store refuses stays pending with the ones after it, and the error
    // propagates.
    void SaveChanges();

private:
    friend void ApplyRelations(Mode, const QString &, qint32, qint32, db::DataSet &, RelatingDetail &,
                               const DetailRoutines &);

    qint32 detailTable = 0;
    // Per master RowID: the master value carried into the detail last.
    std::unordered_map<qint32, double> carried;
};

// Applies the master's relations to its detail table for the current row
// of master (the grid's data set, which is not moved). dataConnection and
// systemNumber name the open system's metadata store, masterTable the
// master's table number. Without a relation, with AutoInsert off, with an
// empty key value, without a cascade rule or with the detail closed,
// nothing in the detail changes.
void ApplyRelations(Mode mode, const QString &dataConnection, qint32 systemNumber, qint32 masterTable,
                    db::DataSet &master, RelatingDetail &detail, const DetailRoutines &routines);

} // namespace Relations
