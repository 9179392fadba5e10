// The one way progress windows reach the screen.
//
// A progress window (a small widget with gauges) reports each step through
// reportProgress(): it appears, one of its gauges moves, it goes. The default
// handler centres the window on the desktop when it appears, shows it, and
// lets the screen catch up when a gauge moves. Input events are held back
// meanwhile, so the work that reports its progress is never re-entered by a
// click. Tests install a ProgressRecorder instead: nothing is shown, and
// every step is recorded. Main thread only.
#pragma once

#include <QList>
#include <QString>
#include <functional>

class QWidget;

namespace ui {

struct ProgressStep {
    enum class Kind { Shown, Moved, Closed };
    Kind kind = Kind::Moved;
    QString window; // the window's object name
    QString gauge;  // the object name of the gauge that moved (Moved only)
    int position = 0;
    int maximum = 0;
};

void reportProgress(QWidget &window, const ProgressStep &step);

// Replaces the handler and returns the previous one; an empty handler
// restores the default one.
using ProgressHandler = std::function<void(QWidget &window, const ProgressStep &step)>;
ProgressHandler setProgressHandler(ProgressHandler handler);

// While a recorder lives, progress windows stay hidden and their steps are
// kept here, oldest first. Recorders nest.
class ProgressRecorder {
public:
    ProgressRecorder();
    ~ProgressRecorder();
    ProgressRecorder(const ProgressRecorder &) = delete;
    ProgressRecorder &operator=(const ProgressRecorder &) = delete;

    const QList<ProgressStep> &steps() const { return recorded; }

private:
    QList<ProgressStep> recorded;
    ProgressHandler previous;
};

} // namespace ui
