// 编辑图片 through its handler on the real main window, the editor played by
// a script and its file dialog answered by the file script: only a picture
// column opens it; a chosen JPEG goes into the cell as a bitmap through the
// grid's data set and marks the grid changed; removing, cancelling, a
// refused file and a cell the user may not change each leave the cell as
// the dialog shows it or as it was; what the cell holds is shown, or an
// empty frame with a note.
#include "tests/shell/columns/ColumnsScene.h"

#include "shell/columns/Unit_EditPicture.h"

#include "platform/db/FieldValue.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/ModalDialog.h"
#include "tests/support/CaseNames.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

// The tests read the cell through this column name, while the SQL updates below spell the same
// name out, so the two have to change together.
const QString photo = QStringLiteral("照片");
const QString zhang = QStringLiteral("张三");
// Differs from the 20 by 10 and 24 by 12 pictures the tests put into cells beforehand, so the size
// alone tells whether a cell holds the chosen picture or the old one.
const QSize jpegSize(48, 36);

// A test shows the table, selects a cell and calls edit(); only then do `opened`, `shown` and
// cell() have something to say. gtest builds a new fixture for each test, so no edit carries over
// from one test to the next.
class EditPicture : public ::testing::Test {
protected:
    // The editor played by `user`, after its state on opening was noted;
    // 确定 or 取消 as `user` answers.
    void edit(const std::function<int(TForm_EditPicture &)> &user)
    {
        // Set up before the handler runs, because the dialog is modal: the handler returns only
        // after this callback has answered for the user.
        ui::ModalScript script([&](QDialog &dialog) {
            // The cast to a reference throws when another kind of dialog opens, so the test fails
            // here instead of reading a wrong object.
            auto &editor = dynamic_cast<TForm_EditPicture &>(dialog);
            const QPixmap picture = editor.Image1->pixmap();
            // A null pixmap reports 0 by 0, which Qt counts as a valid size; QSize() is the
            // invalid one, so an empty frame can be told by isValid() and compared with the
            // QSize() of the case tables.
            opened = {editor.ColName_Label->text(), picture.isNull() ? QSize() : picture.size(), editor.Image1->text(),
                      editor.Button1->isEnabled(), editor.Button2->isEnabled()};
            // The user's steps come after the snapshot, so clicks cannot change what `opened` says
            // about the start.
            return user(editor);
        });
        scene.run(&TForm_Tablinum::EditPictureClick);
        // Copied out because the script ends with this function. When the handler opens no dialog
        // this list is empty and `opened` keeps its former values.
        shown = script.shown();
    }
    QString jpegFile() { return scene.writeFile(QStringLiteral("照片.jpg"), ColumnsScene::pictureBytes(jpegSize, "JPG")); }
    // Reads the current record of the grid's data set and not the table file, so an edit that is
    // not yet posted is seen. It relies on the data set still standing on the row that
    // selectCell() chose.
    db::Value cell() { return scene.grid().DataSet()->fieldByName(photo).value(); }

    ColumnsScene scene;
    // edit() fills this by position, so the order of the members counts: exchanging the two flags
    // would still compile and would swap the meaning of the button checks.
    struct Opened {
        QString column;
        QSize picture;
        QString note;
        bool chooseEnabled = false, removeEnabled = false;
    } opened;
    // Names of the dialogs that the last edit() brought up, in the form "Form_EditPicture".
    QStringList shown;
};

TEST_F(EditPicture, OnlyAPictureColumnOpensTheEditor)
{
    scene.show();
    for (const QString &field : {QStringLiteral("姓名"), QStringLiteral("年龄"), QStringLiteral("生日"),
                                 QStringLiteral("简历")}) {
        SCOPED_TRACE(field.toStdString());
        scene.selectCell(zhang, field);
        // A new recorder for each column, so the count of one below means one box for this column
        // and not a sum over the loop.
        ui::MessageRecorder boxes;
        // Would confirm at once if an editor did open; the empty `shown` is what proves that none
        // did.
        edit([](TForm_EditPicture &) { return int(QDialog::Accepted); });
        EXPECT_TRUE(shown.isEmpty());
        ASSERT_EQ(boxes.messages().size(), 1);
        EXPECT_EQ(boxes.messages().at(0).text, QStringLiteral("非图片型字段无法编辑图片！"));
        EXPECT_EQ(boxes.messages().at(0).caption, QStringLiteral("提示信息"));
        EXPECT_EQ(boxes.messages().at(0).icon, ui::Icon::Warning);
    }
    // Checked once after the loop, since a mark left by any of the four columns would still be
    // there.
    EXPECT_FALSE(scene.grid().Modified());
}

