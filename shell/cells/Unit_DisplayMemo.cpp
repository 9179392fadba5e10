// The memo viewer; see Unit_DisplayMemo.h.
#include "shell/cells/Unit_DisplayMemo.h"

#include "shell/FormLook.h"

#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/ui/CommandDispatcher.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

// Lends one field's text to a plain text editor and takes it back on closing. ShowField keeps a
// pointer to the field and the text it loaded; done holds the editor's text against that copy to
// decide on a write.
TForm_DisplayMemo *Form_DisplayMemo = nullptr;

TForm_DisplayMemo::TForm_DisplayMemo(QWidget *parent) : QDialog(parent), Main_DBMemo(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("Form_DisplayMemo"));
    FormLook::keepOnlyCloseBox(*this);
    FormLook::setFormFont(*this, 13);
    resize(370, 218);

    Main_DBMemo->setObjectName(QStringLiteral("Main_DBMemo"));
    Main_DBMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    Main_DBMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Main_DBMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Main_DBMemo);
}

void TForm_DisplayMemo::ShowField(db::Field &target)
{
    field = &target;
    setWindowTitle(target.name());
    shown = target.asString();
    Main_DBMemo->setPlainText(shown);
    Main_DBMemo->setReadOnly(target.isReadOnly());
}

// Accepting, rejecting and the close box all end here in QDialog, so Escape writes an edited text
// too instead of dropping it.
void TForm_DisplayMemo::done(int result)
{
    const QString text = Main_DBMemo->toPlainText();
    // A data set without rows has no record to take the text.
    if (field && text != shown && !field->dataSet().isEmpty()) {
        ui::runCommand([&] {
            field->setAsString(text);
            // Reached only once setAsString has returned: if it throws, shown and wrote keep their
            // values. The new shown stops a second call from writing the same text again.
            shown = text;
            wrote = true;
        });
    }
    QDialog::done(result);
}
