// The insert-field dialog. The data set entries carry component names, which
// two data sets may share; the master wins then, as it comes first.
#include "designer/RCInsertField.h"

#include "designer/RCDialogParts.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "report/RCVar.h"

#include <QListWidget>

// Offers the fields of up to two data sets held in RCVar. ListDataSets must be called before
// showing, as the constructor leaves both lists empty; it records the names that
// DataSet_ListBoxClick later compares with the clicked entry to find the data set again.
TForm_InsertField::TForm_InsertField(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("Form_InsertField"));
    setWindowTitle(QStringLiteral("插入数据字段"));
    DataSet_ListBox = designer::singleChoiceList(this, QStringLiteral("DataSet_ListBox"));
    SourceField_ListBox = designer::singleChoiceList(this, QStringLiteral("SourceField_ListBox"));
    designer::layOutChoices(*this, {DataSet_ListBox, SourceField_ListBox});
    connect(DataSet_ListBox, &QListWidget::itemClicked, this, &TForm_InsertField::DataSet_ListBoxClick);
}

void TForm_InsertField::ListDataSets()
{
    RCVar::MasterDataSetName = RCVar::MasterDataSet ? RCVar::MasterDataSet->name() : QString();
    RCVar::DetailDataSetName = RCVar::DetailDataSet ? RCVar::DetailDataSet->name() : QString();
    DataSet_ListBox->clear();
    if (RCVar::MasterDataSet)
        DataSet_ListBox->addItem(RCVar::MasterDataSetName);
    if (RCVar::DetailDataSet)
        DataSet_ListBox->addItem(RCVar::DetailDataSetName);
    // With no data set the list is empty, no entry becomes current, and the call below returns
    // without touching the fields.
    DataSet_ListBox->setCurrentRow(0);
    // Called directly because itemClicked is sent for mouse clicks, not for a row selected from
    // code.
    DataSet_ListBoxClick();
}

void TForm_InsertField::DataSet_ListBoxClick()
{
    const QListWidgetItem *entry = DataSet_ListBox->currentItem();
    if (!entry)
        return;
    const db::DataSet *source = nullptr;
    if (RCVar::MasterDataSet && entry->text() == RCVar::MasterDataSetName)
        source = RCVar::MasterDataSet;
    else if (RCVar::DetailDataSet && entry->text() == RCVar::DetailDataSetName)
        source = RCVar::DetailDataSet;
    if (!source)
        return;
    // Cleared only once a source is known, so a failed lookup keeps the fields shown before.
    SourceField_ListBox->clear();
    for (int i = 0; i < source->fieldCount(); ++i)
        SourceField_ListBox->addItem(source->field(i).name());
    SourceField_ListBox->setCurrentRow(0);
}

void TForm_InsertField::done(int result)
{
    QDialog::done(result);
    deleteLater();
}
