// Reading a report stream. Everything is read into values first and checked
// (counts against the bytes left before anything is allocated, kinds,
// alignments, page sizes, margins, merge references, pictures); only a
// sound stream becomes rows and replaces the sheet's geometry, bands,
// bindings and paper. Anything else is refused with the file's name.
#include "report/RCReportControl.h"

#include "platform/db/DataSet.h"
#include "platform/db/Error.h"
#include "platform/text/AsciiCase.h"
#include "report/RCReportFile.h"
#include "report/RCVar.h"

#include <QBuffer>
#include <QFile>
#include <QtEndian>

#include <cmath>
#include <map>
#include <set>

using namespace RCStream;

namespace {

struct Corrupt {};

struct StoredCell {
    TRCReportCell values; // every stored field but the links
    TRCFont font;
    std::pair<int, int> owner{-1, -1};
    std::vector<std::pair<int, int>> slaves;
};

struct StoredRow {
    int contentHeight = 0;
    int minHeight = 0;
    int top = 0;
    TRect rect;
    unsigned char bandKind = 0;
    std::vector<std::unique_ptr<StoredCell>> cells;
};

struct StoredReport {
    int geometry[8] = {};
    double marginsMM[4] = {};
    std::array<std::unique_ptr<TRCBand>, report::highestBandKind + 1> bands;
    bool pageHeaderHasSheet = false;
    bool groupHeaderHasSheet = false;
    QString masterName;
    QString detailName;
    std::vector<StoredRow> rows;
    int paperCode = 0;
    bool portrait = true;
    double paperHeightMM = 0;
    double paperWidthMM = 0;
};

class Parser {
public:
    explicit Parser(QIODevice &stream) : stream(stream) {}

