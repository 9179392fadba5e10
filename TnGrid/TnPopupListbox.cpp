// The drop-down list of a grid editor's pick list.
#include "TnGrid/TnPopupListbox.h"

#include <QDateTime>
#include <QMouseEvent>

namespace {
// Runs a prefix search over the items from keys passed to SearchKey, and reports a left release
// inside the list through Accepted. The search lives in searchText and lastKeyTime between calls,
// with Clock supplying the time.
constexpr qint64 searchPause = 2000; // ms between keys that still extend the search
constexpr int maxSearchLength = 32;
} // namespace

TTnPopupListbox::TTnPopupListbox(QWidget *parent)
    : QListWidget(parent), Clock([] { return QDateTime::currentMSecsSinceEpoch(); })
{
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setUniformItemSizes(true);
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

int TTnPopupListbox::ItemHeight() const { return fontMetrics().height() + 2; }

void TTnPopupListbox::SearchKey(QChar key)
{
    if (key == u'\b' || key == QChar(0x1b)) {
        searchText.clear();
        return;
    }
    if (key.unicode() < 32)
        return;
    const qint64 now = Clock();
    // Measured from the last character key, matched or not: a gap of 2000 ms still extends the
    // search, 2001 ms starts a new one.
    if (now - lastKeyTime > searchPause)
        searchText.clear();
    lastKeyTime = now;
    // At 32 characters further keys are dropped but still refresh lastKeyTime; without a match the
    // current row stays.
    if (searchText.size() < maxSearchLength)
        searchText += key;
    for (int i = 0; i < count(); ++i) {
        if (item(i)->text().startsWith(searchText, Qt::CaseInsensitive)) {
            setCurrentRow(i);
            return;
        }
    }
}

void TTnPopupListbox::mouseReleaseEvent(QMouseEvent *event)
{
    QListWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Accepted();
}
