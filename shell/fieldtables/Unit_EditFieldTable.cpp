// The field-table editor's form, its opening and its commands; see
// Unit_EditFieldTable.h.
#include "shell/fieldtables/Unit_EditFieldTable.h"

#include "TnGrid/DBGridPro.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlName.h"
#include "platform/text/AsciiCase.h"
#include "platform/text/Gbk.h"
#include "platform/ui/CommandDispatcher.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"
#include "shell/FormLook.h"
#include "shell/UNIT_Tablinum.h"
#include "shell/columns/Unit_Frozen_Number.h"
#include "shell/fieldtables/SubFieldInputRows.h"
#include "shell/formulas/Unit_CalcMemoTable.h"
#include "shell/query/FieldTableSortOrder.h"
#include "shell/query/TableSortOrder.h"
#include "shell/query/Unit_Find.h"
#include "shell/query/Unit_Sort.h"
#include "store/RowKeys.h"
#include "store/TIM.h"
#include "store/Unit_Initialize.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QPushButton>

#include <algorithm>
#include <map>
#include <utility>

// Shows and edits the field-table rows that belong to one row and one field of the main grid.
// FormActivate reads that owner, finds the field table, registers its row keys, opens the query
// and then builds the columns, which need the query's fields. Edits stay pending in the query
// until saveAndClose writes them as one batch; Button1Click and reject lead there, while
// Button2Click closes without writing. The later commands rely on the owner numbers, table name
// and query set on activation, and sorting, finding and calculating do nothing without an open
// query.
TForm_EditFieldTable *Form_EditFieldTable = nullptr;

namespace {

using namespace DBGridTn;
// The grid's options while rows are entered; the multi-selection is
// switched on and off by clicks.
const TDBGridTnOptions editingOptions = dgEditing | dgTitles | dgIndicator | dgColumnResize | dgColLines |
                                        dgRowLines | dgTabs | dgAlwaysShowSelection | dgConfirmDelete |
                                        dgCancelOnExit;

// A font sized in pixels reports -1 points, which would make the column widths negative; QFontInfo
// then supplies the size.
int pointSize(const QFont &font)
{
    const int points = font.pointSize();
    return points > 0 ? points : QFontInfo(font).pointSize();
}

// A title wider (in GBK bytes) than the display width widens its column.
int columnWidth(const QString &title, int displayWidth, int points)
{
    // A title of four Chinese characters takes 8 GBK bytes: with a display width of 6 and 12
    // points the column gets max(8, 6) * 12 = 96, with a display width of 10 it gets 120.
    return std::max(text::byteLength(title), displayWidth) * points;
}

// What buildColumns needs to know of one sub-field. subFieldRows fills it by position, so the
// members must keep the order of its select list.
struct SubFieldRow {
    int number = 0;
    QString name;
    QString title;
    int displayWidth = 0;
};

// Reads the definitions anew on each call. The order by MFieldOrder becomes the left-to-right
// order of the grid's columns.
std::vector<SubFieldRow> subFieldRows(int ownerField)
{
    using namespace Unit_Initialize;
    std::vector<SubFieldRow> rows;
    for (const std::vector<db::Value> &cells :
         db::Connection(DataConnStr)
             .query(QStringLiteral("select [MemoTableFieldNumber], [MemoTableFieldName], [MFieldTitle], "
                                   "[MDisplayWidth] from [MemoTableField] where [SystemNumber] = ? and "
                                   "[TableNumber] = ? and [FieldNumber] = ? order by [MFieldOrder]"),
                    {CurSystemNumber, CurTableNumber, ownerField})
             .rows)
        rows.push_back({cells.at(0).toInt(), cells.at(1).toString(), cells.at(2).toString(), cells.at(3).toInt()});
    return rows;
}

} // namespace

TForm_EditFieldTable::TForm_EditFieldTable(TForm_Tablinum *mainWindow, bool readOnly)
    : OpeningDialog(mainWindow), mainWindow(mainWindow), readOnly(readOnly)
{
    buildComponents();
    connectEvents();
}

TForm_EditFieldTable::~TForm_EditFieldTable()
{
    // Child widgets are deleted in the base class destructor, after the members, so the grid would
    // otherwise outlive the query it shows.
    FieldTable_DBGrid->SetDataSource(nullptr);
    // The global is cleared only while it still points at this form's registry; one set by another
    // editor stays.
    if (registry && Unit_Initialize::FieldRowRegistry == &registry->source())
        Unit_Initialize::FieldRowRegistry = nullptr;
}

