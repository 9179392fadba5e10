// The open-file and save-file services and their test scripts; see FileDialog.h.
#include "platform/ui/FileDialog.h"

#include "platform/ui/MessageBox.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include <utility>

namespace ui {
namespace {

// Sends each open or save request to a replaceable handler held in a function-local static, one
// for opening and one for saving. The open answer goes back to the caller as it is; the save
// answer first gets its extension, then passes the folder check and the replace question. Setting
// a handler hands back the one before, which the scripts keep and put back when they are
// destroyed.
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

SaveFileChoice runSaveDialog(const SaveFileRequest &request)
{
    QStringList filters;
    for (const FileType &type : request.types)
        filters << type.filter;
    QFileDialog dialog(request.parent, request.title, request.folder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // chooseSaveFile() asks, for every handler alike.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilters(filters);
    if (request.type >= 0 && request.type < filters.size())
        dialog.selectNameFilter(filters[request.type]);
    dialog.selectFile(request.fileName);
    dialog.setSizeGripEnabled(true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    // The index is -1 when the selected filter matches none in the list, and chooseSaveFile() then
    // adds no extension.
    return {dialog.selectedFiles().constFirst(), int(filters.indexOf(dialog.selectedNameFilter()))};
}

SaveFileHandler &installedSaveHandler()
{
    static SaveFileHandler handler = runSaveDialog;
    return handler;
}

} // namespace

QString chooseOpenFile(QWidget *parent, const QString &title, const QString &folder, const QString &filter)
{
    return installedHandler()(OpenFileRequest{parent, title, folder, filter});
}

OpenFileHandler setOpenFileHandler(OpenFileHandler handler)
{
    // Moving out leaves the slot in an unspecified state, so the next line must fill it; its
    // fallback lets chooseOpenFile() call the slot unchecked.
    OpenFileHandler previous = std::move(installedHandler());
    installedHandler() = handler ? std::move(handler) : OpenFileHandler(runFileDialog);
    return previous;
}

// Members are initialised in declaration order, so both lists exist before the handler that uses
// them is installed.
OpenFileScript::OpenFileScript(std::initializer_list<QString> list)
    : answers(list), previous(setOpenFileHandler([this](const OpenFileRequest &request) {
          recorded.append(request);
          return answers.isEmpty() ? QString() : answers.dequeue();
      }))
{
}

// Nested scripts must be destroyed in reverse order of creation, or a handler pointing to a dead
// script would be put back.
OpenFileScript::~OpenFileScript() { setOpenFileHandler(std::move(previous)); }

void OpenFileScript::answer(const QString &path) { answers.enqueue(path); }

SaveFileChoice chooseSaveFile(const SaveFileRequest &request)
{
    SaveFileChoice choice = installedSaveHandler()(request);
    if (!choice.chosen())
        return {};
    // Done before the checks so that they see the final name: "report" under a type with ".dbf"
    // becomes "report.dbf", and an existing file of that name brings up the question. "data.v2"
    // already has a suffix and stays.
    if (QFileInfo(choice.path).suffix().isEmpty() && choice.type >= 0 && choice.type < request.types.size())
        choice.path += request.types[choice.type].extension;
    const QFileInfo file(choice.path);
    if (!file.absoluteDir().exists()) {
        showMessage(QStringLiteral("文件夹“%1”不存在，请检查！").arg(QDir::toNativeSeparators(file.absolutePath())),
                    request.title, Icon::Warning, Button::Ok);
        return {};
    }
    // Any answer but Yes drops the choice, and No is the default button.
    if (file.exists()
        && showMessage(QStringLiteral("“%1”已经存在。\n要替换它吗？").arg(file.fileName()), request.title, Icon::Warning,
                       Button::Yes | Button::No, Button::No)
            != Button::Yes)
        return {};
    return choice;
}

SaveFileHandler setSaveFileHandler(SaveFileHandler handler)
{
    SaveFileHandler previous = std::move(installedSaveHandler());
    installedSaveHandler() = handler ? std::move(handler) : SaveFileHandler(runSaveDialog);
    return previous;
}

SaveFileScript::SaveFileScript(std::initializer_list<SaveFileChoice> list)
    : answers(list), previous(setSaveFileHandler([this](const SaveFileRequest &request) {
          recorded.append(request);
          // An empty choice has no path, so chooseSaveFile() returns before any check or box.
          return answers.isEmpty() ? SaveFileChoice() : answers.dequeue();
      }))
{
}

SaveFileScript::~SaveFileScript() { setSaveFileHandler(std::move(previous)); }

void SaveFileScript::answer(const SaveFileChoice &choice) { answers.enqueue(choice); }

} // namespace ui
