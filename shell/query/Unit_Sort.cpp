// The sort dialog's form and its exclusive direction pairs; see Unit_Sort.h.
#include "shell/query/Unit_Sort.h"

#include "shell/FormLook.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

// Builds a dialog of three rows, each with an editable name box and two direction boxes, and
// converts between those widgets and SortKeyChoice values. keys() groups the widgets row by row;
// the layout, setFieldNames, setKey and chosenKeys all go through it, so its order is the order of
// the sort keys. A toggled direction box runs its handler, which sets the partner through
// keepExclusive. setFieldNames blanks the name boxes, so it has to run before setKey, or the keys
// already shown are lost.
QComboBox *keyBox(const char *name, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    // A name may also be typed; the command checks it.
    box->setEditable(true);
    // Without this, pressing Enter on a typed name would add it to the offered list.
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

QCheckBox *directionBox(const char *name, const QString &caption, bool checked, QWidget *parent)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    box->setChecked(checked);
    return box;
}

// The partner takes the opposite state; its own signal is held back, since
// its handler would only give this box the state it already has.
void keepExclusive(const QCheckBox &clicked, QCheckBox &partner)
{
    const QSignalBlocker quiet(partner);
    // Unticking works too: when "升序" is clicked off, isChecked() is false and "降序" gets ticked, so
    // a pair cannot end up empty.
    partner.setChecked(!clicked.isChecked());
}

} // namespace

// The members are created in the order the header declares them: name boxes, direction boxes,
// buttons. Qt's default tab order follows that creation order, not the rows of the layout. The
// dialog is the parent of each widget and deletes it.
TForm_Sort::TForm_Sort(QWidget *parent)
    : QDialog(parent), First_ComboBox(keyBox("First_ComboBox", this)), Second_ComboBox(keyBox("Second_ComboBox", this)),
      Third_ComboBox(keyBox("Third_ComboBox", this)),
      FirstAsc_CheckBox(directionBox("FirstAsc_CheckBox", QStringLiteral("升序"), true, this)),
      FirstDesc_CheckBox(directionBox("FirstDesc_CheckBox", QStringLiteral("降序"), false, this)),
      SecondAsc_CheckBox(directionBox("SecondAsc_CheckBox", QStringLiteral("升序"), true, this)),
      SecondDesc_CheckBox(directionBox("SecondDesc_CheckBox", QStringLiteral("降序"), false, this)),
      ThirdAsc_CheckBox(directionBox("ThirdAsc_CheckBox", QStringLiteral("升序"), true, this)),
      ThirdDesc_CheckBox(directionBox("ThirdDesc_CheckBox", QStringLiteral("降序"), false, this)),
      BitBtn1(new QPushButton(QStringLiteral("确定"), this)), BitBtn2(new QPushButton(QStringLiteral("取消"), this))
{
    setObjectName(QStringLiteral("Form_Sort"));
    setWindowTitle(QStringLiteral("设置排序"));
    FormLook::setFormFont(*this, 12);
    FormLook::keepOnlyCloseBox(*this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    const std::pair<QCheckBox *, void (TForm_Sort::*)()> handlers[] = {
        {FirstAsc_CheckBox, &TForm_Sort::FirstAsc_CheckBoxClick},
        {FirstDesc_CheckBox, &TForm_Sort::FirstDesc_CheckBoxClick},
        {SecondAsc_CheckBox, &TForm_Sort::SecondAsc_CheckBoxClick},
        {SecondDesc_CheckBox, &TForm_Sort::SecondDesc_CheckBoxClick},
        {ThirdAsc_CheckBox, &TForm_Sort::ThirdAsc_CheckBoxClick},
        {ThirdDesc_CheckBox, &TForm_Sort::ThirdDesc_CheckBoxClick},
    };
    // Connected to toggled, not clicked, so that setChecked() from code, as in setKey, also
    // updates the partner. The starting states were set before this point and run no handler.
    for (const auto &[box, handler] : handlers)
        connect(box, &QCheckBox::toggled, this, handler);

    auto *form = new QVBoxLayout(this);
    const QString captions[] = {QStringLiteral("第一关键字段-------------------"),
                                QStringLiteral("第二关键字段-------------------"),
                                QStringLiteral("第三关键字段-------------------")};
    int position = 0;
    // position moves in step with keys(), so another key there needs another caption in the array.
    for (const KeyControls &key : keys()) {
        form->addWidget(new QLabel(captions[position++], this));
        auto *row = new QHBoxLayout;
        row->addWidget(key.names, 1);
        row->addWidget(key.ascending);
        row->addWidget(key.descending);
        form->addLayout(row);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    form->addLayout(buttons);
    resize(360, 220);
    FormLook::centreOnDesktop(*this);
}

// Gives a new vector on each call, but the pointers in it are the dialog's own widgets, so changes
// made through it show at once.
std::vector<TForm_Sort::KeyControls> TForm_Sort::keys() const
{
    return {{First_ComboBox, FirstAsc_CheckBox, FirstDesc_CheckBox},
            {Second_ComboBox, SecondAsc_CheckBox, SecondDesc_CheckBox},
            {Third_ComboBox, ThirdAsc_CheckBox, ThirdDesc_CheckBox}};
}

void TForm_Sort::FirstAsc_CheckBoxClick() { keepExclusive(*FirstAsc_CheckBox, *FirstDesc_CheckBox); }
void TForm_Sort::FirstDesc_CheckBoxClick() { keepExclusive(*FirstDesc_CheckBox, *FirstAsc_CheckBox); }
void TForm_Sort::SecondAsc_CheckBoxClick() { keepExclusive(*SecondAsc_CheckBox, *SecondDesc_CheckBox); }
void TForm_Sort::SecondDesc_CheckBoxClick() { keepExclusive(*SecondDesc_CheckBox, *SecondAsc_CheckBox); }
void TForm_Sort::ThirdAsc_CheckBoxClick() { keepExclusive(*ThirdAsc_CheckBox, *ThirdDesc_CheckBox); }
void TForm_Sort::ThirdDesc_CheckBoxClick() { keepExclusive(*ThirdDesc_CheckBox, *ThirdAsc_CheckBox); }

void TForm_Sort::setFieldNames(const QStringList &names)
{
    for (const KeyControls &key : keys()) {
        key.names->clear();
        key.names->addItems(names);
        // Filling an empty combo box selects its first entry. Left that way, chosenKeys would
        // report a key in each row that nobody chose.
        key.names->setCurrentIndex(-1);
        key.names->setEditText(QString());
    }
}

void TForm_Sort::setKey(int position, const SortKeyChoice &key)
{
    // at() throws for a position outside 0 to 2; a negative one becomes a huge size_t and throws
    // as well.
    const KeyControls controls = keys().at(static_cast<size_t>(position));
    // The name need not be in the list, as the box is editable. Below, only the wanted direction
    // is ticked; the toggled handler unticks the other one.
    controls.names->setEditText(key.fieldName);
    (key.descending ? controls.descending : controls.ascending)->setChecked(true);
}

// Rows without a name are skipped, so an index in the result need not be the row's: names in the
// first and third rows give two keys, the third row's at index 1. Reading the ascending box alone
// is enough, because the pair is exclusive.
std::vector<SortKeyChoice> TForm_Sort::chosenKeys() const
{
    std::vector<SortKeyChoice> chosen;
    for (const KeyControls &key : keys())
        if (!key.names->currentText().isEmpty())
            chosen.push_back({key.names->currentText(), !key.ascending->isChecked()});
    return chosen;
}
