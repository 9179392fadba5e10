// The data link between a data grid and its data source: it forwards the
// data set's notifications to the grid, keeps the field map (one field
// index per column) and the modified flag of the text typed into the
// editor but not yet written into the field.
//
// The map is sparse for customised columns (a missing field maps to -1 and
// the column stays empty); for default columns a missing field is the data
// set's field-not-found error.
#pragma once

#include "platform/db/DataSource.h"

#include <QString>
#include <vector>

class TCustomDBGridTn;

class TTnGridDataLink : public db::DataLink {
public:
    explicit TTnGridDataLink(TCustomDBGridTn &grid) : grid(&grid) {}

    // --- field map
    void ClearMapping() { fieldMap.clear(); }
    void SetSparseMap(bool sparse) { sparseMap = sparse; }
    // Maps the next column to the field of that name; false when it is missing.
    bool AddMapping(const QString &fieldName);
    int FieldCount() const { return static_cast<int>(fieldMap.size()); }
    // -1 when the column's field is missing.
    int FieldIndex(int column) const;

    // --- the typed text
    bool IsModified() const { return modifiedFlag; }
    // The grid started editing: the typed text is to be written.
    void Modified();
    // Escape: forgets the typed text, or cancels the edit when there was none.
    void Reset();
    // Writes the typed text into the current field when there is any; on
    // an error the text stays pending.
    void WriteTypedText();
    // True once a field of the record being inserted was written.
    bool InsertTouched() const { return insertTouched; }

protected:
    void activeChanged() override;
    void dataSetChanged() override;
    void dataSetScrolled(int distance) override;
    void editingChanged() override;
    void layoutChanged() override;
    void recordChanged(db::Field *field) override;
    void updateData() override;

private:
    TCustomDBGridTn *grid;
    std::vector<int> fieldMap;
    bool sparseMap = false;
    bool modifiedFlag = false;
    bool insertTouched = false;
    bool writing = false;
};