TEST_F(EditPicture, AChosenJpegGoesIntoTheCellAsABitmapThroughTheGrid)
{
    scene.show();
    scene.selectCell(zhang, photo);
    const QString file = jpegFile();
    ui::OpenFileScript chooser{file};
    QSize shownAfterChoice;
    QByteArray chosen;
    edit([&](TForm_EditPicture &editor) {
        editor.Button1->click();
        shownAfterChoice = editor.Image1->pixmap().size();
        // Copied while the editor is alive, to be compared byte for byte with the cell after the
        // dialog has closed.
        chosen = editor.PictureStream;
        return int(QDialog::Accepted);
    });

    EXPECT_EQ(shown, QStringList{QStringLiteral("Form_EditPicture")});
    EXPECT_EQ(opened.column, photo);
    // The row starts without a picture, so whatever the cell holds later came from this edit.
    EXPECT_FALSE(opened.picture.isValid());
    EXPECT_TRUE(opened.note.isEmpty());
    ASSERT_EQ(chooser.requests().size(), 1);
    EXPECT_EQ(chooser.requests().at(0).filter,
              QStringLiteral("Bmp格式图片(*.bmp *.BMP);;jpg格式图片(*.jpg *.JPG);;jpeg格式图片(*.jpeg *.JPEG)"));
    EXPECT_EQ(shownAfterChoice, jpegSize);
    const QByteArray stored = cell().toByteArray();
    // "BM" opens every bitmap file, while a JPEG starts with other bytes; storing the chosen file
    // unconverted would fail here.
    EXPECT_TRUE(stored.startsWith("BM"));
    EXPECT_EQ(stored, chosen);
    EXPECT_EQ(QImage::fromData(stored, "BMP").size(), jpegSize);
    // The picture waits in the data set's edit buffer: confirming the editor changes the field but
    // does not post the record.
    EXPECT_EQ(scene.grid().DataSet()->state(), db::DataSetState::Edit);
    EXPECT_TRUE(scene.grid().Modified());
    EXPECT_TRUE(scene.messages().messages().isEmpty());
}

// What the editor leaves in a cell that holds a bitmap, after the user's steps.
struct OutcomeCase {
    const char *name;
    std::vector<const char *> steps; // "choose", "remove"
    // The test turns these words into a path: "jpeg" and "corrupt" each write a file first, and
    // anything else leaves the path empty, which stands for a file dialog closed without a choice.
    const char *file;                // what the file dialog answers: "jpeg", "corrupt" or "" (nothing)
    bool confirm;
    // Also decides the expected changed mark: everything but "as before" must leave the grid
    // modified.
    const char *cell;                // "as before", "chosen" or "null"
    bool refused;                    // a box tells why the file was not taken
};

// gtest finds this by argument lookup, so it has to stay in the namespace of the struct; without
// it a failing case would be printed as raw bytes.
void PrintTo(const OutcomeCase &c, std::ostream *out) { *out << c.name; }

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test next to the one EditPicture already has.
class EditorOutcomes : public EditPicture, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(EditorOutcomes, TheCellHoldsWhatTheEditorShowedOnConfirmAndNothingElseChanges)
{
    const OutcomeCase &c = GetParam();
    const QByteArray before = ColumnsScene::pictureBytes(QSize(20, 10), "BMP");
    // Written to the table before show(), so that the grid reads the picture when it opens the
    // table and the edit starts from a stored value.
    scene.system.dbfConnection().execute(QStringLiteral("update `人员` set `照片` = ? where `姓名` = ?"),
                                         {before, zhang});
    scene.show();
    scene.selectCell(zhang, photo);
    // The corrupt file is a real JPEG cut after 300 bytes: its name and beginning look right, so
    // it gets past the file dialog and is refused only when the picture is read.
    const QString file = QString::fromUtf8(c.file) == QStringLiteral("jpeg") ? jpegFile()
                         : QString::fromUtf8(c.file) == QStringLiteral("corrupt")
                             ? scene.writeFile(QStringLiteral("坏的.jpg"), ColumnsScene::pictureBytes(jpegSize, "JPG").left(300))
                             : QString();
    ui::OpenFileScript chooser{file};
    edit([&](TForm_EditPicture &editor) {
        // Steps run in the order listed. Any word other than "choose" presses the remove button,
        // so a misspelt step would remove the picture.
        for (const char *step : c.steps)
            (QString::fromUtf8(step) == QStringLiteral("choose") ? editor.Button1 : editor.Button2)->click();
        return int(c.confirm ? QDialog::Accepted : QDialog::Rejected);
    });

