// A one-line edit that takes the program's edit-mask texts, such as
// "!9999/99/00;1;_" (a date), "!99:00;1;_" (a time) or "!9999-99-99;1;_".
//
// A mask text has up to three parts separated by ";": the mask itself, the
// save-literals flag ("0": the value leaves the literal characters out, any
// other text or none: it keeps them) and the blank character shown in empty
// positions ("_" when not given). In the mask:
//   0 digit required          9 digit optional        # digit or sign optional
//   L letter required         l letter optional
//   A letter or digit required  a letter or digit optional
//   C any character required  c any character optional
//   >  upper case from here   <  lower case from here   <>  no case change
//   \x the character x as a literal
//   /  the date separator     :  the time separator    _  a space
//   !  (anywhere) the blanks of unfilled optional positions lead their group
// Every other character stands for itself.
//
// Qt's input masks use other letters for the same classes (its "9" is a
// required digit, its "0" an optional one); parseEditMask translates. The
// date separator is "-", because the program writes every date as
// yyyy-mm-dd once a system is open and fields read dates in that form; the
// time separator is ":".
//
// maskedText() is the value the program stores: unfilled positions as
// spaces, literals kept or dropped by the flag, and the empty text when the
// user filled no position at all (so an untouched date edit clears a field
// instead of failing to convert).
#pragma once

#include <QLineEdit>
#include <QString>
#include <vector>

namespace ui {

struct EditMaskFormat {
    QString qtMask;            // Qt's input mask, blank character included; empty for no mask
    bool saveLiterals = true;
    QChar blank = u'_';
    bool leadingBlanks = false; // "!"
    // One entry per shown position: true for a literal character.
    std::vector<bool> literalAt;
};

EditMaskFormat parseEditMask(const QString &mask);

class MaskEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit MaskEdit(QWidget *parent = nullptr);

    const QString &editMask() const { return maskText; }
    // An empty text removes the mask.
    void setEditMask(const QString &mask);

    // setText() takes a stored value with or without its literals.
    QString maskedText() const;

private:
    QString maskText;
    EditMaskFormat format;
};

} // namespace ui