    void need(qint64 bytes) const
    {
        if (bytes < 0 || bytes > bytesLeft(stream))
            throw Corrupt();
    }
    int integer()
    {
        need(4);
        return ReadInteger(stream);
    }
    bool boolean()
    {
        need(1);
        return ReadByte(stream) != 0;
    }
    double number()
    {
        need(8);
        return ReadDouble(stream);
    }
    double finite()
    {
        const double value = number();
        if (!std::isfinite(value))
            throw Corrupt();
        return value;
    }
    TRect rect()
    {
        need(16);
        TRect value;
        ReadRect(stream, value);
        return value;
    }
    QString string()
    {
        need(4);
        const QByteArray head = stream.peek(4);
        need(4 + std::max<qint64>(0, qFromLittleEndian<qint32>(head.constData())));
        return ReadString(stream);
    }
    int bounded(int highest)
    {
        const int value = integer();
        if (value < 0 || value > highest)
            throw Corrupt();
        return value;
    }
    QImage bitmap();
    void band(StoredReport &report, unsigned char kind);
    void cell(StoredCell &stored);

private:
    QIODevice &stream;
};

QImage Parser::bitmap()
{
    // File header (14 bytes) and the info header's fields up to the image
    // size tell how long the picture is.
    constexpr int headersNeeded = 14 + 24;
    need(headersNeeded);
    const QByteArray head = stream.peek(headersNeeded);
    const auto int32At = [&head](int offset) { return qFromLittleEndian<qint32>(head.constData() + offset); };
    if (head[0] != 'B' || head[1] != 'M')
        throw Corrupt();
    const qint64 pixelsAt = quint32(int32At(10));
    const qint64 width = int32At(18);
    const qint64 height = std::abs(qint64(int32At(22)));
    const int bitsPerPixel = qFromLittleEndian<quint16>(head.constData() + 28);
    const qint64 imageSize = quint32(int32At(34));
    const qint64 rowBytes = ((width * bitsPerPixel + 31) / 32) * 4;
    const qint64 pixels = imageSize > 0 ? imageSize : rowBytes * height;
    need(pixelsAt + pixels);
    QImage image;
    if (!image.loadFromData(stream.read(pixelsAt + pixels), "BMP"))
        throw Corrupt();
    return image;
}

void Parser::band(StoredReport &report, unsigned char kind)
{
    if (integer() != 1)
        return;
    std::unique_ptr<TRCBand> band = report::makeBand(kind);
    switch (kind) {
    case report::PageHeaderBand:
        report.pageHeaderHasSheet = integer() != 0;
        band->SetRowCount(integer());
        break;
    case report::ReportHeaderBand:
        band->RowCount = integer();
        static_cast<TRCReportHeader *>(band.get())->RepeatOnEachPage = boolean();
        break;
    case report::PageLayoutHeaderBand:
        band->RowCount = integer();
        static_cast<TRCPageLayoutHeader *>(band.get())->PrintBeforeGroupHeader = boolean();
        break;
    case report::GroupHeaderBand: {
        auto *header = static_cast<TRCGroupHeader *>(band.get());
        header->GroupField = string();
        header->PageBreak = boolean();
        header->Leading = boolean();
        report.groupHeaderHasSheet = integer() != 0;
        header->Reserved = boolean();
        band->RowCount = integer();
        break;
    }
    case report::DetailBand: {
        auto *detail = static_cast<TRCDetailGrid *>(band.get());
        detail->ColumnCount = integer();
        detail->RowsPerPage = integer();
        band->RowCount = integer();
        break;
    }
    case report::GroupTailBand: {
        auto *tail = static_cast<TRCGroupTail *>(band.get());
        tail->Trailing = boolean();
        tail->Reserved = boolean();
        band->RowCount = integer();
        break;
    }
    case report::PageLayoutTailBand: {
        auto *tail = static_cast<TRCPageLayoutTail *>(band.get());
        band->RowCount = integer();
        tail->PrintAfterGroupTail = boolean();
        tail->PrintOnLastPage = boolean();
        break;
    }
    case report::PageFooterBand:
        band->RowCount = integer();
        static_cast<TRCPageFooter *>(band.get())->PrintAtPageBottom = boolean();
        break;
    default:
        band->RowCount = integer();
        break;
    }
    band->Visible = boolean();
    report.bands[kind] = std::move(band);
}

void Parser::cell(StoredCell &stored)
{
    TRCReportCell &cell = stored.values;
    cell.Indent = integer();
    cell.ColumnIndex = integer();
    cell.Left = integer();
    cell.Width = integer();
    cell.CellRect = rect();
    cell.TextRect = rect();
    cell.Kind = (unsigned char)bounded(report::highestCellKind);
    cell.WordWrap = boolean();
    cell.FixedHeight = integer();
    cell.NeededHeight = integer();
    cell.BlockTextHeight = integer();
    for (auto [on, width] : {std::pair{&cell.LeftBorder, &cell.LeftBorderWidth},
                             std::pair{&cell.TopBorder, &cell.TopBorderWidth},
                             std::pair{&cell.RightBorder, &cell.RightBorderWidth},
                             std::pair{&cell.BottomBorder, &cell.BottomBorderWidth}}) {
        *on = boolean();
        *width = integer();
    }
    cell.Diagonals = integer();
    cell.TextColor = integer();
    cell.BackColor = integer();
    cell.HAlign = (unsigned char)bounded(report::highestAlignment);
    cell.VAlign = (unsigned char)bounded(report::highestAlignment);
    cell.Text = string();
    cell.DisplayFormat = string();
    if (cell.Kind == TRCReportCell::PictureKind)
        cell.Picture = bitmap();
    need(60 + 4);
    TLogFont logFont;
    ReadLogFont(stream, logFont);
    stored.font = report::fontOfLogFont(logFont, integer(), cell.TextColor);
    stored.owner.first = integer();
    stored.owner.second = integer();
    const int slaves = integer();
    if (slaves < 0)
        throw Corrupt();
    need(qint64(slaves) * report::storedSlaveBytes);
    for (int i = 0; i < slaves; ++i) {
        const int row = integer();
        stored.slaves.emplace_back(row, integer());
    }
}

StoredReport parse(QIODevice &stream)
{
    Parser parser(stream);
    StoredReport report;
    parser.need(2);
    if (ReadSmallInt(stream) != report::reportMagic)
        throw Corrupt();
    parser.integer(); // the zoom it was written at: always 100
    for (int &value : report.geometry)
        value = parser.integer();
    for (const int size : {report.geometry[0], report.geometry[1]})
        if (size < 1 || size > 32767)
            throw Corrupt();
    for (double &value : report.marginsMM)
        value = parser.finite();
    for (const unsigned char kind : report::bandOrder)
        parser.band(report, kind);
    report.masterName = parser.string();
    report.detailName = parser.string();
    const int rowCount = parser.integer();
    if (rowCount < 0)
        throw Corrupt();
    parser.need(qint64(rowCount) * (4 + report::storedRowBytes));
    std::vector<int> cellCounts;
    qint64 cells = 0;
    for (int i = 0; i < rowCount; ++i) {
        cellCounts.push_back(parser.integer());
        if (cellCounts.back() < 0)
            throw Corrupt();
        cells += cellCounts.back();
    }
    parser.need(qint64(rowCount) * report::storedRowBytes + cells * report::storedCellBytes);
    report.rows.resize(size_t(rowCount));
    for (int i = 0; i < rowCount; ++i) {
        StoredRow &row = report.rows[size_t(i)];
        parser.integer(); // the index it had: rows are renumbered by layout
        row.contentHeight = parser.integer();
        row.minHeight = parser.integer();
        row.top = parser.integer();
        row.rect = parser.rect();
        row.bandKind = (unsigned char)parser.bounded(report::highestBandKind);
        for (int c = 0; c < cellCounts[size_t(i)]; ++c) {
            row.cells.push_back(std::make_unique<StoredCell>());
            parser.cell(*row.cells.back());
        }
    }
    report.paperCode = parser.integer();
    report.portrait = parser.integer() != 0;
    report.paperHeightMM = parser.finite();
    report.paperWidthMM = parser.finite();
    return report;
}

// Merge references must name cells of the stream, and owners and slaves
// must name each other: a slave has one owner, which lists it, and no
// slaves of its own.
void checkMerges(const StoredReport &report)
{
    const auto at = [&report](std::pair<int, int> place) -> const StoredCell & {
        const auto [row, column] = place;
        if (row < 0 || row >= int(report.rows.size()) || column < 0 ||
            column >= int(report.rows[size_t(row)].cells.size()))
            throw Corrupt();
        return *report.rows[size_t(row)].cells[size_t(column)];
    };
    std::set<std::pair<int, int>> listed;
    for (int r = 0; r < int(report.rows.size()); ++r)
        for (int c = 0; c < int(report.rows[size_t(r)].cells.size()); ++c) {
            const StoredCell &cell = *report.rows[size_t(r)].cells[size_t(c)];
            if (cell.owner != std::pair{-1, -1}) {
                const StoredCell &owner = at(cell.owner);
                if (!cell.slaves.empty() ||
                    std::find(owner.slaves.begin(), owner.slaves.end(), std::pair{r, c}) == owner.slaves.end())
                    throw Corrupt();
            }
            for (const auto &place : cell.slaves)
                if (at(place).owner != std::pair{r, c} || !listed.insert(place).second)
                    throw Corrupt();
        }
}

void copyStoredFields(TRCReportCell &cell, StoredCell &stored)
{
    const TRCReportCell &from = stored.values;
    cell.Indent = from.Indent;
    cell.ColumnIndex = from.ColumnIndex;
    cell.Left = from.Left;
    cell.Width = from.Width;
    cell.CellRect = from.CellRect;
    cell.TextRect = from.TextRect;
    cell.Kind = from.Kind;
    cell.WordWrap = from.WordWrap;
    cell.FixedHeight = from.FixedHeight;
    cell.NeededHeight = from.NeededHeight;
    cell.BlockTextHeight = from.BlockTextHeight;
    cell.LeftBorder = from.LeftBorder;
    cell.LeftBorderWidth = from.LeftBorderWidth;
    cell.TopBorder = from.TopBorder;
    cell.TopBorderWidth = from.TopBorderWidth;
    cell.RightBorder = from.RightBorder;
    cell.RightBorderWidth = from.RightBorderWidth;
    cell.BottomBorder = from.BottomBorder;
    cell.BottomBorderWidth = from.BottomBorderWidth;
    cell.Diagonals = from.Diagonals;
    cell.TextColor = from.TextColor;
    cell.BackColor = from.BackColor;
    cell.HAlign = from.HAlign;
    cell.VAlign = from.VAlign;
    cell.Text = from.Text;
    cell.DisplayFormat = from.DisplayFormat;
    cell.Picture = from.Picture;
    *cell.OwnFont = stored.font;
}

} // namespace

