// Amounts of money in capital numerals (大写金额), written as bills and
// vouchers require them; the formula language's SmallToBig and the
// capital-amount format of the reports both write them here, so the two
// never disagree.
//
// The amount is first rounded to cents, halves away from zero, on its
// 15-significant-digit form (the digits numberText writes), so 2.675 is
// 2.68 and 1.005 is 1.01 although their doubles lie a little below.
// Then:
// - numerals 零壹贰叁肆伍陆柒捌玖 with the units 拾佰仟 inside a group of four
//   places and 万 and 亿 for the groups (1,0000,0000,0000 is 壹万亿); 拾 is
//   written in every tens place, a leading one included (壹拾元整);
// - a run of zeros inside the amount is one 零 and no 零 ends a group or
//   stands before 元 (壹仟零伍元整, 壹万元整, 壹亿零伍万元整, 壹仟元零伍分);
// - an amount whose last place is 元 or 角 ends in 整 (伍元整, 壹元伍角整),
//   zero is 零元整, an amount under one yuan starts at its first digit
//   (伍分, 伍角伍分), and a negative amount starts with 负 (one that rounds
//   to zero does not).
// Amounts of 1E16 and above, and values that are no number, have no
// capital form: nullopt.
#pragma once

#include <QString>
#include <optional>

namespace text {

std::optional<QString> capitalAmount(double value);

} // namespace text
