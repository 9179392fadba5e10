// The values bound to a statement's parameters.
//
// A statement marks its parameters with "?" (taken in order from the
// positional values) or ":Name" (looked up by name, without regard to ASCII
// letter case; one name may stand several times). Values never become part
// of the statement text.
#pragma once

#include "platform/db/Value.h"

#include <QString>
#include <initializer_list>
#include <utility>
#include <vector>

namespace db {

class Parameters {
public:
    Parameters() = default;
    Parameters(std::initializer_list<Value> values) : positionalValues(values) {}

    // Appends the value of the next "?".
    Parameters &add(const Value &value);
    // Sets the value of ":name" (the name is given without the colon).
    Parameters &set(const QString &name, const Value &value);
    // The value of ":name", made null when it was not set yet.
    Value &operator[](const QString &name);

    const std::vector<Value> &positional() const { return positionalValues; }
    // The value set for the name, or null when none was set.
    const Value *named(const QString &name) const;
    bool isEmpty() const { return positionalValues.empty() && namedValues.empty(); }

private:
    std::vector<Value> positionalValues;
    std::vector<std::pair<QString, Value>> namedValues;
};

} // namespace db
