// The one link between the report component and the designer window: the
// report engine knows no designer, so the program installs this factory,
// after which TRCReport::Design opens the designer on the report's sheet.
#pragma once

namespace designer {

// Makes TRCReport::Design open the designer: it gets the report sheet's
// master data set and report file, runs modally and answers Rejected.
void installReportDesigner();

} // namespace designer
