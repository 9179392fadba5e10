// The per-column settings of the string grid: how the cells of a column are
// edited (plain text, pick list, ellipsis button, check box, up-down
// arrows), the per-row check states of a check-box column and the position
// of an up-down column.
//
// The grid core keeps exactly one TTnColumn per grid column; columns are
// added and removed only at the end, so a setting stays with its position
// whatever moves the cell data. A check list is sized when it is made and
// does not follow later changes of the row count: rows beyond its count
// have no state, and every access to such a row is refused.
#pragma once

#include <QStringList>
#include <memory>
#include <vector>

class TTnCustomGrid;

// The checked and enabled state of each row of a check-box column.
class TTnCheckBox {
public:
    int Count() const { return static_cast<int>(checked.size()); }
    // A new count resizes both lists (new rows unchecked) and enables every row.
    void SetCount(int n);
    // The row must lie below the count (EInvalidGridOperation otherwise).
    bool GetChecked(int row) const;
    void SetChecked(int row, bool value);
    bool GetEnabled(int row) const;
    void SetEnabled(int row, bool value);

private:
    void checkRow(int row) const;

    std::vector<bool> checked;
    std::vector<bool> enabled;
};

// The position of an up-down column and its limits.
class TTnUpdown {
public:
    enum : quint8 { None = 0, Up = 1, Down = 2 };

    quint8 Direction = None;
    int Increment = 1;
    int Min = 0;
    int Max = 100;
    int Position = 0;

    void SetDirection(quint8 direction) { Direction = direction; }
    // One increment in the direction, unless that passes the limit.
    void Step();
};

class TTnColumn {
public:
    enum : quint8 { PickListKind = 0, PlainKind = 1, EllipsisKind = 2, CheckBoxKind = 3, UpDownKind = 4 };

    explicit TTnColumn(TTnCustomGrid &grid) : grid(&grid) {}

    // Any value other than the kinds above edits as plain text.
    quint8 CellKind = PlainKind;
    // 1: the grid draws and toggles this column's checks.
    quint8 CheckFlag = 0;
    // 1: the editor draws and runs the arrows.
    quint8 UpDownFlag = 0;
    int DropDownRows = 7;
    QStringList PickList;

    // Stores the flag and makes a new check list, one entry per grid row when
    // the flag is 1 and empty otherwise.
    void SetCheckBox(quint8 flag);
    TTnCheckBox *Checks() const { return checks.get(); }
    // Stores the flag and makes a new up-down (limits 0..100).
    void SetUpDown(quint8 flag);
    TTnUpdown *UpDown() const { return upDown.get(); }

    virtual void SetReadOnly(bool value);
    // False until SetReadOnly was called.
    bool GetReadOnly() const { return readOnlyAssigned && readOnly; }

    TTnCustomGrid *GetGrid() const { return grid; }

    virtual ~TTnColumn() = default;

private:
    TTnCustomGrid *grid;
    std::unique_ptr<TTnCheckBox> checks;
    std::unique_ptr<TTnUpdown> upDown;
    bool readOnly = false;
    bool readOnlyAssigned = false;
};

class TTnColumns {
public:
    explicit TTnColumns(TTnCustomGrid &grid) : grid(&grid) {}

    // EInvalidGridOperation for an index outside the columns.
    TTnColumn *GetItem(int index) const;
    int GetCount() const { return static_cast<int>(items.size()); }

private:
    friend class TTnCustomGrid;
    friend class TTnColumn;
    // Only the grid adds and removes items, so they stay one per column.
    TTnColumn *Add();
    // Adds default items or removes the last ones until there are count.
    void Resize(int count);
    // A column's setting changed.
    void Update();

    TTnCustomGrid *grid;
    std::vector<std::unique_ptr<TTnColumn>> items;
};
