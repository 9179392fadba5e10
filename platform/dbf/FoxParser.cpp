// Recursive-descent parser of the free-table SQL dialect; FoxParser.h lists
// the grammar. Operator precedence, loosest first: or, and, not, the
// comparisons (with like, is null, in, between), + and -, * and /, unary
// minus and plus.
#include "platform/dbf/FoxParser.h"

#include "platform/db/Error.h"
#include "platform/dbf/FoxFunctionCatalog.h"
#include "platform/dbf/FoxTokenizer.h"
#include "platform/text/AsciiCase.h"
#include "platform/text/Gbk.h"

#include <QHash>

namespace dbf {

namespace {

using Kind = FoxToken::Kind;

// These words end a name or an alias: without "where" here, "from a where" would take where as the
// alias of a. "null" is not listed, so the code that reads aliases and values tests for it
// separately. A name in backquotes is not checked against this list.
bool isReserved(const QString &word)
{
    static const QStringList reserved = {
        QStringLiteral("select"), QStringLiteral("from"), QStringLiteral("where"), QStringLiteral("group"),
        QStringLiteral("having"), QStringLiteral("order"), QStringLiteral("union"), QStringLiteral("into"),
        QStringLiteral("and"), QStringLiteral("or"), QStringLiteral("not"), QStringLiteral("like"),
        QStringLiteral("is"), QStringLiteral("in"), QStringLiteral("between"), QStringLiteral("as"),
        QStringLiteral("asc"), QStringLiteral("desc"), QStringLiteral("set"), QStringLiteral("values")};
    return reserved.contains(text::asciiLower(word));
}

QString describe(const FoxToken &token)
{
    switch (token.kind) {
    case Kind::End: return QStringLiteral("the end of the statement");
    case Kind::String: return QStringLiteral("the string \"%1\"").arg(token.text);
    case Kind::QuotedName: return QStringLiteral("`%1`").arg(token.text);
    case Kind::Positional: return QStringLiteral("?");
    case Kind::Named: return QStringLiteral(":%1").arg(token.text);
    default: return QStringLiteral("\"%1\"").arg(token.text);
    }
}

// Holds the tokens of one statement and a position that moves forward through them. Each parse
// method starts at the current token, consumes what belongs to it and leaves the position at the
// first token it did not use; the caller decides whether that token may follow. Errors are thrown,
// so no half-built result comes back. The tokens are not changed after construction, so references
// to them stay valid while the position moves.
class Parser {
public:
    explicit Parser(const QString &statement) : tokens(tokenizeFox(statement)) {}

    FoxStatement parseStatement()
    {
        FoxStatement statement;
        if (acceptWord("select"))
            statement.body = parseQueryStatement();
        else if (acceptWord("insert"))
            statement.body = parseInsert();
        else if (acceptWord("update"))
            statement.body = parseUpdate();
        else if (acceptWord("delete"))
            statement.body = parseDelete();
        else if (acceptWord("create"))
            statement.body = parseCreate();
        else if (acceptWord("alter"))
            statement.body = parseAlter();
        else if (acceptWord("drop")) {
            expectWord("table");
            statement.body = DropTablePlan{tableRef(parseName("a table name"))};
        } else if (acceptWord("pack"))
            statement.body = parsePack();
        else
            fail(QStringLiteral("a statement must begin with select, insert, update, delete, create, alter, "
                                "drop or pack"));
        // The parse methods stop at the first token they cannot use, so leftovers show up here: in
        // "delete from a b" the b is refused.
        if (current().kind != Kind::End)
            fail(QStringLiteral("the statement should end here"));
        // Moved out last, when the whole statement has been read and each parameter has its slot.
        // This empties the member, so a Parser serves for one statement.
        statement.parameters = std::move(parameters);
        return statement;
    }

    // A condition given apart from any statement: one expression and
    // nothing after it.
    FoxExprPtr parseLoneExpression()
    {
        FoxExprPtr expression = parseExpression();
        if (current().kind != Kind::End)
            fail(QStringLiteral("the condition should end here"));
        return expression;
    }

private:
    // There must be at least one token, and the last must be the End token: current() reads
    // without a check, and advance() relies on the last one to stop at.
    std::vector<FoxToken> tokens;
    size_t index = 0;
    // In the order of first appearance. A Parameter node's slot is the entry's index here plus 1.
    std::vector<ParameterRef> parameters;
    // From the lower-cased name to its slot, so that a name used again shares the slot.
    QHash<QString, int> namedSlots;
    // Numbers the "?" parameters from 0, whatever named ones stand between them.
    int positionalCount = 0;

