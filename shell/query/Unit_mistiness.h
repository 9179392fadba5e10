// The fuzzy-query dialog "模糊查询": the rows of the shown table whose text
// (or date digits) in one field contains, or does not contain, a typed text.
//
// Promises: only a text or date field of the current table's own can be
// queried (not a match table's value shown beside a match field); the
// typed text enters the statement as a bound pattern, never as text; the
// result replaces what the grid shows only when its statement ran.
#pragma once

#include "shell/OpeningDialog.h"

#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TForm_Tablinum;

class TForm_mistiness : public OpeningDialog {
    Q_OBJECT

public:
    explicit TForm_mistiness(TForm_Tablinum *owner);

    static inline const QString refusal = QStringLiteral("此字段不能使用“模糊查询”功能！");
    // Whether the field of the window's grid query can be queried here.
    static bool CanQuery(const TForm_Tablinum &window, const QString &fieldName);

    // Fills the field list with the grid's columns (the current one chosen)
    // and the comparisons.
    void FormActivate() override;
    // Runs the query on the chosen field and closes the dialog; a field
    // that cannot be queried gets the refusal and the dialog stays.
    void Button1Click();

    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label3;
    QComboBox *FieldName_ComboBox;
    QComboBox *Condition_ComboBox;
    QLineEdit *Content_Edit;
    QPushButton *Button1;
    QPushButton *Button2;

private:
    TForm_Tablinum &window;
};

extern TForm_mistiness *Form_mistiness;
