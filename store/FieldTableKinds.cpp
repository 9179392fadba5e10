// Sub-field kinds; see FieldTableKinds.h.
#include "store/FieldTableKinds.h"

namespace fieldtables {

// Fixed rules for sub-field kinds: which are offered, which take a width or decimals, and how a
// file column maps back to a kind.
const std::vector<int> &OfferedKinds()
{
    static const std::vector<int> kinds{5, 8, 0, 1, 6, 7};
    return kinds;
}

bool HasEditableWidth(int kind) { return kind == 0 || kind == 8; }
bool HasEditableDecimals(int kind) { return kind == 8; }

int DefaultWidth(int kind)
{
    switch (kind) {
    case 0:
    case 5:
    case 8: return 10;
    case 1: return 8;
    case 6: return 1;
    case 4:
    case 7: return 4;
    default: return 0;
    }
}

quint8 KindOfColumn(const dbf::Column &column)
{
    switch (column.type) {
    case 'C': return column.binary ? noKind : 0;
    case 'I': return 5;
    case 'L': return 6;
    // Four column types share kind 8, so the kind alone cannot tell which one the file holds.
    case 'N':
    case 'F':
    case 'Y':
    case 'B': return 8;
    case 'D': return 1;
    case 'M': return column.binary ? noKind : 7;
    case 'G': return pictureKind;
    default: return noKind;
    }
}

} // namespace fieldtables
