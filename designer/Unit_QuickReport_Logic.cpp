// The quick-report dialog's initialisation, field grid, paper list, option
// dependencies and condition builder.
#include "designer/Unit_QuickReport.h"

#include "TnGrid/TnStringGrid.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/ui/MessageBox.h"
#include "store/TIM.h"
#include "store/Unit_Initialize.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Fills the quick-report dialog once and then keeps its controls consistent while the user works.
// Initialize collects the source's fields into sourceRows, which feeds both the condition's field
// list and the grid, and loads papers, fonts and date formats before the dependent controls are
// refreshed. The handlers then react to single changes. The condition lives twice, as text in
// Memo1 and as pieces in condition, so Append_ButtonClick and Modify_ButtonClick change both
// together.
constexpr int checkColumn = 1;
// Moving a column also means changing CollectPrintedFields and PrintedFieldCount, which address
// the same columns by plain numbers.
constexpr int widthColumn = 3;
constexpr int statisticsColumn = 4;

bool isNumeric(db::FieldKind kind)
{
    using db::FieldKind;
    return kind == FieldKind::SmallInt || kind == FieldKind::Integer || kind == FieldKind::Float ||
           kind == FieldKind::Currency || kind == FieldKind::BCD;
}

void errorBox(const QString &text)
{
    ui::showMessage(text, QStringLiteral("警告信息"), ui::Icon::Error, ui::Button::Ok);
}

} // namespace

void TForm_QuickReport::Initialize()
{
    // std::exchange sets the flag and returns its old value, so a second call leaves here and does
    // not add the list entries twice.
    if (std::exchange(initialised, true))
        return;
    using namespace Unit_Initialize;
    sourceRows.clear();
    if (context.source == quickreport::SourceKind::DataTable) {
        const db::Connection store(DataConnStr);
        const db::ResultSet fields =
            store.query(QStringLiteral("select FieldNumber, Field_Name, Field_width from TableField where "
                                       "SystemNumber = ? and TableNumber = ? order by FieldOrder"),
                        {qint64(CurSystemNumber), qint64(context.sourceID)});
        for (const std::vector<db::Value> &field : fields.rows) {
            sourceRows.append({field.at(1).toString(), context.sourceName, field.at(2).toInt()});
            // A field with a match in TableInput brings a second row right behind its own, with
            // the matched field's name and width. Both rows name the source table. Only the first
            // match is used.
            const db::ResultSet match = store.query(
                QStringLiteral("select MatchTID, MatchFID from TableInput where SystemNumber = ? and "
                               "TableNumber = ? and FieldNumber = ? and IsMatch = True"),
                {qint64(CurSystemNumber), qint64(context.sourceID), field.at(0)});
            if (match.rows.empty())
                continue;
            const int table = match.rows.front().at(0).toInt();
            const int number = match.rows.front().at(1).toInt();
            sourceRows.append({IM->GetFieldName(DataConnStr, CurSystemNumber, table, number), context.sourceName,
                               IM->GetFieldWidth(DataConnStr, CurSystemNumber, table, number)});
        }
    } else {
        for (const db::ColumnInfo &column : db::Connection(DbfConnStr).columns(context.sourceName))
            sourceRows.append({column.name, context.sourceName, 10});
    }
    for (const GridRow &row : sourceRows)
        Field_ComboBox->addItem(row.name);

    LoadPaperList();
    QStringList fonts = {QStringLiteral("宋体"), QStringLiteral("新宋体"), QStringLiteral("楷体"),
                         QStringLiteral("黑体")};
    for (const QString &family : QFontDatabase::families())
        if (!fonts.contains(family))
            fonts << family;
    HeaderFont_ComboBox->addItems(fonts);
    GridFont_ComboBox->addItems(fonts);
    Date_ComboBox->addItems({QStringLiteral("YYYY年MM月dd日"), QStringLiteral("YYYY年MM月"), QStringLiteral("YYYY年"),
                             QStringLiteral("YYYY-MM-dd"), QStringLiteral("YYYY-MM")});
    Date_DateTimePicker->setDate(QDate::currentDate());
    FillFieldGrid();
    Connect_ComboBox->addItems({QStringLiteral("_并且_"), QStringLiteral("_或者_")});
    Queto_ComboBox->addItems({QStringLiteral("("), QStringLiteral(")"), QStringLiteral("\"")});
    Modify_ButtonClick();
    if (context.gridQuery)
        for (int i = 0; i < context.gridQuery->fieldCount(); ++i) {
            const QString name = context.gridQuery->field(i).name();
            // Grouping is offered for the fields of the main window's query; its rowid is left out
            // whatever its letter case.
            if (name.toLower() != QStringLiteral("rowid"))
                GroupFieldName_ComboBox->addItem(name);
        }
    // No field is preselected, so choosing to group without picking one is refused by CheckInput.
    GroupFieldName_ComboBox->setCurrentIndex(-1);
    Field_ComboBoxChange();
    ApplyOptionStates();
}

