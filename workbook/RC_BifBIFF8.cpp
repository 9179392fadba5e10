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
        const QString name = RC_BifWriters::Utf16Prefix(workbook.GetSheet(s)->Name, 31);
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

// Numbers every non-empty cell text, sheets in order, equal texts apart.
std::vector<QString> numberStrings(const TBifXLSWorkbook &workbook, std::vector<TBifRangeInfo> &rangeInfo)
{
    std::vector<QString> strings;
    size_t n = 0;
    for (int s = 0; s < workbook.SheetCount(); ++s) {
        const TBifXLSWorksheet &sheet = *workbook.GetSheet(s);
        for (int r = 0; r < sheet.RangeCount(); ++r, ++n) {
            const TBifXLSRange &range = *sheet.GetRange(r);
            if (range.ValueKind() != TBifValueKind::Text)
                continue;
            QString text = range.Text();
            if (text.isEmpty())
                continue;
            rangeInfo[n].String = int(strings.size());
            strings.push_back(std::move(text));
        }
    }
    return strings;
}

} // namespace

QByteArray TBifExcelWriter::WorkbookStream(const TBifXLSWorkbook &workbook) const
{
    checkGrid(workbook);
    size_t rangeCount = 0;
    for (int s = 0; s < workbook.SheetCount(); ++s)
        rangeCount += size_t(workbook.GetSheet(s)->RangeCount());
    std::vector<TBifRangeInfo> rangeInfo(rangeCount);
    TBifPalette palette;
    const TBifCellFormats formats(workbook, palette, rangeInfo);
    const std::vector<QString> strings = numberStrings(workbook, rangeInfo);

    ByteWriter stream;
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
    WriteSharedStrings(stream, strings);
    WriteBiffRecord(stream, 0x000A, nullptr, 0); // EOF

    size_t first = 0;
    for (int s = 0; s < workbook.SheetCount(); ++s) {
        const TBifXLSWorksheet &sheet = *workbook.GetSheet(s);
        stream.patch32(offsetFields[size_t(s)], quint32(stream.size()));
        WriteWorksheet(stream, sheet, rangeInfo.data() + first, s == 0);
        first += size_t(sheet.RangeCount());
    }
    return stream.bytes();
}

void TBifExcelWriter::Save(const TBifXLSWorkbook &workbook, const QString &fileName)
{
    workbook::WriteCompoundFile(fileName, WorkbookStream(workbook));
}
