// The dialog in which the user picks a data field to put into a cell: the
// sheet's data sets on the left, the fields of the one clicked on the right.
//
// It lists the data sets RCVar::MasterDataSet and RCVar::DetailDataSet
// name, so the caller sets those first. The dialog frees itself once it is
// closed; the caller reads it right after it returns, before control goes
// back to the event loop, and holds it through a QPointer.
#pragma once

#include <QDialog>

class QListWidget;

class TForm_InsertField : public QDialog {
    Q_OBJECT
public:
    explicit TForm_InsertField(QWidget *owner = nullptr);

    // Lists the master and the detail data set the sheet has by their
    // component names (kept in RCVar for the click below), selects the
    // first and shows its fields.
    void ListDataSets();
    // Shows the fields of the data set whose entry is current, the first
    // one selected; an entry that names neither leaves the fields alone.
    void DataSet_ListBoxClick();
    // Closing, however it happens, frees the dialog once control is back
    // in the event loop.
    void done(int result) override;

    QListWidget *DataSet_ListBox = nullptr;
    QListWidget *SourceField_ListBox = nullptr;
};
