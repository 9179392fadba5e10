// The designer's commands that fill a cell: a data field, a statistics
// function over a numeric field, a report variable, an expression, a
// picture.
//
// Each text goes through TRCReportCell::SetText, so the cell's kind follows
// its text. The field and expression dialogs read the sheet's data sets
// through RCVar, which holds them only while the command that needs them
// runs, so no dialog sees a data set of an earlier document. A picture no
// reader takes ends the command with "图像文件无法读取！" and leaves the cell
// as it was.
#include "designer/LReportDesign.h"

#include "designer/RCDialogParts.h"
#include "designer/RCExpr.h"
#include "designer/RCInsertField.h"
#include "designer/RCSetupSystemVar.h"
#include "designer/RCSystemFunc.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/ModalDialog.h"
#include "report/RCVar.h"

#include <QListWidget>
#include <QPointer>

#include <array>

namespace {

// The sheet's data sets, for the dialogs of one command. They are taken
// back when it ends: a data set cannot tell RCVar that it died.
class PublishedDataSets {
public:
    explicit PublishedDataSets(const TRCReportControl &sheet)
    {
        RCVar::MasterDataSet = sheet.MasterDataSet;
        RCVar::DetailDataSet = sheet.DetailDataSet;
    }
    ~PublishedDataSets()
    {
        RCVar::MasterDataSet = nullptr;
        RCVar::DetailDataSet = nullptr;
    }
    PublishedDataSets(const PublishedDataSets &) = delete;
    PublishedDataSets &operator=(const PublishedDataSets &) = delete;
};

// An open in-place editor would write its own text back over the new one.
void putIntoCurrentCell(TRCReportControl &sheet, const QString &text)
{
    if (!sheet.CurrentCell)
        return;
    sheet.CancelEdit();
    sheet.CurrentCell->SetText(text);
    sheet.UpdateLayout();
    sheet.update();
}

bool isNumeric(db::FieldKind kind)
{
    switch (kind) {
    case db::FieldKind::SmallInt:
    case db::FieldKind::Integer:
    case db::FieldKind::Word:
    case db::FieldKind::Float:
    case db::FieldKind::Currency:
    case db::FieldKind::BCD: return true;
    default: return false;
    }
}

// The statistics functions in the order the dialog lists them, with the
// name each is written with; a record count takes no field.
struct Aggregate {
    const char *caption;
    const char *function;
};
constexpr std::array<Aggregate, 5> aggregates = {
    {{"合计", "Sum"}, {"平均", "Avg"}, {"记录数", "Count"}, {"最大值", "Max"}, {"最小值", "Min"}}};
constexpr int recordCount = 2;

QString aggregateText(int function, const QString &field)
{
    if (function == recordCount)
        return QStringLiteral("Count(()");
    return QString::fromLatin1(aggregates[size_t(function)].function) + QStringLiteral("(#") + field +
           QStringLiteral("#)");
}

const QString pictureFilter = QStringLiteral("Bitmaps (*.bmp *.jpg *.jpeg *.ico);;*.bmp (*.bmp);;*.jpg (*.jpg);;"
                                             "*.jpeg (*.jpeg);;*.ico (*.ico)");

} // namespace

void TForm_LReportDesign::connectContentsCommands()
{
    bindCommand(InsertField1, &TForm_LReportDesign::InsertFieldClick);
    bindCommand(InsertFunction1, &TForm_LReportDesign::InsertFunctionClick);
    bindCommand(InsertVariable1, &TForm_LReportDesign::InsertVariableClick);
    bindCommand(InsertExpr1, &TForm_LReportDesign::InsertExprClick);
    bindCommand(InsertBmp1, &TForm_LReportDesign::InsertBmpClick);
}

void TForm_LReportDesign::InsertFieldClick()
{
    const PublishedDataSets published(*RCReportControl1);
    const QPointer<TForm_InsertField> dialog = new TForm_InsertField(this);
    dialog->ListDataSets();
    if (ui::execModal(*dialog) != QDialog::Accepted || !dialog)
        return;
    const QString field = designer::chosenEntry(*dialog->SourceField_ListBox);
    if (field.isEmpty())
        return;
    RCVar::InsertFieldText = QLatin1Char('#') + field + QLatin1Char('#');
    if (RCReportControl1->CurrentCell) {
        putIntoCurrentCell(*RCReportControl1, RCVar::InsertFieldText);
        RCVar::InsertFieldText.clear();
    }
    ReportItemChange();
}

void TForm_LReportDesign::InsertFunctionClick()
{
    TForm_SystemFunc dialog(this);
    for (const Aggregate &aggregate : aggregates)
        dialog.SystemFunc_ListBox->addItem(QString::fromUtf8(aggregate.caption));
    dialog.SystemFunc_ListBox->setCurrentRow(0);
    // A master-data row sums the details of its record.
    const TRCReportControl &sheet = *RCReportControl1;
    const bool masterRow = sheet.SelectedRow >= 0 && sheet.SelectedRow < sheet.RowCount() &&
                           sheet.GetRow(sheet.SelectedRow)->BandKind == report::MasterDataBand;
    const db::DataSet *source = masterRow ? sheet.DetailDataSet : sheet.MasterDataSet;
    for (int i = 0; source && i < source->fieldCount(); ++i)
        if (isNumeric(source->field(i).kind()))
            dialog.SourceField_ListBox->addItem(source->field(i).name());
    dialog.SourceField_ListBox->setCurrentRow(0);
    if (ui::execModal(dialog) == QDialog::Accepted) {
        const bool chosen = !designer::chosenEntry(*dialog.SystemFunc_ListBox).isEmpty();
        const int function = dialog.SystemFunc_ListBox->currentRow();
        const QString field = designer::chosenEntry(*dialog.SourceField_ListBox);
        if (chosen && (function == recordCount || !field.isEmpty()))
            putIntoCurrentCell(*RCReportControl1, aggregateText(function, field));
    }
    ReportItemChange();
}

void TForm_LReportDesign::InsertVariableClick()
{
    TForm_SystemVar dialog(this);
    TRcVariants &variables = RcVariants();
    for (int i = 0; i < variables.Count(); ++i)
        dialog.SystemVar_ListBox->addItem(variables.GetItem(i).Name);
    if (ui::execModal(dialog) == QDialog::Accepted) {
        const QString name = designer::chosenEntry(*dialog.SystemVar_ListBox);
        if (!name.isEmpty())
            putIntoCurrentCell(*RCReportControl1, name);
    }
    ReportItemChange();
}

void TForm_LReportDesign::InsertExprClick()
{
    const PublishedDataSets published(*RCReportControl1);
    TForm_Expr dialog(this);
    if (ui::execModal(dialog) == QDialog::Accepted)
        putIntoCurrentCell(*RCReportControl1, dialog.expression());
    ReportItemChange();
}

void TForm_LReportDesign::InsertBmpClick()
{
    TRCReportCell *cell = RCReportControl1->CurrentCell;
    if (!cell)
        return;
    const QString path = ui::chooseOpenFile(this, QStringLiteral("插入图像"), QString(), pictureFilter);
    if (path.isEmpty())
        return;
    RCReportControl1->CancelEdit();
    RCReportControl1->InsertPicture(cell, path);
    ReportItemChange();
}
