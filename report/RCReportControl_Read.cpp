// Reading a report stream from its bytes in memory. Everything is checked
// as it is read (counts against the bytes left before anything is
// allocated, counts a page cannot hold, kinds, alignments, page sizes,
// margins, merge references, pictures) into rows of no sheet; only a sound
// stream hands its rows over and replaces the sheet's geometry, bands,
// bindings and paper. Anything else is refused with the file's name.
#include "report/RCReportControl.h"

#include "platform/db/DataSet.h"
#include "platform/db/Error.h"
#include "platform/text/AsciiCase.h"
#include "report/RCReportFile.h"
#include "report/RCRecycledRows.h"
#include "report/RCVar.h"

#include <QFile>
#include <QtEndian>

#include <cmath>
#include <map>
#include <set>
#include <utility>

using namespace RCStream;

namespace {

// Carries no detail: readSound catches it and throws a db::Error with the file's name in its
// place.
struct Corrupt {};

// A cell by its row and its place in the row, as merge links are stored.
using Place = std::pair<int, int>;
// Marks a cell without an owner. Real places start at 0, so it cannot be mistaken for one.
constexpr Place noPlace{-1, -1};

// The stored links of a cell of a merged block.
struct MergeLinks {
    Place owner = noPlace;
    std::vector<Place> slaves;
};

// Holds a whole report while it is being read, apart from any sheet. If reading fails halfway it
// is simply dropped, and the sheet has lost nothing but the rows given for reuse.
struct StoredReport {
    // In stream order: page width and height, usable width and height, then the left, top, right
    // and bottom margins. ReadReport hands them out by position.
    int geometry[8] = {};
    double marginsMM[4] = {};
    std::array<std::unique_ptr<TRCBand>, report::highestBandKind + 1> bands;
    // The parser knows no sheet, so it just notes that these two bands want one; ReadReport sets
    // the pointers.
    bool pageHeaderHasSheet = false;
    bool groupHeaderHasSheet = false;
    QString masterName;
    QString detailName;
    // The rows read, not yet of any sheet, and the links of the cells that
    // belong to merged blocks (no other cell has an entry).
    report::Rows rows;
    std::map<Place, MergeLinks> merges;
    int paperCode = 0;
    bool portrait = true;
    double paperHeightMM = 0;
    double paperWidthMM = 0;
};

// Reads one value after another and checks before each read that enough bytes are left. The values
// carry no names or tags here, so the order of the calls is the format: a swapped pair would
// misread everything after it.
class Parser {
public:
    explicit Parser(QByteArrayView bytes) : stream(bytes) {}

