// The look of the small forms; see FormLook.h.
#include "shell/FormLook.h"

#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QWidget>

namespace FormLook {

// Small helpers that set a form's font, title bar and position in place, and one that makes a bold
// label owned by its parent. Centring uses the form's current size, so it belongs after sizing.
void setFormFont(QWidget &form, int pixelSize)
{
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(pixelSize);
    form.setFont(font);
}

void keepOnlyCloseBox(QWidget &form)
{
    // CustomizeWindowHint turns off the default title bar hints, leaving just those listed. Qt
    // hides a visible widget when its flags change, so this belongs before the form is shown.
    form.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                        Qt::WindowCloseButtonHint);
}

void centreOnDesktop(QWidget &form)
{
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = form.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        form.move(frame.topLeft());
    }
}

QLabel *boldLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace FormLook
