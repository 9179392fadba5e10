// A column of the data grid and its title.
//
// Every value property has an assigned flag: until a value is assigned the
// property reads its default from the bound field or from the grid (the
// grid's colour and fonts, the field's alignment and read-only flag), so a
// column follows later changes of those until someone sets it.
//
// Stored columns are the ones a window adds with Columns().Add(); default
// columns are made by the grid from the data set's fields at every layout.
// On a default column over an open data set, the alignment, read-only
// flag, width and title caption are written into the field instead, so they
// survive the next layout.
//
// A column owns its title, font, pick list and footers. Field() is a plain
// reference to a field of the grid's data set, renewed at every layout.
#pragma once

#include "TnGrid/ColumnFooter.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QStringList>
#include <memory>
#include <optional>

#include <QMenu>
class TColumnTn;
class TCustomDBGridTn;
class TDBGridTnColumns;

class TColumnTnTitle {
public:
    explicit TColumnTnTitle(TColumnTn &column) : column(&column) {}

    TColumnTn &Column() const { return *column; }
    // The field's display label, else the column's FieldName.
    QString Caption() const;
    void SetCaption(const QString &text);
    Qt::Alignment Alignment() const { return alignment.value_or(Qt::AlignLeft); }
    void SetAlignment(Qt::Alignment value);
    // clBtnFace whatever the grid's FixedColor.
    QColor Color() const;
    void SetColor(const QColor &value);
    QFont Font() const;
    void SetFont(const QFont &value);
    int ImageIndex() const { return imageIndex; }
    void SetImageIndex(int index);

    // Copies the assigned values only.
    void Assign(const TColumnTnTitle &source);
    void RestoreDefaults();

private:
    TColumnTn *column;
    std::optional<QString> caption;
    std::optional<Qt::Alignment> alignment;
    std::optional<QColor> color;
    std::optional<QFont> font;
    int imageIndex = -1;
};

class TColumnTn {
public:
    TColumnTn(TDBGridTnColumns &collection, bool stored);
    ~TColumnTn();
    TColumnTn(const TColumnTn &) = delete;
    TColumnTn &operator=(const TColumnTn &) = delete;

    TDBGridTnColumns &Collection() const { return *collection; }
    TCustomDBGridTn *Grid() const;
    int Index() const;
    // Stored columns were added by a window; default ones by the layout.
    bool IsStored() const { return stored; }

    const QString &FieldName() const { return fieldName; }
    void SetFieldName(const QString &name);
    // Binds the column by its FieldName when it is not bound yet; null
    // when the grid's data set has no such field.
    db::Field *GetField();

    Qt::Alignment Alignment() const;
    void SetAlignment(Qt::Alignment value);
    QColor Color() const;
    void SetColor(const QColor &value);
    QFont Font() const;
    void SetFont(const QFont &value);
    // -1 while the column is not shown.
    int Width() const;
    void SetWidth(int pixels);
    bool ReadOnly() const;
    void SetReadOnly(bool value);
    bool Visible() const { return visible; }
    void SetVisible(bool value);
    int DropDownRows() const { return dropDownRows; }
    void SetDropDownRows(int rows) { dropDownRows = rows; }
    DBGridTn::TColumnTnButtonStyle ButtonStyle() const { return buttonStyle; }
    void SetButtonStyle(DBGridTn::TColumnTnButtonStyle style) { buttonStyle = style; }
    // Created on first use.
    QStringList &GetPickList();
    bool HasPickList() const { return pickList && !pickList->isEmpty(); }
    void SetPickList(const QStringList *items);
    QMenu *PopupMenu() const { return popupMenu; }
    void SetPopupMenu(QMenu *menu) { popupMenu = menu; }
    TColumnTnTitle &Title() const { return *title; }
    void SetTitle(const TColumnTnTitle &source) { title->Assign(source); }
    bool CheckBox() const { return checkBox; }
    void SetCheckBox(bool flag) { checkBox = flag; }
    TColumnFooter &Footer() const { return *footer; }
    TColumnFooters &Footers() const { return *footers; }
    // Item index of Footers when there is one, otherwise the single Footer.
    TColumnFooter &Footers(int index) const;

    // Copies the field name, the assigned values, the title, the list
    // settings, the popup menu, the visibility and the footers; not CheckBox.
    void Assign(const TColumnTn &source);
    void RestoreDefaults();
    int DefaultWidth() const;

    // --- for the grid and the footers
    void Changed();
    void FooterAdded();
    QFont DefaultFooterFont() const;
    // Binds the column to a field (null: unbound); a bound column takes
    // the field's name.
    void Bind(db::Field *target);

private:
    bool followsDataSet() const;

    TDBGridTnColumns *collection;
    bool stored;
    QString fieldName;
    db::Field *field = nullptr;
    std::optional<Qt::Alignment> alignment;
    std::optional<QColor> color;
    std::optional<QFont> font;
    std::optional<int> width;
    std::optional<bool> readOnly;
    bool visible = true;
    int dropDownRows = 7;
    DBGridTn::TColumnTnButtonStyle buttonStyle = DBGridTn::TColumnTnButtonStyle::cbsAuto;
    std::unique_ptr<QStringList> pickList;
    QPointer<QMenu> popupMenu;
    std::unique_ptr<TColumnTnTitle> title;
    bool checkBox = false;
    std::unique_ptr<TColumnFooter> footer;
    std::unique_ptr<TColumnFooters> footers;
};
