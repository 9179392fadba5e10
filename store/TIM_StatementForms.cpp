// The name and number forms of stored statements: summary statements and
// the conditions of reports, which name the fields of one table and, when
// the table is aliased "a", of its match tables "b", "c", ... in the order
// its input conditions first name them.
//
// Names are matched as written in lower case (the statements are built
// that way) and numbers as decimal text; see NameFormRewriting.h for how
// one pattern is kept from eating into a longer one.
#include "store/TIM.h"

#include "platform/text/AsciiCase.h"
#include "store/NameFormRewriting.h"
#include "store/Unit_Initialize.h"

using nameforms::NumberedName;
using nameforms::Rewrite;

namespace {

enum class Form { Number, StoredName, LowerName };

QString formOf(const NumberedName &row, Form form)
{
    switch (form) {
    case Form::Number:
        return QString::number(row.number);
    case Form::StoredName:
        return row.name;
    case Form::LowerName:
        break;
    }
    return text::asciiLower(row.name);
}

void addFieldRules(std::vector<Rewrite> &rules, const std::vector<NumberedName> &fields, const QString &prefix,
                   Form from, Form to)
{
    for (const NumberedName &field : fields)
        rules.push_back({prefix + formOf(field, from), prefix + formOf(field, to)});
}

// The match tables' names after their aliases, and their fields behind the
// alias letters; match tables always appear in lower case.
void addMatchRules(std::vector<Rewrite> &rules, const TIM &im, const QString &connection, int system, int table,
                   Form from)
{
    const Form to = from == Form::Number ? Form::LowerName : Form::Number;
    const std::vector<int> matches = nameforms::matchTables(connection, system, table);
    for (std::size_t index = 0; index < matches.size(); ++index) {
        const QString alias = QStringLiteral(" as ") + nameforms::aliasLetter(index);
        const NumberedName match{matches[index], im.GetTableName(connection, system, matches[index])};
        if (!match.name.isEmpty())
            rules.push_back({formOf(match, from) + alias, formOf(match, to) + alias});
        addFieldRules(rules, nameforms::tableFields(connection, system, match.number),
                      nameforms::aliasLetter(index) + u'.', from, to);
    }
}

// The fields of the table (behind "a." when aliased) and, when aliased, the
// match tables, all in one pass.
QString rewriteFields(const TIM &im, const QString &text, const QString &connection, int system, int table,
                      bool aliased, Form from, Form to)
{
    std::vector<Rewrite> rules;
    addFieldRules(rules, nameforms::tableFields(connection, system, table),
                  aliased ? QStringLiteral("a.") : QString(), from, to);
    if (aliased)
        addMatchRules(rules, im, connection, system, table, from);
    return nameforms::rewrite(text, std::move(rules));
}

// The statement in lower case but for its quoted literals, which the
// engine compares as written: a summary's values must come back as defined.
QString lowerOutsideLiterals(const QString &statement)
{
    QString text = statement;
    QChar quote;
    for (QChar &c : text) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c >= u'A' && c <= u'Z') {
            c = QChar(c.unicode() + (u'a' - u'A'));
        }
    }
    return text;
}

} // namespace

QString TIM::FieldNamesToNumbersInSql(const QString &statement, int tableNumber) const
{
    const QString &connection = Unit_Initialize::DataConnStr;
    const int system = Unit_Initialize::CurSystemNumber;
    QString text = statement;
    const QString tableName = GetTableName(connection, system, tableNumber);
    if (!tableName.isEmpty())
        text = nameforms::replaceIgnoringAsciiCase(text, QStringLiteral("from ") + tableName,
                                                   QStringLiteral("from ") + QString::number(tableNumber));
    const bool aliased = text.contains(QLatin1String("as a"));
    return rewriteFields(*this, text, connection, system, tableNumber, aliased, Form::LowerName, Form::Number);
}

QString TIM::FieldNumbersToNamesWithMatches(const QString &statement, int tableNumber) const
{
    const QString &connection = Unit_Initialize::DataConnStr;
    const int system = Unit_Initialize::CurSystemNumber;
    QString text = lowerOutsideLiterals(statement);
    const QString tableName = GetTableName(connection, system, tableNumber);
    if (!tableName.isEmpty()) {
        const QString from = QStringLiteral("from ");
        text = nameforms::rewrite(text, {{from + QString::number(tableNumber), from + tableName}});
    }
    const bool aliased = text.contains(QLatin1String("as a"));
    return rewriteFields(*this, text, connection, system, tableNumber, aliased, Form::Number, Form::StoredName);
}

QString TIM::FieldNumbersToNamesInSql(const QString &connection, const QString &probe, const QString &statement,
                                      int systemNumber, int tableNumber) const
{
    const bool aliased = probe.contains(QLatin1String(" as a"));
    return rewriteFields(*this, statement, connection, systemNumber, tableNumber, aliased, Form::Number,
                         Form::LowerName);
}
