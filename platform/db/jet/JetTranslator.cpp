// Dialect translation; the rules are listed in JetTranslator.h.
#include "platform/db/jet/JetTranslator.h"

#include "platform/db/Error.h"
#include "platform/db/Sqlite.h"
#include "platform/db/jet/JetLexer.h"

#include <vector>

namespace db::jet {
namespace {

struct Piece {
    Token token;
    int depth = 0;        // parentheses open before the token
    bool dropped = false;
    QString replacement;  // emitted instead of the token when not empty
    QString prefix;       // emitted before the token's blanks
    QString suffix;       // emitted after the token
};

bool isAnyOf(const Token &token, std::initializer_list<const char *> words)
{
    for (const char *word : words) {
        if (token.is(word))
            return true;
    }
    return false;
}

QString emitted(const Piece &piece)
{
    if (!piece.replacement.isEmpty())
        return piece.replacement;
    switch (piece.token.type) {
    case Token::Type::Name:
        return sqlite::quoteName(piece.token.text);
    case Token::Type::String:
        return sqlite::quoteText(piece.token.text);
    default:
        return piece.token.text;
    }
}

QString assemble(const std::vector<Piece> &pieces)
{
    QString sql;
    for (const Piece &piece : pieces) {
        if (piece.dropped)
            continue;
        const QString text = emitted(piece);
        sql += piece.prefix;
        // Two dashes or a slash and a star would open a comment in SQLite.
        const bool joins = (sql.endsWith(u'-') && text.startsWith(u'-'))
            || (sql.endsWith(u'/') && text.startsWith(u'*'));
        sql += piece.token.space.isEmpty() && joins ? QStringLiteral(" ") : piece.token.space;
        sql += text;
        sql += piece.suffix;
    }
    return sql;
}

std::vector<Piece> piecesOf(const QString &statement)
{
    std::vector<Piece> pieces;
    int depth = 0;
    for (Token &token : tokenize(statement)) {
        if (token.is(")") && --depth < 0)
            refuse(QStringLiteral("括号不配对。"));
        Piece piece;
        piece.depth = depth;
        if (token.is("("))
            ++depth;
        piece.token = std::move(token);
        pieces.push_back(std::move(piece));
    }
    if (depth != 0)
        refuse(QStringLiteral("括号不配对。"));
    // A ";" may end the statement; nothing may follow it.
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (!pieces[i].token.is(";"))
            continue;
        if (i + 1 != pieces.size())
            throw Error(QStringLiteral("一次只能执行一条语句。"));
        pieces.pop_back();
    }
    if (pieces.empty())
        refuse(QStringLiteral("语句为空。"));
    return pieces;
}

void translateWords(std::vector<Piece> &pieces)
{
    for (size_t i = 0; i < pieces.size(); ++i) {
        const Token &token = pieces[i].token;
        if (token.is("&"))
            refuse(QStringLiteral("不支持“&”运算。"));
        const bool qualified = i > 0 && pieces[i - 1].token.is(".");
        const bool called = i + 1 < pieces.size() && pieces[i + 1].token.is("(");
        if (!qualified && !called && token.is("true"))
            pieces[i].replacement = QStringLiteral("-1");
        else if (!qualified && !called && token.is("false"))
            pieces[i].replacement = QStringLiteral("0");
    }
    if (pieces.size() > 1 && pieces[0].token.is("delete") && pieces[1].token.is("*"))
        pieces[1].dropped = true;
}

struct Limit {
    size_t last; // the select's last token
    QString count;
};

// Takes "top n" out of every select and notes where its limit goes.
std::vector<Limit> takeTops(std::vector<Piece> &pieces)
{
    std::vector<Limit> limits;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (!pieces[i].token.is("select"))
            continue;
        size_t top = i + 1;
        if (top < pieces.size() && isAnyOf(pieces[top].token, {"distinct", "all"}))
            ++top;
        if (top >= pieces.size() || !pieces[top].token.is("top"))
            continue;
        const size_t count = top + 1;
        if (count >= pieces.size() || pieces[count].token.type != Token::Type::Number)
            refuse(QStringLiteral("TOP 后面应是行数。"));
        if (count + 1 < pieces.size() && pieces[count + 1].token.is("percent"))
            refuse(QStringLiteral("不支持 TOP … PERCENT。"));
        pieces[top].dropped = pieces[count].dropped = true;
        const int depth = pieces[i].depth;
        size_t last = i;
        for (size_t j = i + 1; j < pieces.size() && pieces[j].depth >= depth; ++j) {
            if (pieces[j].depth == depth && isAnyOf(pieces[j].token, {"union", "intersect", "except"}))
                refuse(QStringLiteral("联合查询中不能使用 TOP。"));
            last = j;
        }
        limits.push_back({last, pieces[count].token.text});
    }
    return limits;
}

