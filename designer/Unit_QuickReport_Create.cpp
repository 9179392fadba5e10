// 创建报表, 打印预览 and 返回 of the quick-report dialog: the checks before
// anything is written, the report built on the main window's sheet, its
// file and ReportName row, and the preview over the rows that meet the
// condition.
#include "designer/Unit_QuickReport.h"

#include "TnGrid/TnStringGrid.h"
#include "designer/ReplaceReportFile.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/ui/MessageBox.h"
#include "report/RCReport.h"
#include "store/ReportRecords.h"
#include "store/TIM.h"
#include "store/Unit_Initialize.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace {

// Turns the choices made in the quick-report dialog into a report file and shows that file with
// data. Creating runs in a fixed order: the checks, the printed fields, the choices, the paper,
// the data set, the column widths, the build and the save. Later steps read what earlier ones left
// in the PrintField lists, the shared sheet and the shared query. The sheet is cleared after
// saving, so the preview loads the report back from lastReportPath, which changes only when a save
// succeeds.
constexpr int customPaper = 255;

bool refuse(const QString &text, QWidget *focus = nullptr)
{
    ui::showMessage(text, QStringLiteral("警告信息"), ui::Icon::Error, ui::Button::Ok);
    if (focus)
        focus->setFocus();
    return false;
}

// Gives 0 for text that is no number and for zero or negative values, so callers need a single
// test: "210" gives 210, while "abc" and "-5" give 0.
double positiveNumber(const QLineEdit &edit)
{
    bool ok = false;
    const double value = edit.text().trimmed().toDouble(&ok);
    return ok && value > 0 ? value : 0;
}

} // namespace

QString TForm_QuickReport::ReportPath() const
{
    return Unit_Initialize::CurSystemPath + u'/' + ReportName_Edit->text() + QStringLiteral(".rcf");
}

int TForm_QuickReport::PrintedFieldCount() const
{
    const TTnCheckBox &checks = *ReportAdjust_StringGrid->Columns()->GetItem(1)->Checks();
    int count = 0;
    for (int row = 1; row < ReportAdjust_StringGrid->RowCount(); ++row)
        count += checks.GetChecked(row) ? 1 : 0;
    return count;
}

// Stops at the first problem, shows it and returns false. CreateReport_ButtonClick calls it before
// it touches the sheet or the query, so a refusal leaves both as they were.
bool TForm_QuickReport::CheckInput()
{
    const QString nameProblem = ReportRecords::ReportNameProblem(ReportName_Edit->text());
    if (!nameProblem.isEmpty())
        return refuse(nameProblem, ReportName_Edit);
    if (Group_RadioButton->isChecked() && GroupFieldName_ComboBox->currentText().trimmed().isEmpty())
        return refuse(QStringLiteral("分组字段不可为空，请检查！"), GroupFieldName_ComboBox);
    if (PrintedFieldCount() == 0)
        return refuse(QStringLiteral("请至少选择一个打印字段！"));
    // The paper's size: the chosen paper's, or the edits' for 自定义.
    const bool custom = Paper_ComboBox->currentIndex() < 0 || Paper_ComboBox->currentIndex() >= papers.size();
    const double width = positiveNumber(*PaperWidth_MaskEdit);
    const double height = positiveNumber(*Paperheight_MaskEdit);
    if (custom && (width <= 0 || height <= 0 || width > 5000 || height > 5000))
        return refuse(QStringLiteral("纸张宽度或高度错误，请检查！"), PaperWidth_MaskEdit);
    // The edits hold the size as the page lies, for listed papers as well, so the margins are
    // compared with the turned page. Margins that use up the whole width are refused too: 100 +
    // 110 on a width of 210 leaves nothing to print on.
    if (width > 0 && height > 0 &&
        (Left_MaskEdit->value() + Right_MaskEdit->value() >= width ||
         Top_MaskEdit->value() + Bottom_MaskEdit->value() >= height))
        return refuse(QStringLiteral("页边距超出纸张范围，请检查！"), Left_MaskEdit);
    QStringList fields;
    for (int i = 0; i < Field_ComboBox->count(); ++i)
        fields << Field_ComboBox->itemText(i);
    const QString conditionProblem = quickreport::conditionProblem(condition.runnable(), fields);
    if (!conditionProblem.isEmpty())
        return refuse(conditionProblem);
    return true;
}

// Rebuilds the four parallel lists from the ticked rows, in grid order, so entry i of each
// describes the same report column. Clearing first keeps a second 创建报表 from adding the fields
// twice.
void TForm_QuickReport::CollectPrintedFields()
{
    PrintFieldNames.clear();
    PrintFieldTables.clear();
    PrintFieldWidths.clear();
    PrintFieldStats.clear();
    TTnStringGrid &grid = *ReportAdjust_StringGrid;
    const TTnCheckBox &printed = *grid.Columns()->GetItem(1)->Checks();
    const TTnCheckBox &statistics = *grid.Columns()->GetItem(4)->Checks();
    for (int row = 1; row < grid.RowCount(); ++row) {
        if (!printed.GetChecked(row))
            continue;
        PrintFieldStats << (statistics.GetChecked(row) ? QStringLiteral("1") : QStringLiteral("0"));
        PrintFieldNames << grid.GetCells(0, row);
        PrintFieldTables << grid.GetCells(2, row);
        PrintFieldWidths << grid.GetCells(3, row);
    }
}

