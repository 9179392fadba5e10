// The sources of pick-list items; see PickListSources.h.
#include "shell/tables/PickListSources.h"

#include "platform/db/Connection.h"
#include "platform/db/DataSet.h"
#include "platform/db/SqlName.h"
#include "shell/query/FieldTableSortOrder.h"
#include "store/TIM.h"
#include "store/Unit_Initialize.h"

#include <QRegularExpression>

#include <optional>
#include <vector>

namespace PickListSources {

namespace {

// Takes the first column only, in the order of the rows, and keeps duplicates.
QStringList columnValues(const db::ResultSet &result)
{
    QStringList values;
    for (const std::vector<db::Value> &row : result.rows)
        values << row.at(0).toString();
    return values;
}

// The field pointer belongs to the data set passed in, so a pair must not outlive that data set or
// be kept across a change of its fields.
struct OwnerPair {
    QString ownerField;
    const db::Field *currentField;
};

// The pairs of a stored field-table condition; none when the text is not a
// list of pairs of the owner table and the current table's fields.
std::optional<std::vector<OwnerPair>> ownerPairs(const QString &condition, qint32 ownerTable,
                                                 const db::DataSet &current)
{
    using namespace Unit_Initialize;
    // "[3.2]=[5.7];" captures 3, 2, 5 and 7: owner table, owner field, current table, current
    // field. The closing semicolon is required, for the last pair too.
    static const QRegularExpression pair(QStringLiteral(R"(\[(-?\d+)\.(-?\d+)\]=\[(-?\d+)\.(-?\d+)\];)"));
    std::vector<OwnerPair> pairs;
    qsizetype position = 0;
    while (position < condition.size()) {
        // Anchoring makes each pair start exactly where the previous one ended. Without it the
        // search would skip over stray text, and a malformed condition would pass with some of its
        // restrictions lost.
        const QRegularExpressionMatch match =
            pair.match(condition, position, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
        // The sides are not interchangeable: with owner table 3 and current table 5,
        // "[5.7]=[3.2];" is rejected.
        if (!match.hasMatch() || match.captured(1).toInt() != ownerTable ||
            match.captured(3).toInt() != CurTableNumber)
            return std::nullopt;
        const QString ownerField = IM->GetFieldName(DataConnStr, CurSystemNumber, ownerTable, match.captured(2).toInt());
        const db::Field *currentField =
            current.findField(IM->GetFieldName(DataConnStr, CurSystemNumber, CurTableNumber, match.captured(4).toInt()));
        // One field that is gone voids the whole condition, since dropping just its pair would let
        // more owner rows through.
        if (ownerField.isEmpty() || !currentField)
            return std::nullopt;
        pairs.push_back({ownerField, currentField});
        position = match.capturedEnd();
    }
    // An empty condition skips the loop and returns an empty list, which means no restriction.
    // That differs from nullopt, which means an unusable condition.
    return pairs;
}

// The owner rows' comparisons of the pairs, with their values bound.
QStringList ownerComparisons(const std::vector<OwnerPair> &pairs, db::Parameters &values)
{
    // Values are added in the same order as their placeholders, which is what ties each value to
    // its comparison. The "o." prefix obliges the calling statement to give the owner table the
    // alias o.
    QStringList comparisons;
    for (const OwnerPair &ownerPair : pairs) {
        comparisons << QStringLiteral("o.%1 = ?").arg(db::quotedName(ownerPair.ownerField));
        values.add(ownerPair.currentField->value());
    }
    return comparisons;
}

} // namespace

QStringList EnumerationItems(const QString &value)
{
    // "a|b|" splits into "a", "b" and an empty piece, which is dropped; "a||b" keeps its empty
    // middle item. An empty text splits into one empty piece, so last() has an element to look at
    // and the result is an empty list.
    QStringList items = value.split(u'|');
    if (items.last().isEmpty())
        items.removeLast();
    return items;
}

QStringList TableValues(int tableNumber, int fieldNumber)
{
    using namespace Unit_Initialize;
    const QString table = IM->GetTableName(DataConnStr, CurSystemNumber, tableNumber);
    const QString field = IM->GetFieldName(DataConnStr, CurSystemNumber, tableNumber, fieldNumber);
    if (table.isEmpty() || field.isEmpty())
        return {};
    QString sql = QStringLiteral("select %1 from %2").arg(db::quotedName(field), db::quotedName(table));
    // The clause comes without its "order by"; when it is empty the keyword must be left out as
    // well, or the statement would be malformed.
    const QString order = IM->BuildSortClause(DataConnStr, tableNumber);
    if (!order.isEmpty())
        sql += QStringLiteral(" order by ") + order;
    return columnValues(db::Connection(DbfConnStr).query(sql));
}

QStringList FieldTableValues(const FieldTableSource &source, const db::DataSet &current, OwnerRows which)
{
    using namespace Unit_Initialize;
    const int memoTable = source.memoTableNumber;
    // The field table's number leads to its owner table and owner field, and only these two
    // together with the sub-field number identify the sub-field's name.
    const QString memoName = IM->GetMemoTableName(DataConnStr, CurSystemNumber, memoTable);
    const qint32 ownerTable = IM->GetMemoTableOwnerTable(DataConnStr, CurSystemNumber, memoTable);
    const int ownerField = IM->GetMemoTableOwnerField(DataConnStr, CurSystemNumber, memoTable);
    const QString subField =
        IM->GetMemoFieldName(DataConnStr, CurSystemNumber, ownerTable, ownerField, source.subFieldNumber);
    const QString ownerName = IM->GetTableName(DataConnStr, CurSystemNumber, ownerTable);
    const std::optional<std::vector<OwnerPair>> pairs = ownerPairs(source.condition, ownerTable, current);
    // The pairs hold only field pointers so far. Values of the current row are read further down,
    // after this test has ruled out a data set that is not active.
    if (memoName.isEmpty() || subField.isEmpty() || ownerName.isEmpty() || !pairs || !current.isActive())
        return {};
    const db::Connection tables(DbfConnStr);
    db::Parameters values;
    // This case takes two queries: the first finds the owner row's key, the second reads the
    // field-table rows that carry that key. Without pairs the owner is simply the first row the
    // table returns.
    if (which == OwnerRows::First) {
        QString owner = QStringLiteral("select o.`RowID` from %1 o").arg(db::quotedName(ownerName));
        if (!pairs->empty())
            owner += QStringLiteral(" where ") + ownerComparisons(*pairs, values).join(QStringLiteral(" and "));
        const db::ResultSet owners = tables.query(owner, values);
        if (owners.rows.empty())
            return {};
        QString sql = QStringLiteral("select %1 from %2 where `FieldRowID` = ?")
                          .arg(db::quotedName(subField), db::quotedName(memoName));
        // The remembered order is looked up by owner table and owner field, not by the field
        // table's own number.
        const QString order = FieldTableSortOrder::OrderClause(
            FieldTableSortOrder::Read({DataConnStr, CurSystemNumber, ownerTable, ownerField}));
        if (!order.isEmpty())
            sql += QStringLiteral(" order by ") + order;
        return columnValues(tables.query(sql, {owners.rows.front().at(0)}));
    }
    // With no pairs the join would end in a dangling "and", so the field table is read alone. This
    // also lists rows whose owner row no longer exists, which the join below would leave out.
    if (pairs->empty())
        return columnValues(
            tables.query(QStringLiteral("select %1 from %2").arg(db::quotedName(subField), db::quotedName(memoName))));
    // A field-table row hangs on its owner row by the owner's row key.
    const QString sql = QStringLiteral("select m.%1 from %2 m, %3 o where m.`FieldRowID` = o.`RowID`")
                            .arg(db::quotedName(subField), db::quotedName(memoName), db::quotedName(ownerName));
    // This call fills `values` as well as building the text, so it has to be finished before the
    // query receives them. Two pairs add two comparisons, both of which an owner row must meet.
    const QStringList comparisons = ownerComparisons(*pairs, values);
    return columnValues(tables.query(sql + QStringLiteral(" and ") + comparisons.join(QStringLiteral(" and ")), values));
}

} // namespace PickListSources
