// The format dialog; see RCFormatForm.h. Samples and examples are written
// by the engine's own routines (number patterns, dates, capital amounts), so
// the dialog shows what a report will print.
#include "report/RCFormatForm.h"

#include "platform/ui/ModalDialog.h"
#include "platform/text/NumberPattern.h"
#include "report/RCDateFormat.h"
#include "report/RCFormat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

#include <optional>

namespace {

// Lets the user pick a display format by category and shows a sample of it. Format_Edit carries
// the format in and out: SelectCurrentFormat looks up its text on opening, and the handlers write
// each choice back. The types offered in Type_ListBox and the text of Format_Edit must therefore
// be set before Execute. Choosing a type fills the format list, choosing a format updates the edit
// and the sample, and showExample takes the sample and the enabled controls from showingOf.
// Signals are blocked wherever code changes a control whose handler must not run.
const QString blankWhenZero = QStringLiteral(";;");
const QString amountCategory = QStringLiteral("金额");
const QString thousands = QStringLiteral("使用千位分割符（，）");
const QString brackets = QStringLiteral("负数括号显示");
// The order in which SelectCurrentFormat searches. It matters for formats listed twice: "0" and
// "-0-" stand under both 页码 and 总页数, and the first category that is offered wins.
const QStringList categoryOrder = {QStringLiteral("数字"), amountCategory,           QStringLiteral("百分比"),
                                   QStringLiteral("日期"), QStringLiteral("日期时间"), QStringLiteral("时间"),
                                   QStringLiteral("页码"), QStringLiteral("总页数")};

// What a format shows: which controls it enables, its sample value, its
// example (none: left as it was) and its explanation (none: left as it was).
struct Showing {
    bool decimals = false;
    bool currency = false;
    QString sample;
    // No value and an empty text differ: no value leaves the label as it was, an empty text clears
    // it.
    std::optional<QString> example;
    std::optional<QString> explanation;
    // Set for date and time patterns, whose sample is already the formatted result; the example
    // label is then hidden.
    bool dated = false;
};

// Finds what to show for one listed format. The number of places sets the zeros after the decimal
// point, and the sign must be the one the amount formats were built with, since they are compared
// with the sign included.
Showing showingOf(const QString &format, const QString &sign, int places, const QDateTime &now)
{
    const QString zeros = QString(places, u'0');
    // Without its ";;" a format finds the same branch as its plain form.
    const QString bare = format.endsWith(blankWhenZero) ? format.chopped(2) : format;
    // Number formats enable the decimals box and the zero check box but not the currency box; the
    // money helper below does the reverse.
    const auto number = [&](double value, const QString &pattern, const QString &sample,
                            const QString &explanation) {
        return Showing{true, false, sample, text::formatNumber(value, pattern), explanation, false};
    };
    const auto money = [&](double value, const QString &pattern, const QString &sample, const QString &explanation) {
        return Showing{false, true, sample, text::formatNumber(value, pattern), explanation, false};
    };
    const QString positive = QStringLiteral("1234.653");
    const QString negative = QStringLiteral("-1234.653");
    const QString both = thousands + QStringLiteral("。") + brackets;
    if (bare == u"#")
        return number(1234.653, QStringLiteral("0"), positive, QString());
    // With 2 places the pattern becomes "0.00" and the example reads 1234.65.
    if (bare == u"#.##")
        return number(1234.653, QStringLiteral("0.") + zeros, positive, QString());
    if (bare == u"#,###")
        return number(1234.653, QStringLiteral("0,000"), positive, thousands);
    if (bare == u"#,###.##")
        return number(1234.653, QStringLiteral("0,000.") + zeros, positive, thousands);
    // The value is given as a positive number because the pattern itself brings the brackets: the
    // example reads (1235).
    if (bare == u"(#)")
        return number(1235, QStringLiteral("(0)"), negative, brackets);
    if (bare == u"(#.##)")
        return number(1235, QStringLiteral("(0.") + zeros + u')', negative, brackets);
    if (bare == u"(#,###)")
        return number(1235, QStringLiteral("(0,000)"), negative, both);
    if (bare == u"(#,###.##)")
        return number(1235, QStringLiteral("(0,000.") + zeros + u')', negative, both);
    if (bare == sign + QStringLiteral("#,###.##"))
        return money(56071234.653, sign + QStringLiteral("0,000.") + zeros, QStringLiteral("56071234.653"),
                     thousands + QStringLiteral("。"));
    if (bare == u'(' + sign + QStringLiteral("#,###.##)"))
        return money(1234.653, u'(' + sign + QStringLiteral("0,000.") + zeros + u')', negative, both);
    if (bare == QStringLiteral("#,###.##") + sign)
        return money(1234.653, QStringLiteral("0,000.") + zeros + sign, positive, thousands + QStringLiteral("。"));
    if (bare == QStringLiteral("(#,###.##") + sign + u')')
        return money(1234.653, QStringLiteral("(0,000.") + zeros + sign + u')', negative, both);
    if (format == report::capitalAmountFormat())
        return {false, false, positive, report::MoneyToChinese(1234.653), QStringLiteral("大写金额"), false};
    if (format == u"#%")
        return {false, false, QStringLiteral("100%"), std::nullopt, std::nullopt, false};
    if (format == u"#.##%")
        return {false, false, QStringLiteral("123.65%"), std::nullopt, std::nullopt, false};
    if (format == u"0")
        return {false, false, QStringLiteral("1"), std::nullopt, QString(), false};
    if (format == u"-0-")
        return {false, false, QStringLiteral("-1-"), std::nullopt, QString(), false};
    if (format == u"第0页")
        return {false, false, QStringLiteral("第1页"), std::nullopt, QString(), false};
    if (format == u"第0页 共0页")
        return {false, false, format, std::nullopt, QString(), false};
    // Whatever matched no branch above is taken for a date pattern. A new format of another sort
    // therefore needs its own branch before this line, or its characters are read as date codes.
    return {false, false, report::formatDateTime(format, now), std::nullopt, QString(), true};
}

bool isNumberCategory(const QString &category)
{
    return category == QStringLiteral("数字") || category == amountCategory;
}

} // namespace

