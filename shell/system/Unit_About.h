// The about box of the help menu: the program's emblem, its name, its
// purpose and the version of the program file.
//
// Promises: each showing sets FileVer_Label to "版本号：" followed by the
// version text the opener gave (the main window's reading of the program
// file, 1.03 for version 1.0.3.0). 确定 closes the box.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

class TForm_About : public QDialog {
    Q_OBJECT

public:
    TForm_About(QWidget *parent, const QString &fileVersionText);

    void FormActivate();

    QLabel *Emblem_Image;
    QLabel *Title_Label;
    QLabel *Purpose_Label;
    QLabel *FileVer_Label;
    QPushButton *Ok_Button;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString fileVersionText;
};

extern TForm_About *Form_About;
