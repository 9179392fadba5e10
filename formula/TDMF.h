// TDMF: the formula functions' data module. It holds the function catalogue
// (names, argument syntax and explanations by category) and the small text
// routines that take formula arguments apart.
//
// Everything here is stateless and thread-safe: the catalogue is compiled
// in and never changes while the program runs, so the members are static
// and callers write TDMF::GetFunctionNames(...).
#pragma once

#include <QString>
#include <QStringList>

namespace db {
class DataSet;
}

class TDMF {
public:
    // The category names in the order a category list shows them; the
    // first, "所有函数", stands for every function.
    static QStringList GetFunctionCategories();
    // The names of the category's functions, in catalogue order; an unknown
    // category gives an empty list.
    static QStringList GetFunctionNames(const QString &category);
    // The full catalogue entries of the category, parallel to
    // GetFunctionNames: name and argument syntax, "|", explanation.
    static QStringList GetFunctionEntries(const QString &category);

    // "{表名}" without its braces; any other text unchanged.
    static QString StripBraces(const QString &text);
    // The part after the first "." (the whole text when there is none).
    static QString FieldPart(const QString &text);
    // The part before the first "."; empty when there is none.
    static QString TablePart(const QString &text);
    // The part after the first "@"; empty when there is none.
    static QString MemoFieldPart(const QString &text);
    // The part between the first "." and the "@" after it; empty without "@".
    static QString FieldPartOfMemoRef(const QString &text);
    // A comparator written in double quotes in a TableFor list, as the
    // condition needs it: a text in double quotes loses its first two double
    // quotes, any other text has its double quotes made single, one by one.
    static QString DoubleToSingleQuotes(const QString &text);
    // Whether the data set is open, has fields and has one of that name.
    static bool HasField(const db::DataSet &query, const QString &name);
};
