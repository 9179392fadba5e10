// Statement parameters; see Parameters.h.
#include "platform/db/Parameters.h"

#include "platform/text/AsciiCase.h"

namespace db {

// Positional values grow in one list, named ones in a list of pairs that set() and operator[]
// share. Both lookups scan the pairs in order, so a name keeps the spelling of its first use.
Parameters &Parameters::add(const Value &value)
{
    positionalValues.push_back(value);
    return *this;
}

Parameters &Parameters::set(const QString &name, const Value &value)
{
    (*this)[name] = value;
    return *this;
}

Value &Parameters::operator[](const QString &name)
{
    for (auto &entry : namedValues) {
        if (text::equalsIgnoringAsciiCase(entry.first, name))
            return entry.second;
    }
    // The reference points into the vector: adding another new name can move the entries and
    // invalidate it.
    return namedValues.emplace_back(name, Value()).second;
}

const Value *Parameters::named(const QString &name) const
{
    for (const auto &entry : namedValues) {
        if (text::equalsIgnoringAsciiCase(entry.first, name))
            return &entry.second;
    }
    return nullptr;
}

} // namespace db
