// Writing a report stream: header, bands, data-set names, rows with their
// cells, paper; and saving it to a file (whole or not at all) or a blob.
#include "report/RCReportControl.h"

#include "platform/db/DataSet.h"
#include "platform/db/Error.h"
#include "report/RCReportFile.h"
#include "report/RCVar.h"

#include <QBuffer>
#include <QSaveFile>

using namespace RCStream;

namespace {

// Turns a report into a byte stream and delivers it to a file or a byte array. WriteReport fixes
// the order: page data, bands, data-set names, the cell counts of all rows, the rows with their
// cells, and last the paper. SaveToFile and SaveToBlob both go through SaveToStream, which first
// moves a filled master data set to its first record. Values are written without tags or names, so
// any change of order or width here must be matched in the reader.
void writeBool(QIODevice &stream, bool value) { WriteByte(stream, value ? 1 : 0); }

// The leading 1 or 0 tells whether the band exists, and a missing band takes up nothing more. The
// kind is not stored: a band is known by its place in bandOrder. The casts rely on Kind agreeing
// with the class of the band object.
void writeBand(QIODevice &stream, const TRCBand *band)
{
    WriteInteger(stream, band ? 1 : 0);
    if (!band)
        return;
    // The place of RowCount differs by kind: it comes first for a report header, after the sheet
    // flag for a page header and last for a group header. The cases cannot be merged without
    // changing the format.
    switch (band->Kind) {
    case report::PageHeaderBand:
        WriteInteger(stream, band->Sheet ? 1 : 0);
        WriteInteger(stream, band->RowCount);
        break;
    case report::ReportHeaderBand:
        WriteInteger(stream, band->RowCount);
        writeBool(stream, static_cast<const TRCReportHeader *>(band)->RepeatOnEachPage);
        break;
    case report::PageLayoutHeaderBand:
        WriteInteger(stream, band->RowCount);
        writeBool(stream, static_cast<const TRCPageLayoutHeader *>(band)->PrintBeforeGroupHeader);
        break;
    case report::GroupHeaderBand: {
        const auto *header = static_cast<const TRCGroupHeader *>(band);
        WriteString(stream, header->GroupField);
        writeBool(stream, header->PageBreak);
        writeBool(stream, header->Leading);
        WriteInteger(stream, band->Sheet ? 1 : 0);
        writeBool(stream, header->Reserved);
        WriteInteger(stream, band->RowCount);
        break;
    }
    case report::DetailBand: {
        const auto *detail = static_cast<const TRCDetailGrid *>(band);
        WriteInteger(stream, detail->ColumnCount);
        WriteInteger(stream, detail->RowsPerPage);
        WriteInteger(stream, band->RowCount);
        break;
    }
    case report::GroupTailBand:
        writeBool(stream, static_cast<const TRCGroupTail *>(band)->Trailing);
        writeBool(stream, static_cast<const TRCGroupTail *>(band)->Reserved);
        WriteInteger(stream, band->RowCount);
        break;
    case report::PageLayoutTailBand: {
        const auto *tail = static_cast<const TRCPageLayoutTail *>(band);
        WriteInteger(stream, band->RowCount);
        writeBool(stream, tail->PrintAfterGroupTail);
        writeBool(stream, tail->PrintOnLastPage);
        break;
    }
    case report::PageFooterBand:
        WriteInteger(stream, band->RowCount);
        writeBool(stream, static_cast<const TRCPageFooter *>(band)->PrintAtPageBottom);
        break;
    default:
        WriteInteger(stream, band->RowCount);
        break;
    }
    writeBool(stream, band->Visible);
}

// A cell is referred to by row and column index, with -1 and -1 for no cell. A slave in row 4,
// column 2 is stored as 4, 2, so Index and ColumnIndex must be up to date before a report is
// written.
void writePlace(QIODevice &stream, const TRCReportCell *cell)
{
    WriteInteger(stream, cell && cell->Line ? cell->Line->Index : -1);
    WriteInteger(stream, cell ? cell->ColumnIndex : -1);
}

void writeCell(QIODevice &stream, const TRCReportCell &cell)
{
    // A picture cell whose picture is gone has nothing to store as one.
    const bool picture = cell.Kind == TRCReportCell::PictureKind && !cell.Picture.isNull();
    // The stored kind and the image bytes further down depend on the same flag. If they disagreed,
    // everything after this cell would be read from the wrong position.
    const int kind = cell.Kind == TRCReportCell::PictureKind && !picture ? int(TRCReportCell::TextKind) : cell.Kind;
    for (const int value : {cell.Indent, cell.ColumnIndex, cell.Left, cell.Width})
        WriteInteger(stream, value);
    WriteRect(stream, cell.CellRect);
    WriteRect(stream, cell.TextRect);
    WriteInteger(stream, kind);
    writeBool(stream, cell.WordWrap);
    for (const int value : {cell.FixedHeight, cell.NeededHeight, cell.BlockTextHeight})
        WriteInteger(stream, value);
    // Each side is stored as its flag followed by its width, in the order left, top, right,
    // bottom. The width is written even when the side is off.
    const std::pair<bool, int> borders[] = {{cell.LeftBorder, cell.LeftBorderWidth},
                                            {cell.TopBorder, cell.TopBorderWidth},
                                            {cell.RightBorder, cell.RightBorderWidth},
                                            {cell.BottomBorder, cell.BottomBorderWidth}};
    for (const auto &[on, width] : borders) {
        writeBool(stream, on);
        WriteInteger(stream, width);
    }
    WriteFlags(stream, cell.Diagonals);
    WriteColor(stream, cell.TextColor);
    WriteColor(stream, cell.BackColor);
    WriteInteger(stream, cell.HAlign);
    WriteInteger(stream, cell.VAlign);
    WriteString(stream, cell.Text);
    WriteString(stream, cell.DisplayFormat);
    if (picture) {
        QBuffer image;
        image.open(QIODevice::WriteOnly);
        cell.Picture.save(&image, "BMP");
        // No length is written before the image, so where it ends has to be learned from the BMP
        // data itself.
        stream.write(image.data());
    }
    WriteLogFont(stream, report::logFontOf(*cell.Font));
    // The font description carries only a height in pixels, so the size is stored beside it and
    // need not be worked back.
    WriteInteger(stream, cell.Font->Size);
    writePlace(stream, cell.MergeOwner);
    // The count must equal the number of index pairs that follow it.
    WriteInteger(stream, cell.SlaveCount());
    for (const TRCReportCell *slave : cell.Slaves)
        writePlace(stream, slave);
}

} // namespace

