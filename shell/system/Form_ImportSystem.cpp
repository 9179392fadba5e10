// The table-import dialog; see Form_ImportSystem.h.
#include "shell/system/Form_ImportSystem.h"

#include "shell/FormLook.h"
#include "shell/system/Form_SelectDirectory.h"
#include "shell/tables/OpenSystemFile.h"

#include "platform/db/Error.h"
#include "platform/ui/CommandDispatcher.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"
#include "platform/text/AsciiCase.h"
#include "store/TIM.h"
#include "store/TableImport.h"
#include "store/Unit_Initialize.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>


// Collects table names from one or more chosen sources and imports the checked ones into the open
// system. File_ButtonClick puts the chosen source into the Unit_Initialize variables, from which
// GetSourceTableNames rebuilds it, appends it to sources and tags each new list item with its
// index. Ok_ButtonClick checks all tables, enters their names in the metadata and asks; on Yes
// ImportTables copies them one by one. A failure there is held back until the lists match what was
// really imported.
TForm_ImportSystem *Form_ImportSystem = nullptr;

namespace {

// Holds the item's index into sources, so tables from different folders can stand in one list.
constexpr int sourceRole = Qt::UserRole;

// Caption and pattern alternate between the bars. File_ButtonClick casts the index of the chosen
// entry to SystemImport::FileType, so the order here must stay that of the enum.
const QString fileTypes = QStringLiteral("dbs File(*.dbs)|*.dbs|Foxpro File(*.dbf)|*.dbf|Access2000 File(*.mdb)|*.mdb");

} // namespace

TForm_ImportSystem::TForm_ImportSystem(std::function<void()> showSelectionAgain, QWidget *parent)
    : OpeningDialog(parent), System_Label(new QLabel), FileDir_Edit(new QLineEdit),
      File_Button(new QPushButton(QStringLiteral("浏览"))), TableName_CheckListBox(new QListWidget),
      Select_CheckBox(new QCheckBox(QStringLiteral("全选"))), Ok_Button(new QPushButton(QStringLiteral("确定"), this)),
      Cancel_Button(new QPushButton(QStringLiteral("取消"), this)), showSelectionAgain(std::move(showSelectionAgain))
{
    setObjectName(QStringLiteral("Form_ImportSystem"));
    setWindowTitle(QStringLiteral("导入系统"));
    FormLook::keepOnlyCloseBox(*this);
    FormLook::setFormFont(*this, 12);
    setFixedSize(420, 400);
    FormLook::centreOnDesktop(*this);

    auto *system = new QGroupBox(QStringLiteral("系统信息"), this);
    system->setGeometry(8, 4, 404, 84);
    (new QLabel(QStringLiteral("当前系统名称："), system))->setGeometry(12, 22, 100, 20);
    // The widgets made without a parent in the initializer list get their owner here and below,
    // since the group boxes did not exist yet at that point.
    System_Label->setParent(system);
    System_Label->setObjectName(QStringLiteral("System_Label"));
    System_Label->setGeometry(112, 22, 280, 20);
    (new QLabel(QStringLiteral("文件来源于目录："), system))->setGeometry(12, 52, 100, 20);
    FileDir_Edit->setParent(system);
    FileDir_Edit->setObjectName(QStringLiteral("FileDir_Edit"));
    FileDir_Edit->setGeometry(112, 50, 216, 24);
    FileDir_Edit->setMaxLength(255);
    File_Button->setParent(system);
    File_Button->setObjectName(QStringLiteral("File_Button"));
    File_Button->setGeometry(332, 50, 60, 24);

    auto *tables = new QGroupBox(QStringLiteral("数据表名列表"), this);
    tables->setGeometry(8, 94, 404, 262);
    TableName_CheckListBox->setParent(tables);
    TableName_CheckListBox->setObjectName(QStringLiteral("TableName_CheckListBox"));
    TableName_CheckListBox->setGeometry(12, 22, 380, 208);
    Select_CheckBox->setParent(tables);
    Select_CheckBox->setObjectName(QStringLiteral("Select_CheckBox"));
    Select_CheckBox->setGeometry(12, 234, 80, 22);
    // Matches the list, where new names start out checked.
    Select_CheckBox->setChecked(true);

    Ok_Button->setObjectName(QStringLiteral("Ok_Button"));
    Ok_Button->setGeometry(244, 364, 80, 28);
    Cancel_Button->setObjectName(QStringLiteral("Cancel_Button"));
    Cancel_Button->setGeometry(332, 364, 80, 28);

    connect(File_Button, &QPushButton::clicked, this, ui::guarded([this] { File_ButtonClick(); }));
    // Uses clicked, not toggled, so that only the user's click, and no setChecked call in code,
    // overwrites the marks in the list.
    connect(Select_CheckBox, &QCheckBox::clicked, this, [this] { Select_CheckBoxClick(); });
    connect(Ok_Button, &QPushButton::clicked, this, ui::guarded([this] { Ok_ButtonClick(); }));
    connect(Cancel_Button, &QPushButton::clicked, this, &QDialog::reject);
}

void TForm_ImportSystem::FormActivate() { System_Label->setText(Unit_Initialize::CurSystemName); }

