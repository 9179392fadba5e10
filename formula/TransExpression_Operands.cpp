// Operands of the running evaluation: which texts on the value stack are
// references to fields of the current row, and their values.
//
// A field reference names the current table ("表名.字段名", the table's name
// compared without regard to ASCII letter case, since the tokenizer lowered
// it) or is a bare field name of the table data set; a sub-field reference
// "表名.字段名@子字段名" names a field of the field-table data set by the part
// after "@".
#include "formula/TransExpression.h"
#include "formula/TransExpressionInternal.h"

#include "platform/db/DataSet.h"
#include "platform/db/FieldValue.h"
#include "store/Unit_Initialize.h"

namespace TransExpression {

db::DataSet *TableDataSet = nullptr;
db::DataSet *FieldTableDataSet = nullptr;

namespace {

QChar asciiLowered(QChar c) { return c >= u'A' && c <= u'Z' ? QChar(c.unicode() + 32) : c; }

// Runs for every operand of every row: compares in place, allocates nothing.
bool hasCurrentTablePrefix(const QString &text)
{
    const QString &table = Unit_Initialize::CurTableName;
    if (table.isEmpty() || text.size() <= table.size() || text[table.size()] != u'.')
        return false;
    for (qsizetype i = 0; i < table.size(); ++i)
        if (asciiLowered(text[i]) != asciiLowered(table[i]))
            return false;
    return true;
}

// DataSet::findField for a part of a text, so that the many lookups of a
// calculation do not copy the name out first.
db::Field *fieldNamed(const db::DataSet &data, QStringView name)
{
    for (int i = 0; i < data.fieldCount(); ++i) {
        const QString &candidate = data.field(i).name();
        if (candidate.size() != name.size())
            continue;
        qsizetype k = 0;
        while (k < name.size() && asciiLowered(candidate[k]) == asciiLowered(name[k]))
            ++k;
        if (k == name.size())
            return &data.field(i);
    }
    return nullptr;
}

} // namespace

QString StripCurrentTablePrefix(const QString &text)
{
    return hasCurrentTablePrefix(text) ? text.mid(text.indexOf(u'.') + 1) : text;
}

db::Field *ReferencedTableField(const QString &text)
{
    if (!TableDataSet || !text.contains(u'.') || text.contains(u'@'))
        return nullptr;
    const QStringView name = hasCurrentTablePrefix(text) ? QStringView(text).mid(text.indexOf(u'.') + 1) : text;
    return fieldNamed(*TableDataSet, name);
}

db::Field *ReferencedMemoField(const QString &text)
{
    if (!FieldTableDataSet || !text.contains(u'.') || !text.contains(u'@'))
        return nullptr;
    return fieldNamed(*FieldTableDataSet, QStringView(text).mid(text.indexOf(u'@') + 1));
}

bool IsTableFieldRef(const QString &text) { return ReferencedTableField(text) != nullptr; }

bool IsMemoFieldRef(const QString &text) { return ReferencedMemoField(text) != nullptr; }

db::Value TableFieldValue(const QString &name)
{
    const db::Field *field = TableDataSet ? TableDataSet->findField(name) : nullptr;
    return field ? field->value() : db::Value();
}

db::Value FieldTableFieldValue(const QString &name)
{
    const db::Field *field = FieldTableDataSet ? FieldTableDataSet->findField(name) : nullptr;
    return field ? field->value() : db::Value();
}

const db::Field *Internal::fieldOfOperand(const QString &text)
{
    if (!hasCurrentTablePrefix(text))
        return nullptr;
    if (const db::Field *field = ReferencedTableField(text))
        return field;
    return ReferencedMemoField(text);
}

void ResolveOperand(const QString &text, bool read, db::Value &value)
{
    if (!read) {
        value = text;
        return;
    }
    const db::Field *field = Internal::fieldOfOperand(text);
    value = field ? field->value() : db::Value(Internal::literalText(text));
}

QString ResolvedText(const QString &text)
{
    db::Value value;
    ResolveOperand(text, true, value);
    return db::valueText(value);
}

} // namespace TransExpression
