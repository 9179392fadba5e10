// Where the batch copier's rows go: one sink per kind of destination, each
// made ready (its table or file prepared) by the function that makes it.
// The table destinations are declared here; the text and workbook files
// keep theirs beside the transfers that use them.
//
// A sink takes the copied values of one source row at a time, in the
// destination's column order, and finish() makes everything durable; a sink
// dropped without finish() may leave a partly written table (never a partly
// written text or workbook file, which replace the file of their name only
// when they finish).
#pragma once

#include "platform/db/Value.h"

#include <QString>
#include <memory>
#include <vector>

namespace db {
class DataSet;
} // namespace db

class BatchMoveSink {
public:
    virtual ~BatchMoveSink() = default;
    virtual void add(const std::vector<db::Value> &row) = 0;
    virtual void finish() = 0;
};

// A column of a new destination table: its name, its type as a create
// statement writes it, and whether the source field may hold nulls.
struct DestinationColumn {
    QString name;
    QString type;
    bool nullable = true;
};

// A new free table of these columns in the folder that the connection
// string names, replacing the table of that name when `replace` is set. The
// definition is tried under a scratch name first, so a definition the
// engine refuses never costs the old table (BatchMoveFreeTable.cpp).
std::unique_ptr<BatchMoveSink> newFreeTable(const QString &connectionString, const QString &table,
                                            const std::vector<DestinationColumn> &columns, bool replace);

// The same for a dBase table; its definition is checked before the old
// table is dropped (BatchMoveDbase.cpp).
std::unique_ptr<BatchMoveSink> newDbaseTable(const QString &connectionString, const QString &table,
                                             const std::vector<DestinationColumn> &columns, bool replace);

// Rows appended to an open data set and posted one by one, its counter
// fields left to the store (BatchMoveAppend.cpp).
std::unique_ptr<BatchMoveSink> appendingTo(db::DataSet &destination);
