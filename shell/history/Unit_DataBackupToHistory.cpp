// The backup dialog; see Unit_DataBackupToHistory.h.
#include "shell/history/Unit_DataBackupToHistory.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/ui/CommandDispatcher.h"
#include "platform/ui/MessageBox.h"
#include "shell/FormLook.h"
#include "shell/history/HistoryBackup.h"
#include "shell/history/HistoryCopies.h"
#include "shell/history/HistoryWindow.h"
#include "store/Unit_Initialize.h"

#include <QDate>
#include <QPushButton>

// Copies the open system's folder into a history folder named after today, from a dialog with two
// buttons. The OK handler finds the system's row, derives the history folder, lets the main window
// save, asks before replacing a copy of the same day, and then has HistoryBackup do the copying.
// The window's history node is rebuilt at the end, so that it shows the copies as they now are.
TForm_DataBackupHistory *Form_DataBackupHistory = nullptr;

TForm_DataBackupHistory::TForm_DataBackupHistory(QWidget *parent, HistoryWindow &window)
    : QDialog(parent), Ok_Button(new QPushButton(QStringLiteral("备份系统数据"), this)),
      Cancel_Button(new QPushButton(QStringLiteral("返回"), this)), window(window)
{
    setObjectName(QStringLiteral("Form_DataBackupHistory"));
    setWindowTitle(QStringLiteral("数据备份到历史库"));
    FormLook::keepOnlyCloseBox(*this);
    FormLook::setFormFont(*this, 13);
    setFixedSize(381, 148);
    FormLook::centreOnDesktop(*this);

    Ok_Button->setObjectName(QStringLiteral("Ok_Button"));
    Ok_Button->setGeometry(56, 52, 128, 40);
    Cancel_Button->setObjectName(QStringLiteral("Cancel_Button"));
    Cancel_Button->setGeometry(200, 52, 128, 40);
    for (QPushButton *button : {Ok_Button, Cancel_Button})
        FormLook::setFormFont(*button, 15);
    // The handler can throw, and an exception must not escape from a slot into Qt's event loop,
    // hence the guarded wrapper. Cancel runs nothing that needs it.
    connect(Ok_Button, &QPushButton::clicked, this, ui::guarded([this] { Ok_ButtonClick(); }));
    connect(Cancel_Button, &QPushButton::clicked, this, &QDialog::reject);
}

void TForm_DataBackupHistory::Ok_ButtonClick()
{
    using namespace Unit_Initialize;
    const db::ResultSet systems =
        db::Connection(SysConnStr)
            .query(QStringLiteral("select [PathName], [SystemName] from [System] where [SystemNumber] = ?"),
                   {CurSystemNumber});
    if (systems.rows.empty())
        return;
    const QString pathName = systems.rows.front().at(0).toString();
    const QString systemName = systems.rows.front().at(1).toString();
    const QString historyFolder = HistoryFolderOf(AppPath, pathName);
    // An empty result means the stored path name yields no history folder. Stopping here keeps the
    // save and the backup from starting without a target.
    if (historyFolder.isEmpty())
        throw db::Error(QStringLiteral("系统的历史库目录名“%1”无效，无法备份。").arg(pathName));
    // Saving comes before the copy because BuildCopy works from the system folder, where unsaved
    // edits of the grid would be absent.
    if (!window.SaveShownTable())
        return;

    // The name has no time part, so there is one copy per day. Month and day are zero-padded,
    // which makes text order the same as date order.
    const QString copyName = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    // MakeBackupFolder returning false is taken to mean that today's copy exists. The question
    // below is asked only then, as || skips it for a new folder.
    const bool overwrite = !HistoryBackup::MakeBackupFolder(historyFolder, copyName);
    const bool copy = !overwrite || ui::showMessage(QStringLiteral("“") + systemName +
                                                        QStringLiteral("”系统已经备份到历史库中，确实要覆盖该系统吗？"),
                                                    QStringLiteral("警告信息"), ui::Icon::Question,
                                                    ui::Button::Yes | ui::Button::No) == ui::Button::Yes;
    if (copy) {
        HistoryBackup::BuildCopy(CurSystemPath, historyFolder, copyName);
        ui::showInformation(QStringLiteral("系统数据备份完毕！"));
    }
    // Reached after No as well as after a backup; an exception from BuildCopy skips it and leaves
    // the dialog open.
    window.BuildHistoryNode();
    accept();
}