// The widgets are created without a parent and pass to the dialog, which then frees them, when
// they are added to its layouts. Now is taken once here, so date samples do not change while the
// user clicks through the formats.
TForm_Format::TForm_Format(QWidget *owner)
    : QDialog(owner), Type_ListBox(new QListWidget), Format_ListBox(new QListWidget), Format_Edit(new QLineEdit),
      Daigl_SpinEdit(new QSpinBox), NoDisplay_CheckBox(new QCheckBox(QStringLiteral("0 不显示"))),
      Currency_ComboBox(new QComboBox), Explain_Label(new QLabel), Format_Label(new QLabel),
      Example_Label(new QLabel), Now(QDateTime::currentDateTime())
{
    setObjectName(QStringLiteral("Form_Format"));
    Type_ListBox->setObjectName(QStringLiteral("Type_ListBox"));
    Format_ListBox->setObjectName(QStringLiteral("Format_ListBox"));
    Format_Edit->setObjectName(QStringLiteral("Format_Edit"));
    Daigl_SpinEdit->setObjectName(QStringLiteral("Daigl_SpinEdit"));
    NoDisplay_CheckBox->setObjectName(QStringLiteral("NoDisplay_CheckBox"));
    Currency_ComboBox->setObjectName(QStringLiteral("Currency_ComboBox"));
    // With at least 1 place, the patterns never end in a bare decimal point.
    Daigl_SpinEdit->setRange(1, 9);
    Daigl_SpinEdit->setValue(2);
    Explain_Label->setWordWrap(true);

    auto *sampleBox = new QGroupBox(QStringLiteral("示例"));
    auto *sampleLayout = new QVBoxLayout(sampleBox);
    sampleLayout->addWidget(Format_Label);
    sampleLayout->addWidget(Example_Label);
    auto *buttons = new QDialogButtonBox;
    QPushButton *ok = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    QPushButton *cancel = buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    // Closes with result 1, the value of QDialog::Accepted.
    connect(ok, &QPushButton::clicked, this, [this] { done(1); });
    connect(cancel, &QPushButton::clicked, this, &TForm_Format::reject);

    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("类型")), 0, 0);
    layout->addWidget(Type_ListBox, 1, 0, 5, 1);
    layout->addWidget(Format_Edit, 0, 1, 1, 2);
    layout->addWidget(Format_ListBox, 1, 1, 5, 1);
    layout->addWidget(new QLabel(QStringLiteral("小数位数")), 1, 2);
    layout->addWidget(Daigl_SpinEdit, 2, 2);
    layout->addWidget(NoDisplay_CheckBox, 3, 2);
    layout->addWidget(new QLabel(QStringLiteral("货币符号：")), 4, 2);
    layout->addWidget(Currency_ComboBox, 5, 2);
    layout->addWidget(sampleBox, 6, 0, 1, 3);
    layout->addWidget(new QLabel(QStringLiteral("说明：")), 7, 0);
    layout->addWidget(Explain_Label, 7, 1, 1, 2);
    layout->addWidget(buttons, 8, 0, 1, 3);

    // The signals are connected last, so the initial values set above do not call handlers on a
    // half-built dialog.
    connect(Type_ListBox, &QListWidget::currentRowChanged, this, &TForm_Format::Type_ListBoxClick);
    connect(Format_ListBox, &QListWidget::currentRowChanged, this, [this](int row) {
        // Row -1 means that nothing is selected, so there is no format to take over.
        if (row >= 0)
            Format_ListBoxClick();
    });
    connect(NoDisplay_CheckBox, &QCheckBox::toggled, this, &TForm_Format::NoDisplay_CheckBoxClick);
    connect(Currency_ComboBox, &QComboBox::currentIndexChanged, this, &TForm_Format::Currency_ComboBoxChange);
    connect(Daigl_SpinEdit, &QSpinBox::valueChanged, this, &TForm_Format::showExample);
}

