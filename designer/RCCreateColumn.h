// The dialog that lists the data fields a new report gets columns for, in
// an order the user may change and without the entries the user removes.
#pragma once

#include <QDialog>

class QListWidget;

class TForm_CreateColumn : public QDialog {
    Q_OBJECT
public:
    explicit TForm_CreateColumn(QWidget *owner = nullptr);

    // With no entry selected these do nothing.
    void Up_ButtonClick();
    void Down_ButtonClick();
    void Delete_ButtonClick();
    QStringList entries() const;

    QListWidget *Field_ListBox = nullptr;

private:
    void swapWith(int offset);
};
