// Splits a statement of the metadata store's SQL dialect into tokens.
//
// The dialect is the one the program writes: names bare, in [brackets] or in
// `backticks`; strings in single or double quotes (a doubled quote stands for
// one); parameters "?" and ":Name". Every token keeps the blanks that stood
// before it, so a statement put back together reads as it was written and
// SQLite names expression columns by the same text. Characters the dialect
// does not know raise db::Error.
#pragma once

#include <QString>
#include <vector>

namespace db::jet {

struct Token {
    enum class Type { Word, Name, String, Number, Parameter, Symbol };
    Type type = Type::Symbol;
    QString text;  // Name and String: the unquoted content; otherwise as written
    QString space; // the blanks before the token
    bool is(const char *word) const; // a Word or Symbol equal to `word`, ASCII case ignored
};

std::vector<Token> tokenize(const QString &sql);

// Raises the db::Error for a statement the dialect does not allow.
[[noreturn]] void refuse(const QString &why);

} // namespace db::jet
