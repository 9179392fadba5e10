// The statements of a data import; see ImportStatements.h.
#include "store/ImportStatements.h"

#include "platform/db/Error.h"
#include "platform/db/FieldValue.h"
#include "platform/db/SqlName.h"
#include "store/ImportStaging.h"

#include <QDate>
#include <QDateTime>

namespace ImportStatements {
namespace {

// The table name is put in front because the shown table may have a column called C1 too, and an
// update names both tables.
QString stagingColumn(const QString &staging, int position)
{
    return db::quotedName(staging) + u'.' + db::quotedName(ImportStaging::columnName(position));
}

} // namespace

// This is also the list SetQuery checks against, so an operator added here can go straight into
// the statement text.
const QStringList &operators()
{
    static const QStringList list{QStringLiteral("="),  QStringLiteral("<>"), QStringLiteral(">"),
                                  QStringLiteral("<"),  QStringLiteral(">="), QStringLiteral("<=")};
    return list;
}

const QStringList &connectors()
{
    static const QStringList list{QStringLiteral("And"), QStringLiteral("Or")};
    return list;
}

std::optional<db::Value> conditionValue(db::FieldKind kind, const QString &content)
{
    // These kinds are turned away before parsing, as their content cannot be compared with typed
    // text.
    if (db::categoryOf(kind) == db::FieldCategory::Binary || db::categoryOf(kind) == db::FieldCategory::Other)
        return std::nullopt;
    try {
        db::Value value = db::parseFieldText(kind, content, QString());
        // Content that parses to null counts as unreadable, since an SQL comparison with null is
        // never true and the condition would match no row.
        if (db::isNull(value))
            return std::nullopt;
        return value;
    } catch (const db::Error &) {
        return std::nullopt;
    }
}

db::Value defaultValue(db::FieldKind kind)
{
    switch (db::categoryOf(kind)) {
    case db::FieldCategory::Text:
    case db::FieldCategory::Memo: return QStringLiteral(" ");
    case db::FieldCategory::Numeric: return qint64(0);
    case db::FieldCategory::Logical: return true;
    case db::FieldCategory::Date: return QDate::currentDate();
    // Midnight, so that all rows appended on one day get the same value.
    case db::FieldCategory::DateTime: return QDateTime(QDate::currentDate(), QTime(0, 0));
    default: return {};
    }
}

QString BuildInsertHead(const std::vector<TargetColumn> &columns)
{
    QStringList names;
    for (const TargetColumn &column : columns)
        names << db::quotedName(column.name);
    // The key goes last here and in BuildSelectList, and both walk the columns in the same order;
    // an insert pairs names and values by position alone, so the two must change together.
    names << db::quotedName(ImportStaging::keyColumn);
    return u'(' + names.join(QStringLiteral(", ")) + u')';
}

// For a column with source position 0 and a numeric one without source, staging table Temp gives
// "`Temp`.`C1`, ?, `Temp`.`RowID`" with 0 added to the values.
QString BuildSelectList(const std::vector<TargetColumn> &columns, const QString &staging, db::Parameters &values)
{
    QStringList items;
    for (const TargetColumn &column : columns) {
        if (column.sourcePosition >= 0) {
            items << stagingColumn(staging, column.sourcePosition);
            continue;
        }
        const db::Value value = defaultValue(column.kind);
        // A null is written as a word and adds no parameter, which keeps the count of "?" equal to
        // the count of values.
        if (db::isNull(value)) {
            items << QStringLiteral("null");
        } else {
            items << QStringLiteral("?");
            values.add(value);
        }
    }
    // Needs a staging table filled with a key drawer; without one it has no RowID column.
    items << db::quotedName(staging) + u'.' + db::quotedName(ImportStaging::keyColumn);
    return items.join(QStringLiteral(", "));
}

QString SetQuery(const std::vector<Condition> &conditions, const QString &staging, db::Parameters &values)
{
    QString text;
    for (size_t i = 0; i < conditions.size(); ++i) {
        const Condition &condition = conditions[i];
        // The operator is the one piece of a condition that enters the text as it stands, so it
        // must be one of the listed ones.
        if (!operators().contains(condition.op))
            throw db::Error(QStringLiteral("查询条件“%1”不能使用，请检查！").arg(condition.op));
        const std::optional<db::Value> value = conditionValue(condition.kind, condition.content);
        if (!value)
            throw db::Error(QStringLiteral("查询内容“%1”与字段的类型不符，请检查！").arg(condition.content));
        // The connector between two conditions is the earlier row's. "Or" on row one gives
        // "`Temp`.`C1` > ? or `Temp`.`C2` = ?"; anything else, an empty connector included, joins
        // with "and".
        if (i > 0)
            text += conditions[i - 1].connector.compare(QLatin1String("or"), Qt::CaseInsensitive) == 0
                ? QStringLiteral(" or ")
                : QStringLiteral(" and ");
        text += stagingColumn(staging, condition.sourcePosition) + u' ' + condition.op + QStringLiteral(" ?");
        values.add(*value);
    }
    return text;
}

Statement appendStatement(const QString &target, const QString &staging, const std::vector<TargetColumn> &columns,
                          const std::vector<Condition> &conditions)
{
    Statement statement;
    statement.sql = QStringLiteral("insert into ") + db::quotedName(target) + u' ' + BuildInsertHead(columns)
        + QStringLiteral(" select ") + BuildSelectList(columns, staging, statement.values)
        + QStringLiteral(" from ") + db::quotedName(staging);
    // Must come after the select list is built: its "?" stand earlier in the text, so its defaults
    // have to be added to the values first.
    const QString where = SetQuery(conditions, staging, statement.values);
    if (!where.isEmpty())
        statement.sql += QStringLiteral(" where ") + where;
    return statement;
}

Statement updateStatement(const QString &target, const QString &staging, const std::vector<TargetColumn> &columns,
                          const std::vector<Relation> &relations, const std::vector<Condition> &conditions)
{
    QStringList assignments;
    // Columns without a source are passed over, so an update leaves their present values alone,
    // whereas an append gives them defaults.
    for (const TargetColumn &column : columns)
        if (column.sourcePosition >= 0)
            assignments << db::quotedName(column.name) + QStringLiteral(" = ")
                    + stagingColumn(staging, column.sourcePosition);
    Statement statement;
    // Returns before the conditions are read, so a faulty condition is not reported in this case.
    // The caller has to test for the empty text before running it.
    if (assignments.isEmpty())
        return statement;
    QStringList parts;
    for (const Relation &relation : relations)
        parts << db::quotedName(target) + u'.' + db::quotedName(relation.target) + QStringLiteral(" = ")
                + stagingColumn(staging, relation.sourcePosition);
    const QString where = SetQuery(conditions, staging, statement.values);
    // The brackets keep an "or" among the conditions from escaping the relations: without them "r
    // and a or b" would mean "(r and a) or b" and update rows that the relation does not match.
    if (!where.isEmpty())
        parts << u'(' + where + u')';
    statement.sql = QStringLiteral("update ") + db::quotedName(target) + QStringLiteral(" set ")
        + assignments.join(QStringLiteral(", ")) + QStringLiteral(" from ") + db::quotedName(staging);
    // With neither relations nor conditions the statement gets no where clause, and nothing then
    // ties the target's rows to particular staging rows.
    if (!parts.isEmpty())
        statement.sql += QStringLiteral(" where ") + parts.join(QStringLiteral(" and "));
    return statement;
}

} // namespace ImportStatements
