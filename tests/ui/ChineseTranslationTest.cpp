// Qt's own texts in Chinese: a question box shown by the message service's
// default handler carries Chinese buttons once the translation is installed.
#include "platform/ui/ChineseTranslation.h"
#include "platform/ui/MessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

TEST(ChineseTranslation, AQuestionBoxSaysYesAndNoInChinese)
{
    ASSERT_TRUE(ui::installChineseTranslation(*qApp));
    EXPECT_EQ(QLocale().language(), QLocale::Chinese);

    QStringList buttonTexts;
    // The real box is modal: look at it once it is up, then press its No button.
    QTimer::singleShot(0, [&buttonTexts] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        for (QAbstractButton *button : box->buttons())
            buttonTexts << button->text();
        box->button(QMessageBox::No)->click();
    });
    const ui::Button answer =
        ui::showMessage("确定删除吗？", "删除", ui::Icon::Question, ui::Button::Yes | ui::Button::No);

    EXPECT_EQ(answer, ui::Button::No);
    ASSERT_EQ(buttonTexts.size(), 2);
    buttonTexts.sort();
    EXPECT_TRUE(buttonTexts[0].startsWith("否")) << buttonTexts.join(", ").toStdString();
    EXPECT_TRUE(buttonTexts[1].startsWith("是")) << buttonTexts.join(", ").toStdString();
}

} // namespace