// Lists and selection are prepared before the dialog is shown, and again on each call, with the
// currency back at ￥.
int TForm_Format::Execute()
{
    FormActivate();
    return ui::execModal(*this);
}

void TForm_Format::FormActivate()
{
    FillFormatLists();
    SelectCurrentFormat();
}

void TForm_Format::FillFormatLists()
{
    {
        // Clearing and filling the box changes its current index. Unblocked, that would run
        // Currency_ComboBoxChange while the lists are still being rebuilt.
        const QSignalBlocker quiet(Currency_ComboBox);
        Currency_ComboBox->clear();
        Currency_ComboBox->addItems({QStringLiteral("￥"), QStringLiteral("$")});
        Currency_ComboBox->setCurrentIndex(0);
    }
    lists.clear();
    for (const report::FormatCategory &category : report::formatCatalogue(Currency_ComboBox->currentText()))
        lists[category.name] = category.formats;
}

// Selects the type and format that match the text in Format_Edit. If none matches, the controls
// stay as they are.
void TForm_Format::SelectCurrentFormat()
{
    // A copy is needed because Format_ListBoxClick below overwrites the edit with the bare format,
    // which would lose the ";;".
    const QString current = Format_Edit->text();
    for (const QString &category : categoryOrder) {
        const QStringList &formats = lists[category];
        for (int i = 0; i < formats.size(); ++i) {
            // The catalogue lists formats without ";;", so the text is compared with both
            // spellings.
            if (current != formats[i] && current != formats[i] + blankWhenZero)
                continue;
            // A type that is not offered is passed over, and the search goes on to the next one.
            const QList<QListWidgetItem *> offered = Type_ListBox->findItems(category, Qt::MatchExactly);
            if (offered.isEmpty())
                continue;
            {
                // The signal is blocked and the handler called directly, so it runs exactly once,
                // even when the item was already current and no signal would come.
                const QSignalBlocker quiet(Type_ListBox);
                Type_ListBox->setCurrentItem(offered.front());
            }
            Type_ListBoxClick();
            {
                const QSignalBlocker quiet(Format_ListBox);
                Format_ListBox->setCurrentRow(i);
            }
            Format_ListBoxClick();
            // Puts back the suffix that the click handler removed. For "#,###;;" the handler has
            // written "#,###" and cleared the box; ticking it now fires NoDisplay_CheckBoxClick,
            // which writes "#,###;;" again.
            NoDisplay_CheckBox->setChecked(current.contains(blankWhenZero));
            return;
        }
    }
}