db::DataSet *TRCReportControl::FindDataSet(QObject *owner, const QString &name)
{
    const auto *sets = dynamic_cast<const report::DataSetOwner *>(owner);
    if (!sets || name.isEmpty())
        return nullptr;
    for (db::DataSet *candidate : sets->reportDataSets())
        if (text::asciiLower(candidate->name()) == text::asciiLower(name))
            return candidate;
    return nullptr;
}

report::Rows TRCReportControl::ReadReport(QIODevice &stream, const QString &name)
{
    StoredReport stored;
    try {
        stream.seek(0);
        stored = parse(stream);
        checkMerges(stored);
    } catch (const Corrupt &) {
        throw db::Error(QStringLiteral("报表文件已损坏，无法读取：") + name);
    }
    report::Rows rows;
    for (StoredRow &from : stored.rows) {
        auto row = std::make_unique<TRCReportLine>();
        row->Sheet = this;
        row->ContentHeight = from.contentHeight;
        row->MinHeight = std::max(from.contentHeight, from.minHeight);
        row->Top = from.top;
        row->Rect = from.rect;
        row->BandKind = from.bandKind;
        for (auto &cell : from.cells)
            copyStoredFields(*row->InsertCell(), *cell);
        rows.push_back(std::move(row));
    }
    const auto built = [&rows](std::pair<int, int> place) {
        return rows[size_t(place.first)]->Cells[size_t(place.second)].get();
    };
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r]->Cells.size(); ++c) {
            const StoredCell &from = *stored.rows[r].cells[c];
            TRCReportCell *cell = rows[r]->Cells[c].get();
            if (from.owner != std::pair{-1, -1})
                cell->MergeOwner = built(from.owner);
            for (const auto &place : from.slaves)
                cell->Slaves.push_back(built(place));
        }

    QObject *owner = RCVar::ActiveReportControl ? RCVar::ActiveReportControl->parent() : nullptr;
    SetMasterDataSet(FindDataSet(owner, stored.masterName));
    SetDetailDataSet(FindDataSet(owner, stored.detailName));
    SavedPaperCode = stored.paperCode;
    PrinterInfo.Portrait = stored.portrait;
    SavedPaperHeightMM = PrinterInfo.PageHeightMM = stored.paperHeightMM;
    SavedPaperWidthMM = PrinterInfo.PageWidthMM = stored.paperWidthMM;
    PrinterInfo.SetPaper(stored.paperCode);
    UpdatePageSize();
    int *const geometry[] = {&PageWidth, &PageHeight, &UsableWidth, &UsableHeight,
                             &LeftMargin, &TopMargin, &RightMargin, &BottomMargin};
    for (int i = 0; i < 8; ++i)
        *geometry[i] = stored.geometry[i];
    LeftMarginMM = stored.marginsMM[0];
    TopMarginMM = stored.marginsMM[1];
    RightMarginMM = stored.marginsMM[2];
    BottomMarginMM = stored.marginsMM[3];
    if (stored.bands[report::PageHeaderBand] && stored.pageHeaderHasSheet)
        stored.bands[report::PageHeaderBand]->Sheet = this;
    if (stored.bands[report::GroupHeaderBand] && stored.groupHeaderHasSheet)
        stored.bands[report::GroupHeaderBand]->Sheet = this;
    bands = std::move(stored.bands);
    return rows;
}

