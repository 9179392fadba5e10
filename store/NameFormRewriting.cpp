// Shared parts of the name-form translators; see NameFormRewriting.h.
#include "store/NameFormRewriting.h"

#include "platform/db/Connection.h"
#include "platform/text/AsciiCase.h"

#include <algorithm>

namespace nameforms {
namespace {

// Reads numbered names and match tables from the metadata store and replaces patterns in a text.
// The four list readers each run one select keyed by the system number and, where needed, narrower
// keys; the three that return names pass their rows through one filter that drops the nameless
// ones. A caller turns such names into rules for rewrite, which asks matchesAt at each place of
// the text. replaceIgnoringAsciiCase works alone on a single pattern and does not apply the digit
// rule.
std::vector<NumberedName> named(std::vector<NumberedName> rows)
{
    std::erase_if(rows, [](const NumberedName &row) { return row.name.isEmpty(); });
    return rows;
}

bool isDigit(QChar character) { return character >= u'0' && character <= u'9'; }

// The pattern must not be empty, as front() and back() are read, and the place must not lie past
// the end of the text; rewrite ensures both. Pattern 12 fails in 123 on the digit after it and in
// 312 on the digit before it, but matches in A12B.
bool matchesAt(const QString &text, qsizetype at, const QString &pattern)
{
    if (!QStringView(text).sliced(at).startsWith(pattern))
        return false;
    const qsizetype end = at + pattern.size();
    if (isDigit(pattern.front()) && at > 0 && isDigit(text[at - 1]))
        return false;
    return !(isDigit(pattern.back()) && end < text.size() && isDigit(text[end]));
}

} // namespace

std::vector<NumberedName> systemTables(const QString &connection, int systemNumber)
{
    return named(metadata::numberedNames(
        connection, QStringLiteral("select [TableNumber], [TableName] from [TableName] where [SystemNumber] = ?"),
        {systemNumber}));
}

std::vector<NumberedName> tableFields(const QString &connection, int systemNumber, int tableNumber)
{
    return named(metadata::numberedNames(connection,
                                         QStringLiteral("select [FieldNumber], [Field_Name] from [TableField] "
                                                        "where [SystemNumber] = ? and [TableNumber] = ?"),
                                         {systemNumber, tableNumber}));
}

std::vector<NumberedName> memoTableFields(const QString &connection, int systemNumber, int tableNumber,
                                          int fieldNumber)
{
    return named(metadata::numberedNames(
        connection,
        QStringLiteral("select [MemoTableFieldNumber], [MemoTableFieldName] from [MemoTableField] "
                       "where [SystemNumber] = ? and [TableNumber] = ? and [FieldNumber] = ?"),
        {systemNumber, tableNumber, fieldNumber}));
}

std::vector<int> matchTables(const QString &connection, int systemNumber, int tableNumber)
{
    const db::ResultSet rows = db::Connection(connection).query(
        QStringLiteral("select [MatchTID] from [TableInput] "
                       "where [SystemNumber] = ? and [TableNumber] = ? and [IsMatch] = True"),
        {systemNumber, tableNumber});
    std::vector<int> tables;
    for (const auto &row : rows.rows) {
        const int table = row.at(0).toInt();
        // The search keeps the order of first occurrence, on which the alias letters depend: rows
        // 7, 3, 7 give the list 7, 3.
        if (std::find(tables.begin(), tables.end(), table) == tables.end())
            tables.push_back(table);
    }
    return tables;
}

// Index 0 gives b and index 1 gives c.
QString aliasLetter(std::size_t index) { return QString(QChar(char16_t(u'b' + index))); }

QString rewrite(const QString &text, std::vector<Rewrite> rules)
{
    std::erase_if(rules, [](const Rewrite &rule) { return rule.pattern.isEmpty(); });
    // With the longest patterns in front, find_if can stop at the first match; a stable sort is
    // needed to keep rule order among equal lengths.
    std::stable_sort(rules.begin(), rules.end(),
                     [](const Rewrite &a, const Rewrite &b) { return a.pattern.size() > b.pattern.size(); });
    QString result;
    qsizetype at = 0;
    while (at < text.size()) {
        const auto rule = std::find_if(rules.begin(), rules.end(),
                                       [&](const Rewrite &candidate) { return matchesAt(text, at, candidate.pattern); });
        if (rule == rules.end()) {
            result += text[at++];
            continue;
        }
        result += rule->replacement;
        // The place counts in the source text, so it moves by the length of the pattern, whatever
        // the length of the replacement.
        at += rule->pattern.size();
    }
    return result;
}

QString replaceIgnoringAsciiCase(const QString &text, const QString &pattern, const QString &replacement)
{
    if (pattern.isEmpty())
        return text;
    // Folding A-Z keeps every position, so the folded text finds the places.
    const QString foldedPattern = text::asciiLower(pattern);
    const QString folded = text::asciiLower(text);
    QString result;
    qsizetype from = 0;
    for (qsizetype at = folded.indexOf(foldedPattern); at >= 0; at = folded.indexOf(foldedPattern, from)) {
        result += QStringView(text).sliced(from, at - from);
        result += replacement;
        // The next search starts behind the match, so matches never overlap: aa in aaa is replaced
        // once, and the last a is copied with the tail.
        from = at + pattern.size();
    }
    result += QStringView(text).sliced(from);
    return result;
}

} // namespace nameforms