// Refilling leaves no format selected, and the blocked signal keeps the edit and the sample
// unchanged meanwhile.
void TForm_Format::fillFormatList(const QString &category)
{
    const QSignalBlocker quiet(Format_ListBox);
    Format_ListBox->clear();
    Format_ListBox->addItems(lists[category]);
}

// The currency box starts disabled and is enabled for the amounts only; once a format is chosen,
// showExample decides again by that format.
void TForm_Format::Type_ListBoxClick()
{
    Currency_ComboBox->setEnabled(false);
    const QListWidgetItem *item = Type_ListBox->currentItem();
    fillFormatList(item ? item->text() : QString());
    if (item && item->text() == amountCategory)
        Currency_ComboBox->setEnabled(true);
}

// The chosen format replaces the whole text of the edit, including anything typed there.
void TForm_Format::Format_ListBoxClick()
{
    const QListWidgetItem *item = Format_ListBox->currentItem();
    if (!item)
        return;
    Format_Edit->setText(item->text());
    const QListWidgetItem *category = Type_ListBox->currentItem();
    if (category && isNumberCategory(category->text())) {
        // Without the blocker a change of the tick would run NoDisplay_CheckBoxClick and write the
        // edit a second time. In the other categories the box keeps its state.
        const QSignalBlocker quiet(NoDisplay_CheckBox);
        NoDisplay_CheckBox->setChecked(item->text().endsWith(blankWhenZero));
    }
    showExample();
}

// Also runs when the number of decimals changes, and does nothing while no format is selected.
void TForm_Format::showExample()
{
    const QListWidgetItem *item = Format_ListBox->currentItem();
    if (!item)
        return;
    Format_Label->setVisible(true);
    Explain_Label->setVisible(true);
    const Showing showing =
        showingOf(item->text(), Currency_ComboBox->currentText(), Daigl_SpinEdit->value(), Now);
    // Only the amount formats leave the currency box enabled; the capital amount, though listed
    // among them, disables it.
    Currency_ComboBox->setEnabled(showing.currency);
    Daigl_SpinEdit->setEnabled(showing.decimals);
    NoDisplay_CheckBox->setEnabled(showing.decimals);
    Format_Label->setText(showing.sample);
    Example_Label->setVisible(!showing.dated);
    if (showing.example)
        Example_Label->setText(*showing.example);
    if (showing.explanation)
        Explain_Label->setText(*showing.explanation);
}

void TForm_Format::NoDisplay_CheckBoxClick()
{
    const QListWidgetItem *item = Format_ListBox->currentItem();
    // With a format selected, its listed text is the base. Otherwise the typed text is used, with
    // any ";;" taken out first so that ticking cannot add the suffix twice. The removal works on a
    // copy, not on the edit itself.
    const QString format = item ? item->text() : Format_Edit->text().remove(blankWhenZero);
    Format_Edit->setText(NoDisplay_CheckBox->isChecked() ? format + blankWhenZero : format);
}

void TForm_Format::Currency_ComboBoxChange()
{
    // Entry 1 of the catalogue holds the amounts, the only formats that depend on the sign, so the
    // other lists can stay.
    lists[amountCategory] = report::formatCatalogue(Currency_ComboBox->currentText())[1].formats;
    const QListWidgetItem *category = Type_ListBox->currentItem();
    // The visible list is refilled only while it shows the amounts; otherwise the new formats
    // appear when that type is next chosen.
    if (category && category->text() == amountCategory)
        fillFormatList(amountCategory);
}

QString TForm_Format::SmallTOBig(double amount) { return report::MoneyToChinese(amount); }
