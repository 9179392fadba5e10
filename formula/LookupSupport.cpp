// See LookupSupport.h.
#include "formula/LookupSupport.h"

#include "platform/db/Catalog.h"
#include "platform/db/SqlName.h"
#include "platform/text/AsciiCase.h"
#include "platform/text/NumberText.h"
#include "store/TIM.h"
#include "store/Unit_Initialize.h"

namespace FormulaLookup {

db::Connection freeTables() { return db::Connection(Unit_Initialize::DbfConnStr); }

ColumnKind columnKind(const db::Connection &tables, const QString &table, const QString &column)
{
    for (const db::ColumnInfo &info : tables.columns(table)) {
        if (!text::equalsIgnoringAsciiCase(info.name, column))
            continue;
        switch (info.type) {
        case db::AdoType::SmallInt:
        case db::AdoType::Integer:
        case db::AdoType::Single:
        case db::AdoType::Double:
        case db::AdoType::Currency:
        case db::AdoType::Numeric:
        case db::AdoType::BigInt:
        case db::AdoType::UnsignedTinyInt: return ColumnKind::Number;
        case db::AdoType::Boolean: return ColumnKind::Logical;
        default: return ColumnKind::Other;
        }
    }
    return ColumnKind::Missing;
}

std::optional<db::Value> keyFor(ColumnKind kind, const QString &text)
{
    if (kind == ColumnKind::Number) {
        if (const std::optional<double> number = text::parseNumber(text))
            return db::Value(*number);
        return std::nullopt;
    }
    if (kind == ColumnKind::Logical) {
        if (text::equalsIgnoringAsciiCase(text, QStringLiteral("true")))
            return db::Value(true);
        if (text::equalsIgnoringAsciiCase(text, QStringLiteral("false")))
            return db::Value(false);
        return std::nullopt;
    }
    return db::Value(text);
}

QString fieldTableOf(const QString &table, const QString &field)
{
    const TIM lookups;
    const QString &store = Unit_Initialize::DataConnStr;
    const int system = Unit_Initialize::CurSystemNumber;
    const int tableNumber = lookups.GetTableNumber(store, table, system);
    const int fieldNumber = lookups.GetFieldNumber(store, system, tableNumber, field);
    return lookups.GetMemoTableNameOfField(store, system, tableNumber, fieldNumber);
}

QString stringLiteral(const QString &text)
{
    if (!text.contains(u'\''))
        return u'\'' + text + u'\'';
    if (!text.contains(u'"'))
        return u'"' + text + u'"';
    // Both quotes inside: the single quotes are joined in as texts of their own.
    QStringList pieces;
    for (const QString &piece : text.split(u'\''))
        pieces << u'\'' + piece + u'\'';
    return pieces.join(QStringLiteral(" + \"'\" + "));
}

QString conditionForEngine(const QString &condition)
{
    if (condition == u"\"\"")
        return {};
    QString result;
    qsizetype i = 0;
    while (i < condition.size()) {
        const QChar c = condition[i];
        if (c != u'\'' && c != u'"') {
            result += c;
            ++i;
            continue;
        }
        qsizetype close = condition.indexOf(c, i + 1);
        if (close < 0)
            close = condition.size() - 1;
        const QString string = condition.mid(i, close - i + 1);
        const bool convert = c == u'"' && !string.contains(u'\'') && string.size() >= 2;
        result += convert ? u'\'' + string.mid(1, string.size() - 2) + u'\'' : string;
        i = close + 1;
    }
    return result;
}

db::Value firstRowId(const db::Connection &tables, const QString &table, const QString &condition)
{
    const db::ResultSet rows = tables.query(QStringLiteral("select RowID from %1 where (%2)")
                                                .arg(db::quotedName(table), condition));
    return rows.rows.empty() ? db::Value() : rows.rows.front().front();
}

} // namespace FormulaLookup