// The fields come from the PrintField lists, not from the grid, so without a call of
// CollectPrintedFields before it the result has old fields or none.
quickreport::ReportChoices TForm_QuickReport::Choices() const
{
    quickreport::ReportChoices c;
    c.gridStyle = Grid_RadioButton->isChecked();
    c.serialColumn = SNAuto_CheckBox->isChecked();
    c.pageNumber = InsertPageNumber_CheckBox->isChecked();
    c.pieceStatistics = Piece_CheckBox->isChecked();
    c.title = Title_Edit->text();
    c.underlineTitle = UnderLine_CheckBox->isChecked();
    c.repeatTitle = RepeatTitle_CheckBox->isChecked();
    c.headerFont = HeaderFont_ComboBox->currentText();
    c.headerSize = HeaderFontsize_Edit->value();
    c.gridFont = GridFont_ComboBox->currentText();
    c.gridSize = GridFontsize_Edit->value();
    c.rowHeightMM = LineHeight_MaskEdit->value();
    c.headerLeft = HeaderLeft_Edit->text();
    c.headerMiddle = HeaderMiddle_Edit->text();
    c.headerRight = HeaderRight_Edit->text();
    c.dateFormat = Date_ComboBox->currentIndex();
    c.fixedDate = SelectDate_CheckBox->isChecked();
    c.date = Date_DateTimePicker->date();
    c.footerLeft = FooterLeft_Edit->text();
    c.footerMiddle = FooterMiddle_Edit->text();
    c.footerRight = FooterRight_Edit->text();
    c.grouping = Group_RadioButton->isChecked();
    c.groupField = GroupFieldName_ComboBox->currentText().trimmed();
    c.newPagePerGroup = NewPageOnNewGruop_CheckBox->isChecked();
    c.serialRestartsPerGroup = SNRestNewGroup_CheckBox->isChecked();
    c.groupCaption = GroupBefore_Edit->text();
    // The index is cast straight to Statistic, so this order must match that enum's values: with
    // Min_RadioButton checked, i is 2. With no button checked the default of ReportChoices stays.
    const QRadioButton *kinds[] = {Sum_RadioButton, Avg_RadioButton, Min_RadioButton, Max_RadioButton};
    for (int i = 0; i < 4; ++i)
        if (kinds[i]->isChecked())
            c.statistic = quickreport::Statistic(i);
    // toInt gives 0 for an empty or unreadable width, which max lifts to 1, so no field gets a
    // width below one.
    for (int i = 0; i < PrintFieldNames.size(); ++i)
        c.fields.push_back({PrintFieldNames[i], std::max(1, PrintFieldWidths[i].toInt()),
                            PrintFieldStats[i] == QStringLiteral("1")});
    return c;
}

void TForm_QuickReport::ApplyPaperSetup(TRCReportControl &sheet) const
{
    // Every listed paper sizes the page from its own size and code; 自定义
    // takes the width and height edits (as the page lies) with code 255.
    TRCPrinterInfo &printer = sheet.PrinterInfo;
    printer.Sheet = &sheet;
    const int index = Paper_ComboBox->currentIndex();
    const bool landscape = Orientation_CheckBox->isChecked();
    printer.Portrait = !landscape;
    // The combo box holds one entry more than papers, 自定义 at the end. Its index equals
    // papers.size() and so takes the else branch, as does -1 for no selection.
    if (index >= 0 && index < papers.size()) {
        const QSizeF size = papers[index].sizeMM;
        // Landscape swaps the listed size here: 210 x 297 becomes 297 wide and 210 high. The other
        // branch takes the edits unswapped, since Orientation_CheckBoxClick has already turned
        // them.
        printer.PageWidthMM = landscape ? size.height() : size.width();
        printer.PageHeightMM = landscape ? size.width() : size.height();
        printer.SetPaper(papers[index].code);
    } else {
        printer.PageWidthMM = positiveNumber(*PaperWidth_MaskEdit);
        printer.PageHeightMM = positiveNumber(*Paperheight_MaskEdit);
        printer.SetPaper(customPaper);
    }
    printer.SetLeftMargin(Left_MaskEdit->value());
    printer.SetRightMargin(Right_MaskEdit->value());
    printer.SetTopMargin(Top_MaskEdit->value());
    printer.SetBottomMargin(Bottom_MaskEdit->value());
    sheet.UpdatePageSize();
}

