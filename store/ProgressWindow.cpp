// The shared behaviour of the progress windows; see ProgressWindow.h.
#include "store/ProgressWindow.h"

#include "platform/ui/ProgressSeam.h"

#include <QProgressBar>

namespace {

// Filters gauge moves by whole percent and reports the steps of a progress window. The percentage
// is computed in 64 bits, so position times 100 cannot overflow, and a maximum of 0 or less counts
// as 0 percent. The shown flag makes showProgress report once and lets the destructor report
// closing only after that.
int percentOf(int position, int maximum) { return maximum > 0 ? int(qint64(position) * 100 / maximum) : 0; }

} // namespace

ProgressWindow::ProgressWindow(QWidget *parent) : QDialog(parent) {}

ProgressWindow::~ProgressWindow()
{
    if (shown)
        ui::reportProgress(*this, {ui::ProgressStep::Kind::Closed, objectName(), {}, 0, 0});
}

void ProgressWindow::showProgress()
{
    if (shown)
        return;
    shown = true;
    ui::reportProgress(*this, {ui::ProgressStep::Kind::Shown, objectName(), {}, 0, 0});
}

void ProgressWindow::setGaugeMaximum(QProgressBar &gauge, int maximum)
{
    if (gauge.maximum() != maximum)
        gauge.setRange(0, maximum);
}

void ProgressWindow::moveGauge(QProgressBar &gauge, int position)
{
    const int before = percentOf(gauge.value(), gauge.maximum());
    // QProgressBar ignores a value above its maximum, so the maximum grows first.
    if (position > gauge.maximum())
        gauge.setMaximum(position);
    // With maximum 1000 and the gauge at 10, position 19 is still 1 percent and is dropped; 20
    // passes.
    if (percentOf(position, gauge.maximum()) == before && position != gauge.maximum())
        return;
    gauge.setValue(position);
    ui::reportProgress(*this,
                       {ui::ProgressStep::Kind::Moved, objectName(), gauge.objectName(), position, gauge.maximum()});
}
