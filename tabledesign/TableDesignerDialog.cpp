// The table designer's window; see TableDesignerDialog.h.
#include "tabledesign/TableDesignerDialog.h"

#include "platform/db/Error.h"
#include "platform/ui/CommandDispatcher.h"
#include "platform/ui/MessageBox.h"
#include "tabledesign/DesignWriting.h"
#include "tabledesign/FieldKinds.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace tabledesign {
namespace {

// Shows the design as a grid with one row per field and a set of editors for the current row.
// Edits flow from an editor into the design and from there to the grid row, while a change of row
// flows from the design back into the editors. The grid's row number is the field's index, so a
// change to the number of fields must be followed by showFields and then selectField. The showing
// flag separates values the program puts into the editors from those the user enters. Nothing is
// stored until confirm hands the design to WriteDesign.
enum GridColumn { NameColumn, KindColumn, WidthColumn, DecimalsColumn, TitleColumn, DisplayWidthColumn, ColumnCount };

// The spin boxes let any width through to the checks, which say what the
// kind takes.
constexpr int widestEntry = 99999;

// Returns the control with its own type, so it can be created, named and assigned within the
// initializer list.
template <typename Control>
Control *named(Control *control, const char *name)
{
    control->setObjectName(QLatin1String(name));
    return control;
}

} // namespace

TableDesignerDialog::TableDesignerDialog(TableDesign design, QWidget *parent)
    : QDialog(parent), TableName_Edit(named(new QLineEdit(this), "TableName_Edit")),
      Fields_Grid(named(new QTableWidget(0, ColumnCount, this), "Fields_Grid")),
      FieldName_Edit(named(new QLineEdit(this), "FieldName_Edit")),
      FieldKind_ComboBox(named(new QComboBox(this), "FieldKind_ComboBox")),
      FieldWidth_SpinBox(named(new QSpinBox(this), "FieldWidth_SpinBox")),
      FieldDecimals_SpinBox(named(new QSpinBox(this), "FieldDecimals_SpinBox")),
      FieldTitle_Edit(named(new QLineEdit(this), "FieldTitle_Edit")),
      DisplayWidth_SpinBox(named(new QSpinBox(this), "DisplayWidth_SpinBox")),
      AddField_Button(named(new QPushButton(QStringLiteral("增加字段"), this), "AddField_Button")),
      DeleteField_Button(named(new QPushButton(QStringLiteral("删除字段"), this), "DeleteField_Button")),
      MoveUp_Button(named(new QPushButton(QStringLiteral("上移"), this), "MoveUp_Button")),
      MoveDown_Button(named(new QPushButton(QStringLiteral("下移"), this), "MoveDown_Button")),
      Ok_Button(named(new QPushButton(QStringLiteral("确定"), this), "Ok_Button")),
      Cancel_Button(named(new QPushButton(QStringLiteral("取消"), this), "Cancel_Button")),
      designed(std::move(design))
{
    setObjectName(QStringLiteral("TableDesignerDialog"));
    setWindowTitle(designed.isNewTable() ? QStringLiteral("建立新表") : QStringLiteral("修改数据表"));
    // Comes before connectEditors because filling the kind list makes its first entry current,
    // which must not be taken for a choice by the user.
    buildControls();
    connectEditors();
    TableName_Edit->setText(designed.tableName());
    TableName_Edit->setReadOnly(!designed.isNewTable());
    showFields();
    // With no fields, -1 already equals the grid's current row, so selectField goes straight to
    // showEditors, which disables the field editors.
    selectField(designed.fields().empty() ? -1 : 0);
}

void TableDesignerDialog::buildControls()
{
    // The labels must follow the order of GridColumn.
    Fields_Grid->setHorizontalHeaderLabels({QStringLiteral("字段名"), QStringLiteral("字段类型"),
                                            QStringLiteral("宽度"), QStringLiteral("小数位"), QStringLiteral("标题"),
                                            QStringLiteral("显示宽度")});
    Fields_Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Fields_Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Fields_Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Fields_Grid->verticalHeader()->hide();
    // The type code travels as item data, so the handler and showEditors never depend on a kind's
    // place in the list.
    for (const int kind : fieldKinds())
        FieldKind_ComboBox->addItem(kindName(kind), kind);
    for (QSpinBox *box : {FieldWidth_SpinBox, FieldDecimals_SpinBox, DisplayWidth_SpinBox})
        box->setRange(0, widestEntry);
    Ok_Button->setDefault(true);

    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("表名："), this));
    nameRow->addWidget(TableName_Edit);

    auto *editors = new QFormLayout;
    editors->addRow(QStringLiteral("字段名："), FieldName_Edit);
    editors->addRow(QStringLiteral("字段类型："), FieldKind_ComboBox);
    editors->addRow(QStringLiteral("宽度："), FieldWidth_SpinBox);
    editors->addRow(QStringLiteral("小数位："), FieldDecimals_SpinBox);
    editors->addRow(QStringLiteral("标题："), FieldTitle_Edit);
    editors->addRow(QStringLiteral("显示宽度："), DisplayWidth_SpinBox);

    auto *fieldButtons = new QVBoxLayout;
    for (QPushButton *button : {AddField_Button, DeleteField_Button, MoveUp_Button, MoveDown_Button})
        fieldButtons->addWidget(button);
    fieldButtons->addStretch();

    auto *middle = new QHBoxLayout;
    // The stretch of 1 gives the grid the extra width when the window grows.
    middle->addWidget(Fields_Grid, 1);
    middle->addLayout(editors);
    middle->addLayout(fieldButtons);

    auto *closing = new QHBoxLayout;
    closing->addStretch();
    closing->addWidget(Ok_Button);
    closing->addWidget(Cancel_Button);

    // Created with the dialog as parent, this becomes its layout and takes over the nested ones.
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(nameRow);
    layout->addLayout(middle);
    layout->addLayout(closing);
    resize(860, 420);
}

