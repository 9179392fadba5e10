// The sort dialog "设置排序": up to three keys of the current table, each a
// field name (picked or typed) with its direction.
//
// Promises: each key's pair "升序"/"降序" has exactly one box checked,
// whichever box is clicked or set; a new dialog starts with "升序" for every
// key. The dialog reads and writes nothing itself: the sort command fills
// it and takes the keys it gives (SortCommand.h).
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <vector>

class QCheckBox;
class QComboBox;
class QPushButton;

// One key as the dialog shows it.
struct SortKeyChoice {
    QString fieldName;
    bool descending = false;
    friend bool operator==(const SortKeyChoice &, const SortKeyChoice &) = default;
};

class TForm_Sort : public QDialog {
    Q_OBJECT

public:
    explicit TForm_Sort(QWidget *parent = nullptr);

    QComboBox *First_ComboBox;
    QComboBox *Second_ComboBox;
    QComboBox *Third_ComboBox;
    QCheckBox *FirstAsc_CheckBox;
    QCheckBox *FirstDesc_CheckBox;
    QCheckBox *SecondAsc_CheckBox;
    QCheckBox *SecondDesc_CheckBox;
    QCheckBox *ThirdAsc_CheckBox;
    QCheckBox *ThirdDesc_CheckBox;
    QPushButton *BitBtn1;
    QPushButton *BitBtn2;

    // Each keeps its pair exclusive: the partner takes the opposite state.
    void FirstAsc_CheckBoxClick();
    void FirstDesc_CheckBoxClick();
    void SecondAsc_CheckBoxClick();
    void SecondDesc_CheckBoxClick();
    void ThirdAsc_CheckBoxClick();
    void ThirdDesc_CheckBoxClick();

    // Every key box offers these names.
    void setFieldNames(const QStringList &names);
    // Shows a key (0 to 2) with its direction.
    void setKey(int position, const SortKeyChoice &key);
    // The keys whose box holds a name, in order.
    std::vector<SortKeyChoice> chosenKeys() const;

private:
    struct KeyControls {
        QComboBox *names;
        QCheckBox *ascending;
        QCheckBox *descending;
    };
    std::vector<KeyControls> keys() const;
};
