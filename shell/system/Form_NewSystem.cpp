// The new-system dialog; see Form_NewSystem.h.
#include "shell/system/Form_NewSystem.h"

#include "shell/FormLook.h"
#include "shell/system/StoredSystems.h"
#include "shell/system/SystemNameChecks.h"
#include "shell/UndoSteps.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/ui/CommandDispatcher.h"
#include "platform/ui/MessageBox.h"
#include "store/ProgramSettings.h"
#include "store/RowKeys.h"
#include "store/SystemDatabase.h"
#include "store/TIM.h"
#include "store/Unit_Initialize.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <set>

// Creates a system out of a folder, a system file, a row in the manager database and an empty data
// store, then makes it the open one. Ok_ButtonClick lets CreateSystem run only once CheckInput
// accepts both edits. CreateSystem registers an undo step for each part it makes, so a failure at
// any point can take back the earlier parts. The Unit_Initialize variables of the open system are
// not touched until the creation is over, and Created tells the caller how the dialog ended.
TForm_NewSystem *Form_NewSystem = nullptr;

namespace {

// Positions run from 0 to 9999, which also limits how many systems can have one of their own.
constexpr int systemPositions = 10000;

// A position no System row has, drawn among the free ones so that the draw
// ends even when few are left.
int drawSystemPosition(const db::Connection &manager)
{
    std::set<int> used;
    for (const std::vector<db::Value> &row : manager.query(QStringLiteral("select SystemPosition from [System]")).rows)
        used.insert(row[0].toInt());
    // One draw from the list of free positions is enough: with 9998 taken it holds two entries,
    // and either index gives a usable position.
    std::vector<int> free;
    for (int position = 0; position < systemPositions; ++position)
        if (!used.contains(position))
            free.push_back(position);
    // Must come before the draw, which has no valid index in an empty list.
    if (free.empty())
        throw db::Error(QStringLiteral("系统数量已达上限，无法再建立新系统！"));
    return free[RowKeys::RandomBelow(int(free.size()))];
}

void removeFile(const QString &path)
{
    // A missing file counts as done, so the undo step also works when the file was never made or
    // went away with its folder.
    if (QFileInfo::exists(path) && !QFile::remove(path))
        throw db::Error(QStringLiteral("无法删除文件“%1”。").arg(path));
}

} // namespace

// Members are initialized in the order of their declaration, so GroupBox1 must stay declared ahead
// of the two edits that take it as parent.
TForm_NewSystem::TForm_NewSystem(QWidget *parent)
    : OpeningDialog(parent), GroupBox1(new QGroupBox(QStringLiteral("系统信息"), this)),
      System_Edit(new QLineEdit(GroupBox1)), SystemPath_Edit(new QLineEdit(GroupBox1)),
      Ok_Button(new QPushButton(QStringLiteral("确定"), this)),
      Cancel_Button(new QPushButton(QStringLiteral("取消"), this))
{
    setObjectName(QStringLiteral("Form_NewSystem"));
    setWindowTitle(QStringLiteral("建立新系统"));
    FormLook::keepOnlyCloseBox(*this);
    FormLook::setFormFont(*this, 13);
    setFixedSize(360, 170);
    FormLook::centreOnDesktop(*this);

    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(8, 8, 344, 110);
    auto *nameLabel = new QLabel(QStringLiteral("系统名称"), GroupBox1);
    nameLabel->setGeometry(16, 30, 80, 24);
    System_Edit->setObjectName(QStringLiteral("System_Edit"));
    System_Edit->setMaxLength(255);
    System_Edit->setGeometry(100, 30, 224, 24);
    auto *folderLabel = new QLabel(QStringLiteral("系统目录名"), GroupBox1);
    folderLabel->setGeometry(16, 68, 80, 24);
    SystemPath_Edit->setObjectName(QStringLiteral("SystemPath_Edit"));
    SystemPath_Edit->setMaxLength(255);
    SystemPath_Edit->setGeometry(100, 68, 224, 24);

    Ok_Button->setObjectName(QStringLiteral("Ok_Button"));
    Ok_Button->setGeometry(180, 130, 80, 28);
    Ok_Button->setDefault(true);
    Cancel_Button->setObjectName(QStringLiteral("Cancel_Button"));
    Cancel_Button->setGeometry(272, 130, 80, 28);
    connect(Ok_Button, &QPushButton::clicked, this, ui::guarded([this] { Ok_ButtonClick(); }));
    connect(Cancel_Button, &QPushButton::clicked, this, &QDialog::reject);
}

// The dialog object can be shown again, and a success from the last time must not be reported for
// a run that is cancelled.
void TForm_NewSystem::FormActivate() { Created = false; }

void TForm_NewSystem::Ok_ButtonClick()
{
    if (!CheckInput())
        return;
    // If this throws, the two lines after it are skipped: Created stays false and the dialog stays
    // open with the user's input.
    CreateSystem(System_Edit->text(), SystemPath_Edit->text());
    Created = true;
    accept();
}

