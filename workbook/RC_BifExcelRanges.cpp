// Placing ranges on a sheet. The list stays sorted by Top, and no range is
// taller than TallestRange, so a new range is compared only with the ranges
// whose rows can reach it; a range below all others (the exports add row by
// row) is appended after one binary search, and one right of all others in
// the last row (the next cell of an export) without a search. Compact
// cells stay behind all ranges, so they are only kept while each comes
// after everything else on the sheet; otherwise they become ranges first.
#include "workbook/RC_BifExcel.h"

#include <algorithm>

namespace {

bool inside(qint32 value, qint32 first, qint32 last) { return value >= first && value <= last; }

struct Rectangle {
    qint32 left, top, right, bottom;
};

// a has a left or right column inside b's columns and a top or bottom row
// inside b's rows.
bool cornerInside(const Rectangle &a, const Rectangle &b)
{
    return (inside(a.left, b.left, b.right) || inside(a.right, b.left, b.right))
        && (inside(a.top, b.top, b.bottom) || inside(a.bottom, b.top, b.bottom));
}

// Two rectangles that merely cross (each wider or taller than the other,
// no corner of one inside the other) do not count as overlapping.
bool overlaps(const TBifXLSRange &range, const Rectangle &r)
{
    const Rectangle q{range.Left, range.Top, range.Right, range.Bottom};
    return cornerInside(r, q) || cornerInside(q, r);
}

} // namespace

size_t TBifXLSWorksheet::firstRangeReaching(qint32 top) const
{
    // Ranges are added near the end, so the search gallops back from there:
    // it costs the logarithm of the distance, not of the list's length.
    const qint32 bound = top - TallestRange + 1;
    const auto reaches = [&](size_t i) { return ranges[i]->Top >= bound; };
    size_t high = ranges.size(), step = 1;
    while (high > 0 && reaches(high - 1)) {
        const size_t low = high > step ? high - step : 0;
        if (!reaches(low))
            return size_t(std::partition_point(ranges.begin() + qsizetype(low), ranges.begin() + qsizetype(high),
                                               [&](const auto &range) { return range->Top < bound; })
                          - ranges.begin());
        if (low == 0)
            return 0;
        high = low;
        step *= 2;
    }
    return high;
}

void TBifXLSWorksheet::recomputeTallestRange()
{
    TallestRange = 1;
    for (const auto &range : ranges)
        TallestRange = std::max(TallestRange, range->Bottom - range->Top + 1);
}

inline void TBifXLSWorksheet::widen(qint32 left, qint32 top, qint32 right, qint32 bottom)
{
    if (FirstCol == -1 || FirstCol > left)
        FirstCol = left;
    if (FirstRow == -1 || FirstRow > top)
        FirstRow = top;
    if (LastCol == -1 || LastCol < right)
        LastCol = right;
    if (LastRow == -1 || LastRow < bottom)
        LastRow = bottom;
}

bool TBifXLSWorksheet::followsLastRow(qint32 left, qint32 top, qint32 right, qint32 bottom) const
{
    // With no range taller than one row, the ranges that can meet a range
    // starting in the last row are that row's; all of them end left of it.
    return TallestRange == 1 && !ranges.empty() && ranges.back()->Top == top && lastRow.known && lastRow.top == top
        && left > lastRow.right && right >= left && bottom >= top;
}

TBifXLSRange *TBifXLSWorksheet::AddRange(qint32 left, qint32 top, qint32 right, qint32 bottom)
{
    placeCells();
    if (followsLastRow(left, top, right, bottom)) {
        TBifXLSRange *result = rangeStore.New(this, left, top, right, bottom);
        ranges.push_back(result);
        lastRow.right = right;
        TallestRange = std::max(TallestRange, bottom - top + 1);
        widen(left, top, right, bottom);
        return result;
    }
    TBifXLSRange *result = nullptr;
    bool removed = false;
    size_t insertAt = firstRangeReaching(top);
    for (size_t i = insertAt; i < ranges.size() && ranges[i]->Top <= bottom;) {
        TBifXLSRange &range = *ranges[i];
        if (range.Left == left && range.Top == top && range.Right == right && range.Bottom == bottom) {
            result = &range;
            break;
        }
        if (overlaps(range, {left, top, right, bottom})) {
            rangeStore.Free(&range);
            ranges.erase(ranges.begin() + qsizetype(i));
            removed = true;
            continue;
        }
        if (ranges[insertAt]->Top <= top)
            ++insertAt;
        ++i;
    }
    if (!result) {
        result = rangeStore.New(this, left, top, right, bottom);
        ranges.insert(ranges.begin() + qsizetype(insertAt), result);
        if (lastRow.known && lastRow.top == top)
            lastRow.right = std::max({lastRow.right, left, right});
        else if (insertAt + 1 == ranges.size() && (insertAt == 0 || ranges[insertAt - 1]->Top < top))
            lastRow = {true, top, std::max(left, right)};
    }
    if (removed)
        recomputeTallestRange();
    else
        TallestRange = std::max(TallestRange, bottom - top + 1);
    widen(left, top, right, bottom);
    return result;
}

inline bool TBifXLSWorksheet::cellFollows(qint32 column, qint32 row) const
{
    if (column < 0 || column > 0xFFFF)
        return false;
    if (!cells.empty())
        return row > cells.back().row || (row == cells.back().row && column > cells.back().column);
    if (ranges.empty())
        return true;
    // With no range taller than one row, none reaches a row below the last
    // range's, and none in that row reaches right of lastRow.right.
    const qint32 lastTop = ranges.back()->Top;
    return TallestRange <= 1
        && (row > lastTop || (row == lastTop && lastRow.known && lastRow.top == row && column > lastRow.right));
}

void TBifXLSWorksheet::AddCell(qint32 column, qint32 row, const db::Value &value)
{
    if (!cellFollows(column, row)) {
        AddRange(column, row, column, row)->SetValue(TBifCells::FileValue(value));
        return;
    }
    cells.Add(row, quint16(column), value);
    TallestRange = std::max(TallestRange, 1);
    widen(column, row, column, row);
}

void TBifXLSWorksheet::placeCellsAsRanges()
{
    // Moved from, the sheet's cells are empty, so AddRange places nothing.
    const TBifCells placing = std::move(cells);
    auto text = placing.Texts().begin();
    for (const TBifCells::Cell &cell : placing.Cells()) {
        const bool isText = cell.kind == TBifCells::Kind::Text;
        AddRange(cell.column, cell.row, cell.column, cell.row)
            ->SetValue(TBifCells::ValueOf(cell.kind, cell.number, isText ? *text++ : QString()));
    }
}
