// The formula-list loader; see unit_QuerThrd.h.
//
// Number forms are replaced as whole numbers: "1.2" inside "11.2", "1.23"
// or "21.2@5" is not table 1's field 2, and tables and fields with longer
// numbers go first, so table -5 is not read as a minus before table 5. A
// number constant that happens to spell N.M (12.3 when table 12 has a
// field 3) cannot be told from a reference and is rewritten.
#include "formula/unit_QuerThrd.h"

#include "formula/CalculationCondition.h"
#include "formula/ExpressionListState.h"
#include "platform/db/Connection.h"
#include "platform/db/FieldValue.h"
#include "store/MetadataQuery.h"
#include "store/Unit_Initialize.h"

#include <QCoreApplication>
#include <QSet>
#include <algorithm>

namespace {

// Reads one table's formula rows, turns the table and field numbers in them into names, and
// publishes the records under a ticket drawn before the reading starts. Create does this on a new
// thread, whose run queues the result; EnsureCurrentList does it directly on the caller's thread.
// Both rely on LoadFormulas, which gathers the texts of the rows and has CodesToNames convert them
// together. Loaders enter a shared set when built and leave it when destroyed, which is how
// WaitForRunning finds them.
const QString formulaRowsSql = QStringLiteral(
    "select FieldNumber, MemoTableFieldNumber, ExpressionID, TablesNumber, Expression, Expression_Condition "
    "from TablesExpressionManager where SystemNumber = ? and TableNumber = ? order by ExpressionID");

// Longest number text first; rows of the same length keep the store's order.
std::vector<metadata::NumberedName> longestNumberFirst(std::vector<metadata::NumberedName> rows)
{
    // The length counts the minus sign, so 12 and -5 tie at two characters and keep the order in
    // which they were read.
    std::stable_sort(rows.begin(), rows.end(), [](const auto &a, const auto &b) {
        return QString::number(a.number).size() > QString::number(b.number).size();
    });
    return rows;
}

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Replaces every occurrence of the number form that stands as a whole:
// no digit or point before it, no digit after it.
void replaceWholeNumbers(QString &text, const QString &pattern, const QString &replacement)
{
    qsizetype from = 0;
    while ((from = text.indexOf(pattern, from)) >= 0) {
        const qsizetype end = from + pattern.size();
        // For "1.2" in "11.2+1.2", the match at index 1 follows a digit and is skipped; the one at
        // index 5 follows "+" and ends the text, so it is replaced.
        const bool standsAlone = (from == 0 || (!isDigit(text[from - 1]) && text[from - 1] != u'.')) &&
                                 (end == text.size() || !isDigit(text[end]));
        if (standsAlone) {
            text.replace(from, pattern.size(), replacement);
            // The search resumes behind the inserted name, so a name that itself contains the
            // pattern is not rewritten and cannot keep the loop running.
            from += replacement.size();
        } else {
            from = end;
        }
    }
}

std::vector<metadata::NumberedName> subFieldsOf(const QString &store, qint32 system, int table, int field)
{
    return metadata::numberedNames(store,
                                   QStringLiteral("select MemoTableFieldNumber, MemoTableFieldName from MemoTableField "
                                                  "where SystemNumber = ? and TableNumber = ? and FieldNumber = ?"),
                                   {system, table, field});
}

QString subFieldName(const QString &store, qint32 system, qint32 table, qint32 field, const db::Value &subField)
{
    return db::valueText(metadata::firstValue(
        store,
        QStringLiteral("select MemoTableFieldName from MemoTableField where SystemNumber = ? and TableNumber = ? "
                       "and FieldNumber = ? and MemoTableFieldNumber = ?"),
        {system, table, field, subField}));
}

} // namespace

// The loaders not yet freed. Only the main thread makes and frees them
// (deleteLater runs where the object lives), so the set needs no lock.
static QSet<QuerThrd *> &liveLoaders()
{
    static QSet<QuerThrd *> loaders;
    return loaders;
}