    // Holds for every case, as the snapshot precedes the steps: the stored 20 by 10 bitmap is what
    // the editor opens with.
    EXPECT_EQ(opened.picture, QSize(20, 10));
    const QString expected = QString::fromUtf8(c.cell);
    if (expected == QStringLiteral("null"))
        EXPECT_TRUE(db::isNull(cell()));
    else if (expected == QStringLiteral("chosen"))
        EXPECT_EQ(QImage::fromData(cell().toByteArray(), "BMP").size(), jpegSize);
    else
        EXPECT_EQ(cell().toByteArray(), before);
    // Confirming is not enough to mark the grid: in "NothingChosen" and "ConfirmWithoutSteps" the
    // answer is accepted, yet the mark must stay off.
    EXPECT_EQ(scene.grid().Modified(), expected != QStringLiteral("as before"));
    if (c.refused) {
        ASSERT_EQ(scene.messages().messages().size(), 1);
        // Only the beginning is compared, since the text after the colon gives the reason for the
        // refusal.
        EXPECT_TRUE(scene.messages().messages().at(0).text.startsWith(QStringLiteral("图片文件“坏的.jpg”无法使用：")));
        EXPECT_EQ(scene.messages().messages().at(0).icon, ui::Icon::Warning);
    } else {
        EXPECT_TRUE(scene.messages().messages().isEmpty());
    }
}

// The last step wins. "ChooseRemoveConfirm" ends with null and "RemoveChooseConfirm" with the 48
// by 36 picture, although both press the same two buttons.
INSTANTIATE_TEST_SUITE_P(
    Steps, EditorOutcomes,
    ::testing::Values(OutcomeCase{"ChooseThenConfirm", {"choose"}, "jpeg", true, "chosen", false},
                      OutcomeCase{"ChooseThenCancel", {"choose"}, "jpeg", false, "as before", false},
                      OutcomeCase{"NothingChosen", {"choose"}, "", true, "as before", false},
                      OutcomeCase{"ConfirmWithoutSteps", {}, "", true, "as before", false},
                      OutcomeCase{"RemoveThenConfirm", {"remove"}, "", true, "null", false},
                      OutcomeCase{"RemoveThenCancel", {"remove"}, "", false, "as before", false},
                      OutcomeCase{"ChooseRemoveConfirm", {"choose", "remove"}, "jpeg", true, "null", false},
                      OutcomeCase{"RemoveChooseConfirm", {"remove", "choose"}, "jpeg", true, "chosen", false},
                      OutcomeCase{"RefusedFile", {"choose"}, "corrupt", true, "as before", true}),
    casenames::CaseName());

// A cell the user may not change: shown, with both buttons off, never written.
struct LockCase {
    const char *name;
    // Has to show the table as well as lock the cell, because the test itself never calls show().
    // The lambdas in the table capture nothing, which is what lets them convert to this plain
    // pointer.
    void (*lock)(ColumnsScene &);
};

void PrintTo(const LockCase &c, std::ostream *out) { *out << c.name; }

class LockedCells : public EditPicture, public ::testing::WithParamInterface<LockCase> {};

TEST_P(LockedCells, AreShownButNeverWritten)
{
    const QByteArray before = ColumnsScene::pictureBytes(QSize(20, 10), "BMP");
    scene.system.dbfConnection().execute(QStringLiteral("update `人员` set `照片` = ? where `姓名` = ?"),
                                         {before, zhang});
    // Comes after the update, so the table is opened with the picture already in it.
    GetParam().lock(scene);
    scene.selectCell(zhang, photo);
    ui::OpenFileScript chooser{jpegFile()};
    edit([&](TForm_EditPicture &editor) {
        // Qt ignores click() on a disabled button, so the two clicks test only the button state.
        // The direct handler calls that follow check that the handlers themselves refuse, even
        // when something other than the button reaches them.
        editor.Button1->click();
        editor.Button2->click();
        editor.Button1Click();
        editor.Button2Click();
        return int(QDialog::Accepted);
    });
    EXPECT_EQ(opened.picture, QSize(20, 10));
    EXPECT_FALSE(opened.chooseEnabled);
    EXPECT_FALSE(opened.removeEnabled);
    // No file dialog was asked for, so choosing stops before the user could pick a file.
    EXPECT_TRUE(chooser.requests().isEmpty());
    // The dialog was accepted, so this shows that confirming does not write a locked cell either.
    EXPECT_EQ(cell().toByteArray(), before);
    EXPECT_FALSE(scene.grid().Modified());
}

