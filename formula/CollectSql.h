// The statements of a summary: what the summary dialog's choices make of a
// data table (its group fields, summed fields, statistic, record count and
// condition), and how a stored summary runs into its free table.
//
// The first statement joins the table "a" with its match tables ("b", "c",
// ... in the text order of their numbers) on their key fields. Rows whose
// match field is empty have no partner there, so one further statement for
// every non-empty combination of match fields (at most nine take part)
// selects the rows where exactly those are empty, with empty texts in the
// columns of their match tables, the same other columns and the record
// count, grouped as the first statement plus by those own fields (so a
// combination that no row has adds no row). The statements are joined by
// ";"; names are plain text, as the translators of stored statements match
// them; the condition is pasted as given.
//
// Running: the first statement makes the summary table anew ("into table"),
// every further one is inserted into it. Statements are cut at ";" only
// outside quoted literals, so a value typed with a ";" stays whole.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace collect {

enum class Statistic { Sum, Average, Maximum, Minimum };

// A match field of the table: its own field's value is looked up in the
// match table, where keyField equals it, and the grid shows shownField.
struct MatchField {
    QString ownField;
    QString shownField;
    QString keyField;
    int matchTable = 0;
};

struct SummaryChoice {
    bool grouped = true;
    QStringList groupFields;  // checked, in the list's order
    QStringList summedFields; // checked, in the list's order (own fields)
    bool countRecords = false;
    Statistic statistic = Statistic::Sum;
    QStringList ownFields; // the table's field names, lower-cased
    std::vector<MatchField> matchFields;
    QStringList matchTables; // the distinct match tables' numbers as text
};

// The statement in names form (letters as chosen) for the table; condition
// empty for none. Match table names are looked up in the store and system
// of the working state.
QString BuildCollectSql(const QString &connection, const QString &tableName, const QString &condition,
                        SummaryChoice choice);

// The statements of a text, cut at ";" outside quoted literals.
QStringList SplitStatements(const QString &text);

// Runs the statements of the text (names form) into the summary table of
// the name on the free-table connection, which replaces a file of that name.
void RunIntoSummaryTable(const QString &dbfConnection, const QString &statements, const QString &summaryName);

} // namespace collect