bool TForm_NewSystem::CheckInput()
{
    const QString name = System_Edit->text();
    const QString folderName = SystemPath_Edit->text();
    // Both edits are judged against one reading of the systems, before either message is shown.
    const std::vector<StoredSystem> systems = ReadStoredSystems(Unit_Initialize::SysConnStr);
    const QString nameProblem = SystemNameProblem(name, systems);
    const QString folderProblem = SystemFolderProblem(folderName, systems);
    // Returns false so that a caller can report, move the focus and refuse in a single return
    // statement.
    const auto refuse = [](QLineEdit *edit, const QString &message) {
        ui::showMessage(message, QStringLiteral("警告信息"), ui::Icon::Error, ui::Button::Ok);
        edit->setFocus();
        return false;
    };
    // Both emptiness checks come first, as the edits stand in the dialog.
    if (name.isEmpty() || (!folderName.isEmpty() && !nameProblem.isEmpty()))
        return refuse(System_Edit, nameProblem);
    // Also reached when the name is bad but the folder edit is empty: the empty folder is reported
    // first, and the name's problem comes up at the next OK.
    if (!folderProblem.isEmpty())
        return refuse(SystemPath_Edit, folderProblem);
    return true;
}

void TForm_NewSystem::CreateSystem(const QString &systemName, const QString &folderName)
{
    // The absolute path serves the file work here and the open system's state, while the row
    // stores the "./" form relative to the program folder.
    const QString folder = QDir(Unit_Initialize::AppPath).filePath(folderName);
    const QString storedPath = QStringLiteral("./") + folderName;
    const QString password = ProgramSettings(Unit_Initialize::AppPath).databasePassword();
    const QString systemFile = QDir(folder).filePath(systemName + QStringLiteral(".dbs"));
    const QString dataFile = QDir(folder).filePath(QStringLiteral("Data.mdb"));
    const TIM im;
    UndoSteps undo;
    qint32 number = 0;
    try {
        // A folder that is there already is reused, and what it holds stays.
        if (!QFileInfo(folder).isDir()) {
            if (!QDir().mkdir(folder))
                throw db::Error(QStringLiteral("无法建立系统目录“%1”。").arg(folder));
            // Added only when this call made the folder. It removes everything inside, so it must
            // never be registered for a folder that was there before.
            undo.add([folder] {
                if (!QDir(folder).removeRecursively())
                    throw db::Error(QStringLiteral("无法删除目录“%1”。").arg(folder));
            });
        }
        // The three empty arguments stand for a system that has no tables, collect tables or
        // reports yet.
        im.WriteSystemFile(Unit_Initialize::SystemFileVersion, systemFile, {}, {}, {});
        undo.add([systemFile] { removeFile(systemFile); });

        const db::Connection manager(Unit_Initialize::SysConnStr);
        // Drawn right before the insert, so the list of used positions is as fresh as possible.
        const int position = drawSystemPosition(manager);
        manager.execute(QStringLiteral("insert into [System] (SystemName, SystemPath, PathName, SystemPosition) "
                                       "values (?, ?, ?, ?)"),
                        {systemName, storedPath, folderName, position});
        // The name is unique, so name and path find exactly this row.
        undo.add([manager, systemName, storedPath] {
            manager.execute(QStringLiteral("delete from [System] where SystemName = ? and SystemPath = ?"),
                            {systemName, storedPath});
        });
        // The insert does not hand back the new number, so it is looked up by the same name and
        // path that were just written.
        number = im.GetSystemNumber(Unit_Initialize::SysConnStr, systemName, storedPath);

        // The checks refused a folder with a store in it, so any Data.mdb
        // found after a failure is this command's own.
        undo.add([dataFile] { removeFile(dataFile); });
        // Its undo step is registered before the call, unlike the others, because a creation that
        // breaks off halfway can already have left the file on disk.
        CreateSystemDatabase(folder, password);
    } catch (const std::exception &error) {
        undo.rollBack(QStringLiteral("建立新系统失败，已建立的内容均已删除：\n"), error);
    }

    // Nothing inside the try changes the open system's variables, so undoing a failed creation
    // does not have to restore them.
    Unit_Initialize::CurSystemName = systemName;
    // The lists still hold the entries of the system that was open before; the new one starts with
    // none.
    Unit_Initialize::TableList.clear();
    Unit_Initialize::CollectList.clear();
    Unit_Initialize::ReportList.clear();
    Unit_Initialize::CurPathName = folderName;
    Unit_Initialize::CurSystemNumber = number;
    Unit_Initialize::CurSystemPath = folder;
    // Uses the same folder and password that CreateSystemDatabase was given; with another password
    // the new store could not be opened.
    Unit_Initialize::DataConnStr = im.BuildJetConnectionString(folder, QStringLiteral("Data.mdb"), password);
}
