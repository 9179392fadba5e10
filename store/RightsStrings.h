// The layout of a user's rights strings: one character per position, '1' a
// right and '0' none, position 1 first.
//
//   menu rights     SysUser.OperatItem    255      by MenuItem.Promise
//   table rights    Operat.OperatTable    1000     by TableName.TablePosition
//   field rights    Operat.OperatField    500000   by TableField.FieldPosition
//                                                  (one string for all fields)
//   collect rights  Operat.OperatCollect  1000     by Collect.CTPosition
//   report rights   Operat.OperatReport   1000     by ReportName.ReportPosition
//
// Promises: a position that is empty (read as 0) or not above 0 indexes
// nothing: it reads as no right and setting it changes nothing. A string
// is padded with '0' to its length before a position is set, so a short
// stored string grows to the written length; a position beyond the length
// reads as no right and setting it changes nothing.
#pragma once

#include "store/Unit_DM.h"

#include <QString>

namespace RightsStrings {

constexpr int MenuLength = 255;
constexpr int TableLength = 1000;
constexpr int FieldLength = 500000;
constexpr int CollectLength = 1000;
constexpr int ReportLength = 1000;

// '1' at the position.
bool HasRight(const QString &rights, int position);
// Pads `rights` with '0' to `length`, then sets the position when it lies
// in 1..length.
void SetRight(QString &rights, int length, int position, bool right);

// Menu rights of a new user (nothing) and of a super user (everything).
QString NoMenuRights();
QString AllMenuRights();

// No Operat row is to exist; the strings are all '0' at their lengths and
// the flags false.
Unit_DM::TSystemID EmptyEntry(qint32 systemNumber);
// The right to the system, every string all '1' at its length, every flag true.
Unit_DM::TSystemID FullEntry(qint32 systemNumber);

} // namespace RightsStrings
