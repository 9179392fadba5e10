// The undo list of a command made of several steps that change files and
// rows: each step that succeeds registers how to take itself back, and a
// failure takes back every registered step, newest first, before the error
// reaches the user. So a command either completes or leaves things as they
// were (and says so when one of the undo steps could not be made).
#pragma once

#include <QString>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

class UndoSteps {
public:
    void add(std::function<void()> undo) { steps.push_back(std::move(undo)); }

    // Takes back the registered steps and raises db::Error with `summary`
    // followed by the reason of the failure.
    [[noreturn]] void rollBack(const QString &summary, const std::exception &cause);

private:
    std::vector<std::function<void()>> steps;
};
