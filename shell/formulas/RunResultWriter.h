// The result writer of one recalculation run: the main window's routine that
// writes a formula's text into a field by its type, with the column formats
// of numeric fields read once per table and field for the whole run rather
// than once per written value.
#pragma once

#include "formula/Recalculation.h"

class TForm_Tablinum;

namespace formulacommands {

recalculation::ResultWriter runResultWriter(TForm_Tablinum &window);

} // namespace formulacommands
