// Translation of the program's edit masks to Qt's input masks, and the
// stored form of a masked value.
#include "platform/ui/MaskEdit.h"

#include <QStringList>

namespace ui {

namespace {

// Turns a mask text into a Qt input mask plus a record, position by position, of which shown
// characters are literals. setEditMask() keeps both from one parse, and maskedText() walks the
// displayed text against that record to rebuild the value with its blanks in place. The two stay
// in step only if each shown position adds one entry to literalAt, while escapes and case marks
// add none.
constexpr QChar dateSeparator = u'-';
constexpr QChar timeSeparator = u':';

// Characters with a meaning in Qt's mask language; as literals they need a backslash.
bool isQtMaskCharacter(QChar c)
{
    static const QString special = QStringLiteral("AaNnXx90Dd#HhBb><![]{}\\;");
    return special.contains(c);
}

// A null character means c is no input class; parseEditMask() then tries separators and literals.
QChar qtClassOf(QChar c)
{
    switch (c.unicode()) {
    case u'0': return u'9';
    case u'9': return u'0';
    case u'#': return u'#';
    case u'L': return u'A';
    case u'l': return u'a';
    case u'A': return u'N';
    case u'a': return u'n';
    case u'C': return u'X';
    case u'c': return u'x';
    default: return QChar();
    }
}

void addLiteral(EditMaskFormat &format, QChar c)
{
    if (isQtMaskCharacter(c))
        format.qtMask += u'\\';
    format.qtMask += c;
    format.literalAt.push_back(true);
}

} // namespace

EditMaskFormat parseEditMask(const QString &mask)
{
    EditMaskFormat format;
    // The flag and blank parts are the last two ";" parts; a mask may hold
    // an escaped ";" of its own.
    QString body = mask;
    const QStringList parts = mask.split(u';');
    // With "!99:00;1;_" the parts are "!99:00", "1" and "_", so literals are saved and the blank
    // is "_".
    if (parts.size() >= 3 && parts.last().size() <= 1) {
        format.blank = parts.last().isEmpty() ? QChar(u'_') : parts.last().at(0);
        format.saveLiterals = parts.at(parts.size() - 2) != QStringLiteral("0");
        body = parts.mid(0, parts.size() - 2).join(u';');
    } else if (parts.size() == 2) {
        format.saveLiterals = parts.last() != QStringLiteral("0");
        body = parts.first();
    }
    // Returning before the blank is appended keeps qtMask empty, which maskedText() takes as no
    // mask.
    if (body.isEmpty())
        return format;

    for (qsizetype i = 0; i < body.size(); ++i) {
        const QChar c = body.at(i);
        if (c == u'!') {
            format.leadingBlanks = true;
        } else if (c == u'<' && i + 1 < body.size() && body.at(i + 1) == u'>') {
            // Tested before the single "<", which would otherwise take the first half of "<>"; Qt
            // writes "no case change" as "!".
            format.qtMask += u'!';
            ++i;
        } else if (c == u'>' || c == u'<') {
            format.qtMask += c;
        } else if (c == u'\\') {
            if (i + 1 < body.size())
                addLiteral(format, body.at(++i));
        } else if (const QChar qtClass = qtClassOf(c); !qtClass.isNull()) {
            format.qtMask += qtClass;
            format.literalAt.push_back(false);
        } else if (c == u'/') {
            addLiteral(format, dateSeparator);
        } else if (c == u':') {
            addLiteral(format, timeSeparator);
        } else if (c == u'_') {
            addLiteral(format, u' ');
        } else {
            addLiteral(format, c);
        }
    }
    // "!99:00;1;_" ends as "00:99;_", with literalAt false, false, true, false, false.
    format.qtMask += u';';
    format.qtMask += format.blank;
    return format;
}

MaskEdit::MaskEdit(QWidget *parent) : QLineEdit(parent) {}

void MaskEdit::setEditMask(const QString &mask)
{
    maskText = mask;
    format = parseEditMask(mask);
    setInputMask(format.qtMask);
}

QString MaskEdit::maskedText() const
{
    if (format.qtMask.isEmpty())
        return text();
    // text() leaves out the blanks of a masked edit, which would lose the positions; displayText()
    // keeps them.
    const QString shown = displayText();
    QString value;
    QString group; // the input positions since the last literal
    bool anyFilled = false;
    auto flushGroup = [&] {
        if (format.leadingBlanks) {
            // With "!" in the mask, a shown "7_:30" gives the group "7 ", which becomes " 7", and
            // the value " 7:30".
            const QString filled = QString(group).remove(u' ');
            value += QString(group.size() - filled.size(), u' ') + filled;
        } else {
            value += group;
        }
        group.clear();
    };
    for (size_t i = 0; i < format.literalAt.size(); ++i) {
        const QChar c = static_cast<qsizetype>(i) < shown.size() ? shown.at(static_cast<qsizetype>(i)) : format.blank;
        if (format.literalAt[i]) {
            flushGroup();
            if (format.saveLiterals)
                value += c;
        } else if (c == format.blank) {
            group += u' ';
        } else {
            group += c;
            anyFilled = true;
        }
    }
    // The last group has no literal after it to flush it.
    flushGroup();
    return anyFilled ? value : QString();
}

} // namespace ui
