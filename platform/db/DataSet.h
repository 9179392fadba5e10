// The client-side cursor over a result held in memory.
//
// A DataSet holds the rows of a result (fetched whole), a cursor, an edit
// buffer, a filter and a sort, and notifies the data sources bound to it. Its
// rows live in a store that clones share: a change posted through one data
// set is seen by every clone, while each keeps its own cursor, filter, sort
// and edit state.
//
// Subclasses supply the rows: open() calls internalOpen(), which must call
// setResult() (db::Query runs its statement there, MemoryDataSet makes empty
// rows from field definitions). Posted and deleted records go through the
// virtual internalPost()/internalDelete(); the base versions keep the store
// and hand changes to the result's Resolver, at once (LockMode::Immediate) or
// when updateBatch() runs (LockMode::BatchOptimistic).
//
// Positions: record numbers are 1-based and count the records the filter
// lets through, in the sort order (natural order = the order the result gave,
// with inserted records where they were inserted). recNo() is 0 when there is
// no current record (inactive or empty). The record being inserted is part of
// the view while it is being edited: it has a record number and is counted
// by recordCount(); cancel() takes it out again. A record posted through
// this data set keeps its place in the view even when it no longer passes
// the filter or sort, until the filter or sort is set again; rows that a
// clone adds or removes make the view be filtered and sorted afresh.
//
// Bof and eof follow the platform's rules: first() sets bof, last() sets eof,
// next() on the last record and prior() on the first set eof and bof without
// moving, any move that lands on a record clears both, an empty data set has
// both set.
//
// Events are plain handlers (DataSetEvents). A "before" handler refuses the
// operation by throwing (db::Abort for a silent refusal, db::Error with a
// message); the operation then does nothing and the exception propagates.
// Data sources are told through their links (DataSource.h); disableControls()
// holds those notifications back until the matching enableControls().
#pragma once

#include "platform/db/Field.h"
#include "platform/db/FieldKind.h"
#include "platform/db/ResultSet.h"
#include "platform/db/SortOrder.h"
#include "platform/db/Value.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace db {

class DataSource;
class Filter;
struct RowStore;

enum class DataSetState { Inactive, Browse, Edit, Insert };

// What a data set tells its data sources; DataSource.h turns these into the
// calls of its links.
enum class DataEvent {
    ActiveChanged,  // opened or closed
    DataSetChanged, // rows, order or contents changed as a whole
    Scrolled,       // the current record moved
    RecordChanged,  // a field of the current record was written
    EditingChanged, // edit or insert state began or ended
    LayoutChanged,  // the fields changed
    UpdateData,     // a post is about to happen: controls write what they hold
};

enum class LockMode {
    Immediate,       // each post and delete goes to the Resolver at once
    BatchOptimistic, // changes wait in the store until updateBatch()
};

struct LocateOptions {
    bool caseInsensitive = false; // texts compare without regard to ASCII letter case
    bool partialKey = false;      // a text key matches values that begin with it
};

// Names a record of one store. Bookmarks stay valid while their record lives;
// they are ordered by the position of their records in the view of the data
// set that compares them.
class Bookmark {
public:
    Bookmark() = default;
    bool isNull() const { return row < 0; }
    friend bool operator==(const Bookmark &, const Bookmark &) = default;

private:
    friend class DataSet;
    quint64 store = 0; // the identity of the rows' store
    int row = -1;
};

struct DataSetEvents {
    using Handler = std::function<void(DataSet &)>;
    Handler afterOpen;    // after open(), not after a requery
    Handler afterClose;
    Handler beforeEdit;   // may refuse: the data set stays in browse state
    Handler beforeInsert; // may refuse (also for append)
    Handler afterInsert;  // after insert() and append()
    Handler beforePost;   // may refuse: the data set stays in edit or insert state
    Handler afterPost;
    Handler afterCancel;
    Handler beforeDelete; // may refuse: nothing is deleted
    Handler afterDelete;
    Handler afterScroll;  // after the current record changed, and after first()/last()
    Handler stateChanged; // after every change of state()
};

