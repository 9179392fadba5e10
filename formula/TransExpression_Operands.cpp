// Operands of the running evaluation: which texts on the value stack are
// references to fields of the current row, and their values.
//
// A field reference names the current table ("表名.字段名", the table's name
// compared without regard to ASCII letter case, since the tokenizer lowered
// it) or is a bare field name of the table data set; a sub-field reference
// "表名.字段名@子字段名" names a field of the field-table data set by the part
// after "@".
//
// A compiled formula resolves the same references on every row, so the
// fields found are remembered (see KnownFields); main thread only, like
// the rest of the language.
#include "formula/TransExpression.h"
#include "formula/TransExpressionInternal.h"

#include "platform/db/DataSet.h"
#include "platform/db/FieldValue.h"
#include "store/Unit_Initialize.h"

#include <array>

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

// Where the first "." and the first "@" of a text stand (-1 for none),
// found in one pass.
struct Marks {
    qsizetype point = -1;
    qsizetype at = -1;
};

Marks marksOf(const QString &text)
{
    Marks marks;
    for (qsizetype i = 0; i < text.size() && (marks.point < 0 || marks.at < 0); ++i) {
        if (text[i] == u'.' && marks.point < 0)
            marks.point = i;
        else if (text[i] == u'@' && marks.at < 0)
            marks.at = i;
    }
    return marks;
}

db::Field *tableFieldOf(const QString &text)
{
    const Marks marks = marksOf(text);
    if (marks.point < 0 || marks.at >= 0)
        return nullptr;
    const QStringView name = hasCurrentTablePrefix(text) ? QStringView(text).mid(marks.point + 1) : text;
    return fieldNamed(*TableDataSet, name);
}

db::Field *memoFieldOf(const QString &text)
{
    const Marks marks = marksOf(text);
    if (marks.point < 0 || marks.at < 0)
        return nullptr;
    return fieldNamed(*FieldTableDataSet, QStringView(text).mid(marks.at + 1));
}

// The fields that references were last resolved to. An entry is known by
// the characters of the reference: the values pushed from a postfix token
// share the token's, and the entry keeps a copy, so they are neither freed
// nor changed while it lives and the same characters are the same text. It
// stands for the data set and current table name it was resolved against
// and is used while that data set's field at its place still has the name
// it had (again the same characters). Only fields found are remembered.
class KnownFields {
public:
    using Resolve = db::Field *(*)(const QString &);

    db::Field *find(const QString &text, db::DataSet &data, Resolve resolve)
    {
        const QString &table = Unit_Initialize::CurTableName;
        for (const Entry &entry : entries) {
            if (entry.text.constData() != text.constData() || entry.text.size() != text.size() ||
                entry.data != &data || entry.table.constData() != table.constData() ||
                entry.index >= data.fieldCount())
                continue;
            db::Field &field = data.field(entry.index);
            if (field.name().constData() == entry.fieldName.constData())
                return &field;
        }
        db::Field *field = resolve(text);
        if (field) {
            entries[next] = {text, &data, table, field->index(), field->name()};
            next = (next + 1) % entries.size();
        }
        return field;
    }

private:
    struct Entry {
        QString text;
        const db::DataSet *data = nullptr;
        QString table;
        int index = -1;
        QString fieldName;
    };
    std::array<Entry, 16> entries;
    size_t next = 0;
};

KnownFields &knownTableFields()
{
    static KnownFields known;
    return known;
}

KnownFields &knownMemoFields()
{
    static KnownFields known;
    return known;
}

} // namespace

QString StripCurrentTablePrefix(const QString &text)
{
    return hasCurrentTablePrefix(text) ? text.mid(text.indexOf(u'.') + 1) : text;
}

db::Field *ReferencedTableField(const QString &text)
{
    return TableDataSet ? knownTableFields().find(text, *TableDataSet, tableFieldOf) : nullptr;
}

db::Field *ReferencedMemoField(const QString &text)
{
    return FieldTableDataSet ? knownMemoFields().find(text, *FieldTableDataSet, memoFieldOf) : nullptr;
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
