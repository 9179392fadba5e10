// The chooser of a folder and a file; see Form_SelectDirectory.h.
#include "shell/system/Form_SelectDirectory.h"

#include "shell/FormLook.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>

namespace {

// Item data slot that holds a folder's full path. The tree shows only the last part of most paths,
// so the path to move to is read from here and not from the item's text.
constexpr int pathRole = Qt::UserRole;

// A null parent makes a top-level item; otherwise the item goes below the parent. Either way the
// tree ends up owning it, so the returned pointer is valid only until the tree is next cleared.
QTreeWidgetItem *addFolder(QTreeWidget &tree, QTreeWidgetItem *parent, const QString &text, const QString &path)
{
    auto *item = parent ? new QTreeWidgetItem(parent, {text}) : new QTreeWidgetItem(&tree, {text});
    item->setData(0, pathRole, path);
    item->setIcon(0, tree.style()->standardIcon(QStyle::SP_DirIcon));
    return item;
}

QLabel *label(const QString &text, int x, int y, QWidget *parent)
{
    auto *made = new QLabel(text, parent);
    made->setGeometry(x, y, 120, 18);
    return made;
}

} // namespace

TForm_SelectDirectory::TForm_SelectDirectory(QWidget *parent)
    : QDialog(parent), FileListBox1(new QListWidget(this)), DirectoryListBox1(new QTreeWidget(this)),
      Directory_Label(new QLabel(this)), DriveComboBox1(new QComboBox(this)), FilterComboBox1(new QComboBox(this)),
      Ok_Button(new QPushButton(QStringLiteral("确定"), this)), Cancel_Button(new QPushButton(QStringLiteral("取消"), this))
{
    setObjectName(QStringLiteral("Form_SelectDirectory"));
    setWindowTitle(QStringLiteral("选择目录"));
    FormLook::keepOnlyCloseBox(*this);
    FormLook::setFormFont(*this, 12);
    setFixedSize(440, 330);
    FormLook::centreOnDesktop(*this);

    label(QStringLiteral("目录内容"), 8, 6, this);
    label(QStringLiteral("文件夹"), 216, 6, this);
    label(QStringLiteral("数据表文件类型"), 8, 250, this);
    label(QStringLiteral("驱动器"), 216, 250, this);
    FileListBox1->setObjectName(QStringLiteral("FileListBox1"));
    FileListBox1->setGeometry(8, 26, 200, 218);
    Directory_Label->setObjectName(QStringLiteral("Directory_Label"));
    Directory_Label->setGeometry(216, 26, 216, 18);
    DirectoryListBox1->setObjectName(QStringLiteral("DirectoryListBox1"));
    DirectoryListBox1->setGeometry(216, 46, 216, 198);
    DirectoryListBox1->setHeaderHidden(true);
    DirectoryListBox1->setRootIsDecorated(false);
    DirectoryListBox1->setIndentation(12);
    // The user cannot fold branches, so a double click only activates a folder. The items are
    // opened from code, by expandAll() in listFolders.
    DirectoryListBox1->setItemsExpandable(false);
    FilterComboBox1->setObjectName(QStringLiteral("FilterComboBox1"));
    FilterComboBox1->setGeometry(8, 270, 200, 24);
    DriveComboBox1->setObjectName(QStringLiteral("DriveComboBox1"));
    DriveComboBox1->setGeometry(216, 270, 216, 24);
    Ok_Button->setObjectName(QStringLiteral("Ok_Button"));
    Ok_Button->setGeometry(264, 300, 80, 26);
    Cancel_Button->setObjectName(QStringLiteral("Cancel_Button"));
    Cancel_Button->setGeometry(352, 300, 80, 26);
    // Enter in the folder tree moves into a folder; it must not end the dialog.
    Ok_Button->setAutoDefault(false);
    Cancel_Button->setAutoDefault(false);

    // The entries are root paths such as "/" or "C:/", the same form as QDir::rootPath(), which
    // DirectoryListBox1Change searches for by exact text.
    for (const QFileInfo &root : QDir::drives())
        DriveComboBox1->addItem(root.absoluteFilePath());
    // The activated signal comes only from the user's choice. DirectoryListBox1Change also sets
    // this box, and currentIndexChanged would make that call run the change again.
    connect(DriveComboBox1, &QComboBox::activated, this, [this] { DriveComboBox1Change(); });
    connect(FilterComboBox1, &QComboBox::currentIndexChanged, this, [this] { FilterComboBox1Change(); });
    // Moving to a folder clears the tree and deletes the activated item. The path is therefore
    // taken out as a string of its own before the call.
    connect(DirectoryListBox1, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem *item) { DirectoryListBox1Change(item->data(0, pathRole).toString()); });
    connect(Ok_Button, &QPushButton::clicked, this, &QDialog::accept);
    connect(Cancel_Button, &QPushButton::clicked, this, &QDialog::reject);
    // No file type exists yet, so this fills the folder tree and leaves the file list empty until
    // SetFilter is called.
    DirectoryListBox1Change(QDir::currentPath());
}

