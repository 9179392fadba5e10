// The in-place editor: a frameless plain-text box over a cell's text, in
// the cell's font and colours. Every change goes into the cell at once
// (line breaks stored as CRLF) and retakes the step's after-snapshot, so
// closing it in any way keeps what was typed. One editor per sheet.
#include "report/RCReportControl.h"

#include <QSignalBlocker>
#include <QTextEdit>

namespace {

// Counted before line breaks are widened: 3000 characters with ten breaks are stored as 3010.
constexpr int editorLimit = 3000;

// The right and bottom of a TRect lie outside it, while QRect includes both corner points: 10 to
// 20 becomes pixels 10 to 19.
QRect rectOf(const TRect &r) { return QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1)); }

QString storedText(const QString &edited)
{
    QString text = edited.left(editorLimit);
    text.replace(u'\n', QStringLiteral("\r\n"));
    return text;
}

} // namespace

// Puts the editor over the cell's TextRect. An editor still open is closed first, without storing
// its text again.
void TRCReportControl::openEditor(TRCReportCell *cell)
{
    closeEditor();
    EditingCell = cell;
    editor = new QTextEdit(this);
    editor->setAcceptRichText(false);
    editor->setFrameShape(QFrame::NoFrame);
    editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor->document()->setDocumentMargin(0);
    editor->setFont(report::platformFont(*cell->Font));
    QPalette colours = editor->palette();
    colours.setColor(QPalette::Base, report::colourOf(cell->BackColor));
    colours.setColor(QPalette::Text, report::colourOf(cell->TextColor));
    editor->setPalette(colours);
    QTextOption option = editor->document()->defaultTextOption();
    // Just the horizontal part of the cell's alignment is passed on.
    option.setAlignment(Qt::Alignment(report::textFlags(cell->HAlign, false)) & Qt::AlignHorizontal_Mask);
    editor->document()->setDefaultTextOption(option);
    editor->setPlainText(report::drawableText(cell->Text));
    editor->moveCursor(QTextCursor::End);
    editor->setGeometry(rectOf(cell->TextRect));
    // Connected after the text is set, so that filling the box does not count as a change and
    // touch the cell or its step.
    connect(editor, &QTextEdit::textChanged, this, &TRCReportControl::editorChanged);
    editor->show();
    editor->setFocus();
}

void TRCReportControl::editorChanged()
{
    if (!EditingCell)
        return;
    if (editor->toPlainText().size() > editorLimit) {
        // setPlainText would emit textChanged and enter this method again. It also resets the
        // cursor, so the position is kept and capped: 3005 becomes 3000.
        const QSignalBlocker quiet(editor);
        const int position = std::min(editor->textCursor().position(), editorLimit);
        editor->setPlainText(editor->toPlainText().left(editorLimit));
        QTextCursor cursor = editor->textCursor();
        cursor.setPosition(position);
        editor->setTextCursor(cursor);
    }
    storeEditorText();
    UpdateLayout();
    // Read after UpdateLayout, because the new text may have changed the height of the cell.
    const QRect place = rectOf(EditingCell->TextRect);
    if (editor->geometry() != place)
        editor->setGeometry(place);
    // Step kind 3 and the cell match the before-snapshot taken in mousePressEvent; each change
    // replaces the after part.
    if (recording())
        SaveRedoState(3, 0, nullptr, {EditingCell});
}

void TRCReportControl::storeEditorText()
{
    if (EditingCell && editor)
        EditingCell->SetText(storedText(editor->toPlainText()));
}

// Discards the box without storing anything; the text is already in the cell through
// editorChanged. Both pointers become null, so a second call does nothing.
void TRCReportControl::closeEditor()
{
    if (!editor)
        return;
    editor->clearFocus();
    delete editor;
    editor = nullptr;
    EditingCell = nullptr;
}

void TRCReportControl::CancelEdit()
{
    if (editor && editor->isVisible() && EditingCell)
        closeEditor();
}
