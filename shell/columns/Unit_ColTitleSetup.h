// The column-title dialog: the shown table's fields with their titles and
// display widths, each changed through the input box; the caller reads the
// rows back on 确定 and writes them (ColumnTitleRows.h).
//
// Promises: a row changes only through its two buttons, and only to a
// value that fits its column: a title of at most 50 characters, a display
// width of digits up to 32767. A value that does not fit is refused with a
// box and the row keeps what it had. Nothing is written here.
#pragma once

#include "shell/columns/ColumnTitleRows.h"

#include <QDialog>

#include <optional>
#include <vector>

class QPushButton;
class QTreeWidget;

class TForm_ColTitleSetup : public QDialog {
    Q_OBJECT

public:
    explicit TForm_ColTitleSetup(QWidget *parent = nullptr);

    // One list row per field, the first selected.
    void ShowRows(std::vector<ColumnTitleRows::TitleRow> rows);
    const std::vector<ColumnTitleRows::TitleRow> &Rows() const { return rows; }

    void ModifyColTitle_ButtonClick();
    void ModifyDisplayWidth_ButtonClick();

    QTreeWidget *Field_ListView;
    QPushButton *ModifyColTitle_Button;
    QPushButton *ModifyDisplayWidth_Button;
    QPushButton *Ok_Button;
    QPushButton *Cancel_Button;

private:
    int selectedRow() const;
    // The input box's text on 确定 when it differs from the text it began with.
    std::optional<QString> askChange(const QString &caption, const QString &prompt, const QString &text,
                                     bool digitsOnly);

    std::vector<ColumnTitleRows::TitleRow> rows;
};
