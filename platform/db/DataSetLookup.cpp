// Filter and sort of a data set's view, locate, bookmarks and the reading
// of records by view position without moving the cursor.
#include "platform/db/DataSet.h"

#include "platform/db/Error.h"
#include "platform/db/FieldValue.h"
#include "platform/db/Filter.h"
#include "platform/db/RowStore.h"
#include "platform/text/AsciiCase.h"

namespace db {

// Used when the set of shown records changes as a whole: no row is kept current, and the cursor
// goes to the first record or to -1 in an empty view.
void DataSet::showFromFirst()
{
    rebuildView(-1);
    cursor = view.empty() ? -1 : 0;
    atBof = true;
    atEof = view.empty();
    notify(DataEvent::DataSetChanged);
    runHandler(events.afterScroll);
}

// While inactive only the text is kept, as compiling needs the store's rows. When active, the text
// is compiled before any member changes, so a parse error leaves the old filter whole. With
// filtering off, the view stays as it is.
void DataSet::setFilter(const QString &text)
{
    if (!isActive()) {
        filterText = text;
        return;
    }
    checkBrowseMode();
    std::unique_ptr<Filter> compiled = compileFilter(text, *store);
    filterText = text;
    compiledFilter = std::move(compiled);
    if (filtering)
        showFromFirst();
}

void DataSet::setFiltered(bool on)
{
    // Setting the same value returns before checkBrowseMode(), so it does not post a pending edit.
    if (on == filtering)
        return;
    if (!isActive()) {
        filtering = on;
        return;
    }
    checkBrowseMode();
    filtering = on;
    showFromFirst();
}

void DataSet::setSort(const QString &text)
{
    if (!isActive()) {
        sortText = text;
        return;
    }
    checkBrowseMode();
    // Parsed into a local first, so an error leaves both the old text and the old keys in force.
    std::vector<SortKey> keys = parseSortText(text, store->fields);
    sortText = text;
    sortKeys = std::move(keys);
    refreshIfStale();
    // The current record is handed over by row id, because its position changes with the order.
    rebuildView(cursor >= 0 ? view[static_cast<size_t>(cursor)] : -1);
    notify(DataEvent::DataSetChanged);
}

namespace {

// Null matches only null, even with partialKey. Types other than text, memo and GUID compare by
// value and ignore the options.
bool keyMatches(const Field &field, const Value &value, const Value &key, LocateOptions options)
{
    if (isNull(key) || isNull(value))
        return isNull(key) && isNull(value);
    const FieldCategory category = categoryOf(field.kind());
    if (category != FieldCategory::Text && category != FieldCategory::Memo && field.kind() != FieldKind::Guid)
        return value == key;
    const QString subject = value.toString();
    const QString wanted = key.toString();
    if (!options.caseInsensitive)
        return options.partialKey ? subject.startsWith(wanted) : subject == wanted;
    if (!options.partialKey)
        return text::equalsIgnoringAsciiCase(subject, wanted);
    // The length test comes first because left() returns a shorter text whole. Key "ab" matches
    // "Abc" through its first two characters, while "a" is too short.
    return subject.size() >= wanted.size()
        && text::equalsIgnoringAsciiCase(subject.left(wanted.size()), wanted);
}

} // namespace

// Searches from the start of the view, not from the cursor. A pending edit is posted first, even
// if no record is then found, so the stored cells are current.
bool DataSet::locate(const QString &fieldNames, const std::vector<Value> &values, LocateOptions options)
{
    requireActive();
    checkBrowseMode();
    refreshIfStale();
    std::vector<Field *> keyFields;
    for (const QString &name : fieldNames.split(u';'))
        keyFields.push_back(&fieldByName(name.trimmed()));
    if (keyFields.size() != values.size())
        throw Error(QStringLiteral("定位字段“%1”与给出的值个数不符").arg(fieldNames));
    std::vector<Value> keys;
    // Keys are converted to the kind of their field, so they compare like stored values; a key
    // that cannot be converted throws before the cursor moves.
    for (size_t k = 0; k < keyFields.size(); ++k)
        keys.push_back(toFieldValue(keyFields[k]->kind(), values[k], keyFields[k]->name()));
    for (size_t position = 0; position < view.size(); ++position) {
        const int id = view[position];
        bool all = true;
        for (size_t k = 0; all && k < keyFields.size(); ++k)
            all = keyMatches(*keyFields[k], store->cell(id, keyFields[k]->index()), keys[k], options);
        if (all) {
            scrollTo(static_cast<int>(position));
            return true;
        }
    }
    return false;
}

Bookmark DataSet::bookmark() const
{
    // Without a current record recNo() is 0, which gives row -1 and so a null bookmark.
    return bookmarkAt(recNo() - 1);
}

Bookmark DataSet::bookmarkAt(int row) const
{
    Bookmark mark;
    if (!isActive())
        return mark;
    refreshIfStale();
    if (row < 0 || row >= static_cast<int>(view.size()))
        return mark;
    mark.store = store->identity;
    mark.row = view[static_cast<size_t>(row)];
    return mark;
}

bool DataSet::bookmarkValid(const Bookmark &mark) const
{
    // Row ids repeat between stores, so the store identity must match before the id means
    // anything. Clones share the store and can use each other's bookmarks.
    if (!isActive() || mark.isNull() || mark.store != store->identity)
        return false;
    refreshIfStale();
    return positionOf(mark.row) >= 0;
}

void DataSet::gotoBookmark(const Bookmark &mark)
{
    requireActive();
    // The edit is posted before the bookmark is checked, so it stays posted even when the error
    // below is raised.
    checkBrowseMode();
    if (!bookmarkValid(mark))
        throw Error(QStringLiteral("书签所指的记录不存在"));
    scrollTo(positionOf(mark.row));
}

int DataSet::compareBookmarks(const Bookmark &a, const Bookmark &b) const
{
    // Bookmarks outside the view count as position -1, so two of them compare as equal.
    const int first = bookmarkValid(a) ? positionOf(a.row) : -1;
    const int second = bookmarkValid(b) ? positionOf(b.row) : -1;
    return first < second ? -1 : (first > second ? 1 : 0);
}

Value DataSet::valueAt(int row, int fieldIndex) const
{
    if (!isActive() || fieldIndex < 0 || fieldIndex >= fieldCount())
        return Value();
    // Refreshing may change both the view and the cursor, so the range and current-record tests
    // come after it.
    refreshIfStale();
    if (row < 0 || row >= static_cast<int>(view.size()))
        return Value();
    if (row == cursor && isEditing())
        return buffer[static_cast<size_t>(fieldIndex)];
    return store->cell(view[static_cast<size_t>(row)], fieldIndex);
}

QString DataSet::textAt(int row, int fieldIndex) const
{
    // field() throws on a bad index, so it is checked here; a bad row comes back from valueAt() as
    // a null value.
    if (fieldIndex < 0 || fieldIndex >= fieldCount())
        return QString();
    return field(fieldIndex).textOf(valueAt(row, fieldIndex));
}

} // namespace db
