// The export dialog; see Unit_DataExport.h.
#include "shell/exchange/Unit_DataExport.h"

#include "TnGrid/DBGridPro.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/dbf/TableFiles.h"
#include "platform/text/AsciiCase.h"
#include "platform/ui/CommandDispatcher.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "shell/FormLook.h"
#include "shell/UNIT_Tablinum.h"
#include "store/ADOBatchMove.h"
#include "store/DataExportKinds.h"
#include "store/Unit_Initialize.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

// Lets the user pick columns of the main window's grid and copies its rows, limited to those
// columns, into a file of a chosen kind. FormActivate fills the list from the grid's fields, two
// handlers keep the list and the select-all box in step, and CreateTable_ButtonClick does the
// export in one pass: collect names, ask for path and kind, apply the refusals, run a
// TADOBatchMove. Changes that code makes to one of the two controls while the dialog is open run
// under a QSignalBlocker, since each control's signal leads to a change of the other.
TForm_ExportData *Form_ExportData = nullptr;

TForm_ExportData::TForm_ExportData(TForm_Tablinum *owner)
    : OpeningDialog(owner), GroupBox1(new QGroupBox(QStringLiteral("导出数据栏目选择"), this)),
      SelectField_CheckListBox(new QListWidget(GroupBox1)),
      SelectAll_CheckBox(new QCheckBox(QStringLiteral("全选"), GroupBox1)),
      CreateTable_Button(new QPushButton(QStringLiteral("导出数据表"), this)),
      Cancel_Button(new QPushButton(QStringLiteral("返回"), this)), window(*owner)
{
    setObjectName(QStringLiteral("Form_ExportData"));
    setWindowTitle(QStringLiteral("数据导出"));
    FormLook::keepOnlyCloseBox(*this);
    FormLook::setFormFont(*this, 13);
    setFixedSize(629, 443);
    FormLook::centreOnDesktop(*this);
    const std::pair<QWidget *, const char *> names[] = {
        {GroupBox1, "GroupBox1"},
        {SelectField_CheckListBox, "SelectField_CheckListBox"},
        {SelectAll_CheckBox, "SelectAll_CheckBox"},
        {CreateTable_Button, "CreateTable_Button"},
        {Cancel_Button, "Cancel_Button"},
    };
    for (const auto &[widget, name] : names)
        widget->setObjectName(QLatin1String(name));
    GroupBox1->setGeometry(16, 12, 440, 418);
    SelectField_CheckListBox->setGeometry(14, 26, 412, 348);
    SelectAll_CheckBox->setGeometry(14, 384, 120, 22);
    CreateTable_Button->setGeometry(484, 40, 121, 30);
    Cancel_Button->setGeometry(484, 90, 121, 30);
    CreateTable_Button->setDefault(true);

    connect(SelectAll_CheckBox, &QCheckBox::toggled, this, &TForm_ExportData::SelectAll_CheckBoxClick);
    connect(SelectField_CheckListBox, &QListWidget::itemChanged, this,
            &TForm_ExportData::SelectField_CheckListBoxClick);
    connect(CreateTable_Button, &QPushButton::clicked, this, ui::guarded([this] { CreateTable_ButtonClick(); }));
    connect(Cancel_Button, &QPushButton::clicked, this, &QDialog::reject);
}

QString TForm_ExportData::replaceQuestion(const QString &tableName)
{
    return QStringLiteral("数据表“%1”已经存在，是否替换？").arg(tableName);
}

void TForm_ExportData::FormActivate()
{
    // Setting flags or a check state on an item already in the list emits itemChanged, so without
    // the blocker a half-filled list would run SelectField_CheckListBoxClick.
    const QSignalBlocker quiet(SelectField_CheckListBox);
    SelectField_CheckListBox->clear();
    const TDBGridPro &grid = *window.Main_DBGrid;
    for (int index = 0; index < grid.FieldCount(); ++index) {
        const db::Field *field = grid.Fields(index);
        // The name is compared in lower case, so RowID and ROWID are left out as well.
        if (!field || text::asciiLower(field->name()) == QLatin1String("rowid"))
            continue;
        auto *item = new QListWidgetItem(field->name(), SelectField_CheckListBox);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // A list item gets its check box from having a check state at all, so this line is needed
        // although nothing is checked yet.
        item->setCheckState(Qt::Unchecked);
    }
    if (SelectField_CheckListBox->count() > 0)
        SelectField_CheckListBox->setCurrentRow(0);
}

void TForm_ExportData::SelectAll_CheckBoxClick(bool checked)
{
    if (!checked)
        return;
    // Unblocked, checking the first of three rows would run SelectField_CheckListBoxClick, which
    // would find row two unchecked and clear the select-all box in the middle of this loop.
    const QSignalBlocker quiet(SelectField_CheckListBox);
    for (int row = 0; row < SelectField_CheckListBox->count(); ++row)
        SelectField_CheckListBox->item(row)->setCheckState(Qt::Checked);
}