INSTANTIATE_TEST_SUITE_P(
    Locks, LockedCells,
    ::testing::Values(LockCase{"TableThatDeniesWrites",
                               [](ColumnsScene &scene) {
                                   scene.setTable(scene.table, QStringLiteral("DenyWrite"), true);
                                   scene.show();
                               }},
                      LockCase{"FieldTheUserMayNotChange",
                               [](ColumnsScene &scene) {
                                   scene.open();
                                   QList<int> fields;
                                   // Grants every field except the picture column. The user can
                                   // therefore open and change the rest of the table, and the lock
                                   // can come only from this one field.
                                   for (const auto &field : SystemFixture::fieldsOfEveryKind())
                                       if (field.name != photo)
                                           fields << scene.fieldPosition(scene.fieldNumber(field.name));
                                   scene.becomeOrdinaryUser({scene.tablePosition(scene.table)}, fields);
                                   // Through the system node, so that the table is shown anew.
                                   scene.select({});
                                   scene.selectTable(ColumnsScene::people);
                               }},
                      LockCase{"ReadOnlyGrid",
                               [](ColumnsScene &scene) {
                                   // The reverse of the first case: the table is shown with full
                                   // rights, and then the grid that displays it is made read-only.
                                   scene.show();
                                   scene.grid().SetReadOnly(true);
                               }}),
    casenames::CaseName());

// What the editor shows of the cell's bytes; they are stored into the table
// file as another program might have stored them.
struct ShownCase {
    const char *name;
    // A function and not the bytes themselves, so a picture is encoded when its test runs and not
    // while gtest registers the cases.
    QByteArray (*bytes)();
    QSize picture;
    // Separates the two empty frames: a cell without bytes expects no note, a cell whose bytes are
    // no picture expects one, though both expect the invalid QSize().
    bool note;
};

void PrintTo(const ShownCase &c, std::ostream *out) { *out << c.name; }

class ShownCells : public EditPicture, public ::testing::WithParamInterface<ShownCase> {};

TEST_P(ShownCells, ShowThePictureOrAnEmptyFrameAndStayReplaceable)
{
    const ShownCase &c = GetParam();
    const QByteArray bytes = c.bytes();
    // No bytes means no update at all, so the "Empty" case sees the cell as the scene creates it.
    if (!bytes.isEmpty())
        scene.system.dbfConnection().execute(QStringLiteral("update `人员` set `照片` = ? where `姓名` = ?"),
                                             {bytes, zhang});
    scene.show();
    scene.selectCell(zhang, photo);
    ui::OpenFileScript chooser{jpegFile()};
    edit([](TForm_EditPicture &editor) {
        editor.Button1->click();
        return int(QDialog::Accepted);
    });
    EXPECT_EQ(opened.picture, c.picture);
    EXPECT_EQ(opened.note, c.note ? QStringLiteral("当前图片无法显示") : QString());
    EXPECT_TRUE(opened.chooseEnabled);
    EXPECT_TRUE(opened.removeEnabled);
    // The same for each case: even bytes that cannot be shown must not keep the user from putting
    // a new picture in their place.
    EXPECT_EQ(QImage::fromData(cell().toByteArray(), "BMP").size(), jpegSize);
    EXPECT_TRUE(scene.messages().messages().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cells, ShownCells,
    ::testing::Values(ShownCase{"Empty", [] { return QByteArray(); }, QSize(), false},
                      ShownCase{"Bitmap", [] { return ColumnsScene::pictureBytes(QSize(20, 10), "BMP"); },
                                QSize(20, 10), false},
                      ShownCase{"JpegOfAnotherProgram", [] { return ColumnsScene::pictureBytes(QSize(24, 12), "JPG"); },
                                QSize(24, 12), false},
                      ShownCase{"BytesThatAreNoPicture", [] { return QByteArray("not a picture"); }, QSize(), true}),
    casenames::CaseName());

} // namespace