// The kind comes from the main window's query. A field missing there, or no query at all, counts
// as Other.
quickreport::ValueKind TForm_QuickReport::kindOf(const QString &field) const
{
    const db::Field *found = context.gridQuery ? context.gridQuery->findField(field) : nullptr;
    return found ? quickreport::valueKindOf(found->kind()) : quickreport::ValueKind::Other;
}

void TForm_QuickReport::FillFieldGrid()
{
    TTnStringGrid &grid = *ReportAdjust_StringGrid;
    grid.SetColCount(5);
    // One row more than there are fields, for the titles: sourceRows[i] goes to grid row i + 1, so
    // three fields make four rows.
    grid.SetRowCount(int(sourceRows.size()) + 1);
    grid.SetFixedRows(1);
    grid.SetFixedCols(0);
    grid.SetDefaultColWidth(80);
    grid.SetDefaultRowHeight(16);
    const QStringList titles = {QStringLiteral("字段名称"), QStringLiteral("是否打印"), QStringLiteral("数据库名称"),
                                QStringLiteral("字段宽度"), QStringLiteral("打印页统计")};
    for (int column = 0; column < titles.size(); ++column) {
        grid.SetCells(column, 0, titles[column]);
        grid.Columns()->GetItem(column)->SetReadOnly(true);
    }
    TTnColumn &checks = *grid.Columns()->GetItem(checkColumn);
    TTnColumn &statistics = *grid.Columns()->GetItem(statisticsColumn);
    checks.SetCheckBox(1);
    statistics.SetCheckBox(1);
    TTnColumn &widths = *grid.Columns()->GetItem(widthColumn);
    widths.SetUpDown(1);
    widths.UpDown()->Min = 1;
    widths.UpDown()->Max = 100;
    for (int i = 0; i < sourceRows.size(); ++i) {
        const int row = i + 1;
        grid.SetCells(0, row, sourceRows[i].name);
        grid.SetCells(checkColumn, row, QStringLiteral("打印"));
        grid.SetCells(2, row, sourceRows[i].table);
        grid.SetCells(widthColumn, row, QString::number(sourceRows[i].width));
        checks.Checks()->SetChecked(row, true);
        // A field that is not numeric, or not found in the main window's query, starts unticked
        // for statistics and its box is disabled.
        const db::Field *field = context.gridQuery ? context.gridQuery->findField(sourceRows[i].name) : nullptr;
        const bool numeric = field && isNumeric(field->kind());
        grid.SetCells(statisticsColumn, row, numeric ? QStringLiteral("打印") : QString());
        statistics.Checks()->SetChecked(row, numeric);
        statistics.Checks()->SetEnabled(row, numeric);
    }
    SelectAll_CheckBox->setChecked(true);
    grid.update();
}

