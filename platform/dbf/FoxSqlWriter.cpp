// SQLite SQL from the dialect's syntax tree; FoxSqlWriter.h states the
// meaning kept. Every compound expression is printed inside parentheses, so
// the output never depends on SQLite's precedence (COLLATE above all).
#include "platform/dbf/FoxSqlWriter.h"

#include "platform/db/Error.h"
#include "platform/dbf/FoxFunctionCatalog.h"
#include "platform/dbf/SqliteColumnNames.h"
#include "platform/text/AsciiCase.h"

#include <algorithm>

namespace dbf {

namespace {

using ExprKind = FoxExpr::Kind;

// SQLite refuses compound selects of more than 500 terms.
constexpr int compoundChunk = 200;

// Doubling a backtick keeps it inside the quoted name: a`b becomes `a``b`. Table names, aliases
// and qualifiers are quoted as they stand.
QString quoteName(const QString &name)
{
    QString quoted = name;
    quoted.replace(u'`', QStringLiteral("``"));
    return u'`' + quoted + u'`';
}

// Columns go through sqliteColumnName first, because the tables show their columns under SQLite's
// names. A column quoted with quoteName alone could miss its counterpart.
QString quoteColumn(const QString &name) { return quoteName(sqliteColumnName(name)); }

// Text literals keep their bytes except that a single quote is doubled, so O'Neil becomes
// 'O''Neil'.
QString quoteString(const QString &value)
{
    QString quoted = value;
    quoted.replace(u'\'', QStringLiteral("''"));
    return u'\'' + quoted + u'\'';
}

// Ends the translation with an error at the position of the given node. Being noreturn, it lets
// additiveType finish on a mismatch without a return value.
[[noreturn]] void mismatch(const FoxExpr &expr, const QString &what)
{
    throw db::Error(QStringLiteral("SQL error at position %1: %2").arg(expr.position).arg(what));
}

QString typeName(FoxType type)
{
    switch (type) {
    case FoxType::Number: return QStringLiteral("a number");
    case FoxType::Text: return QStringLiteral("a text");
    case FoxType::Logical: return QStringLiteral("a logical value");
    case FoxType::Date: return QStringLiteral("a date");
    case FoxType::DateTime: return QStringLiteral("a date-time");
    case FoxType::Unknown: break;
    }
    return QStringLiteral("a value");
}

bool isDateLike(FoxType type) { return type == FoxType::Date || type == FoxType::DateTime; }

FoxType typeOf(const FoxExpr &expr);

[[noreturn]] void operandMismatch(const FoxExpr &expr, FoxType left, FoxType right)
{
    mismatch(expr, QStringLiteral("\"%1\" cannot combine %2 with %3").arg(expr.text, typeName(left), typeName(right)));
}

// The type of a + or - expression, refusing operands that clash.
FoxType additiveType(const FoxExpr &expr, FoxType left, FoxType right)
{
    const bool plus = expr.text == u"+";
    // A logical operand is refused even when the other side is Unknown, since no + or - accepts
    // one.
    if (left == FoxType::Logical || right == FoxType::Logical)
        operandMismatch(expr, left, right);
    // A column, parameter or null has no type until the statement runs, so the clash can't be
    // judged yet and writeBinary leaves the work to a run-time function. Only "-" with a text is
    // refused at once, because no type on the other side would make it valid.
    if (left == FoxType::Unknown || right == FoxType::Unknown) {
        if (!plus && (left == FoxType::Text || right == FoxType::Text))
            operandMismatch(expr, left, right);
        return FoxType::Unknown;
    }
    if (left == FoxType::Number && right == FoxType::Number)
        return FoxType::Number;
    if (plus && left == FoxType::Text && right == FoxType::Text)
        return FoxType::Text;
    // A date or date-time moved by a number keeps its own type. The number may also come first,
    // but only for "+": 5 + date is accepted, 5 - date is not.
    if (isDateLike(left) && right == FoxType::Number)
        return left;
    if (plus && left == FoxType::Number && isDateLike(right))
        return right;
    // The difference of two dates, or of two date-times, is a number. A date minus a date-time
    // fails the equality and ends in the mismatch below.
    if (!plus && isDateLike(left) && left == right)
        return FoxType::Number;
    operandMismatch(expr, left, right);
}

// Works out the type as far as the text alone tells it, and throws on operands that clash. Unknown
// means "not known before running", not an error. Some kinds return Logical without looking at
// their operands; those are checked when writeExpr reaches them.
FoxType typeOf(const FoxExpr &expr)
{
    switch (expr.kind) {
    case ExprKind::Number: return FoxType::Number;
    case ExprKind::String: return FoxType::Text;
    case ExprKind::True:
    case ExprKind::False: return FoxType::Logical;
    case ExprKind::Null:
    case ExprKind::Parameter:
    case ExprKind::Column:
    case ExprKind::Star: return FoxType::Unknown;
    case ExprKind::Unary: {
        // "not" gives a logical value whatever its operand is, so the operand isn't typed here.
        if (expr.text == u"not")
            return FoxType::Logical;
        const FoxType operand = typeOf(*expr.operands[0]);
        if (operand != FoxType::Unknown && operand != FoxType::Number)
            mismatch(expr, QStringLiteral("\"%1\" needs a number, not %2").arg(expr.text, typeName(operand)));
        return FoxType::Number;
    }
    case ExprKind::Binary: {
        const FoxType left = typeOf(*expr.operands[0]);
        const FoxType right = typeOf(*expr.operands[1]);
        if (expr.text == u"+" || expr.text == u"-")
            return additiveType(expr, left, right);
        if (expr.text == u"*" || expr.text == u"/") {
            for (FoxType side : {left, right}) {
                if (side != FoxType::Unknown && side != FoxType::Number)
                    operandMismatch(expr, left, right);
            }
            return FoxType::Number;
        }
        // What remains are comparisons, "and" and "or". Typing both sides above has already thrown
        // for a clash deeper inside them, as in ('a' - 1) = 2.
        return FoxType::Logical;
    }
    case ExprKind::Like:
    case ExprKind::IsNull:
    case ExprKind::In:
    case ExprKind::Between: return FoxType::Logical;
    case ExprKind::Call: {
        // Called for its exceptions only; the types found are thrown away.
        for (const FoxExprPtr &operand : expr.operands)
            typeOf(*operand);
        // The parser refuses unknown functions, so the lookup is used without a null check here
        // and in the other methods. A tree built in another way must keep to that.
        const FoxFunction *function = findFoxFunction(expr.text);
        // iif has a known type only when both branches agree: iif(x, 1, 2) is a number, iif(x, 1,
        // 'a') is Unknown, and a "+" around the latter is then decided at run time.
        if (expr.text == u"iif") {
            const FoxType whenTrue = typeOf(*expr.operands[1]);
            return whenTrue == typeOf(*expr.operands[2]) ? whenTrue : FoxType::Unknown;
        }
        // A catalog result of Unknown means that the function returns the type of its first
        // argument, so such a function needs at least one.
        if (function->result == FoxType::Unknown)
            return typeOf(*expr.operands[0]);
        return function->result;
    }
    }
    return FoxType::Unknown;
}

QString writeExpr(const FoxExpr &expr);

bool isColumn(const FoxExpr &expr) { return expr.kind == ExprKind::Column; }

// "left op right" comparing texts by the given collation. The collation goes
// on the right operand, or on the left one when only the right is a column:
// SQLite 3.15 drops a column's affinity once COLLATE is attached to it, and a
// numeric column compared with '5' must still see the number 5.
QString comparison(const FoxExpr &left, const QString &op, const FoxExpr &right, const char *collation)
{
    QString leftSql = writeExpr(left);
    QString rightSql = writeExpr(right);
    const QString collate = QStringLiteral(" COLLATE ") + QLatin1String(collation);
    // For `n` = '5' the collation lands on the text: (`n` = '5' COLLATE GBK). For '5' = `n` it
    // lands on the left. When both sides are columns it goes on the right one. An explicit COLLATE
    // on either side governs the whole comparison in SQLite.
    if (isColumn(right) && !isColumn(left))
        leftSql += collate;
    else
        rightSql += collate;
    return u'(' + leftSql + u' ' + op + u' ' + rightSql + u')';
}

QString writeCall(const FoxExpr &expr)
{
    // iif becomes a CASE instead of a function call. A null condition takes the ELSE branch.
    if (expr.text == u"iif")
        return QStringLiteral("(CASE WHEN %1 THEN %2 ELSE %3 END)")
            .arg(writeExpr(*expr.operands[0]), writeExpr(*expr.operands[1]), writeExpr(*expr.operands[2]));
    const FoxFunction *function = findFoxFunction(expr.text);
    QStringList arguments;
    // A star argument is written bare, as in count(*), without any qualifier it may carry.
    for (const FoxExprPtr &operand : expr.operands)
        arguments << (operand->kind == ExprKind::Star ? QStringLiteral("*") : writeExpr(*operand));
    const QString distinct = expr.distinct ? QStringLiteral("DISTINCT ") : QString();
    return QLatin1String(function->sqlName) + u'(' + distinct + arguments.join(QStringLiteral(", ")) + u')';
}

// Expects that writeExpr has just run typeOf on this node, so clashing operands never get here.
// The operators are sorted out in turn until only + and - are left.
QString writeBinary(const FoxExpr &expr)
{
    const FoxExpr &left = *expr.operands[0];
    const FoxExpr &right = *expr.operands[1];
    const QString &op = expr.text;
    if (op == u"and" || op == u"or")
        return QStringLiteral("(%1 %2 %3)").arg(writeExpr(left), op.toUpper(), writeExpr(right));
    // "==" differs from "=" only in its collation: BINARY compares texts byte by byte, while "="
    // and the ordering operators follow GBK.
    if (op == u"==")
        return comparison(left, QStringLiteral("="), right, "BINARY");
    if (op == u"=" || op == u"<>" || op == u"<" || op == u">" || op == u"<=" || op == u">=")
        return comparison(left, op, right, "GBK");
    if (op == u"*")
        return QStringLiteral("(%1 * %2)").arg(writeExpr(left), writeExpr(right));
    // The factor 1.0 forces a real division. SQLite divides two integers to an integer, so 7 / 2
    // would give 3; (7 * 1.0 / 2) gives 3.5.
    if (op == u"/")
        return QStringLiteral("(%1 * 1.0 / %2)").arg(writeExpr(left), writeExpr(right));
    // Only + and - come this far, and their meaning depends on the operand types: addition,
    // joining of texts, or date arithmetic.
    const FoxType leftType = typeOf(left);
    const FoxType rightType = typeOf(right);
    if (leftType == FoxType::Number && rightType == FoxType::Number)
        return QStringLiteral("(%1 %2 %3)").arg(writeExpr(left), op, writeExpr(right));
    if (op == u"+" && leftType == FoxType::Text && rightType == FoxType::Text)
        return QStringLiteral("(%1 || %2)").arg(writeExpr(left), writeExpr(right));
    // Taken when a type is Unknown or a date is involved. Dates are stored as texts, and SQLite's
    // own + would read '2024-01-05' as the number 2024, so the function has to look at the values
    // when the statement runs.
    return QStringLiteral("%1(%2, %3)")
        .arg(QLatin1String(op == u"+" ? foxPlusFunction : foxMinusFunction), writeExpr(left), writeExpr(right));
}

// NOT leaves null as null, so a negated test on a null value still doesn't select the record.
QString negate(bool negated, const QString &sql)
{
    return negated ? QStringLiteral("(NOT %1)").arg(sql) : sql;
}

// Writes one node and, through recursion, everything below it. The typeOf calls in here are made
// for their exceptions: they refuse a type clash before its SQL is built.
QString writeExpr(const FoxExpr &expr)
{
    switch (expr.kind) {
    case ExprKind::Number: return expr.text;
    case ExprKind::String: return quoteString(expr.text);
    case ExprKind::True: return QStringLiteral("1");
    case ExprKind::False: return QStringLiteral("0");
    case ExprKind::Null: return QStringLiteral("NULL");
    // Slots count from 1, so slot n is filled from parameters[n - 1] of the plan. Because
    // placeholders are numbered, an expression may be printed several times and still use the same
    // value.
    case ExprKind::Parameter: return u'?' + QString::number(expr.slot);
    case ExprKind::Column:
        return expr.qualifier.isEmpty() ? quoteColumn(expr.text)
                                        : quoteName(expr.qualifier) + u'.' + quoteColumn(expr.text);
    case ExprKind::Star:
        return expr.qualifier.isEmpty() ? QStringLiteral("*") : quoteName(expr.qualifier) + QStringLiteral(".*");
    case ExprKind::Unary:
        typeOf(expr);
        if (expr.text == u"not")
            return QStringLiteral("(NOT %1)").arg(writeExpr(*expr.operands[0]));
        // The parentheses also keep nested signs apart: minus minus 5 becomes (-(-5)), whereas
        // "--" would start an SQL comment.
        return QStringLiteral("(%1%2)").arg(expr.text, writeExpr(*expr.operands[0]));
    case ExprKind::Binary:
        typeOf(expr);
        return writeBinary(expr);
    case ExprKind::Like:
        // The three values are passed in one arg call, which fills the markers in a single pass.
        // Chained calls would search the inserted text again, and a pattern such as '%2%' would be
        // taken for a marker.
        return negate(expr.negated, QStringLiteral("%1(%2, %3)").arg(QLatin1String(foxLikeFunction),
                                                                    writeExpr(*expr.operands[0]),
                                                                    writeExpr(*expr.operands[1])));
    // The negation goes inside as IS NOT NULL. The result is 1 or 0, never null.
    case ExprKind::IsNull:
        return QStringLiteral("(%1 IS %2NULL)").arg(writeExpr(*expr.operands[0]),
                                                   expr.negated ? QStringLiteral("NOT ") : QString());
    case ExprKind::In: {
        // Spelt out as equalities, because IN would compare by the value's
        // own collation and COLLATE cannot go on the value (see comparison).
        QStringList alternatives;
        // operands[0] is the value and the list starts at 1. x in (1, 2) becomes ((`x` = 1 COLLATE
        // GBK) OR (`x` = 2 COLLATE GBK)), with the value written again for each alternative.
        for (size_t i = 1; i < expr.operands.size(); ++i)
            alternatives << comparison(*expr.operands[0], QStringLiteral("="), *expr.operands[i], "GBK");
        return negate(expr.negated, u'(' + alternatives.join(QStringLiteral(" OR ")) + u')');
    }
    case ExprKind::Between:
        // Two comparisons, both limits included, instead of SQLite's BETWEEN, so that each limit
        // gets the collation placement of comparison.
        return negate(expr.negated,
                      QStringLiteral("(%1 AND %2)")
                          .arg(comparison(*expr.operands[0], QStringLiteral(">="), *expr.operands[1], "GBK"),
                               comparison(*expr.operands[0], QStringLiteral("<="), *expr.operands[2], "GBK")));
    case ExprKind::Call:
        typeOf(expr);
        return writeCall(expr);
    }
    return QString();
}

// FoxPro's name for a result column written without one; empty where SQLite
// already gives the right name (a plain column).
QString defaultColumnName(const FoxExpr &expr, int position)
{
    if (expr.kind == ExprKind::Column || expr.kind == ExprKind::Star)
        return QString();
    // count(*) is named cnt, count(x) cnt_x and sum(t.price) sum_price, without the qualifier. An
    // aggregate over anything else, such as sum(a + b), falls through to exp_ and its position;
    // the third item is exp_3.
    if (expr.kind == ExprKind::Call && findFoxFunction(expr.text)->aggregate && expr.operands.size() == 1) {
        const FoxExpr &argument = *expr.operands[0];
        const QString prefix = expr.text == u"count" ? QStringLiteral("cnt") : expr.text;
        if (argument.kind == ExprKind::Star)
            return prefix;
        if (argument.kind == ExprKind::Column)
            return prefix + u'_' + argument.text;
    }
    return QStringLiteral("exp_%1").arg(position);
}

QString writeFromList(const std::vector<FoxFromItem> &from)
{
    QStringList items;
    for (const FoxFromItem &item : from)
        items << (item.alias.isEmpty() ? quoteName(item.table)
                                       : quoteName(item.table) + QStringLiteral(" AS ") + quoteName(item.alias));
    return items.join(QStringLiteral(", "));
}

// Used for GROUP BY and for the default ORDER BY of writeFoxSelect, so both treat the same texts
// as equal. Texts equal under GBK fall into one group.
QString writeTerms(const std::vector<FoxExprPtr> &terms)
{
    QStringList written;
    for (const FoxExprPtr &term : terms)
        written << writeExpr(*term) + QStringLiteral(" COLLATE GBK");
    return written.join(QStringLiteral(", "));
}

// What a select's expressions refer to: the qualifiers they use (ASCII
// lower case), and whether any column or star goes without one or any
// aggregate is computed.
struct References {
    // Can hold the same qualifier more than once; it is only searched.
    QStringList qualifiers;
    // A name without a qualifier may belong to any table of the FROM list, and a bare star takes
    // the columns of them all, so either one stops every table from being dropped.
    bool unqualified = false;
    // Aggregates see the rows before duplicates go: with 3 rows in b, count(a.x) over a, b counts
    // each row of a 3 times. Dropping b would change the result.
    bool aggregate = false;

