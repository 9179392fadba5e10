// Building the updatable query's statements; see ADOXQueryStatements.h.
#include "store/ADOXQueryStatements.h"

#include "platform/db/FieldValue.h"
#include "platform/db/SqlName.h"

#include <QStringList>

XQueryStatement insertStatement(const QString &table, const std::vector<XQueryColumnValue> &columns)
{
    XQueryStatement statement;
    if (columns.empty())
        return statement;
    QStringList names;
    QStringList marks;
    // Names, marks and parameters grow together in one loop, which keeps the nth mark bound to the
    // nth value. Columns A and B with 1 and 2 give two quoted names, "?, ?" and the parameters 1,
    // 2.
    for (const XQueryColumnValue &column : columns) {
        names << db::quotedName(column.column);
        marks << QStringLiteral("?");
        statement.parameters.add(column.value);
    }
    // All three texts go into one arg call, which replaces the placeholders in a single pass; with
    // chained calls a name containing "%2" would itself be filled in.
    statement.sql = QStringLiteral("insert into %1 (%2) values (%3)")
                        .arg(db::quotedName(table), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    return statement;
}

XQueryStatement updateStatement(const QString &table, const std::vector<XQueryColumnValue> &columns,
                                const QString &keyColumn, const db::Value &key)
{
    XQueryStatement statement;
    // This returns before the key is added, so the empty statement carries no parameters either.
    if (columns.empty())
        return statement;
    QStringList settings;
    for (const XQueryColumnValue &column : columns) {
        settings << db::quotedName(column.column) + QStringLiteral(" = ?");
        statement.parameters.add(column.value);
    }
    // The key goes in after the settings because its mark stands last in the text: two settings
    // make three marks, bound to the two new values and then the key.
    statement.parameters.add(key);
    statement.sql = QStringLiteral("update %1 set %2 where %3 = ?")
                        .arg(db::quotedName(table), settings.join(QStringLiteral(", ")), db::quotedName(keyColumn));
    return statement;
}

// There is no empty case here, as a delete needs no column values; the caller must pass a key
// column that exists, which checkProperties ensures for BuildDeleteSql.
XQueryStatement deleteStatement(const QString &table, const QString &keyColumn, const db::Value &key)
{
    XQueryStatement statement;
    statement.parameters.add(key);
    statement.sql = QStringLiteral("delete from %1 where %2 = ?").arg(db::quotedName(table), db::quotedName(keyColumn));
    return statement;
}

bool takesPartInStatements(db::FieldKind kind)
{
    using db::FieldKind;
    // AutoInc counts as a writable kind, and an insert drops such a field just when it is empty.
    // With no default label, a compiler can warn when a new kind is not listed here.
    switch (kind) {
    case FieldKind::String:
    case FieldKind::SmallInt:
    case FieldKind::Integer:
    case FieldKind::Word:
    case FieldKind::Boolean:
    case FieldKind::Float:
    case FieldKind::Currency:
    case FieldKind::BCD:
    case FieldKind::Date:
    case FieldKind::Time:
    case FieldKind::DateTime:
    case FieldKind::AutoInc:
    case FieldKind::Memo:
    case FieldKind::FixedChar:
    case FieldKind::WideString:
    case FieldKind::LargeInt:
    case FieldKind::Guid:
        return true;
    case FieldKind::Unknown:
    case FieldKind::Blob:
    case FieldKind::Graphic:
    case FieldKind::Bytes:
        return false;
    }
    // A value outside the listed kinds stays out of the statements.
    return false;
}

// Comparing texts lets values of different types match when they read the same. Both the search
// for changed fields and the matching of change list entries by key rest on this.
bool sameValue(const db::Value &a, const db::Value &b) { return db::valueText(a) == db::valueText(b); }
