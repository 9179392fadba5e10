// The formula manager's write-back; see FormulaListStore.h.
#include "formula/FormulaListStore.h"

#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "store/TIM.h"
#include "store/Unit_Initialize.h"

namespace formulas {

namespace {

// The FieldNumber and MemoTableFieldNumber (null for a data-table field)
// of the target; false when the target is gone.
bool targetNumbers(const QString &target, db::Value &field, db::Value &subField)
{
    using namespace Unit_Initialize;
    // For "F@S" this looks up F; a target without "@" is looked up whole.
    const int number = IM->GetFieldNumber(DataConnStr, CurSystemNumber, CurTableNumber, target.section(u'@', 0, 0));
    if (number == 0)
        return false;
    field = number;
    // A null sub-field number marks a formula for the data-table field itself.
    subField = db::Value();
    if (!target.contains(u'@'))
        return true;
    const int subNumber =
        IM->GetMemoFieldNumber(DataConnStr, CurSystemNumber, CurTableNumber, number, target.section(u'@', 1));
    subField = subNumber;
    return subNumber != 0;
}

} // namespace

int StoreFormulas(const Unit_DM::TablesExpression &list)
{
    using namespace Unit_Initialize;
    // Expression and condition alternate, so entry k has its texts at 2k and 2k + 1. The
    // conversion must keep this order and length, as the inserts read by position.
    QStringList texts;
    for (const Unit_DM::TablesExpressionList &entry : list)
        texts << entry.Expression << entry.Condition;
    IM->ExpressionNamesToCodes(DataConnStr, texts);

    const db::Connection store(DataConnStr);
    // Opened before the deletion, so that an error in any later insert leaves the deletion
    // uncommitted as well.
    db::Transaction scope(store);
    store.execute(QStringLiteral("delete from [TablesExpressionManager] where [SystemNumber] = ? and [TableNumber] = ?"),
                  {CurSystemNumber, CurTableNumber});
    int written = 0;
    for (size_t k = 0; k < list.size(); ++k) {
        db::Value field, subField;
        // Skips the entry without raising the row count: if the second of three formulas has lost
        // its target, the first and third are stored with ExpressionID 0 and 1.
        if (!targetNumbers(list[k].TargetField, field, subField))
            continue;
        // The index follows k, the place in the list, and not the count of rows written, which
        // falls behind once an entry is skipped.
        const QString &condition = texts.at(qsizetype(2 * k + 1));
        store.execute(QStringLiteral("insert into [TablesExpressionManager] ([SystemNumber], [TableNumber], "
                                     "[FieldNumber], [MemoTableFieldNumber], [ExpressionID], [TablesNumber], "
                                     "[Expression], [Expression_Condition]) values (?, ?, ?, ?, ?, ?, ?, ?)"),
                      {CurSystemNumber, CurTableNumber, field, subField, written,
                       IM->GetTableNumber(DataConnStr, list[k].TableName, CurSystemNumber), texts.at(qsizetype(2 * k)),
                       condition.isEmpty() ? db::Value() : db::Value(condition)});
        ++written;
    }
    // Reached only when every insert has succeeded; an empty list commits the deletion alone and
    // returns 0.
    scope.commit();
    return written;
}

} // namespace formulas
