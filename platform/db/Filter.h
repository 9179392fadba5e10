// A data set's filter text, parsed once and then tested against rows.
//
// The text is a condition over the data set's fields:
//   condition  := term { "or" term }
//   term       := factor { "and" factor }          ("and" binds tighter)
//   factor     := "(" condition ")" | comparison
//   comparison := field op value | field "is" ["not"] "null"
//   op         := "=" | "<>" | "!=" | "<" | ">" | "<=" | ">=" | "like"
//   value      := 'text' (a quote inside doubled) | number | #date# | null | true | false
// Keywords and field names are free in ASCII letter case; a field name is a
// word (letters, digits, "_", Chinese characters) or any text in [brackets].
// "= null" and "<> null" test for null.
//
// Meaning, as the platform's client cursors give it: a value is read as the
// field's kind (a quoted '12' against a number field is the number 12, a
// quoted 'True' or -1 against a logical field is true, '2004-01-31' against a
// date field is that date). Texts compare without regard to ASCII letter case,
// in GBK order for "<" and ">". "like" takes "%" or "*" for any run of
// characters, anywhere in the pattern, with the same case rule; against a
// field that is not a text it matches the field's text form. A null field
// value passes only the null tests.
//
// Promises: the constructor raises db::Error for a malformed text, a field
// the data set does not have, or a value that cannot be read as its field's
// kind; select() never raises.
#pragma once

#include "platform/db/FieldKind.h"
#include "platform/db/Value.h"

#include <QString>
#include <vector>

namespace db {

struct RowStore;

class Filter {
public:
    Filter(const QString &text, const std::vector<FieldDef> &fields);
    ~Filter();
    Filter(const Filter &) = delete;
    Filter &operator=(const Filter &) = delete;

    // The ids, of those given, whose rows of the store pass, in the order
    // given. Rows are read column by column: one comparison runs over all
    // the ids, the other side of an "and" over those that passed, the other
    // side of an "or" over those that did not.
    std::vector<int> select(const RowStore &rows, const std::vector<int> &ids) const;

    struct Node;

private:
    std::vector<int> narrow(int node, const RowStore &rows, const std::vector<int> &ids) const;

    std::vector<Node> nodes;
    int root = -1;
};

} // namespace db