void TForm_QuickReport::CreateReport_ButtonClick()
{
    if (!CheckInput())
        return;
    // Widths are measured on the printer's canvas; there is none to measure on.
    if (!RCReport::PrinterInstalled()) {
        ui::showMessage(QStringLiteral("未安装打印机"), QStringLiteral("警告"), ui::Icon::Warning, ui::Button::Ok);
        return;
    }
    CollectPrintedFields();
    const quickreport::ReportChoices choices = Choices();
    TRCReportControl &sheet = *context.sheet;
    ApplyPaperSetup(sheet);

    db::Query &query = *context.reportQuery;
    query.close();
    query.setName(QStringLiteral("Main_ADOQuery"));
    query.setConnectionString(Unit_Initialize::DbfConnStr);
    if (context.gridQuery && context.gridQuery->isActive()) {
        query.cloneCursor(*context.gridQuery);
        // Sorting by the group field brings the rows of one group together; CheckInput has made
        // sure that a field is named when grouping is on.
        query.setSort(choices.grouping ? choices.groupField : QString());
        if (!context.gridQuery->filter().isEmpty()) {
            query.setFilter(context.gridQuery->filter());
            query.setFiltered(true);
        }
    }
    sheet.SetMasterDataSet(&query);

    // UsableWidth depends on the paper and the margins, so ApplyPaperSetup has to run before this.
    const quickreport::ColumnWidths widths = quickreport::columnWidths(
        sheet.UsableWidth, quickreport::HalfCharWidth(choices.gridFont, choices.gridSize), choices.serialColumn,
        choices.fields);
    quickreport::buildQuickReport(sheet, choices, widths);
    // The result is kept because the sheet is cleared and the system file written whether or not
    // the save worked. SaveReport writes the sheet's content, so ClearReport must come after it.
    const bool saved = SaveReport();
    sheet.ClearReport();
    if (context.writeSystemFile)
        context.writeSystemFile();
    // After a failed save the earlier path stays, and 打印预览 remains available for that report as
    // long as its file exists.
    if (saved)
        lastReportPath = ReportPath();
    PrintPreview_Button->setEnabled(!lastReportPath.isEmpty() && QFileInfo::exists(lastReportPath));
}

bool TForm_QuickReport::SaveReport()
{
    using namespace Unit_Initialize;
    const QString name = ReportName_Edit->text();
    if (!designer::mayReplaceReportFile(ReportPath()))
        return false;

    std::vector<std::pair<QString, int>> numbers;
    const db::ResultSet fields = db::Connection(DataConnStr)
                                     .query(QStringLiteral("select Field_Name, FieldNumber from TableField where "
                                                           "SystemNumber = ? and TableNumber = ?"),
                                            {qint64(CurSystemNumber), qint64(context.tableNumber)});
    for (const std::vector<db::Value> &field : fields.rows)
        numbers.emplace_back(field.at(0).toString(), field.at(1).toInt());
    ReportRecords::ReportOwner owner;
    owner.tableNumber = context.tableNumber;
    if (context.source == quickreport::SourceKind::CollectTable)
        owner.collectId = context.sourceID;
    if (const QString stored = condition.numberForm(numbers); !stored.isEmpty())
        owner.condition = stored;

    // The file first, then the row: a report that could not be written, or
    // that finds no free position, is not recorded.
    QString problem;
    try {
        // The lambda writes the sheet to the path it is given, so the sheet must still hold the
        // built report here. A database error caught below ends in the same message box as a
        // returned problem.
        problem = ReportRecords::RecordReport(DataConnStr, CurSystemPath, CurSystemNumber, name, owner,
                                              [this](const QString &target) { context.sheet->SaveToFile(target); });
    } catch (const db::Error &error) {
        problem = error.message();
    }
    if (!problem.isEmpty()) {
        ui::showMessage(problem, QStringLiteral("错误"), ui::Icon::Error, ui::Button::Ok);
        return false;
    }
    return true;
}

// Shows the file of lastReportPath, not the dialog's current choices, but with the condition as it
// stands now: a condition changed after 创建报表 changes the rows shown while the layout stays the
// same.
void TForm_QuickReport::PrintPreview_ButtonClick()
{
    using namespace Unit_Initialize;
    db::Query &query = *context.reportQuery;
    query.close();
    query.setName(QStringLiteral("Main_AdoQuery"));
    query.setConnectionString(DbfConnStr);
    const QString where = condition.runnable();
    if (context.source == quickreport::SourceKind::DataTable)
        query.setSQL(IM->BuildTableQuerySql(DataConnStr, context.sourceName, !where.isEmpty(), where));
    else
        query.setSQL(QStringLiteral("Select * from `") + context.sourceName + u'`' +
                     (where.isEmpty() ? QString() : QStringLiteral(" Where ") + where));
    try {
        query.open();
    } catch (const db::Error &) {
        // The preview then shows the report without data.
        query.close();
    }
    context.report->ReportControl = context.sheet;
    context.report->LoadFromFile(lastReportPath);
    context.report->Preview();
}

void TForm_QuickReport::GroupCancel_ButtonClick() { close(); }
