// The edit state machine of a data set and the writing of changes: the
// edit buffer, posting into the shared rows, the Resolver calls of
// immediate mode and the pending changes of batch mode.
//
// A row with a pending change keeps it until updateBatch() or cancelBatch(),
// whatever the lock mode is later set to: a post never writes part of a
// batch behind its back. A row the Resolver wrote takes the values it hands
// back (what the store holds), and these are its old values from then on.
#include "platform/db/DataSet.h"

#include "platform/db/Error.h"
#include "platform/db/FieldValue.h"
#include "platform/db/RowStore.h"

#include <algorithm>

namespace db {

// The value is converted before edit state begins, so a read-only field or a value the conversion
// rejects leaves the state and the buffer as they were. Only the buffer is written here; the
// shared rows change when the edit is posted.
void DataSet::writeField(Field &target, const Value &value)
{
    requireActive();
    if (target.isReadOnly())
        throw Error(QStringLiteral("字段“%1”是只读的，不能修改").arg(target.name()));
    const Value converted = toFieldValue(target.kind(), value, target.name());
    // On an empty view edit() begins a new record, so the buffer written below may belong to an
    // insert. When beforeEdit throws, nothing has been written yet.
    if (!isEditing())
        edit();
    const size_t index = static_cast<size_t>(target.index());
    const Value before = buffer[index];
    buffer[index] = converted;
    notify(DataEvent::RecordChanged, &target);
    if (target.onChange)
        target.onChange(target, before, converted);
}

void DataSet::edit()
{
    requireActive();
    if (isEditing())
        return;
    // A clone may have changed the shared rows, so the view is brought up to date before the
    // cursor is used as an index into it.
    refreshIfStale();
    if (view.empty()) {
        // As the platform does: there is nothing to edit, so a new record is begun.
        insert();
        return;
    }
    runHandler(events.beforeEdit);
    // The buffer is a copy and the store keeps the old values. That lets dropEdit() undo an edit
    // by clearing the buffer, and lets internalPost() find the changed fields by comparison.
    buffer = store->rowValues(view[static_cast<size_t>(cursor)]);
    setState(DataSetState::Edit);
}

void DataSet::insert() { startInsert(false); }

void DataSet::append() { startInsert(true); }

// Adds an empty provisional row to the shared natural order and to this view, then enters insert
// state. beforeInsert runs before the row exists, so a refusal leaves nothing to undo. The store
// version is not raised here but in internalPost().
void DataSet::startInsert(bool atEnd)
{
    requireActive();
    checkBrowseMode();
    refreshIfStale();
    runHandler(events.beforeInsert);
    const int id = store->addRow();
    store->rows[static_cast<size_t>(id)].provisional = true;
    buffer.assign(store->fields.size(), Value());
    // Without a current record there is nothing to insert before, so insert() then works like
    // append().
    const bool atTheEnd = atEnd || cursor < 0;
    if (atTheEnd) {
        store->order.push_back(id);
    } else {
        // The place in the natural order is found by row id, because a filter or sort makes view
        // positions differ from positions in the store's order.
        const int before = view[static_cast<size_t>(cursor)];
        store->order.insert(std::find(store->order.begin(), store->order.end(), before), id);
    }
    // With five records and the cursor at 2, insert() puts the new row at view position 2 and
    // moves the former one to 3; append() uses position 5.
    const size_t position = atTheEnd ? view.size() : static_cast<size_t>(cursor);
    view.insert(view.begin() + static_cast<std::ptrdiff_t>(position), id);
    reindexFrom(position);
    cursor = static_cast<int>(position);
    provisionalRow = id;
    atBof = false;
    atEof = atTheEnd;
    setState(DataSetState::Insert);
    notify(DataEvent::DataSetChanged);
    runHandler(events.afterInsert);
}

// The row is flagged as removed and not erased, because row ids are indexes into the store's rows
// and erasing one would shift the ids after it.
void DataSet::dropProvisional()
{
    StoredRow &row = store->rows[static_cast<size_t>(provisionalRow)];
    row.provisional = false;
    row.removed = true;
    store->removeFromOrder(provisionalRow);
    removeFromView(provisionalRow);
    provisionalRow = -1;
}

// Shared by cancel() and by post() when a hook left the edit open. An edited row needs no
// restoring since the store was not touched; an inserted row has to be taken out of the order and
// the view first.
void DataSet::dropEdit()
{
    if (provisionalRow >= 0)
        dropProvisional();
    buffer.clear();
    setState(DataSetState::Browse);
}

void DataSet::checkBrowseMode()
{
    if (isEditing())
        post();
}

// An exception from the handler, the required check or internalPost() passes through before
// dropEdit() is reached, so the buffer is kept and the user can correct it and post again.
void DataSet::post()
{
    requireActive();
    if (!isEditing())
        return;
    // Bound controls must write what they hold before beforePost and the required check look at
    // the buffer.
    notify(DataEvent::UpdateData);
    runHandler(events.beforePost);
    // Checked after beforePost, so that handler can still fill in a required field.
    for (const auto &field : fieldList) {
        if (field->isRequired() && isNull(buffer[static_cast<size_t>(field->index())]))
            throw Error(QStringLiteral("字段“%1”必须有值").arg(field->displayLabel()));
    }
    internalPost();
    if (isEditing())
        dropEdit(); // the hook neither posted nor left the edit: the edit is discarded
    notify(DataEvent::DataSetChanged);
    runHandler(events.afterPost);
}

// The Resolver is called before the store is changed, so a refused insert or update leaves the row
// and the edit state in place. Its returned values land in the buffer, which is then written to
// the row.
void DataSet::internalPost()
{
    if (!isEditing())
        return;
    const int id = view[static_cast<size_t>(cursor)];
    const bool immediate = locking == LockMode::Immediate;
    if (currentState == DataSetState::Insert) {
        if (immediate && store->resolver) {
            RowChange change;
            change.kind = RowChange::Kind::Insert;
            // Null fields are left out of the insert, so the Resolver receives only the fields
            // that hold a value.
            for (size_t i = 0; i < buffer.size(); ++i) {
                if (!isNull(buffer[i])) {
                    change.fields.push_back(static_cast<int>(i));
                    change.values.push_back(buffer[i]);
                }
            }
            const qint64 key = store->resolver->apply(change, &buffer);
            StoredRow &row = store->rows[static_cast<size_t>(id)];
            row.key = key;
            row.hasKey = true;
        }
        StoredRow &row = store->rows[static_cast<size_t>(id)];
        store->setRowValues(id, buffer);
        row.provisional = false;
        if (!immediate) {
            row.pending = StoredRow::Pending::Insert;
            store->pendingOrder.push_back(id);
        }
        provisionalRow = -1;
        // The raised version tells clones that their views are out of date. Taking it over as this
        // view's own version prevents a rebuild here, which keeps the new record in its place.
        ++store->version;
        viewVersion = store->version;
    } else {
        StoredRow &row = store->rows[static_cast<size_t>(id)];
        // A row that already waits in the batch stays there even in immediate mode. Its first
        // stored values are kept through later edits, and a pending insert stays an insert.
        if (row.pending != StoredRow::Pending::None || !immediate) {
            if (row.pending == StoredRow::Pending::None && buffer != store->rowValues(id)) {
                row.stored = store->rowValues(id);
                row.pending = StoredRow::Pending::Update;
                store->pendingOrder.push_back(id);
            }
        } else if (store->resolver && row.hasKey) {
            RowChange change;
            change.kind = RowChange::Kind::Update;
            change.rowKey = row.key;
            // Only differing fields are sent. A buffer of 1, "b" over stored values 1, "a" gives
            // field 1 with value "b" and old value "a"; an edit that changed nothing makes no
            // Resolver call.
            for (size_t i = 0; i < buffer.size(); ++i) {
                const Value &before = store->cell(id, static_cast<int>(i));
                if (buffer[i] != before) {
                    change.fields.push_back(static_cast<int>(i));
                    change.values.push_back(buffer[i]);
                    change.oldValues.push_back(before);
                }
            }
            if (!change.fields.empty())
                store->resolver->apply(change, &buffer);
        }
        store->setRowValues(id, buffer);
    }
    buffer.clear();
    setState(DataSetState::Browse);
}

void DataSet::cancel()
{
    if (!isEditing())
        return;
    dropEdit();
    notify(DataEvent::DataSetChanged);
    runHandler(events.afterCancel);
}

// Deleting a record that is still being inserted is just a cancel, so the delete handlers do not
// run. A pending edit is discarded, not posted, once the delete has succeeded.
void DataSet::deleteRecord()
{
    requireActive();
    if (currentState == DataSetState::Insert) {
        cancel();
        return;
    }
    refreshIfStale();
    if (cursor < 0)
        throw Error(QStringLiteral("数据集为空，不能删除记录"));
    runHandler(events.beforeDelete);
    const size_t position = static_cast<size_t>(cursor);
    internalDelete();
    if (isEditing()) {
        buffer.clear();
        setState(DataSetState::Browse);
    }
    refreshIfStale();
    atBof = view.empty();
    // Eof is set when the deleted record was the last one: of three records, deleting position 2
    // leaves two, and 2 >= 2. Deleting position 1 leaves eof clear.
    atEof = view.empty() || position >= view.size();
    notify(DataEvent::DataSetChanged);
    runHandler(events.afterDelete);
    runHandler(events.afterScroll);
}

void DataSet::internalDelete()
{
    if (cursor < 0)
        return;
    const int id = view[static_cast<size_t>(cursor)];
    StoredRow &row = store->rows[static_cast<size_t>(id)];
    if (row.pending == StoredRow::Pending::Insert) {
        // Never written: it leaves without a trace in the batch.
        row.pending = StoredRow::Pending::None;
        row.removed = true;
        store->removeFromPending(id);
        store->removeFromOrder(id);
    } else if (row.pending != StoredRow::Pending::None || locking == LockMode::BatchOptimistic) {
        // A row with a pending update is already queued; adding it again would make the batch
        // handle it twice.
        if (row.pending == StoredRow::Pending::None)
            store->pendingOrder.push_back(id);
        // The row stays in the store's order and keeps its saved values, which is how
        // cancelBatch() can bring it back where it was.
        row.pending = StoredRow::Pending::Delete;
    } else {
        if (store->resolver && row.hasKey) {
            RowChange change;
            change.kind = RowChange::Kind::Delete;
            change.rowKey = row.key;
            // A refusal throws here, before the row is marked as removed.
            store->resolver->apply(change, nullptr);
        }
        row.removed = true;
        store->removeFromOrder(id);
    }
    ++store->version;
    viewVersion = store->version;
    removeFromView(id);
}

int DataSet::pendingChangeCount() const
{
    return store ? static_cast<int>(store->pendingOrder.size()) : 0;
}

void DataSet::updateBatch()
{
    requireActive();
    checkBrowseMode();
    std::vector<int> &pending = store->pendingOrder;
    size_t done = 0;
    try {
        for (; done < pending.size(); ++done) {
            const int id = pending[done];
            StoredRow &row = store->rows[static_cast<size_t>(id)];
            // A copy, because the Resolver may overwrite the values; they go back into the store
            // only after the call succeeds.
            std::vector<Value> values = store->rowValues(id);
            RowChange change;
            change.rowKey = row.key;
            switch (row.pending) {
            case StoredRow::Pending::Insert:
                change.kind = RowChange::Kind::Insert;
                for (size_t i = 0; i < values.size(); ++i) {
                    if (!isNull(values[i])) {
                        change.fields.push_back(static_cast<int>(i));
                        change.values.push_back(values[i]);
                    }
                }
                break;
            case StoredRow::Pending::Update:
                change.kind = RowChange::Kind::Update;
                for (size_t i = 0; i < values.size(); ++i) {
                    if (values[i] != row.stored[i]) {
                        change.fields.push_back(static_cast<int>(i));
                        change.values.push_back(values[i]);
                        change.oldValues.push_back(row.stored[i]);
                    }
                }
                break;
            case StoredRow::Pending::Delete:
                change.kind = RowChange::Kind::Delete;
                break;
            case StoredRow::Pending::None:
                continue;
            }
            // Changes without a Resolver call are still accepted below: updates whose values equal
            // the stored ones, and updates or deletes of rows without a key.
            const bool writes = store->resolver
                && (change.kind == RowChange::Kind::Insert || (row.hasKey && (change.kind == RowChange::Kind::Delete || !change.fields.empty())));
            if (writes) {
                const bool deletes = change.kind == RowChange::Kind::Delete;
                const qint64 key = store->resolver->apply(change, deletes ? nullptr : &values);
                if (change.kind == RowChange::Kind::Insert) {
                    row.key = key;
                    row.hasKey = true;
                }
                if (!deletes)
                    store->setRowValues(id, values);
            }
            if (row.pending == StoredRow::Pending::Delete) {
                row.removed = true;
                store->removeFromOrder(id);
            }
            row.pending = StoredRow::Pending::None;
            row.stored.clear();
        }
    } catch (...) {
        // If the third of five changes throws, done is 2: the first two leave the queue and three
        // stay. The finished rows are no longer pending, so a later call does not send them again.
        pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(done));
        notify(DataEvent::DataSetChanged);
        throw;
    }
    pending.clear();
    notify(DataEvent::DataSetChanged);
}

// An open edit is dropped first, so that a provisional row is gone before the view is rebuilt.
void DataSet::cancelBatch()
{
    requireActive();
    cancel();
    for (const int id : store->pendingOrder) {
        StoredRow &row = store->rows[static_cast<size_t>(id)];
        if (row.pending == StoredRow::Pending::Insert) {
            row.removed = true;
            store->removeFromOrder(id);
        } else if (!row.stored.empty()) {
            // Saved values exist only for rows that had a pending update, including those deleted
            // afterwards. A row that was only deleted just loses its pending mark.
            store->setRowValues(id, row.stored);
            row.stored.clear();
        }
        row.pending = StoredRow::Pending::None;
    }
    store->pendingOrder.clear();
    ++store->version;
    // The row id is read from the old view, since positions may shift once rows return or go.
    rebuildView(cursor >= 0 ? view[static_cast<size_t>(cursor)] : -1);
    notify(DataEvent::DataSetChanged);
}

} // namespace db
