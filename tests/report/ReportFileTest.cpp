// Report files: what survives a save and a load, the byte layout the other
// programs read, data sets bound by name, and the refusal of damaged files,
// which leave the sheet as it was.
#include "ReportFixture.h"

#include "platform/db/Error.h"
#include "platform/db/MemoryDataSet.h"
#include "report/RCVar.h"
#include "tests/support/CaseNames.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QtEndian>

#include <cmath>
#include <limits>

namespace {

using reporttest::SheetTest;

QByteArray bytesOf(TRCReportControl &sheet)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    sheet.WriteReport(sheet.Rows, buffer);
    return buffer.data();
}

void load(TRCReportControl &sheet, const QByteArray &bytes)
{
    // QBuffer takes a pointer to a changeable array and does not own it, so the copy has to
    // outlive the buffer.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    sheet.LoadFromStream(buffer);
}

QImage smallPicture()
{
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(qRgb(10, 200, 30));
    return picture;
}

// The header rows go in front of the three detail rows, so the page header is row 0, the group
// header row 1 and the detail rows 2 to 4. The merge and the picture are therefore addressed from
// row 2 on.
TEST_F(SheetTest, AReportSurvivesSaveAndLoad)
{
    reporttest::fillDetail(*sheet, 3, 2);
    sheet->AddPageHeader(1);
    sheet->AddGroupHeader(1);
    sheet->GroupHeader()->GroupField = QStringLiteral("部门");
    sheet->GroupHeader()->PageBreak = true;
    sheet->DetailGrid()->ColumnCount = 2;
    sheet->DetailGrid()->RowsPerPage = 3;
    sheet->DetailGrid()->ColumnGap = 7;
    sheet->SelectRange(2, 0, 3, 0);
    sheet->MergeCells();
    sheet->GetCell(2, 0)->SetText(QStringLiteral("#姓名#"));
    sheet->GetCell(2, 0)->GetFont().Bold = true;
    sheet->GetCell(2, 0)->DisplayFormat = QStringLiteral("#,###.##");
    TRCReportCell *picture = sheet->GetCell(4, 1);
    picture->Picture = smallPicture();
    picture->Kind = TRCReportCell::PictureKind;
    sheet->SetZoom(150);
    sheet->UpdateLayout();

    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("工资表.rcf"));
    sheet->SaveToFile(file);
    // Saving also changes the open sheet: its zoom goes from 150 back to 100.
    EXPECT_EQ(sheet->Zoom, 100);
    TRCReportControl loaded;
    loaded.LoadFromFile(file);

    ASSERT_EQ(loaded.RowCount(), 5);
    EXPECT_EQ(loaded.FileName, file);
    TRCReportCell *owner = loaded.GetCell(2, 0);
    EXPECT_EQ(owner->Text, QStringLiteral("#姓名#"));
    EXPECT_EQ(owner->Kind, TRCReportCell::FieldKind);
    EXPECT_TRUE(owner->Font->Bold);
    EXPECT_EQ(owner->DisplayFormat, QStringLiteral("#,###.##"));
    // Links between merged cells have to be rebuilt as pointers to the loaded sheet's own cells,
    // in both directions: the owner lists the slave and the slave names the owner.
    ASSERT_EQ(owner->SlaveCount(), 1);
    EXPECT_EQ(owner->Slaves[0], loaded.GetCell(3, 0));
    EXPECT_EQ(loaded.GetCell(3, 0)->MergeOwner, owner);
    EXPECT_EQ(loaded.GetCell(4, 1)->Picture.pixel(2, 1), smallPicture().pixel(2, 1));
    EXPECT_EQ(loaded.DetailGrid()->ColumnCount, 2);
    EXPECT_EQ(loaded.DetailGrid()->RowsPerPage, 3);
    // The gap is not restored: 7 was set before saving and 0 comes back.
    EXPECT_EQ(loaded.DetailGrid()->ColumnGap, 0);
    EXPECT_EQ(loaded.GroupHeader()->GroupField, QStringLiteral("部门"));
    EXPECT_TRUE(loaded.GroupHeader()->PageBreak);
    EXPECT_EQ(loaded.GroupHeader()->Sheet, &loaded);
    EXPECT_EQ(loaded.PageHeader()->Sheet, &loaded);
    EXPECT_EQ(loaded.DetailGrid()->Sheet, nullptr);
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(loaded.GetRow(row)->BandKind, sheet->GetRow(row)->BandKind);
    EXPECT_EQ(loaded.PrinterInfo.PaperCode, 9);
}