void TForm_ExportData::SelectField_CheckListBoxClick()
{
    // The loop stops at the first unchecked row. An empty list would give true, but itemChanged
    // needs an item, so the signal doesn't lead here with no rows.
    bool every = true;
    for (int row = 0; row < SelectField_CheckListBox->count() && every; ++row)
        every = SelectField_CheckListBox->item(row)->checkState() == Qt::Checked;
    // Keeps toggled from calling SelectAll_CheckBoxClick in return for a change that came from the
    // list.
    const QSignalBlocker quiet(SelectAll_CheckBox);
    SelectAll_CheckBox->setChecked(every);
}

QString TForm_ExportData::SaveDialog1TypeChange(int type)
{
    // Lower case: the file systems here tell the cases apart, and the
    // types' patterns are written that way.
    static const QString extensions[] = {QStringLiteral(".mdb"), QStringLiteral(".dbf"), QStringLiteral(".dbf"),
                                         QStringLiteral(".xls"), QStringLiteral(".txt")};
    // The array follows the order of DataExport::Kinds(), so types 1 and 2 both give .dbf and 3
    // gives .xls. A type outside 0 to 4 gives a null string.
    return type >= 0 && type < int(std::size(extensions)) ? extensions[type] : QString();
}

QStringList TForm_ExportData::checkedColumns() const
{
    QStringList names;
    // Walks the rows from the top, so the names come out in the grid's column order, not the order
    // of checking.
    for (int row = 0; row < SelectField_CheckListBox->count(); ++row) {
        const QListWidgetItem *item = SelectField_CheckListBox->item(row);
        if (item->checkState() == Qt::Checked)
            names << item->text();
    }
    return names;
}

void TForm_ExportData::CreateTable_ButtonClick()
{
    using namespace Unit_Initialize;
    const QStringList columns = checkedColumns();
    if (columns.isEmpty()) {
        ui::showWarning(noColumns);
        return;
    }
    const QList<DataExport::Kind> &kinds = DataExport::Kinds();
    ui::SaveFileRequest request{this, QStringLiteral("创建数据表"), DataExport::InitialFolder(CurSystemPath),
                                CurSystemName, {}, 0};
    // The types are appended in the order of kinds, which is why choice.type can serve as an index
    // into kinds afterwards.
    for (int type = 0; type < kinds.size(); ++type)
        request.types.append({kinds[type].type, SaveDialog1TypeChange(type)});
    const ui::SaveFileChoice choice = ui::chooseSaveFile(request);
    if (!choice.chosen() || choice.type < 0 || choice.type >= kinds.size())
        return;
    const DataExport::Kind &kind = kinds[choice.type];
    // Set before the refusals below, so it keeps the new value even when one of them ends the
    // method.
    SourceKind = kind.sourceKind;
    if (kind.fileMode == batAccess) {
        ui::showWarning(TADOBatchMove::AccessRefusal);
        return;
    }
    const QString folder = QFileInfo(choice.path).absolutePath();
    // Applies to kinds that write a plain file. In a folder holding a system, report.XLS passes
    // for the .xls type because case is ignored, while report.ini is refused.
    if (!DataExport::WritesTable(kind) && DataExport::HoldsSystem(folder)
        && !choice.path.endsWith(SaveDialog1TypeChange(choice.type), Qt::CaseInsensitive)) {
        ui::showWarning(systemFile);
        return;
    }
    if (DataExport::WritesTable(kind)) {
        if (DataExport::HoldsSystem(folder)) {
            ui::showWarning(systemFolder);
            return;
        }
        // A table file chosen by its own name was asked about by the save form.
        const QString existing = dbf::findTable(folder, CurTableName);
        // The destination table is named CurTableName whatever file name was typed, so a table of
        // that name can exist beside the chosen path. The question is put just for that case.
        if (!existing.isEmpty() && QFileInfo(existing) != QFileInfo(choice.path)
            && !ui::askToSave(replaceQuestion(CurTableName)))
            return;
    }
    // The cast gives null for a data set that is no db::Query. Then, or when the query is closed,
    // the method ends without a message.
    const auto *rows = dynamic_cast<const db::Query *>(window.Main_DBGrid->DataSet());
    if (!rows || !rows->isActive())
        return;
    TADOBatchMove copier;
    copier.SetSourceQuery(*rows);
    auto destination = std::make_unique<db::Table>(DataExport::DestinationConnection(kind, choice.path));
    destination->setTableName(CurTableName);
    // The copier takes ownership of the table here, so destination is empty afterwards and its
    // name has to be set before.
    copier.SetDestTable(std::move(destination));
    copier.Mode = batCopy;
    copier.FileCount = 1;
    copier.FieldList = columns;
    copier.FileName = choice.path;
    copier.FileMode = kind.fileMode;
    // A failed copy leaves the dialog open with its checks intact, so the user can try again.
    if (!copier.Execute())
        return;
    ui::showInformation(done);
    accept();
}
