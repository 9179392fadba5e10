// The field kinds the table designer offers and the free-table columns they
// stand for.
//
// The seven kinds are those of TIM::FieldTypeName, in the order the kind
// list shows them. Only 字符型 (characters) and 实数型 (digits and
// decimals) take a width; only 实数型 takes decimals. A column the designer
// does not make (an imported table may have one) has the kind -1 and is
// kept exactly as it is unless the user gives it one of the seven.
#pragma once

#include "platform/dbf/DbfSchema.h"

#include <QString>
#include <vector>

namespace tabledesign {

inline constexpr int otherKind = -1;

// The type codes in the order of the kind list.
const std::vector<int> &fieldKinds();
QString kindName(int kind); // empty for otherKind

bool kindHasWidth(int kind);
bool kindHasDecimals(int kind);
// What a field gets when it is given the kind.
int defaultWidth(int kind);
int defaultDecimals(int kind);

// The kind of an existing column; otherKind for one of another type.
int kindOfColumn(const dbf::Column &column);
// The nullable column a field of the kind gets (the columns the table
// creation makes); fixed widths are left 0 for dbf::checkedNewColumns.
dbf::Column columnOfKind(const QString &name, int kind, int width, int decimals);

} // namespace tabledesign