TEST_F(SheetTest, AnEmptySheetWritesOnlyHeaderZerosAndPaper)
{
    const QByteArray bytes = bytesOf(*sheet);
    // The sum is 154 bytes. The first four terms make 70, where the checked run of 60 zero bytes
    // starts; 24 bytes follow it.
    EXPECT_EQ(bytes.size(), 2 + 4 + 8 * 4 + 4 * 8 + 12 * 4 + 8 + 4 + 4 + 4 + 16);
    EXPECT_EQ(qFromLittleEndian<quint16>(bytes.constData()), 0xAA57);
    EXPECT_EQ(bytes.mid(70, 12 * 4 + 8 + 4), QByteArray(12 * 4 + 8 + 4, '\0'));
    TRCReportControl loaded;
    load(loaded, bytes);
    EXPECT_EQ(loaded.RowCount(), 0);
    EXPECT_EQ(loaded.PageHeader(), nullptr);
}

// Offsets in the stream of a sheet with one detail band of two rows of two
// empty cells; the cell fields are those of the first cell.
constexpr int pageWidthAt = 6;
constexpr int leftMarginMMAt = 38;
constexpr int columnCountAt = 98;
constexpr int rowCountAt = 139;
constexpr int firstCellCountAt = 143;
constexpr int minHeightAt = 159;
constexpr int bandKindAt = 183;
constexpr int cellKindAt = 235;
constexpr int hAlignAt = 284;
constexpr int pictureAt = 300;
// A cell without a picture has its font at pictureAt, with the weight 16 bytes in. A stored
// picture takes that place and moves what follows, so this offset and the two below hold for a
// first cell without one.
constexpr int fontWeightAt = pictureAt + 16;
constexpr int ownerAt = 364;
constexpr int slaveCountAt = 372;

// The picture goes into the first cell, the one the offsets describe. Kind and Picture are set
// together, because a picture cell without a picture is written as text.
QByteArray detailStream(TRCReportControl &sheet, bool withPicture)
{
    reporttest::fillDetail(sheet, 2, 2);
    if (withPicture) {
        sheet.GetCell(0, 0)->Picture = smallPicture();
        sheet.GetCell(0, 0)->Kind = TRCReportCell::PictureKind;
    }
    return bytesOf(sheet);
}

// The array is taken by value, so the caller's bytes stay intact and one stream can serve several
// patches. The length does not change; the position must leave four bytes before the end.
QByteArray withInteger(QByteArray bytes, int at, qint32 value)
{
    qToLittleEndian<qint32>(value, bytes.data() + at);
    return bytes;
}

TEST_F(SheetTest, LoadedRowsKeepTheirStoredHeight)
{
    QByteArray bytes = detailStream(*sheet, false);
    // The row's height is stored in the four bytes before its minimum. The minimum is patched to 5
    // less, and the loaded row must still have the height as its MinHeight.
    const qint32 content = qFromLittleEndian<qint32>(bytes.constData() + minHeightAt - 4);
    TRCReportControl loaded;
    load(loaded, withInteger(bytes, minHeightAt, content - 5));
    EXPECT_EQ(loaded.GetRow(0)->MinHeight, content);
}

TEST_F(SheetTest, OnlyWeight700ReadsAsBold)
{
    const QByteArray bytes = detailStream(*sheet, false);
    EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData() + fontWeightAt), 400);
    EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData() + fontWeightAt - 16), -12);
    // The values on both sides of 700 show that the reader tests for equality, not for a
    // threshold.
    for (const auto &[weight, bold] : {std::pair{600, false}, {700, true}, {800, false}}) {
        TRCReportControl loaded;
        load(loaded, withInteger(bytes, fontWeightAt, weight));
        EXPECT_EQ(loaded.GetCell(0, 0)->Font->Bold, bold) << weight;
    }
}

TEST_F(SheetTest, PictureCellWithoutPictureIsStoredAsText)
{
    const QByteArray bytes = detailStream(*sheet, false);
    // The sheet is otherwise unchanged since the first stream, so equal bytes show that the
    // missing picture decides the stored kind.
    sheet->GetCell(0, 0)->Kind = TRCReportCell::PictureKind;
    EXPECT_EQ(bytesOf(*sheet), bytes);
}

TEST(ReportDataSets, AreBoundByNameInAnyLetterCase)
{
    reporttest::PrintersScope printers;
    reporttest::QueryOwner form(QStringLiteral("main_adoquery"));
    TRCReportControl global(&form);
    ASSERT_EQ(RCVar::ActiveReportControl, &global);
    global.SetMasterDataSet(form.query.get());
    const QByteArray bytes = bytesOf(global);
    EXPECT_TRUE(bytes.contains("main_adoquery"));
    // The data set gets different capitals after the save and is unbound before the load, so the
    // binding checked below has to come from the name in the stream.
    form.query->setName(QStringLiteral("Main_AdoQuery"));
    global.SetMasterDataSet(nullptr);
    load(global, bytes);
    EXPECT_EQ(global.MasterDataSet, form.query.get());
    EXPECT_EQ(TRCReportControl::FindDataSet(&form, QStringLiteral("其他")), nullptr);
}

struct DamageCase {
    const char *name;
    bool withPicture;
    std::function<QByteArray(QByteArray)> damage;
};

void PrintTo(const DamageCase &c, std::ostream *out) { *out << c.name; }