// The set is looked up by identity among those the owner reports. The pointer passed in is only
// compared, and the name is taken from the owner's entry. The result is empty if the owner is null
// or no DataSetOwner, or if the set is null or not in its list.
QString TRCReportControl::DataSetName(QObject *owner, const db::DataSet *dataSet)
{
    const auto *sets = dynamic_cast<const report::DataSetOwner *>(owner);
    if (!sets || !dataSet)
        return {};
    for (const db::DataSet *candidate : sets->reportDataSets())
        if (candidate == dataSet)
            return candidate->name();
    return {};
}

void TRCReportControl::WriteReport(const report::Rows &rows, QIODevice &stream)
{
    // Zoom is set on the sheet itself and not just in the stream, so the sheet stands at 100
    // percent after a save.
    Zoom = 100;
    WriteSmallInt(stream, report::reportMagic);
    WriteInteger(stream, Zoom);
    for (const int value : {PageWidth, PageHeight, UsableWidth, UsableHeight, LeftMargin, TopMargin, RightMargin,
                            BottomMargin})
        WriteInteger(stream, value);
    for (const double value : {LeftMarginMM, TopMarginMM, RightMarginMM, BottomMarginMM})
        WriteDouble(stream, value);
    for (const unsigned char kind : report::bandOrder)
        writeBand(stream, Band(kind));
    // The names come from the parent of the active report control, which need not be this one.
    // With no active control both names are stored empty.
    QObject *owner = RCVar::ActiveReportControl ? RCVar::ActiveReportControl->parent() : nullptr;
    WriteString(stream, DataSetName(owner, MasterDataSet));
    WriteString(stream, DataSetName(owner, DetailDataSet));
    WriteInteger(stream, int(rows.size()));
    // All counts come before the first row. Merge references can point to cells in later rows, and
    // with the counts known up front those cells can be created before any reference is resolved.
    for (const auto &row : rows)
        WriteInteger(stream, row->CellCount());
    for (const auto &row : rows) {
        for (const int value : {row->Index, row->ContentHeight, row->MinHeight, row->Top})
            WriteInteger(stream, value);
        WriteRect(stream, row->Rect);
        WriteInteger(stream, row->BandKind);
        for (const auto &cell : row->Cells)
            writeCell(stream, *cell);
    }
    // The current printer paper also becomes the sheet's saved paper. The orientation is only
    // written to the stream.
    SavedPaperCode = PrinterInfo.PaperCode;
    SavedPaperHeightMM = PrinterInfo.PageHeightMM;
    SavedPaperWidthMM = PrinterInfo.PageWidthMM;
    WriteInteger(stream, SavedPaperCode);
    WriteInteger(stream, PrinterInfo.Portrait ? 1 : 0);
    WriteDouble(stream, SavedPaperHeightMM);
    WriteDouble(stream, SavedPaperWidthMM);
}

void TRCReportControl::SaveToStream(QIODevice &stream)
{
    if (MasterDataSet && MasterDataSet->recordCount() > 0)
        MasterDataSet->first();
    WriteReport(Rows, stream);
}

// QSaveFile writes to a temporary file and replaces the target only in commit(), which also
// reports earlier write errors. If opening, writing or committing fails, an existing report under
// this name stays as it was and the error is thrown.
void TRCReportControl::SaveToFile(const QString &fileName)
{
    QSaveFile file(fileName);
    if (file.open(QIODevice::WriteOnly)) {
        SaveToStream(file);
        if (file.commit())
            return;
    }
    throw db::Error(QStringLiteral("报表文件保存失败：") + fileName);
}

QByteArray TRCReportControl::SaveToBlob()
{
    QBuffer blob;
    blob.open(QIODevice::WriteOnly);
    SaveToStream(blob);
    return blob.data();
}
