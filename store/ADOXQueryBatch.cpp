// The change list of the updatable query's batch mode: recording each
// posted row, and writing the list when the table is saved.
//
// An entry is found by the row's key value, so a row edited several times
// before a save keeps one entry whose values are the last ones. Writing runs
// one statement per entry in list order; an entry leaves the list only once
// its statement is written (or when it has nothing to write), so a refused
// change is never lost and a written one never written twice.
#include "store/ADOXQuery.h"

#include "platform/db/Error.h"

#include <algorithm>

void TADOXQuery::RecordChange()
{
    checkProperties(Operation::Insert);
    const QStringList columns = updateColumns();
    const bool edited = state() == db::DataSetState::Edit;
    const db::Field *key = findField(keyField);
    const db::Value keyValue = key ? key->value() : db::Value();
    auto entry = std::find_if(changes.begin(), changes.end(),
                              [&](const RecoFieldInfo &candidate) { return sameValue(candidate.KeyValue, keyValue); });
    for (int i = 0; i < fieldCount(); ++i) {
        const db::Field &f = field(i);
        if (columnOf(f.name(), columns).isEmpty())
            continue;
        if (entry == changes.end()) {
            if (edited && sameValue(f.value(), f.oldValue()))
                continue;
            changes.push_back({{}, {}, keyValue, edited ? 1 : 0});
            entry = changes.end() - 1;
        }
        const qsizetype at = entry->FieldNames.indexOf(f.name());
        if (at >= 0) {
            entry->Values[size_t(at)] = f.value();
        } else {
            entry->FieldNames << f.name();
            entry->Values.push_back(f.value());
        }
    }
}

bool TADOXQuery::ApplyRecordedChanges()
{
    QStringList columns;
    try {
        columns = updateColumns();
    } catch (const std::exception &) {
        showFailure();
        return false;
    }
    const QString keyColumn = columnOf(keyField, columns);
    bool refused = false;
    bool written = false;
    std::vector<RecoFieldInfo> waiting;
    for (const RecoFieldInfo &entry : changes) {
        std::vector<XQueryColumnValue> values;
        for (qsizetype i = 0; i < entry.FieldNames.size(); ++i) {
            const db::Field *f = findField(entry.FieldNames[i]);
            const QString column = columnOf(entry.FieldNames[i], columns);
            if (!f || column.isEmpty() || !takesPartInStatements(f->kind()))
                continue;
            values.push_back({column, sqlValue(f->kind(), entry.Values[size_t(i)])});
        }
        XQueryStatement statement;
        bool built = true;
        try {
            statement = entry.IsUpdate ? updateStatement(updateTable, values, keyColumn, entry.KeyValue)
                                       : insertStatement(updateTable, values);
        } catch (const db::Error &) {
            built = false; // a name no statement can hold: the change waits like a refused one
        }
        if (built && statement.isEmpty())
            continue; // nothing to write
        if (built && run(statement)) {
            written = true;
        } else {
            refused = true;
            waiting.push_back(entry);
        }
    }
    changes = std::move(waiting);
    if (refused) {
        // No requery: the cursor keeps showing the values still to be saved.
        showFailure();
        return false;
    }
    if (written) {
        try {
            RequeryKeepPosition();
        } catch (const std::exception &) {
            showFailure();
        }
    }
    return true;
}