    // ---- token helpers

    const FoxToken &current() const { return tokens[index]; }
    // Looking past the end gives the last token, so callers can look ahead without checking how
    // many are left.
    const FoxToken &peek(size_t ahead) const { return tokens[std::min(index + ahead, tokens.size() - 1)]; }
    // Returns the token just passed, not the new current one. At the last token the position stays
    // put, so reading on past the end is harmless.
    const FoxToken &advance() { return tokens[index < tokens.size() - 1 ? index++ : index]; }

    // Blames the current token, which suits checks made before a token is consumed. Once the
    // position has moved past the token at fault, the callers keep a reference to it and use
    // failAt.
    [[noreturn]] void fail(const QString &what) const { failAt(current(), what); }
    [[noreturn]] static void failAt(const FoxToken &token, const QString &what)
    {
        throw db::Error(QStringLiteral("SQL syntax error at position %1 near %2: %3")
                            .arg(token.position).arg(describe(token), what));
    }

    // Keywords are compared without ASCII case, and just for bare words: a name in backquotes is
    // never taken for a keyword.
    static bool isWord(const FoxToken &token, const char *word)
    {
        return token.kind == Kind::Word && text::equalsIgnoringAsciiCase(token.text, QLatin1String(word));
    }
    static bool isSymbol(const FoxToken &token, const char *symbol)
    {
        return token.kind == Kind::Symbol && token.text == QLatin1String(symbol);
    }
    // Consumes the word on a match and otherwise changes nothing, so callers can try one word
    // after another.
    bool acceptWord(const char *word)
    {
        if (!isWord(current(), word))
            return false;
        advance();
        return true;
    }
    bool acceptSymbol(const char *symbol)
    {
        if (!isSymbol(current(), symbol))
            return false;
        advance();
        return true;
    }
    void expectWord(const char *word)
    {
        if (!acceptWord(word))
            fail(QStringLiteral("\"%1\" expected").arg(QLatin1String(word)));
    }
    void expectSymbol(const char *symbol)
    {
        if (!acceptSymbol(symbol))
            fail(QStringLiteral("\"%1\" expected").arg(QLatin1String(symbol)));
    }

    static bool isName(const FoxToken &token)
    {
        return token.kind == Kind::QuotedName || (token.kind == Kind::Word && !isReserved(token.text));
    }
    QString parseName(const QString &what)
    {
        if (!isName(current()))
            fail(QStringLiteral("%1 expected").arg(what));
        return advance().text;
    }
    // An alias after "as", or a bare name that is no reserved word.
    QString parseOptionalAlias()
    {
        // After "as" a name must follow. Without it the alias is optional, and an empty string
        // means there is none.
        if (acceptWord("as"))
            return parseName(QStringLiteral("an alias"));
        // "null" is no reserved word, so isName alone would let it pass as an alias.
        if (isName(current()) && !isWord(current(), "null"))
            return advance().text;
        return QString();
    }

    // ---- queries

    FoxQueryStatement parseQueryStatement()
    {
        FoxQueryStatement statement;
        // "into table" may stand in two places. The one right after the first from-list is picked
        // up inside this call; one at the very end, as in "select a from b where c = 1 into table
        // d", is left for the check below.
        statement.select = parseSelectAfterKeyword(&statement.intoTable);
        if (acceptWord("into")) {
            if (!statement.intoTable.isEmpty())
                fail(QStringLiteral("a select has only one \"into table\""));
            statement.intoTable = parseIntoTarget();
        }
        return statement;
    }

    QString parseIntoTarget()
    {
        expectWord("table");
        return parseName(QStringLiteral("the name of the table to make"));
    }

