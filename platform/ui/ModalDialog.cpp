// The modal-dialog service and its test script; see ModalDialog.h.
#include "platform/ui/ModalDialog.h"

#include <QDialog>

#include <utility>

namespace ui {
namespace {

int runDialog(QDialog &dialog) { return dialog.exec(); }

ModalHandler &installedHandler()
{
    static ModalHandler handler = runDialog;
    return handler;
}

} // namespace

int execModal(QDialog &dialog) { return installedHandler()(dialog); }

ModalHandler setModalHandler(ModalHandler handler)
{
    ModalHandler previous = std::move(installedHandler());
    installedHandler() = handler ? std::move(handler) : ModalHandler(runDialog);
    return previous;
}

ModalScript::ModalScript(ModalHandler function)
    : play(std::move(function)), previous(setModalHandler([this](QDialog &dialog) {
          // A copy of its own: a dialog of a shared library may carry a
          // name whose text lives in that library, gone once it is unloaded.
          const QString name = dialog.objectName();
          names.append(QString(name.constData(), name.size()));
          return play(dialog);
      }))
{
}

ModalScript::~ModalScript() { setModalHandler(std::move(previous)); }

} // namespace ui