// The list stays empty without a current printer, or when it offers fewer than two papers;
// CheckInput then wants a size in the edits, as for 自定义.
void TForm_QuickReport::LoadPaperList()
{
    Paper_ComboBox->clear();
    papers.clear();
    const report::PrinterCatalogue &catalogue = report::printerCatalogue();
    const QString printer = catalogue.currentPrinter();
    if (printer.isEmpty())
        return;
    const std::vector<report::PaperEntry> offered = catalogue.describe(printer).papers;
    if (offered.size() < 2)
        return;
    // The driver's first paper is not offered, as the list always did.
    for (std::size_t i = 1; i < offered.size(); ++i) {
        // papers and the combo box grow together, so an index means the same paper in both:
        // offered[1] becomes entry 0. With four offered papers, entries 0 to 2 are papers and 3,
        // equal to papers.size(), is 自定义.
        papers.append(offered[i]);
        Paper_ComboBox->addItem(offered[i].name);
    }
    Paper_ComboBox->addItem(QStringLiteral("自定义"));
    const auto a4 = std::find_if(papers.begin(), papers.end(), [](const report::PaperEntry &p) { return p.code == 9; });
    Paper_ComboBox->setCurrentIndex(a4 == papers.end() ? -1 : int(a4 - papers.begin()));
    Paper_ComboBoxClick();
}

// The edits show the page as it lies, so a 210 x 297 paper reads 297 x 210 while landscape is
// ticked. 自定义 empties them for typing.
void TForm_QuickReport::Paper_ComboBoxClick()
{
    const int index = Paper_ComboBox->currentIndex();
    if (index < 0 || index >= papers.size()) {
        PaperWidth_MaskEdit->clear();
        Paperheight_MaskEdit->clear();
        return;
    }
    QSizeF size = papers[index].sizeMM;
    if (Orientation_CheckBox->isChecked())
        size.transpose();
    PaperWidth_MaskEdit->setText(QString::number(size.width()));
    Paperheight_MaskEdit->setText(QString::number(size.height()));
}

// Exchanging the texts turns a typed size as well as a listed one, with no need to look up the
// paper. It must run once per change of the box, since a second run turns the size back.
void TForm_QuickReport::Orientation_CheckBoxClick()
{
    const QString width = PaperWidth_MaskEdit->text();
    PaperWidth_MaskEdit->setText(Paperheight_MaskEdit->text());
    Paperheight_MaskEdit->setText(width);
}

// Derives the enabled states from the radio buttons and check boxes alone, so it can be called
// after any change; ticks in disabled controls stay as they are.
void TForm_QuickReport::ApplyOptionStates()
{
    Date_DateTimePicker->setEnabled(SelectDate_CheckBox->isChecked());
    Group_GroupBox->setEnabled(Group_RadioButton->isChecked());
    SNRestNewGroup_CheckBox->setEnabled(SNAuto_CheckBox->isChecked() && Group_RadioButton->isChecked());
    Piece_CheckBox->setEnabled(Piece_RadioButton->isChecked());
    Collect_GroupBox->setEnabled(Grid_RadioButton->isChecked() || Piece_CheckBox->isChecked());
    const bool fieldMode = addField_RadioButton->isChecked();
    for (QWidget *part : std::initializer_list<QWidget *>{Field_ComboBox, Condition_ComboBox, Connect_ComboBox,
                                                          Content_MaskEdit, Content_ComboBox})
        part->setEnabled(fieldMode);
    Queto_ComboBox->setEnabled(!fieldMode);
}

void TForm_QuickReport::swapRows(int row, int other)
{
    TTnStringGrid &grid = *ReportAdjust_StringGrid;
    for (int column : {0, 2, widthColumn}) {
        const QString text = grid.GetCells(column, row);
        grid.SetCells(column, row, grid.GetCells(column, other));
        grid.SetCells(column, other, text);
    }
    // The selection follows the moved field, so repeated clicks carry it on.
    grid.SetRow(other);
}

