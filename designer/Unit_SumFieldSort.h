// The dialog "汇总字段": the columns of a summary's report in order, each
// with its width in characters. The user moves a column up or down and
// changes its width with the arrows of the width cell, one character at a
// time, never below 1 or above 100; OK hands the columns back top to bottom.
#pragma once

#include <QDialog>
#include <QStringList>

class QPushButton;
class TTnStringGrid;

class TForm_SumFieldSort : public QDialog {
    Q_OBJECT

public:
    // `widths` parallel to `fields`, as decimal texts.
    TForm_SumFieldSort(QWidget *owner, const QStringList &fields, const QStringList &widths);

    void Up_BitBtnClick();
    void Down_BitBtnClick();
    // The grid's data rows, top to bottom.
    QStringList Fields() const;
    QStringList Widths() const;

    TTnStringGrid *Field_StringGrid;
    QPushButton *Up_BitBtn;
    QPushButton *Down_BitBtn;
    QPushButton *Ok_BitBtn;
    QPushButton *Cancel_BitBtn;

private:
    void swapRows(int row, int other);
    QStringList column(int col) const;
};
