// Testing rows against a parsed filter (FilterNode.h), a column at a time.
//
// A data set filters many rows at once, so each comparison runs as one loop
// over its field's column for the candidate ids, and "and" narrows the
// candidates before its right side runs. Integer and number comparisons read
// the column's number image (NumberImage.h): a tag and 8 bytes per row
// instead of a 32-byte cell. Cells of other types (null, or a misfit a store
// handed back) take the general reading of the field's kind. The ids keep
// the order they were given in, whatever the tree's shape.
#include "platform/db/Filter.h"

#include "platform/db/FieldValue.h"
#include "platform/db/FilterNode.h"
#include "platform/db/RowStore.h"
#include "platform/text/AsciiCase.h"
#include "platform/text/Gbk.h"

#include <QTime>

namespace db {

namespace {

using Node = Filter::Node;
using Op = FilterOp;
using Reading = FilterReading;

const QString &textOf(const Value &value, QString &spare)
{
    if (const QString *text = heldAs<QString>(value))
        return *text;
    spare = valueText(value);
    return spare;
}

char16_t foldAscii(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; }

// Glob match with "%" and "*" as any run; pattern is already ASCII-folded.
bool likeMatch(QStringView subject, QStringView pattern)
{
    qsizetype s = 0, p = 0, starP = -1, starS = 0;
    while (s < subject.size()) {
        if (p < pattern.size() && (pattern[p] == u'%' || pattern[p] == u'*')) {
            starP = p++;
            starS = s;
        } else if (p < pattern.size() && foldAscii(subject[s].unicode()) == pattern[p].unicode()) {
            ++s;
            ++p;
        } else if (starP >= 0) {
            p = starP + 1;
            s = ++starS;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && (pattern[p] == u'%' || pattern[p] == u'*'))
        ++p;
    return p == pattern.size();
}

bool isIntegerValue(int type)
{
    return type == QMetaType::LongLong || type == QMetaType::Int || type == QMetaType::UInt
        || type == QMetaType::ULongLong || type == QMetaType::Bool;
}

// Texts are read in place when the row holds a QString, else through their
// text form.
bool textPasses(const Node &node, const Value &value)
{
    QString spare;
    const QString &subject = textOf(value, spare);
    if (node.reading == Reading::Like)
        return likeMatch(subject, node.text);
    if (node.op == Op::Equal || node.op == Op::NotEqual)
        return text::equalsIgnoringAsciiCase(subject, node.text) == (node.op == Op::Equal);
    return node.accept & outcome(text::gbkSortKey(text::asciiLower(subject)), node.textKey);
}

// The comparison of one value, of whatever type it holds.
bool passes(const Node &node, const Value &value)
{
    if (node.reading == Reading::NullTest)
        return isNull(value) == (node.op == Op::IsNull);
    if (isNull(value))
        return false;
    switch (node.reading) {
    case Reading::Like:
    case Reading::Text:
        return textPasses(node, value);
    case Reading::Integer:
        if (isIntegerValue(value.typeId()))
            return node.accept & outcome(readAs<qint64>(value), node.integer);
        return node.accept & outcome(readAs<double>(value), static_cast<double>(node.integer));
    case Reading::Real:
        return node.accept & outcome(readAs<double>(value), node.real);
    case Reading::Logical:
        return node.accept & outcome<qint64>(readAs<bool>(value) ? 1 : 0, node.integer);
    case Reading::Date:
        return node.accept & outcome<qint64>(readAs<QDate>(value).toJulianDay(), node.integer);
    case Reading::DateTime:
        return node.accept & outcome<qint64>(readAs<QDateTime>(value).toMSecsSinceEpoch(), node.integer);
    case Reading::Time:
        return node.accept & outcome<qint64>(readAs<QTime>(value).msecsSinceStartOfDay(), node.integer);
    case Reading::NullTest:
        break;
    }
    return false;
}

// The comparisons of numbers as outcome() and the accepted outcomes decide
// them (neither below nor above is the same, as for NaN), one function per
// operator: a loop over a column of random numbers that branched on "a < b"
// would be mispredicted every other row.
template <FilterOp op>
struct NumberTest {
    template <typename Number>
    bool operator()(Number a, Number b) const
    {
        if constexpr (op == Op::Equal)
            return !(a < b) && !(b < a);
        else if constexpr (op == Op::NotEqual)
            return a < b || b < a;
        else if constexpr (op == Op::Less)
            return a < b;
        else if constexpr (op == Op::Greater)
            return b < a;
        else if constexpr (op == Op::LessOrEqual)
            return !(b < a);
        else
            return !(a < b);
    }
};

template <typename Test>
std::vector<int> keepIds(const std::vector<int> &ids, Test test)
{
    std::vector<int> kept;
    for (const int id : ids) {
        if (test(static_cast<size_t>(id)))
            kept.push_back(id);
    }
    return kept;
}

// The ids whose cells pass a comparison with an integer or number. The
// number image answers for the cells that hold qint64 or double; a column
// that holds nothing else (the usual case) is read without its tags.
template <FilterOp op>
std::vector<int> keepNumbers(const Node &node, const RowStore &rows, const std::vector<int> &ids)
{
    using Held = NumberImage::Held;
    const NumberTest<op> test;
    const NumberImage &image = rows.numbers(node.field);
    const qint64 *const numbers = image.numberRows();
    const bool integral = node.reading == Reading::Integer;
    const qint64 wantedInteger = node.integer;
    const double wantedReal = integral ? static_cast<double>(node.integer) : node.real;
    if (integral && image.holdsOnly(Held::Integer))
        return keepIds(ids, [=](size_t row) { return test(numbers[row], wantedInteger); });
    if (!integral && image.holdsOnly(Held::Real))
        return keepIds(ids, [=](size_t row) { return test(NumberImage::realOf(numbers[row]), wantedReal); });
    const Held *const held = image.heldRows();
    const std::vector<Value> &cells = rows.column(node.field);
    return keepIds(ids, [&](size_t row) {
        switch (held[row]) {
        case Held::Integer:
            return integral ? test(numbers[row], wantedInteger) : test(static_cast<double>(numbers[row]), wantedReal);
        case Held::Real:
            return test(NumberImage::realOf(numbers[row]), wantedReal);
        case Held::Other:
            break;
        }
        return passes(node, cells[row]);
    });
}

// The ids that pass one comparison.
std::vector<int> compareColumn(const Node &node, const RowStore &rows, const std::vector<int> &ids)
{
    if (node.reading == Reading::Integer || node.reading == Reading::Real) {
        switch (node.op) {
        case Op::Equal: return keepNumbers<Op::Equal>(node, rows, ids);
        case Op::NotEqual: return keepNumbers<Op::NotEqual>(node, rows, ids);
        case Op::Less: return keepNumbers<Op::Less>(node, rows, ids);
        case Op::Greater: return keepNumbers<Op::Greater>(node, rows, ids);
        case Op::LessOrEqual: return keepNumbers<Op::LessOrEqual>(node, rows, ids);
        case Op::GreaterOrEqual: return keepNumbers<Op::GreaterOrEqual>(node, rows, ids);
        default: break;
        }
    }
    const std::vector<Value> &cells = rows.column(node.field);
    return keepIds(ids, [&](size_t row) { return passes(node, cells[row]); });
}

// The ids of all that are not in part; part is a subsequence of all.
std::vector<int> without(const std::vector<int> &all, const std::vector<int> &part)
{
    std::vector<int> rest;
    rest.reserve(all.size() - part.size());
    size_t next = 0;
    for (const int id : all) {
        if (next < part.size() && part[next] == id)
            ++next;
        else
            rest.push_back(id);
    }
    return rest;
}

// Two disjoint subsequences of all, merged into all's order.
std::vector<int> inOrderOf(const std::vector<int> &all, const std::vector<int> &first, const std::vector<int> &second)
{
    std::vector<int> merged;
    merged.reserve(first.size() + second.size());
    size_t a = 0, b = 0;
    for (const int id : all) {
        if (a < first.size() && first[a] == id)
            merged.push_back(first[a++]);
        else if (b < second.size() && second[b] == id)
            merged.push_back(second[b++]);
    }
    return merged;
}

} // namespace

std::vector<int> Filter::select(const RowStore &rows, const std::vector<int> &ids) const
{
    return narrow(root, rows, ids);
}

std::vector<int> Filter::narrow(int index, const RowStore &rows, const std::vector<int> &ids) const
{
    const Node &node = nodes[static_cast<size_t>(index)];
    switch (node.kind) {
    case Node::Kind::And: {
        const std::vector<int> passedLeft = narrow(node.left, rows, ids);
        return passedLeft.empty() ? passedLeft : narrow(node.right, rows, passedLeft);
    }
    case Node::Kind::Or: {
        std::vector<int> passedLeft = narrow(node.left, rows, ids);
        if (passedLeft.size() == ids.size())
            return passedLeft;
        const std::vector<int> passedRight = narrow(node.right, rows, without(ids, passedLeft));
        return inOrderOf(ids, passedLeft, passedRight);
    }
    case Node::Kind::Compare:
        break;
    }
    return compareColumn(node, rows, ids);
}

} // namespace db