void TForm_ImportSystem::File_ButtonClick()
{
    TForm_SelectDirectory chooser(this);
    chooser.setWindowTitle(QStringLiteral("选择目录和数据表"));
    chooser.SetFilter(fileTypes);
    if (!Unit_Initialize::ImportFolder.isEmpty())
        chooser.DirectoryListBox1Change(Unit_Initialize::ImportFolder);
    if (ui::execModal(chooser) != QDialog::Accepted)
        return;
    const auto type = SystemImport::FileType(chooser.FileTypeIndex());
    // Only an Access source needs a file name. Returning here comes before any shared variable is
    // set, so the previous source stays in force.
    if (type == SystemImport::FileType::AccessFile && chooser.FileName().isEmpty()) {
        ui::showMessage(QStringLiteral("请选择数据库文件！"), QStringLiteral("提示信息"), ui::Icon::Information,
                        ui::Button::Ok);
        return;
    }
    FileDir_Edit->setText(chooser.Directory());
    Unit_Initialize::ImportFolder = chooser.Directory();
    const SystemImport::Source source = SystemImport::MakeSource(type, chooser.Directory(), chooser.FileName());
    // These variables must be set before GetSourceTableNames runs, as it takes its source from
    // them and not from an argument.
    Unit_Initialize::SourceKind = source.kind;
    Unit_Initialize::ImportSourcePath = source.path;
    Unit_Initialize::SourceConnStr = source.connection;
    GetSourceTableNames();
}

void TForm_ImportSystem::GetSourceTableNames()
{
    SystemImport::Source source;
    source.kind = Unit_Initialize::SourceKind;
    source.folder = Unit_Initialize::ImportFolder;
    source.path = Unit_Initialize::ImportSourcePath;
    source.connection = Unit_Initialize::SourceConnStr;
    // Read before the source is stored, so a source whose tables cannot be listed adds nothing to
    // sources.
    const QStringList names = SystemImport::SourceTableNames(source);
    // sources only ever grows, so the indexes kept on earlier items stay valid.
    sources.push_back(source);
    for (const QString &name : names) {
        bool listed = false;
        // Names added in this same pass are compared too. If source 0 listed "Orders" and source 1
        // brings "orders", the second is skipped and the table is still imported from source 0.
        for (int row = 0; row < TableName_CheckListBox->count() && !listed; ++row)
            listed = text::equalsIgnoringAsciiCase(TableName_CheckListBox->item(row)->text(), name);
        if (listed)
            continue;
        auto *item = new QListWidgetItem(name, TableName_CheckListBox);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
        // The source just appended is the last one, hence size minus 1; checkedTables() reads the
        // index back.
        item->setData(sourceRole, qulonglong(sources.size() - 1));
    }
}

void TForm_ImportSystem::Select_CheckBoxClick()
{
    const Qt::CheckState state = Select_CheckBox->isChecked() ? Qt::Checked : Qt::Unchecked;
    for (int row = 0; row < TableName_CheckListBox->count(); ++row)
        TableName_CheckListBox->item(row)->setCheckState(state);
}

std::vector<TForm_ImportSystem::Listed> TForm_ImportSystem::checkedTables() const
{
    std::vector<Listed> checked;
    for (int row = 0; row < TableName_CheckListBox->count(); ++row) {
        const QListWidgetItem *item = TableName_CheckListBox->item(row);
        // Text and index are copied out, so the later steps no longer depend on the list widget.
        if (item->checkState() == Qt::Checked)
            checked.push_back({item->text(), std::size_t(item->data(sourceRole).toULongLong())});
    }
    return checked;
}

void TForm_ImportSystem::Ok_ButtonClick()
{
    using namespace Unit_Initialize;
    const std::vector<Listed> tables = checkedTables();
    QStringList names;
    for (const Listed &table : tables) {
        // The checks run for every table before AddTableNames writes the first name, so a refusal
        // at the last table has nothing to take back.
        try {
            SystemImport::CheckImport(sources[table.source], table.table, DataConnStr, DbfConnStr, CurSystemNumber);
        } catch (const db::Error &refused) {
            ui::showMessage(refused.message(), QStringLiteral("警告信息"), ui::Icon::Warning, ui::Button::Ok);
            return;
        }
        names << table.table;
    }
    // The names are already stored while the question is open, which is why declining has to
    // delete them again.
    SystemImport::AddTableNames(DataConnStr, CurSystemNumber, names);
    if (ui::showMessage(QStringLiteral("要导入数据库文件吗？"), QStringLiteral("提示信息"), ui::Icon::Question,
                        ui::Button::Yes | ui::Button::No) != ui::Button::Yes) {
        SystemImport::DeleteTableNames(DataConnStr, CurSystemNumber, names);
        reject();
        return;
    }
    ImportTables(tables);
}

void TForm_ImportSystem::ImportTables(const std::vector<Listed> &tables)
{
    using namespace Unit_Initialize;
    TargetDbfConnStr = DbfConnStr;
    std::size_t done = 0;
    // Holding the exception lets the clean-up and the listing below run before the error goes on
    // to the caller.
    std::exception_ptr failure;
    while (done < tables.size() && !failure) {
        try {
            SystemImport::ImportTable(sources[tables[done].source], tables[done].table, DataConnStr,
                                      TargetDbfConnStr, CurSystemNumber);
            // Counts only after ImportTable returns, so on a failure done is also the index of the
            // table that failed.
            ++done;
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (failure) {
        // The failed table removed itself; those after it never began.
        QStringList waiting;
        // With five tables and the third failing, done is 2, and the names at indexes 3 and 4 are
        // taken out of the metadata.
        for (std::size_t later = done + 1; later < tables.size(); ++later)
            waiting << tables[later].table;
        SystemImport::DeleteTableNames(DataConnStr, CurSystemNumber, waiting);
    }
    // From here on the steps run after a failure as well, because the tables before it stay in the
    // system and must show up.
    for (std::size_t imported = 0; imported < done; ++imported)
        IM->AddTableNode(tables[imported].table);
    RewriteOpenSystemFile(QStringLiteral(TABLINUM_VERSION));
    showSelectionAgain();
    accept();
    // Has to come last: a throw any earlier would skip the listing or leave the dialog open.
    if (failure)
        std::rethrow_exception(failure);
}
