// The relations cascade and the detail table it works on; see Relations.h.
#include "shell/relations/Relations.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/FieldValue.h"
#include "shell/relations/RelationRules.h"
#include "shell/relations/RelationStore.h"
#include "shell/tables/TableInputRows.h"
#include "store/TIM.h"

#include <optional>

namespace Relations {

namespace {

// The metadata store and system every lookup of one cascade runs on.
struct Metadata {
    QString connection;
    qint32 system = 0;

    QString fieldName(qint32 table, qint32 field) const { return TIM().GetFieldName(connection, system, table, field); }
};

// A master value or detail value as a number: empty counts as 0.
double numberOf(const db::Value &value, const QString &fieldName)
{
    if (db::isNull(value) || (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty()))
        return 0;
    return db::valueAsFloat(value, fieldName);
}

bool isEmpty(const db::Field &field) { return field.isNull() || field.asString().isEmpty(); }

// Field names enter the filter between brackets, which nothing but a
// closing bracket can end.
QString filterName(const QString &name)
{
    if (name.contains(u']'))
        throw db::Error(QStringLiteral("字段名“%1”不能用于关联条件").arg(name));
    return u'[' + name + u']';
}

// The comparison that finds the detail rows holding the master's key value;
// none for a kind that no comparison can match.
std::optional<QString> keyComparison(const QString &detailField, const db::Field &masterKey)
{
    const QString value = masterKey.asString();
    switch (db::categoryOf(masterKey.kind())) {
    case db::FieldCategory::Numeric:
        return filterName(detailField) + u'=' + value;
    case db::FieldCategory::Text:
    case db::FieldCategory::Memo:
    case db::FieldCategory::Logical:
    case db::FieldCategory::Date:
    case db::FieldCategory::DateTime:
    case db::FieldCategory::Time:
        return filterName(detailField) + QStringLiteral("='") + QString(value).replace(u'\'', QStringLiteral("''"))
            + u'\'';
    case db::FieldCategory::Binary:
    case db::FieldCategory::Other:
        break;
    }
    return std::nullopt;
}

// One key pair of the detail table: the master's key field and the detail
// field that must hold its value.
struct DetailKey {
    const db::Field *master;
    QString detailField;
};

// The key of the current master row in the detail table; none when a pair
// cannot be evaluated or the master row's key is not complete.
std::optional<std::vector<DetailKey>> detailKeys(const std::vector<RelationStore::KeyPair> &pairs,
                                                 const Metadata &metadata, qint32 masterTable,
                                                 const db::DataSet &master, const db::DataSet &detail)
{
    const qint32 detailTable = pairs.front().detailTable;
    std::vector<DetailKey> keys;
    for (const RelationStore::KeyPair &pair : pairs) {
        // Pairs of another detail table say nothing about this one's rows.
        if (pair.detailTable != detailTable)
            continue;
        const db::Field *masterKey = master.findField(metadata.fieldName(masterTable, pair.masterField));
        const QString detailField = metadata.fieldName(detailTable, pair.detailField);
        if (!masterKey || detailField.isEmpty() || !detail.findField(detailField) || isEmpty(*masterKey))
            return std::nullopt;
        keys.push_back({masterKey, detailField});
    }
    return keys;
}

std::optional<QString> keyFilter(const std::vector<DetailKey> &keys)
{
    QStringList comparisons;
    for (const DetailKey &key : keys) {
        const std::optional<QString> comparison = keyComparison(key.detailField, *key.master);
        if (!comparison)
            return std::nullopt;
        comparisons << *comparison;
    }
    return comparisons.join(QStringLiteral(" and "));
}

// Runs the steps on the detail row and posts it into the batch; when a step
// fails, the row goes back to what it was before.
template <typename Steps>
void changeWhole(db::DataSet &detail, Steps steps)
{
    try {
        steps();
        detail.post();
    } catch (...) {
        if (detail.state() == db::DataSetState::Edit || detail.state() == db::DataSetState::Insert)
            detail.cancel();
        throw;
    }
}

void runFillRules(db::DataSet &detail, const Metadata &metadata, qint32 detailTable, const DetailRoutines &routines)
{
    for (const FillRule &rule : TableInputRows::ReadFillRules(metadata.connection, metadata.system, detailTable))
        routines.FillFromOtherTable(detail, detailTable, rule);
}

std::vector<int> autoNumberFields(const Metadata &metadata, qint32 detailTable)
{
    const db::ResultSet rows =
        db::Connection(metadata.connection)
            .query(QStringLiteral("select [FieldNumber] from [TableInput] where [SystemNumber] = ? and "
                                  "[TableNumber] = ? and [IsAutoNo] = True"),
                   {metadata.system, detailTable});
    std::vector<int> numbers;
    for (const std::vector<db::Value> &row : rows.rows)
        numbers.push_back(row.at(0).toInt());
    return numbers;
}

// A RowID that no row of the detail table holds, pending rows included.
qint32 unusedRowID(db::DataSet &detail, const DetailRoutines &routines)
{
    qint32 rowId = 0;
    do {
        rowId = routines.RandomRowID();
        detail.setFilter(QStringLiteral("[RowID]=") + QString::number(rowId));
        detail.setFiltered(true);
    } while (!detail.isEmpty());
    detail.setFiltered(false);
    return rowId;
}

// The new detail row of a master row that has none: its key, and the master
// value itself rather than a difference.
void addDetailRow(db::DataSet &detail, qint32 detailTable, const std::vector<DetailKey> &keys, db::Field &target,
                  double masterValue, const Metadata &metadata, const DetailRoutines &routines)
{
    const qint32 rowId = unusedRowID(detail, routines);
    const std::vector<int> numbered = autoNumberFields(metadata, detailTable);
    QStringList largest;
    for (int field : numbered) {
        detail.setSort(filterName(metadata.fieldName(detailTable, field)) + QStringLiteral(" DESC"));
        detail.first();
        largest << detail.fieldByName(metadata.fieldName(detailTable, field)).asString();
    }
    detail.setSort(QString());
    changeWhole(detail, [&] {
        detail.append();
        detail.fieldByName(QStringLiteral("RowID")).setAsInteger(rowId);
        for (const DetailKey &key : keys)
            detail.fieldByName(key.detailField).setAsString(key.master->asString());
        target.setAsFloat(masterValue);
        routines.ApplyAutoNumbers(detail, detailTable, largest, numbered);
        runFillRules(detail, metadata, detailTable, routines);
    });
}

} // namespace

RelatingDetail::RelatingDetail() { setLockMode(db::LockMode::BatchOptimistic); }

void RelatingDetail::OpenFor(const QString &dataConnection, const QString &dbfConnection, qint32 systemNumber,
                             qint32 masterTable)
{
    close();
    setFiltered(false);
    setFilter(QString());
    setSort(QString());
    detailTable = 0;
    carried.clear();
    const std::vector<RelationStore::KeyPair> pairs =
        RelationStore::ReadKeyPairs(dataConnection, systemNumber, masterTable);
    if (pairs.empty() || !pairs.front().autoInsert)
        return;
    const QString name = TIM().GetTableName(dataConnection, systemNumber, pairs.front().detailTable);
    if (name.isEmpty())
        return;
    setConnectionString(dbfConnection);
    setTableName(name);
    open();
    detailTable = pairs.front().detailTable;
}

bool RelatingDetail::HasPendingChanges() const
{
    return state() == db::DataSetState::Edit || state() == db::DataSetState::Insert || pendingChangeCount() > 0;
}

void RelatingDetail::SaveChanges()
{
    if (!isActive())
        return;
    checkBrowseMode();
    updateBatch();
}

void ApplyRelations(Mode mode, const QString &dataConnection, qint32 systemNumber, qint32 masterTable,
                    db::DataSet &master, RelatingDetail &detail, const DetailRoutines &routines)
{
    const Metadata metadata{dataConnection, systemNumber};
    const std::vector<RelationStore::KeyPair> pairs =
        RelationStore::ReadKeyPairs(dataConnection, systemNumber, masterTable);
    if (pairs.empty() || !pairs.front().autoInsert)
        return;
    const qint32 detailTable = pairs.front().detailTable;
    // A detail table opened before the relations changed is not the one
    // they name now.
    if (!detail.isActive() || detail.DetailTableNumber() != detailTable)
        return;
    const std::optional<std::vector<DetailKey>> keys = detailKeys(pairs, metadata, masterTable, master, detail);
    if (!keys)
        return;
    detail.setFilter(QString());
    const std::optional<QString> filter = keyFilter(*keys);
    const std::vector<RelationStore::CascadeRule> rules =
        RelationStore::ReadCascadeRules(dataConnection, systemNumber, masterTable);
    if (!filter || rules.empty())
        return;
    const RelationStore::CascadeRule &rule = rules.front();
    const db::Field *value = master.findField(metadata.fieldName(masterTable, rule.masterField));
    db::Field *target = detail.findField(metadata.fieldName(detailTable, rule.detailField));
    if (rule.detailTable != detailTable || !value || !target)
        return;
    detail.setFilter(*filter);
    detail.setFiltered(true);
    const double masterValue = numberOf(value->value(), value->name());

    const db::Field *rowKey = master.findField(QStringLiteral("RowID"));
    const std::optional<qint32> masterRow =
        rowKey && !rowKey->isNull() ? std::optional<qint32>(static_cast<qint32>(rowKey->asInteger())) : std::nullopt;

    if (detail.isEmpty()) {
        if (mode != Mode::Update)
            return;
        addDetailRow(detail, detailTable, *keys, *target, masterValue, metadata, routines);
    } else {
        detail.first();
        const double detailValue = numberOf(target->value(), target->name());
        std::optional<double> result;
        if (mode == Mode::Update) {
            const auto found = masterRow ? detail.carried.find(*masterRow) : detail.carried.end();
            const double oldValue =
                found != detail.carried.end() ? found->second : numberOf(value->oldValue(), value->name());
            result = RelationRules::updatedDetail(rule.updateResult, detailValue, oldValue, masterValue);
        } else if (mode == Mode::Delete && !isEmpty(*value)) {
            result = RelationRules::deletedDetail(rule.deleteResult, detailValue, masterValue);
        }
        if (!result)
            return;
        changeWhole(detail, [&] {
            detail.edit();
            target->setAsFloat(*result);
            if (mode == Mode::Update)
                runFillRules(detail, metadata, detailTable, routines);
        });
    }
    if (masterRow && mode == Mode::Update)
        detail.carried[*masterRow] = masterValue;
    if (masterRow && mode == Mode::Delete)
        detail.carried.erase(*masterRow);
}

} // namespace Relations
