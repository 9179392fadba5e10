// The compact cells of one sheet.
#include "workbook/RC_BifCells.h"

#include "workbook/RC_BifExcel.h"

namespace {

using Kind = TBifCells::Kind;

// The kind of the value, and its number or its text.
Kind classify(const db::Value &value, double &number, QString &text)
{
    if (RC_BifExcel::ValueKindOf(value) == TBifValueKind::Number) {
        number = RC_BifExcel::NumberOf(value);
        return Kind::Number;
    }
    // A string keeps its characters where they are, unless it has line ends
    // to change.
    const QString *string = db::heldAs<QString>(value);
    text = string ? RC_BifExcel::StoredText(*string) : RC_BifExcel::TextOf(value);
    return text.isEmpty() ? Kind::Blank : Kind::Text;
}

} // namespace

void TBifCells::Add(qint32 row, quint16 column, const db::Value &value)
{
    double number = 0;
    QString text;
    const Kind kind = classify(value, number, text);
    cells.emplace_back(Cell{row, column, kind, number});
    if (kind == Kind::Text)
        texts.emplace_back(std::move(text));
}

db::Value TBifCells::FileValue(const db::Value &value)
{
    double number = 0;
    QString text;
    const Kind kind = classify(value, number, text);
    return ValueOf(kind, number, text);
}

db::Value TBifCells::ValueOf(Kind kind, double number, const QString &text)
{
    switch (kind) {
    case Kind::Number: return number;
    case Kind::Text: return text;
    case Kind::Blank: break;
    }
    return db::Value();
}