// Text and patterns alternate, so "A|*.dbf|B|*.xls;*.xlsx" gives two entries, with patterns[0] =
// {*.dbf} and patterns[1] = {*.xls, *.xlsx}. Index i of the box must stay index i of patterns. A
// last text without patterns is dropped.
void TForm_SelectDirectory::SetFilter(const QString &filter)
{
    const QStringList parts = filter.split(u'|');
    patterns.clear();
    // Clearing the box and adding its first entry both change the current index. Unblocked, each
    // would list files while patterns is still being rebuilt, so the list is refreshed once at the
    // end instead.
    const QSignalBlocker quiet(FilterComboBox1);
    FilterComboBox1->clear();
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        FilterComboBox1->addItem(parts[i]);
        patterns << parts[i + 1].split(u';');
    }
    FilterComboBox1Change();
}

void TForm_SelectDirectory::DirectoryListBox1Change(const QString &folder)
{
    const QFileInfo chosen(folder);
    // Set before anything else, because the label, the drive box and both lists are derived from
    // it. An empty path or the path of a file also falls back to the current folder.
    directory = chosen.isDir() ? chosen.absoluteFilePath() : QDir::currentPath();
    Directory_Label->setText(QDir::toNativeSeparators(directory));
    const int drive = DriveComboBox1->findText(QDir(directory).rootPath());
    // When the root is not among the listed drives, findText gives -1 and the box keeps its former
    // choice.
    if (drive >= 0)
        DriveComboBox1->setCurrentIndex(drive);
    listFolders();
    listFiles();
}

void TForm_SelectDirectory::DriveComboBox1Change() { DirectoryListBox1Change(DriveComboBox1->currentText()); }

void TForm_SelectDirectory::FilterComboBox1Change() { listFiles(); }

int TForm_SelectDirectory::FileTypeIndex() const { return FilterComboBox1->currentIndex(); }

QString TForm_SelectDirectory::FileName() const
{
    const QList<QListWidgetItem *> chosen = FileListBox1->selectedItems();
    return chosen.isEmpty() ? QString() : chosen.front()->text();
}

void TForm_SelectDirectory::listFolders()
{
    DirectoryListBox1->clear();
    QStringList way;
    // Climbs from the folder to its root, putting each parent in front: "/a/b" gives "/", "/a",
    // "/a/b". At the root cdUp() fails, which ends the loop.
    for (QDir up(directory);;) {
        way.prepend(up.absolutePath());
        if (!up.cdUp())
            break;
    }
    QTreeWidgetItem *at = nullptr;
    // The root is shown by its whole path, since fileName() of "/" is empty. After the loop, at is
    // the item of the chosen folder, which becomes the parent of the folders inside it.
    for (const QString &folder : way)
        at = addFolder(*DirectoryListBox1, at, at ? QFileInfo(folder).fileName() : folder, folder);
    for (const QString &inside : QDir(directory).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        addFolder(*DirectoryListBox1, at, inside, QDir(directory).filePath(inside));
    DirectoryListBox1->expandAll();
    DirectoryListBox1->setCurrentItem(at);
}

void TForm_SelectDirectory::listFiles()
{
    FileListBox1->clear();
    const int type = FileTypeIndex();
    // The index is -1 while the box has no entries; patterns must not be read then.
    if (type < 0 || type >= patterns.size())
        return;
    // Name filters without QDir::CaseSensitive match ".DBF" and ".dbf" alike.
    FileListBox1->addItems(QDir(directory).entryList(patterns[type], QDir::Files, QDir::Name));
    // Selecting the first row means FileName() gives a name without a click by the user.
    if (FileListBox1->count() > 0)
        FileListBox1->setCurrentRow(0);
}
