// The restore dialog; see Unit_DataRestoreFromHistory.h.
#include "shell/history/Unit_DataRestoreFromHistory.h"

#include "platform/db/Connection.h"
#include "platform/ui/CommandDispatcher.h"
#include "platform/ui/MessageBox.h"
#include "shell/FormLook.h"
#include "shell/history/HistoryCopies.h"
#include "shell/history/HistoryRestore.h"
#include "shell/history/HistoryWindow.h"
#include "store/ProgramSettings.h"
#include "store/TIM.h"
#include "store/Unit_Initialize.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>

// Takes the user from a list of copies to a finished restore. Activation lists the copies,
// choosing one reads it into copy and shows its tables, and OK passes it with the working state of
// Unit_Initialize to HistoryRestore::Restore. The table list gets rows only when copy holds a
// value, and both are emptied together on each new choice; OK relies on this when it dereferences
// copy. After a successful restore the resulting lists replace the working ones before the system
// is opened again.
TForm_DataRestoreFromHistory *Form_DataRestoreFromHistory = nullptr;

namespace {

QString databasePassword() { return ProgramSettings(Unit_Initialize::AppPath).databasePassword(); }

} // namespace

TForm_DataRestoreFromHistory::TForm_DataRestoreFromHistory(QWidget *parent, HistoryWindow &window)
    : OpeningDialog(parent), window(window)
{
    setObjectName(QStringLiteral("Form_DataRestoreFromHistory"));
    setWindowTitle(QStringLiteral("从历史库中恢复数据"));
    FormLook::keepOnlyCloseBox(*this);
    FormLook::setFormFont(*this, 13);
    setFixedSize(532, 357);
    FormLook::centreOnDesktop(*this);

    auto *dates = new QGroupBox(QStringLiteral("历史库备份日期"), this);
    dates->setGeometry(8, 8, 200, 284);
    HistoryDir_ListBox = new QListWidget(dates);
    HistoryDir_ListBox->setObjectName(QStringLiteral("HistoryDir_ListBox"));
    HistoryDir_ListBox->setGeometry(8, 22, 184, 254);

    auto *tables = new QGroupBox(QStringLiteral("数据库列表"), this);
    tables->setGeometry(216, 8, 308, 284);
    TableName_ListBox = new QListWidget(tables);
    TableName_ListBox->setObjectName(QStringLiteral("TableName_ListBox"));
    TableName_ListBox->setGeometry(8, 22, 292, 226);
    TableName_ListBox->setSelectionMode(QAbstractItemView::ExtendedSelection);
    SelectAll_CheckBox = new QCheckBox(QStringLiteral("全选"), tables);
    SelectAll_CheckBox->setObjectName(QStringLiteral("SelectAll_CheckBox"));
    SelectAll_CheckBox->setGeometry(8, 254, 120, 22);

    Restore_CheckBox = new QCheckBox(QStringLiteral("恢复数据表时，同时恢复汇总表及报表！"), this);
    Restore_CheckBox->setObjectName(QStringLiteral("Restore_CheckBox"));
    Restore_CheckBox->setGeometry(12, 298, 320, 22);
    Ok_Button = new QPushButton(QStringLiteral("确定"), this);
    Ok_Button->setObjectName(QStringLiteral("Ok_Button"));
    Ok_Button->setGeometry(344, 320, 84, 28);
    Cancel_Button = new QPushButton(QStringLiteral("返回"), this);
    Cancel_Button->setObjectName(QStringLiteral("Cancel_Button"));
    Cancel_Button->setGeometry(440, 320, 84, 28);

    // A copy chosen by mouse or by keyboard is read alike; the row that
    // only becomes current as the list takes the focus is chosen by nobody.
    connect(HistoryDir_ListBox, &QListWidget::itemSelectionChanged, this,
            ui::guarded([this] { HistoryDir_ListBoxClick(); }));
    // Not guarded like its neighbours, as it only changes the selection in a list and reads no
    // file.
    connect(SelectAll_CheckBox, &QCheckBox::toggled, this, [this] { SelectAll_CheckBoxClick(); });
    connect(Ok_Button, &QPushButton::clicked, this, ui::guarded([this] { Ok_ButtonClick(); }));
    connect(Cancel_Button, &QPushButton::clicked, this, &QDialog::reject);
}

