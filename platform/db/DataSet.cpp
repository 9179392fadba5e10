// Opening and closing, fields, the view over the shared rows, navigation and
// the notifications to data sources. Editing is in DataSetEditing.cpp,
// filter, sort, locate and bookmarks in DataSetLookup.cpp.
#include "platform/db/DataSet.h"

#include "platform/db/DataSource.h"
#include "platform/db/Error.h"
#include "platform/db/Filter.h"
#include "platform/db/RowStore.h"
#include "platform/text/AsciiCase.h"

#include <algorithm>

namespace db {

// Presents rows held in a RowStore as a filtered, sorted view with a cursor, and tells data
// sources and event handlers of changes. Rows arrive through setResult or cloneCursor, and both
// end in attach, which swaps the store and builds the view. The view holds row numbers of the
// store, and the cursor is a position in the view, or -1 without a record. Since data sets can
// share one store, the reading and moving methods call refreshIfStale, which rebuilds the view
// when the store's version has moved on.
DataSet::DataSet() = default;

DataSet::~DataSet()
{
    // Sources outlive data sets often (a window's source over a query made
    // per command); they must not keep a pointer to a data set that is gone.
    const std::vector<DataSource *> attached = sources;
    for (DataSource *source : attached)
        source->setDataSet(nullptr);
}

void DataSet::open()
{
    if (isActive())
        return;
    internalOpen();
    if (!isActive())
        throw Error(QStringLiteral("数据集没有可打开的数据"));
}

void DataSet::internalOpen()
{
    throw Error(QStringLiteral("数据集没有数据来源，不能打开"));
}

// An edit is dropped while its store still exists, and the state changes after the rows are gone,
// so listeners find the view already empty. The filter and sort texts are left in place here and
// apply again at the next setResult.
void DataSet::close()
{
    if (!isActive())
        return;
    if (isEditing())
        dropEdit();
    internalClose();
    store.reset();
    view.clear();
    rankOf.clear();
    ranksKnown = false;
    cursor = -1;
    atBof = atEof = true;
    setState(DataSetState::Inactive);
    runHandler(events.afterClose);
}

void DataSet::requery()
{
    if (!isActive()) {
        open();
        return;
    }
    if (isEditing())
        dropEdit();
    // The data set stays active here, so when new rows arrive listeners get a data change instead
    // of a close and an open.
    internalOpen();
}

void DataSet::setResult(ResultSet &&result)
{
    auto rows = std::make_shared<RowStore>(std::move(result));
    // Filter and sort texts are checked against the new rows before attach, so an error in either
    // leaves the present rows in place.
    std::unique_ptr<Filter> filterOfRows = compileFilter(filterText, *rows);
    std::vector<SortKey> keysOfRows = parseSortText(sortText, rows->fields);
    attach(std::move(rows), std::move(filterOfRows), std::move(keysOfRows));
}

void DataSet::cloneCursor(const DataSet &source)
{
    if (&source == this)
        return;
    if (!source.isActive())
        throw Error(QStringLiteral("只能复制已打开的数据集"));
    close();
    filterText.clear();
    filtering = false;
    sortText.clear();
    locking = source.locking;
    // Both data sets now hold the same RowStore; the cursor, filter and sort order are separate.
    attach(source.store, nullptr, {});
}

std::unique_ptr<DataSet> DataSet::clone() const
{
    auto copy = std::make_unique<DataSet>();
    copy->cloneCursor(*this);
    return copy;
}

void DataSet::attach(std::shared_ptr<RowStore> rows, std::unique_ptr<Filter> filterOfRows,
                     std::vector<SortKey> keysOfRows)
{
    const bool wasActive = isActive();
    if (isEditing())
        dropEdit();
    const bool relaid = adoptFields(rows->fields);
    store = std::move(rows);
    compiledFilter = std::move(filterOfRows);
    sortKeys = std::move(keysOfRows);
    rebuildView(-1);
    cursor = view.empty() ? -1 : 0;
    atBof = true;
    atEof = view.empty();
    if (!wasActive) {
        setState(DataSetState::Browse);
        runHandler(events.afterOpen);
        runHandler(events.afterScroll);
        return;
    }
    if (relaid)
        notify(DataEvent::LayoutChanged);
    notify(DataEvent::DataSetChanged);
}

bool DataSet::adoptFields(const std::vector<FieldDef> &defs)
{
    // With equal names and kinds in equal order the Field objects live on and pointers to them
    // stay valid; a text column that merely grew from 50 to 100 is redefined in place. Otherwise
    // the old objects are destroyed.
    bool same = defs.size() == fieldList.size();
    for (size_t i = 0; same && i < defs.size(); ++i)
        same = defs[i].name == fieldList[i]->name() && defs[i].kind == fieldList[i]->kind();
    if (same) {
        for (size_t i = 0; i < defs.size(); ++i)
            fieldList[i]->redefine(defs[i]);
        return false;
    }
    fieldList.clear();
    for (size_t i = 0; i < defs.size(); ++i)
        fieldList.push_back(std::make_unique<Field>(*this, static_cast<int>(i), defs[i]));
    return true;
}

Field *DataSet::findField(const QString &name) const
{
    for (const auto &field : fieldList) {
        if (text::equalsIgnoringAsciiCase(field->name(), name))
            return field.get();
    }
    return nullptr;
}

Field &DataSet::fieldByName(const QString &name) const
{
    if (Field *found = findField(name))
        return *found;
    throw Error(QStringLiteral("找不到字段“%1”").arg(name));
}

Value DataSet::currentValue(int fieldIndex) const
{
    requireActive();
    if (isEditing())
        return buffer[static_cast<size_t>(fieldIndex)];
    refreshIfStale();
    if (cursor < 0)
        return Value();
    return store->cell(view[static_cast<size_t>(cursor)], fieldIndex);
}

// Reads past the edit buffer, so it asks the store even during an edit.
Value DataSet::storedValue(int fieldIndex) const
{
    requireActive();
    refreshIfStale();
    if (cursor < 0)
        return Value();
    return store->storedValue(view[static_cast<size_t>(cursor)], fieldIndex);
}

// --- the view

std::unique_ptr<Filter> DataSet::compileFilter(const QString &text, const RowStore &rows) const
{
    if (text.trimmed().isEmpty())
        return nullptr;
    return std::make_unique<Filter>(text, rows.fields);
}

// keepRow is a row number of the store, or -1. The cursor follows that row; if it is no longer
// visible, the old position is kept within bounds, so position 4 in a view shrunk to three rows
// becomes 2.
void DataSet::rebuildView(int keepRow) const
{
    const int previous = cursor;
    const std::vector<int> &visible = store->visibleOrder();
    view = filtering && compiledFilter ? compiledFilter->select(*store, visible) : visible;
    const bool keepEdited = currentState == DataSetState::Edit && keepRow >= 0
        && !store->rows[static_cast<size_t>(keepRow)].removed;
    if (provisionalRow >= 0 || keepEdited)
        showBeingEdited(keepEdited ? keepRow : -1);
    sortRows(view, *store, sortKeys);
    ranksKnown = false;
    viewVersion = store->version;
    if (const int kept = positionOf(keepRow); kept >= 0)
        cursor = kept;
    else
        cursor = view.empty() ? -1 : std::clamp(previous, 0, static_cast<int>(view.size()) - 1);
}

// The record being inserted, and the one being edited, show whether or not
// they pass the filter: they go into the view at their natural places.
void DataSet::showBeingEdited(int editedRow) const
{
    // Merges in one pass and relies on the view still having the store's order, so it must run
    // before sortRows. With order 4, 7, 9, 12, a view of 4, 12 and provisional row 9, the result
    // is 4, 9, 12.
    std::vector<int> shown;
    shown.reserve(view.size() + 2);
    size_t next = 0;
    for (const int id : store->order) {
        if (next < view.size() && view[next] == id)
            shown.push_back(view[next++]);
        else if (id == provisionalRow || id == editedRow)
            shown.push_back(id);
    }
    view = std::move(shown);
}

void DataSet::refreshIfStale() const
{
    if (store && viewVersion != store->version)
        rebuildView(cursor >= 0 ? view[static_cast<size_t>(cursor)] : -1);
}

// Ranks are made when first asked for after a rebuild: filtering and
// sorting leave them alone, and most views are never asked.
int DataSet::positionOf(int row) const
{
    if (row < 0)
        return -1;
    if (!ranksKnown) {
        rankOf.assign(store->rows.size(), -1);
        // Set before the call, because reindexFrom does nothing while ranks are unknown.
        ranksKnown = true;
        reindexFrom(0);
    }
    return static_cast<size_t>(row) < rankOf.size() ? rankOf[static_cast<size_t>(row)] : -1;
}

void DataSet::reindexFrom(size_t position) const
{
    if (!ranksKnown)
        return;
    if (rankOf.size() < store->rows.size())
        rankOf.resize(store->rows.size(), -1);
    for (size_t p = position; p < view.size(); ++p)
        rankOf[static_cast<size_t>(view[p])] = static_cast<int>(p);
}

// The cursor lands on the record that moves up, or on the new last one: removing row 5 from 3, 5,
// 8 leaves it on row 8. Later positions shift by one, so their ranks are rewritten.
void DataSet::removeFromView(int row)
{
    const int position = positionOf(row);
    if (position < 0)
        return;
    view.erase(view.begin() + position);
    rankOf[static_cast<size_t>(row)] = -1;
    reindexFrom(static_cast<size_t>(position));
    cursor = view.empty() ? -1 : std::min(position, static_cast<int>(view.size()) - 1);
}

// --- navigation

int DataSet::recordCount() const
{
    if (!isActive())
        return 0;
    refreshIfStale();
    return static_cast<int>(view.size());
}

int DataSet::recNo() const
{
    if (!isActive())
        return 0;
    refreshIfStale();
    return cursor + 1;
}

void DataSet::scrollTo(int position)
{
    const int before = cursor;
    cursor = position;
    atBof = atEof = false;
    if (before != position) {
        notify(DataEvent::Scrolled);
        runHandler(events.afterScroll);
    }
}

void DataSet::setRecNo(int number)
{
    requireActive();
    checkBrowseMode();
    // Comes after checkBrowseMode, so the view reflects what that call did to the rows; a number
    // out of range is then ignored.
    refreshIfStale();
    if (number >= 1 && number <= static_cast<int>(view.size()))
        scrollTo(number - 1);
}

void DataSet::first()
{
    requireActive();
    checkBrowseMode();
    refreshIfStale();
    cursor = view.empty() ? -1 : 0;
    atBof = true;
    atEof = view.empty();
    notify(DataEvent::Scrolled);
    runHandler(events.afterScroll);
}

void DataSet::last()
{
    requireActive();
    checkBrowseMode();
    refreshIfStale();
    cursor = static_cast<int>(view.size()) - 1;
    atEof = true;
    atBof = view.empty();
    notify(DataEvent::Scrolled);
    runHandler(events.afterScroll);
}

int DataSet::moveBy(int distance)
{
    requireActive();
    checkBrowseMode();
    refreshIfStale();
    if (distance == 0)
        return 0;
    if (view.empty()) {
        atBof = atEof = true;
        return 0;
    }
    const int lastPosition = static_cast<int>(view.size()) - 1;
    // Widened so that a large distance cannot overflow. With five records, cursor 3 and distance
    // 4, wanted is 7, target 4 and the result 1, and atEof is set; landing exactly on the last
    // record does not set it.
    const long long wanted = static_cast<long long>(cursor) + distance;
    const int target = static_cast<int>(std::clamp<long long>(wanted, 0, lastPosition));
    const int moved = target - cursor;
    scrollTo(target);
    // scrollTo clears both flags, so they are set after it.
    atEof = wanted > lastPosition;
    atBof = wanted < 0;
    return moved;
}

// --- state and notifications

void DataSet::setState(DataSetState next)
{
    if (next == currentState)
        return;
    const bool activity = currentState == DataSetState::Inactive || next == DataSetState::Inactive;
    // Assigned before the notification, so listeners already read the new state.
    currentState = next;
    notify(activity ? DataEvent::ActiveChanged : DataEvent::EditingChanged);
    runHandler(events.stateChanged);
}

void DataSet::notify(DataEvent event, Field *changed)
{
    // Suppressed events are not queued; enableControls sends a summary instead. Event handlers run
    // regardless of the count.
    if (disableCount > 0)
        return;
    const std::vector<DataSource *> attached = sources;
    for (DataSource *source : attached)
        source->dataEvent(event, changed);
}

void DataSet::runHandler(const DataSetEvents::Handler &handler)
{
    if (handler)
        handler(*this);
}

void DataSet::requireActive() const
{
    if (!isActive())
        throw Error(QStringLiteral("数据集没有打开，不能进行此操作"));
}

void DataSet::disableControls()
{
    // Calls nest; the outermost one records the state that enableControls compares with.
    if (disableCount++ == 0) {
        activeWhenDisabled = isActive();
        stateWhenDisabled = currentState;
    }
}

void DataSet::enableControls()
{
    if (disableCount == 0 || --disableCount > 0)
        return;
    // The comparison looks at the two end points: a data set closed and reopened in between, back
    // in its earlier state, sends just DataSetChanged.
    if (activeWhenDisabled != isActive())
        notify(DataEvent::ActiveChanged);
    else if (stateWhenDisabled != currentState)
        notify(DataEvent::EditingChanged);
    notify(DataEvent::DataSetChanged);
}

} // namespace db
