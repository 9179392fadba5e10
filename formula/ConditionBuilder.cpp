// The pieces of a built condition and their two written forms; see
// ConditionBuilder.h.
#include "formula/ConditionBuilder.h"

#include <QStringBuilder>

namespace condition {

namespace {

// Offered for each kind that can be compared at all; text and date fields get the two words on
// top.
const QStringList operators = {QStringLiteral("="),  QStringLiteral("<>"), QStringLiteral(">"),
                               QStringLiteral("<"),  QStringLiteral(">="), QStringLiteral("<=")};

// The word comparisons need blanks around the word and a %...% pattern as the value, which the
// plain operators do not, so both forms branch on this.
bool isWordComparison(const QString &comparison)
{
    return comparison == containsWord || comparison == notContainsWord;
}

// The SQL of a connector or comparison word; an operator stands as it is.
QString sqlOfWord(const QString &word)
{
    // The blanks inside the SQL words come on top of the plain blank pieces already placed around
    // a word; the doubled blank does no harm in SQL.
    if (word == andConnector)
        return QStringLiteral(" and ");
    if (word == orConnector)
        return QStringLiteral(" or ");
    if (word == notContainsWord)
        return QStringLiteral(" Not Like ");
    if (word == containsWord)
        return QStringLiteral(" Like ");
    // Operators are stored as word pieces too and pass through here unchanged.
    return word;
}

// A typed number as the value it binds; null when the text is no number.
db::Value numberOf(const QString &typed)
{
    const QString text = typed.trimmed();
    bool ok = false;
    // Integers are tried first so that they bind exactly: "12" binds as the integer 12, while
    // "12.5", or an integer too large for 64 bits, falls through to the double.
    const qint64 integer = text.toLongLong(&ok);
    if (ok)
        return integer;
    const double real = text.toDouble(&ok);
    return ok ? db::Value(real) : db::Value();
}

// Drops everything but the digits, so "2024-05-01" becomes "20240501"; a text without digits gives
// an empty string.
QString digitsOf(const QString &text)
{
    QString digits;
    for (const QChar c : text)
        if (c.isDigit())
            digits += c;
    return digits;
}

} // namespace

QStringList connectors() { return {andConnector, orConnector}; }

QStringList symbols() { return {QStringLiteral("("), QStringLiteral(")"), QStringLiteral("\"")}; }

QStringList logicalValues() { return {trueWord, falseWord}; }

// Serves as the offer to the user and also as the check in displayPiece, so a comparison added
// here must also be handled there and in formPieces.
QStringList comparisonsFor(db::FieldCategory kind)
{
    switch (kind) {
    case db::FieldCategory::Text:
    case db::FieldCategory::Date:
        return operators + QStringList{containsWord, notContainsWord};
    case db::FieldCategory::Numeric:
    case db::FieldCategory::Logical:
        return operators;
    default:
        return {};
    }
}

ConditionBuilder::ConditionBuilder(QString aliasPrefix) : alias(std::move(aliasPrefix)) {}

ConditionBuilder::Outcome displayPiece(const ConditionBuilder::Comparison &c, QString &piece)
{
    using Outcome = ConditionBuilder::Outcome;
    // This check guards all that follows: a kind without comparisons ends here, and a word
    // comparison can only reach the next branch for a text or a date.
    if (!comparisonsFor(c.kind).contains(c.comparison))
        return Outcome::NoPiece;
    // The explicit QString gives both branches of the conditional one type, as the % expression
    // alone is a string builder.
    const QString field =
        c.kind == db::FieldCategory::Date ? QString(QStringLiteral("dtoc(") % c.field % QStringLiteral(",1)")) : c.field;
    if (isWordComparison(c.comparison)) {
        piece = field % u' ' % c.comparison % QStringLiteral(" \"%") % c.value % QStringLiteral("%\"");
        return Outcome::Added;
    }
    switch (c.kind) {
    case db::FieldCategory::Numeric:
        // Only tests that the value reads as a number; the piece itself shows the text as typed.
        if (db::isNull(numberOf(c.value)))
            return Outcome::NotANumber;
        piece = field % c.comparison % c.value;
        return Outcome::Added;
    case db::FieldCategory::Logical:
        // Only the two words of logicalValues() are taken, so the choice between .T. and .F. below
        // never has to guess.
        if (c.value != trueWord && c.value != falseWord)
            return Outcome::NoPiece;
        piece = field % c.comparison % (c.value == trueWord ? QStringLiteral(".T.") : QStringLiteral(".F."));
        return Outcome::Added;
    default:
        piece = field % c.comparison % u'"' % c.value % u'"';
        return Outcome::Added;
    }
}

ConditionBuilder::Outcome ConditionBuilder::formPieces(const Comparison &c, QString &shown, Pieces &stored,
                                                        std::vector<std::pair<QString, db::Value>> &bound) const
{
    // All validation happens in displayPiece, so from here on the comparison fits the kind, a
    // numeric value reads as a number and a logical one is one of the two words.
    const Outcome outcome = displayPiece(c, shown);
    if (outcome != Outcome::Added)
        return outcome;
    // Numbered by the values bound so far, not by comparisons: a text, a logical and another text
    // comparison use v1, none and v2. Names stay unique because values only grows or is emptied
    // together with the pieces.
    const QString parameter = QStringLiteral("v%1").arg(values.size() + 1);
    const bool isDate = c.kind == db::FieldCategory::Date;
    // dtoc(F,1) for a date: the stored value is its digits, as dtoc gives them.
    stored.push_back({PieceKind::Plain, isDate ? QString(QStringLiteral("dtoc(") % alias % c.field % QStringLiteral(",1)"))
                                               : QString(alias % c.field)});
    // The blanks are pieces of their own so that the word piece holds exactly the word that
    // sqlOfWord compares with.
    if (isWordComparison(c.comparison)) {
        stored.push_back({PieceKind::Plain, QStringLiteral(" ")});
        stored.push_back({PieceKind::Word, c.comparison});
        stored.push_back({PieceKind::Plain, QStringLiteral(" ")});
        stored.push_back({PieceKind::Value, parameter});
        // The wildcards belong to the bound value, not to the statement. A date typed as "2024-05"
        // binds as "%202405%", matching the digit form on the left side.
        bound.emplace_back(parameter, u'%' % (isDate ? digitsOf(c.value) : c.value) % u'%');
        return Outcome::Added;
    }
    stored.push_back({PieceKind::Word, c.comparison});
    switch (c.kind) {
    case db::FieldCategory::Numeric:
        bound.emplace_back(parameter, numberOf(c.value));
        break;
    case db::FieldCategory::Logical:
        // A logical value is written as a literal and returns before the value piece, so it uses
        // up no parameter name.
        stored.push_back({PieceKind::Plain, c.value == trueWord ? QStringLiteral(".T.") : QStringLiteral(".F.")});
        return Outcome::Added;
    default:
        bound.emplace_back(parameter, isDate ? digitsOf(c.value) : c.value);
        break;
    }
    stored.push_back({PieceKind::Value, parameter});
    return Outcome::Added;
}

bool ConditionBuilder::needsConnector() const
{
    // The kind is tested along with the text, so only a bracket added as a symbol counts. After
    // "(" no connector is needed; after a comparison, a closing bracket or a quote symbol one is.
    return !pieces.empty() && !(pieces.back().kind == PieceKind::Symbol && pieces.back().text == u'(');
}

void ConditionBuilder::addConnector(const QString &connector)
{
    display += u' ' % connector % u' ';
    pieces.push_back({PieceKind::Plain, QStringLiteral(" ")});
    pieces.push_back({PieceKind::Word, connector});
    pieces.push_back({PieceKind::Plain, QStringLiteral(" ")});
}

ConditionBuilder::Outcome ConditionBuilder::addComparison(const Comparison &comparison)
{
    // Settled before anything is formed or appended, because the appended pieces would change the
    // answer.
    const bool joined = needsConnector();
    if (joined && !connectors().contains(comparison.connector))
        return Outcome::NoPiece;
    // The parts are formed in locals first, so a refused comparison leaves the texts and the
    // values as they were, without a dangling connector.
    QString shown;
    Pieces stored;
    std::vector<std::pair<QString, db::Value>> bound;
    const Outcome outcome = formPieces(comparison, shown, stored, bound);
    if (outcome != Outcome::Added)
        return outcome;
    if (joined)
        addConnector(comparison.connector);
    // Display, pieces and values grow together; a value piece without its entry in values would
    // leave a parameter unbound.
    display += shown;
    pieces.insert(pieces.end(), stored.begin(), stored.end());
    values.insert(values.end(), bound.begin(), bound.end());
    return Outcome::Added;
}

bool ConditionBuilder::addSymbol(const QString &symbol, const QString &connector)
{
    if (!symbols().contains(symbol))
        return false;
    // Only an opening bracket starts a new operand. A closing bracket or a quote goes straight to
    // the end, and the connector passed with it is ignored.
    if (symbol == u'(' && needsConnector()) {
        if (!connectors().contains(connector))
            return false;
        addConnector(connector);
    }
    display += symbol;
    pieces.push_back({PieceKind::Symbol, symbol});
    return true;
}

bool ConditionBuilder::symbolsBalance() const
{
    // Counts symbol pieces only, so brackets and quotes inside field names or typed values play no
    // part.
    int open = 0;
    int quotes = 0;
    for (const Piece &piece : pieces) {
        if (piece.kind != PieceKind::Symbol)
            continue;
        // The running count must never drop below zero: ")(" has as many closing as opening
        // brackets but fails at its first piece. Quotes have no direction, so an even number is
        // enough.
        if (piece.text == u'(')
            ++open;
        else if (piece.text == u')' && --open < 0)
            return false;
        else if (piece.text == u'"')
            ++quotes;
    }
    return open == 0 && quotes % 2 == 0;
}

// Emptying the values also restarts the parameter names at v1; the alias prefix stays.
void ConditionBuilder::clear()
{
    display.clear();
    pieces.clear();
    values.clear();
}

// Both forms come from the same pieces in the same order. With the prefix "a.", field F, ">" and
// "5" they read "a.F>?" and, in SQL, "a.F>:v1".
QString ConditionBuilder::storedText(bool asSql) const
{
    QString text;
    for (const Piece &piece : pieces) {
        switch (piece.kind) {
        case PieceKind::Plain:
        case PieceKind::Symbol:
            text += piece.text;
            break;
        case PieceKind::Word:
            text += asSql ? sqlOfWord(piece.text) : piece.text;
            break;
        case PieceKind::Value:
            text += asSql ? u':' % piece.text : QStringLiteral("?");
            break;
        }
    }
    return text;
}

QString ConditionBuilder::whereCondition() const { return storedText(false); }

QString ConditionBuilder::sqlCondition() const { return storedText(true); }

// Uses the names that sqlCondition() writes after the colons, so both must be taken from the same
// state of the builder.
void ConditionBuilder::bindValues(db::Parameters &parameters) const
{
    for (const auto &[name, value] : values)
        parameters.set(name, value);
}

} // namespace condition
