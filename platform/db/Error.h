// The exception types of the data layer.
//
// An Error's message is Chinese or English text meant for the user's error box; it
// never carries a connection string or a password.
#pragma once

#include <QString>
#include <stdexcept>

namespace db {

class Error : public std::runtime_error {
public:
    explicit Error(const QString &message)
        : std::runtime_error(message.toStdString()), text(message) {}
    const QString &message() const { return text; }

private:
    QString text;
};

// Ends the running command without a message, like a check that refuses an
// edit after it has told the user why. The command dispatcher swallows it.
class Abort : public std::exception {
public:
    const char *what() const noexcept override { return "operation aborted"; }
};

} // namespace db