void TForm_EditFieldTable::buildComponents()
{
    setObjectName(QStringLiteral("Form_EditFieldTable"));
    setWindowTitle(QStringLiteral("编辑字段表"));
    FormLook::setFormFont(*this, 12);
    resize(640, 400);

    FieldTable_DBGrid = new TDBGridPro(this);
    FieldTable_DBGrid->setObjectName(QStringLiteral("FieldTable_DBGrid"));
    FieldTable_DBGrid->setGeometry(8, 8, 624, 340);
    // With this policy a right click on the grid arrives as customContextMenuRequested, which
    // connectEvents answers.
    FieldTable_DBGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    Button1 = new QPushButton(QStringLiteral("保存"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(460, 360, 80, 28);
    Button2 = new QPushButton(QStringLiteral("放弃"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(550, 360, 80, 28);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    const auto item = [this](const char *name, const QString &caption) {
        QAction *action = PopupMenu1->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    CopyMenu = item("CopyMenu", QStringLiteral("复制"));
    PasteMenu = item("PasteMenu", QStringLiteral("粘贴"));
    PopupMenu1->addSeparator();
    Add = item("Add", QStringLiteral("增加记录"));
    Insert = item("Insert", QStringLiteral("插入记录"));
    Delete = item("Delete", QStringLiteral("删除记录"));
    PopupMenu1->addSeparator();
    Frozen_Col = item("Frozen_Col", QStringLiteral("冻结列"));
    Cancel_Frozen = item("Cancel_Frozen", QStringLiteral("取消冻结列"));
    PopupMenu1->addSeparator();
    Sort = item("Sort", QStringLiteral("排序"));
    Find = item("Find", QStringLiteral("查找"));
    Current_CalcNew = item("Current_CalcNew", QStringLiteral("数据计算"));
}

void TForm_EditFieldTable::connectEvents()
{
    // Gives the menu actions one common path, so that each handler runs inside ui::runCommand.
    const auto command = [this](QAction *action, void (TForm_EditFieldTable::*handler)()) {
        connect(action, &QAction::triggered, this, [this, handler] { ui::runCommand([&] { (this->*handler)(); }); });
    };
    command(CopyMenu, &TForm_EditFieldTable::CopyMenuClick);
    command(PasteMenu, &TForm_EditFieldTable::PasteMenuClick);
    command(Add, &TForm_EditFieldTable::AddClick);
    command(Insert, &TForm_EditFieldTable::InsertClick);
    command(Delete, &TForm_EditFieldTable::DeleteClick);
    command(Frozen_Col, &TForm_EditFieldTable::Frozen_ColClick);
    command(Cancel_Frozen, &TForm_EditFieldTable::Cancel_FrozenClick);
    command(Sort, &TForm_EditFieldTable::SortClick);
    command(Find, &TForm_EditFieldTable::FindClick);
    command(Current_CalcNew, &TForm_EditFieldTable::Current_CalcNewClick);
    connect(Button1, &QPushButton::clicked, this, [this] { ui::runCommand([this] { Button1Click(); }); });
    connect(Button2, &QPushButton::clicked, this, [this] { ui::runCommand([this] { Button2Click(); }); });
    connect(FieldTable_DBGrid, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        // Must come before exec, which blocks until the menu closes; the actions would otherwise
        // show the state of an earlier opening.
        ui::runCommand([this] { PopupMenu1Popup(); });
        PopupMenu1->exec(FieldTable_DBGrid->mapToGlobal(at));
    });
    FieldTable_DBGrid->OnColEnter = [this](QObject *) { FieldTable_DBGridColEnter(); };
    FieldTable_DBGrid->OnRowChange = [this](QObject *) { FieldTable_DBGridRowChange(); };
    FieldTable_DBGrid->OnFixTitleClick = [this](QObject *) { FieldTable_DBGridFixTitleClick(); };
    FieldTable_DBGrid->OnFixColClick = [this](QObject *) { FieldTable_DBGridFixColClick(); };
    FieldTable_DBGrid->OnSelectCellClick = [this](int, int) { FieldTable_DBGridSelectCellClick(); };
}

// Serves right clicks on the form outside the grid, with the same preparation and the same menu.
void TForm_EditFieldTable::contextMenuEvent(QContextMenuEvent *event)
{
    ui::runCommand([this] { PopupMenu1Popup(); });
    PopupMenu1->exec(event->globalPos());
}

// The owner's row key and field number come first: the table name depends on the field number, the
// registry and the row filter on CurRowID.
void TForm_EditFieldTable::FormActivate()
{
    using namespace Unit_Initialize;
    EnteredValue = db::Value();
    FieldTable_DBGrid->SetOptions(editingOptions | dgMultiSelect);
    FieldTable_DBGrid->SetOptionExs(dghEnterAsTab);

    TDBGridPro &mainGrid = *mainWindow->Main_DBGrid;
    const db::Field *owner = mainGrid.SelectedField();
    const db::DataSet *ownerRows = mainGrid.DataSet();
    const db::Field *key = ownerRows ? ownerRows->findField(QStringLiteral("ROWID")) : nullptr;
    // Without a data set or a ROWID field the key is 0, and the row filter then asks for owner 0.
    CurRowID = key ? static_cast<qint32>(key->asInteger()) : 0;
    OwnerFieldName = owner ? owner->name() : QString();
    OwnerFieldNumber = IM->GetFieldNumber(DataConnStr, CurSystemNumber, CurTableNumber, OwnerFieldName);

    FieldTableName = IM->GetMemoTableNameOfField(DataConnStr, CurSystemNumber, CurTableNumber, OwnerFieldNumber);
    // A field that has no field table ends the opening here, and enableCommands turns off the
    // commands that need rows.
    if (FieldTableName.isEmpty()) {
        enableCommands();
        return;
    }
    buildRegistry();
    // On a repeated activation this takes the previous query off the grid before openRows prepares
    // the next one.
    DataSource1.setDataSet(nullptr);
    FieldTable_DBGrid->SetDataSource(&DataSource1);
    openRows();
    buildColumns();
    LoadPickLists();
    enableCommands();
}

void TForm_EditFieldTable::buildRegistry()
{
    using namespace Unit_Initialize;
    registry = std::make_unique<RowKeys::KeyPairRegistry>(QStringLiteral("MRowID"), QStringLiteral("FieldRowID"));
    // A table name cannot be passed as a parameter, so it goes into the text through
    // db::quotedName.
    const db::ResultSet keys =
        db::Connection(DbfConnStr)
            .query(QStringLiteral("select `MRowID` from %1 where `MRowID` is not null").arg(db::quotedName(FieldTableName)));
    for (const std::vector<db::Value> &row : keys.rows)
        registry->add(static_cast<qint32>(row.at(0).toLongLong()), CurRowID);
    // The global only borrows the registry; the form owns it, which is why the destructor
    // withdraws the pointer.
    FieldRowRegistry = &registry->source();
}

void TForm_EditFieldTable::openRows()
{
    using namespace Unit_Initialize;
    const std::vector<SubFieldInputRows::InputRow> inputs = rules();
    // A single sub-field with a match rule is enough to switch the whole query to writing by row
    // key.
    const bool matched = std::any_of(inputs.begin(), inputs.end(), [](const auto &rule) { return rule.IsMatch; });
    auto query = std::make_unique<TADOXQuery>(DbfConnStr);
    query->SetFileMode(AdOxQueryFoxpro);
    // A joined statement cannot be written back by the store: the query
    // writes the field table's own columns by the row key.
    query->SetSqlPost(matched);
    query->SetSqlUpdateTable(matched ? FieldTableName : QString());
    query->SetSqlKeyField(matched ? QStringLiteral("MRowID") : QString());
    query->SetSQL({IM->BuildMemoTableQuerySql(DataConnStr, FieldTableName)});
    // Changes collect in the query and reach the store only with UpdateBatch in saveAndClose.
    query->setLockMode(db::LockMode::BatchOptimistic);
    query->events.afterInsert = [this](db::DataSet &rows) { FillNewRow(rows); };
    // The data source turns to the new query before the assignment below destroys an earlier one.
    DataSource1.setDataSet(query.get());
    FieldTable_ADOXQuery = std::move(query);
    TADOXQuery &rows = *FieldTable_ADOXQuery;
    rows.open();
    // Lifts the read-only marks so that cells of the joined rows can be edited. The fields exist
    // only once the query is open.
    if (rows.SqlPost())
        for (int i = 0; i < rows.fieldCount(); ++i)
            rows.field(i).setReadOnly(false);
    rows.setSort(TableSortOrder::SortText(
        FieldTableSortOrder::Read({DataConnStr, CurSystemNumber, CurTableNumber, OwnerFieldNumber})));
    // Hooked up after loading, so that reading the rows in is not reported to FieldChange as
    // edits.
    for (int i = 0; i < rows.fieldCount(); ++i)
        rows.field(i).onChange = [this](db::Field &field, const db::Value &, const db::Value &) { FieldChange(field); };
    // The statement is built without the owner row, so this filter is what limits the grid to it:
    // with CurRowID 42 it reads FieldRoWID=42.
    rows.setFilter(QStringLiteral("FieldRoWID=") + QString::number(CurRowID));
    rows.setFiltered(true);
}

void TForm_EditFieldTable::buildColumns()
{
    using namespace Unit_Initialize;
    // Rules by sub-field number; emplace keeps the first when a number occurs twice. A sub-field
    // without a rule is not in the map, so each use below tests for end().
    std::map<int, SubFieldInputRows::InputRow> ruleOf;
    for (const SubFieldInputRows::InputRow &rule : rules())
        ruleOf.emplace(rule.MemoTableFieldNumber, rule);
    const int points = pointSize(FieldTable_DBGrid->Font());
    TDBGridTnColumns &columns = FieldTable_DBGrid->Columns();
    // Paired with EndLayout below; the columns are cleared and rebuilt between the two calls.
    FieldTable_DBGrid->BeginLayout();
    columns.Clear();
    for (const SubFieldRow &row : subFieldRows(OwnerFieldNumber)) {
        const auto rule = ruleOf.find(row.number);
        TColumnTn &column = columns.Add();
        column.SetFieldName(row.name);
        column.SetAlignment(Qt::AlignLeft);
        column.Title().SetAlignment(Qt::AlignHCenter);
        column.Title().SetCaption(row.title);
        const bool denied = rule != ruleOf.end() && rule->second.DenyShow;
        // The link to the owner row is hidden whatever its case, so FieldRowID and FieldRowid both
        // match, and a rule may hide further sub-fields.
        column.SetVisible(!denied && text::asciiLower(row.name) != QLatin1String("fieldrowid"));
        // The result is null when the query has no such field; the column then gets neither check
        // box nor date mask.
        if (db::Field *field = column.GetField()) {
            if (field->kind() == db::FieldKind::Boolean)
                column.SetCheckBox(true);
            else if (field->kind() == db::FieldKind::Date)
                field->setEditMask(QStringLiteral("!9999/99/00;1;_"));
        }
        column.SetWidth(columnWidth(row.title, row.displayWidth, points));
        if (readOnly)
            column.SetReadOnly(true);
        if (rule == ruleOf.end() || !rule->second.IsMatch)
            continue;
        // The key stays in its own, hidden column; the value it stands for
        // shows in the column right after it.
        column.SetVisible(false);
        const SubFieldInputRows::InputRow &match = rule->second;
        TColumnTn &shown = columns.Add();
        // Bound to the matched table's field, not to the sub-field, so its width below is read
        // from TableField instead of MemoTableField.
        shown.SetFieldName(IM->GetFieldName(DataConnStr, CurSystemNumber, match.MatchTID, match.MatchFID));
        shown.SetVisible(true);
        shown.Title().SetImageIndex(column.Title().ImageIndex());
        shown.SetReadOnly(column.ReadOnly());
        const db::ResultSet shownRow = db::Connection(DataConnStr).query(
            QStringLiteral("select [FieldTitle], [DisplayWidth] from [TableField] where [SystemNumber] = ? and "
                           "[TableNumber] = ? and [FieldNumber] = ?"),
            {CurSystemNumber, match.MatchTID, match.MatchFID});
        // When the matched field has no definition row, the column keeps its default width and
        // alignment.
        if (!shownRow.rows.empty()) {
            shown.SetAlignment(Qt::AlignLeft);
            shown.Title().SetAlignment(Qt::AlignHCenter);
            shown.SetWidth(columnWidth(shownRow.rows.front().at(0).toString(), shownRow.rows.front().at(1).toInt(),
                                       points));
        }
    }
    // Appended last, so the two key columns do not shift the positions of the sub-field columns.
    for (const char *hidden : {"FieldRowid", "MRowid"}) {
        TColumnTn &column = columns.Add();
        column.SetFieldName(QString::fromLatin1(hidden));
        column.SetVisible(false);
    }
    FieldTable_DBGrid->EndLayout();
    FieldTable_DBGrid->SetReadOnly(readOnly);
    FieldTable_DBGrid->viewport()->update();
}

// Copying, freezing, sorting and finding need only an open query; changing rows or calculating
// also needs an editor that is not read-only.
void TForm_EditFieldTable::enableCommands()
{
    const bool open = FieldTable_ADOXQuery && FieldTable_ADOXQuery->isActive();
    const bool writable = open && !readOnly;
    for (QAction *command : {Add, Insert, Delete})
        command->setEnabled(writable);
    // Pasting needs a source as well: text on the clipboard or rows in CopiedRows.
    PasteMenu->setEnabled(writable && (!QGuiApplication::clipboard()->text().isEmpty() ||
                                       !Unit_Initialize::CopiedRows.isEmpty()));
    for (QAction *command : {CopyMenu, Frozen_Col, Cancel_Frozen, Sort, Find})
        command->setEnabled(open);
    Current_CalcNew->setEnabled(writable);
    Button1->setEnabled(!readOnly);
}

void TForm_EditFieldTable::Frozen_ColClick()
{
    TForm_FrozenCol dialog(this, *FieldTable_DBGrid);
    if (ui::execModal(dialog) != QDialog::Accepted)
        return;
    // Choosing 0 leaves an existing freeze alone; Cancel_FrozenClick is what lifts it. With 2
    // chosen and a ColCount of 6 the fixed count is min(3, 5) = 3, and with 9 chosen it is held at
    // 5.
    const int frozen = dialog.FixedCols();
    if (frozen == 0)
        return;
    // The indicator is one fixed column more; the last column always scrolls.
    FieldTable_DBGrid->SetFixedCols(std::min(frozen + 1, std::max(FieldTable_DBGrid->ColCount() - 1, 1)));
    TDBGridTnColumns &columns = FieldTable_DBGrid->Columns();
    // The index leaves out the indicator, so with 2 frozen columns 0 and 1 turn green. The others
    // take the grid's colour, which wipes the marks of an earlier freeze.
    for (int i = 0; i < columns.Count(); ++i)
        columns[i].SetColor(i < frozen ? QColor(Qt::green) : FieldTable_DBGrid->Color());
    FieldTable_DBGrid->viewport()->update();
}

void TForm_EditFieldTable::Cancel_FrozenClick()
{
    // The remaining fixed column is the indicator.
    FieldTable_DBGrid->SetFixedCols(1);
    TDBGridTnColumns &columns = FieldTable_DBGrid->Columns();
    for (int i = 0; i < columns.Count(); ++i)
        columns[i].SetColor(QColor(Qt::cyan));
    FieldTable_DBGrid->viewport()->update();
}

void TForm_EditFieldTable::SortClick()
{
    using namespace Unit_Initialize;
    if (!FieldTable_ADOXQuery || !FieldTable_ADOXQuery->isActive())
        return;
    const FieldTableSortOrder::Owner owner{DataConnStr, CurSystemNumber, CurTableNumber, OwnerFieldNumber};
    TForm_Sort dialog(this);
    dialog.setFieldNames(FieldTableSortOrder::SubFieldNames(owner));
    const std::vector<SortKeyChoice> stored = FieldTableSortOrder::Read(owner);
    // The dialog is preset with the first three stored keys at most; further ones are passed over.
    for (size_t position = 0; position < stored.size() && position < 3; ++position)
        dialog.setKey(static_cast<int>(position), stored[position]);
    if (ui::execModal(dialog) != QDialog::Accepted)
        return;
    // Sorting uses the keys that Write returns, not the dialog's own choice.
    const std::vector<SortKeyChoice> keys = FieldTableSortOrder::Write(owner, dialog.chosenKeys());
    FieldTable_ADOXQuery->setSort(TableSortOrder::SortText(keys));
}

void TForm_EditFieldTable::Current_CalcNewClick()
{
    if (!FieldTable_ADOXQuery || !FieldTable_ADOXQuery->isActive() || readOnly)
        return;
    mainWindow->runLoggedCommand(QStringLiteral("字段表数据计算"), [this] {
        // Set before the dialog runs, so that Button1Click does not return early afterwards as if
        // nothing had changed.
        FieldTable_DBGrid->SetModified(true);
        // The global is emptied before the old dialog is deleted, so the destroyed handler of that
        // dialog finds no match and leaves it alone.
        delete std::exchange(Form_CalcMemoTable, nullptr);
        auto *dialog = new TForm_CalcMemoTable(this, *mainWindow, FieldTable_ADOXQuery.get(), FieldTableName);
        Form_CalcMemoTable = dialog;
        // Clears the global when the dialog goes, unless it already points at a newer one.
        connect(dialog, &QObject::destroyed, [dialog] {
            if (Form_CalcMemoTable == dialog)
                Form_CalcMemoTable = nullptr;
        });
        ui::execModal(*dialog);
        FieldTable_DBGrid->viewport()->update();
    });
}

void TForm_EditFieldTable::FindClick()
{
    if (!FieldTable_ADOXQuery || !FieldTable_ADOXQuery->isActive())
        return;
    // Replaces an earlier find dialog in the same way as Current_CalcNewClick does its own.
    delete std::exchange(Form_Find, nullptr);
    auto *dialog = new TForm_Find(this, *FieldTable_ADOXQuery, *FieldTable_ADOXQuery, QStringLiteral("MRowID"));
    Form_Find = dialog;
    connect(dialog, &QObject::destroyed, [dialog] {
        if (Form_Find == dialog)
            Form_Find = nullptr;
    });
    ui::execModal(*dialog);
}

// Remembers what the cell held on entry. With no field selected the earlier value stays.
void TForm_EditFieldTable::FieldTable_DBGridColEnter()
{
    if (const db::Field *field = FieldTable_DBGrid->SelectedField())
        EnteredValue = field->value();
}

void TForm_EditFieldTable::FieldTable_DBGridRowChange() { CalcCurrentRow(); }

// Takes the focus off the grid before the current row is calculated, and sets the commands last,
// just before the menu shows.
void TForm_EditFieldTable::PopupMenu1Popup()
{
    Button2->setFocus();
    FieldTable_DBGrid->viewport()->update();
    CalcCurrentRow();
    enableCommands();
}

void TForm_EditFieldTable::FieldTable_DBGridFixTitleClick()
{
    Button2->setFocus();
    if (!FieldTable_ADOXQuery || !FieldTable_ADOXQuery->isActive())
        return;
    // Multi-selection has to be on before the rows are marked, as a click into a cell switches it
    // off.
    FieldTable_DBGrid->SetOptions(editingOptions | dgMultiSelect);
    forEachRow([this](int) { FieldTable_DBGrid->SelectedRecords().SetCurrentRowSelected(true); });
}

void TForm_EditFieldTable::FieldTable_DBGridFixColClick()
{
    FieldTable_DBGrid->SetOptions(editingOptions | dgMultiSelect);
    Button1->setFocus();
}

// A click into a cell returns the grid to plain editing; clicks on the fixed title or fixed column
// bring multi-selection back.
void TForm_EditFieldTable::FieldTable_DBGridSelectCellClick() { FieldTable_DBGrid->SetOptions(editingOptions); }

void TForm_EditFieldTable::Button1Click()
{
    Unit_Initialize::OperationMode = 5;
    if (!FieldTable_DBGrid->Modified() || readOnly)
        return;
    saveAndClose();
}

// Returns false only when the store refuses the batch. Answering No also closes the dialog as
// accepted, but without writing the pending changes.
bool TForm_EditFieldTable::saveAndClose()
{
    Unit_Initialize::OperationMode = 5;
    // With automatic calculation checked, the row being edited is calculated before the question,
    // so its results are part of what is saved.
    if (mainWindow->CurrentMemoTable_Calc->isChecked())
        CalcCurrentRow();
    const ui::Button answer =
        ui::showMessage(QStringLiteral("是否保存字段表“") + FieldTableName + QStringLiteral("”的数据？"),
                        QStringLiteral("存盘提示"), ui::Icon::Question, ui::Button::Yes | ui::Button::No);
    // A refused write keeps the editor open with its changes.
    if (answer == ui::Button::Yes && !FieldTable_ADOXQuery->UpdateBatch())
        return false;
    closeAs(QDialog::Accepted);
    return true;
}

// Drops the pending changes without asking, since closeAs raises the flag that reject tests.
void TForm_EditFieldTable::Button2Click()
{
    Unit_Initialize::OperationMode = 0;
    closeAs(QDialog::Rejected);
}

// The flag stays up while done() runs, so a reject() reached during closing goes straight through
// and does not ask about saving again.
void TForm_EditFieldTable::closeAs(int result)
{
    closing = true;
    done(result);
    closing = false;
}

// A read-only or unmodified editor closes at once. Otherwise saveAndClose decides, and after a
// refused write the dialog simply stays open.
void TForm_EditFieldTable::reject()
{
    // The frame's close box and Esc: changes are not dropped unasked.
    if (!closing && !readOnly && FieldTable_DBGrid->Modified() && FieldTable_ADOXQuery) {
        ui::runCommand([this] { saveAndClose(); });
        return;
    }
    QDialog::reject();
}
