// The dialog in which the user picks a statistics function and the field
// it works on; the caller fills both lists and reads both choices.
#pragma once

#include <QDialog>

class QListWidget;

class TForm_SystemFunc : public QDialog {
    Q_OBJECT
public:
    explicit TForm_SystemFunc(QWidget *owner = nullptr);

    QListWidget *SystemFunc_ListBox = nullptr;
    QListWidget *SourceField_ListBox = nullptr;
};
