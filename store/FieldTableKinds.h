// The kinds a sub-field of a field table can have, as the sub-field dialog
// offers them and as the metadata records them.
//
// The codes are those of TIM::FieldTypeName. The metadata keeps no kind:
// a sub-field's kind is the type of its column in the field table's file,
// read back with KindOfColumn. Its MFieldwidth is the width the dialog
// shows: the data width of 字符型 and 实数型, a fixed number for the other
// kinds (整数型 10, 日期型 8, 逻辑型 1, 备注型 and 图片型 4), which the column
// does not store.
#pragma once

#include "platform/dbf/DbfSchema.h"

#include <QtGlobal>
#include <vector>

namespace fieldtables {

// A column of a type no kind stands for (a time stamp, binary text).
inline constexpr quint8 noKind = 255;
inline constexpr int pictureKind = 4;

// The kinds the dialog offers a new sub-field, in its order: 整数型, 实数型,
// 字符型, 日期型, 逻辑型, 备注型. 图片型 is kept for a picture column that
// exists, never offered.
const std::vector<int> &OfferedKinds();

bool HasEditableWidth(int kind);
bool HasEditableDecimals(int kind);
// What the width box shows when the kind is chosen; the decimals box
// shows 0 for every kind.
int DefaultWidth(int kind);

// The kind of a field table's column: character, 32-bit integer, logical,
// floating, currency or decimal, date, memo, picture; noKind otherwise.
quint8 KindOfColumn(const dbf::Column &column);

} // namespace fieldtables
