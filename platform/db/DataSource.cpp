// Data sources and links: forwarding a data set's events and keeping each
// link's window of records around the current one.
#include "platform/db/DataSource.h"

#include <algorithm>

namespace db {

// Passes a data set's events through a source to its links, and a link moves its window before it
// tells its control. An event enters at dataEvent, is dropped while the source is disabled, and
// otherwise goes through tellAll to the handle of the links still attached. Both ends of a
// connection hold plain pointers to each other, so attaching and detaching here update both sides.
// A window is only a first row and a capacity; its values are read from the data set on demand.
DataSource::~DataSource()
{
    setDataSet(nullptr);
    const std::vector<DataLink *> attached = links;
    for (DataLink *link : attached)
        link->setDataSource(nullptr);
}

void DataSource::setDataSet(DataSet *dataSet)
{
    if (dataSet == target)
        return;
    if (target)
        std::erase(target->sources, this);
    target = dataSet;
    if (target)
        target->sources.push_back(this);
    tellAll(DataEvent::ActiveChanged, nullptr);
}

void DataSource::setEnabled(bool on)
{
    if (on == enabled)
        return;
    enabled = on;
    // Calls tellAll directly: after a disable, dataEvent would drop the very event that tells the
    // links they are inactive.
    tellAll(DataEvent::ActiveChanged, nullptr);
}

DataSetState DataSource::state() const
{
    return target && enabled ? target->state() : DataSetState::Inactive;
}

void DataSource::dataEvent(DataEvent event, Field *field)
{
    if (enabled)
        tellAll(event, field);
}

void DataSource::tellAll(DataEvent event, Field *field)
{
    // Handlers may attach or detach links, which would invalidate iterators into the live list, so
    // the loop runs over a copy. The lookup skips a link detached meanwhile, before its pointer is
    // used.
    const std::vector<DataLink *> attached = links;
    for (DataLink *link : attached) {
        if (std::find(links.begin(), links.end(), link) != links.end())
            link->handle(event, field);
    }
}

DataLink::~DataLink()
{
    // No handle() call here: the derived part is already destroyed, so its notifications could no
    // longer be reached.
    if (source)
        std::erase(source->links, this);
}

void DataLink::setDataSource(DataSource *dataSource)
{
    if (dataSource == source)
        return;
    if (source)
        std::erase(source->links, this);
    source = dataSource;
    if (source)
        source->links.push_back(this);
    handle(DataEvent::ActiveChanged, nullptr);
}

bool DataLink::isEditing() const
{
    if (!isActive())
        return false;
    const DataSetState state = dataSet()->state();
    return state == DataSetState::Edit || state == DataSetState::Insert;
}

bool DataLink::edit()
{
    if (!isActive())
        return false;
    dataSet()->edit();
    return isEditing();
}

void DataLink::setBufferCount(int count)
{
    capacity = std::max(1, count);
    if (isActive()) {
        clampWindow();
        followCursor();
    }
}

int DataLink::recordCount() const
{
    if (!isActive())
        return 0;
    // With 10 records, top 8 and capacity 4, the window holds 2.
    return std::clamp(dataSet()->recordCount() - top, 0, capacity);
}

int DataLink::activeRecord() const
{
    if (!isActive() || dataSet()->currentRow() < 0)
        return -1;
    return dataSet()->currentRow() - top;
}

Value DataLink::valueAt(int windowRow, int fieldIndex) const
{
    if (!isActive() || windowRow < 0 || windowRow >= capacity)
        return Value();
    return dataSet()->valueAt(top + windowRow, fieldIndex);
}

QString DataLink::textAt(int windowRow, int fieldIndex) const
{
    if (!isActive() || windowRow < 0 || windowRow >= capacity)
        return QString();
    return dataSet()->textAt(top + windowRow, fieldIndex);
}

void DataLink::clampWindow()
{
    const int count = isActive() ? dataSet()->recordCount() : 0;
    // Pulls the window back so that it leaves no empty rows while records remain above: 10 records
    // and capacity 4 limit top to 6. The inner max gives 0 when the records do not fill the
    // window, and keeps the upper bound from falling below the lower.
    top = std::clamp(top, 0, std::max(0, count - capacity));
}

int DataLink::followCursor()
{
    // Moves the window no further than needed. With top 5 and capacity 4, current row 9 gives top
    // 6 and returns 1; current row 3 gives top 3 and returns -2.
    const int before = top;
    const int current = isActive() ? dataSet()->currentRow() : -1;
    if (current < 0)
        top = 0;
    else if (current < top)
        top = current;
    else if (current >= top + capacity)
        top = current - capacity + 1;
    return top - before;
}

void DataLink::handle(DataEvent event, Field *field)
{
    switch (event) {
    case DataEvent::ActiveChanged:
        // Forgets the old position first, since followCursor keeps any top that already shows the
        // current row.
        top = 0;
        followCursor();
        activeChanged();
        break;
    case DataEvent::DataSetChanged:
        clampWindow();
        followCursor();
        dataSetChanged();
        break;
    case DataEvent::LayoutChanged:
        clampWindow();
        followCursor();
        layoutChanged();
        break;
    case DataEvent::Scrolled:
        dataSetScrolled(followCursor());
        break;
    case DataEvent::RecordChanged:
        recordChanged(field);
        break;
    case DataEvent::EditingChanged:
        editingChanged();
        break;
    case DataEvent::UpdateData:
        updateData();
        break;
    }
}

} // namespace db
