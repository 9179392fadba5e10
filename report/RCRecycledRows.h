// The rows and cells of a page read before, taken apart so that the next
// page is read into the same objects: paging through a long report would
// otherwise allocate and free every row, cell and font record again for
// each page.
//
// Promises:
// - Taking the rows apart unlinks every merged block among them and makes
//   the sheet forget every cell (selection, current and editing cell), as
//   destroying them would.
// - A row handed out has no cells, no sheet and index 0; the reader sets
//   every other field of it from the stream.
// - A cell handed out belongs to no row and no block, draws with its own
//   font record, which no other cell shares, and has no picture; the
//   reader sets every other field of it from the stream.
#pragma once

#include "report/RCReportControl.h"

#include <memory>
#include <vector>

namespace report {

class RecycledRows {
public:
    RecycledRows() = default;
    explicit RecycledRows(Rows rows);

    std::unique_ptr<TRCReportLine> row();
    std::unique_ptr<TRCReportCell> cell();

private:
    std::vector<std::unique_ptr<TRCReportLine>> rows;
    std::vector<std::unique_ptr<TRCReportCell>> cells;
    // Handed out in the order the page had them.
    size_t nextRow = 0, nextCell = 0;
};

} // namespace report
