// The statements that the updatable query writes for one changed row: an
// insert, an update or a delete on one table, identified by one key column.
//
// Promises: every value is a bound parameter ("?", in the order the values
// are given, the key last), never part of the text; every table and column
// name is a quoted identifier (platform/db/SqlName.h), so a name that could
// break out of its quotes is refused with db::Error instead. An insert or
// update without columns is no statement (the empty one).
#pragma once

#include "platform/db/FieldKind.h"
#include "platform/db/Parameters.h"
#include "platform/db/Value.h"

#include <QString>
#include <vector>

struct XQueryStatement {
    QString sql;
    db::Parameters parameters;

    bool isEmpty() const { return sql.isEmpty(); }
};

struct XQueryColumnValue {
    QString column;
    db::Value value;
};

XQueryStatement insertStatement(const QString &table, const std::vector<XQueryColumnValue> &columns);
XQueryStatement updateStatement(const QString &table, const std::vector<XQueryColumnValue> &columns,
                                const QString &keyColumn, const db::Value &key);
XQueryStatement deleteStatement(const QString &table, const QString &keyColumn, const db::Value &key);

// Fields of these kinds take part in generated statements (when they are
// columns of the table); pictures, blobs and bytes never do.
bool takesPartInStatements(db::FieldKind kind);

// Two values count as the same when their texts are equal, a null value
// counting as an empty text.
bool sameValue(const db::Value &a, const db::Value &b);
