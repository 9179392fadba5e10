// The memo viewer that a double click on a memo cell opens: the field's
// text in a memo that fills the window, captioned with the field's name.
//
// Promises: the window edits the field it is given. What the user changed
// is written into the field when the window closes (which puts the data
// set into edit state as any write does); a text left as it was, or a data
// set without rows, writes nothing, so only looking at a memo never marks a
// row changed (Wrote() tells the caller whether it did). A field that
// refuses writes is shown read-only. The field must outlive the
// showing; the caller owns the window.
#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace db {
class Field;
}

class TForm_DisplayMemo : public QDialog {
    Q_OBJECT

public:
    explicit TForm_DisplayMemo(QWidget *parent = nullptr);

    void ShowField(db::Field &field);
    db::Field *Field() const { return field; }
    // The window wrote a changed text into the field.
    bool Wrote() const { return wrote; }
    // Closing writes the changed text first; a refused write is reported
    // in the error box and the window closes all the same.
    void done(int result) override;

    QPlainTextEdit *Main_DBMemo;

private:
    db::Field *field = nullptr;
    QString shown;
    bool wrote = false;
};

extern TForm_DisplayMemo *Form_DisplayMemo;
