// The check-box tree view: checks kept as item check states, the press that
// toggles a box before anyone hears of the press, and the copy of a check
// to the descendants.
#include "TnGrid/TnTreeView.h"

#include <QMouseEvent>
#include <QStyledItemDelegate>

namespace {

// The item delegate of the tree: the box toggles on the press (the tree
// does it), so the delegate's own toggle on the release is left out; the
// keyboard toggle stays.
class CheckBoxDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QRect CheckRect(const QStyleOptionViewItem &option, const QModelIndex &index) const
    {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QWidget *widget = item.widget;
        QStyle *style = widget ? widget->style() : nullptr;
        return style ? style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &item, widget) : QRect();
    }

protected:
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick: return false;
        default: return QStyledItemDelegate::editorEvent(event, model, option, index);
        }
    }
};

} // namespace

TTnTreeView::TTnTreeView(QWidget *parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setItemDelegate(new CheckBoxDelegate(this));
    connect(model(), &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &parent, int first, int last) {
        QTreeWidgetItem *owner = parent.isValid() ? itemFromIndex(parent) : invisibleRootItem();
        for (int row = first; row <= last; ++row)
            giveChecks(owner->child(row));
    });
}

void TTnTreeView::giveChecks(QTreeWidgetItem *node)
{
    if (!node)
        return;
    if (!node->data(0, Qt::CheckStateRole).isValid())
        node->setCheckState(0, Qt::Unchecked);
    for (int i = 0; i < node->childCount(); ++i)
        giveChecks(node->child(i));
}

void TTnTreeView::SetChecked(QTreeWidgetItem *Node, bool Checked)
{
    Node->setCheckState(0, Checked ? Qt::Checked : Qt::Unchecked);
}

bool TTnTreeView::GetChecked(const QTreeWidgetItem *Node) const { return Node->checkState(0) == Qt::Checked; }

void TTnTreeView::SetChildrenChecked(QTreeWidgetItem *Node, bool Checked)
{
    for (int i = 0; i < Node->childCount(); ++i) {
        QTreeWidgetItem *child = Node->child(i);
        SetChecked(child, Checked);
        SetChildrenChecked(child, Checked);
    }
}

bool TTnTreeView::onCheckBox(const QPoint &point) const
{
    const QModelIndex index = indexAt(point);
    if (!index.isValid())
        return false;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    return static_cast<const CheckBoxDelegate *>(itemDelegate())->CheckRect(option, index).contains(point);
}

void TTnTreeView::mousePressEvent(QMouseEvent *event)
{
    // The box toggles on the press itself, before the tree's own handling
    // raises its pressed signal and before the click.
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton && onCheckBox(point)) {
        QTreeWidgetItem *node = itemAt(point);
        SetChecked(node, !GetChecked(node));
    }
    QTreeWidget::mousePressEvent(event);
    MouseDown(event);
}

void TTnTreeView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click toggles and reports like the first.
    mousePressEvent(event);
    QTreeWidget::mouseDoubleClickEvent(event);
}

void TTnTreeView::MouseDown(QMouseEvent *event)
{
    QTreeWidgetItem *node = itemAt(event->position().toPoint());
    if (!node || event->button() != Qt::LeftButton)
        return;
    setCurrentItem(node);
    const bool checked = GetChecked(node);
    if (xChildChecked)
        SetChildrenChecked(node, checked);
    const TTnTreeViewCheckedEvent &handler = checked ? OnChecked : OnUnChecked;
    if (handler)
        handler(this, node);
}
