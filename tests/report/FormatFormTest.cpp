// The format dialog as its caller uses it: categories offered, the cell's
// format given, the user's choices played by the modal script; and the
// sample, example and explanation each kind of format shows.
#include "report/RCFormatForm.h"

#include "platform/ui/ModalDialog.h"
#include "tests/support/CaseNames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The designer's way in: every category, the current format given.
struct FormatDialog : testing::Test {
    // The default format lets gtest build the fixture without arguments. The rows added here give
    // the category numbers the tests use: 0 is 数字, 1 is 金额, 3 is 日期 and 5 is 时间.
    explicit FormatDialog(const QString &format = QStringLiteral("#"))
    {
        form.Type_ListBox->addItems({"数字", "金额", "百分比", "日期", "日期时间", "时间"});
        form.Type_ListBox->setCurrentRow(0);
        form.setWindowTitle(QStringLiteral("金额数字格式"));
        form.Format_Edit->setText(format);
        // A fixed moment keeps the date and time samples constant: 21 December 2026 is a Monday,
        // so dddd reads 星期一, and 15 o'clock reads 下午.
        form.Now = QDateTime(QDate(2026, 12, 21), QTime(15, 4, 5));
    }
    // Picks a format of the category shown.
    void choose(const QString &format)
    {
        // Only the list of the category now shown is searched, so the category has to be set
        // first. The ASSERT guards front() against an empty list; it leaves choose alone, and the
        // calling test runs on.
        const QList<QListWidgetItem *> found = form.Format_ListBox->findItems(format, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << format.toStdString();
        form.Format_ListBox->setCurrentItem(found.front());
    }
    TForm_Format form;
};

TEST_F(FormatDialog, OpensOnTheCurrentFormatAndReturnsTheChosenOne)
{
    form.Format_Edit->setText(QStringLiteral("#,###.##;;"));
    QString seen;
    // The script plays the user while Execute runs the dialog, so its first checks see the form as
    // it opened: the trailing ;; has ticked the box, and the list shows the format without it.
    ui::ModalScript user([&](QDialog &) {
        seen = form.Type_ListBox->currentItem()->text() + u'|' + form.Format_ListBox->currentItem()->text();
        EXPECT_TRUE(form.NoDisplay_CheckBox->isChecked());
        EXPECT_EQ(form.Format_Edit->text(), QStringLiteral("#,###.##;;"));
        // Row 2 is counted in the list of category 1 with $ as the sign: $ first, $ first in
        // brackets, then #,###.##$, which is the text expected after Execute.
        form.Type_ListBox->setCurrentRow(1);
        form.Currency_ComboBox->setCurrentText(QStringLiteral("$"));
        form.Format_ListBox->setCurrentRow(2);
        return 1;
    });
    EXPECT_EQ(form.Execute(), 1);
    EXPECT_EQ(seen, QStringLiteral("数字|#,###.##"));
    QStringList amounts;
    for (int i = 0; i < form.Format_ListBox->count(); ++i)
        amounts << form.Format_ListBox->item(i)->text();
    EXPECT_EQ(amounts, (QStringList{"$#,###.##", "($#,###.##)", "#,###.##$", "(#,###.##$)", "大写金额：$$"}));
    EXPECT_EQ(form.Format_Edit->text(), QStringLiteral("#,###.##$"));
    EXPECT_TRUE(form.Currency_ComboBox->isEnabled());
}

TEST_F(FormatDialog, CancelAndEscapeLeaveTheFormatAsGiven)
{
    // Both ways out run on the same form, so the second pass also shows that the dialog can be run
    // again after a cancel with its format still "#".
    for (const char *key : {"取消", "Escape"}) {
        ui::ModalScript user([&](QDialog &dialog) {
            // One side is made a std::string so that the characters are compared; two char
            // pointers would compare only their addresses.
            if (key == std::string("Escape"))
                QTest::keyClick(&dialog, Qt::Key_Escape);
            for (QPushButton *button : dialog.findChildren<QPushButton *>())
                if (button->text() == QString::fromUtf8(key))
                    button->click();
            return dialog.result();
        });
        EXPECT_EQ(form.Execute(), 2) << key;
        EXPECT_EQ(form.Format_Edit->text(), QStringLiteral("#")) << key;
    }
}

TEST_F(FormatDialog, ZeroBoxAppendsAndRemovesTheBlankSection)
{
    // The dialog is not run through Execute here, so the test calls the activation step itself
    // before it picks from the format list.
    form.FormActivate();
    choose(QStringLiteral("#.##"));
    form.NoDisplay_CheckBox->setChecked(true);
    // The tick adds ;; to the format, which leaves the section for zero empty; removing the tick
    // must give back exactly the text chosen.
    EXPECT_EQ(form.Format_Edit->text(), QStringLiteral("#.##;;"));
    form.NoDisplay_CheckBox->setChecked(false);
    EXPECT_EQ(form.Format_Edit->text(), QStringLiteral("#.##"));
}

TEST_F(FormatDialog, DecimalPlacesChangeOnlyTheExample)
{
    form.FormActivate();
    choose(QStringLiteral("#.##"));
    // Three places show all of 1234.653, but the number of places is no part of the format, which
    // stays #.##. Row 3 is a format with thousands separators, and its example still has three
    // places, so the setting outlives a change of format.
    form.Daigl_SpinEdit->setValue(3);
    EXPECT_EQ(form.Example_Label->text(), QStringLiteral("1234.653"));
    EXPECT_EQ(form.Format_Edit->text(), QStringLiteral("#.##"));
    form.Format_ListBox->setCurrentRow(3);
    EXPECT_EQ(form.Example_Label->text(), QStringLiteral("1,234.653"));
}

struct ShowCase {
    const char *name;
    int category;
    const char *format;
    const char *sample;
    const char *example; // null: hidden
    const char *explanation;
    // Expected state of both the decimals box and the zero box; the cases have it true for
    // category 0 alone.
    bool decimals;
};

// gtest finds this by argument lookup and prints the case's name in its messages in place of the
// raw bytes of the struct.
void PrintTo(const ShowCase &c, std::ostream *out) { *out << c.name; }

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base beside the one from FormatDialog.
class FormatShows : public FormatDialog, public testing::WithParamInterface<ShowCase> {};

TEST_P(FormatShows, ItsSampleExampleAndExplanation)
{
    const ShowCase &c = GetParam();
    form.FormActivate();
    // The category comes before choose, which searches the formats of the category shown.
    form.Type_ListBox->setCurrentRow(c.category);
    choose(QString::fromUtf8(c.format));
    EXPECT_EQ(form.Format_Label->text(), QString::fromUtf8(c.sample));
    // The form is never shown in this test, so isVisible() would be false for every label;
    // isHidden() tells whether the label itself was hidden.
    EXPECT_EQ(!form.Example_Label->isHidden(), c.example != nullptr);
    if (c.example) {
        EXPECT_EQ(form.Example_Label->text(), QString::fromUtf8(c.example));
    }
    EXPECT_EQ(form.Explain_Label->text(), QString::fromUtf8(c.explanation));
    EXPECT_EQ(form.Daigl_SpinEdit->isEnabled(), c.decimals);
    EXPECT_EQ(form.NoDisplay_CheckBox->isEnabled(), c.decimals);
}

// Amounts are rounded to the places shown: 1234.653 gives 1235 under # and 1,234.65 under
// #,###.##. The bracket formats come with a negative sample, whose brackets replace the minus
// sign. Date and time formats show the moment in the sample itself and hide the example.
INSTANTIATE_TEST_SUITE_P(
    Formats, FormatShows,
    testing::Values(ShowCase{"whole", 0, "#", "1234.653", "1235", "", true},
                    ShowCase{"thousands", 0, "#,###.##", "1234.653", "1,234.65", "使用千位分割符（，）", true},
                    ShowCase{"bracketed", 0, "(#,###)", "-1234.653", "(1,235)",
                             "使用千位分割符（，）。负数括号显示", true},
                    ShowCase{"sign first", 1, "￥#,###.##", "56071234.653", "￥56,071,234.65", "使用千位分割符（，）。",
                             false},
                    ShowCase{"sign last bracketed", 1, "(#,###.##￥)", "-1234.653", "(1,234.65￥)",
                             "使用千位分割符（，）。负数括号显示", false},
                    ShowCase{"capital", 1, "大写金额：$$", "1234.653", "壹仟贰佰叁拾肆元陆角伍分", "大写金额", false},
                    ShowCase{"weekday", 3, "yyyy年mm月dd日 dddd", "2026年12月21日 星期一", nullptr, "", false},
                    ShowCase{"afternoon", 5, "tt hh:mm:ss", "下午 15:04:05", nullptr, "", false}),
    casenames::CaseName{});

} // namespace
