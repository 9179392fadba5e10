// The row and undo tests' starting point.
#include "RowsFixture.h"

namespace designertest {

// Builds a sheet whose cells name their own row and column, and writes a sheet out as lines of
// text. Tests can compare those lines before and after a change.
void RowsTest::buildBands(int columns)
{
    sheet().SetDefaultColumns(columns);
    designer->ReportBandCreate();
    designer->ReportBandChange();
    for (const auto &row : sheet().Rows)
        for (const auto &cell : row->Cells)
            cell->SetText(QStringLiteral("r%1c%2").arg(row->Index).arg(row->PositionOf(cell.get())));
    sheet().UpdateLayout();
    // Comes last, so that none of the steps above can be undone by a test.
    sheet().ClearUndo();
}

QStringList RowsTest::state() const
{
    QStringList lines;
    for (const auto &row : sheet().Rows) {
        QString line = QStringLiteral("kind %1 height %2:").arg(row->BandKind).arg(row->GetHeight());
        for (const auto &cell : row->Cells)
            line += QStringLiteral(" %1/%2/%3").arg(cell->Text).arg(cell->Width).arg(cell->HAlign);
        lines << line;
    }
    // Kinds without a band give no line, so adding or removing a band changes the state too.
    for (unsigned char kind = 1; kind <= report::highestBandKind; ++kind)
        if (const TRCBand *band = sheet().Band(kind))
            lines << QStringLiteral("band %1 counts %2 flag %3").arg(kind).arg(band->RowCount).arg(designer->bandFlag(kind));
    return lines;
}

} // namespace designertest
