// The progress service, its default handler and its recorder; see ProgressSeam.h.
#include "platform/ui/ProgressSeam.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <utility>

namespace ui {
namespace {

void showOnScreen(QWidget &window, const ProgressStep &step)
{
    switch (step.kind) {
    case ProgressStep::Kind::Shown:
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            QRect frame = window.frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            // move() places the window by its frame's corner, so the centring uses the frame and
            // not the bare client area.
            window.move(frame.topLeft());
        }
        window.show();
        window.raise();
        break;
    // A moved gauge needs no window call; processing events below lets pending repaints run.
    case ProgressStep::Kind::Moved:
        break;
    case ProgressStep::Kind::Closed:
        window.hide();
        break;
    }
    // Runs after every kind of step. Clicks and keys are not dropped but stay queued until events
    // are next processed without this flag.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

ProgressHandler &installedHandler()
{
    static ProgressHandler handler = showOnScreen;
    return handler;
}

} // namespace

void reportProgress(QWidget &window, const ProgressStep &step) { installedHandler()(window, step); }

ProgressHandler setProgressHandler(ProgressHandler handler)
{
    ProgressHandler previous = std::move(installedHandler());
    // The slot is refilled at once after being moved from, so reportProgress can call it without
    // testing for an empty handler.
    installedHandler() = handler ? std::move(handler) : ProgressHandler(showOnScreen);
    return previous;
}

ProgressRecorder::ProgressRecorder()
    : previous(setProgressHandler([this](QWidget &, const ProgressStep &step) { recorded.append(step); }))
{
}

// The installed handler points at this recorder, so nested recorders must die in reverse order of
// creation.
ProgressRecorder::~ProgressRecorder() { setProgressHandler(std::move(previous)); }

} // namespace ui
