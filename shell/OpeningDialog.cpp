// Loading a dialog when it opens; see OpeningDialog.h.
#include "shell/OpeningDialog.h"

#include "platform/ui/CommandDispatcher.h"

#include <QShowEvent>

void OpeningDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous showings come from the window system (a restore), not
    // from opening the dialog.
    if (event->spontaneous())
        return;
    bool opened = false;
    ui::runCommand([&] {
        FormActivate();
        opened = true;
    });
    // Queued: the dialog's event loop has not started yet while it is shown.
    if (!opened)
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}