void TableDesignerDialog::connectEditors()
{
    connect(TableName_Edit, &QLineEdit::textChanged, this,
            ui::guarded([this](const QString &text) { designed.setTableName(text); }));
    // Also fires when only the column changes; the row is then already current, and selectField
    // just refreshes the editors.
    connect(Fields_Grid, &QTableWidget::currentCellChanged, this,
            ui::guarded([this](int row) { selectField(row); }));
    // Capturing text by reference works because editCurrent runs the edit before it returns.
    connect(FieldName_Edit, &QLineEdit::textChanged, this,
            ui::guarded([this](const QString &text) { editCurrent([&](DesignedField &f) { f.name = text; }); }));
    connect(FieldTitle_Edit, &QLineEdit::textChanged, this,
            ui::guarded([this](const QString &text) { editCurrent([&](DesignedField &f) { f.title = text; }); }));
    connect(FieldWidth_SpinBox, &QSpinBox::valueChanged, this,
            ui::guarded([this](int value) { editCurrent([&](DesignedField &f) { f.width = value; }); }));
    connect(FieldDecimals_SpinBox, &QSpinBox::valueChanged, this,
            ui::guarded([this](int value) { editCurrent([&](DesignedField &f) { f.decimals = value; }); }));
    connect(DisplayWidth_SpinBox, &QSpinBox::valueChanged, this,
            ui::guarded([this](int value) { editCurrent([&](DesignedField &f) { f.displayWidth = value; }); }));
    connect(FieldKind_ComboBox, &QComboBox::currentIndexChanged, this, ui::guarded([this](int index) {
                // An index of -1 means no kind is shown, as for a column of otherKind, and must
                // not reach setKind.
                if (showing || index < 0 || currentField() < 0)
                    return;
                designed.setKind(currentField(), FieldKind_ComboBox->itemData(index).toInt());
                showRow(currentField());
                showEditors(); // the kind brings its own width and decimals
            }));
    connect(AddField_Button, &QPushButton::clicked, this, ui::guarded([this] { addField(); }));
    connect(DeleteField_Button, &QPushButton::clicked, this, ui::guarded([this] { deleteField(); }));
    connect(MoveUp_Button, &QPushButton::clicked, this, ui::guarded([this] { moveUp(); }));
    connect(MoveDown_Button, &QPushButton::clicked, this, ui::guarded([this] { moveDown(); }));
    connect(Ok_Button, &QPushButton::clicked, this, ui::guarded([this] { confirm(); }));
    connect(Cancel_Button, &QPushButton::clicked, this, &QDialog::reject);
}

// The row is checked against the design as well, because the two differ for a moment, for example
// after removeField and before showFields.
int TableDesignerDialog::currentField() const
{
    const int row = Fields_Grid->currentRow();
    return row >= 0 && row < int(designed.fields().size()) ? row : -1;
}

void TableDesignerDialog::selectField(int index)
{
    // Setting the current cell to the row it is already on emits no signal, so that case falls
    // through and refreshes the editors directly. After a delete the same row number can hold
    // another field.
    if (index != Fields_Grid->currentRow()) {
        Fields_Grid->setCurrentCell(index, index < 0 ? -1 : 0); // comes back here through currentCellChanged
        return;
    }
    showEditors();
}

void TableDesignerDialog::addField()
{
    // The design grows first; showFields then makes the grid row that selectField needs.
    const int index = designed.addField();
    showFields();
    selectField(index);
    FieldName_Edit->setFocus();
}

void TableDesignerDialog::deleteField()
{
    const int index = currentField();
    if (index < 0)
        return;
    designed.removeField(index);
    showFields();
    // The next field moves up into the same index. Deleting index 2 of three fields selects 1, and
    // deleting the only field gives -1, which clears the editors.
    selectField(std::min(index, int(designed.fields().size()) - 1));
}