    // The select whose "select" keyword was just read. intoTable, when given,
    // may receive an "into table" written after the first from-list.
    FoxSelect parseSelectAfterKeyword(QString *intoTable)
    {
        // unionAll[i] tells how cores[i] and cores[i + 1] are joined, so it is one shorter than
        // cores. "a union b union all c" gives three cores and the flags false, true.
        FoxSelect select;
        select.cores.push_back(parseCore(intoTable));
        while (acceptWord("union")) {
            select.unionAll.push_back(acceptWord("all"));
            expectWord("select");
            // The later selects get no place for a table name. An "into" after the last of them
            // stays unread and is left to the caller.
            select.cores.push_back(parseCore(nullptr));
        }
        // Read once after the last select, so the order applies to the whole union and not to its
        // last part.
        if (acceptWord("order")) {
            expectWord("by");
            do {
                FoxOrderTerm term;
                term.expr = parseExpression();
                // Ascending is the default, so "asc" is consumed but leaves no trace.
                if (acceptWord("desc"))
                    term.descending = true;
                else
                    acceptWord("asc");
                select.orderBy.push_back(std::move(term));
            } while (acceptSymbol(","));
        }
        return select;
    }

    // The clauses are tried once each in a fixed order. One out of place, such as where after
    // group by, stays unread and ends as a syntax error further up.
    FoxSelectCore parseCore(QString *intoTable)
    {
        FoxSelectCore core;
        // "distinct" is not reserved but is taken as the keyword here, so a first column of that
        // name has to stand in backquotes.
        core.distinct = acceptWord("distinct");
        do
            core.items.push_back(parseSelectItem());
        while (acceptSymbol(","));
        expectWord("from");
        core.from = parseFromList();
        // Without a target the word is left alone, so that the caller can take it or refuse it.
        if (intoTable && isWord(current(), "into")) {
            advance();
            *intoTable = parseIntoTarget();
        }
        if (acceptWord("where"))
            core.where = parseExpression();
        if (acceptWord("group")) {
            expectWord("by");
            do
                core.groupBy.push_back(parseExpression());
            while (acceptSymbol(","));
        }
        if (acceptWord("having"))
            core.having = parseExpression();
        return core;
    }

    FoxSelectItem parseSelectItem()
    {
        FoxSelectItem item;
        const FoxToken &start = current();
        // A star is handled before the expressions, since parsePrimary knows no "*" as a value.
        if (isSymbol(start, "*")) {
            advance();
            item.expr = makeNode(FoxExpr::Kind::Star, start);
            return item;
        }
        // Three tokens are looked at before one is consumed, because "a.b" begins the same way and
        // belongs to parseExpression. parseColumn would refuse the star after the dot.
        if (isName(start) && isSymbol(peek(1), ".") && isSymbol(peek(2), "*")) {
            item.expr = makeNode(FoxExpr::Kind::Star, start);
            item.expr->qualifier = start.text;
            // Steps over the name, the dot and the star. The End token still follows, so the
            // position stays within the tokens.
            index += 3;
            return item;
        }
        item.expr = parseExpression();
        item.alias = parseOptionalAlias();
        return item;
    }

    std::vector<FoxFromItem> parseFromList()
    {
        std::vector<FoxFromItem> from;
        do {
            FoxFromItem item;
            item.table = parseName(QStringLiteral("a table name"));
            item.alias = parseOptionalAlias();
            from.push_back(item);
        } while (acceptSymbol(","));
        return from;
    }

    // ---- row changes

    FoxInsertStatement parseInsert()
    {
        FoxInsertStatement statement;
        expectWord("into");
        statement.table = parseName(QStringLiteral("a table name"));
        // The column list may be left out, and then columns stays empty. Empty brackets are
        // refused, because parseName wants at least one name.
        if (acceptSymbol("(")) {
            do
                statement.columns << parseName(QStringLiteral("a column name"));
            while (acceptSymbol(","));
            expectSymbol(")");
        }
        if (acceptWord("values")) {
            expectSymbol("(");
            do
                statement.values.push_back(parseExpression());
            while (acceptSymbol(","));
            expectSymbol(")");
            // The counts can be compared just when columns are named and values are listed.
            // Without a column list, or with a select, this parser does not compare them.
            if (!statement.columns.isEmpty() && statement.columns.size() != qsizetype(statement.values.size()))
                fail(QStringLiteral("the insert names %1 columns but gives %2 values")
                         .arg(statement.columns.size()).arg(statement.values.size()));
        } else if (acceptWord("select")) {
            statement.select = parseSelectAfterKeyword(nullptr);
        } else {
            fail(QStringLiteral("\"values\" or \"select\" expected"));
        }
        return statement;
    }

