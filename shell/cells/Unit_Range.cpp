// The unused progress window; see Unit_Range.h.
#include "shell/cells/Unit_Range.h"

#include "shell/FormLook.h"

#include <QProgressBar>
#include <QVBoxLayout>

// Builds a small centred dialog around one progress bar, which a layout stretches with the window;
// the class has no code that moves the bar after construction.
TForm_Range *Form_Range = nullptr;

TForm_Range::TForm_Range(QWidget *parent) : QDialog(parent), Gauge(new QProgressBar(this))
{
    setObjectName(QStringLiteral("Form_Range"));
    FormLook::keepOnlyCloseBox(*this);
    FormLook::setFormFont(*this, 13);
    resize(348, 96);
    FormLook::centreOnDesktop(*this);

    Gauge->setObjectName(QStringLiteral("Gauge"));
    Gauge->setRange(0, 100);
    Gauge->setValue(0);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Gauge);
}