class DataSet {
public:
    DataSet();
    virtual ~DataSet();
    DataSet(const DataSet &) = delete;
    DataSet &operator=(const DataSet &) = delete;

    // --- opening
    void open();
    void close();
    bool isActive() const { return currentState != DataSetState::Inactive; }
    void setActive(bool active) { active ? open() : close(); }
    // Leaves edit state without posting, then fetches the rows again. Fields
    // keep their objects when the columns stay the same. Sends data-set
    // changed, not after-open.
    virtual void requery();
    DataSetState state() const { return currentState; }

    // Makes this data set (closed first) a second cursor over the rows of
    // source, which must be active: it shares the rows and pending changes,
    // starts on the first record in natural order, unfiltered and unsorted,
    // and takes the source's lock mode.
    void cloneCursor(const DataSet &source);
    std::unique_ptr<DataSet> clone() const;

    // The name its owner knows it by (a report file names its data sets so).
    const QString &name() const { return componentName; }
    void setName(const QString &value) { componentName = value; }

    // --- fields
    int fieldCount() const { return static_cast<int>(fieldList.size()); }
    Field &field(int index) const { return *fieldList.at(static_cast<size_t>(index)); }
    // Names compare without regard to ASCII letter case.
    Field *findField(const QString &name) const;
    Field &fieldByName(const QString &name) const; // db::Error naming the field when missing

    // --- navigation
    int recordCount() const;
    bool isEmpty() const { return recordCount() == 0; }
    int recNo() const;
    void setRecNo(int number); // out of range: nothing happens
    bool bof() const { return atBof; }
    bool eof() const { return atEof; }
    void first();
    void last();
    void next() { moveBy(1); }
    void prior() { moveBy(-1); }
    int moveBy(int distance); // returns the distance moved

    // --- editing
    void edit();
    void insert(); // a new record before the current one
    void append(); // a new record at the end
    void post();
    void cancel();
    void deleteRecord();
    // Posts a pending edit (the platform's "check browse mode").
    void checkBrowseMode();

    LockMode lockMode() const { return locking; }
    void setLockMode(LockMode mode) { locking = mode; }
    // Writes the pending changes through the Resolver, in the order the rows
    // were first changed, after posting a pending edit. A change the store
    // refuses stops the batch: it and the changes after it stay pending, and
    // the error propagates. Without a Resolver the changes are simply
    // accepted. A subclass that writes rows its own way overrides this.
    virtual void updateBatch();
    // Undoes every pending change: inserted rows go, changed rows take their
    // stored values back, deleted rows return where they were.
    void cancelBatch();
    int pendingChangeCount() const;

    // --- filter and sort (see Filter.h and SortOrder.h for the texts)
    const QString &filter() const { return filterText; }
    // A text that does not parse raises db::Error and leaves the previous
    // filter in force. The cursor goes to the first record.
    void setFilter(const QString &text);
    bool isFiltered() const { return filtering; }
    void setFiltered(bool on);
    const QString &sort() const { return sortText; }
    // Keeps the current record current. A text that does not parse raises
    // db::Error and leaves the previous order.
    void setSort(const QString &text);

    // Moves to the first record (in the view) whose fields, named in a
    // ";"-separated list, hold the values given (one per name). Returns false
    // and stays put when none does.
    bool locate(const QString &fieldNames, const std::vector<Value> &values,
                LocateOptions options = {});
    bool locate(const QString &fieldName, const Value &value, LocateOptions options = {})
    {
        return locate(fieldName, std::vector<Value>{value}, options);
    }

    // --- bookmarks
    Bookmark bookmark() const; // null when there is no current record
    Bookmark bookmarkAt(int row) const;
    // True when the bookmark's record is in this data set's view.
    bool bookmarkValid(const Bookmark &mark) const;
    // Moves to the record; db::Error when it is not in the view.
    void gotoBookmark(const Bookmark &mark);
    // Negative, zero or positive as a lies before, at or after b in the view;
    // a bookmark that is not in the view sorts before every valid one.
    int compareBookmarks(const Bookmark &a, const Bookmark &b) const;

