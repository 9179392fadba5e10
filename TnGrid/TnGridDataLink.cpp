// The grid's data link: notifications, field map and typed-text flag.
#include "TnGrid/TnGridDataLink.h"

#include "TnGrid/DBGridTn.h"

using namespace DBGridTn;

namespace {
// The field map never grows beyond this many entries.
constexpr size_t maxMapSize = 268435455;
}

bool TTnGridDataLink::AddMapping(const QString &fieldName)
{
    if (fieldMap.size() >= maxMapSize)
        throw EInvalidGridOperation(QStringLiteral("Grid requested to display more than 256 columns"));
    db::DataSet *data = dataSet();
    int index = -1;
    if (data) {
        if (sparseMap) {
            if (db::Field *found = data->findField(fieldName))
                index = found->index();
        } else {
            index = data->fieldByName(fieldName).index();
        }
    }
    // Each successful call appends exactly one entry, so position in the map is the column number.
    // With sparse mapping, fields found at 2, missing, then found at 0 give 2, -1, 0. Without a
    // data set the entry is -1 too.
    fieldMap.push_back(index);
    return index >= 0;
}

int TTnGridDataLink::FieldIndex(int column) const
{
    // A column outside the map gives the same -1 as a missing field, so callers need one test for
    // both.
    if (column < 0 || column >= FieldCount())
        return -1;
    return fieldMap[static_cast<size_t>(column)];
}

void TTnGridDataLink::Modified()
{
    modifiedFlag = true;
    grid->SetModified(true);
}

void TTnGridDataLink::Reset()
{
    if (modifiedFlag) {
        // This also drops modifiedFlag unless a write is running; the null field leaves
        // insertTouched alone.
        recordChanged(nullptr);
        grid->SetModified(true);
    } else if (db::DataSet *data = dataSet()) {
        data->cancel();
    }
}

void TTnGridDataLink::activeChanged()
{
    grid->LinkActive(isActive());
    modifiedFlag = false;
    grid->SetModified(false);
}

void TTnGridDataLink::dataSetChanged()
{
    grid->DataChanged();
    modifiedFlag = false;
}

void TTnGridDataLink::dataSetScrolled(int distance) { grid->Scroll(distance); }

void TTnGridDataLink::editingChanged()
{
    insertTouched = false;
    grid->EditingChanged();
}

void TTnGridDataLink::layoutChanged()
{
    grid->LayoutChanged();
    db::DataLink::layoutChanged();
}

void TTnGridDataLink::recordChanged(db::Field *field)
{
    // Only a named field counts as touching the inserted record; a null field does not.
    if (dataSet() && dataSet()->state() == db::DataSetState::Insert && field)
        insertTouched = true;
    grid->RecordChanged(field);
    // A write into the field can notify back through here; the flag then stays up so that a failed
    // write still leaves the text pending.
    if (!writing)
        modifiedFlag = false;
}

void TTnGridDataLink::updateData() { WriteTypedText(); }

void TTnGridDataLink::WriteTypedText()
{
    if (!modifiedFlag || writing)
        return;
    // Blocks a nested call, for example from updateData, while the grid is writing.
    writing = true;
    try {
        grid->WriteEditText();
    } catch (...) {
        // Only the guard is lowered; modifiedFlag stays set, so the next call tries again.
        writing = false;
        throw;
    }
    writing = false;
    modifiedFlag = false;
}
