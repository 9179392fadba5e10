// The numbers of one column of a row store, side by side.
//
// A cell is a 32-byte QVariant, so a filter that compares one field of
// 100,000 rows would stream 3 MB from memory for 800 KB of numbers. The
// image keeps, per row, whether its cell holds a qint64 or a double and that
// number in 8 bytes, so such a loop reads 9 bytes a row.
//
// Promise: RowStore keeps each image equal to its cells (every write of a
// cell goes through it). A cell that holds anything else, null included, is
// marked Other and must be read from the cell itself.
#pragma once

#include "platform/db/Value.h"

#include <array>
#include <bit>
#include <vector>

namespace db {

class NumberImage {
public:
    enum class Held : unsigned char { Other, Integer, Real };

    explicit NumberImage(const std::vector<Value> &cells)
    {
        held.reserve(cells.size());
        numbers.reserve(cells.size());
        for (const Value &cell : cells)
            append(cell);
    }

    void append(const Value &cell)
    {
        held.push_back(Held::Other);
        numbers.push_back(0);
        ++counts[static_cast<size_t>(Held::Other)];
        set(held.size() - 1, cell);
    }

    void set(size_t row, const Value &cell)
    {
        Held now = Held::Other;
        if (const qint64 *integer = heldAs<qint64>(cell)) {
            now = Held::Integer;
            numbers[row] = *integer;
        } else if (const double *real = heldAs<double>(cell)) {
            now = Held::Real;
            numbers[row] = std::bit_cast<qint64>(*real);
        }
        --counts[static_cast<size_t>(held[row])];
        ++counts[static_cast<size_t>(now)];
        held[row] = now;
    }

    // True when every row holds that kind, so a loop need not read the tags.
    bool holdsOnly(Held kind) const { return counts[static_cast<size_t>(kind)] == held.size(); }

    // The rows' tags and numbers as arrays, valid until the next write: a
    // loop that also appends to a vector keeps these in registers, where a
    // vector member would be read again after every allocation.
    const Held *heldRows() const { return held.data(); }
    const qint64 *numberRows() const { return numbers.data(); }
    static double realOf(qint64 number) { return std::bit_cast<double>(number); }

private:
    std::vector<Held> held;
    std::vector<qint64> numbers; // a double's bits where held says Real
    std::array<size_t, 3> counts{}; // rows per Held
};

} // namespace db
