// The checks an entered value goes through in a data table's grid and in a
// field table's editor alike: a numeric range, and the match of a typed
// key against a match table, whose value then shows beside the key.
//
// Promises:
// - Lookups read the table files of the open system (stored rows, not a
//   grid's pending changes), with the value bound and every name quoted; a
//   lookup with an empty name finds nothing.
// - A refusal shows its box ("提示信息", error icon) before it returns.
#pragma once

#include "platform/db/Value.h"

#include <QString>
#include <optional>

namespace db {
class Field;
}

namespace EntryChecks {

// The first value of `column` in the rows of `table` whose `key` column
// equals the value.
std::optional<db::Value> FirstMatch(const QString &table, const QString &column, const QString &key,
                                    const db::Value &value);

// Whether the value lies within the bounds; equal bounds switch the check off.
bool RangeAdmits(double minValue, double maxValue, double value);

// A match rule by names: the match table, its key column and the column
// whose value shows; replaceF 0 shows that value, 1 the key followed by it.
struct MatchNames {
    QString table;
    QString key;
    QString shown;
    int replaceF = -1;
};

// The match of a new text typed into the display field, whose key lives in
// `stored`. Nothing happens when the display already shows what the stored
// key stands for, or when the change did not come from typing (`typing`
// false). Otherwise a known key goes into `stored` and its value into the
// display; an unknown one is refused and the display gets the old text back.
void ApplyMatch(db::Field &stored, db::Field &display, const MatchNames &rule, bool typing, const QString &newText,
                const QString &oldText);

} // namespace EntryChecks