    FoxUpdateStatement parseUpdate()
    {
        FoxUpdateStatement statement;
        statement.table = parseName(QStringLiteral("a table name"));
        expectWord("set");
        do {
            FoxAssignment assignment;
            // Kept so that the error below points to the qualifier, which has been consumed by
            // then.
            const FoxToken &start = current();
            assignment.column = parseName(QStringLiteral("a column name"));
            // A name before a dot turns out to be the table, not the column: in "update t set t.a
            // = 1" the first name read is t. It has to be the table being updated, since tables in
            // the from-list are only read.
            if (acceptSymbol(".")) {
                if (!text::equalsIgnoringAsciiCase(assignment.column, statement.table))
                    failAt(start, QStringLiteral("only columns of %1 can be set").arg(statement.table));
                assignment.column = parseName(QStringLiteral("a column name"));
            }
            // The first "=" assigns; a second one belongs to the value. "set a = b = c" gives a
            // the result of comparing b with c.
            expectSymbol("=");
            assignment.value = parseExpression();
            statement.assignments.push_back(std::move(assignment));
        } while (acceptSymbol(","));
        if (acceptWord("from"))
            statement.from = parseFromList();
        if (acceptWord("where"))
            statement.where = parseExpression();
        return statement;
    }

    FoxDeleteStatement parseDelete()
    {
        FoxDeleteStatement statement;
        expectWord("from");
        statement.table = parseName(QStringLiteral("a table name"));
        if (acceptWord("where"))
            statement.where = parseExpression();
        return statement;
    }

    // ---- table definitions

    CreateTablePlan parseCreate()
    {
        CreateTablePlan plan;
        expectWord("table");
        plan.table = tableRef(parseName(QStringLiteral("a table name")));
        // "free" is optional and changes nothing in the plan. The table name is read first, so a
        // table can itself be called free.
        acceptWord("free");
        expectSymbol("(");
        do {
            const FoxToken &start = current();
            ColumnDefinition column = parseColumnDefinition();
            // Names that differ just in ASCII case count as the same column. The error points to
            // the later definition.
            for (const ColumnDefinition &earlier : plan.columns) {
                if (text::equalsIgnoringAsciiCase(earlier.name, column.name))
                    failAt(start, QStringLiteral("the column %1 is defined twice").arg(column.name));
            }
            plan.columns.push_back(column);
        } while (acceptSymbol(","));
        expectSymbol(")");
        return plan;
    }

    // The word "column" is optional in each form and is consumed when present. "alter table a drop
    // column" therefore fails for want of a name; a column called column needs backquotes or the
    // word written twice.
    FoxStatementBody parseAlter()
    {
        expectWord("table");
        const TableRef table = tableRef(parseName(QStringLiteral("a table name")));
        if (acceptWord("add")) {
            acceptWord("column");
            return AddColumnPlan{table, parseColumnDefinition()};
        }
        if (acceptWord("drop")) {
            acceptWord("column");
            return DropColumnPlan{table, parseName(QStringLiteral("a column name"))};
        }
        if (acceptWord("alter")) {
            acceptWord("column");
            return AlterColumnPlan{table, parseColumnDefinition()};
        }
        if (acceptWord("rename")) {
            acceptWord("column");
            // The new name stays empty until "to" has been read. Its length is checked below,
            // while the old name is taken as given.
            RenameColumnPlan plan{table, parseName(QStringLiteral("a column name")), QString()};
            expectWord("to");
            const FoxToken &start = current();
            plan.to = parseName(QStringLiteral("the new column name"));
            checkColumnName(start, plan.to);
            return plan;
        }
        fail(QStringLiteral("add, drop, alter or rename expected"));
    }

    PackTablePlan parsePack()
    {
        const QString name = parseName(QStringLiteral("a table name"));
        // "pack a.dbf" and "pack a" give the same plan: the extension is checked and then dropped.
        if (acceptSymbol(".")) {
            if (!isWord(current(), "dbf"))
                fail(QStringLiteral("only the extension dbf may follow the table name"));
            advance();
        }
        return PackTablePlan{tableRef(name)};
    }

    static void checkColumnName(const FoxToken &token, const QString &name)
    {
        // Measured in bytes, not characters, so a name in Chinese characters reaches the limit
        // sooner than one in Latin letters.
        if (text::byteLength(name) > 10)
            failAt(token,
                   QStringLiteral("the column name %1 is longer than the 10 bytes a free table allows").arg(name));
    }

