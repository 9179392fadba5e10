// The date and time format chooser of the condition builders, the summary
// definition and the quick report.
//
// The caller fills DateTime_ListBox (it is empty here), may select a row,
// shows the chooser modally and, on Accepted, reads the selected row and
// derives its own edit mask from it; the masks belong to the callers. The
// chooser itself decides nothing: 确定 accepts and 取消 rejects.
#pragma once

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

class TForm_MaskFormat : public QDialog {
    Q_OBJECT

public:
    explicit TForm_MaskFormat(QWidget *parent = nullptr);

    // The text of the selected row; empty when none is selected.
    QString SelectedFormat() const;

    QLabel *Label1;
    QListWidget *DateTime_ListBox;
    QPushButton *Button1;
    QPushButton *Button2;
};

extern TForm_MaskFormat *Form_MaskFormat;