void TForm_DataRestoreFromHistory::FormActivate()
{
    // Kept in a member because later clicks join the chosen row's text to it; the rows hold only
    // the copies' names.
    historyFolder = HistoryFolderOf(Unit_Initialize::AppPath, Unit_Initialize::CurPathName);
    HistoryDir_ListBox->clear();
    HistoryDir_ListBox->addItems(HistoryCopies(historyFolder));
}

void TForm_DataRestoreFromHistory::HistoryDir_ListBoxClick()
{
    using namespace Unit_Initialize;
    // Both are emptied before anything that can return or throw. If reading the new copy fails, no
    // table can be selected, and OK stops at its first test instead of using the former copy.
    TableName_ListBox->clear();
    copy.reset();
    const QList<QListWidgetItem *> chosen = HistoryDir_ListBox->selectedItems();
    // Clearing the selection raises the same signal, so having no chosen row is an ordinary case.
    if (chosen.isEmpty())
        return;
    copyFolder = QDir(historyFolder).filePath(chosen.front()->text());
    // Set before the copy is read, so it names the chosen copy's store even when the copy is then
    // refused.
    SourceConnStr = TIM().BuildJetConnectionString(copyFolder, QStringLiteral("Data.mdb"), databasePassword());
    // No value means that the file was refused and the user has been told, so no further message
    // is needed here.
    copy = ReadHistoryCopy(copyFolder, CurSystemName, CurSystemNumber, databasePassword());
    if (copy)
        TableName_ListBox->addItems(copy->tables);
}

void TForm_DataRestoreFromHistory::SelectAll_CheckBoxClick()
{
    // Unticking leaves the selection as it stands; only ticking acts on the list.
    if (SelectAll_CheckBox->isChecked())
        TableName_ListBox->selectAll();
}

void TForm_DataRestoreFromHistory::Ok_ButtonClick()
{
    using namespace Unit_Initialize;
    // The selection only decides whether the restore may start. Restore receives the whole copy
    // and not the selected rows. A non-empty selection also proves that copy holds a value.
    if (TableName_ListBox->selectedItems().isEmpty()) {
        ui::showMessage(QStringLiteral("没有选择相应的数据表！"), QStringLiteral("警告信息"), ui::Icon::Error,
                        ui::Button::Ok);
        return;
    }
    // Pending edits are settled before any file is replaced; on false the system folder has not
    // been touched by the restore.
    if (!window.SaveShownTable())
        return;
    // SystemState is filled by position: folder, name, connection, number, tables, collects,
    // reports. The last three share one type, so the compiler would not notice two of them
    // swapped.
    const HistoryRestore::Outcome outcome =
        HistoryRestore::Restore(copyFolder, *copy, Restore_CheckBox->isChecked(),
                                {CurSystemPath, CurSystemName, DataConnStr, CurSystemNumber, TableList, CollectList,
                                 ReportList});
    // Reached only when Restore returned. If it throws, the working lists stay as they were and
    // still match the files, which were put back or never changed.
    SystemFileVersion = outcome.version;
    TableList = outcome.tables;
    CollectList = outcome.collects;
    ReportList = outcome.reports;

    // The grid still holds rows read before the restore. It has to let go of them before the
    // system is opened again on the replaced files.
    window.ReleaseShownTable();
    // OpenSystem expects the folder as the manager database stores it, so the path is read from
    // there instead of passing CurSystemPath.
    const db::ResultSet stored =
        db::Connection(SysConnStr)
            .query(QStringLiteral("select [SystemPath] from [System] where [SystemNumber] = ?"), {CurSystemNumber});
    if (!outcome.notRestored.isEmpty())
        ui::showWarning(QStringLiteral("当前系统已没有下列数据表，未从历史库恢复：\n") +
                        outcome.notRestored.join(u'\n'));
    if (!stored.rows.empty())
        window.OpenSystem(stored.rows.front().at(0).toString());
    ui::showInformation(QStringLiteral("从历史库中成功恢复数据！"));
    accept();
}
