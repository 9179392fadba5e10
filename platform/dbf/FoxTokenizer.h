// The lexical layer of the free-table SQL dialect: one statement text in,
// a list of tokens out.
//
// Promises:
// - Exactly one statement: a ";" may end the text, followed only by blanks;
//   anything after it is refused, so a value pasted into a statement can never
//   smuggle in a second one.
// - Keywords are not told apart here: every bare name is a Word, and the
//   parser decides by context, comparing without regard to ASCII case.
// - Names are letters, digits and "_" (not first a digit); any non-ASCII
//   letter or digit counts as a letter, so Chinese names are plain names.
//   A name in backticks may hold anything but a backtick.
// - Strings are delimited by double or single quotes, as the dialect has it;
//   there is no escape inside them (the other quote is the way to write a
//   quote). Brackets are no string delimiters.
// - Every token knows its 1-based character position for error messages.
// Failures throw db::Error naming the position.
#pragma once

#include <QString>
#include <vector>

namespace dbf {

struct FoxToken {
    enum class Kind {
        Word,        // a bare name or keyword
        QuotedName,  // `name`
        String,      // text is the content without quotes
        Number,      // text as written
        True,        // .T.
        False,       // .F.
        Null,        // .NULL.
        Positional,  // ?
        Named,       // :name (text is the name)
        Symbol,      // ( ) , . * + - / = == <> != # < > <= >=
        End
    };
    Kind kind = Kind::End;
    QString text;
    int position = 0;
};

std::vector<FoxToken> tokenizeFox(const QString &statement);

} // namespace dbf
