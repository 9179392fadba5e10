// The summary dialog's report: its papers, columns, the report built on the
// main window's hidden sheet, recorded in the system, and its preview.
#include "shell/formulas/Unit_SumSetup.h"

#include "designer/CollectReport.h"
#include "designer/ReplaceReportFile.h"
#include "designer/Unit_SumFieldSort.h"
#include "platform/text/AsciiCase.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"
#include "report/RCPrinterInfo.h"
#include "report/RCVar.h"
#include "shell/UNIT_Tablinum.h"
#include "shell/tables/OpenSystemFile.h"
#include "store/ReportRecords.h"
#include "store/TIM.h"
#include "store/Unit_Initialize.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Turns the dialog's choices into a printed report of the summary table and lets the user preview
// it. Checked columns pass through GetReportFields into ReportFields and ReportWidths, two
// parallel lists that CreateCollectReport turns into the layout built on the sheet. That step
// opens the summary table by name, so the table must already be written. recordReport then saves
// the sheet and remembers file and summary for PrintPreview_ButtonClick. The query and the sheet
// belong to the main window, which is why closing the dialog renews the report query.
constexpr int a4 = 9;

// Sum is the fallback: it is returned whenever none of the other three buttons is checked.
collectreport::Statistic statisticOf(const TForm_SumSetup &setup)
{
    using collectreport::Statistic;
    return setup.Avg_RadioButton->isChecked()   ? Statistic::Avg
           : setup.Min_RadioButton->isChecked() ? Statistic::Min
           : setup.Max_RadioButton->isChecked() ? Statistic::Max
                                                : Statistic::Sum;
}

} // namespace

void TForm_SumSetup::Paper_Initialize()
{
    // Both lists are emptied before the printer test, so without a printer no paper of an earlier
    // one stays selectable.
    Papers.clear();
    Paper_ComboBox->clear();
    if (!RCReport::PrinterInstalled())
        return;
    const report::PrinterCatalogue &printers = report::printerCatalogue();
    Papers = printers.describe(printers.currentPrinter()).papers;
    // Cut before the combo box is filled, because a combo box index is used directly as an index
    // into Papers.
    if (Papers.size() > size_t(RCVar::PaperTableSize))
        Papers.resize(size_t(RCVar::PaperTableSize));
    for (const report::PaperEntry &paper : Papers)
        Paper_ComboBox->addItem(paper.name);
    const auto found =
        std::find_if(Papers.begin(), Papers.end(), [](const report::PaperEntry &paper) { return paper.code == a4; });
    if (found != Papers.end())
        Paper_ComboBox->setCurrentIndex(int(found - Papers.begin()));
}

// An own field wins over a matched field shown under the same name. OwnFields is searched with the
// lower-cased name, so its entries must be in lower case. A column found in neither list is looked
// up in the current table.
int TForm_SumSetup::fieldWidth(const QString &column) const
{
    using namespace Unit_Initialize;
    int table = CurTableNumber;
    if (!OwnFields.contains(text::asciiLower(column)))
        for (const collect::MatchField &match : MatchFields)
            if (text::equalsIgnoringAsciiCase(match.shownField, column)) {
                table = match.matchTable;
                break;
            }
    return IM->GetFieldWidth(DataConnStr, CurSystemNumber, table,
                             IM->GetFieldNumber(DataConnStr, CurSystemNumber, table, column));
}

void TForm_SumSetup::GetReportFields()
{
    // Without grouping the checked group fields are left out, though their check marks remain.
    QStringList checked;
    if (Group_RadioButton->isChecked())
        checked << CheckedTexts(*Group_CheckListBox);
    checked << CheckedTexts(*Sum_CheckListBox);
    // Adjusted columns first, in their order and width, while still checked.
    QStringList fields, widths;
    // With C, A, B adjusted and A now unchecked, C and B stay in that order; a newly checked D
    // follows them with its width from fieldWidth.
    for (int i = 0; i < adjustedFields.size(); ++i)
        if (checked.contains(adjustedFields.at(i))) {
            fields << adjustedFields.at(i);
            widths << adjustedWidths.value(i);
        }
    // Writing the shortened lists back makes a column found unchecked here lose its adjusted place
    // and width, even if it is checked again later.
    adjustedFields = fields;
    adjustedWidths = widths;
    // The test also keeps a field checked in both lists from becoming two columns.
    for (const QString &field : checked)
        if (!fields.contains(field)) {
            fields << field;
            widths << QString::number(fieldWidth(field));
        }
    ReportFields = fields;
    ReportWidths = widths;
}

