// The dialog in which the user picks a report variable; the caller fills
// its list and reads the chosen entry.
#pragma once

#include <QDialog>

class QListWidget;

class TForm_SystemVar : public QDialog {
    Q_OBJECT
public:
    explicit TForm_SystemVar(QWidget *owner = nullptr);

    QListWidget *SystemVar_ListBox = nullptr;
};
