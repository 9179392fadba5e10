// A designer whose sheet holds the seven default bands of one row each,
// `columns` cells a row, for the tests of the editing commands.
#pragma once

#include "DesignerFixture.h"

namespace designertest {

class EditTest : public DesignerTest {
protected:
    explicit EditTest(int columns)
    {
        sheet.SetDefaultColumns(columns);
        designer->ReportBandCreate();
    }
    TRCReportControl &sheet = *designer->RCReportControl1;
};

} // namespace designertest
