// The compact cells of one sheet: single cells of the default look, each
// holding its value as the file holds it, a number or a text. A large
// export makes a million of them; as ranges each would take three cache
// lines of fresh memory, here a number takes 16 bytes and a text 40 (its
// characters stay shared with the caller's string).
//
// Promises:
// - Cells stay in the order they were added; the store does not check it
//   (the sheet adds cells only in reading order).
// - A value is kept the way a range stores and writes it: numbers (every
//   value a range writes as a number) as their double, every other value as
//   the text a range shows for it; a null or empty text leaves the cell
//   blank.
#pragma once

#include "platform/db/Value.h"
#include "workbook/RC_BifBlocks.h"

#include <QString>

class TBifCells {
public:
    enum class Kind : quint8 { Blank, Number, Text };

    struct Cell {
        qint32 row;
        quint16 column;
        Kind kind;
        double number; // of a number cell
    };

    void Add(qint32 row, quint16 column, const db::Value &value);
    // The value as a cell keeps it: a double, a text or null.
    static db::Value FileValue(const db::Value &value);
    // The value of a cell of this kind with this number or text.
    static db::Value ValueOf(Kind kind, double number, const QString &text);

    bool empty() const { return cells.empty(); }
    size_t size() const { return cells.size(); }
    const Cell &back() const { return cells.back(); }
    const TBifBlockList<Cell> &Cells() const { return cells; }
    // The texts of the text cells, in cell order.
    const TBifBlockList<QString> &Texts() const { return texts; }

private:
    TBifBlockList<Cell> cells;
    TBifBlockList<QString> texts;
};
