// The single-gauge progress window; see Unitgauge.h.
#include "store/Unitgauge.h"

#include <QProgressBar>
#include <QVBoxLayout>

// Builds a window holding just the gauge; Qt deletes the gauge with the window.
TFrmgauge::TFrmgauge(QWidget *parent) : ProgressWindow(parent), Gauge(new QProgressBar(this))
{
    setObjectName(QStringLiteral("Frmgauge"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint);
    Gauge->setObjectName(QStringLiteral("Gauge"));
    // Minimum equal to maximum shows a busy bar until the row total is set.
    Gauge->setRange(0, 0);
    Gauge->setValue(0);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Gauge);
    resize(320, 48);
}
