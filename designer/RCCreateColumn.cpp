// The columns dialog: moving an entry swaps texts and keeps the selected
// index, so the selection shows the entry that moved the other way.
#include "designer/RCCreateColumn.h"

#include "designer/RCDialogParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

// Shows the field names in a list, with buttons beside it that move or remove entries and the
// shared OK and Cancel row below. The list widget itself is the only state: the caller fills
// Field_ListBox, the buttons change it in place, and entries reads the result back from top to
// bottom.
TForm_CreateColumn::TForm_CreateColumn(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("Form_CreateColumn"));
    setWindowTitle(QStringLiteral("根据数据字段生成列"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("数据字段"), this));
    auto *middle = new QHBoxLayout;
    Field_ListBox = new QListWidget(this);
    Field_ListBox->setObjectName(QStringLiteral("Field_ListBox"));
    // Several entries can be removed at once, while moving acts on the current row alone.
    Field_ListBox->setSelectionMode(QAbstractItemView::ExtendedSelection);
    middle->addWidget(Field_ListBox);
    auto *side = new QVBoxLayout;
    const auto addButton = [&](const QString &caption, void (TForm_CreateColumn::*handler)()) {
        auto *button = new QPushButton(caption, this);
        connect(button, &QPushButton::clicked, this, handler);
        side->addWidget(button);
    };
    addButton(QStringLiteral("上移"), &TForm_CreateColumn::Up_ButtonClick);
    addButton(QStringLiteral("下移"), &TForm_CreateColumn::Down_ButtonClick);
    addButton(QStringLiteral("移除"), &TForm_CreateColumn::Delete_ButtonClick);
    side->addStretch();
    middle->addLayout(side);
    layout->addLayout(middle);
    designer::addDialogButtons(*this, *layout, designer::ButtonCaptions::WithAccelerators);
}

void TForm_CreateColumn::swapWith(int offset)
{
    const int at = Field_ListBox->currentRow();
    const int other = at + offset;
    // currentRow is -1 without a current entry, and testing that first keeps currentItem from
    // being used when null. In a list of three, moving row 2 down gives 3, which is not below the
    // count, so nothing happens.
    if (at < 0 || other < 0 || other >= Field_ListBox->count() || !Field_ListBox->currentItem()->isSelected())
        return;
    const QString text = Field_ListBox->item(at)->text();
    // With A, B, C and B current, moving up gives B, A, C with row 1 still current, now showing A.
    Field_ListBox->item(at)->setText(Field_ListBox->item(other)->text());
    Field_ListBox->item(other)->setText(text);
}

void TForm_CreateColumn::Up_ButtonClick() { swapWith(-1); }

void TForm_CreateColumn::Down_ButtonClick() { swapWith(1); }

// Deleting a list item also takes it out of its list, and selectedItems returns a separate list,
// so the deletion does not disturb the iteration.
void TForm_CreateColumn::Delete_ButtonClick() { qDeleteAll(Field_ListBox->selectedItems()); }

QStringList TForm_CreateColumn::entries() const
{
    QStringList names;
    for (int i = 0; i < Field_ListBox->count(); ++i)
        names << Field_ListBox->item(i)->text();
    return names;
}
