// The dialog that asks for the field a report's groups are formed by.
#pragma once

#include <QDialog>

class QComboBox;

class TForm_Group : public QDialog {
    Q_OBJECT
public:
    explicit TForm_Group(QWidget *owner = nullptr);
    // The fields to choose from; the designer fills it and preselects.
    QComboBox *Field_ComboBox = nullptr;
};
