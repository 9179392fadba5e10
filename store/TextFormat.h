// The separator window of the copier's text transfer: "文本格式" asks which
// character stands between the values of a line.
#pragma once

#include <QDialog>

class QGroupBox;
class QPushButton;
class QRadioButton;

class TFrmTextFormat : public QDialog {
    Q_OBJECT

public:
    explicit TFrmTextFormat(QWidget *parent = nullptr);

    // The character the checked button stands for: tab (9), space (32) or comma (44).
    char separator() const;

    QGroupBox *GroupBox1;
    QRadioButton *Tab_RadioButton;
    QRadioButton *Space_RadioButton;
    QRadioButton *Comma_RadioButton;
    QPushButton *Ok_Button;
    QPushButton *Cancel_Button;
};
