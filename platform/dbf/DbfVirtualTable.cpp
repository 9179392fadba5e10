// The "dbf" module's callbacks and the bookkeeping of its tables; see
// DbfVirtualTable.h. Every callback catches what the data layer throws: an
// exception must never unwind through SQLite's C frames.
#include "platform/dbf/DbfVirtualTable.h"

#include "platform/db/Error.h"
#include "platform/dbf/DbfCursor.h"
#include "platform/dbf/FreeTableValues.h"
#include "platform/dbf/RecordCodec.h"
#include "platform/dbf/SqliteColumnNames.h"
#include "platform/dbf/TableChanges.h"
#include "platform/text/AsciiCase.h"

#include <QStringList>

#include <optional>

namespace dbf {
namespace {

// The constructor registers the module under this name and bind() uses it in its USING clause, so
// both must read the same constant.
constexpr const char *moduleName = "dbf";

// Plans of xBestIndex.
constexpr int fullScan = 0;
// bestIndex puts the plan in idxNum and SQLite hands it back to filter; with this one, argv[0] is
// the value the rowid must equal.
constexpr int recordSeek = 1;

// SQLite knows only the sqlite3_vtab base, which tableOf casts back. Row changes collect here
// between begin and sync, so they belong to one transaction on one table.
struct VirtualTable : sqlite3_vtab {
    VirtualTables *owner = nullptr;
    // Points into a unique_ptr of the owner's map, so adding other bindings does not move it. The
    // virtual table has to be dropped before its binding is erased.
    const TableBinding *binding = nullptr;
    TableChanges changes;
    std::optional<Cursor> lookup; // reads the records an update replaces
};

// Has no records until filter runs; atEnd starts true, so a cursor that was only opened gives no
// row.
struct VirtualCursor : sqlite3_vtab_cursor {
    std::optional<Cursor> records;
    // Set for a rowid seek, where next ends the scan instead of moving on to the following record.
    bool single = false;
    bool atEnd = true;
};

VirtualTable &tableOf(sqlite3_vtab *vtab) { return *static_cast<VirtualTable *>(vtab); }
VirtualCursor &cursorOf(sqlite3_vtab_cursor *cursor) { return *static_cast<VirtualCursor *>(cursor); }

// Keeps the failure for the engine and gives SQLite its text.
int fail(VirtualTable &table, const std::exception_ptr &failure)
{
    table.owner->keepFailure(failure);
    QString message = QStringLiteral("free-table error");
    try {
        // Throwing it again is the way to learn its type; a type neither handler knows keeps the
        // general text.
        std::rethrow_exception(failure);
    } catch (const db::Error &error) {
        message = error.message();
    } catch (const std::exception &error) {
        message = QString::fromLocal8Bit(error.what());
    } catch (...) {
    }
    // SQLite frees zErrMsg itself, so the text must come from its allocator, and a message still
    // there has to go first or it would leak. The "%s" keeps percent signs in the message from
    // being read as a format.
    sqlite3_free(table.zErrMsg);
    table.zErrMsg = sqlite3_mprintf("%s", message.toUtf8().constData());
    return SQLITE_ERROR;
}

// Runs the body of a callback and turns any exception into SQLITE_ERROR. A return inside the body
// leaves only the lambda, so it still counts as success.
template <typename Body>
int guarded(VirtualTable &table, Body &&body)
{
    try {
        body();
        return SQLITE_OK;
    } catch (...) {
        return fail(table, std::current_exception());
    }
}

// The table is there only between bind() and release(); outside a statement this throws, and
// guarded passes the message on.
const Table &boundTable(const VirtualTable &table)
{
    if (!table.binding->table)
        throw db::Error(QStringLiteral("表“%1”没有为这条语句打开").arg(table.binding->sqlName));
    return *table.binding->table;
}

// The collation makes SQLite compare and sort character columns by the GBK rules unless the SQL
// names another; binary columns compare byte by byte. Types without a case of their own, such as
// Q, become BLOB.
QString declaredType(const Column &column)
{
    switch (column.type) {
    case 'C':
    case 'V':
    case 'M':
        return column.binary ? QStringLiteral("BLOB") : QStringLiteral("TEXT COLLATE GBK");
    case 'N':
    case 'F':
    case 'B':
    case 'Y':
        return QStringLiteral("REAL");
    case 'I':
    case 'L':
        return QStringLiteral("INTEGER");
    case 'D':
    case 'T':
        return QStringLiteral("TEXT");
    default:
        return QStringLiteral("BLOB");
    }
}

// Serves both creating and reconnecting, as there is nothing to create besides the object. SQLite
// passes the table name in argv[2], and its binding must already be in the owner's map, which is
// why bind() adds it before running CREATE VIRTUAL TABLE.
int connect(sqlite3 *connection, void *aux, int argc, const char *const *argv, sqlite3_vtab **made, char **error)
{
    auto *owner = static_cast<VirtualTables *>(aux);
    const QString name = argc > 2 ? QString::fromUtf8(argv[2]) : QString();
    const TableBinding *binding = owner->find(name);
    if (!binding) {
        *error = sqlite3_mprintf("no free table is bound to %s", name.toUtf8().constData());
        return SQLITE_ERROR;
    }
    // SQLite ignores the table name x here. The order of the columns matters: column and
    // queueUpdate use SQLite's column positions as indexes into the binding's columns and fields.
    const QByteArray schema =
        (QStringLiteral("CREATE TABLE x") + VirtualTables::columnDeclarations(binding->columns)).toUtf8();
    const int status = sqlite3_declare_vtab(connection, schema.constData());
    if (status != SQLITE_OK)
        return status;
    auto *table = new VirtualTable;
    table->owner = owner;
    table->binding = binding;
    *made = table;
    return SQLITE_OK;
}

int disconnect(sqlite3_vtab *vtab)
{
    // Deleted as a VirtualTable, since the SQLite base has no virtual destructor that would free
    // the changes and the lookup cursor.
    delete &tableOf(vtab);
    return SQLITE_OK;
}

int bestIndex(sqlite3_vtab *vtab, sqlite3_index_info *info)
{
    const VirtualTable &table = tableOf(vtab);
    for (int i = 0; i < info->nConstraint; ++i) {
        const auto &constraint = info->aConstraint[i];
        // A negative column means the rowid. An unusable constraint depends on a table that this
        // join order reads later, so its value would not be known in filter.
        if (constraint.usable && constraint.iColumn < 0 && constraint.op == SQLITE_INDEX_CONSTRAINT_EQ) {
            // SQLite checks the equality again (omit stays 0): a value that
            // is no whole number simply finds nothing here.
            info->aConstraintUsage[i].argvIndex = 1;
            info->idxNum = recordSeek;
            info->estimatedCost = 1;
            info->estimatedRows = 1;
            // Tells the planner that the seek gives at most one row.
            info->idxFlags = SQLITE_INDEX_SCAN_UNIQUE;
            return SQLITE_OK;
        }
    }
    // No file may be open when SQLite asks for a plan; a large guess then stands in for the record
    // count.
    const qint64 records = table.binding->table ? table.binding->table->recordCount() : 1000000;
    info->idxNum = fullScan;
    info->estimatedCost = double(records) + 1;
    info->estimatedRows = records;
    return SQLITE_OK;
}

int open(sqlite3_vtab *, sqlite3_vtab_cursor **made)
{
    *made = new VirtualCursor;
    return SQLITE_OK;
}

int close(sqlite3_vtab_cursor *cursor)
{
    delete &cursorOf(cursor);
    return SQLITE_OK;
}

// Expects the cursor on a record and stops at the first one from there on that is not deleted.
// With record 2 deleted, a move from 1 to 2 ends on 3.
void skipDeleted(VirtualCursor &cursor)
{
    while (cursor.records->isDeleted()) {
        if (!cursor.records->next()) {
            cursor.atEnd = true;
            return;
        }
    }
}

// The record number a rowid value names, when it names a whole number.
std::optional<qint64> recordNumberOf(sqlite3_value *value)
{
    // Text that looks like a number counts as one, so '12' names record 12. A float must be whole:
    // 3.0 names record 3, 3.5 names none, and neither do NULL and blobs.
    switch (sqlite3_value_numeric_type(value)) {
    case SQLITE_INTEGER:
        return sqlite3_value_int64(value);
    case SQLITE_FLOAT: {
        const double number = sqlite3_value_double(value);
        if (number == double(qint64(number)))
            return qint64(number);
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

// SQLite may call this many times on one cursor, for instance once for each outer row of a join,
// so every call builds a new Cursor and sets single and atEnd again.
int filter(sqlite3_vtab_cursor *base, int plan, const char *, int argc, sqlite3_value **argv)
{
    VirtualCursor &cursor = cursorOf(base);
    return guarded(tableOf(base->pVtab), [&] {
        cursor.records.emplace(boundTable(tableOf(base->pVtab)));
        cursor.single = plan == recordSeek;
        if (cursor.single) {
            const std::optional<qint64> record = argc > 0 ? recordNumberOf(argv[0]) : std::nullopt;
            // The range is checked before the seek, so 0, negative numbers and numbers past the
            // last record give an empty result and not an error.
            cursor.atEnd = !record || *record < 1 || *record > cursor.records->recordCount();
            if (!cursor.atEnd) {
                cursor.records->seek(*record);
                // A deleted record is not found by its number either, just as a scan passes over
                // it.
                cursor.atEnd = cursor.records->isDeleted();
            }
            return;
        }
        // A new Cursor stands before the first record, so even the first one takes a next().
        cursor.atEnd = !cursor.records->next();
        if (!cursor.atEnd)
            skipDeleted(cursor);
    });
}

int next(sqlite3_vtab_cursor *base)
{
    VirtualCursor &cursor = cursorOf(base);
    return guarded(tableOf(base->pVtab), [&] {
        if (cursor.single || !cursor.records->next()) {
            cursor.atEnd = true;
            return;
        }
        skipDeleted(cursor);
    });
}

int eof(sqlite3_vtab_cursor *cursor) { return cursorOf(cursor).atEnd ? 1 : 0; }

int column(sqlite3_vtab_cursor *base, sqlite3_context *context, int index)
{
    // Works on the raw bytes of the current record. The null test comes first because the bytes of
    // a null field still decode to something, such as 0 for a blank number.
    const VirtualTable &table = tableOf(base->pVtab);
    const Cursor &records = *cursorOf(base).records;
    const TableLayout &layout = table.binding->layout;
    const FieldLayout &field = layout.fields[size_t(index)];
    if (isNullIn(layout, field, records.recordBytes())) {
        sqlite3_result_null(context);
        return SQLITE_OK;
    }
    // True means the result has been set straight from the bytes. Otherwise the cursor decodes the
    // value, which can throw and so runs guarded.
    if (setFieldResult(context, field.column, records.recordBytes() + field.offset))
        return SQLITE_OK;
    return guarded(tableOf(base->pVtab), [&] { setResult(context, records.value(index)); });
}

int rowid(sqlite3_vtab_cursor *cursor, sqlite3_int64 *record)
{
    *record = cursorOf(cursor).records->recordNumber();
    return SQLITE_OK;
}

// Numbers compare by value whatever their type, so an unchanged N column
// read back as a whole number is not taken for a change.
bool sameValue(const db::Value &stored, const db::Value &converted)
{
    // Two nulls are the same value; a null and anything else are not.
    if (db::isNull(stored) || db::isNull(converted))
        return db::isNull(stored) == db::isNull(converted);
    const auto numeric = [](const db::Value &value) {
        return value.typeId() == QMetaType::Double || value.typeId() == QMetaType::LongLong
            || value.typeId() == QMetaType::Bool;
    };
    if (numeric(stored) && numeric(converted))
        return stored.toDouble() == converted.toDouble();
    return stored == converted;
}

// Queues only the columns whose new value differs from the file's. The values come one for each
// column in declared order, changed or not, and the old ones are read from the file, which queued
// changes have not reached yet.
void queueUpdate(VirtualTable &table, qint64 record, sqlite3_value **values)
{
    const std::vector<Column> &columns = table.binding->columns;
    // One lookup cursor serves all rows the transaction updates; sync and finish drop it.
    if (!table.lookup)
        table.lookup.emplace(boundTable(table));
    table.lookup->seek(record);
    std::vector<int> changed;
    std::vector<db::Value> changedValues;
    for (size_t i = 0; i < columns.size(); ++i) {
        db::Value converted = columnValue(columns[i], engineValue(values[i]));
        // An unchanged column skips checkStorable, so a stored value that the check would refuse
        // does not block a change to another column.
        if (sameValue(table.lookup->value(int(i)), converted))
            continue;
        checkStorable(columns[i], converted);
        changed.push_back(int(i));
        changedValues.push_back(std::move(converted));
    }
    table.changes.update(record, std::move(changed), std::move(changedValues));
}

// SQLite folds three operations into this call. One argument is a delete of that rowid; a null
// argv[0] is an insert; otherwise argv[0] is the old rowid, argv[1] the new one, and the column
// values start at argv[2].
int update(sqlite3_vtab *vtab, int argc, sqlite3_value **argv, sqlite3_int64 *newRowid)
{
    VirtualTable &table = tableOf(vtab);
    return guarded(table, [&] {
        // Also makes every kind of change fail at once when no file is open, before anything is
        // queued.
        const qint64 records = boundTable(table).recordCount();
        if (argc == 1) {
            table.changes.remove(sqlite3_value_int64(argv[0]));
            return;
        }
        const bool insert = sqlite3_value_type(argv[0]) == SQLITE_NULL;
        // An insert may not name a rowid, and an update may only repeat the old one: changing 5 to
        // 7 is refused.
        if (sqlite3_value_type(argv[1]) != SQLITE_NULL
            && (insert || sqlite3_value_int64(argv[1]) != sqlite3_value_int64(argv[0])))
            throw db::Error(QStringLiteral("记录号由表文件决定，不能写入"));
        if (insert) {
            // Queued inserts do not raise the record count yet, so their number is added: with 100
            // records in the file, the first insert reports 101 and the second 102.
            table.changes.insert(boundTable(table), std::span(argv + 2, size_t(argc - 2)));
            *newRowid = records + table.changes.insertCount();
            return;
        }
        queueUpdate(table, sqlite3_value_int64(argv[0]), argv + 2);
    });
}

int begin(sqlite3_vtab *vtab)
{
    tableOf(vtab).changes.clear();
    return SQLITE_OK;
}

// Writes the queued changes. This happens here and not in finish because a failing xSync still
// makes SQLite roll the transaction back.
int sync(sqlite3_vtab *vtab)
{
    VirtualTable &table = tableOf(vtab);
    // The lookup cursor goes before the table it reads is written.
    table.lookup.reset();
    // Making the virtual table runs a transaction of its own, with nothing to write.
    if (table.changes.isEmpty())
        return SQLITE_OK;
    return guarded(table, [&] {
        if (!table.binding->table)
            throw db::Error(QStringLiteral("表“%1”没有为这条语句打开").arg(table.binding->sqlName));
        table.changes.apply(*table.binding->table);
    });
}

// Serves commit and rollback alike: after a commit the changes are already in the file, after a
// rollback they must not get there.
int finish(sqlite3_vtab *vtab)
{
    VirtualTable &table = tableOf(vtab);
    table.changes.clear();
    table.lookup.reset();
    return SQLITE_OK;
}

sqlite3_module makeModule()
{
    sqlite3_module module {};
    module.iVersion = 1;
    module.xCreate = connect;
    module.xConnect = connect;
    module.xBestIndex = bestIndex;
    module.xDisconnect = disconnect;
    // Dropping the virtual table only frees the object; the table file is not touched.
    module.xDestroy = disconnect;
    module.xOpen = open;
    module.xClose = close;
    module.xFilter = filter;
    module.xNext = next;
    module.xEof = eof;
    module.xColumn = column;
    module.xRowid = rowid;
    module.xUpdate = update;
    module.xBegin = begin;
    module.xSync = sync;
    module.xCommit = finish;
    module.xRollback = finish;
    return module;
}

// SQLite keeps the pointer to the module, so it has to live as long as any connection using it.
const sqlite3_module dbfModule = makeModule();

} // namespace

VirtualTables::VirtualTables(sqlite3 *connection) : connection(connection)
{
    // Passes this object as the pointer connect receives, so it must stay at its address and
    // outlive the virtual tables. The null destructor leaves its ownership with the caller.
    if (sqlite3_create_module_v2(connection, moduleName, &dbfModule, this, nullptr) != SQLITE_OK)
        throw db::Error(db::sqlite::failureMessage(QString::fromUtf8(sqlite3_errmsg(connection))));
}

TableBinding &VirtualTables::bind(const TableRef &ref, std::shared_ptr<Table> table)
{
    // Read before anything changes and before the table is moved from, so a failure here leaves
    // the bindings as they were.
    TableLayout layout = table->layout();
    auto found = bindings.find(ref.key);
    if (found != bindings.end() && found->second->columns != table->columns()) {
        forget(ref);
        found = bindings.end();
    }
    if (found == bindings.end()) {
        // The binding goes into the map first because CREATE VIRTUAL TABLE calls connect, which
        // looks it up by name. If the statement fails, the entry is taken out again and the next
        // bind() starts afresh.
        auto binding = std::make_unique<TableBinding>();
        binding->sqlName = ref.name;
        binding->columns = table->columns();
        found = bindings.emplace(ref.key, std::move(binding)).first;
        try {
            run(QStringLiteral("CREATE VIRTUAL TABLE main.%1 USING %2")
                    .arg(db::sqlite::quoteName(ref.name), QLatin1String(moduleName)));
        } catch (...) {
            bindings.erase(found);
            throw;
        }
    }
    found->second->table = std::move(table);
    found->second->layout = std::move(layout);
    return *found->second;
}

void VirtualTables::forget(const TableRef &ref)
{
    const auto found = bindings.find(ref.key);
    if (found == bindings.end())
        return;
    // Drops under the name the table was made with, which may differ in case from the reference.
    // The binding is erased afterwards, since the virtual table points to it; if the drop throws,
    // both stay.
    run(QStringLiteral("DROP TABLE main.%1").arg(db::sqlite::quoteName(found->second->sqlName)));
    bindings.erase(found);
}

// Bindings and virtual tables stay for the next statement; only the hold on each file is given up.
// A failure still kept is dropped so that a later statement does not raise it.
void VirtualTables::release()
{
    for (auto &entry : bindings)
        entry.second->table.reset();
    failure = nullptr;
}

const TableBinding *VirtualTables::find(const QString &sqlName) const
{
    // Relies on the map's keys being table names in ASCII lower case.
    const auto found = bindings.find(text::asciiLower(sqlName));
    return found == bindings.end() ? nullptr : found->second.get();
}

void VirtualTables::keepFailure(std::exception_ptr kept)
{
    // Later failures may only follow from the first, so the first is the one worth raising.
    if (!failure)
        failure = std::move(kept);
}

bool VirtualTables::step(db::sqlite::Statement &statement)
{
    try {
        return statement.step();
    } catch (const db::Error &) {
        if (!failure)
            throw;
        // Taken out before it is thrown, or the next failing step would raise it again.
        const std::exception_ptr kept = failure;
        failure = nullptr;
        std::rethrow_exception(kept);
    }
}

// A C column and an N column, for example, give two entries declared TEXT COLLATE GBK and REAL, in
// the order of the vector.
QString VirtualTables::columnDeclarations(const std::vector<Column> &columns)
{
    QStringList declarations;
    for (const Column &column : columns)
        declarations << db::sqlite::quoteName(sqliteColumnName(column.name)) + u' ' + declaredType(column);
    return u'(' + declarations.join(QStringLiteral(", ")) + u')';
}

void VirtualTables::run(const QString &sql)
{
    char *message = nullptr;
    if (sqlite3_exec(connection, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        // The message belongs to SQLite's allocator, so it is copied before it is freed and the
        // exception thrown.
        const QString text = QString::fromUtf8(message);
        sqlite3_free(message);
        throw db::Error(db::sqlite::failureMessage(text));
    }
}

} // namespace dbf
