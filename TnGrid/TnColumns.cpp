// The string grid's column settings, check lists and up-down positions.
#include "TnGrid/TnColumns.h"

#include "TnGrid/TnCustomGrid.h"

using namespace TnGrids;

// Holds the string grid's per-column settings in a list that the grid resizes with its column
// count. Check states and up-down positions are objects that a column makes anew when its flag is
// set, while a read-only change goes through Update to the grid, which repaints and reloads an
// open editor.
void TTnCheckBox::SetCount(int n)
{
    if (n == Count())
        return;
    checked.resize(static_cast<size_t>(n), false);
    enabled.assign(static_cast<size_t>(n), true);
}

void TTnCheckBox::checkRow(int row) const
{
    if (row < 0 || row >= Count())
        throw EInvalidGridOperation(QString::fromLatin1(SIndexOutOfRange));
}

bool TTnCheckBox::GetChecked(int row) const
{
    checkRow(row);
    return checked[static_cast<size_t>(row)];
}

void TTnCheckBox::SetChecked(int row, bool value)
{
    checkRow(row);
    checked[static_cast<size_t>(row)] = value;
}

bool TTnCheckBox::GetEnabled(int row) const
{
    checkRow(row);
    return enabled[static_cast<size_t>(row)];
}

void TTnCheckBox::SetEnabled(int row, bool value)
{
    checkRow(row);
    enabled[static_cast<size_t>(row)] = value;
}

void TTnUpdown::Step()
{
    // A step that would pass the limit is dropped whole, not cut short: at Position 95 with
    // Increment 10 and Max 100, Up leaves 95. Direction None moves nothing.
    if (Direction == Up && Position + Increment <= Max)
        Position += Increment;
    else if (Direction == Down && Position - Increment >= Min)
        Position -= Increment;
}

void TTnColumn::SetCheckBox(quint8 flag)
{
    CheckFlag = flag;
    // Replaces the old list even when the flag is unchanged, so earlier check states are lost and
    // pointers got from Checks() dangle.
    checks = std::make_unique<TTnCheckBox>();
    checks->SetCount(flag == 1 ? grid->RowCount() : 0);
}

void TTnColumn::SetUpDown(quint8 flag)
{
    UpDownFlag = flag;
    upDown = std::make_unique<TTnUpdown>();
}

void TTnColumn::SetReadOnly(bool value)
{
    readOnly = value;
    readOnlyAssigned = true;
    grid->Columns()->Update();
}

TTnColumn *TTnColumns::Add()
{
    items.push_back(std::make_unique<TTnColumn>(*grid));
    return items.back().get();
}

TTnColumn *TTnColumns::GetItem(int index) const
{
    if (index < 0 || index >= GetCount())
        throw EInvalidGridOperation(QString::fromLatin1(SIndexOutOfRange));
    return items[static_cast<size_t>(index)].get();
}

void TTnColumns::Resize(int count)
{
    while (GetCount() < count)
        Add();
    if (GetCount() > count)
        items.resize(static_cast<size_t>(count));
}

void TTnColumns::Update() { grid->ColumnsChanged(); }
