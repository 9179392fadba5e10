// The designer's dialogs that have rules of their own, and its rulers.
#include "DesignerFixture.h"
#include "tests/support/CaseNames.h"

#include "designer/LReportRuler.h"
#include "designer/RCCreateColumn.h"
#include "designer/RCSetColumnCount.h"

#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>

namespace designertest {
namespace {

// Exercises the dialogs and the ruler by calling their handlers and setters directly and reading
// the result back. The list dialog's cases go through one helper that returns both the entries and
// the current row, and the ruler's units come from a table of expected spacings and labels.
TEST(ColumnCountDialog, KeepsItsValueFromOneTo999)
{
    TForm_RCSetColumnCount dialog;
    QSpinBox &box = *dialog.ColumnCount_SpinEdit;
    EXPECT_EQ(box.value(), 8);
    box.setValue(1500);
    EXPECT_EQ(box.value(), 999);
    box.setValue(0);
    EXPECT_EQ(box.value(), 1);
}

// Runs one handler on a fresh dialog and returns the entries followed by the current row as
// "@row", so one comparison covers both. A negative selected leaves the list's current row
// untouched.
QStringList afterClicks(const QStringList &entries, int selected, void (TForm_CreateColumn::*click)())
{
    TForm_CreateColumn dialog;
    dialog.Field_ListBox->addItems(entries);
    if (selected >= 0)
        dialog.Field_ListBox->setCurrentRow(selected);
    (dialog.*click)();
    QStringList result = dialog.entries();
    result << QStringLiteral("@%1").arg(dialog.Field_ListBox->currentRow());
    return result;
}

TEST(ColumnsDialog, MovesAndRemovesTheSelectedEntry)
{
    const QStringList abc{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    // The current row stays at 1 and so now holds A; it doesn't follow B up to row 0.
    EXPECT_EQ(afterClicks(abc, 1, &TForm_CreateColumn::Up_ButtonClick),
              (QStringList{QStringLiteral("B"), QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("@1")}));
    EXPECT_EQ(afterClicks(abc, 0, &TForm_CreateColumn::Up_ButtonClick),
              (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("@0")}));
    EXPECT_EQ(afterClicks(abc, 2, &TForm_CreateColumn::Down_ButtonClick),
              (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("@2")}));
    // mid drops the row marker, so the test leaves open which row is current after a removal.
    EXPECT_EQ(afterClicks(abc, 1, &TForm_CreateColumn::Delete_ButtonClick).mid(0, 2),
              (QStringList{QStringLiteral("A"), QStringLiteral("C")}));
    EXPECT_EQ(afterClicks(abc, -1, &TForm_CreateColumn::Delete_ButtonClick).size(), 4);
}

struct UnitsCase {
    const char *name;
    unsigned char units;
    int ticksPerLabel;
    double tickSpacing; // at 96 pixels per inch
    const char *secondLabel;
};

void PrintTo(const UnitsCase &c, std::ostream *out) { *out << c.name; }

class RulerUnitsTest : public testing::TestWithParam<UnitsCase> {};

TEST_P(RulerUnitsTest, SpacesTicksAndLabelsByItsUnits)
{
    const UnitsCase &c = GetParam();
    TLReprot_Ruler ruler;
    // The expected spacings hold only at this density, so another one stops the test instead of
    // giving misleading differences.
    ASSERT_EQ(ruler.logicalDpiX(), 96);
    ruler.SetUnits(c.units);
    EXPECT_EQ(ruler.TicksPerLabel, c.ticksPerLabel);
    EXPECT_NEAR(ruler.TickSpacing, c.tickSpacing, 1e-9);
    EXPECT_EQ(ruler.labelText(ruler.TicksPerLabel), QString::fromUtf8(c.secondLabel));
}

// Ticks per label times tick spacing is the distance between labels: 10 * 9.6 and 8 * 12 both give
// 96 pixels, one inch, while 5 * (96 / 2.54 / 5) gives about 37.8, one centimetre, labelled 10 or
// 10k.
INSTANTIATE_TEST_SUITE_P(Units, RulerUnitsTest,
                         testing::Values(UnitsCase{"Pixels", 0, 10, 9.6, "96"},
                                         UnitsCase{"Inches", 1, 8, 12.0, "1"},
                                         UnitsCase{"Centimetres", 2, 5, 96 / 2.54 / 5, "10"},
                                         UnitsCase{"Micrometres", 3, 5, 96 / 2.54 / 5, "10k"}),
                         casenames::CaseName());

TEST(Ruler, NeverScrollsBeforeItsStart)
{
    TLReprot_Ruler ruler;
    // Starting from 30 shows that the 0 comes from the second call and isn't the value the ruler
    // began with.
    ruler.SetOffset(30);
    ruler.SetOffset(-5);
    EXPECT_EQ(ruler.Offset, 0);
}

} // namespace
} // namespace designertest
