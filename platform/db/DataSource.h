// How controls follow a data set: a DataSource stands between one data set
// and any number of DataLinks (a grid, an edit, a label each hold one).
//
// A link is told of every change through its virtual notifications and keeps
// a window of records for its control: bufferCount() records of the data
// set's view with the current record always inside. Controls read the window
// with valueAt()/textAt(), which never move the data set's cursor, so
// painting cannot disturb what the program is doing with the data set.
//
// Lifetimes are independent: a data set, a source or a link that goes away
// detaches itself, and the others see an inactive link from then on.
// A disabled source, or one without a data set, makes its links inactive.
#pragma once

#include "platform/db/DataSet.h"

#include <vector>

namespace db {

class DataLink;

class DataSource {
public:
    DataSource() = default;
    explicit DataSource(DataSet *dataSet) { setDataSet(dataSet); }
    ~DataSource();
    DataSource(const DataSource &) = delete;
    DataSource &operator=(const DataSource &) = delete;

    DataSet *dataSet() const { return target; }
    void setDataSet(DataSet *dataSet);
    bool isEnabled() const { return enabled; }
    void setEnabled(bool on);
    // Inactive when there is no data set or the source is disabled.
    DataSetState state() const;

private:
    friend class DataSet;
    friend class DataLink;
    void dataEvent(DataEvent event, Field *field);
    void tellAll(DataEvent event, Field *field);

    DataSet *target = nullptr;
    bool enabled = true;
    std::vector<DataLink *> links;
};

class DataLink {
public:
    DataLink() = default;
    virtual ~DataLink();
    DataLink(const DataLink &) = delete;
    DataLink &operator=(const DataLink &) = delete;

    DataSource *dataSource() const { return source; }
    void setDataSource(DataSource *dataSource);
    DataSet *dataSet() const { return source && source->enabled ? source->target : nullptr; }
    bool isActive() const { return dataSet() && dataSet()->isActive(); }
    bool isEditing() const;
    // Puts the data set into edit state; false when there is no active data
    // set. A before-edit refusal propagates.
    bool edit();

    // --- the window of records the control shows (positions 0-based)
    int bufferCount() const { return capacity; }
    void setBufferCount(int count);
    int firstRow() const { return top; } // view row of the window's first record
    int recordCount() const;             // records in the window
    int activeRecord() const;            // window position of the current record, -1 when none
    Value valueAt(int windowRow, int fieldIndex) const;
    QString textAt(int windowRow, int fieldIndex) const;

protected:
    virtual void activeChanged() {}
    virtual void dataSetChanged() {}
    // field is null when the whole record changed.
    virtual void recordChanged(Field *field) { (void)field; }
    // distance: how many rows the window moved (positive towards the end);
    // 0 when only the current record moved inside it.
    virtual void dataSetScrolled(int distance) { (void)distance; }
    virtual void editingChanged() {}
    virtual void layoutChanged() { dataSetChanged(); }
    // A post is about to happen: write what the control holds into the fields.
    virtual void updateData() {}

private:
    friend class DataSource;
    void handle(DataEvent event, Field *field);
    void clampWindow();
    int followCursor();

    DataSource *source = nullptr;
    int capacity = 1;
    int top = 0;
};

} // namespace db
