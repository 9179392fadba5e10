// The page-setup dialog: paper, orientation and margins. It only collects
// values; the designer fills it and checks and applies what it gives back.
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

class TForm_ReportSetup : public QDialog {
    Q_OBJECT
public:
    explicit TForm_ReportSetup(QWidget *owner = nullptr);

    // Shows the size of paper `index` of RCVar::PaperSizes in millimetres.
    void PaperNames_ComboBoxChange(int index);
    void RB1Click();
    void RB2Click();

    QComboBox *PaperNames_ComboBox = nullptr;
    QLineEdit *Width_Edit = nullptr;
    QLineEdit *Height_Edit = nullptr;
    QCheckBox *AutoPgHeightCBX = nullptr;
    QRadioButton *RB1 = nullptr;
    QRadioButton *RB2 = nullptr;
    QLabel *Portrait_Image = nullptr;
    QLabel *Landscape_Image = nullptr;
    QLineEdit *Top_Edit = nullptr;
    QLineEdit *Bottom_Edit = nullptr;
    QLineEdit *Left_Edit = nullptr;
    QLineEdit *Right_Edit = nullptr;
};