    // Takes one whole number that fits an int. "1.5" or a number too large fails the conversion,
    // and as the token is not yet consumed, the error points to it.
    int parseInteger(const QString &what)
    {
        const FoxToken &token = current();
        bool ok = false;
        const int value = token.kind == Kind::Number ? token.text.toInt(&ok) : 0;
        if (!ok)
            fail(QStringLiteral("%1 expected").arg(what));
        advance();
        return value;
    }

    // Reads the name, the type, an optional width and then the flags. The width rules depend on
    // the type, so the limits are checked once the brackets have been read or a default filled in.
    ColumnDefinition parseColumnDefinition()
    {
        ColumnDefinition column;
        const FoxToken &nameToken = current();
        column.name = parseName(QStringLiteral("a column name"));
        checkColumnName(nameToken, column.name);
        const FoxToken &typeToken = current();
        // The type must be a bare word; in backquotes even a correct type name is refused.
        if (typeToken.kind != Kind::Word)
            fail(QStringLiteral("a column type expected"));
        advance();
        // A width of 0 marks the types that are not of fixed width; the others take their width
        // from this table and allow no brackets.
        struct TypeWord { const char *word; FieldType type; int width; };
        static const TypeWord typeWords[] = {
            {"char", FieldType::Character, 0}, {"character", FieldType::Character, 0}, {"c", FieldType::Character, 0},
            {"numeric", FieldType::Numeric, 0}, {"n", FieldType::Numeric, 0},
            {"float", FieldType::Float, 0}, {"f", FieldType::Float, 0},
            {"integer", FieldType::Integer, 4}, {"int", FieldType::Integer, 4}, {"i", FieldType::Integer, 4},
            {"logical", FieldType::Logical, 1}, {"l", FieldType::Logical, 1},
            {"date", FieldType::Date, 8}, {"d", FieldType::Date, 8},
            {"datetime", FieldType::DateTime, 8}, {"t", FieldType::DateTime, 8},
            {"memo", FieldType::Memo, 4}, {"m", FieldType::Memo, 4},
            {"general", FieldType::General, 4}, {"g", FieldType::General, 4}};
        const TypeWord *found = nullptr;
        // The words are all different, so at most one entry matches and the loop needs no early
        // end.
        for (const TypeWord &typeWord : typeWords) {
            if (isWord(typeToken, typeWord.word))
                found = &typeWord;
        }
        if (!found)
            failAt(typeToken, QStringLiteral("the column type %1 is not one of char, numeric, float, integer, "
                                             "logical, date, datetime, memo, general").arg(typeToken.text));
        column.type = found->type;
        column.width = found->width;
        const bool sized = column.type == FieldType::Character || column.type == FieldType::Numeric
                           || column.type == FieldType::Float;
        if (isSymbol(current(), "(")) {
            if (!sized)
                fail(QStringLiteral("the type %1 takes no width").arg(typeToken.text));
            advance();
            column.width = parseInteger(QStringLiteral("a width"));
            // For a character column the comma is not consumed, so "char(10,2)" fails at the
            // closing bracket expected below.
            if (column.type != FieldType::Character && acceptSymbol(","))
                column.decimals = parseInteger(QStringLiteral("a number of decimals"));
            // A float may come without a width and is then float(20,4). Character and numeric
            // columns have no such default and are refused in the next branch.
            expectSymbol(")");
        } else if (column.type == FieldType::Float) {
            column.width = 20;
            column.decimals = 4;
        } else if (sized) {
            failAt(typeToken, QStringLiteral("the type %1 needs a width").arg(typeToken.text));
        }
        if (column.type == FieldType::Character && (column.width < 1 || column.width > 254))
            failAt(typeToken, QStringLiteral("a character column is 1 to 254 wide, not %1").arg(column.width));
        // Decimals need room for the point and one digit before it: numeric(5,3) fits as 9.999,
        // but numeric(5,4) is refused. Without decimals that rule is skipped, so numeric(1) is
        // allowed.
        if ((column.type == FieldType::Numeric || column.type == FieldType::Float)
            && (column.width < 1 || column.width > 20 || (column.decimals > 0 && column.decimals > column.width - 2)))
            failAt(typeToken, QStringLiteral("a numeric column is 1 to 20 wide with at most its width less 2 "
                                             "decimals, not (%1,%2)").arg(column.width).arg(column.decimals));
        // The flags may come in any order and may repeat; of several "null" and "not null" the
        // last one counts. The first other token ends the definition.
        for (;;) {
            if (acceptWord("nocptrans")) {
                if (column.type != FieldType::Character && column.type != FieldType::Memo)
                    fail(QStringLiteral("only character and memo columns take nocptrans"));
                column.binary = true;
            } else if (acceptWord("not")) {
                if (!isWord(current(), "null"))
                    fail(QStringLiteral("\"null\" expected"));
                advance();
                column.nullable = false;
            } else if (isWord(current(), "null")) {
                advance();
                column.nullable = true;
            } else {
                break;
            }
        }
        return column;
    }

