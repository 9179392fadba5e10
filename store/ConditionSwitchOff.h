// What switching an input condition off writes into its TableInput or
// MemoTableInput row, by the part of the condition that names another
// table: the flags that go false and the parameter columns that go Null.
//
// One definition for everyone who switches conditions off: the
// input-condition dialogs when the user clears a condition, and the table
// deletion when the table a condition names is gone. Each caller adds the
// condition's own on-flag and the columns only it touches.
#pragma once

#include <QStringList>

namespace ConditionSwitchOff {

struct Columns {
    QStringList cleared; // yes/no columns written false
    QStringList nulled;  // parameter columns written Null
};

const Columns &EnumerationFromTable(); // IsEnumTable; EnumTableID, EnumFieldID
const Columns &FillFromOtherTable();   // IsFillOther; OtherTableID and its three fields
const Columns &Match();                // MatchTID, MatchRFID, MatchFID, ReplaceF
const Columns &AutoInsertSource();     // AISTableID, AISFieldID

// The assignments of an update's set list: "[A] = False, [B] = Null".
QString Assignments(const Columns &columns);

} // namespace ConditionSwitchOff