bool isTableName(const Token &token)
{
    return token.type == Token::Type::Word || token.type == Token::Type::Name;
}

// The table of a select that reads one table row by row, or empty.
QString singleTable(const std::vector<Piece> &pieces, size_t &fromIndex, bool &ordered)
{
    std::vector<size_t> top; // the tokens at depth 0 that are kept
    for (size_t i = 0; i < pieces.size(); ++i) {
        const Token &token = pieces[i].token;
        if (pieces[i].dropped)
            continue;
        // An aggregate anywhere makes rows that stand for several rows.
        const bool called = i + 1 < pieces.size() && pieces[i + 1].token.is("(");
        if (called && isAnyOf(token, {"count", "sum", "avg", "min", "max", "first", "last",
                                      "stdev", "stdevp", "var", "varp"}))
            return {};
        if (pieces[i].depth == 0)
            top.push_back(i);
    }
    if (top.size() < 4 || !pieces[top[0]].token.is("select") || pieces[top[1]].token.is("distinct"))
        return {};
    size_t at = 1;
    ordered = false;
    for (size_t k = 1; k < top.size(); ++k) {
        const Token &token = pieces[top[k]].token;
        if (isAnyOf(token, {"group", "having", "union", "intersect", "except", "into"}))
            return {};
        if (token.is("order"))
            ordered = true;
        if (at == 1 && token.is("from"))
            at = k;
    }
    if (at == 1 || at + 1 >= top.size() || !isTableName(pieces[top[at + 1]].token))
        return {};
    size_t next = at + 2;
    const auto clauseStart = [&](size_t k) {
        return k >= top.size() || isAnyOf(pieces[top[k]].token, {"where", "order"});
    };
    if (!clauseStart(next) && pieces[top[next]].token.is("as"))
        ++next;
    if (!clauseStart(next) && isTableName(pieces[top[next]].token)
        && !isAnyOf(pieces[top[next]].token, {"inner", "left", "right", "full", "cross", "natural",
                                              "join", "outer", "on", "limit"}))
        ++next;
    if (!clauseStart(next))
        return {};
    fromIndex = top[at];
    return pieces[top[at + 1]].token.text;
}

Translation::Kind kindOf(const std::vector<Piece> &pieces)
{
    const Token &first = pieces[0].token;
    if (first.is("select"))
        return Translation::Kind::Select;
    if (first.is("insert"))
        return Translation::Kind::Insert;
    if (first.is("update"))
        return Translation::Kind::Update;
    if (first.is("delete"))
        return Translation::Kind::Delete;
    if (first.is("create")) {
        size_t next = 1;
        if (next < pieces.size() && isAnyOf(pieces[next].token, {"temp", "temporary"}))
            ++next;
        if (next < pieces.size() && pieces[next].token.is("table"))
            return Translation::Kind::CreateTable;
    }
    return Translation::Kind::Other;
}

QString createdTable(const std::vector<Piece> &pieces)
{
    size_t at = 0;
    while (at < pieces.size() && !pieces[at].token.is("table"))
        ++at;
    ++at;
    if (at + 2 < pieces.size() && pieces[at].token.is("if") && pieces[at + 1].token.is("not")
        && pieces[at + 2].token.is("exists"))
        at += 3;
    if (at >= pieces.size() || !isTableName(pieces[at].token))
        refuse(QStringLiteral("CREATE TABLE 后面应是表名。"));
    return pieces[at].token.text;
}

} // namespace

Translation translate(const QString &statement, bool withRowKey)
{
    std::vector<Piece> pieces = piecesOf(statement);
    translateWords(pieces);
    const std::vector<Limit> limits = takeTops(pieces);

    Translation result;
    result.kind = kindOf(pieces);
    if (result.kind == Translation::Kind::CreateTable)
        result.table = createdTable(pieces);
    if (result.kind == Translation::Kind::Select) {
        size_t from = 0;
        bool ordered = false;
        result.table = singleTable(pieces, from, ordered);
        if (!result.table.isEmpty()) {
            const QString key = QString::fromLatin1(rowKeyColumn);
            if (withRowKey) {
                pieces[from].prefix = QStringLiteral(", ") + key;
                result.hasRowKey = true;
            }
            if (!ordered) {
                size_t last = pieces.size() - 1;
                while (pieces[last].dropped)
                    --last;
                pieces[last].suffix += QStringLiteral(" ORDER BY ") + key;
            }
        }
    }
    for (const Limit &limit : limits)
        pieces[limit.last].suffix += QStringLiteral(" LIMIT ") + limit.count;
    result.sql = assemble(pieces);
    return result;
}

} // namespace db::jet
