// Footers of data-grid columns.
#include "TnGrid/ColumnFooter.h"

#include "TnGrid/ColumnTn.h"

using namespace DBGridTn;

TColumnFooter::TColumnFooter(TColumnTn &column, bool inCollection) : column(&column)
{
    // The font is a copy of the grid's title font taken now, so a later SetTitleFont does not
    // reach footers that already exist. A single Footer starts without a font, and Font() returns
    // null until SetFont gives it one.
    if (inCollection)
        font = column.DefaultFooterFont();
}

Qt::Alignment TColumnFooter::Alignment() const { return column->Alignment(); }

void TColumnFooter::SetAlignment(Qt::Alignment value)
{
    if (value == alignment)
        return;
    alignment = value;
    changed();
}

void TColumnFooter::SetValue(const QString &text)
{
    value = text;
    changed();
}

void TColumnFooter::SetValueType(TFooterValueType type)
{
    if (type == valueType)
        return;
    valueType = type;
    changed();
}

void TColumnFooter::SetDisplayFormat(const QString &format)
{
    if (format == displayFormat)
        return;
    displayFormat = format;
    changed();
}

void TColumnFooter::SetFieldName(const QString &name)
{
    fieldName = name;
    changed();
}

void TColumnFooter::SetFont(const QFont &value)
{
    font = value;
    changed();
}

void TColumnFooter::Assign(const TColumnFooter &source)
{
    value = source.value;
    valueType = source.valueType;
    displayFormat = source.displayFormat;
    fieldName = source.fieldName;
    field = source.field;
    alignment = source.alignment;
    // Copying from a footer without a font keeps the font held here, and a footer without one does
    // not gain one.
    if (font && source.font)
        font = source.font;
    changed();
}

void TColumnFooter::changed() { column->Changed(); }

TColumnFooter &TColumnFooters::Add()
{
    items.push_back(std::make_unique<TColumnFooter>(*column, true));
    column->FooterAdded();
    return *items.back();
}

void TColumnFooters::Delete(int index)
{
    // The index must lie in 0 to Count() - 1, since erase checks nothing. References to the erased
    // footer end here.
    items.erase(items.begin() + index);
    column->Changed();
}

void TColumnFooters::Clear()
{
    items.clear();
    column->Changed();
}

void TColumnFooters::Assign(const TColumnFooters &source)
{
    // The footers are built anew for this collection's own column, because a footer keeps a
    // pointer to its owner. The source must be another collection, as the items are cleared before
    // it is read.
    items.clear();
    for (const auto &footer : source.items)
        items.emplace_back(std::make_unique<TColumnFooter>(*column, true))->Assign(*footer);
    column->Changed();
}