void TableDesignerDialog::moveUp() { moveCurrent(-1); }
void TableDesignerDialog::moveDown() { moveCurrent(1); }

void TableDesignerDialog::moveCurrent(int step)
{
    const int index = currentField();
    const int target = index + step;
    // Without a current field the index is -1, and a step of 1 would give the valid-looking target
    // 0, so both values are tested.
    if (index < 0 || target < 0 || target >= int(designed.fields().size()))
        return;
    designed.moveField(index, target);
    // A step of one swaps two neighbours, so repainting these two rows is enough.
    showRow(index);
    showRow(target);
    selectField(target);
}

// Closes the dialog only when writing succeeded. After a db::Error the window stays open with the
// design as edited, so the user can correct it and press the button again.
bool TableDesignerDialog::confirm()
{
    try {
        // Assigned before accept, because the result is fetched once the dialog has closed as
        // accepted.
        answerText = WriteDesign(designed);
    } catch (const db::Error &error) {
        ui::showWarning(error.message());
        return false;
    }
    accept();
    return true;
}

// The shared path of the name, title, width, decimals and display width editors: change the
// current field, then repaint its row. Kind changes go through setKind instead, as they bring
// other values with them.
template <typename Edit>
void TableDesignerDialog::editCurrent(Edit edit)
{
    const int index = currentField();
    if (showing || index < 0)
        return;
    edit(designed.field(index));
    showRow(index);
}

void TableDesignerDialog::showFields()
{
    // Changing the row count can move the current cell, and the signal would call selectField
    // while the rows are still being filled. Callers select a row themselves afterwards.
    const QSignalBlocker quiet(Fields_Grid);
    Fields_Grid->setRowCount(int(designed.fields().size()));
    for (int index = 0; index < int(designed.fields().size()); ++index)
        showRow(index);
}

// The grid must already have the row. Values come from the design, never from an editor, so the
// row shows what would be written.
void TableDesignerDialog::showRow(int index)
{
    const DesignedField &field = designed.fields().at(std::size_t(index));
    // Gives an empty cell instead of a 0 where the kind takes no such number.
    const auto number = [](bool shown, int value) { return shown ? QString::number(value) : QString(); };
    const bool otherColumn = field.kind == otherKind;
    // Indexed by GridColumn, so the order here must match it.
    const QString cells[ColumnCount] = {field.name,
                                        kindName(field.kind),
                                        number(otherColumn || kindHasWidth(field.kind), field.width),
                                        number(otherColumn || kindHasDecimals(field.kind), field.decimals),
                                        field.effectiveTitle(),
                                        QString::number(field.displayWidth)};
    for (int column = 0; column < ColumnCount; ++column) {
        QTableWidgetItem *item = Fields_Grid->item(index, column);
        // A new row has no items yet; the grid owns them once set, and later calls only change
        // their text.
        if (!item) {
            item = new QTableWidgetItem;
            Fields_Grid->setItem(index, column, item);
        }
        item->setText(cells[column]);
    }
}

void TableDesignerDialog::showEditors()
{
    const int index = currentField();
    const bool selected = index >= 0;
    // With no current field a default one is shown, which empties the texts and sets the display
    // width to 10.
    const DesignedField field = selected ? designed.fields()[std::size_t(index)] : DesignedField{};
    // Setting the controls fires their change signals. Without the flag they would be handled as
    // edits, and the kind's handler would call this method again from within.
    showing = true;
    FieldName_Edit->setText(field.name);
    // findData gives -1 for otherKind, which is not in the list, so the box shows no kind.
    FieldKind_ComboBox->setCurrentIndex(selected ? FieldKind_ComboBox->findData(field.kind) : -1);
    FieldWidth_SpinBox->setValue(field.width);
    FieldDecimals_SpinBox->setValue(field.decimals);
    FieldTitle_Edit->setText(field.title);
    DisplayWidth_SpinBox->setValue(field.displayWidth);
    showing = false;
    for (QWidget *editor : std::initializer_list<QWidget *>{FieldName_Edit, FieldKind_ComboBox, FieldTitle_Edit,
                                                             DisplayWidth_SpinBox, DeleteField_Button})
        editor->setEnabled(selected);
    // A column of otherKind shows its width and decimals but they cannot be edited; giving the
    // field one of the listed kinds is the way to change them.
    FieldWidth_SpinBox->setEnabled(selected && kindHasWidth(field.kind));
    FieldDecimals_SpinBox->setEnabled(selected && kindHasDecimals(field.kind));
    MoveUp_Button->setEnabled(selected && index > 0);
    // For index 2 of three fields, 2 + 1 < 3 is false, so the last field cannot move down.
    MoveDown_Button->setEnabled(selected && index + 1 < int(designed.fields().size()));
}

} // namespace tabledesign
