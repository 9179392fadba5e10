// A view of one row or one column of a string grid as a list of strings
// with objects: reading and writing go straight through to the cells, so
// the view holds no data of its own. The grid makes each view on first use
// and owns it.
//
// Updates: between BeginUpdate and EndUpdate the grid only notes that cells
// changed and repaints once at the end.
#pragma once

#include <QString>
#include <QStringList>

class QObject;
class TTnStringGrid;

class TStringGridStrings {
public:
    // index: row + 1 for a row view, the bitwise complement of the column
    // for a column view, so the two kinds never meet.
    TStringGridStrings(TTnStringGrid &grid, int index) : grid(&grid), index(index) {}

    // The grid's column count for a row, its row count for a column.
    int Count() const;
    QString Strings(int i) const;
    void SetStrings(int i, const QString &value);
    QObject *Objects(int i) const;
    void SetObjects(int i, QObject *value);
    // Empties every cell of the row or column (texts and objects).
    void Clear();
    // Copies the source's items over the first ones, as many as both have.
    void Assign(const TStringGridStrings &source);
    void Assign(const QStringList &source);

    void BeginUpdate();
    void EndUpdate();

private:
    int colOf(int i) const { return index < 0 ? ~index : i; }
    int rowOf(int i) const { return index < 0 ? i : index - 1; }

    TTnStringGrid *grid;
    int index;
    int updateCount = 0;
};
