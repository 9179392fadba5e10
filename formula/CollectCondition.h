// The condition of a summary, built one comparison or symbol at a time as
// the summary dialog's 增加 adds them. The condition is stored with the
// summary's statement, so the values a user typed become part of its text:
// they are kept apart as placeholders ("查询值" and the value's number)
// until the statement has been lower-cased and put into number form, and
// only then put in, so a value keeps its letters.
//
// Promises:
// - Every 增加 that is not refused uses up one value, whatever it adds.
// - A character value holding a double quote and a numeric value that is
//   no number are refused: nothing changes. A date compared with an
//   operator is kept as its digits, the form its "dtoc(F,1)" side has.
// - Placeholders are replaced in one pass over whole placeholders, so
//   "查询值1" is never found inside "查询值12" nor inside a value put in.
// Widget-free.
#pragma once

#include "platform/db/FieldValue.h"

#include <QString>
#include <QStringList>

namespace collect {

class CollectCondition {
public:
    struct Comparison {
        QString field;
        db::FieldCategory kind = db::FieldCategory::Other;
        QString comparison; // "=", "<>", ">", "<", ">=", "<=", "包含", "不包含"
        QString value;      // as typed; "真" or "假" for a logical field
        QString connector;  // "_并且_" or "_或者_"
    };
    enum class Outcome { Added, QuoteInText, NotANumber };
    // On Added, memoPiece is what goes into the memo at its caret: the
    // piece with the value in place of its placeholder (empty for a kind
    // that adds nothing).
    Outcome addComparison(const Comparison &comparison, bool memoEmpty, QString &memoPiece);
    // The symbol goes at the end as it is; the value editor's text is used
    // up all the same, so the numbers of the values stay those of 增加's
    // clicks.
    void addSymbol(const QString &symbol, const QString &value);
    void clear();

    const QString &WhereCondition() const { return where; }
    const QStringList &QueryValues() const { return values; }
    int ValueCount() const { return count; }

    // The connectors and comparison words as SQL: " And ", " Or ",
    // " Not Like ", " Like ".
    static QString RewriteWords(const QString &condition);
    // The text with every placeholder replaced by its value.
    QString PutValuesIn(const QString &text) const;

private:
    QString where;
    QStringList values;
    int count = 0;
};

} // namespace collect
