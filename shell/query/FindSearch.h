// What the find and replace dialogs share: the fields a search may use,
// the find filter on the search copy, and moving the grid to a found row.
//
// The search copy is a clone of the table's updatable query: it holds the
// same rows with its own cursor and filter, so searching never touches the
// filter or the cursor of the data set the grid shows. A found row is
// located in that data set by its row key.
//
// Promises: a value enters a filter text only as a quoted string (inner
// quotes doubled) or as the text of a number it was read as; a text that
// cannot be read as its field's kind raises the data layer's db::Error
// before anything is set, so the copy keeps its previous filter.
#pragma once

#include "platform/db/DataSet.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace FindSearch {

// The target's field names in field order, without the row keys
// ("fieldrowid", "rowid" and "mrowid", in any letter case).
QStringList FieldNames(const db::DataSet &target);

// The filter that finds the text in the target's field; nothing for a
// field of a kind a search cannot compare (the filter then stays).
// upperCase turns the text to upper case first. Text and date comparisons
// stay inside the target's own filter, when it has one.
std::optional<QString> FilterText(const db::DataSet &target, const QString &fieldName, const QString &findText,
                                  bool wholeWord, bool upperCase);

// Sets that filter on the copy and switches its filtering on; the copy
// takes the target's order, so that found rows come in the order shown.
void SetFilter(db::DataSet &copy, const db::DataSet &target, const QString &fieldName, const QString &findText,
               bool wholeWord, bool upperCase);

// Moves the target to the row that is current in the copy; false (the
// target stays where it is) when the copy has no current row or the target
// does not show a row with its key.
bool Locate(db::DataSet &target, const db::DataSet &copy, const QString &keyFieldName);

} // namespace FindSearch
