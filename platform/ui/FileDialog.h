// The one way the program asks the user for an existing file to open or for
// a file to save into.
//
// chooseOpenFile() and chooseSaveFile() go through the installed handlers.
// The default ones show the platform's file dialog: it starts in the given
// folder, lets the user pick only a file that exists (open) or a name in a
// folder that exists (save), can be resized and leaves the process's current
// folder alone. Tests install an OpenFileScript or a SaveFileScript instead,
// which records each request and answers from a list, so no dialog ever
// waits for a person there. Main thread only.
//
// What a save form promises holds whoever answered it, because
// chooseSaveFile() applies it to the handler's answer: a name typed without
// an extension gets the chosen type's, a folder that does not exist is
// refused with a box, and an existing file is replaced only after the user
// said so in a box (message boxes go through MessageBox.h).
#pragma once

#include <QList>
#include <QQueue>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>

class QWidget;

namespace ui {

struct OpenFileRequest {
    QWidget *parent = nullptr;
    QString title;
    QString folder;
    // Qt's filter form, e.g. "系统文件(*.dbs)".
    QString filter;
};

// The chosen file's full path; empty when the user chose nothing.
QString chooseOpenFile(QWidget *parent, const QString &title, const QString &folder, const QString &filter);

// Replaces the handler and returns the previous one; an empty handler
// restores the default one.
using OpenFileHandler = std::function<QString(const OpenFileRequest &request)>;
OpenFileHandler setOpenFileHandler(OpenFileHandler handler);

// While a script lives, every request is recorded and answered with the
// next path of its list; once the list is used up, with nothing chosen.
// Scripts nest.
class OpenFileScript {
public:
    explicit OpenFileScript(std::initializer_list<QString> answers = {});
    ~OpenFileScript();
    OpenFileScript(const OpenFileScript &) = delete;
    OpenFileScript &operator=(const OpenFileScript &) = delete;

    void answer(const QString &path);
    const QList<OpenFileRequest> &requests() const { return recorded; }

private:
    QQueue<QString> answers;
    QList<OpenFileRequest> recorded;
    OpenFileHandler previous;
};

// One type a save form offers: its filter in Qt's form ("FoxPro(*.dbf)")
// and the extension a name typed without one gets (".dbf").
struct FileType {
    QString filter;
    QString extension;
};

struct SaveFileRequest {
    QWidget *parent = nullptr;
    QString title;
    QString folder;
    QString fileName; // proposed, without a folder
    QList<FileType> types;
    int type = 0; // shown first
};

// The file chosen to save into, with the index of the type it was chosen
// under; an empty path when the user chose nothing.
struct SaveFileChoice {
    QString path;
    int type = -1;
    bool chosen() const { return !path.isEmpty(); }
};

SaveFileChoice chooseSaveFile(const SaveFileRequest &request);

// A handler answers with the path as the user gave it and the type chosen;
// chooseSaveFile() then applies the promises above.
using SaveFileHandler = std::function<SaveFileChoice(const SaveFileRequest &request)>;
SaveFileHandler setSaveFileHandler(SaveFileHandler handler);

// As OpenFileScript, answering with a path and a type.
class SaveFileScript {
public:
    explicit SaveFileScript(std::initializer_list<SaveFileChoice> answers = {});
    ~SaveFileScript();
    SaveFileScript(const SaveFileScript &) = delete;
    SaveFileScript &operator=(const SaveFileScript &) = delete;

    void answer(const SaveFileChoice &choice);
    const QList<SaveFileRequest> &requests() const { return recorded; }

private:
    QQueue<SaveFileChoice> answers;
    QList<SaveFileRequest> recorded;
    SaveFileHandler previous;
};

} // namespace ui
