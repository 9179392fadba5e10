// The reading of calculation conditions; see CalculationCondition.h.
#include "formula/CalculationCondition.h"

#include "formula/ConditionBuilder.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSet.h"
#include "platform/db/SqlName.h"
#include "platform/text/AsciiCase.h"
#include "store/Unit_Initialize.h"

namespace condition {

namespace {

// Rewrites a calculation condition into text the formula language can evaluate, and tells which
// comparisons and field kinds suit such a condition. The rewriting is one pass from left to right
// that builds a new text, so what has been put out is not read again. Two small tests decide
// whether a known word begins at a place and whether it is a word of its own. Field kinds come
// from the open rows for the current table, and from the column list of the store for another
// listed table.
bool isNameCharacter(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

bool startsAt(const QString &text, qsizetype at, QStringView word)
{
    return QStringView(text).sliced(at).startsWith(word, Qt::CaseInsensitive);
}

// Whether the word at the place is not part of a longer name.
bool standsAlone(const QString &text, qsizetype at, qsizetype length)
{
    const qsizetype end = at + length;
    // Both ends of the text count as borders. In "x.T." the "x" before the dot makes this false,
    // so a name followed by ".T." is copied unchanged.
    return (at == 0 || !isNameCharacter(text[at - 1])) && (end >= text.size() || !isNameCharacter(text[end]));
}

} // namespace

QString evaluableCondition(const QString &condition)
{
    if (condition.trimmed().isEmpty())
        return {};
    static const QString dateOpening = QStringLiteral("dtoc(");
    static const QString dateClosing = QStringLiteral(",1)");
    QString read = QStringLiteral("(");
    bool inLiteral = false;
    qsizetype at = 0;
    while (at < condition.size()) {
        const QChar c = condition[at];
        // Opening and closing quotes are handled alike. A doubled quote inside a literal flips the
        // state twice, so the scan is still inside the literal after it.
        if (c == u'"')
            inLiteral = !inLiteral;
        if (inLiteral || c == u'"') {
            read += c;
            ++at;
            continue;
        }
        // With the outer brackets, a>1_并且_b=.T. comes out as (a>1) and (b="True").
        if (startsAt(condition, at, andConnector)) {
            read += QStringLiteral(") and (");
            at += andConnector.size();
        } else if (startsAt(condition, at, orConnector)) {
            read += QStringLiteral(") or (");
            at += orConnector.size();
        } else if ((startsAt(condition, at, u".T.") || startsAt(condition, at, u".F.")) &&
                   standsAlone(condition, at, 3)) {
            // Quoted: the language lower-cases a bare word, and a logical
            // field reads as "True" or "False".
            read += condition[at + 1].toUpper() == u'T' ? QStringLiteral("\"True\"") : QStringLiteral("\"False\"");
            at += 3;
        } else if (startsAt(condition, at, dateOpening) && standsAlone(condition, at, 4)) {
            const qsizetype field = at + dateOpening.size();
            const qsizetype closing = condition.indexOf(dateClosing, field);
            // The ",1)" found may belong to a later call. A quote on the way there shows that the
            // search ran past this call into a literal, so just the "d" is copied and the scan
            // goes on behind it.
            if (closing < 0 || condition.sliced(field, closing - field).contains(u'"')) {
                read += c;
                ++at;
                continue;
            }
            read += QStringLiteral("DateToStr(") + condition.sliced(field, closing - field) + u')';
            at = closing + dateClosing.size();
        } else {
            read += c;
            ++at;
        }
    }
    return read + u')';
}

QStringList calculationComparisonsFor(db::FieldCategory kind)
{
    QStringList comparisons = comparisonsFor(kind);
    comparisons.removeAll(containsWord);
    comparisons.removeAll(notContainsWord);
    return comparisons;
}

std::optional<db::FieldCategory> conditionFieldKind(const QString &entry, const db::DataSet &gridRows)
{
    const QString ownPrefix = Unit_Initialize::CurTableName + u'.';
    // A name with the current table's prefix is settled here: when the rows lack the field, the
    // answer is nothing and the store is not asked.
    if (text::asciiLower(entry).startsWith(text::asciiLower(ownPrefix))) {
        const db::Field *field = gridRows.findField(entry.sliced(ownPrefix.size()));
        return field ? std::optional(db::categoryOf(field->kind())) : std::nullopt;
    }
    const QString table = entry.section(u'.', 0, 0);
    const QString name = entry.section(u'.', 1);
    if (table.isEmpty() || name.isEmpty() || !Unit_Initialize::TableList.contains(table))
        return std::nullopt;
    // The false where clause brings no rows, just the column definitions that the loop below
    // needs.
    const db::ResultSet columns = db::Connection(Unit_Initialize::DbfConnStr)
                                      .query(QStringLiteral("select * from ") + db::quotedName(table) +
                                             QStringLiteral(" where 1 = 0"));
    for (const db::FieldDef &field : columns.fields)
        if (text::equalsIgnoringAsciiCase(field.name, name))
            return db::categoryOf(field.kind);
    return std::nullopt;
}

} // namespace condition
