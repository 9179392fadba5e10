// The column-title dialog; see Unit_ColTitleSetup.h.
#include "shell/columns/Unit_ColTitleSetup.h"

#include "platform/ui/CommandDispatcher.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"
#include "shell/FormLook.h"
#include "shell/system/Unit_InputBox.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Lists fields with their titles and display widths and holds the user's edits in memory for the
// caller. ShowRows fills the rows vector and the tree in the same order, and that shared index
// ties them together: selectedRow takes an index from the tree, and the two button handlers use it
// on the vector. Each handler gets a new text through askChange, has ColumnTitleRows check it,
// then updates the vector and the matching cell, so the two stay in step. The enum values are the
// tree's column numbers and follow the order of its header labels.
enum Column { NameColumn, TitleColumn, WidthColumn, DisplayWidthColumn };

void refuse(const QString &text)
{
    ui::showMessage(text, QStringLiteral("提示信息"), ui::Icon::Warning, ui::Button::Ok);
}

} // namespace

TForm_ColTitleSetup::TForm_ColTitleSetup(QWidget *parent)
    : QDialog(parent), Field_ListView(new QTreeWidget(this)),
      ModifyColTitle_Button(new QPushButton(QStringLiteral("修改列标题"), this)),
      ModifyDisplayWidth_Button(new QPushButton(QStringLiteral("修改显示宽度"), this)),
      Ok_Button(new QPushButton(QStringLiteral("确定"), this)),
      Cancel_Button(new QPushButton(QStringLiteral("取消"), this))
{
    setObjectName(QStringLiteral("Form_ColTitleSetup"));
    setWindowTitle(QStringLiteral("列标题设置"));
    FormLook::keepOnlyCloseBox(*this);
    FormLook::setFormFont(*this, 13);
    setFixedSize(470, 330);
    FormLook::centreOnDesktop(*this);

    Field_ListView->setObjectName(QStringLiteral("Field_ListView"));
    Field_ListView->setGeometry(8, 8, 454, 270);
    Field_ListView->setColumnCount(4);
    Field_ListView->setHeaderLabels(
        {QStringLiteral("字段名称"), QStringLiteral("列标题名称"), QStringLiteral("字段宽度"), QStringLiteral("显示宽度")});
    Field_ListView->setColumnWidth(NameColumn, 120);
    Field_ListView->setColumnWidth(TitleColumn, 150);
    Field_ListView->setColumnWidth(WidthColumn, 80);
    Field_ListView->setRootIsDecorated(false);
    Field_ListView->setItemsExpandable(false);
    Field_ListView->setSelectionMode(QAbstractItemView::SingleSelection);
    Field_ListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Typing into a cell is switched off, so that a change has to pass the checks in the button
    // handlers and reaches rows as well as the tree.
    Field_ListView->setEditTriggers(QAbstractItemView::NoEditTriggers);

    const std::pair<QPushButton *, const char *> buttons[] = {{ModifyColTitle_Button, "ModifyColTitle_Button"},
                                                              {ModifyDisplayWidth_Button, "ModifyDisplayWidth_Button"},
                                                              {Ok_Button, "Ok_Button"},
                                                              {Cancel_Button, "Cancel_Button"}};
    int left = 8;
    for (const auto &[button, name] : buttons) {
        button->setObjectName(QLatin1String(name));
        // The two edit buttons are wider for their longer captions. The left edges come out at 8,
        // 130, 252 and 344, and the last button ends at 424 in a dialog 470 wide.
        const int width = button == Ok_Button || button == Cancel_Button ? 80 : 110;
        button->setGeometry(left, 290, width, 28);
        left += width + 12;
    }
    Ok_Button->setDefault(true);
    connect(ModifyColTitle_Button, &QPushButton::clicked, this, ui::guarded([this] { ModifyColTitle_ButtonClick(); }));
    connect(ModifyDisplayWidth_Button, &QPushButton::clicked, this,
            ui::guarded([this] { ModifyDisplayWidth_ButtonClick(); }));
    connect(Ok_Button, &QPushButton::clicked, this, &QDialog::accept);
    connect(Cancel_Button, &QPushButton::clicked, this, &QDialog::reject);
}

