// A designer whose sheet holds the seven default bands of one row each,
// `columns` cells a row, for the tests of the editing commands.
#pragma once

#include "DesignerFixture.h"

#include <initializer_list>

namespace designertest {

class EditTest : public DesignerTest {
protected:
    explicit EditTest(int columns)
    {
        sheet.SetDefaultColumns(columns);
        designer->ReportBandCreate();
    }
    // Selects cells of one row alone, the last one becoming current.
    void select(int row, std::initializer_list<int> columns)
    {
        sheet.ClearSelection();
        for (const int column : columns)
            ASSERT_TRUE(sheet.SelectCellAt(row, column));
    }
    TRCReportControl &sheet = *designer->RCReportControl1;
};

} // namespace designertest
