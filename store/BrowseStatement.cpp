// The browse statement's text; see BrowseStatement.h.
#include "store/BrowseStatement.h"

#include "platform/db/Error.h"
#include "store/Unit_FunctionText.h"

#include <QStringList>
#include <algorithm>

namespace browse {
namespace {

// The distinct match tables in the order of their alias letters.
std::vector<int> aliasedTables(const std::vector<MatchColumn> &matches)
{
    // Match fields that share a match table share one entry, and so one alias letter and one place
    // in the from-list.
    std::vector<int> tables;
    for (const MatchColumn &match : matches) {
        if (std::find(tables.begin(), tables.end(), match.matchTable) == tables.end())
            tables.push_back(match.matchTable);
    }
    // As texts, not as numbers: "12" takes "b" before "9" takes "c".
    std::stable_sort(tables.begin(), tables.end(), [](int a, int b) {
        return QString::number(a).compare(QString::number(b), Qt::CaseInsensitive) < 0;
    });
    return tables;
}

// Writes the selects of one union. The from-list is built once and shared; between selects only
// the opening word and the set of empty positions change. It needs at least one match column,
// otherwise the from-list would end in a comma, so browseStatement handles the empty case before
// making one.
class Builder {
public:
    Builder(const QString &table, const std::vector<MatchColumn> &matches, bool useCondition, const QString &condition)
        : matches(matches), tables(aliasedTables(matches)), useCondition(useCondition), condition(condition)
    {
        QStringList aliased;
        for (const int number : tables)
            aliased << nameOf(number) + QStringLiteral(" as ") + letterOf(number);
        // With table T and match tables M and N this gives "T As a,M as b,N as c".
        fromList = table + QStringLiteral(" As a,") + aliased.join(u',');
    }

    // One select; the match fields at the (1-based) positions in `empty`
    // are taken as empty instead of joined.
    QString select(const QString &start, const QString &empty) const
    {
        QStringList items;
        QString conditions;
        for (std::size_t index = 0; index < matches.size(); ++index) {
            // Positions are single digits: index 0 is looked up as "1", index 8 as "9". A tenth
            // field would have no digit, which is one reason for the maximum of nine.
            const bool isEmpty = empty.contains(QChar(char16_t(u'1' + index)));
            items << item(matches[index], isEmpty);
            const QString test = isEmpty ? QStringLiteral("(a.") + matches[index].field + QStringLiteral(" is null)")
                                         : join(matches[index]);
            // Two match fields can give the same test, for instance when one code shows two
            // columns of a match table; it is written once. The closing parenthesis is part of the
            // searched text, so "(a.F=b.C) " is not mistaken for "(a.F=b.C2) ".
            if (!conditions.contains(test))
                conditions += (conditions.isEmpty() ? QString() : QStringLiteral(" and ")) + test;
        }
        // There is at least one match column, so a test already stands before this "and".
        if (useCondition)
            conditions += QStringLiteral(" and ") + condition;
        return start + items.join(u',') + QStringLiteral(" From ") + fromList + QStringLiteral(" Where ")
            + conditions;
    }

private:
    QChar letterOf(int number) const
    {
        // The browsed table holds "a", so the first match table gets "b"; nine match fields reach
        // "j" at most. The number must come from `tables`.
        const auto at = std::find(tables.begin(), tables.end(), number) - tables.begin();
        return QChar(char16_t(u'b' + at));
    }

    QString nameOf(int number) const
    {
        // The search cannot run off the end, because `tables` was collected from these same
        // matches. The first match with the number supplies the name.
        return std::find_if(matches.begin(), matches.end(),
                            [number](const MatchColumn &match) { return match.matchTable == number; })
            ->matchName;
    }

    QString item(const MatchColumn &match, bool isEmpty) const
    {
        // The empty text keeps the column's place, since the selects of a union must have the same
        // number of columns in the same order.
        if (isEmpty)
            return QStringLiteral("''") + QStringLiteral(" as ") + match.shownField;
        const QString shown = letterOf(match.matchTable) + u'.' + match.shownField;
        // With field Code and shown field Name in table "b", "0" gives "b.Name" and another value
        // gives "a.Code+b.Name as Name".
        if (match.replaceF != u'0')
            return QStringLiteral("a.") + match.field + u'+' + shown + QStringLiteral(" as ") + match.shownField;
        return shown;
    }

    QString join(const MatchColumn &match) const
    {
        // The space after the parenthesis belongs to the fixed text.
        return QStringLiteral("(a.") + match.field + u'=' + letterOf(match.matchTable) + u'.'
            + match.comparedField + QStringLiteral(") ");
    }

    // Held by reference, so the caller's vector must outlive the builder.
    const std::vector<MatchColumn> &matches;
    const std::vector<int> tables;
    const bool useCondition;
    const QString condition;
    QString fromList;
};

} // namespace

QString browseStatement(const QString &table, const std::vector<MatchColumn> &matches, bool useCondition,
                        const QString &condition)
{
    if (matches.empty()) {
        QString statement = QStringLiteral("Select *") + QStringLiteral(" From ") + table;
        if (useCondition)
            statement += QStringLiteral(" Where ") + condition;
        return statement;
    }
    if (matches.size() > std::size_t(maximumMatchColumns))
        throw db::Error(QStringLiteral("数据表“%1”的匹配字段多于%2个，无法显示。").arg(table).arg(maximumMatchColumns));

    const Builder builder(table, matches, useCondition, condition);
    // Every non-empty subset of the match fields, by size and then in the
    // order of the positions chosen: "1", "2", ..., "12", "13", ...
    const QString positions = QStringLiteral("123456789").left(qsizetype(matches.size()));
    QString subsets;
    // Three match fields give "1", "2", "3", then "12", "13", "23", then "123". With the plain
    // join in front that makes 8 selects, and nine fields make 512.
    for (int size = 1; size <= int(matches.size()); ++size)
        Unit_Function::BuildCombinations(positions, size, 1, subsets, 1);
    QStringList selects{builder.select(QStringLiteral("Select a.*,"), QString())};
    // The list holds one select when the first subset comes, so that subset also gets the capital
    // "Select" and later ones get "select". Skipping empty parts matters, because an empty subset
    // would repeat the plain join.
    for (const QString &subset : subsets.split(u',', Qt::SkipEmptyParts))
        selects << builder.select(selects.size() == 1 ? QStringLiteral("Select a.*,") : QStringLiteral("select a.*,"),
                                  subset);
    return selects.join(QStringLiteral(" union "));
}

} // namespace browse