    void add(const FoxExpr &expr)
    {
        if (expr.kind == ExprKind::Column || expr.kind == ExprKind::Star) {
            if (expr.qualifier.isEmpty())
                unqualified = true;
            else
                qualifiers << text::asciiLower(expr.qualifier);
        }
        if (expr.kind == ExprKind::Call && findFoxFunction(expr.text)->aggregate)
            aggregate = true;
        for (const FoxExprPtr &operand : expr.operands)
            add(*operand);
    }
};

// A table that no expression of a select refers to only multiplies its rows,
// and when the result loses its duplicates anyway the product can go: the
// table then only has to have a row. The browse statement's selects for rows
// without a match name every match table, and without this each of them
// would pair every such row with every row of each match table left out.
bool isOnlyMultiplied(const FoxSelectCore &core, const FoxFromItem &item, const References &references)
{
    if (references.unqualified || references.aggregate || !core.groupBy.empty())
        return false;
    // An alias replaces the table's name, so the name itself only counts when there is no alias.
    // Both sides are folded alike, as names ignore ASCII case.
    return !references.qualifiers.contains(text::asciiLower(item.alias.isEmpty() ? item.table : item.alias));
}

// mayDrop: the rows of this select lose their duplicates (DISTINCT, or a
// UNION without ALL at or after it) and nothing outside it refers to its
// tables, so tables that only multiply its rows can be left out.
QString writeCore(const FoxSelectCore &core, bool mayDrop)
{
    References references;
    for (const FoxSelectItem &item : core.items)
        references.add(*item.expr);
    // GROUP BY terms needn't be collected, since isOnlyMultiplied refuses a grouped select
    // outright.
    for (const FoxExpr *part : {core.where.get(), core.having.get()}) {
        if (part)
            references.add(*part);
    }
    std::vector<bool> dropped;
    for (const FoxFromItem &item : core.from)
        dropped.push_back(mayDrop && isOnlyMultiplied(core, item, references));
    // With select distinct 1 from a, b both tables could go; a is then kept and only b becomes a
    // condition. The FROM list must not be empty.
    if (std::find(dropped.begin(), dropped.end(), false) == dropped.end())
        dropped.front() = false; // a select reads at least one table
    std::vector<FoxFromItem> from;
    QStringList conditions;
    if (core.where)
        conditions << writeExpr(*core.where);
    for (size_t i = 0; i < core.from.size(); ++i) {
        // The product with an empty table has no rows, and EXISTS keeps that: select distinct a.x
        // from a, b reads only `a`, under the condition EXISTS (SELECT 1 FROM `b`). The user's own
        // condition can be joined by AND because writeExpr puts a compound one in parentheses.
        if (dropped[i])
            conditions << QStringLiteral("EXISTS (SELECT 1 FROM %1)").arg(quoteName(core.from[i].table));
        else
            from.push_back(core.from[i]);
    }
    QStringList items;
    for (size_t i = 0; i < core.items.size(); ++i) {
        const FoxSelectItem &item = core.items[i];
        // A written alias wins over the default name. Positions count from 1, and an empty name
        // leaves out AS.
        const QString name = item.alias.isEmpty() ? defaultColumnName(*item.expr, int(i) + 1) : item.alias;
        const QString value = writeExpr(*item.expr);
        items << (name.isEmpty() ? value : value + QStringLiteral(" AS ") + quoteColumn(name));
    }
    QString sql = QStringLiteral("SELECT ") + (core.distinct ? QStringLiteral("DISTINCT ") : QString())
                  + items.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + writeFromList(from);
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    if (!core.groupBy.empty())
        sql += QStringLiteral(" GROUP BY ") + writeTerms(core.groupBy);
    if (core.having)
        sql += QStringLiteral(" HAVING ") + writeExpr(*core.having);
    return sql;
}

} // namespace

QString writeFoxSelect(const FoxSelect &select)
{
    // A UNION without ALL removes the duplicates of every select before it.
    std::vector<bool> deduplicated(select.cores.size(), false);
    bool distinctUnionFollows = false;
    // Goes from the last select to the first; unionAll[i - 1] is the link between selects i - 1
    // and i. For A UNION B UNION ALL C, A and B are marked but C isn't, because its duplicates
    // stay in the result.
    for (size_t i = select.cores.size(); i-- > 0;) {
        if (i > 0 && !select.unionAll[i - 1])
            distinctUnionFollows = true;
        deduplicated[i] = distinctUnionFollows;
    }
    // ORDER BY of a single select may name columns of any of its tables.
    const bool orderedSingle = select.cores.size() == 1 && !select.orderBy.empty();
    // The ORDER BY of a union can name only result columns in SQLite, so it doesn't stand in the
    // way of dropping a table.
    auto mayDrop = [&](size_t i) { return (deduplicated[i] || select.cores[i].distinct) && !orderedSingle; };
    QString sql = writeCore(select.cores.front(), mayDrop(0));
    int terms = 1;
    for (size_t i = 1; i < select.cores.size(); ++i) {
        // Everything written so far becomes one subselect, which counts as the first term of the
        // next run. With 450 selects this happens before the 201st and the 400th, leaving 52 terms
        // outside. As the wrapped part stays on the left, the unions are still evaluated from left
        // to right.
        if (terms == compoundChunk) {
            sql = QStringLiteral("SELECT * FROM (%1)").arg(sql);
            terms = 1;
        }
        sql += (select.unionAll[i - 1] ? QStringLiteral(" UNION ALL ") : QStringLiteral(" UNION "))
               + writeCore(select.cores[i], mayDrop(i));
        ++terms;
    }
    QStringList order;
    for (const FoxOrderTerm &term : select.orderBy)
        order << writeExpr(*term.expr) + QStringLiteral(" COLLATE GBK")
                     + (term.descending ? QStringLiteral(" DESC") : QString());
    // A single grouped select without ORDER BY is sorted by its group terms, so its row order
    // doesn't depend on how SQLite forms the groups. An explicit ORDER BY replaces this, and a
    // union gets no default order.
    if (order.isEmpty() && select.cores.size() == 1 && !select.cores.front().groupBy.empty())
        order << writeTerms(select.cores.front().groupBy);
    if (!order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    return sql;
}

QString writeFoxInsert(const FoxInsertStatement &statement)
{
    QString sql = QStringLiteral("INSERT INTO ") + quoteName(statement.table);
    // Without a column list the values go to the table's columns in their order.
    if (!statement.columns.isEmpty()) {
        QStringList columns;
        for (const QString &column : statement.columns)
            columns << quoteColumn(column);
        sql += QStringLiteral(" (") + columns.join(QStringLiteral(", ")) + u')';
    }
    if (statement.select)
        return sql + u' ' + writeFoxSelect(*statement.select);
    QStringList values;
    for (const FoxExprPtr &value : statement.values)
        values << writeExpr(*value);
    return sql + QStringLiteral(" VALUES (") + values.join(QStringLiteral(", ")) + u')';
}

// Without a second table this is a plain UPDATE. With one, the new values come from a correlated
// subquery, and a second subquery limits the change to records that have a match.
QString writeFoxUpdate(const FoxUpdateStatement &statement)
{
    std::vector<FoxFromItem> sources;
    for (const FoxFromItem &item : statement.from) {
        // The changed table may be listed in FROM under its own name. It is left out of the
        // sources because the subqueries see the record being updated already; listing it again
        // would join it with all its records.
        if (!text::equalsIgnoringAsciiCase(item.table, statement.table)) {
            sources.push_back(item);
        } else if (!item.alias.isEmpty() && !text::equalsIgnoringAsciiCase(item.alias, statement.table)) {
            // With the table left out of the subqueries, nothing would carry this alias, and names
            // qualified by it would refer to nothing.
            throw db::Error(QStringLiteral("SQL error: the table %1 that the update changes cannot be listed in "
                                           "FROM under the alias %2").arg(statement.table, item.alias));
        }
    }
    QString sql = QStringLiteral("UPDATE ") + quoteName(statement.table) + QStringLiteral(" SET ");
    QStringList columns;
    QStringList values;
    // columns and values run in parallel: values[i] belongs to columns[i] in both forms below.
    for (const FoxAssignment &assignment : statement.assignments) {
        columns << quoteColumn(assignment.column);
        values << writeExpr(*assignment.value);
    }
    // Goes into the SQL twice when there are sources. The numbered placeholders make that possible
    // without extra parameters.
    const QString where = statement.where ? QStringLiteral(" WHERE ") + writeExpr(*statement.where) : QString();
    if (sources.empty()) {
        QStringList assignments;
        for (qsizetype i = 0; i < columns.size(); ++i)
            assignments << columns[i] + QStringLiteral(" = ") + values[i];
        return sql + assignments.join(QStringLiteral(", ")) + where;
    }
    const QString from = QStringLiteral(" FROM ") + writeFromList(sources);
    QStringList lastFirst;
    // Sorting by descending record number with LIMIT 1 picks the last match: if records 4 and 9 of
    // the source match, 9 supplies the values. With several sources the first one listed decides,
    // and later ones only break ties.
    for (const FoxFromItem &source : sources) {
        const QString name = quoteName(source.alias.isEmpty() ? source.table : source.alias);
        lastFirst << name + u'.' + QLatin1String(recordNumber) + QStringLiteral(" DESC");
    }
    // Several columns are set together as a row value, (`a`, `b`) = (SELECT x, y ...), so all
    // their values come from the same source record.
    const QString target = columns.size() == 1 ? columns.front() : u'(' + columns.join(QStringLiteral(", ")) + u')';
    // The outer EXISTS repeats the sources and the condition. Without it a record that has no
    // match would be updated too, and its columns set to null by the empty subquery.
    return sql + target + QStringLiteral(" = (SELECT ") + values.join(QStringLiteral(", ")) + from + where
           + QStringLiteral(" ORDER BY ") + lastFirst.join(QStringLiteral(", ")) + QStringLiteral(" LIMIT 1)")
           + QStringLiteral(" WHERE EXISTS (SELECT 1") + from + where + u')';
}

QString writeFoxDelete(const FoxDeleteStatement &statement)
{
    QString sql = QStringLiteral("DELETE FROM ") + quoteName(statement.table);
    // Without a condition the statement applies to every record of the table.
    if (statement.where)
        sql += QStringLiteral(" WHERE ") + writeExpr(*statement.where);
    return sql;
}

} // namespace dbf