    // ---- expressions

    FoxExprPtr makeNode(FoxExpr::Kind kind, const FoxToken &token)
    {
        auto node = std::make_unique<FoxExpr>();
        node->kind = kind;
        node->position = token.position;
        return node;
    }

    // Takes over both operands, the left one as operands[0] and the right one as operands[1]. The
    // node's position is that of the operator, not of the left operand.
    FoxExprPtr makeBinary(const FoxToken &token, const QString &op, FoxExprPtr left, FoxExprPtr right)
    {
        FoxExprPtr node = makeNode(FoxExpr::Kind::Binary, token);
        node->text = op;
        node->operands.push_back(std::move(left));
        node->operands.push_back(std::move(right));
        return node;
    }

    FoxExprPtr parseExpression() { return parseOr(); }

    // Each level reads its operands with the next tighter level, and that is how precedence comes
    // about. The loop makes the tree lean left: "a or b or c" becomes (a or b) or c.
    FoxExprPtr parseOr()
    {
        FoxExprPtr left = parseAnd();
        while (isWord(current(), "or")) {
            const FoxToken &token = advance();
            // The order in which C++ evaluates these arguments does not matter, because parseAnd
            // never touches left. The same holds for the other loops of this shape.
            left = makeBinary(token, QStringLiteral("or"), std::move(left), parseAnd());
        }
        return left;
    }

    FoxExprPtr parseAnd()
    {
        FoxExprPtr left = parseNot();
        while (isWord(current(), "and")) {
            const FoxToken &token = advance();
            left = makeBinary(token, QStringLiteral("and"), std::move(left), parseNot());
        }
        return left;
    }

    // Stands above the comparisons, so "not a = 1" means not (a = 1). Calling itself for the
    // operand allows "not not a".
    FoxExprPtr parseNot()
    {
        if (isWord(current(), "not")) {
            FoxExprPtr node = makeNode(FoxExpr::Kind::Unary, advance());
            node->text = QStringLiteral("not");
            node->operands.push_back(parseNot());
            return node;
        }
        return parseComparison();
    }