void TForm_SumSetup::openSummaryQuery(const QString &queryName, const QString &summary)
{
    db::Query &query = *window.Main_ADOQuery;
    query.close();
    query.setName(queryName);
    query.setConnectionString(Unit_Initialize::DbfConnStr);
    query.setSQL(QStringLiteral("select * from `") + summary + u'`');
    query.open();
}

void TForm_SumSetup::CreateCollectReport()
{
    using namespace Unit_Initialize;
    GetReportFields();
    TRCReportControl &sheet = *window.RCReportControl1;
    const int paper = Paper_ComboBox->currentIndex();
    // An empty paper list gives index -1, and the page is then set up with a null paper.
    collectreport::SetupReportPage(sheet, paper >= 0 && size_t(paper) < Papers.size() ? &Papers[size_t(paper)] : nullptr,
                                   Landscape_CheckBox->isChecked());
    // Must be open before the layout is made, which takes its field count from this query.
    openSummaryQuery(QStringLiteral("Main_ADOQuery"), CollectName_Edit->text());
    const db::Query &summary = *window.Main_ADOQuery;
    collectreport::CollectReport layout{CurSystemName, {}, statisticOf(*this), summary.fieldCount()};
    for (int i = 0; i < ReportFields.size(); ++i)
        layout.columns.push_back({ReportFields.at(i), ReportWidths.at(i).toInt(),
                                  Group_RadioButton->isChecked() && GroupOrder.contains(ReportFields.at(i))});
    const report::PrinterCatalogue &printers = report::printerCatalogue();
    const int resolution = printers.describe(printers.currentPrinter()).resolution;
    collectreport::BuildCollectReport(sheet, layout, window.Main_ADOQuery.get(), collectreport::CharWidth(resolution));
    // A refused or failed recording leaves the button as it was, so a report recorded earlier in
    // this dialog can still be previewed.
    if (recordReport(sheet))
        PrintPreview_Button->setEnabled(true);
}

bool TForm_SumSetup::recordReport(TRCReportControl &sheet)
{
    using namespace Unit_Initialize;
    // The report is tied to the summary's Collect row; an id of 0 ends the recording before the
    // user is asked anything.
    const int collectId = IM->GetCollectTableID(DataConnStr, CollectName_Edit->text(), CurSystemNumber);
    if (collectId == 0)
        return false;
    const QString name = ReportName_Edit->text();
    const QString path = ReportRecords::ReportFile(CurSystemPath, name);
    // Asked before RecordReport runs, so a refusal leaves the existing file untouched.
    if (!designer::mayReplaceReportFile(path))
        return false;
    ReportRecords::ReportOwner owner;
    owner.tableNumber = CurTableNumber;
    owner.collectId = collectId;
    // The saving is handed over as a callback that receives the target path. An empty result means
    // success, other text is shown as the warning.
    const QString problem =
        ReportRecords::RecordReport(DataConnStr, CurSystemPath, CurSystemNumber, name, owner,
                                    [&sheet](const QString &target) { sheet.SaveToFile(target); });
    if (!problem.isEmpty()) {
        ui::showWarning(problem);
        return false;
    }
    RewriteOpenSystemFile(TForm_Tablinum::GetFileVersionString());
    // Kept apart from the edit boxes, so names typed afterwards do not change what the preview
    // opens.
    previewFile = path;
    previewSummary = CollectName_Edit->text();
    return true;
}

void TForm_SumSetup::PrintPreview_ButtonClick()
{
    openSummaryQuery(QStringLiteral("Main_AdoQuery"), previewSummary);
    window.RCReport1->ReportControl = window.RCReportControl1;
    window.RCReport1->LoadFromFile(previewFile);
    window.RCReport1->Preview();
}

void TForm_SumSetup::Adujst_ButtonClick()
{
    // Brings the columns up to date with the check marks before they are offered for sorting.
    GetReportFields();
    if (ReportFields.isEmpty())
        return;
    TForm_SumFieldSort columns(this, ReportFields, ReportWidths);
    if (ui::execModal(columns) != QDialog::Accepted)
        return;
    // The adjusted copies must be set too: GetReportFields rebuilds ReportFields from them and
    // would otherwise return to the check list order.
    ReportFields = adjustedFields = columns.Fields();
    ReportWidths = adjustedWidths = columns.Widths();
}

// accept and reject both end in done, so the query is renewed whichever way the dialog closes.
void TForm_SumSetup::done(int result)
{
    window.RenewReportQuery();
    OpeningDialog::done(result);
}
