// The export dialog: the workbook file, one worksheet per page or all pages
// in one, and the pages to export.
//
// OK closes the dialog only with a file name ending in ".xls" (any letter
// case) and, for chosen pages, a last page not before the first; otherwise
// a box says what is wrong and the dialog stays open. The browse button
// asks through ui::chooseSaveFile.
#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;

class TForm_ExportExcel : public QDialog {
    Q_OBJECT
public:
    explicit TForm_ExportExcel(QWidget *owner = nullptr);

    void BitBtn1Click();
    void SpeedButton1Click();

    QLineEdit *FileEd = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QCheckBox *OpenExcel = nullptr;
    QCheckBox *MultSheet = nullptr;
    QRadioButton *RB1 = nullptr;
    QRadioButton *RB2 = nullptr;
    QSpinBox *UpDown1 = nullptr;
    QSpinBox *UpDown2 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
};

namespace designer {

// The refusal OK gives for these entries, empty when they may be exported.
QString exportEntryError(const QString &fileName, bool chosenPages, int firstPage, int lastPage);

} // namespace designer
