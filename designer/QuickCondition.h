// The print condition of a quick report as the user builds it: one field
// expression or symbol at a time. Every entered value stands in the stored
// text as a placeholder "查询值" followed by its entry number, so the stored
// text can be kept apart from the values and filled in when the report runs.
//
// A condition only reaches a statement after conditionProblem found nothing
// in it but field names, numbers, comparisons, And/Or/Not/Like, parentheses,
// dtoc/ttoc with their format number, .T./.F. and string literals; a value
// was checked for its field (valueProblem) before it was appended.
#pragma once

#include "platform/db/FieldKind.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace quickreport {

// How a field's values are written in a condition.
enum class ValueKind { Text, Number, Logical, Date, Time, Other };
ValueKind valueKindOf(db::FieldKind kind);

// The operators the builder offers for a field of that kind.
QStringList operatorsFor(ValueKind kind);

// Why the value cannot stand for a field of that kind; empty when it can.
// `value` is the value as typed (dates yyyy-mm-dd).
QString valueProblem(ValueKind kind, const QString &value);

class ConditionBuilder {
public:
    // Appends a field expression; returns the text the condition memo shows
    // for it (empty for a field kind no expression is written for). The
    // connector leads it when the memo already holds something.
    QString appendExpression(ValueKind kind, const QString &field, const QString &op, const QString &connector,
                             const QString &value, bool memoEmpty);
    // Appends "(", ")" or a double quote; its entry takes a number as every
    // appended piece does.
    void appendSymbol(const QString &symbol, const QString &value);
    void clear();

    const QString &stored() const { return storedText; }
    const QStringList &values() const { return entries; }
    // The condition words turned into the SQL dialect, values filled in.
    QString runnable() const;
    // The form a report row keeps: field names of `fields` (name, number)
    // turned into their numbers, values filled in.
    QString numberForm(const std::vector<std::pair<QString, int>> &fields) const;

private:
    QString placeholder() const;
    QString storedText;
    QStringList entries;
};

// Connector and containment words to SQL, outside string literals.
QString TranslateCondition(const QString &stored);
// Each placeholder k replaced by value k, first occurrence each.
QString fillValues(QString text, const QStringList &values);
// Why the (translated, filled) condition may not run over these fields;
// empty when it may. The message is "查询表达式错误，请检查！".
QString conditionProblem(const QString &condition, const QStringList &fieldNames);
// Whether a symbol fits at the caret of the memo text (the builder's rule
// on what may stand just before a parenthesis).
bool symbolFits(const QString &memoText, int caret, const QString &symbol);

} // namespace quickreport
