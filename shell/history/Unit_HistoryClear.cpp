// The clearing dialog; see Unit_HistoryClear.h.
#include "shell/history/Unit_HistoryClear.h"

#include "platform/ui/CommandDispatcher.h"
#include "platform/ui/MessageBox.h"
#include "shell/FormLook.h"
#include "shell/history/HistoryCopies.h"
#include "shell/history/HistoryWindow.h"
#include "store/TIM.h"
#include "store/Unit_Initialize.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

// Lets the user sort the history copies into two lists, those to keep and those to delete, and
// removes the folders of the second. Activation fills the first list from the history folder and
// empties the second; the arrow buttons only shift rows between them. The disk is touched in
// Button3Click alone, after a confirmation. There a row leaves the delete list only once its
// folder is gone, so the rows left over stand for copies that still exist.
TForm_HistoryClear *Form_HistoryClear = nullptr;

namespace {

// The selected row, or every row, goes to the end of the other list.
void moveRows(QListWidget &from, QListWidget &to, bool all)
{
    if (all) {
        // Taking row 0 moves the others up, so three rows go over in three passes and keep their
        // order. takeItem gives up ownership and addItem passes it to the other list, so no item
        // is freed or copied.
        while (from.count() > 0)
            to.addItem(from.takeItem(0));
    } else if (QListWidgetItem *row = from.currentItem(); row && row->isSelected()) {
        // A list can have a current row that is not selected, for instance after merely getting
        // the focus, so both are required. An empty list has no current item and nothing moves.
        to.addItem(from.takeItem(from.row(row)));
    }
}

// Gives the arrow buttons their common size. The parent owns the result. It can be used in the
// constructor's initialiser list because the dialog base, which serves as parent, is complete by
// then.
QPushButton *button(QWidget *parent, const char *name, const QString &text, int x, int y)
{
    auto *made = new QPushButton(text, parent);
    made->setObjectName(QLatin1String(name));
    made->setGeometry(x, y, 56, 28);
    return made;
}

} // namespace

