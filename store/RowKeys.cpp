// Row keys and their registries; see RowKeys.h.
#include "store/RowKeys.h"

#include "platform/db/Connection.h"
#include "platform/db/SqlName.h"
#include "store/TIM.h"
#include "store/Unit_Initialize.h"

#include <QRandomGenerator>
#include <QSet>

namespace RowKeys {
namespace {

std::unique_ptr<KeyPairRegistry> &systemRegistry()
{
    // A function-local static is constructed at the first call, so other static objects can come
    // here during start-up without depending on initialisation order. It starts as null.
    static std::unique_ptr<KeyPairRegistry> registry;
    return registry;
}

std::unique_ptr<KeyPairRegistry> makeSystemRegistry()
{
    return std::make_unique<KeyPairRegistry>(QStringLiteral("RowID"), QStringLiteral("TableID"));
}

void install(std::unique_ptr<KeyPairRegistry> registry)
{
    // The assignment destroys the previous registry together with its data source, so the shared
    // pointer has to be renewed right after it. References taken from the old registry do not
    // survive this call.
    systemRegistry() = std::move(registry);
    Unit_Initialize::RowIDRegistry = &systemRegistry()->source();
}

// The keys of a table's rows, null where a row has none.
std::vector<db::Value> tableKeys(const QString &tableName)
{
    // A table name cannot be a bound parameter, so it goes into the statement text through
    // quotedName.
    const db::ResultSet result = db::Connection(Unit_Initialize::DbfConnStr)
                                     .query(QStringLiteral("select `RowID` from ") + db::quotedName(tableName));
    std::vector<db::Value> keys;
    keys.reserve(result.rows.size());
    for (const auto &row : result.rows)
        keys.push_back(row.at(0));
    return keys;
}

} // namespace

// From -2147483647 up to 2147483646, exclusive; the bounds are 64-bit
// because their difference does not fit an int.
qint32 RandomRowID() { return qint32(QRandomGenerator::global()->bounded(qint64(-2147483647), qint64(2147483646))); }

int RandomBelow(int n) { return n > 0 ? QRandomGenerator::global()->bounded(n) : 0; }

std::optional<int> DrawFreePosition(const std::vector<std::vector<db::Value>> &used)
{
    // Listing the free positions and drawing once needs no redraw, however few are left. With 1 to
    // 997 taken, free is {998, 999} and RandomBelow(2) picks index 0 or 1. Stored values outside 1
    // to 999 block nothing.
    QSet<int> taken;
    for (const auto &row : used)
        if (!db::isNull(row.at(0)))
            taken.insert(row.at(0).toInt());
    std::vector<int> free;
    for (int position = 1; position <= HighestPosition; ++position)
        if (!taken.contains(position))
            free.push_back(position);
    if (free.empty())
        return std::nullopt;
    return free[size_t(RandomBelow(int(free.size())))];
}

std::unique_ptr<db::MemoryDataSet> CreateClientDataSet(const std::vector<db::FieldDef> &definitions)
{
    if (definitions.empty())
        return nullptr;
    auto dataSet = std::make_unique<db::MemoryDataSet>(definitions);
    dataSet->createDataSet();
    return dataSet;
}

// The handlers set here capture this, so a registry must stay at its address; the header therefore
// deletes copying.
KeyPairRegistry::KeyPairRegistry(const QString &keyColumn, const QString &ownerColumn)
    : records(CreateClientDataSet({{keyColumn, db::FieldKind::Integer}, {ownerColumn, db::FieldKind::Integer}}))
{
    dataSource.setDataSet(records.get());
    // The index follows the data set, so that writes made through the data
    // source by other code keep it true as well.
    records->events.beforePost = [this](db::DataSet &set) {
        // The old pair is read before the post, while oldValue() still gives it. Clearing first
        // drops a pair left by a post that failed; for an insert it stays empty.
        editedPair.reset();
        if (set.state() == db::DataSetState::Edit)
            editedPair = storedPair();
    };
    records->events.afterPost = [this](db::DataSet &) {
        // Changing (5, 1) to (6, 1) takes one off the first pair and adds one to the second. An
        // edit that leaves the pair alone ends at the same count.
        if (editedPair)
            forget(*editedPair);
        editedPair.reset();
        ++counts[currentPair()];
    };
    // Counting down happens before the delete, while the record can still be read, and uses the
    // stored values because unposted edits never reached the counts.
    records->events.beforeDelete = [this](db::DataSet &) { forget(storedPair()); };
}

quint64 KeyPairRegistry::pairOf(qint32 key, qint32 owner)
{
    // The key fills the upper 32 bits and the owner the lower. The casts to quint32 stop a
    // negative owner from spreading its sign over the key: key 1 with owner -1 gives
    // 0x00000001FFFFFFFF.
    return (quint64(quint32(key)) << 32) | quint32(owner);
}

quint64 KeyPairRegistry::currentPair() const
{
    return pairOf(qint32(records->field(0).asInteger()), qint32(records->field(1).asInteger()));
}

quint64 KeyPairRegistry::storedPair() const
{
    return pairOf(records->field(0).oldValue().toInt(), records->field(1).oldValue().toInt());
}

void KeyPairRegistry::forget(quint64 pair)
{
    // A pair at zero must be erased, because contains() asks only whether the entry exists. Of two
    // equal records, deleting one leaves the count at 1.
    const auto found = counts.find(pair);
    if (found != counts.end() && --found->second == 0)
        counts.erase(found);
}

bool KeyPairRegistry::contains(qint32 key, qint32 owner) const { return counts.contains(pairOf(key, owner)); }

void KeyPairRegistry::add(qint32 key, qint32 owner)
{
    records->append();
    records->field(0).setValue(qint64(key));
    records->field(1).setValue(qint64(owner));
    records->post();
}

bool KeyPairRegistry::remove(qint32 key, qint32 owner)
{
    if (!contains(key, owner))
        return false;
    // A filter could hide the record from locate although the index counts it.
    records->setFiltered(false);
    if (!records->locate(QStringLiteral("%1;%2").arg(records->field(0).name(), records->field(1).name()),
                         {qint64(key), qint64(owner)}))
        return false;
    records->deleteRecord();
    return true;
}

qint32 KeyPairRegistry::drawUnusedKey(qint32 owner, const std::function<qint32()> &draw) const
{
    // The loop ends only when draw yields a key the owner lacks, so a custom draw must be able to
    // produce one.
    qint32 key = draw();
    while (contains(key, owner))
        key = draw();
    return key;
}

KeyPairRegistry *SystemRowIDRegistry() { return systemRegistry().get(); }

KeyPairRegistry &UseSystemRowIDRegistry()
{
    if (!systemRegistry())
        install(makeSystemRegistry());
    return *systemRegistry();
}

void BuildRowIDRegistry()
{
    auto registry = makeSystemRegistry();
    const TIM im;
    for (const QString &tableName : Unit_Initialize::TableList) {
        const int number = im.GetTableNumber(Unit_Initialize::DataConnStr, tableName, Unit_Initialize::CurSystemNumber);
        // Keys are added without a contains() test, so a RowID found twice in one table counts 2
        // and needs two removals before it is free.
        for (const db::Value &key : tableKeys(tableName))
            registry->add(key.toInt(), number);
    }
    install(std::move(registry));
}

void RegisterTableRowIDs(const QString &tableName, qint32 tableNumber)
{
    KeyPairRegistry *registry = SystemRowIDRegistry();
    if (!registry)
        return;
    for (const db::Value &key : tableKeys(tableName)) {
        // This test lets the routine run repeatedly on the same table without raising any count.
        if (!db::isNull(key) && !registry->contains(key.toInt(), tableNumber))
            registry->add(key.toInt(), tableNumber);
    }
}

} // namespace RowKeys