    // Takes 64 bits, so that a count times a record size can be passed without wrapping in an int.
    void need(qint64 bytes) const
    {
        if (bytes < 0 || bytes > stream.bytesLeft())
            throw Corrupt();
    }
    int smallInteger()
    {
        need(2);
        return stream.ReadSmallInt();
    }
    int integer()
    {
        need(4);
        return stream.ReadInteger();
    }
    bool boolean()
    {
        need(1);
        // Any byte but zero counts as true.
        return stream.ReadByte() != 0;
    }
    double number()
    {
        need(8);
        return stream.ReadDouble();
    }
    double finite()
    {
        const double value = number();
        // Infinities and NaN are refused here, before they can enter the margins or the paper
        // size.
        if (!std::isfinite(value))
            throw Corrupt();
        return value;
    }
    TRect rect()
    {
        need(16);
        TRect value;
        stream.ReadRect(value);
        return value;
    }
    QString string()
    {
        if (!stream.StringFits())
            throw Corrupt();
        return stream.ReadString();
    }
    // Many results are narrowed to a byte afterwards. The check has to come first, as 256 would
    // otherwise turn into 0.
    int bounded(int highest)
    {
        const int value = integer();
        if (value < 0 || value > highest)
            throw Corrupt();
        return value;
    }
    int bandRowCount() { return bounded(report::highestPageSize); }
    QImage bitmap();
    void band(StoredReport &report, unsigned char kind);
    void cell(TRCReportCell &cell, MergeLinks &links);

private:
    RCStream::Reader stream;
    report::FaceNames faces;
};

// The stream stores no length for a picture, so it is worked out from the bitmap's own headers.
// Exactly that many bytes are then taken, which leaves the stream at the field after the picture.
QImage Parser::bitmap()
{
    // File header (14 bytes) and the info header's fields up to the image
    // size tell how long the picture is.
    constexpr int headersNeeded = 14 + 24;
    need(headersNeeded);
    const QByteArrayView head = stream.Peek(headersNeeded);
    const auto int32At = [&head](int offset) { return qFromLittleEndian<qint32>(head.data() + offset); };
    if (head[0] != 'B' || head[1] != 'M')
        throw Corrupt();
    // Read as unsigned, so that a value with the top bit set becomes a large offset that need
    // refuses, not a negative one.
    const qint64 pixelsAt = quint32(int32At(10));
    const qint64 width = int32At(18);
    // A negative height marks a bitmap stored from the top down. It is widened before abs, because
    // the lowest 32-bit value has no positive counterpart in an int.
    const qint64 height = std::abs(qint64(int32At(22)));
    const int bitsPerPixel = qFromLittleEndian<quint16>(head.data() + 28);
    const qint64 imageSize = quint32(int32At(34));
    // Bitmap rows are padded to four bytes: 10 pixels of 24 bits take 30 bytes and are stored as
    // 32. Ten such rows make 320 bytes, used when the header gives an image size of 0.
    const qint64 rowBytes = ((width * bitsPerPixel + 31) / 32) * 4;
    const qint64 pixels = imageSize > 0 ? imageSize : rowBytes * height;
    need(pixelsAt + pixels);
    QImage image;
    if (!image.loadFromData(stream.ReadBytes(pixelsAt + pixels), "BMP"))
        throw Corrupt();
    return image;
}

// Reads one band, or leaves its slot null when the leading number is not 1. Each cast below relies
// on makeBand returning the type that belongs to the kind.
void Parser::band(StoredReport &report, unsigned char kind)
{
    if (integer() != 1)
        return;
    std::unique_ptr<TRCBand> band = report::makeBand(kind);
    switch (kind) {
    case report::PageHeaderBand:
        report.pageHeaderHasSheet = integer() != 0;
        band->SetRowCount(bandRowCount());
        break;
    case report::ReportHeaderBand:
        band->RowCount = bandRowCount();
        static_cast<TRCReportHeader *>(band.get())->RepeatOnEachPage = boolean();
        break;
    case report::PageLayoutHeaderBand:
        band->RowCount = bandRowCount();
        static_cast<TRCPageLayoutHeader *>(band.get())->PrintBeforeGroupHeader = boolean();
        break;
    case report::GroupHeaderBand: {
        auto *header = static_cast<TRCGroupHeader *>(band.get());
        header->GroupField = string();
        header->PageBreak = boolean();
        header->Leading = boolean();
        report.groupHeaderHasSheet = integer() != 0;
        header->Reserved = boolean();
        band->RowCount = bandRowCount();
        break;
    }
    case report::DetailBand: {
        auto *detail = static_cast<TRCDetailGrid *>(band.get());
        detail->ColumnCount = bounded(report::highestDetailColumns);
        detail->RowsPerPage = bandRowCount();
        band->RowCount = bandRowCount();
        break;
    }
    case report::GroupTailBand: {
        auto *tail = static_cast<TRCGroupTail *>(band.get());
        tail->Trailing = boolean();
        tail->Reserved = boolean();
        band->RowCount = bandRowCount();
        break;
    }
    case report::PageLayoutTailBand: {
        auto *tail = static_cast<TRCPageLayoutTail *>(band.get());
        // The row count comes before the flags here but after them in the group tail; the order is
        // the stream's and has to stay.
        band->RowCount = bandRowCount();
        tail->PrintAfterGroupTail = boolean();
        tail->PrintOnLastPage = boolean();
        break;
    }
    case report::PageFooterBand:
        band->RowCount = bandRowCount();
        static_cast<TRCPageFooter *>(band.get())->PrintAtPageBottom = boolean();
        break;
    default:
        band->RowCount = bandRowCount();
        break;
    }
    // Stored last for every kind. The band enters its slot after this read, so a stream that
    // breaks off inside it leaves none half filled.
    band->Visible = boolean();
    report.bands[kind] = std::move(band);
}

// Fills a cell in stream order. The merge links go out as row and column numbers, because the
// cells they name may not have been read yet.
void Parser::cell(TRCReportCell &cell, MergeLinks &links)
{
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
    // Each side is stored as a flag followed by its width, in the order left, top, right, bottom.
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
    // ReadLogFont makes no check of its own here, so its bytes are asked for beforehand, along
    // with the number that follows. The text colour also goes into the font and must have been
    // read by now.
    need(logFontBytes + 4);
    TLogFont logFont;
    stream.ReadLogFont(logFont);
    *cell.OwnFont = report::fontOfLogFont(logFont, integer(), cell.TextColor, faces);
    links.owner.first = integer();
    links.owner.second = integer();
    const int slaves = integer();
    if (slaves < 0)
        throw Corrupt();
    // A count larger than the bytes left could hold is refused before the list starts to grow.
    need(qint64(slaves) * report::storedSlaveBytes);
    for (int i = 0; i < slaves; ++i) {
        // The row is read in a statement of its own: C++ does not fix the order in which arguments
        // are evaluated, so two reads inside one call could swap row and column.
        const int row = integer();
        links.slaves.emplace_back(row, integer());
    }
}

// Reads the whole stream from the leading magic number to the paper size. The rows and cells come
// from the spare ones, and any fault leaves through Corrupt.
StoredReport parse(QByteArrayView bytes, report::RecycledRows &spare)
{
    Parser parser(bytes);
    StoredReport report;
    if (parser.smallInteger() != report::reportMagic)
        throw Corrupt();
    parser.integer(); // the zoom it was written at: always 100
    for (int &value : report.geometry)
        value = parser.integer();
    // Width and height have to be at least 1; PaintPage divides by both.
    for (const int size : {report.geometry[0], report.geometry[1]})
        if (size < 1 || size > report::highestPageSize)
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
    // The cell counts of all rows stand together ahead of the rows. This first check covers four
    // bytes for each count plus the least a row takes, so the list of counts cannot outgrow the
    // stream.
    parser.need(qint64(rowCount) * (4 + report::storedRowBytes));
    std::vector<int> cellCounts;
    // Kept in 64 bits, because many large counts could overflow an int.
    qint64 cells = 0;
    for (int i = 0; i < rowCount; ++i) {
        cellCounts.push_back(parser.integer());
        if (cellCounts.back() < 0)
            throw Corrupt();
        cells += cellCounts.back();
    }
    // With the counts known, the rows and cells are checked together before any space is reserved
    // for them.
    parser.need(qint64(rowCount) * report::storedRowBytes + cells * report::storedCellBytes);
    report.rows.reserve(size_t(rowCount));
    for (int i = 0; i < rowCount; ++i) {
        auto &row = *report.rows.emplace_back(spare.row());
        parser.integer(); // the index it had: rows are renumbered by layout
        row.ContentHeight = parser.integer();
        // The minimum height is never below the content height: a stored 20 beside a content
        // height of 30 becomes 30.
        row.MinHeight = std::max(row.ContentHeight, parser.integer());
        row.Top = parser.integer();
        row.Rect = parser.rect();
        row.BandKind = (unsigned char)parser.bounded(report::highestBandKind);
        row.Cells.reserve(size_t(cellCounts[size_t(i)]));
        for (int c = 0; c < cellCounts[size_t(i)]; ++c) {
            MergeLinks links;
            auto &cell = *row.Cells.emplace_back(spare.cell());
            // The row is a heap object that its unique_ptr owns, so this pointer stays good when
            // the list of rows is moved later.
            cell.Line = &row;
            parser.cell(cell, links);
            // The key is the position in the stream, not the stored row index skipped above.
            if (links.owner != noPlace || !links.slaves.empty())
                report.merges.emplace(Place{i, c}, std::move(links));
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
    const auto cellAt = [&report](Place place) {
        const auto [row, column] = place;
        if (row < 0 || row >= int(report.rows.size()) || column < 0 ||
            column >= report.rows[size_t(row)]->CellCount())
            throw Corrupt();
    };
    // A cell outside every block has no links: no owner, no slaves.
    const auto linksOf = [&report](Place place) -> const MergeLinks & {
        // Static, because a reference to it is returned and has to outlive the call.
        static const MergeLinks none;
        const auto found = report.merges.find(place);
        return found == report.merges.end() ? none : found->second;
    };
    std::set<Place> listed;
    for (const auto &[place, links] : report.merges) {
        if (links.owner != noPlace) {
            cellAt(links.owner);
            const std::vector<Place> &ownerSlaves = linksOf(links.owner).slaves;
            if (!links.slaves.empty() || std::find(ownerSlaves.begin(), ownerSlaves.end(), place) == ownerSlaves.end())
                throw Corrupt();
        }
        for (const Place &slave : links.slaves) {
            cellAt(slave);
            // The set refuses a second insertion, which catches a slave that is listed twice.
            if (linksOf(slave).owner != place || !listed.insert(slave).second)
                throw Corrupt();
        }
    }
}

// A sound stream with its rows made the sheet's and linked as stored, read
// into the spare rows and cells first.
StoredReport readSound(QByteArrayView bytes, const QString &name, TRCReportControl *sheet,
                       report::RecycledRows spare = {})
{
    StoredReport stored;
    try {
        stored = parse(bytes, spare);
        // Must come before the linking below, which looks cells up by their stored numbers without
        // testing the range.
        checkMerges(stored);
    } catch (const Corrupt &) {
        throw db::Error(QStringLiteral("报表文件已损坏，无法读取：") + name);
    }
    const report::Rows &rows = stored.rows;
    for (const auto &row : rows)
        row->Sheet = sheet;
    const auto built = [&rows](Place place) { return rows[size_t(place.first)]->Cells[size_t(place.second)].get(); };
    // Links become pointers after all the rows exist, since an owner can refer to cells in rows
    // further down.
    for (const auto &[place, links] : stored.merges) {
        TRCReportCell *cell = built(place);
        if (links.owner != noPlace)
            cell->MergeOwner = built(links.owner);
        for (const Place &slave : links.slaves)
            cell->Slaves.push_back(built(slave));
    }
    return stored;
}

} // namespace

// Finds a data set by name, ignoring the case of ASCII letters; the first match wins. The result
// is null for an empty name, for no owner, or for one that offers no data sets.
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

report::Rows TRCReportControl::ReadReport(QByteArrayView bytes, const QString &name)
{
    // Throws on a bad stream before any member is touched, so the sheet keeps its report. The rows
    // are returned without being installed; adoptReport does that.
    StoredReport stored = readSound(bytes, name, this);
    // The data sets are looked up at the parent of the active report control, which need not be
    // this sheet.
    QObject *owner = RCVar::ActiveReportControl ? RCVar::ActiveReportControl->parent() : nullptr;
    SetMasterDataSet(FindDataSet(owner, stored.masterName));
    SetDetailDataSet(FindDataSet(owner, stored.detailName));
    SavedPaperCode = stored.paperCode;
    PrinterInfo.Portrait = stored.portrait;
    SavedPaperHeightMM = PrinterInfo.PageHeightMM = stored.paperHeightMM;
    SavedPaperWidthMM = PrinterInfo.PageWidthMM = stored.paperWidthMM;
    PrinterInfo.SetPaper(stored.paperCode);
    UpdatePageSize();
    // Assigned after SetPaper and UpdatePageSize, so that the stored geometry has the last word
    // over anything they work out. The order matches that of the stored numbers.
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
    // The move has to be written out: a member of a local object is not moved on its own, and rows
    // held by unique_ptr cannot be copied.
    return std::move(stored.rows);
}

void TRCReportControl::adoptReport(report::Rows rows)
{
    ShowPreparedPage = false;
    // These pointers lead into the old rows, which the assignment below destroys, so they are
    // dropped first.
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
    // Set after the load, so a file that fails to open or read leaves the old name in place.
    FileName = fileName;
}

void TRCReportControl::LoadFromStream(QIODevice &stream)
{
    stream.seek(0);
    const QByteArray bytes = stream.readAll();
    const auto *file = qobject_cast<const QFile *>(&stream);
    // Errors name the file itself when the stream is one, otherwise the name the sheet already
    // has.
    report::Rows rows = ReadReport(bytes, file ? file->fileName() : FileName);
    // Kept once the bytes have proved sound, so LoadStored has a readable report to return to.
    LoadStream = bytes;
    adoptReport(std::move(rows));
}

void TRCReportControl::LoadStored(bool showPages)
{
    adoptReport(ReadReport(LoadStream, FileName));
    // adoptReport switches the prepared page off, so the wish of the caller has to be applied
    // after it.
    ShowPreparedPage = showPages;
}

void TRCReportControl::LoadPageRows(QByteArrayView page)
{
    // A prepared page was written from this sheet: its page set-up, bands
    // and data sets are the sheet's own, so only its rows are taken (asking
    // the printer for the paper again on every page made paging slow). They
    // are read into the rows and cells of the page shown before.
    report::RecycledRows spare(std::exchange(PageRows, {}));
    // The exchange has already emptied PageRows, so a page that cannot be read leaves it empty
    // rather than half filled.
    PageRows = readSound(page, FileName, this, std::move(spare)).rows;
}

void TRCReportControl::LoadPageStream(int page)
{
    // Pages are numbered from 1, the streams from 0: page 1 is the first entry.
    LoadPageRows(PageStreams.at(size_t(page - 1)));
}