TForm_HistoryClear::TForm_HistoryClear(QWidget *parent, HistoryWindow &window)
    : OpeningDialog(parent), SystemName_Label(new QLabel(this)), BackDate_ListBox(new QListWidget(this)),
      Delete_ListBox(new QListWidget(this)), Button5(button(this, "Button5", QStringLiteral(">"), 225, 92)),
      Button1(button(this, "Button1", QStringLiteral(">>"), 225, 132)),
      Button2(button(this, "Button2", QStringLiteral("<<"), 225, 172)),
      Button6(button(this, "Button6", QStringLiteral("<"), 225, 212)),
      Button3(new QPushButton(QStringLiteral("删除备份"), this)), Button4(new QPushButton(QStringLiteral("返回"), this)),
      window(window)
{
    setObjectName(QStringLiteral("Form_HistoryClear"));
    setWindowTitle(QStringLiteral("历史库数据整理"));
    FormLook::keepOnlyCloseBox(*this);
    FormLook::setFormFont(*this, 13);
    setFixedSize(506, 334);
    FormLook::centreOnDesktop(*this);

    SystemName_Label->setObjectName(QStringLiteral("SystemName_Label"));
    SystemName_Label->setGeometry(12, 8, 482, 22);
    auto *datesLabel = new QLabel(QStringLiteral("数据备份日期"), this);
    datesLabel->setGeometry(12, 34, 200, 20);
    BackDate_ListBox->setObjectName(QStringLiteral("BackDate_ListBox"));
    BackDate_ListBox->setGeometry(12, 56, 200, 226);
    auto *deleteLabel = new QLabel(QStringLiteral("欲删除的备份日期列表"), this);
    deleteLabel->setGeometry(294, 34, 200, 20);
    Delete_ListBox->setObjectName(QStringLiteral("Delete_ListBox"));
    Delete_ListBox->setGeometry(294, 56, 200, 226);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button3->setGeometry(314, 294, 84, 28);
    Button4->setObjectName(QStringLiteral("Button4"));
    Button4->setGeometry(410, 294, 84, 28);

    // The arrow handlers move list rows in memory and go unguarded; Button3 deletes folders and
    // may meet errors, so it is wrapped.
    connect(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(Button6, &QPushButton::clicked, this, [this] { Button6Click(); });
    connect(Button3, &QPushButton::clicked, this, ui::guarded([this] { Button3Click(); }));
    connect(Button4, &QPushButton::clicked, this, &QDialog::reject);
}

void TForm_HistoryClear::FormActivate()
{
    SystemName_Label->setText(Unit_Initialize::CurSystemName);
    // Each activation starts over from the copies on disk, so a choice made earlier but not
    // carried out is dropped.
    BackDate_ListBox->clear();
    Delete_ListBox->clear();
    BackDate_ListBox->addItems(HistoryCopies(HistoryFolderOf(Unit_Initialize::AppPath, Unit_Initialize::CurPathName)));
}

// The four handlers differ only in direction and in one row or all. Moved rows are appended, so a
// row sent over and back ends up last: the second of three returns as the third.
void TForm_HistoryClear::Button5Click() { moveRows(*BackDate_ListBox, *Delete_ListBox, false); }

void TForm_HistoryClear::Button1Click() { moveRows(*BackDate_ListBox, *Delete_ListBox, true); }

void TForm_HistoryClear::Button2Click() { moveRows(*Delete_ListBox, *BackDate_ListBox, true); }

void TForm_HistoryClear::Button6Click() { moveRows(*Delete_ListBox, *BackDate_ListBox, false); }

void TForm_HistoryClear::Button3Click()
{
    if (Delete_ListBox->count() == 0) {
        ui::showMessage(QStringLiteral("没有选择欲删除文件的日期！"), QStringLiteral("警告信息"), ui::Icon::Error,
                        ui::Button::Ok);
        return;
    }
    // Any answer but Yes leaves both lists and the disk as they are.
    if (ui::showMessage(QStringLiteral("系统备份目录删除后将无法恢复，确实要删除该目录吗？"),
                        QStringLiteral("警告信息"), ui::Icon::Question,
                        ui::Button::Yes | ui::Button::No) != ui::Button::Yes)
        return;
    const QString historyFolder = HistoryFolderOf(Unit_Initialize::AppPath, Unit_Initialize::CurPathName);
    QStringList kept;
    // Runs from the end because taking a row shifts those after it. With rows 0, 1 and 2, removing
    // 2 leaves 0 and 1 in place, whereas counting upwards would skip the row following each
    // removed one.
    for (int row = Delete_ListBox->count() - 1; row >= 0; --row) {
        const QString copy = Delete_ListBox->item(row)->text();
        const QString folder = QDir(historyFolder).filePath(copy);
        // A folder that is already gone needs no deletion, and its row simply leaves the list.
        if (QFileInfo::exists(folder)) {
            // The grid may be showing a table of this very copy. Its data set is released first,
            // so that the window no longer reads from the folder about to go.
            if (window.ShownHistoryCopy() == copy)
                window.ReleaseShownTable();
            TIM().DeleteFolder(folder);
            // Success is judged by whether the folder still exists, which also catches one that
            // was only partly emptied.
            if (QFileInfo::exists(folder)) {
                // Prepended because the loop runs backwards: if rows 0 and 2 fail, 2 is noted
                // first and 0 is put before it, so the warning follows the order of the list.
                kept.prepend(folder);
                continue;
            }
            window.RemoveHistoryCopyNode(copy);
        }
        // takeItem hands the item to the caller, so it must be deleted here or it would leak.
        delete Delete_ListBox->takeItem(row);
    }
    if (!kept.isEmpty()) {
        // The dialog stays open with the failed rows still in the delete list, so the user can try
        // them again. It closes only when no folder was left behind.
        ui::showWarning(QStringLiteral("下列备份目录未能完全删除：\n") + kept.join(u'\n'));
        return;
    }
    ui::showInformation(QStringLiteral("系统备份目录已经成功删除！"));
    accept();
}
