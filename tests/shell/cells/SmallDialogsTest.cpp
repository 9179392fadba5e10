// The small dialogs: the memo and picture viewers over a field of a data
// set, the date-format chooser's answer and the about box's version line.
#include "shell/system/Unit_About.h"
#include "shell/cells/Unit_DisplayMemo.h"
#include "shell/cells/Unit_DisplayPicture.h"
#include "shell/cells/Unit_MaskFormat.h"
#include "shell/UNIT_Tablinum.h"

#include "platform/db/Error.h"
#include "platform/db/MemoryDataSet.h"
#include "platform/ui/ModalDialog.h"

#include "tests/support/MetadataFixture.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// One browsed row with a memo and a picture field.
class OneRow : public ::testing::Test {
protected:
    // The memo and picture columns are the whole schema. SetUp gives only the memo a value, so the
    // picture stays null until a test stores one.
    db::MemoryDataSet rows{{{QStringLiteral("简历"), db::FieldKind::Memo}, {QStringLiteral("照片"), db::FieldKind::Blob}}};

    void SetUp() override
    {
        // The fields must be created before a row can be appended. The final post brings the set
        // back to Browse, the state the memo test takes as its starting point.
        rows.createDataSet();
        rows.append();
        rows.fieldByName(QStringLiteral("简历")).setAsString(QStringLiteral("第一行\n第二行"));
        rows.post();
    }
    db::Field &memo() { return rows.fieldByName(QStringLiteral("简历")); }
    db::Field &picture() { return rows.fieldByName(QStringLiteral("照片")); }

    // Encodes a 40 by 30 image in the given format and posts it into the one row, replacing what
    // an earlier call stored. The buffer is passed unopened because Qt's image writer opens a
    // closed device itself.
    void storePicture(const char *format)
    {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        ASSERT_TRUE(image.save(&buffer, format));
        picture().setValue(bytes);
        rows.post();
    }
};

TEST_F(OneRow, MemoViewerShowsTheFieldAndWritesOnlyWhatTheUserChanged)
{
    TForm_DisplayMemo viewer;
    viewer.ShowField(memo());
    EXPECT_EQ(viewer.windowTitle(), QStringLiteral("简历"));
    EXPECT_EQ(viewer.Main_DBMemo->toPlainText(), QStringLiteral("第一行\n第二行"));
    // Closing without an edit must leave the row in Browse and Wrote() false, so merely looking at
    // a memo never makes the table count as changed.
    viewer.reject();
    EXPECT_EQ(rows.state(), db::DataSetState::Browse);
    EXPECT_FALSE(viewer.Wrote());

    TForm_DisplayMemo editor;
    editor.ShowField(memo());
    editor.Main_DBMemo->setPlainText(QStringLiteral("改过的"));
    editor.reject();
    EXPECT_TRUE(editor.Wrote());
    // The viewer puts the text into the field but does not post it: the row stays in Edit, and
    // posting is left to the caller.
    EXPECT_EQ(rows.state(), db::DataSetState::Edit);
    EXPECT_EQ(memo().asString(), QStringLiteral("改过的"));
}

TEST_F(OneRow, MemoViewerOfAReadOnlyFieldIsReadOnly)
{
    memo().setReadOnly(true);
    TForm_DisplayMemo viewer;
    viewer.ShowField(memo());
    EXPECT_TRUE(viewer.Main_DBMemo->isReadOnly());
}

TEST_F(OneRow, PictureViewerDecodesJpegAndBitmapPictures)
{
    for (const char *format : {"JPG", "BMP"}) {
        storePicture(format);
        TForm_DisplayPicture viewer;
        viewer.ShowField(picture());
        // Only the size is compared, since JPEG is lossy and its pixels need not come back
        // exactly.
        EXPECT_EQ(viewer.DBImage1->pixmap().size(), QSize(40, 30)) << format;
        EXPECT_EQ(viewer.windowTitle(), QStringLiteral("Form_DisplayPicture"));
    }
}

TEST_F(OneRow, PictureViewerShowsNothingForAnEmptyFieldAndRefusesBytesThatAreNoPicture)
{
    TForm_DisplayPicture viewer;
    // No test step has stored a picture yet, so the field is still null here and the label gets a
    // null pixmap rather than an error.
    viewer.ShowField(picture());
    EXPECT_TRUE(viewer.DBImage1->pixmap().isNull());

    picture().setValue(QByteArray("not a picture"));
    rows.post();
    EXPECT_THROW(viewer.ShowField(picture()), db::Error);
}

TEST(DateFormatChooser, AnswersTheChosenFormatOnOkAndRejectsOnCancel)
{
    // Rows count from 0, so row 1 is "YYYY-MM". The third case shows that cancelling still leaves
    // SelectedFormat() at the selected row, so a caller must look at the dialog's result before
    // using the format.
    const struct {
        int row;
        const char *button;
        int result;
        const char *format;
    } cases[] = {{1, "Button1", QDialog::Accepted, "YYYY-MM"},
                 {2, "Button1", QDialog::Accepted, "YYYY"},
                 {1, "Button2", QDialog::Rejected, "YYYY-MM"}};
    for (const auto &c : cases) {
        TForm_MaskFormat chooser;
        chooser.DateTime_ListBox->addItems({QStringLiteral("YYYY-MM-DD"), QStringLiteral("YYYY-MM"), QStringLiteral("YYYY")});
        // The script must exist before execModal runs, as it plays the user while the dialog is
        // modal.
        ui::ModalScript user([&](QDialog &dialog) {
            auto &shown = static_cast<TForm_MaskFormat &>(dialog);
            shown.DateTime_ListBox->setCurrentRow(c.row);
            shown.findChild<QPushButton *>(QString::fromUtf8(c.button))->click();
            return dialog.result();
        });
        EXPECT_EQ(ui::execModal(chooser), c.result) << c.button;
        EXPECT_EQ(chooser.SelectedFormat(), QString::fromUtf8(c.format));
    }
    // With no items there is no current row, and the answer is an empty string.
    TForm_MaskFormat empty;
    EXPECT_EQ(empty.SelectedFormat(), QString());
}

TEST(AboutBox, ShowsTheVersionOfTheProgramFile)
{
    TForm_About about(nullptr, TForm_Tablinum::GetFileVersionText());
    // The box is never shown here, so its activation handler is called by hand before the label is
    // read.
    about.FormActivate();
    EXPECT_EQ(about.FileVer_Label->text(), QStringLiteral("版本号：1.03"));
}

} // namespace
