// The Excel 8.0 writer: the workbook globals, then each sheet's substream,
// then the sheets' offsets patched into their BOUNDSHEET records.
#include "workbook/RC_BifBIFF8.h"

#include "platform/db/Error.h"
#include "workbook/CompoundFile.h"
#include "workbook/RC_BifBIFF8Formats.h"
#include "workbook/RC_BifBIFF8Palette.h"
#include "workbook/RC_BifBIFF8Sheet.h"
#include "workbook/RC_BifBIFF8Sst.h"
#include "workbook/RC_BifWriters.h"

#include <vector>

using namespace RC_BifBIFF8;
using RC_BifWriters::ByteWriter;
using RC_BifWriters::WriteBiffRecord;

namespace {

// WRITEACCESS holds 112 bytes: 3 of string header and 54 characters.
constexpr qsizetype writeAccessSize = 112;
constexpr qsizetype maxAuthorUnits = 54;

void checkGrid(const TBifXLSWorkbook &workbook)
{
    for (int s = 0; s < workbook.SheetCount(); ++s) {
        const TBifXLSWorksheet &sheet = *workbook.GetSheet(s);
        const bool rowsFit = sheet.FirstRow == -1 || (sheet.FirstRow >= 0 && sheet.LastRow <= 65535);
        const bool colsFit = sheet.FirstCol == -1 || (sheet.FirstCol >= 0 && sheet.LastCol <= 255);
        if (!rowsFit || !colsFit)
            throw db::Error(QStringLiteral("工作表“%1”超出Excel工作表的范围（65536行、256列）").arg(sheet.Name));
    }
}

void writeOpening(ByteWriter &stream, const TBifXLSWorkbook &workbook)
{
    ByteWriter data;
    data.u16(0x0600);
    data.u16(0x0005);
    data.u16(3515);
    data.u16(1997);
    data.u32(0);
    data.u32(0x0600);
    WriteBiffRecord(stream, 0x0809, data); // BOF
    RC_BifWriters::WriteRecord16(stream, 0x00E1, 1200); // INTERFACEHDR
    RC_BifWriters::WriteRecord16(stream, 0x00C1, 0); // MMS
    WriteBiffRecord(stream, 0x00E2, nullptr, 0); // INTERFACEEND
    data.clear();
    RC_BifWriters::WriteUnicodeString(data, workbook.Author, maxAuthorUnits);
    data.fill(' ', writeAccessSize - data.size());
    WriteBiffRecord(stream, 0x005C, data); // WRITEACCESS
    RC_BifWriters::WriteRecord16(stream, 0x0042, 1200); // CODEPAGE
    RC_BifWriters::WriteRecord16(stream, 0x0161, 0); // DSF
    WriteBiffRecord(stream, 0x01C0, nullptr, 0); // EXCEL9FILE
    data.clear();
    for (int s = 0; s < workbook.SheetCount(); ++s)
        data.u16(quint16(s + 1));
    WriteBiffRecord(stream, 0x013D, data); // TABID
    RC_BifWriters::WriteRecord16(stream, 0x009C, 14); // FNGROUPCOUNT
    RC_BifWriters::WriteRecord16(stream, 0x0019, 0); // WINDOWPROTECT
    RC_BifWriters::WriteRecord16(stream, 0x0012, 0); // PROTECT
    RC_BifWriters::WriteRecord16(stream, 0x0013, 0); // PASSWORD
    RC_BifWriters::WriteRecord16(stream, 0x01AF, 0); // PROT4REV
    RC_BifWriters::WriteRecord16(stream, 0x01BC, 0); // PROT4REVPASS
    data.clear();
    for (const quint16 value : {360, 30, 7455, 6240, 0x0038, 0, 0, 1, 600})
        data.u16(value);
    WriteBiffRecord(stream, 0x003D, data); // WINDOW1
    RC_BifWriters::WriteRecord16(stream, 0x0040, 0); // BACKUP
    RC_BifWriters::WriteRecord16(stream, 0x008D, 0); // HIDEOBJ
    RC_BifWriters::WriteRecord16(stream, 0x0022, 0); // DATEMODE: 1900
    RC_BifWriters::WriteRecord16(stream, 0x000E, 1); // PRECISION
    RC_BifWriters::WriteRecord16(stream, 0x01B7, 0); // REFRESHALL
    RC_BifWriters::WriteRecord16(stream, 0x00DA, 0); // BOOKBOOL
}

void writePalette(ByteWriter &stream, const TBifPalette &palette)
{
    if (!palette.PaletteChanged())
        return;
    ByteWriter data;
    data.u16(56);
    for (const quint32 colour : palette.Entries())
        data.u32(colour & 0xFFFFFF); // red, green, blue, 0
    WriteBiffRecord(stream, 0x0092, data);
}

// Returns the positions of the BOUNDSHEET offset fields.
std::vector<qsizetype> writeBoundSheets(ByteWriter &stream, const TBifXLSWorkbook &workbook)
{
    std::vector<qsizetype> offsetFields;
    ByteWriter data;
    for (int s = 0; s < workbook.SheetCount(); ++s) {
        const QStringView name = RC_BifWriters::Utf16Prefix(workbook.GetSheet(s)->Name, 31);
        data.clear();
        data.u32(0);
        data.u16(0);
        data.u8(quint8(name.size()));
        data.u8(1);
        RC_BifWriters::AnsiToUtf16Buffer(name, data);
        offsetFields.push_back(stream.size() + 4);
        WriteBiffRecord(stream, 0x0085, data);
    }
    return offsetFields;
}

// The texts of the cells in string number order. Stored texts are viewed
// where they are, which spares touching each one's characters an extra
// time: the texts made from other values are kept in `made`.
struct CellTexts {
    TBifBlockList<QStringView> strings;
    std::vector<QString> made;
};

// The entries of a sheet: one per placed range, then one for all its
// compact cells when it has any.
size_t entryCount(const TBifXLSWorksheet &sheet)
{
    return sheet.PlacedRanges().size() + (sheet.CompactCells().empty() ? 0 : 1);
}

// The compact cells look like a range just made.
const TBifXLSRange &compactCellLook()
{
    static const TBifXLSRange look(nullptr, 0, 0, 0, 0);
    return look;
}

// The writer's one pass over all ranges: their fonts and formats, whether
// they are merged or numbers, and every non-empty cell text numbered,
// sheets in order, equal texts apart. The compact cells of a sheet all
// look alike, so they share one entry, whose String is the number of
// their first text.
CellTexts surveyRanges(const TBifXLSWorkbook &workbook, TBifCellFormats &formats,
                       std::vector<TBifRangeInfo> &rangeInfo)
{
    CellTexts texts;
    size_t n = 0;
    for (int s = 0; s < workbook.SheetCount(); ++s) {
        const TBifXLSWorksheet &sheet = *workbook.GetSheet(s);
        for (const TBifXLSRange *placed : sheet.PlacedRanges()) {
            const TBifXLSRange &range = *placed;
            TBifRangeInfo &info = rangeInfo[n++];
            formats.AddRange(range, info);
            info.Merged = range.IsMerged();
            info.Number = range.ValueKind() == TBifValueKind::Number;
            if (info.Number)
                continue;
            QStringView text;
            if (const QString *stored = db::heldAs<QString>(range.Value)) {
                text = *stored;
            } else if (QString made = range.Text(); !made.isEmpty()) {
                // A moved QString keeps its characters where they are, so
                // the view survives the vector's growth.
                texts.made.push_back(std::move(made));
                text = texts.made.back();
            }
            if (text.isEmpty())
                continue;
            info.String = int(texts.strings.size());
            texts.strings.emplace_back(text);
        }
        if (const TBifCells &cells = sheet.CompactCells(); !cells.empty()) {
            TBifRangeInfo &info = rangeInfo[n++];
            formats.AddRange(compactCellLook(), info);
            info.String = int(texts.strings.size());
            for (const QString &text : cells.Texts())
                texts.strings.emplace_back(text);
        }
    }
    return texts;
}

// Close to the stream's final size, so that a large stream is allocated
// once instead of being moved to fresh memory at every doubling.
qsizetype expectedSize(const TBifXLSWorkbook &workbook, const TBifBlockList<QStringView> &strings)
{
    constexpr qsizetype fixedRecords = 16384, cellRecord = 18, rowRecord = 20;
    qsizetype size = fixedRecords;
    for (const QStringView text : strings)
        size += 3 + 2 * text.size();
    size += size / RC_BifWriters::MaxRecordData * 5; // CONTINUE headers
    for (int s = 0; s < workbook.SheetCount(); ++s) {
        const TBifXLSWorksheet &sheet = *workbook.GetSheet(s);
        const qsizetype rows = sheet.FirstRow == -1 ? 0 : qsizetype(sheet.LastRow) - sheet.FirstRow + 1;
        const qsizetype cells = qsizetype(sheet.PlacedRanges().size() + sheet.CompactCells().size());
        size += fixedRecords + rows * (rowRecord + 2 + 4) + cells * cellRecord;
    }
    return size;
}

} // namespace