void TForm_ColTitleSetup::ShowRows(std::vector<ColumnTitleRows::TitleRow> shown)
{
    rows = std::move(shown);
    Field_ListView->clear();
    for (const ColumnTitleRows::TitleRow &row : rows)
        new QTreeWidgetItem(Field_ListView, {row.Field_Name, row.FieldTitle, QString::number(row.Field_width),
                                             QString::number(row.DisplayWidth)});
    // topLevelItem(0) is null when there are no rows. Otherwise making the first item current also
    // selects it, which is what selectedRow looks at.
    if (QTreeWidgetItem *first = Field_ListView->topLevelItem(0))
        Field_ListView->setCurrentItem(first);
}

// Gives -1 when nothing is selected, and the handlers test for that before indexing. The result
// fits rows only while the tree keeps its insertion order, so sorting the tree would send edits to
// the wrong field.
int TForm_ColTitleSetup::selectedRow() const
{
    const QList<QTreeWidgetItem *> selected = Field_ListView->selectedItems();
    return selected.isEmpty() ? -1 : Field_ListView->indexOfTopLevelItem(selected.first());
}

std::optional<QString> TForm_ColTitleSetup::askChange(const QString &caption, const QString &prompt,
                                                      const QString &text, bool digitsOnly)
{
    TForm_InputBox box(this);
    box.setWindowTitle(caption);
    box.Title_Label->setText(prompt);
    box.InputBox_Edit->setText(text);
    box.DigitsOnly = digitsOnly;
    // Confirming an untouched text counts as no change, just like cancelling. An entry the user
    // has emptied is still returned, as an empty string, and the caller decides what that means.
    if (ui::execModal(box) != QDialog::Accepted || box.InputBox_Edit->text() == text)
        return std::nullopt;
    return box.InputBox_Edit->text();
}

void TForm_ColTitleSetup::ModifyColTitle_ButtonClick()
{
    const int index = selectedRow();
    if (index < 0)
        return;
    // The reference is held while the input box is open, so rows must not be replaced through
    // ShowRows before this handler ends.
    ColumnTitleRows::TitleRow &row = rows[size_t(index)];
    const std::optional<QString> title =
        askChange(QStringLiteral("更改列标题名"), QStringLiteral("请输入列标题名:"), row.FieldTitle, false);
    if (!title)
        return;
    if (!ColumnTitleRows::TitleFits(*title)) {
        refuse(QStringLiteral("列标题名不能超过%1个字符！").arg(ColumnTitleRows::LongestTitle));
        return;
    }
    row.FieldTitle = *title;
    Field_ListView->topLevelItem(index)->setText(TitleColumn, row.FieldTitle);
}

void TForm_ColTitleSetup::ModifyDisplayWidth_ButtonClick()
{
    const int index = selectedRow();
    if (index < 0)
        return;
    ColumnTitleRows::TitleRow &row = rows[size_t(index)];
    const std::optional<QString> text = askChange(QStringLiteral("更改列标题显示宽度"),
                                                  QStringLiteral("请输入列标题显示宽度:"),
                                                  QString::number(row.DisplayWidth), true);
    // An emptied width is dropped without a message, whereas an emptied title goes on to
    // TitleFits.
    if (!text || text->isEmpty())
        return;
    const std::optional<int> width = ColumnTitleRows::DisplayWidthOf(*text);
    if (!width) {
        refuse(QStringLiteral("显示宽度只能是0到%1之间的整数！").arg(ColumnTitleRows::WidestDisplay));
        return;
    }
    // The cell is rewritten from the stored number, not from the typed text, so the list shows
    // what rows holds.
    row.DisplayWidth = *width;
    Field_ListView->topLevelItem(index)->setText(DisplayWidthColumn, QString::number(row.DisplayWidth));
}
