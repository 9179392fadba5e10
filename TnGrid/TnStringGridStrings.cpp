// Row and column views of the string grid.
#include "TnGrid/TnStringGridStrings.h"

#include "TnGrid/TnStringGrid.h"

#include <algorithm>

// Maps item i of a row or column view to a cell and passes each read and write to the grid. The
// sign of index picks the direction, so one set of methods serves both kinds. Clear and Assign
// write inside BeginUpdate and EndUpdate, which must be paired.
int TStringGridStrings::Count() const { return index < 0 ? grid->RowCount() : grid->ColCount(); }

QString TStringGridStrings::Strings(int i) const { return grid->GetCells(colOf(i), rowOf(i)); }

void TStringGridStrings::SetStrings(int i, const QString &value) { grid->SetCells(colOf(i), rowOf(i), value); }

QObject *TStringGridStrings::Objects(int i) const { return grid->GetObjects(colOf(i), rowOf(i)); }

void TStringGridStrings::SetObjects(int i, QObject *value) { grid->SetObjects(colOf(i), rowOf(i), value); }

void TStringGridStrings::Clear()
{
    BeginUpdate();
    for (int i = 0; i < Count(); ++i) {
        // Empty cells are skipped because even writing an empty text would make storage for them.
        if (!Strings(i).isEmpty() || Objects(i)) {
            SetStrings(i, QString());
            SetObjects(i, nullptr);
        }
    }
    EndUpdate();
}

void TStringGridStrings::Assign(const TStringGridStrings &source)
{
    BeginUpdate();
    const int count = std::min(Count(), source.Count());
    for (int i = 0; i < count; ++i) {
        SetStrings(i, source.Strings(i));
        SetObjects(i, source.Objects(i));
    }
    EndUpdate();
}

void TStringGridStrings::Assign(const QStringList &source)
{
    BeginUpdate();
    const int count = std::min(Count(), static_cast<int>(source.size()));
    for (int i = 0; i < count; ++i) {
        SetStrings(i, source.at(i));
        // Plain strings bring no objects, so the old ones are removed.
        SetObjects(i, nullptr);
    }
    EndUpdate();
}

void TStringGridStrings::BeginUpdate()
{
    // Pairs nest: only the outermost reaches the grid, so a Clear inside a caller's own update
    // causes no early repaint.
    if (updateCount++ == 0)
        grid->SetUpdateState(true);
}

void TStringGridStrings::EndUpdate()
{
    if (--updateCount == 0)
        grid->SetUpdateState(false);
}