    // --- records without moving the cursor (rows of the view, 0-based)
    // The current record reads its edit buffer. Out of range: null / empty.
    Value valueAt(int row, int fieldIndex) const;
    QString textAt(int row, int fieldIndex) const;
    int currentRow() const { return cursor; } // -1 when there is no current record

    // --- controls
    void disableControls();
    // The last one sends one data-set-changed, preceded by active-changed or
    // editing-changed when that changed meanwhile.
    void enableControls();
    bool controlsDisabled() const { return disableCount > 0; }

    DataSetEvents events;

protected:
    // Must call setResult() with the rows; the base raises db::Error.
    virtual void internalOpen();
    virtual void internalClose() {}
    // Called by post() after the checks, with the edit buffer still in place
    // (fields read the new values, oldValue() the stored ones). The base
    // writes the buffer into the store and hands the change on as the lock
    // mode says. An override may run its own statements and then call the
    // base, or cancel() and requery() instead; post() leaves the data set in
    // whatever state the hook left it.
    virtual void internalPost();
    // Called by deleteRecord() on the current record; the base removes it
    // from the store (a pending delete in batch mode).
    virtual void internalDelete();

    // Takes a result as the data set's rows: replaces the fields (keeping the
    // Field objects when the columns are the same) and the rows, puts the
    // cursor on the first record and, when the data set was closed, enters
    // browse state and fires after-open.
    void setResult(ResultSet &&result);

private:
    friend class DataSource;
    friend class Field;

    Value currentValue(int fieldIndex) const;
    Value storedValue(int fieldIndex) const;
    void writeField(Field &target, const Value &value);
    bool adoptFields(const std::vector<FieldDef> &defs);
    void attach(std::shared_ptr<RowStore> rows, std::unique_ptr<Filter> filterOfRows,
                std::vector<SortKey> keysOfRows);
    std::unique_ptr<Filter> compileFilter(const QString &text, const RowStore &rows) const;
    void rebuildView(int keepRow) const;
    void showBeingEdited(int editedRow) const;
    void refreshIfStale() const;
    int positionOf(int row) const;
    void reindexFrom(size_t position) const;
    void removeFromView(int row);
    void showFromFirst();
    void scrollTo(int position);
    void setState(DataSetState next);
    void startInsert(bool atEnd);
    void dropProvisional();
    void dropEdit();
    void notify(DataEvent event, Field *changed = nullptr);
    void runHandler(const DataSetEvents::Handler &handler);
    bool isEditing() const { return currentState == DataSetState::Edit || currentState == DataSetState::Insert; }
    void requireActive() const;

    std::vector<std::unique_ptr<Field>> fieldList;
    std::shared_ptr<RowStore> store;
    // The view is a cache of which rows show and in what order; const
    // readers rebuild it when a clone changed the shared rows.
    mutable std::vector<int> view;   // row ids, in view order
    mutable std::vector<int> rankOf; // view position per row id, -1 when not shown
    mutable bool ranksKnown = false; // rankOf matches view (else positionOf() remakes it)
    mutable quint64 viewVersion = 0; // store version the view was built for
    mutable int cursor = -1;         // view position of the current record
    bool atBof = true;
    bool atEof = true;
    DataSetState currentState = DataSetState::Inactive;
    std::vector<Value> buffer; // edit buffer of the current record
    int provisionalRow = -1;   // row id of the record being inserted
    LockMode locking = LockMode::Immediate;
    QString componentName;
    QString filterText;
    bool filtering = false;
    std::unique_ptr<Filter> compiledFilter;
    QString sortText;
    std::vector<SortKey> sortKeys;
    std::vector<DataSource *> sources;
    int disableCount = 0;
    bool activeWhenDisabled = false;
    DataSetState stateWhenDisabled = DataSetState::Inactive;
};

} // namespace db
