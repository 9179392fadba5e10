// The stored side of summaries: the Collect row that keeps a summary's
// statement (number form) and its position in the users' rights strings,
// and the rows a table's summaries are listed from.
//
// Promises:
// - Positions are drawn from 1 to 999 (position 0 would index no rights
//   character) among those no other summary of the system holds; a summary
//   redefined under its own name gives its old position back first.
// - A summary's rows are replaced in one transaction: every Collect row of
//   the system with the name goes and the new one comes, or nothing changes.
// - Values enter every statement as bound parameters.
#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace collect {

// A free position for the summary of the name; nothing when all are used.
std::optional<int> DrawPosition(const QString &connection, int systemNumber, const QString &name);

struct CollectRow {
    int tableNumber = 0;
    QString name;
    QString expression; // number form
    int position = 0;
};
void StoreCollectRow(const QString &connection, int systemNumber, const CollectRow &row);

// The summaries of the table, in the order the store gives them.
std::vector<CollectRow> CollectRowsOf(const QString &connection, int systemNumber, int tableNumber);
// The summary's row, when there is one.
std::optional<CollectRow> CollectRowNamed(const QString &connection, int systemNumber, const QString &name);

} // namespace collect