QByteArray TBifExcelWriter::WorkbookStream(const TBifXLSWorkbook &workbook) const
{
    checkGrid(workbook);
    size_t entries = 0;
    for (int s = 0; s < workbook.SheetCount(); ++s)
        entries += entryCount(*workbook.GetSheet(s));
    std::vector<TBifRangeInfo> rangeInfo(entries);
    TBifCellFormats formats;
    const CellTexts texts = surveyRanges(workbook, formats, rangeInfo);
    TBifPalette palette;
    formats.FinishXFs(palette, rangeInfo);

    ByteWriter stream;
    stream.reserve(expectedSize(workbook, texts.strings));
    writeOpening(stream, workbook);
    formats.WriteFonts(stream);
    formats.WriteFormats(stream);
    formats.WriteXFs(stream);
    formats.WriteStyles(stream);
    writePalette(stream, palette);
    RC_BifWriters::WriteRecord16(stream, 0x0160, 0); // USESELFS
    const std::vector<qsizetype> offsetFields = writeBoundSheets(stream, workbook);
    stream.u16(0x008C); // COUNTRY: China, China
    stream.u16(4);
    stream.u16(86);
    stream.u16(86);
    WriteSharedStrings(stream, texts.strings);
    WriteBiffRecord(stream, 0x000A, nullptr, 0); // EOF

    size_t first = 0;
    for (int s = 0; s < workbook.SheetCount(); ++s) {
        const TBifXLSWorksheet &sheet = *workbook.GetSheet(s);
        stream.patch32(offsetFields[size_t(s)], quint32(stream.size()));
        WriteWorksheet(stream, sheet, rangeInfo.data() + first, s == 0);
        first += entryCount(sheet);
    }
    return stream.bytes();
}

void TBifExcelWriter::Save(const TBifXLSWorkbook &workbook, const QString &fileName)
{
    workbook::WriteCompoundFile(fileName, WorkbookStream(workbook));
}
