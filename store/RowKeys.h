// Row keys and the registries that keep them unique.
//
// Every data-table row carries a random 32-bit key in its column RowID, and
// every field-table row its own MRowID beside the owner's key. A key only
// has to be unique within its owner (a data table, or the owning row of a
// field table), so a registry holds (key, owner) pairs: the same key may
// stand under two owners.
//
// Promises:
// - One generator, seeded once by the system, serves every draw: keys and
//   position numbers drawn in quick succession never repeat a clock seed.
// - A registry keeps a hash index of its pairs beside its in-memory data
//   set, so a lookup costs O(1) and registering the n keys of a table O(n).
//   The index follows every post and delete made on the data set, through
//   the registry or straight through its data source, as long as nobody
//   replaces the data set's post and delete handlers.
// - The registry of the open system (RowID, TableID) is made anew at every
//   opening of a system and lives until the next; it is never stored.
//
// Main thread only.
#pragma once

#include "platform/db/DataSource.h"
#include "platform/db/FieldKind.h"
#include "platform/db/MemoryDataSet.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace RowKeys {

// A row key, uniform over -2147483647 up to 2147483645: the extremes
// -2147483648, 2147483646 and 2147483647 never occur.
qint32 RandomRowID();
// An integer from 0 to n - 1 (0 when n is not positive), for the position
// numbers that callers draw again until unused.
int RandomBelow(int n);
// The highest rights position: a rights string has one character for each
// position from 1 on.
inline constexpr int HighestPosition = 999;
// A rights position from 1 to HighestPosition that no row's first column
// holds (a null holds none), drawn among the free ones; none when all are
// taken.
std::optional<int> DrawFreePosition(const std::vector<std::vector<db::Value>> &used);

// An empty in-memory data set with a copy of the definitions, already open;
// null for no definitions. db::Error when the data set cannot be made.
std::unique_ptr<db::MemoryDataSet> CreateClientDataSet(const std::vector<db::FieldDef> &definitions);

// Pairs (key, owner) in an in-memory data set of two integer columns, each
// pair as one record; a null cell counts as 0.
class KeyPairRegistry {
public:
    KeyPairRegistry(const QString &keyColumn, const QString &ownerColumn);
    KeyPairRegistry(const KeyPairRegistry &) = delete;
    KeyPairRegistry &operator=(const KeyPairRegistry &) = delete;

    db::MemoryDataSet &dataSet() const { return *records; }
    db::DataSource &source() { return dataSource; }

    bool contains(qint32 key, qint32 owner) const;
    void add(qint32 key, qint32 owner);
    // Deletes one record of the pair; false when the pair is not registered.
    // The data set is left unfiltered.
    bool remove(qint32 key, qint32 owner);
    // A key drawn (with RandomRowID unless told otherwise), again while the
    // owner already has it. The caller adds it once the row holds it.
    qint32 drawUnusedKey(qint32 owner, const std::function<qint32()> &draw = RandomRowID) const;

private:
    static quint64 pairOf(qint32 key, qint32 owner);
    quint64 currentPair() const;
    quint64 storedPair() const;
    void forget(quint64 pair);

    std::unique_ptr<db::MemoryDataSet> records;
    db::DataSource dataSource;
    std::unordered_map<quint64, int> counts; // records per pair
    std::optional<quint64> editedPair;       // the stored pair of the record being posted
};

// The registry of the open system's row keys: null until one is built.
KeyPairRegistry *SystemRowIDRegistry();
// The registry of the open system, made empty when there is none yet.
KeyPairRegistry &UseSystemRowIDRegistry();

// Makes a new registry for the open system and points
// Unit_Initialize::RowIDRegistry at it: one pair per row of every table of
// Unit_Initialize::TableList (its number in the current system; a null key
// registered as 0). A table whose file cannot be read raises db::Error and
// leaves the previous registry in place.
void BuildRowIDRegistry();

// Registers the keys of the table's rows that are not registered under its
// number yet (rows that reached the file by other means since the opening);
// null keys are passed over. Nothing happens without a registry.
void RegisterTableRowIDs(const QString &tableName, qint32 tableNumber);

} // namespace RowKeys
