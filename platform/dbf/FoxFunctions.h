// Makes a SQLite connection understand the SQL that the free-table dialect's
// translator writes: the collation GBK and the fox_* functions.
//
// GBK orders texts by their GBK bytes, unsigned (FoxPro's "MACHINE"
// collating sequence), with trailing blanks ignored, as FoxPro ignores the
// blanks that pad a character field; so "张三" = "张三  " and 阿 < 李 < 王 < 张.
//
// The functions take and give dates as "yyyy-mm-dd" and date-times as
// "yyyy-mm-dd hh:mm:ss", and count texts in GBK bytes where FoxPro does (a
// Chinese character is 2). A null argument gives null. A value of the wrong
// kind ends the statement with FoxPro's "operator/operand type mismatch".
//   fox_plus(a, b), fox_minus(a, b): + and - (texts join; dates move by days,
//     date-times by seconds; date - date is days, date-time - date-time seconds)
//   fox_like(value, pattern): LIKE, case-sensitive; % any run, _ one character
//   fox_substr(s, start[, length]), fox_len(s): by GBK bytes, never splitting
//     a character
//   fox_alltrim, fox_ltrim, fox_rtrim: blanks; fox_upper, fox_lower: A-Z only
//   fox_str(n[, length[, decimals]]): right-aligned in length (10), rounded to
//     decimals (0) half away from zero, fewer decimals when it does not fit,
//     asterisks when even the integer part does not
//   fox_val(s): the number at the start of s, 0 when there is none
//   fox_mod(a, b): the remainder with the sign of b; null for b = 0
//   fox_round(x[, n]): half away from zero to n (0) decimals
//   fox_ctod(text), fox_ctot(text): from "yyyy-mm-dd", "yyyy/mm/dd" or
//     "mm/dd/yyyy", a time ("hh:mm[:ss]") after a blank or "T" for ctot; any
//     other text gives null (the empty date)
//   fox_dtoc(d): "yyyy-mm-dd", the program's date form; fox_dtoc(d, 1):
//     "yyyymmdd"
//   fox_ttoc(t): "yyyy-mm-dd hh:mm:ss"; fox_ttoc(t, 1): "yyyymmddhhmmss";
//     fox_ttoc(t, 2): "hh:mm:ss"; fox_ttoc(t, 3): "yyyy-mm-ddThh:mm:ss"
//   fox_date(): today; fox_date(y, m, d): that day (null when there is none)
// Every function but fox_date() is deterministic.
#pragma once

#include <sqlcipher/sqlite3.h>

namespace dbf {

// Throws db::Error when SQLite refuses a registration.
void registerFoxFunctions(sqlite3 *connection);

} // namespace dbf
