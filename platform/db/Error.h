// The one exception type of the data layer.
//
// Its message is Chinese or English text meant for the user's error box; it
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

} // namespace db
