// See LookupSupport.h.
#include "formula/LookupSupport.h"

#include "platform/db/Error.h"
#include "platform/db/SqlName.h"
#include "platform/dbf/FoxCondition.h"
#include "platform/text/AsciiCase.h"
#include "platform/text/NumberText.h"
#include "store/TIM.h"
#include "store/Unit_Initialize.h"

namespace FormulaLookup {

namespace {

// Turns names, texts and conditions taken from formulas into forms a free-table statement can
// hold. Column types are reduced to three kinds, and the kind decides how keyFor reads a
// comparison text. A condition passes in a fixed order: writtenCondition unwraps it,
// checkCondition tests it against the table's columns, and only then does firstRowId place it in a
// where clause. Column lists and queries come through the current lookup run when there is one.
ColumnKind kindOf(int type)
{
    switch (type) {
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

} // namespace

TableColumn tableColumn(const QString &table, const QString &column)
{
    // The table's own spelling is returned, not the caller's.
    for (const db::ColumnInfo &info : columnsOf(table))
        if (text::equalsIgnoringAsciiCase(info.name, column))
            return {info.name, kindOf(info.type)};
    throw db::Error(QStringLiteral("表“%1”没有字段“%2”。").arg(table, column));
}

std::optional<db::Value> keyFor(ColumnKind kind, const QString &text)
{
    // Text "12" is bound as the number 12, while "abc" gives nullopt, so the caller can skip the
    // query.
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
    // Names become numbers step by step: the field number is looked up within the table number,
    // and both lead to the field table's name.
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
    // Splitting a'b"c at the single quote gives a and b"c, which are joined as 'a' + "'" + 'b"c'.
    // No piece holds a single quote any more, so none ends early.
    for (const QString &piece : text.split(u'\''))
        pieces << u'\'' + piece + u'\'';
    return pieces.join(QStringLiteral(" + \"'\" + "));
}

bool isOneDoubleQuotedLiteral(const QString &text)
{
    // The length test keeps a lone double quote from counting as both the opening and the closing
    // one.
    return text.size() >= 2 && text.startsWith(u'"') && text.endsWith(u'"') &&
           !QStringView(text).mid(1, text.size() - 2).contains(u'"');
}

QString writtenCondition(const QString &condition)
{
    // "A=1" in quotes becomes A=1, but "A"+"B" has quotes inside and stays as written.
    const QString written = isOneDoubleQuotedLiteral(condition) ? condition.mid(1, condition.size() - 2) : condition;
    return written.trimmed().isEmpty() ? QString() : written;
}

void checkCondition(const QString &table, const QString &condition)
{
    QStringList columns;
    for (const db::ColumnInfo &info : columnsOf(table))
        columns << info.name;
    dbf::checkFoxCondition(condition, table, columns);
}

db::Value firstRowId(const QString &table, const QString &condition)
{
    const db::ResultSet rows =
        freeTables().query(QStringLiteral("select RowID from %1 where (%2)").arg(db::quotedName(table), condition));
    return rows.rows.empty() ? db::Value() : rows.rows.front().front();
}

} // namespace FormulaLookup
