// The main window on a temporary program folder; see MainWindowFixture.h.
#include "tests/shell/MainWindowFixture.h"

#include "platform/ui/ModalDialog.h"
#include "shell/system/Unit_Login.h"
#include "store/Unit_Initialize.h"

#include <QTreeWidget>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>

#include <stdexcept>

namespace {

// Makes a real main window for a test and gets a user past its login dialog. The constructor
// settles the folder first, copying the delivered System folder only when the caller names none,
// then clears the global state, makes the window and logs the administrator in. A failure on the
// way throws std::runtime_error, so a test does not run on a half-made window. The tree builder
// only adds nodes to the directory tree; it opens no system.
void copyFolder(const QString &from, const QString &to)
{
    if (!QDir().mkpath(to))
        throw std::runtime_error("no program folder");
    const QStringList files = QDir(from).entryList(QDir::Files);
    if (files.isEmpty())
        throw std::runtime_error("the delivered System folder is missing; build the system_mdb target");
    // QFile::copy does not overwrite, so a file of the same name already in the target makes this
    // throw.
    for (const QString &file : files)
        if (!QFile::copy(QDir(from).filePath(file), QDir(to).filePath(file)))
            throw std::runtime_error("cannot copy the delivered System folder");
}

// What one test leaves in the working state must not reach the next one.
QTreeWidgetItem *addNode(QTreeWidgetItem *parent, const QString &text, int image = -1)
{
    auto *node = new QTreeWidgetItem(parent, {text});
    if (image >= 0)
        node->setData(0, TForm_Tablinum::NodeImageRole, image);
    return node;
}

void clearWorkingState()
{
    using namespace Unit_Initialize;
    DataConnStr.clear();
    DbfConnStr.clear();
    CurSystemNumber = 0;
    CurSystemName.clear();
    CurSystemPath.clear();
    CurPathName.clear();
    CurTableNumber = 0;
    CurTableName.clear();
    OperatorRights.clear();
    TableList.clear();
    CollectList.clear();
    ReportList.clear();
}

} // namespace

MainWindowFixture::MainWindowFixture(const QString &programFolder, bool logIn) : folder(programFolder)
{
    // The temporary folder is held in a member, as QTemporaryDir deletes its files when it is
    // destroyed and the window works on them until then.
    if (folder.isEmpty()) {
        ownFolder = std::make_unique<QTemporaryDir>();
        folder = ownFolder->path();
        copyFolder(deliveredSystemFolder(), QDir(folder).filePath(QStringLiteral("System")));
    }
    clearWorkingState();
    mainWindow = std::make_unique<TForm_Tablinum>(folder);
    mainWindow->resize(1024, 700);
    // The parameter hides the method of the same name, hence this->.
    if (logIn && !this->logIn({{administrator, defaultPassword}}))
        throw std::runtime_error("the administrator could not log in");
}

MainWindowFixture::~MainWindowFixture() = default;

QString MainWindowFixture::deliveredSystemFolder()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("System"));
}

QString MainWindowFixture::deliveredManagerDatabase()
{
    return QDir(deliveredSystemFolder()).filePath(QStringLiteral("System.mdb"));
}

bool MainWindowFixture::logIn(const QList<std::pair<QString, QString>> &attempts)
{
    qsizetype next = 0;
    // Answers each dialog that comes up while the script lives. A dialog other than the login, or
    // a showing after the last pair, is rejected; with one pair, a refused password is therefore
    // followed by a cancel and not by an endless loop.
    ui::ModalScript script([&](QDialog &dialog) {
        auto *login = qobject_cast<TForm_Login *>(&dialog);
        if (!login || next >= attempts.size())
            return int(QDialog::Rejected);
        const auto &[user, password] = attempts.at(next++);
        login->UserName_ComboBox->setCurrentText(user);
        // A listed user is also selected by index; an unlisted one is left as typed text, so
        // unknown names can be tried too.
        const int index = login->UserName_ComboBox->findText(user);
        if (index >= 0)
            login->UserName_ComboBox->setCurrentIndex(index);
        login->Password_Edit->setText(password);
        return int(QDialog::Accepted);
    });
    // Called directly, so the login runs without the window being shown.
    mainWindow->FormShow();
    return mainWindow->loggedIn();
}

MainWindowFixture::SystemTree MainWindowFixture::buildSystemTree(const QString &systemName, const QString &tableName,
                                                                 const QString &collectName)
{
    // The tree widget owns the nodes; the returned pointers hold only until the tree is cleared or
    // the window goes.
    auto *root = new QTreeWidgetItem(mainWindow->Directory_TreeView, {QStringLiteral("控制台根目录")});
    SystemTree tree{};
    tree.system = addNode(root, systemName, 0);
    tree.table = addNode(addNode(tree.system, QStringLiteral("表")), tableName, 3);
    tree.collect = addNode(addNode(tree.system, QStringLiteral("汇总表")), collectName, 4);
    tree.historyCopy = addNode(addNode(tree.system, QStringLiteral("历史库"), 10), QStringLiteral("2024-01-31"));
    tree.historyTable = addNode(addNode(tree.historyCopy, QStringLiteral("表")), tableName, 3);
    return tree;
}
