// Summary statements; see CollectSql.h.
#include "formula/CollectSql.h"

#include "platform/db/Connection.h"
#include "platform/db/SqlName.h"
#include "platform/text/AsciiCase.h"
#include "platform/text/QuotedLiterals.h"
#include "store/TIM.h"
#include "store/Unit_Initialize.h"

#include <algorithm>

namespace collect {
namespace {

// Writes a summary as a series of select statements and runs such a series into one table. The
// first statement joins all match tables; the others replace some joins by null tests, one
// statement per combination of match fields. For each statement the select list and grouping, the
// from part and the where pieces are built separately and then put together. They agree because
// they share the same member flags and take table letters from the same sorted list, which has to
// be sorted before the first statement is built. Cutting a text into statements leaves quoted
// literals whole, and the pieces then run in order.
constexpr int mostMatchFieldsCombined = 9;

QString aliasOf(const SummaryChoice &choice, int matchTable)
{
    // Code 98 is "b", as "a" is the main table. The order is that of text, so with tables "10" and
    // "3" table 10 is "b" and table 3 is "c". The number must be in the list, since a missing one
    // would give the main table's letter.
    const qsizetype index = choice.matchTables.indexOf(QString::number(matchTable));
    return QString(QChar(98 + int(index)));
}

QString statisticOpening(Statistic statistic)
{
    switch (statistic) {
    case Statistic::Average: return QStringLiteral("Avg(");
    case Statistic::Maximum: return QStringLiteral("Max(");
    case Statistic::Minimum: return QStringLiteral("Min(");
    case Statistic::Sum: break;
    }
    return QStringLiteral("Sum(");
}

QString joinCondition(const SummaryChoice &choice, const MatchField &match)
{
    return QStringLiteral("(a.") + match.ownField + u'=' + aliasOf(choice, match.matchTable) + u'.' + match.keyField +
           QStringLiteral(") ");
}

// The where pieces of the match fields: the last one's first, then the
// others in their order, each distinct piece once; a member of the
// combination tests its own field for null in place of its join.
QStringList wherePieces(const SummaryChoice &choice, const std::vector<bool> &members)
{
    const auto piece = [&](size_t i) {
        return members[i] ? QStringLiteral("(a.") + choice.matchFields[i].ownField + QStringLiteral(" is null) ")
                          : joinCondition(choice, choice.matchFields[i]);
    };
    QStringList pieces;
    const size_t count = choice.matchFields.size();
    // Without this return, count - 1 below would wrap around, as the type is unsigned.
    if (count == 0)
        return pieces;
    pieces << piece(count - 1);
    // Pieces are compared as finished text, so two match fields with the same own field, table and
    // key field give one join.
    for (size_t i = 0; i + 1 < count; ++i)
        if (!pieces.contains(piece(i)))
            pieces << piece(i);
    return pieces;
}

QString fromPart(const QString &connection, const QString &tableName, const SummaryChoice &choice,
                 const QStringList &tables)
{
    // The select list names the table's columns as "a.<field>", so the
    // table is "a" also when it stands alone.
    if (tables.isEmpty())
        return tableName + QStringLiteral(" As a");
    QStringList parts;
    // The letter comes from the full list of match tables, not from the place in this shorter one,
    // so a table keeps its letter when another drops out and the select list and joins still fit.
    for (const QString &number : tables)
        parts << TIM().GetTableName(connection, Unit_Initialize::CurSystemNumber, number.toInt()) +
                     QStringLiteral(" as ") + aliasOf(choice, number.toInt());
    return tableName + QStringLiteral(" As a,") + parts.join(u',');
}

struct Columns {
    QString select;
    QStringList groups;
};

// Steps of the select list; the match fields of the combination give empty
// texts, and their own fields group the rows.
Columns columnsOf(const SummaryChoice &choice, const std::vector<bool> &members)
{
    Columns columns{choice.countRecords ? QStringLiteral("Select Count(*) 记录数,") : QStringLiteral("Select "), {}};
    if (choice.grouped) {
        for (const QString &field : choice.groupFields) {
            // The own names are stored in lower case, hence the lowering here. A name found among
            // them is taken from "a", even if a match field shows the same name.
            if (choice.ownFields.contains(text::asciiLower(field))) {
                columns.select += QStringLiteral("a.") + field + u',';
                columns.groups << QStringLiteral("a.") + field;
                continue;
            }
            for (size_t i = 0; i < choice.matchFields.size(); ++i) {
                if (!text::equalsIgnoringAsciiCase(choice.matchFields[i].shownField, field))
                    continue;
                if (members[i]) {
                    // The empty text holds the column's place, so the statement has as many
                    // columns, in the same order, as the first one. As a constant it needs no
                    // grouping.
                    columns.select += QStringLiteral("'' ") + field + u',';
                } else {
                    const QString column = aliasOf(choice, choice.matchFields[i].matchTable) + u'.' + field;
                    columns.select += column + u',';
                    columns.groups << column;
                }
            }
        }
    }
    for (const QString &field : choice.summedFields)
        columns.select += statisticOpening(choice.statistic) + QStringLiteral("a.") + field + QStringLiteral(") ") +
                          field + u',';
    // Each column leaves a comma behind and the last one is cut off here, so the choice has to
    // yield at least one column.
    columns.select.chop(1);
    return columns;
}

QString statement(const QString &connection, const QString &tableName, const QString &condition,
                  const SummaryChoice &choice, const std::vector<bool> &members)
{
    // This is also true when there are no match fields at all, as none_of holds for an empty
    // range.
    const bool first = std::none_of(members.begin(), members.end(), [](bool member) { return member; });
    Columns columns = columnsOf(choice, members);
    // A table stays in the from part while a join of it is left.
    QStringList tables;
    for (size_t i = 0; i < choice.matchFields.size(); ++i) {
        const QString number = QString::number(choice.matchFields[i].matchTable);
        // Two match fields may use the same table. It is listed once, and it stays as long as one
        // of them still joins.
        if ((first || !members[i]) && !tables.contains(number))
            tables << number;
    }
    std::sort(tables.begin(), tables.end());
    const QString from = fromPart(connection, tableName, choice, tables);
    QString text = columns.select + QStringLiteral(" From ") + from;
    const QString joins = wherePieces(choice, members).join(QStringLiteral(" and "));
    if (!joins.isEmpty() || !condition.isEmpty()) {
        text += QStringLiteral(" Where ");
        text += joins.isEmpty() ? condition : condition.isEmpty() ? joins : joins + QStringLiteral(" and ") + condition;
    }
    // The own fields of the members are null in the selected rows, so grouping by them splits
    // nothing. It matters when there are no other groups: a total without Group by returns a row
    // even if no row fits.
    if (!first)
        for (size_t i = 0; i < members.size(); ++i)
            if (members[i] && !columns.groups.contains(QStringLiteral("a.") + choice.matchFields[i].ownField))
                columns.groups << QStringLiteral("a.") + choice.matchFields[i].ownField;
    if ((choice.grouped || !first) && !columns.groups.isEmpty())
        text += QStringLiteral(" Group by ") + columns.groups.join(u',');
    return text;
}

// The non-empty combinations of the first match fields, by size and then
// in the order of their digits (1, 2, 12 for two).
std::vector<std::vector<bool>> combinations(size_t count)
{
    // Nine fields give at most 511 combinations and keep each field's number to a single digit,
    // which the ordering below relies on.
    count = std::min<size_t>(count, mostMatchFieldsCombined);
    std::vector<std::pair<QString, std::vector<bool>>> numbered;
    // Mask 0, with no member, is left out because it is the first statement.
    for (unsigned mask = 1; mask < (1u << count); ++mask) {
        QString digits;
        std::vector<bool> members(count, false);
        for (size_t i = 0; i < count; ++i)
            if (mask & (1u << i)) {
                digits += QChar(u'1' + int(i));
                members[i] = true;
            }
        numbered.emplace_back(digits, std::move(members));
    }
    // Counting the mask up gives 1, 2, 12, 3, 13, 23, 123 for three fields; sorting makes it 1, 2,
    // 3, 12, 13, 23, 123.
    std::sort(numbered.begin(), numbered.end(), [](const auto &a, const auto &b) {
        return a.first.size() != b.first.size() ? a.first.size() < b.first.size() : a.first < b.first;
    });
    std::vector<std::vector<bool>> result;
    for (auto &[digits, members] : numbered)
        result.push_back(std::move(members));
    return result;
}

} // namespace

QString BuildCollectSql(const QString &connection, const QString &tableName, const QString &condition,
                        SummaryChoice choice)
{
    // The choice is passed by value, so the caller's lists keep their order. The table letters
    // depend on this sort.
    std::sort(choice.matchTables.begin(), choice.matchTables.end());
    std::sort(choice.ownFields.begin(), choice.ownFields.end());
    QStringList statements{statement(connection, tableName, condition, choice,
                                     std::vector<bool>(choice.matchFields.size(), false))};
    for (std::vector<bool> members : combinations(choice.matchFields.size())) {
        // A combination covers at most nine fields. The fields after these get false and so keep
        // their joins in every statement.
        members.resize(choice.matchFields.size(), false);
        statements << statement(connection, tableName, condition, choice, members);
    }
    return statements.join(u';');
}

QStringList SplitStatements(const QString &text)
{
    // Starting with one empty statement makes last() valid from the outset, and an empty text
    // still yields one entry.
    QStringList statements{QString()};
    for (const text::TextPart &part : text::splitAtLiterals(text)) {
        if (part.literal) {
            statements.last() += part.text;
            continue;
        }
        const QStringList pieces = part.text.split(u';');
        // The first piece continues the statement already begun, perhaps behind a literal; every
        // later piece follows a ";" and opens a new one.
        statements.last() += pieces.front();
        for (qsizetype i = 1; i < pieces.size(); ++i)
            statements << pieces[i];
    }
    return statements;
}

void RunIntoSummaryTable(const QString &dbfConnection, const QString &statements, const QString &summaryName)
{
    const db::Connection folder(dbfConnection);
    const QString table = db::quotedName(summaryName);
    const QStringList parts = SplitStatements(statements);
    // This has to run first, because it makes the table the inserts go into. The inserts name no
    // columns, so they rely on each statement giving the same columns in the same order.
    folder.execute(parts.front() + QStringLiteral(" Into Table ") + table);
    for (qsizetype i = 1; i < parts.size(); ++i)
        folder.execute(QStringLiteral("Insert Into ") + table + u' ' + parts[i]);
}

} // namespace collect
