// The two-gauge progress window; see UnitDoublegauge.h.
#include "store/UnitDoublegauge.h"

#include <QProgressBar>
#include <QVBoxLayout>

TFrmDoublegauge::TFrmDoublegauge(QWidget *parent)
    : ProgressWindow(parent), FileCount_Gauge(new QProgressBar(this)), Gauge(new QProgressBar(this))
{
    setObjectName(QStringLiteral("FrmDoublegauge"));
    // CustomizeWindowHint drops the default title bar hints, so the window asks for no close
    // button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint);
    FileCount_Gauge->setObjectName(QStringLiteral("FileCount_Gauge"));
    Gauge->setObjectName(QStringLiteral("Gauge"));
    auto *layout = new QVBoxLayout(this);
    // The order of this list is the order on screen, FileCount_Gauge on top.
    for (QProgressBar *gauge : {FileCount_Gauge, Gauge}) {
        // A range of 0 to 0 shows a busy bar until a real maximum is set.
        gauge->setRange(0, 0);
        gauge->setValue(0);
        layout->addWidget(gauge);
    }
    resize(320, 80);
}
