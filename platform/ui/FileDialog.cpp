// The open-file service and its test script; see FileDialog.h.
#include "platform/ui/FileDialog.h"

#include <QFileDialog>

#include <utility>

namespace ui {
namespace {

QString runFileDialog(const OpenFileRequest &request)
{
    QFileDialog dialog(request.parent, request.title, request.folder, request.filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setSizeGripEnabled(true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

OpenFileHandler &installedHandler()
{
    static OpenFileHandler handler = runFileDialog;
    return handler;
}

} // namespace

QString chooseOpenFile(QWidget *parent, const QString &title, const QString &folder, const QString &filter)
{
    return installedHandler()(OpenFileRequest{parent, title, folder, filter});
}

OpenFileHandler setOpenFileHandler(OpenFileHandler handler)
{
    OpenFileHandler previous = std::move(installedHandler());
    installedHandler() = handler ? std::move(handler) : OpenFileHandler(runFileDialog);
    return previous;
}

OpenFileScript::OpenFileScript(std::initializer_list<QString> list)
    : answers(list), previous(setOpenFileHandler([this](const OpenFileRequest &request) {
          recorded.append(request);
          return answers.isEmpty() ? QString() : answers.dequeue();
      }))
{
}

OpenFileScript::~OpenFileScript() { setOpenFileHandler(std::move(previous)); }

void OpenFileScript::answer(const QString &path) { answers.enqueue(path); }

} // namespace ui
