// The condition builder behind the query and condition dialogs: a filter
// condition composed one comparison or symbol at a time, kept as two texts
// side by side, the display text the user reads (in the program's words
// "_并且_", "_或者_", "包含", "不包含") and the stored condition that runs.
//
// Promises:
// - The stored condition is made of pieces only, never of pasted text: a
//   comparison, connector or symbol is taken only from its list, and each
//   value the user typed is a bound named parameter (":v1", ":v2", ...), so
//   a statement may repeat the condition (a union does) and bind the same
//   values everywhere. No typed text ever becomes part of the statement.
// - Every piece goes at the end of both texts, so what is shown is what runs.
//   A comparison or an opening bracket that follows a comparison or a
//   closing bracket is joined by the connector; at the start and after an
//   opening bracket none is needed.
// - The translation into SQL touches the connector and comparison pieces
//   only; a field name holding one of the words is left alone.
// - A numeric value must read as a number; a date value is stored as its
//   digits (the stored piece compares the date's dtoc(F,1) digit form), while
//   the display keeps it as typed.
// Widget-free: the dialogs bind their controls to it.
#pragma once

#include "platform/db/FieldValue.h"
#include "platform/db/Parameters.h"

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace condition {

inline const QString andConnector = QStringLiteral("_并且_");
inline const QString orConnector = QStringLiteral("_或者_");
inline const QString containsWord = QStringLiteral("包含");
inline const QString notContainsWord = QStringLiteral("不包含");
inline const QString trueWord = QStringLiteral("真");
inline const QString falseWord = QStringLiteral("假");

QStringList connectors();
QStringList symbols();
// The comparisons a field of the kind offers: the six operators, and the two
// words for texts and dates; none for a kind the builder cannot compare.
QStringList comparisonsFor(db::FieldCategory kind);
// The values a logical field offers.
QStringList logicalValues();

class ConditionBuilder {
public:
    // The prefix ("a." for a joined browse statement) goes directly before
    // the field name in the stored condition only.
    explicit ConditionBuilder(QString aliasPrefix = {});

    struct Comparison {
        QString field;
        db::FieldCategory kind = db::FieldCategory::Other;
        QString comparison;
        QString value;     // as typed, mask literals included
        QString connector; // used when a connector is needed
    };
    enum class Outcome { Added, NoPiece, NotANumber };
    // Adds the comparison, after the connector when the texts hold something
    // already. Nothing changes unless the outcome is Added.
    Outcome addComparison(const Comparison &comparison);
    // Adds a symbol of the list to both texts, after the connector where one
    // is needed; false (nothing added) for any other symbol or connector.
    bool addSymbol(const QString &symbol, const QString &connector);
    // Empties both texts and forgets the values.
    void clear();

    bool isEmpty() const { return pieces.empty(); }
    // Whether every closing bracket closes an open one, none stays open and
    // the quote symbols pair up.
    bool symbolsBalance() const;
    const QString &displayText() const { return display; }
    // The stored condition with "?" for every value.
    QString whereCondition() const;
    // The stored condition in SQL, values as named parameters.
    QString sqlCondition() const;
    // Binds every value of the condition into the parameters.
    void bindValues(db::Parameters &parameters) const;

private:
    enum class PieceKind { Plain, Word, Value, Symbol };
    struct Piece {
        PieceKind kind;
        QString text; // the word, the plain text, or the value's parameter name
    };
    using Pieces = std::vector<Piece>;

    Outcome formPieces(const Comparison &comparison, QString &shown, Pieces &stored,
                       std::vector<std::pair<QString, db::Value>> &boundValues) const;
    QString storedText(bool asSql) const;
    // Puts the connector at the end when the next piece needs one; false
    // (nothing added) when it is needed and not one of the list.
    bool needsConnector() const;
    void addConnector(const QString &connector);

    QString alias;
    QString display;
    Pieces pieces;
    std::vector<std::pair<QString, db::Value>> values;
};

// The piece the comparison adds to the display text, on its own (a
// calculation condition is made of these pieces alone); the outcomes as
// addComparison gives them.
ConditionBuilder::Outcome displayPiece(const ConditionBuilder::Comparison &comparison, QString &piece);

} // namespace condition
