// The one way the program asks the user for an existing file to open.
//
// chooseOpenFile() goes through the installed handler. The default one shows
// the platform's file dialog: it starts in the given folder, lets the user
// pick only a file that exists, can be resized and leaves the process's
// current folder alone. Tests install an OpenFileScript instead, which
// records each request and answers from a list, so no dialog ever waits for
// a person there. Main thread only.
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

} // namespace ui
