// The report designer's property inspector: a floating tool window
// "属性编辑器" with the tree of the sheet's objects (filled by the designer)
// above a grid of property rows for the page, a band or a cell. A value is
// typed in place, chosen from a list or set through a dialog behind an
// ellipsis button, and goes at once into the sheet.
//
// Promises: a slot keeps the whole text stored into it; while Busy the grid
// paints no rows, ignores clicks and edit keys, and stores nothing; the
// window folds to its caption strip on a double click there and unfolds on
// the next. The sheet is the designer's and is never owned. The inspector's
// own changes to cells go straight into them; only the sheet's styling
// operations (alignment, font) take their usual undo snapshots.
//
// Files: the window, its tree and folding here and in RCInspector.cpp; the
// grid, its editors and keys in RCInspector_Grid.cpp; the band rows in
// RCInspector_Bands.cpp; the cell rows in RCInspector_Cells.cpp; the
// ellipsis commands in RCInspector_Ellipsis.cpp.
#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QToolButton>
#include <QTreeWidget>

#include <array>
#include <vector>

class QFontDialog;
class QLabel;
class TCustToolForm;
class TRCReportCell;
class TRCReportControl;

// One property row's data: the slot that holds its value and how the value
// is changed.
struct TProp {
    enum Kinds : unsigned char { Typed = 0, Dialog = 1, Listed = 2 };
    TProp(int value, unsigned char kind) : Value(value), Kind(kind) {}
    int Value;
    unsigned char Kind;
    bool Enabled = true;
};

// The tree of the report, its bands, rows and cells; a click shows the
// properties of the node under the mouse.
class TCustTreeView : public QTreeWidget {
    Q_OBJECT
public:
    TCustTreeView(TCustToolForm *form, QWidget *parent);
    // For a cell node: selects that cell on the sheet and shows it.
    void SelectCellFromNode();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    TCustToolForm *Form;
};

// The value list and the item box; the window connects the value list's
// choices, the item box stays empty.
class TCustComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TCustComboBox(QWidget *parent);
    // Shows `text`: its entry when the list has one, else as a blank choice.
    void showText(const QString &text);
};

// The grid of property rows, painted from the window's bitmap.
class TCustPaintBox : public QWidget {
    Q_OBJECT
public:
    TCustPaintBox(TCustToolForm *form, QWidget *parent);

    // What the rows of a cell show.
    static QString SysVarText(const TRCReportCell &cell);
    static QString AggregateText(const TRCReportCell &cell);
    static QString FontText(const TRCReportCell &cell);
    QString FieldText(const TRCReportCell &cell) const;
    // The value lists of a cell's rows, with an entry preselected.
    void FillSysVarList();
    void FillAggregateList();
    void FillFieldList();
    void SelectSysVar(const TRCReportCell &cell);
    void SelectAggregate(const TRCReportCell &cell);
    void SelectField(const TRCReportCell &cell);
    void SelectHAlign(const TRCReportCell &cell);
    void SelectVAlign(const TRCReportCell &cell);
    void SelectLeftBorder(const TRCReportCell &cell);
    void SelectRightBorder(const TRCReportCell &cell);
    void SelectTopBorder(const TRCReportCell &cell);
    void SelectBottomBorder(const TRCReportCell &cell);
    void SelectWordWrap(const TRCReportCell &cell);

    // The value list emptied and filled; an entry of it selected.
    void offer(const QStringList &entries);
    void choose(const QString &entry);
    // The field names of the sheet's master data set, in field order.
    QStringList FieldNames() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    TCustToolForm *Form;
};

// The in-place editor of typed and dialog rows.
class TCustEdit : public QLineEdit {
    Q_OBJECT
public:
    TCustEdit(TCustToolForm *form, QWidget *parent);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    TCustToolForm *Form;
};

// The ellipsis button of dialog rows.
class TCustSpeedButton : public QToolButton {
    Q_OBJECT
public:
    TCustSpeedButton(TCustToolForm *form, QWidget *parent);
    // 字体: the font dialog over the current cell's font.
    void ChooseFont();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    TCustToolForm *Form;
    QFontDialog *FontDialog = nullptr;
};

class TCustToolForm : public QWidget {
    Q_OBJECT
public:
    explicit TCustToolForm(QWidget *owner);
    ~TCustToolForm() override;

    // --- used by the designer
    void ClearProperties();
    // The properties of cell `cellIndex` of sheet row `row`.
    void ShowCellProperties(int row, int cellIndex);
    // Selects the tree node of the sheet's current cell.
    void SelectCellNode();
    void HideEditors();

    // --- the rows and their editors
    TProp *CurrentProp();
    int PropCount() const { return int(Properties.size()); }
    QString GetPropValue(int row) const;
    QString CaptionOf(int row) const;
    void SelectProp(int row);
    void SetPropValue(const QString &text);
    void PaintRow(int row, bool selected);
    void ToggleCollapse();

    // --- reactions of the parts
    void TreeClick();
    void GridClick(int y);
    void ApplyChoice();
    void EditChange();
    // Up, Down and Enter in the edit; true when the key was handled.
    bool EditKey(int key);
    // Whether the edit takes a typed character.
    bool EditAccepts(const QString &typed) const;
    void EllipsisClick();
    void FormatClick();

    // The cell whose properties are shown, if it still exists.
    TRCReportCell *ShownCell() const;
    // Whether the tree's current node is a cell.
    bool cellNodeSelected() const;

    struct Property {
        QString Caption;
        TProp Prop;
    };
    std::vector<Property> Properties;
    int CurrentRow = -1;
    static constexpr int SlotCount = 14;
    std::array<QString, SlotCount> ValueSlots;
    bool Busy = false;
    int RowHeight = 0;
    QPointer<TRCReportControl> Sheet;

    QLabel *CaptionStrip = nullptr;
    TCustTreeView *Tree = nullptr;
    TCustComboBox *Item_ComboBox = nullptr;
    QWidget *Panel = nullptr;
    TCustPaintBox *Grid = nullptr;
    TCustEdit *Edit = nullptr;
    TCustSpeedButton *Button = nullptr;
    TCustComboBox *Insp_ComboBox = nullptr;
    QPixmap Bitmap;

    // The geometry of the grid.
    static constexpr int CaptionWidth = 122;
    static constexpr int ValueWidth = 119;
    static constexpr int GridWidth = 245;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void addProperty(const QString &caption, int slot, unsigned char kind);
    // The band a tree node stands for, or 0.
    unsigned char bandOfNode(const QTreeWidgetItem *node) const;
    // The value list of the current row, by the node selected in the tree.
    void fillList();
    // Band rows: show them, fill a row's list, apply a choice or a number.
    void showBandProperties(unsigned char kind);
    void fillBandList(unsigned char kind);
    void applyBandChoice(unsigned char kind, const QString &choice);
    void applyBandNumber(unsigned char kind, const QString &text);
    // Cell rows.
    void fillCellList(const TRCReportCell &cell);
    void applyCellChoice(TRCReportCell &cell, const QString &choice);
    // The cell's rows shown again with the same row current, `focus` (the
    // editor the change came from) focused, and the sheet repainted.
    void refreshCell(QWidget *focus);
    void placeBody();

    int ShownRow = -1;
    int ShownIndex = -1;
    QWidget *Body = nullptr;
};