    // Reads at most one comparison. In "1 < a < 5" the second "<" stays unread and is refused
    // further up; brackets are needed to compare a result again.
    FoxExprPtr parseComparison()
    {
        FoxExprPtr left = parseAdditive();
        const FoxToken &token = current();
        static const QStringList comparisons = {
            QStringLiteral("="), QStringLiteral("=="), QStringLiteral("<>"), QStringLiteral("!="), QStringLiteral("#"),
            QStringLiteral("<"), QStringLiteral(">"), QStringLiteral("<="), QStringLiteral(">=")};
        if (token.kind == Kind::Symbol && comparisons.contains(token.text)) {
            advance();
            // The three spellings of "not equal" become "<>", so later code has one to deal with.
            // "==" is kept apart from "=".
            const QString op = (token.text == u"!=" || token.text == u"#") ? QStringLiteral("<>") : token.text;
            return makeBinary(token, op, std::move(left), parseAdditive());
        }
        if (isWord(token, "is")) {
            advance();
            FoxExprPtr node = makeNode(FoxExpr::Kind::IsNull, token);
            // "is not null" is the same node with negated set, not a Unary "not" around it.
            node->negated = acceptWord("not");
            if (!isWord(current(), "null"))
                fail(QStringLiteral("\"null\" expected"));
            advance();
            node->operands.push_back(std::move(left));
            return node;
        }
        // "not" is consumed here just when like, in or between follows. That is known before
        // moving on, so one of the branches below is sure to use it.
        const bool negated = isWord(token, "not")
                             && (isWord(peek(1), "like") || isWord(peek(1), "in") || isWord(peek(1), "between"));
        if (negated)
            advance();
        // Read again because the position may have moved past "not"; token above still refers to
        // the earlier one.
        const FoxToken &keyword = current();
        if (isWord(keyword, "like")) {
            advance();
            FoxExprPtr node = makeNode(FoxExpr::Kind::Like, keyword);
            node->negated = negated;
            node->operands.push_back(std::move(left));
            // The pattern may be put together with "+", as in like "a" + :x, but an "and" or "or"
            // after it ends it.
            node->operands.push_back(parseAdditive());
            return node;
        }
        if (isWord(keyword, "in")) {
            advance();
            // operands[0] is the tested value and the rest are the list. The list needs at least
            // one value, so "in ()" is refused.
            FoxExprPtr node = makeNode(FoxExpr::Kind::In, keyword);
            node->negated = negated;
            node->operands.push_back(std::move(left));
            expectSymbol("(");
            do
                node->operands.push_back(parseExpression());
            while (acceptSymbol(","));
            expectSymbol(")");
            return node;
        }
        if (isWord(keyword, "between")) {
            advance();
            FoxExprPtr node = makeNode(FoxExpr::Kind::Between, keyword);
            node->negated = negated;
            node->operands.push_back(std::move(left));
            // The bounds are read below the level of "and", so the first "and" separates them. "a
            // between 1 and 5 and b = 2" is the range 1 to 5, joined with b = 2. The operands are
            // the value, the lower and the upper bound.
            node->operands.push_back(parseAdditive());
            expectWord("and");
            node->operands.push_back(parseAdditive());
            return node;
        }
        return left;
    }

    // The left-leaning tree matters for "-": 10 - 4 - 3 is (10 - 4) - 3 = 3, not 10 - (4 - 3) = 9.
    FoxExprPtr parseAdditive()
    {
        FoxExprPtr left = parseMultiplicative();
        while (isSymbol(current(), "+") || isSymbol(current(), "-")) {
            const FoxToken &token = advance();
            left = makeBinary(token, token.text, std::move(left), parseMultiplicative());
        }
        return left;
    }

    // Works one level below "+" and "-", so 2 + 3 * 4 becomes 2 + (3 * 4).
    FoxExprPtr parseMultiplicative()
    {
        FoxExprPtr left = parseUnary();
        while (isSymbol(current(), "*") || isSymbol(current(), "/")) {
            const FoxToken &token = advance();
            left = makeBinary(token, token.text, std::move(left), parseUnary());
        }
        return left;
    }

    // A sign binds tighter than "*" and may follow it: "-a * b" is (-a) * b, and "2 * -3" is
    // allowed. A negative number becomes a Unary node over the positive one; the two are not
    // merged here.
    FoxExprPtr parseUnary()
    {
        if (isSymbol(current(), "-") || isSymbol(current(), "+")) {
            const FoxToken &token = advance();
            FoxExprPtr node = makeNode(FoxExpr::Kind::Unary, token);
            node->text = token.text;
            node->operands.push_back(parseUnary());
            return node;
        }
        return parsePrimary();
    }

