// Compact cells against ranges: a sheet built with AddCell writes the same
// bytes as the same sheet built with AddRange and SetValue, and shows the
// same ranges once they are looked at, whatever mix of values, formatted
// ranges and orders it is built from.
#include "tests/workbook/BiffRecords.h"

#include <QDate>

#include <gtest/gtest.h>

#include <vector>

namespace {

// One step of building a workbook. A cell is added with AddCell on one side
// and as a one-cell range on the other; everything else is done alike.
struct Step {
    enum Kind { Cell, FormattedRange, LookAtRanges, NewSheet } kind;
    qint32 left = 0, top = 0, right = 0, bottom = 0;
    db::Value value = {};
};

Step cell(qint32 column, qint32 row, const db::Value &value) { return {Step::Cell, column, row, column, row, value}; }
Step formatted(qint32 left, qint32 top, qint32 right, qint32 bottom)
{
    return {Step::FormattedRange, left, top, right, bottom, QStringLiteral("标题")};
}
const Step lookAtRanges{Step::LookAtRanges};
const Step newSheet{Step::NewSheet};

// Returns the range counts seen by the looks at the ranges.
std::vector<int> build(TBifXLSWorkbook &workbook, const std::vector<Step> &steps, bool compact)
{
    std::vector<int> looks;
    TBifXLSWorksheet *sheet = workbook.AddSheet();
    for (const Step &step : steps) {
        switch (step.kind) {
        case Step::Cell:
            if (compact)
                sheet->AddCell(step.left, step.top, step.value);
            else
                sheet->AddRange(step.left, step.top, step.left, step.top)->SetValue(step.value);
            break;
        case Step::FormattedRange: {
            TBifXLSRange &range = *sheet->AddRange(step.left, step.top, step.right, step.bottom);
            range.SetValue(step.value);
            range.Font.Bold = true;
            range.HAlign = 2;
            break;
        }
        case Step::LookAtRanges:
            looks.push_back(sheet->RangeCount());
            break;
        case Step::NewSheet:
            sheet = workbook.AddSheet();
            break;
        }
    }
    return looks;
}

// A header row, then rows of every kind of value over more than one block
// of 32 rows (with a row and a column left out), a text long enough to be
// split over CONTINUE records, and a second sheet.
std::vector<Step> mixedTable()
{
    std::vector<Step> steps;
    for (int column = 0; column < 8; ++column)
        steps.push_back(cell(column, 0, QStringLiteral("字段%1").arg(column)));
    for (int row = 1; row <= 40; ++row) {
        if (row == 20)
            continue;
        const db::Value values[] = {
            qint64(row) * 1000003,
            row / 3.0,
            QStringLiteral("北京市海淀区%1号").arg(row),
            QDate(2020, 1, 1).addDays(row),
            row % 2 == 0,
            row % 3 == 0 ? db::Value() : db::Value(QString()),
            QStringLiteral("第%1行\r\n备注").arg(row),
            row % 2 == 0 ? db::Value(QDateTime(QDate(2021, 5, row % 28 + 1), QTime(8, row))) : db::Value(int(-row)),
            QTime(12, row % 60, 30),
        };
        for (int k = 0; k < 9; ++k)
            steps.push_back(cell(k < 6 ? k : k + 1, row, values[k]));
    }
    steps.push_back(cell(0, 41, QString(12000, QChar(0x8D22))));
    steps.push_back(newSheet);
    steps.push_back(cell(0, 0, QStringLiteral("第二页")));
    steps.push_back(cell(3, 2, 2.5));
    return steps;
}

struct Case {
    const char *name;
    std::vector<Step> steps;
};

void PrintTo(const Case &c, std::ostream *out) { *out << c.name; }

class CompactCells : public testing::TestWithParam<Case> {};

TEST_P(CompactCells, WriteTheSameBytesAndShowTheSameRangesAsOneCellRanges)
{
    TBifXLSWorkbook compact, ranges;
    const std::vector<int> compactLooks = build(compact, GetParam().steps, true);
    EXPECT_EQ(compactLooks, build(ranges, GetParam().steps, false));
    EXPECT_EQ(biff::streamOf(compact), biff::streamOf(ranges));
    ASSERT_EQ(compact.SheetCount(), ranges.SheetCount());
    for (int s = 0; s < compact.SheetCount(); ++s) {
        const TBifXLSWorksheet &a = *compact.GetSheet(s), &b = *ranges.GetSheet(s);
        EXPECT_EQ(a.TallestRange, b.TallestRange);
        EXPECT_EQ(QList<qint32>({a.FirstCol, a.FirstRow, a.LastCol, a.LastRow}),
                  QList<qint32>({b.FirstCol, b.FirstRow, b.LastCol, b.LastRow}));
        ASSERT_EQ(a.RangeCount(), b.RangeCount());
        for (int n = 0; n < a.RangeCount(); ++n) {
            const TBifXLSRange &x = *a.GetRange(n), &y = *b.GetRange(n);
            SCOPED_TRACE(n);
            EXPECT_EQ(QList<qint32>({x.Left, x.Top, x.Right, x.Bottom}),
                      QList<qint32>({y.Left, y.Top, y.Right, y.Bottom}));
            EXPECT_EQ(x.ValueKind(), y.ValueKind());
            EXPECT_EQ(x.Text(), y.Text());
            EXPECT_EQ(x.Font, y.Font);
            EXPECT_EQ(x.Sheet, &a);
        }
    }
    // Once placed as ranges, the cells still write the same file.
    EXPECT_EQ(biff::streamOf(compact), biff::streamOf(ranges));
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, CompactCells,
    testing::Values(
        Case{"MixedValuesOverRowBlocksAndSheets", mixedTable()},
        Case{"CellsRightOfAndBelowFormattedRanges",
             {formatted(0, 0, 1, 0), cell(2, 0, 1.5), formatted(0, 1, 0, 1), cell(1, 1, QStringLiteral("甲")),
              cell(2, 1, qint64(7)), cell(0, 3, QStringLiteral("乙"))}},
        Case{"CellsLeftOfAndInsideARangeOfTheirRow",
             {formatted(2, 0, 3, 0), cell(0, 0, QStringLiteral("左")), cell(3, 0, 1.0), cell(5, 0, 2.0)}},
        Case{"CellsOutOfReadingOrder",
             {cell(2, 1, 1.0), cell(0, 1, QStringLiteral("左")), cell(5, 0, QStringLiteral("上")),
              cell(1, 3, QDate(2024, 3, 9)), cell(1, 3, QStringLiteral("同一格"))}},
        Case{"ARangeOverCellsReplacesThem",
             {cell(0, 1, 1.0), cell(1, 1, 2.0), cell(2, 1, 3.0), formatted(0, 1, 1, 1), cell(3, 1, 4.0),
              cell(0, 2, QStringLiteral("下一行"))}},
        Case{"LookingAtTheRangesPlacesTheCells",
             {cell(0, 0, QStringLiteral("a")), cell(1, 0, db::Value()), lookAtRanges, cell(2, 0, 2.0),
              cell(0, 1, true), lookAtRanges, cell(1, 1, QStringLiteral("b"))}},
        Case{"CellsBesideATallRange",
             {formatted(0, 0, 0, 3), cell(1, 0, 1.0), cell(0, 2, QStringLiteral("内")), cell(1, 2, 2.0),
              cell(0, 5, QStringLiteral("下"))}}),
    [](const testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

} // namespace