void TRCReportControl::adoptReport(report::Rows rows)
{
    ShowPreparedPage = false;
    Selection.clear();
    CurrentCell = LastSelectedCell = EditingCell = nullptr;
    Rows = std::move(rows);
    UpdateLayout();
}

void TRCReportControl::LoadFromFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw db::Error(QStringLiteral("无法打开文件：") + fileName);
    LoadFromStream(file);
    FileName = fileName;
}

void TRCReportControl::LoadFromStream(QIODevice &stream)
{
    stream.seek(0);
    const QByteArray bytes = stream.readAll();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const auto *file = qobject_cast<const QFile *>(&stream);
    report::Rows rows = ReadReport(buffer, file ? file->fileName() : FileName);
    LoadStream = bytes;
    adoptReport(std::move(rows));
}

void TRCReportControl::LoadStored(bool showPages)
{
    QBuffer buffer(&LoadStream);
    buffer.open(QIODevice::ReadOnly);
    adoptReport(ReadReport(buffer, FileName));
    ShowPreparedPage = showPages;
}

void TRCReportControl::LoadPageRows(QIODevice &stream)
{
    PageRows.clear();
    PageRows = ReadReport(stream, FileName);
}

void TRCReportControl::LoadPageStream(int page)
{
    QBuffer buffer(&PageStreams.at(size_t(page - 1)));
    buffer.open(QIODevice::ReadOnly);
    LoadPageRows(buffer);
}