    FoxExprPtr parsePrimary()
    {
        // Refers to an element of tokens, so it still means this token after advance() has moved
        // on.
        const FoxToken &token = current();
        switch (token.kind) {
        case Kind::Number: {
            FoxExprPtr node = makeNode(FoxExpr::Kind::Number, advance());
            node->text = token.text;
            return node;
        }
        case Kind::String: {
            FoxExprPtr node = makeNode(FoxExpr::Kind::String, advance());
            node->text = token.text;
            return node;
        }
        case Kind::True: return makeNode(FoxExpr::Kind::True, advance());
        case Kind::False: return makeNode(FoxExpr::Kind::False, advance());
        case Kind::Null: return makeNode(FoxExpr::Kind::Null, advance());
        case Kind::Positional: {
            FoxExprPtr node = makeNode(FoxExpr::Kind::Parameter, advance());
            // Each "?" gets a slot of its own, counted from 1 because the size is taken after the
            // entry is added. In "a = ? and b = :x and c = ? and d = :X" the slots are 1, 2, 3, 2,
            // and the two "?" are numbered 0 and 1.
            parameters.push_back(ParameterRef{QString(), positionalCount++});
            node->slot = int(parameters.size());
            return node;
        }
        case Kind::Named: {
            FoxExprPtr node = makeNode(FoxExpr::Kind::Parameter, advance());
            const QString key = text::asciiLower(token.text);
            // A name seen before adds no entry, so one value serves all its uses. The entry keeps
            // the spelling of the first use, and -1 stands where a "?" has its number.
            if (!namedSlots.contains(key)) {
                parameters.push_back(ParameterRef{token.text, -1});
                namedSlots.insert(key, int(parameters.size()));
            }
            node->slot = namedSlots.value(key);
            return node;
        }
        case Kind::Symbol:
            if (isSymbol(token, "(")) {
                advance();
                // Brackets leave no node behind; they show just in the shape of the tree. A full
                // expression may stand inside, so comparisons and "or" can be used as operands
                // this way.
                FoxExprPtr inner = parseExpression();
                expectSymbol(")");
                return inner;
            }
            break;
        case Kind::Word:
            // Must come before the name check, since "null" is not reserved and would be read as a
            // column.
            if (isWord(token, "null"))
                return makeNode(FoxExpr::Kind::Null, advance());
            // A bare word right before "(" is looked up as a function before it is checked as a
            // name. A name in backquotes is never a call.
            if (isSymbol(peek(1), "("))
                return parseCall();
            [[fallthrough]];
        case Kind::QuotedName:
            // A reserved word fails this test and ends in the error below, as a symbol that begins
            // no value does.
            if (isName(token))
                return parseColumn();
            break;
        default:
            break;
        }
        fail(QStringLiteral("a value, a column or a function expected"));
    }

    FoxExprPtr parseColumn()
    {
        const FoxToken &first = advance();
        FoxExprPtr node = makeNode(FoxExpr::Kind::Column, first);
        node->text = first.text;
        // The first name counts as the column until a dot follows; then it becomes the qualifier
        // and the name after the dot the column.
        if (acceptSymbol(".")) {
            node->qualifier = first.text;
            node->text = parseName(QStringLiteral("a column name after \".\""));
        }
        return node;
    }

    FoxExprPtr parseCall()
    {
        const FoxToken &nameToken = advance();
        const FoxFunction *function = findFoxFunction(nameToken.text);
        if (!function)
            failAt(nameToken, QStringLiteral("there is no function %1").arg(nameToken.text));
        FoxExprPtr node = makeNode(FoxExpr::Kind::Call, nameToken);
        // Takes the catalog's spelling, not the statement's, so the comparison with "count" below
        // works however the call was written.
        node->text = QLatin1String(function->name);
        expectSymbol("(");
        // For other functions "distinct" is not looked for and would be read as a column name.
        if (function->aggregate)
            node->distinct = acceptWord("distinct");
        // The star is allowed for count alone, and not after distinct. It is stored as an operand,
        // so count(*) passes the check below as one argument.
        if (isSymbol(current(), "*") && node->text == u"count" && !node->distinct) {
            node->operands.push_back(makeNode(FoxExpr::Kind::Star, advance()));
        } else if (!isSymbol(current(), ")")) {
            do
                node->operands.push_back(parseExpression());
            while (acceptSymbol(","));
        }
        expectSymbol(")");
        const size_t count = node->operands.size();
        // Bit n of arities is set when n arguments are allowed. A function that takes 1 or 2 has
        // binary 110, so two arguments test 100 and pass, while none tests 001 and fails. The
        // limit of 32 comes first because shifting a 32-bit value that far is undefined.
        if (count >= 32 || !(function->arities & (1u << count)))
            failAt(nameToken,
                   QStringLiteral("the function %1 does not take %2 arguments").arg(nameToken.text).arg(count));
        return node;
    }
};

} // namespace

FoxStatement parseFox(const QString &statement)
{
    return Parser(statement).parseStatement();
}

// Hands back the tree alone. Parameter nodes in it carry slots numbered from 1 within this text,
// not within a statement it may later be joined to.
FoxExprPtr parseFoxExpression(const QString &text)
{
    return Parser(text).parseLoneExpression();
}

} // namespace dbf
