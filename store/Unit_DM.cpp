// The program-wide data module's pointer; see Unit_DM.h for who owns it.
#include "store/Unit_DM.h"

namespace Unit_DM {

TDM *DM = nullptr;

} // namespace Unit_DM