QuerThrd::QuerThrd(const QString &dataConnStr, qint32 systemNumber, qint32 tableNumber, quint64 ticket)
    : dataConnStr(dataConnStr), systemNumber(systemNumber), tableNumber(tableNumber), ticket(ticket)
{
    // Connected before Create can call start, so even a thread that ends at once has its finished
    // signal handled.
    connect(this, &QThread::finished, this, &QObject::deleteLater);
    liveLoaders().insert(this);
}

QuerThrd::~QuerThrd()
{
    // finished is emitted while the thread is still winding up, and destroying a QThread that
    // still runs aborts the program, so the destructor waits for the real end.
    wait();
    liveLoaders().remove(this);
}

void QuerThrd::WaitForRunning()
{
    // wait runs no event loop, so no deleteLater takes a loader out of the set during this walk;
    // ended loaders stay in it until they are deleted.
    for (QuerThrd *loader : std::as_const(liveLoaders()))
        loader->wait();
}

QuerThrd *QuerThrd::Create(const QString &dataConnStr, qint32 systemNumber, qint32 tableNumber)
{
    // The rows are discarded. A failure surfaces here, before a ticket is drawn or a thread made,
    // whereas run would swallow it.
    db::Connection(dataConnStr).query(formulaRowsSql, {systemNumber, tableNumber});
    // Drawn before the thread starts, so tickets follow the order of the Create calls and not the
    // order in which the threads finish.
    const quint64 ticket = ExpressionListState::instance().beginLoad(systemNumber, tableNumber);
    auto *loader = new QuerThrd(dataConnStr, systemNumber, tableNumber, ticket);
    loader->start();
    return loader;
}

void QuerThrd::EnsureCurrentList()
{
    ExpressionListState &state = ExpressionListState::instance();
    const qint32 system = Unit_Initialize::CurSystemNumber;
    const qint32 table = Unit_Initialize::CurTableNumber;
    if (state.isLoadedFor(system, table))
        return;
    // The new ticket also supersedes a loader still running, whose later publish then carries an
    // older one. An error in LoadFormulas passes to the caller here, with nothing published.
    const quint64 ticket = state.beginLoad(system, table);
    state.publish(ticket, system, table, LoadFormulas(Unit_Initialize::DataConnStr, system, table));
}

void QuerThrd::run()
{
    // An exception leaving run would terminate the program, so all of them are caught.
    try {
        Unit_DM::TablesExpression list = LoadFormulas(dataConnStr, systemNumber, tableNumber);
        // The lambda owns copies and the moved list instead of using this, because the loader may
        // already be deleted when the queued call runs.
        QMetaObject::invokeMethod(
            &ExpressionListState::instance(),
            [ticket = ticket, system = systemNumber, table = tableNumber, list = std::move(list)]() mutable {
                ExpressionListState::instance().publish(ticket, system, table, std::move(list));
            },
            Qt::QueuedConnection);
    } catch (...) {
        // A loader that cannot read leaves the list unloaded; its users load it.
    }
}

Unit_DM::TablesExpression QuerThrd::LoadFormulas(const QString &dataConnStr, qint32 systemNumber,
                                                 qint32 tableNumber)
{
    const db::ResultSet rows = db::Connection(dataConnStr).query(formulaRowsSql, {systemNumber, tableNumber});
    Unit_DM::TablesExpression list;
    QStringList expressions;
    QStringList conditions;
    // The indexes into row follow the select list of formulaRowsSql, so the two must change
    // together: 0 is FieldNumber, 3 is TablesNumber, 5 is Expression_Condition.
    for (const auto &row : rows.rows) {
        Unit_DM::TablesExpressionList record;
        const qint32 field = db::valueAsInteger(row.at(0), QStringLiteral("FieldNumber"));
        record.TargetField = GetFieldName(dataConnStr, systemNumber, tableNumber, field);
        // A null sub-field number means that the formula targets the field itself; otherwise the
        // target reads like "Price@Net", the field's name before the sign.
        if (!db::isNull(row.at(1)))
            record.TargetField += u'@' + subFieldName(dataConnStr, systemNumber, tableNumber, field, row.at(1));
        record.TableName = GetTableName(dataConnStr, systemNumber,
                                        db::valueAsInteger(row.at(3), QStringLiteral("TablesNumber")));
        record.ExpressionID = db::valueText(row.at(2));
        expressions << db::valueText(row.at(4));
        conditions << db::valueText(row.at(5));
        list.push_back(record);
    }
    // Converting all texts in one call reads the table and field names once per call instead of
    // once per formula. The order is kept, so entry k still belongs to list[k].
    expressions = CodesToNames(dataConnStr, systemNumber, expressions);
    conditions = CodesToNames(dataConnStr, systemNumber, conditions);
    for (size_t k = 0; k < list.size(); ++k) {
        list[k].Expression = list[k].EvalExpression = expressions.at(qsizetype(k));
        list[k].Condition = conditions.at(qsizetype(k));
        // Built from the condition after its conversion, so it holds names, not numbers.
        list[k].EvalCondition = condition::evaluableCondition(list[k].Condition);
    }
    return list;
}

