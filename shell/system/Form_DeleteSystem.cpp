// The delete-system dialog; see Form_DeleteSystem.h.
#include "shell/system/Form_DeleteSystem.h"

#include "shell/FormLook.h"
#include "shell/system/StoredSystems.h"

#include "platform/db/Connection.h"
#include "platform/ui/CommandDispatcher.h"
#include "platform/ui/MessageBox.h"
#include "store/TIM.h"
#include "store/Unit_Initialize.h"

#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>

// Lists the stored systems with their folders and deletes the one selected. FormActivate fills the
// list and keeps each system's number on its row; the label and the delete button both get their
// row from selectedRow(), so they agree. Button1Click asks first, then reads the systems again and
// looks the number up, so it works with the current folder and not the listed one. The database
// row goes first, the folder next if no remaining use forbids it, and the list row last.
TForm_DeleteSystem *Form_DeleteSystem = nullptr;

namespace {

// Each row keeps its system's number beside the two columns.
constexpr int numberRole = Qt::UserRole;

} // namespace

TForm_DeleteSystem::TForm_DeleteSystem(QWidget *parent)
    : OpeningDialog(parent), System_ListView(new QTreeWidget(this)), System_Label(new QLabel(this)),
      Button1(new QPushButton(QStringLiteral("删除"), this)), Button2(new QPushButton(QStringLiteral("返回"), this))
{
    setObjectName(QStringLiteral("Form_DeleteSystem"));
    setWindowTitle(QStringLiteral("删除系统"));
    FormLook::keepOnlyCloseBox(*this);
    FormLook::setFormFont(*this, 13);
    setFixedSize(432, 330);
    FormLook::centreOnDesktop(*this);

    System_ListView->setObjectName(QStringLiteral("System_ListView"));
    System_ListView->setGeometry(8, 8, 416, 240);
    System_ListView->setColumnCount(2);
    System_ListView->setHeaderLabels({QStringLiteral("系统名称"), QStringLiteral("系统路径")});
    System_ListView->setColumnWidth(0, 170);
    System_ListView->setColumnWidth(1, 235);
    System_ListView->headerItem()->setTextAlignment(1, Qt::AlignCenter);
    System_ListView->setRootIsDecorated(false);
    System_ListView->setItemsExpandable(false);
    System_ListView->setSelectionMode(QAbstractItemView::SingleSelection);
    System_ListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    System_ListView->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto *folderLabel = new QLabel(QStringLiteral("系统目录路径："), this);
    folderLabel->setGeometry(8, 256, 96, 24);
    System_Label->setObjectName(QStringLiteral("System_Label"));
    System_Label->setGeometry(104, 256, 320, 24);

    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(252, 292, 80, 28);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(344, 292, 80, 28);
    // Button1Click works on the database and the disk and can throw, so it is connected through
    // ui::guarded; closing the dialog needs no such wrapper.
    connect(Button1, &QPushButton::clicked, this, ui::guarded([this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    // Selection by mouse and by keyboard both land here.
    connect(System_ListView, &QTreeWidget::itemSelectionChanged, this, [this] { showSelectedFolder(); });
}

void TForm_DeleteSystem::FormActivate()
{
    // The dialog can be activated again, and without this the systems would be listed twice.
    System_ListView->clear();
    for (const StoredSystem &system : ReadStoredSystems(Unit_Initialize::SysConnStr)) {
        auto *row = new QTreeWidgetItem(System_ListView, {system.name, system.folder()});
        row->setTextAlignment(1, Qt::AlignCenter);
        // The number still finds the system if its name or path changes after the list was filled.
        row->setData(0, numberRole, system.number);
    }
    // In single-selection mode making a row current also selects it, which is what selectedRow()
    // looks at.
    if (QTreeWidgetItem *first = System_ListView->topLevelItem(0))
        System_ListView->setCurrentItem(first);
    // With an empty list nothing gets selected, so this direct call is what empties the label.
    showSelectedFolder();
    System_ListView->setFocus();
}

QTreeWidgetItem *TForm_DeleteSystem::selectedRow() const
{
    // Reads the selection and not the current item, since a row can be current without being
    // selected. Single selection allows at most one entry.
    const QList<QTreeWidgetItem *> rows = System_ListView->selectedItems();
    return rows.isEmpty() ? nullptr : rows.first();
}

void TForm_DeleteSystem::showSelectedFolder()
{
    const QTreeWidgetItem *row = selectedRow();
    System_Label->setText(row ? row->text(1) : QString());
}

void TForm_DeleteSystem::Button1Click()
{
    QTreeWidgetItem *row = selectedRow();
    if (!row)
        return;
    const QString name = row->text(0);
    // Tested before the question, so the user is not asked to confirm a deletion that would then
    // be refused.
    if (name == Unit_Initialize::CurSystemName) {
        ui::showMessage(QStringLiteral("数据库正在使用，无法删除！"), QStringLiteral("警告信息"), ui::Icon::Question,
                        ui::Button::Ok);
        return;
    }
    const QString question =
        QStringLiteral("“") + name + QStringLiteral("”系统删除后将无法恢复，确实要删除该系统吗？");
    if (ui::showMessage(question, QStringLiteral("警告信息"), ui::Icon::Question, ui::Button::Yes | ui::Button::No) !=
        ui::Button::Yes)
        return;

    // The row as it stands now, found by the number this list row keeps.
    const qint32 number = row->data(0, numberRole).toInt();
    std::vector<StoredSystem> systems = ReadStoredSystems(Unit_Initialize::SysConnStr);
    const auto own = std::find_if(systems.begin(), systems.end(),
                                  [&](const StoredSystem &system) { return system.number == number; });
    // The system may have been deleted elsewhere since the list was filled; then there is no
    // current folder to go by and nothing is removed.
    if (own == systems.end())
        return;
    // The folder is copied out before erase() invalidates the iterator. The system itself must
    // leave the vector, because its own entry would otherwise count as another system using the
    // folder.
    const QString folder = own->folder();
    systems.erase(own);
    // Runs before the folder is touched: if the statement throws, the system still has its row and
    // all its files.
    db::Connection(Unit_Initialize::SysConnStr)
        .execute(QStringLiteral("delete from [System] where SystemNumber = ?"), {number});
    // A folder that is already gone needs neither removal nor a message.
    if (QFileInfo::exists(folder)) {
        if (MayRemoveSystemFolder(folder, systems))
            TIM().DeleteFolder(folder);
        else
            ui::showInformation(QStringLiteral("系统目录“%1”还有其他用途，已保留该目录。").arg(folder));
    }
    // Destroying a QTreeWidgetItem also takes it out of its tree, so no separate removal is
    // needed.
    delete row;
}