void TForm_QuickReport::Up_BitBtnClick()
{
    const int row = ReportAdjust_StringGrid->Row();
    // Row 1 is the topmost field; moving it up would exchange it with the titles.
    if (row > 1)
        swapRows(row, row - 1);
}

void TForm_QuickReport::Down_BitBtnClick()
{
    const int row = ReportAdjust_StringGrid->Row();
    if (row >= 1 && row < ReportAdjust_StringGrid->RowCount() - 1)
        swapRows(row, row + 1);
}

void TForm_QuickReport::SelectAll_CheckBoxClick()
{
    TTnCheckBox &checks = *ReportAdjust_StringGrid->Columns()->GetItem(checkColumn)->Checks();
    for (int row = 1; row < ReportAdjust_StringGrid->RowCount(); ++row)
        checks.SetChecked(row, SelectAll_CheckBox->isChecked());
    ReportAdjust_StringGrid->update();
}

void TForm_QuickReport::Field_ComboBoxChange()
{
    const quickreport::ValueKind kind = kindOf(Field_ComboBox->currentText());
    // A logical field is answered from a list of 真 and 假, other kinds by typing, so one of the two
    // controls is shown and the other hidden.
    const bool logical = kind == quickreport::ValueKind::Logical;
    Content_ComboBox->setVisible(logical);
    Content_MaskEdit->setVisible(!logical);
    if (logical) {
        Content_ComboBox->clear();
        Content_ComboBox->addItems({QStringLiteral("真"), QStringLiteral("假")});
    }
    // The mask is set before the text, so today's date goes into its digit places; for other kinds
    // the mask is removed and the edit emptied.
    Content_MaskEdit->setInputMask(kind == quickreport::ValueKind::Date ? QStringLiteral("9999-99-99;_") : QString());
    Content_MaskEdit->setText(kind == quickreport::ValueKind::Date
                                  ? QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))
                                  : QString());
    Condition_ComboBox->clear();
    Condition_ComboBox->addItems(quickreport::operatorsFor(kind));
}

void TForm_QuickReport::Append_ButtonClick()
{
    // The memo always shows the whole stored condition, so pieces go to its end.
    QTextCursor end = Memo1->textCursor();
    end.movePosition(QTextCursor::End);
    Memo1->setTextCursor(end);
    const QString memo = Memo1->toPlainText();
    const QString value = Content_MaskEdit->text();
    if (AddQueto_RadioButton->isChecked()) {
        const QString symbol = Queto_ComboBox->currentText();
        // The symbol is tested against the end of the memo, where it will go; a misfit leaves memo
        // and condition untouched.
        if (!quickreport::symbolFits(memo, int(memo.size()), symbol)) {
            errorBox(QStringLiteral("查询表达式错误，请检查！"));
            return;
        }
        condition.appendSymbol(symbol, value);
        Memo1->insertPlainText(symbol);
        Memo1->setFocus();
        return;
    }
    const QString field = Field_ComboBox->currentText();
    const quickreport::ValueKind kind = kindOf(field);
    const bool logical = kind == quickreport::ValueKind::Logical;
    const QString entered = logical ? Content_ComboBox->currentText() : value;
    const QString problem = quickreport::valueProblem(kind, entered);
    if (!problem.isEmpty()) {
        errorBox(problem);
        return;
    }
    // appendExpression stores the piece and returns the text to show. memo was read before the
    // insertion, so its being empty marks the first piece.
    Memo1->insertPlainText(condition.appendExpression(kind, field, Condition_ComboBox->currentText(),
                                                      Connect_ComboBox->currentText(), entered, memo.isEmpty()));
}

// Both must be cleared: Append_ButtonClick tests new symbols against the memo, while CheckInput
// and the preview read condition.
void TForm_QuickReport::Modify_ButtonClick()
{
    Memo1->clear();
    condition.clear();
}
