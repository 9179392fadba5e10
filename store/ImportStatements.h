// The one statement a data import runs on the shown table: an insert from
// the staging table (append) or an update from it (update), with the
// conditions and relations the user chose.
//
// Promises:
// - Every name is a quoted identifier: the shown table's and its columns'
//   (as the user chose them from its own columns), the staging table's and
//   its positional columns (ImportStaging.h). No source name appears.
// - Every value (a condition's content, a column's default) is a bound
//   parameter, in the order the "?" stand in the text.
// - Conditions join in list order by their connectors; the last row's
//   connector is not used, and "and" binds more tightly than "or" (the
//   engine's own precedence).
#pragma once

#include "platform/db/FieldKind.h"
#include "platform/db/Parameters.h"
#include "platform/db/Value.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace ImportStatements {

// A column of the shown table that an import writes: from the staging
// column of the source position, or its default when it has none (-1).
struct TargetColumn {
    QString name;
    db::FieldKind kind = db::FieldKind::Unknown;
    int sourcePosition = -1;
};

// One row of the condition list: the staging column of the source position
// compared with the content, read as a value of that column's kind.
struct Condition {
    int sourcePosition = 0;
    db::FieldKind kind = db::FieldKind::Unknown;
    QString op;
    QString content;
    QString connector;
};

// A pair of the relation grid: the shown table's column equals the staging
// column of the source position.
struct Relation {
    QString target;
    int sourcePosition = 0;
};

struct Statement {
    QString sql;
    db::Parameters values;
};

// The comparisons and connectors the condition list offers, first the default.
const QStringList &operators();
const QStringList &connectors();

// The content read as a value of the kind; none when it does not read as
// one (a number for numeric columns, a date for date columns...), or the
// kind cannot be compared at all.
std::optional<db::Value> conditionValue(db::FieldKind kind, const QString &content);

// What a selected column without source gets in every appended row: a
// blank for texts and memos, 0 for numbers, true for logicals, today for
// dates; null for a picture.
db::Value defaultValue(db::FieldKind kind);

// "(`a`, `b`, `RowID`)": the written columns, then the key.
QString BuildInsertHead(const std::vector<TargetColumn> &columns);
// The values matching BuildInsertHead, read from the staging table.
QString BuildSelectList(const std::vector<TargetColumn> &columns, const QString &staging, db::Parameters &values);
// The conditions on the staging table; empty for none.
QString SetQuery(const std::vector<Condition> &conditions, const QString &staging, db::Parameters &values);

Statement appendStatement(const QString &target, const QString &staging, const std::vector<TargetColumn> &columns,
                          const std::vector<Condition> &conditions);
// Sets the columns that have a source; an empty text when none has one.
Statement updateStatement(const QString &target, const QString &staging, const std::vector<TargetColumn> &columns,
                          const std::vector<Relation> &relations, const std::vector<Condition> &conditions);

} // namespace ImportStatements
