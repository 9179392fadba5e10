// The inspector window: a frameless tool window with a caption strip of its
// own that drags it and folds it on a double click, the object tree and its
// clicks, and the way back from the sheet's current cell to its tree node.
#include "designer/RCInspector.h"

#include "designer/LReportDesign.h"
#include "report/RCFont.h"
#include "report/RCReportControl.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>

namespace {

// Shows the object tree beside the properties of what is selected in it, and keeps tree and sheet
// in step both ways. A left press in the tree runs TreeClick, which shows page or band properties
// itself and leaves cell nodes to SelectCellFromNode; that finds the row in the sheet by its
// captions, selects the cell and shows its properties. SelectCellNode goes the other way, from the
// sheet's current cell to its node. Sheet may be null, and the methods that use it check for that.
// Layout is done by placeBody, for folded and unfolded states alike.
constexpr int windowWidth = 250;
constexpr int windowHeight = 450;
constexpr int treeHeight = 155;

// The image the designer gave a tree node, which tells what it stands for.
int imageOf(const QTreeWidgetItem *node) { return node->data(0, TForm_LReportDesign::ImageIndexRole).toInt(); }

// The caption bar the window manager would draw: it drags the window, and
// a double click folds or unfolds it.
class CaptionBar : public QLabel {
public:
    CaptionBar(TCustToolForm *form, QWidget *parent) : QLabel(QStringLiteral("属性编辑器"), parent), form(form)
    {
        setIndent(4);
        setObjectName(QStringLiteral("CaptionStrip"));
        setAutoFillBackground(true);
        setBackgroundRole(QPalette::Highlight);
        setForegroundRole(QPalette::HighlightedText);
        // The height follows the font inherited from the form, which is why the form sets its font
        // before creating this strip.
        setFixedHeight(fontMetrics().height() + 4);
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        // Remembers where in the window it was gripped. With the window at (100, 50) and a press
        // at (130, 60), grip is (30, 10); moving the pointer to (200, 90) then puts the window at
        // (170, 80), with no jump at the start.
        if (event->button() == Qt::LeftButton)
            grip = event->globalPosition().toPoint() - form->frameGeometry().topLeft();
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (event->buttons() & Qt::LeftButton)
            form->move(event->globalPosition().toPoint() - grip);
    }
    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton)
            form->ToggleCollapse();
    }

private:
    TCustToolForm *form;
    QPoint grip;
};

} // namespace

TCustToolForm::TCustToolForm(QWidget *owner) : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Inspector"));
    setWindowTitle(QStringLiteral("属性编辑器"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    setFont(report::platformFont(TRCFont{.Size = 10, .Bold = true}));
    // Measured after setFont, so that it fits the font the rows are drawn in.
    RowHeight = 5 + fontMetrics().height();

    CaptionStrip = new CaptionBar(this, this);
    Body = new QWidget(this);
    Tree = new TCustTreeView(this, Body);
    Tree->setGeometry(2, 2, GridWidth, treeHeight);
    Item_ComboBox = new TCustComboBox(Body);
    Item_ComboBox->setObjectName(QStringLiteral("Item_ComboBox"));
    Item_ComboBox->setGeometry(2, Tree->geometry().bottom() + 2, GridWidth, Item_ComboBox->sizeHint().height());
    Panel = new QWidget(Body);
    Panel->setObjectName(QStringLiteral("Panel"));
    Grid = new TCustPaintBox(this, Panel);
    Edit = new TCustEdit(this, Panel);
    Edit->resize(ValueWidth, RowHeight - 2);
    Edit->hide();
    Button = new TCustSpeedButton(this, Panel);
    Button->hide();
    Insp_ComboBox = new TCustComboBox(Panel);
    Insp_ComboBox->setObjectName(QStringLiteral("Insp_ComboBox"));
    Insp_ComboBox->setGeometry(CaptionWidth, 0, ValueWidth, Insp_ComboBox->sizeHint().height());
    Insp_ComboBox->hide();
    // The activated signal comes from the user's choice only. Setting the index from code, as
    // showText does, therefore doesn't apply a value.
    connect(Insp_ComboBox, &QComboBox::activated, this, &TCustToolForm::ApplyChoice);

    resize(windowWidth, windowHeight);
    // Qt holds back the resize event of a window not yet shown, so the parts are placed here by
    // hand.
    placeBody();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // QRect::right() is the last pixel inside, hence the 1 added. On a screen from 0 to 1919 the
    // window starts at 1920 - 250 - 10 = 1660, leaving a gap of 10 pixels.
    move(screen.right() + 1 - windowWidth - 10, screen.top() + 100);
}

TCustToolForm::~TCustToolForm() = default;

void TCustToolForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeBody();
}

void TCustToolForm::placeBody()
{
    CaptionStrip->setGeometry(0, 0, width(), CaptionStrip->height());
    Body->setGeometry(0, CaptionStrip->height(), width(), std::max(0, height() - CaptionStrip->height()));
    // The panel keeps the height it has unfolded; folding only hides it.
    if (Panel->isHidden())
        return;
    const int top = Item_ComboBox->geometry().bottom() + 2;
    // The 5 covers the gaps around the tree and the combo box. With a body of 430 and a combo box
    // of 20, the panel starts at 179 and is 250 high, ending one pixel above the body's edge. The
    // lower limit of 0 rules out a negative height in a small window.
    Panel->setGeometry(2, top, GridWidth, std::max(0, Body->height() - Tree->height() - Item_ComboBox->height() - 5));
    Grid->setGeometry(0, 0, GridWidth, Panel->height());
}

