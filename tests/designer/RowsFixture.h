// A designer on the seven default bands, every cell labelled by its place,
// and the sheet's state as text: what a row command or its undo must keep.
#pragma once

#include "DesignerFixture.h"

#include <QStringList>

namespace designertest {

class RowsTest : public DesignerTest {
public:
    // Rows 0 to 6: page header, report header, page-layout header, detail,
    // page-layout tail, report tail, page footer; `columns` cells each,
    // reading "r<row>c<column>".
    void buildBands(int columns);
    // Open to the step cases' functions, which get the fixture.
    using DesignerTest::select;
    // One line per row (band kind, height, each cell's text, width and
    // horizontal alignment) and
    // one per existing band (kind, count, flag).
    QStringList state() const;
    TRCReportControl &sheet() const { return *designer->RCReportControl1; }
};

} // namespace designertest