class DamagedFile : public SheetTest, public testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedFile, IsRefusedAndTheSheetStaysAsItWas)
{
    const QByteArray bytes = detailStream(*sheet, GetParam().withPicture);
    // The text is changed after the stream was taken. A load that replaced the sheet would bring
    // the cell back empty, so 原样 proves the old cells are still there.
    sheet->GetCell(1, 1)->SetText(QStringLiteral("原样"));
    const QByteArray kept = sheet->LoadStream;
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("坏.rcf"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(GetParam().damage(bytes));
    out.close();
    try {
        sheet->LoadFromFile(file);
        FAIL() << "a damaged file was read";
    } catch (const db::Error &error) {
        EXPECT_EQ(error.message(), QStringLiteral("报表文件已损坏，无法读取：") + file);
    }
    EXPECT_EQ(sheet->RowCount(), 2);
    EXPECT_EQ(sheet->GetCell(1, 1)->Text, QStringLiteral("原样"));
    EXPECT_EQ(sheet->LoadStream, kept);
    EXPECT_NE(sheet->FileName, file);
    EXPECT_NE(sheet->DetailGrid(), nullptr);
}

// Builds a damage that overwrites one integer and keeps the file's length, so the refusal has to
// come from the value.
const auto integerAt = [](int at, qint32 value) {
    return [at, value](QByteArray bytes) { return withInteger(std::move(bytes), at, value); };
};

// The cut at 250 falls between the first cell's kind at 235 and its alignment at 284. The owner 7
// lies outside two rows of two cells, while the owner 1, 0 lies within the sheet but lists no
// slaves. A bitmap header has its image size at byte 34, and the cut at pictureAt + 40 ends inside
// the 54 header bytes.
INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedFile,
    testing::Values(
        DamageCase{"WrongMagic", false, [](QByteArray b) { return b.replace(0, 2, "PK"); }},
        DamageCase{"Empty", false, [](QByteArray) { return QByteArray(); }},
        DamageCase{"CutShort", false, [](QByteArray b) { return b.left(b.size() - 1); }},
        DamageCase{"CutInsideACell", false, [](QByteArray b) { return b.left(250); }},
        DamageCase{"RowsTheBytesCannotHold", false, integerAt(rowCountAt, 100000000)},
        DamageCase{"NegativeRowCount", false, integerAt(rowCountAt, -1)},
        DamageCase{"DetailColumnsNoPageHolds", false, integerAt(columnCountAt, 1 << 30)},
        DamageCase{"NegativeBandRowCount", false, integerAt(columnCountAt + 8, -1)},
        DamageCase{"CellsTheBytesCannotHold", false, integerAt(firstCellCountAt, 50000000)},
        DamageCase{"SlavesTheBytesCannotHold", false, integerAt(slaveCountAt, 1 << 28)},
        DamageCase{"BandKindAbove12", false, integerAt(bandKindAt, 13)},
        DamageCase{"CellKindAbove4", false, integerAt(cellKindAt, 5)},
        DamageCase{"AlignmentAbove2", false, integerAt(hAlignAt, 3)},
        DamageCase{"PageWidthZero", false, integerAt(pageWidthAt, 0)},
        DamageCase{"PageHeightTooLarge", false, integerAt(pageWidthAt + 4, 40000)},
        DamageCase{"MarginNotFinite", false,
                   [](QByteArray b) {
                       // Comparisons of NaN with limits are false, so a check written as below or
                       // above a limit lets it pass; it needs a test of its own.
                       const double nan = std::numeric_limits<double>::quiet_NaN();
                       std::memcpy(b.data() + leftMarginMMAt, &nan, sizeof nan);
                       return b;
                   }},
        DamageCase{"OwnerOutOfRange", false, integerAt(ownerAt, 7)},
        DamageCase{"OwnerThatDoesNotListTheSlave", false,
                   [](QByteArray b) { return withInteger(withInteger(b, ownerAt, 1), ownerAt + 4, 0); }},
        DamageCase{"PictureNotABitmap", true, [](QByteArray b) { return b.replace(pictureAt, 2, "XX"); }},
        DamageCase{"PictureLongerThanTheFile", true, integerAt(pictureAt + 34, 0x7FFFFFFF)},
        DamageCase{"PictureCutShort", true, [](QByteArray b) { return b.left(pictureAt + 40); }}),
    casenames::CaseName());

TEST_F(SheetTest, AFailedSaveSaysWhichFile)
{
    reporttest::fillDetail(*sheet, 1, 1);
    QTemporaryDir folder;
    // Opening a file for writing does not create missing folders, so this path makes the save fail
    // without touching permissions.
    const QString file = folder.filePath(QStringLiteral("无此文件夹/r.rcf"));
    try {
        sheet->SaveToFile(file);
        FAIL() << "saved into a missing folder";
    } catch (const db::Error &error) {
        EXPECT_EQ(error.message(), QStringLiteral("报表文件保存失败：") + file);
    }
}

} // namespace