// The state is read from the height alone: exactly windowHeight counts as unfolded, and any other
// height unfolds the window.
void TCustToolForm::ToggleCollapse()
{
    if (height() == windowHeight) {
        // Hidden before the resize, because placeBody then skips the panel; the other way round it
        // would be squeezed to height 0. Unfolding shows it first for the same reason, so that the
        // resize lays it out again.
        Panel->hide();
        resize(windowWidth / 2, CaptionStrip->height());
    } else {
        Panel->show();
        resize(windowWidth, windowHeight);
    }
}

// Returns 0 for a node that is no band, which TreeClick uses directly as its condition.
unsigned char TCustToolForm::bandOfNode(const QTreeWidgetItem *node) const
{
    // Band nodes are told by their image, so a cell that reads like a band
    // name is never taken for one.
    if (!node || imageOf(node) != TForm_LReportDesign::BandImage)
        return 0;
    for (const unsigned char kind : report::bandOrder)
        if (node->text(0) == TForm_LReportDesign::bandCaption(kind))
            return kind;
    return 0;
}

bool TCustToolForm::cellNodeSelected() const
{
    const QTreeWidgetItem *node = Tree->currentItem();
    return node && imageOf(node) == TForm_LReportDesign::CellImage;
}

void TCustToolForm::TreeClick()
{
    Busy = true;
    HideEditors();
    Item_ComboBox->clear();
    const QTreeWidgetItem *node = Tree->currentItem();
    if (!node || imageOf(node) == TForm_LReportDesign::ReportImage) {
        Busy = false;
        CurrentRow = -1;
        ValueSlots[0] = QStringLiteral("（页面设置）");
        ClearProperties();
        addProperty(QStringLiteral("页面设置"), 0, TProp::Dialog);
    } else if (const unsigned char kind = bandOfNode(node)) {
        showBandProperties(kind);
    }
    Grid->update();
    // Called for every kind of node, but it returns at once unless a cell node is current.
    Tree->SelectCellFromNode();
}

// Walks the tree's four levels: report, band, row, cell. The row is recognised by its caption and
// the cell by its position in the row. Making the node current from here doesn't run TreeClick,
// which hangs on the mouse press.
void TCustToolForm::SelectCellNode()
{
    const TRCReportCell *cell = Sheet ? Sheet->CurrentCell : nullptr;
    if (!cell || !cell->Line)
        return;
    const QString caption = TForm_LReportDesign::rowCaption(cell->Line->Index);
    const int position = cell->Line->PositionOf(cell);
    for (int r = 0; r < Tree->topLevelItemCount(); ++r) {
        const QTreeWidgetItem *root = Tree->topLevelItem(r);
        for (int b = 0; b < root->childCount(); ++b) {
            const QTreeWidgetItem *band = root->child(b);
            for (int i = 0; i < band->childCount(); ++i) {
                QTreeWidgetItem *row = band->child(i);
                // The position is checked against the node's children because the tree may hold
                // fewer cells than the sheet's row.
                if (row->text(0) != caption || position < 0 || position >= row->childCount())
                    continue;
                Tree->setCurrentItem(row->child(position));
                Tree->setFocus();
            }
        }
    }
    Tree->viewport()->update();
}

// Looks the cell up anew from its row and index on each call, so no pointer to a removed cell is
// kept; indexes that no longer fit give null.
TRCReportCell *TCustToolForm::ShownCell() const
{
    if (!Sheet || ShownRow < 0 || ShownRow >= Sheet->RowCount())
        return nullptr;
    const TRCReportLine *row = Sheet->GetRow(ShownRow);
    return ShownIndex >= 0 && ShownIndex < row->CellCount() ? row->GetCell(ShownIndex) : nullptr;
}

TCustTreeView::TCustTreeView(TCustToolForm *form, QWidget *parent) : QTreeWidget(parent), Form(form)
{
    setObjectName(QStringLiteral("Tree"));
    setHeaderHidden(true);
}

void TCustTreeView::mousePressEvent(QMouseEvent *event)
{
    // The base class goes first, as it makes the pressed node current, and TreeClick reads the
    // current node.
    QTreeWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        Form->TreeClick();
}

void TCustTreeView::SelectCellFromNode()
{
    QTreeWidgetItem *node = currentItem();
    if (!Form->cellNodeSelected() || !Form->Sheet)
        return;
    TRCReportControl &sheet = *Form->Sheet;
    Form->Busy = false;
    Form->Grid->update();
    const QTreeWidgetItem *rowNode = node->parent();
    const QTreeWidgetItem *bandNode = rowNode ? rowNode->parent() : nullptr;
    if (!bandNode)
        return;
    const int index = rowNode->indexOfChild(node);
    // The row is found by its whole caption, so 第1行 never stands for 第12行.
    for (int i = 0; i < sheet.RowCount(); ++i) {
        // Cleared on each pass, before the comparison, so if no row matches the sheet ends up with
        // nothing selected, provided it has rows.
        sheet.ClearSelection();
        const TRCReportLine &row = *sheet.GetRow(i);
        // Row caption and band must both match, and the row must be long enough for the index,
        // before the cell is selected.
        if (rowNode->text(0) != TForm_LReportDesign::rowCaption(i) ||
            bandNode->text(0) != TForm_LReportDesign::bandCaption(row.BandKind) || index >= row.CellCount())
            continue;
        sheet.SelectRange(i, index, i, index);
        Form->ShowCellProperties(i, index);
        return;
    }
}

TCustComboBox::TCustComboBox(QWidget *parent) : QComboBox(parent) {}

// Shows a text whether or not the list has it. An unknown text becomes the placeholder, which Qt
// displays while the index is -1, so it is visible without being added as a choice.
void TCustComboBox::showText(const QString &text)
{
    const int index = findText(text, Qt::MatchExactly);
    if (index < 0)
        setPlaceholderText(text);
    setCurrentIndex(index);
}
