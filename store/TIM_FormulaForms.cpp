// The display form and the stored form of formulas and conditions:
//   {table}                       <->  {TableNumber}
//   table.field                   <->  TableNumber.FieldNumber
//   table.field@sub-field         <->  TableNumber.FieldNumber@MemoTableFieldNumber
// A plain reference to a field that owns a field table is kept as written
// in both directions (only its sub-fields are translated), and so is a
// sub-field reference to another table than the formula's when shown.
// Such references are rules that keep their text, so no shorter name or
// number is ever replaced inside them.
#include "store/TIM.h"

#include "platform/db/Connection.h"
#include "store/NameFormRewriting.h"
#include "store/Unit_Initialize.h"

using nameforms::NumberedName;
using nameforms::Rewrite;

namespace {

QString number(int value) { return QString::number(value); }

bool anyContains(const QStringList &texts, const QString &part)
{
    for (const QString &text : texts) {
        if (text.contains(part))
            return true;
    }
    return false;
}

} // namespace

void TIM::ExpressionNamesToCodes(const QString &connection, QStringList &texts) const
{
    const int system = Unit_Initialize::CurSystemNumber;
    std::vector<Rewrite> rules;
    for (const NumberedName &table : nameforms::systemTables(connection, system)) {
        rules.push_back({u'{' + table.name + u'}', u'{' + number(table.number) + u'}'});
        if (!anyContains(texts, table.name + u'.'))
            continue;
        for (const NumberedName &field : nameforms::tableFields(connection, system, table.number)) {
            const QString name = table.name + u'.' + field.name;
            const QString code = number(table.number) + u'.' + number(field.number);
            const std::vector<NumberedName> subFields =
                nameforms::memoTableFields(connection, system, table.number, field.number);
            rules.push_back({name, subFields.empty() ? code : name});
            for (const NumberedName &subField : subFields)
                rules.push_back({name + u'@' + subField.name, code + u'@' + number(subField.number)});
        }
    }
    for (QString &text : texts)
        text = nameforms::rewrite(text, rules);
}

QString TIM::ExpressionCodesToNames(const QString &connection, const QString &text, int tableNumber) const
{
    const int system = Unit_Initialize::CurSystemNumber;
    std::vector<Rewrite> rules;
    for (const NumberedName &table : nameforms::systemTables(connection, system)) {
        rules.push_back({u'{' + number(table.number) + u'}', u'{' + table.name + u'}'});
        if (!text.contains(number(table.number) + u'.'))
            continue;
        for (const NumberedName &field : nameforms::tableFields(connection, system, table.number)) {
            const QString code = number(table.number) + u'.' + number(field.number);
            const QString name = table.name + u'.' + field.name;
            // Sub-field references stay in number form unless they are the
            // formula table's own and their sub-field is known.
            rules.push_back({code + u'@', code + u'@'});
            const std::vector<NumberedName> subFields = table.number == tableNumber
                ? nameforms::memoTableFields(connection, system, table.number, field.number)
                : std::vector<NumberedName>();
            rules.push_back({code, subFields.empty() ? name : code});
            for (const NumberedName &subField : subFields)
                rules.push_back({code + u'@' + number(subField.number), name + u'@' + subField.name});
        }
    }
    return nameforms::rewrite(text, std::move(rules));
}

QString TIM::RemoveReferenceBrackets(const QString &connection, const QString &dbfConnection,
                                     const QString &text) const
{
    const db::Connection freeTables(dbfConnection);
    const int system = Unit_Initialize::CurSystemNumber;
    std::vector<Rewrite> rules;
    for (const QString &table : Unit_Initialize::TableList) {
        if (!text.contains(u'[' + table + u'.'))
            continue;
        const int tableNumber = GetTableNumber(connection, table, system);
        for (const db::ColumnInfo &column : freeTables.columns(table)) {
            const QString reference = table + u'.' + column.name;
            // A text that names sub-fields of the field keeps the brackets of
            // its plain references to the field.
            if (!text.contains(u'[' + reference + u'@')) {
                rules.push_back({u'[' + reference + u']', reference});
                continue;
            }
            const int fieldNumber = GetFieldNumber(connection, system, tableNumber, column.name);
            const QString memoTable = GetMemoTableNameOfField(connection, system, tableNumber, fieldNumber);
            if (memoTable.isEmpty())
                continue;
            for (const db::ColumnInfo &subField : freeTables.columns(memoTable)) {
                const QString subReference = reference + u'@' + subField.name;
                rules.push_back({u'[' + subReference + u']', subReference});
            }
        }
    }
    return nameforms::rewrite(text, std::move(rules));
}
