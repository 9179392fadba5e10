// The compiled form of a filter text, shared by its parser (Filter.cpp) and
// its evaluation over rows (FilterScan.cpp); nothing outside the filter
// includes this.
//
// A filter is a tree of nodes held in one vector: "and" and "or" nodes name
// their two operands by index, comparison nodes name a field and carry their
// value already read as that field's kind (see Filter.h), so that testing a
// row never converts the literal again.
#pragma once

#include "platform/db/Filter.h"

#include <QByteArray>
#include <QString>

namespace db {

enum class FilterOp { Equal, NotEqual, Less, Greater, LessOrEqual, GreaterOrEqual, Like, IsNull, NotNull };

// How a comparison reads the row's value.
enum class FilterReading { Text, Integer, Real, Logical, Date, DateTime, Time, Like, NullTest };

// A comparison's outcome as one bit, so that testing an operator is one AND
// with the node's accepted outcomes.
inline constexpr unsigned outcomeBelow = 1, outcomeSame = 2, outcomeAbove = 4;

template <typename T>
unsigned outcome(const T &a, const T &b)
{
    return a < b ? outcomeBelow : (b < a ? outcomeAbove : outcomeSame);
}

struct Filter::Node {
    enum class Kind { And, Or, Compare } kind = Kind::Compare;
    int left = -1;
    int right = -1;
    int field = -1;
    FilterOp op = FilterOp::Equal;
    FilterReading reading = FilterReading::Text;
    QString text;       // texts (ASCII-folded for order and like)
    QByteArray textKey; // GBK key of text, for order
    qint64 integer = 0; // integers, Booleans (0/1), days, milliseconds
    double real = 0.0;
    unsigned accept = 0; // outcomes of the comparison that pass
};

} // namespace db
