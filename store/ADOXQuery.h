// The updatable query: a query whose rows may come from a joined browse
// statement, which no store can write back by itself, and which writes its
// posted, deleted and batched rows into one table (SqlUpdateTable) with
// statements of its own, identifying each row by one key column
// (SqlKeyField).
//
// Without SqlPost it is its base query, unchanged. With SqlPost:
// - immediate lock mode: each post runs an insert or update at once and each
//   delete a delete, each followed by a requery that keeps the position;
// - batch-optimistic lock mode: each post records the row's changed fields
//   in the change list (and keeps them in the cursor); UpdateBatch writes
//   the list. Deletes run at once in both modes.
// Statements bind every value and quote every name (ADOXQueryStatements.h).
//
// Failures: a missing or wrong property is shown in an error box and ends
// the operation without writing (db::Abort; UpdateBatch answers false). A
// statement the store refuses is shown once as "操作发生错误,操作已被取消!"
// and goes no further. In a batch the other changes are still written; the
// refused ones stay in the change list and keep their values in the cursor,
// so a later save writes them, and changes already written are never written
// again.
#pragma once

#include "platform/db/Query.h"
#include "store/ADOXQueryStatements.h"

#include <QString>
#include <QStringList>
#include <vector>

enum TADOXQueryFileMode { AdOxQueryAccess, AdOxQueryFoxpro, AdOxQueryDbase50, AdOxQueryText, AdOxQueryExcel80 };

// One changed row of the change list: its fields from the first changed one
// on, with their values (parallel), the row's key and whether it was an
// update (1) or an insert (0).
struct RecoFieldInfo {
    QStringList FieldNames;
    std::vector<db::Value> Values;
    db::Value KeyValue;
    int IsUpdate = 0;
};

class TADOXQuery : public db::Query {
public:
    TADOXQuery() = default;
    explicit TADOXQuery(const QString &connectionString) : db::Query(connectionString) {}

    // FoxPro and dBase update tables hold dates as dates (only the date part
    // of a date field's value is written); every other mode means a
    // metadata-store table.
    TADOXQueryFileMode FileMode() const { return fileMode; }
    void SetFileMode(TADOXQueryFileMode mode) { fileMode = mode; }
    // The statement as lines; setting it closes the query.
    const QStringList &GetSQL() const { return lines; }
    void SetSQL(const QStringList &statementLines);
    const QString &SqlUpdateTable() const { return updateTable; }
    void SetSqlUpdateTable(const QString &table) { updateTable = table; }
    const QString &SqlKeyField() const { return keyField; }
    void SetSqlKeyField(const QString &field) { keyField = field; }
    bool SqlPost() const { return sqlPost; }
    void SetSqlPost(bool on) { sqlPost = on; }

    // Posts a pending edit and writes the change list (batch mode with
    // SqlPost); the base batch update without SqlPost; nothing otherwise.
    // True when every change was written.
    bool UpdateBatch();
    const std::vector<RecoFieldInfo> &RecordedChanges() const { return changes; }

    // Browse state, requery, first record, then (with SqlPost and rows) the
    // record number the cursor had (the record count when it had none).
    void RequeryKeepPosition();

    // The statement for the current row (edit or insert state for the first
    // two), after the property checks; the empty statement when there is
    // nothing to write. A failed check shows its box and raises db::Abort.
    XQueryStatement BuildInsertSql();
    XQueryStatement BuildUpdateSql();
    XQueryStatement BuildDeleteSql();

    // The value a field enters a statement with.
    db::Value FieldToSqlValue(const db::Field &field) const;

protected:
    void internalPost() override;
    void internalDelete() override;
    // As UpdateBatch, raising db::Abort (after the box) when a change was
    // not written, for callers that hold the query as a plain data set.
    void updateBatch() override;

private:
    enum class Operation { Insert, Update, Delete };

    // The property checks before a statement or a batch is built.
    void checkProperties(Operation operation);
    // The columns of the update table, read from the store each time.
    QStringList updateColumns() const;
    // The column of the update table that the field is, or an empty name.
    static QString columnOf(const QString &field, const QStringList &columns);
    db::Value sqlValue(db::FieldKind kind, const db::Value &value) const;

    void RecordChange();
    bool ApplyRecordedChanges();
    // Runs one statement on the query's store; false when the store refused it.
    bool run(const XQueryStatement &statement);
    void ExecuteSql(const XQueryStatement &statement);
    void showFailure() const;

    TADOXQueryFileMode fileMode = AdOxQueryAccess;
    QStringList lines;
    QString updateTable;
    QString keyField;
    bool sqlPost = false;
    std::vector<RecoFieldInfo> changes;
};