QStringList QuerThrd::CodesToNames(const QString &dataConnStr, qint32 systemNumber, QStringList texts)
{
    const auto tables = longestNumberFirst(metadata::numberedNames(
        dataConnStr, QStringLiteral("select TableNumber, TableName from TableName where SystemNumber = ?"),
        {systemNumber}));
    // The braces delimit the number, so "{1}" cannot match inside "{12}" and a plain replace is
    // enough.
    for (const auto &table : tables)
        for (QString &text : texts)
            text.replace(u'{' + QString::number(table.number) + u'}', u'{' + table.name + u'}');
    for (const auto &table : tables) {
        const QString prefix = QString::number(table.number) + u'.';
        // Spares the field queries for a table that no text mentions. The test is coarse: "1." is
        // also found in "11.2", which costs only needless queries, since replaceWholeNumbers
        // checks every match.
        if (std::none_of(texts.begin(), texts.end(), [&](const QString &text) { return text.contains(prefix); }))
            continue;
        const auto fields = longestNumberFirst(metadata::numberedNames(
            dataConnStr,
            QStringLiteral("select FieldNumber, Field_Name from TableField where SystemNumber = ? and TableNumber = ?"),
            {systemNumber, table.number}));
        for (const auto &field : fields) {
            // With table 12 named Order and its field 3 named Price, the reference is "12.3" and
            // "12.3*2" becomes "Order.Price*2".
            const QString reference = prefix + QString::number(field.number);
            const QString name = table.name + u'.' + field.name;
            const auto subFields = longestNumberFirst(subFieldsOf(dataConnStr, systemNumber, table.number, field.number));
            for (QString &text : texts) {
                // A field with a field table is referred to only through its sub-fields.
                if (subFields.empty())
                    replaceWholeNumbers(text, reference, name);
                // The digit check behind a match keeps "1.2@1" from being replaced inside
                // "1.2@10".
                for (const auto &subField : subFields)
                    replaceWholeNumbers(text, reference + u'@' + QString::number(subField.number),
                                        name + u'@' + subField.name);
            }
        }
    }
    return texts;
}

QString QuerThrd::GetTableName(const QString &dataConnStr, qint32 systemNumber, qint32 tableNumber)
{
    return db::valueText(metadata::firstValue(
        dataConnStr, QStringLiteral("select TableName from TableName where SystemNumber = ? and TableNumber = ?"),
        {systemNumber, tableNumber}));
}

QString QuerThrd::GetFieldName(const QString &dataConnStr, qint32 systemNumber, qint32 tableNumber,
                               qint32 fieldNumber)
{
    // Nothing is remembered between calls, so LoadFormulas makes this lookup for each formula row,
    // even when several rows share a target field.
    return db::valueText(metadata::firstValue(
        dataConnStr,
        QStringLiteral("select Field_Name from TableField where SystemNumber = ? and TableNumber = ? and "
                       "FieldNumber = ?"),
        {systemNumber, tableNumber, fieldNumber}));
}
