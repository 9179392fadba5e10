// Data-grid columns and their titles.
#include "TnGrid/ColumnTn.h"

#include "TnGrid/DBGridTn.h"
#include "TnGrid/DBGridTnColumns.h"
#include "TnGrid/TnGridDataLink.h"

#include "platform/db/DataSet.h"

#include <QFontMetrics>
#include <QMenu>

using namespace DBGridTn;

namespace {
const QColor buttonFace(240, 240, 240); // clBtnFace
}

// --- title

QString TColumnTnTitle::Caption() const
{
    // The test is whether a caption was assigned, not whether it has text, so an assigned empty
    // caption still hides the field's label.
    if (caption)
        return *caption;
    if (db::Field *field = column->GetField())
        return field->displayLabel();
    return column->FieldName();
}

void TColumnTnTitle::SetCaption(const QString &text)
{
    if (!column->IsStored()) {
        if (db::Field *field = column->GetField(); field && column->Grid() && column->Grid()->DataLink().isActive()) {
            field->setDisplayLabel(text);
            column->Changed();
            return;
        }
    }
    if (caption && *caption == text)
        return;
    caption = text;
    column->Changed();
}

void TColumnTnTitle::SetAlignment(Qt::Alignment value)
{
    if (alignment && *alignment == value)
        return;
    alignment = value;
    column->Changed();
}

QColor TColumnTnTitle::Color() const { return color.value_or(buttonFace); }

void TColumnTnTitle::SetColor(const QColor &value)
{
    if (color && *color == value)
        return;
    color = value;
    column->Changed();
}

QFont TColumnTnTitle::Font() const
{
    if (font)
        return *font;
    if (const TCustomDBGridTn *grid = column->Grid())
        return grid->TitleFont();
    return column->Font();
}

void TColumnTnTitle::SetFont(const QFont &value)
{
    font = value;
    // The title row is as high as the tallest title font of all columns, so the collection is told
    // without naming one column, unlike in Changed().
    column->Collection().Update(nullptr);
}

void TColumnTnTitle::SetImageIndex(int index)
{
    if (index == imageIndex)
        return;
    imageIndex = index;
    if (TCustomDBGridTn *grid = column->Grid())
        grid->LayoutChanged();
}

void TColumnTnTitle::Assign(const TColumnTnTitle &source)
{
    if (source.caption)
        caption = source.caption;
    if (source.alignment)
        alignment = source.alignment;
    if (source.color)
        color = source.color;
    if (source.font)
        font = source.font;
    // Has no assigned flag, so it is copied even when it is -1, and then replaces an index set
    // here. The values above leave this title's own value alone when the source has none.
    imageIndex = source.imageIndex;
    column->Changed();
}

void TColumnTnTitle::RestoreDefaults()
{
    // Read before the resets below, which would lose the answer.
    const bool hadFont = font.has_value();
    caption.reset();
    alignment.reset();
    color.reset();
    font.reset();
    if (hadFont)
        column->Collection().Update(nullptr);
}

// --- column

TColumnTn::TColumnTn(TDBGridTnColumns &collection, bool stored)
    : collection(&collection), stored(stored), title(std::make_unique<TColumnTnTitle>(*this)),
      footer(std::make_unique<TColumnFooter>(*this, false)), footers(std::make_unique<TColumnFooters>(*this))
{
}

TColumnTn::~TColumnTn() = default;

TCustomDBGridTn *TColumnTn::Grid() const { return &collection->Grid(); }

int TColumnTn::Index() const { return collection->IndexOf(*this); }

void TColumnTn::SetFieldName(const QString &name)
{
    db::Field *found = nullptr;
    if (const db::DataSet *data = Grid()->DataSet())
        found = data->findField(name);
    // A found field gives the column its own name, which bindColumns later compares exactly.
    // Without a match the given text is kept, so GetField can look again once the data set is
    // open.
    fieldName = found ? found->name() : name;
    field = found;
    // The link maps fields by the columns' names.
    collection->Update(nullptr);
}

db::Field *TColumnTn::GetField()
{
    // A failed search is not remembered, so an unbound column searches again at the next call.
    // Alignment(), ReadOnly() and DefaultWidth() read the member directly and do not bind.
    if (!field && !fieldName.isEmpty()) {
        if (const db::DataSet *data = Grid()->DataSet(); data && data->isActive())
            field = data->findField(fieldName);
    }
    return field;
}

// Tests the field itself, so the setters can use it without a check of their own when this returns
// true.
bool TColumnTn::followsDataSet() const { return !stored && field && Grid()->DataLink().isActive(); }

Qt::Alignment TColumnTn::Alignment() const
{
    if (alignment)
        return *alignment;
    return field ? field->alignment() : Qt::AlignLeft;
}

void TColumnTn::SetAlignment(Qt::Alignment value)
{
    if (followsDataSet()) {
        // The column's own value stays untouched on this path. Alignment() reads the new one back
        // through the field as long as the column has none assigned.
        field->setAlignment(value);
    } else {
        if (alignment && *alignment == value)
            return;
        alignment = value;
    }
    Changed();
}

QColor TColumnTn::Color() const { return color.value_or(Grid()->Color()); }

void TColumnTn::SetColor(const QColor &value)
{
    color = value;
    Changed();
}

QFont TColumnTn::Font() const { return font.value_or(Grid()->Font()); }

void TColumnTn::SetFont(const QFont &value)
{
    font = value;
    Changed();
}

int TColumnTn::DefaultWidth() const
{
    const TCustomDBGridTn *grid = Grid();
    if (!field)
        return grid->DefaultColWidth();
    const QFontMetrics metrics(Font());
    // Room for displayWidth digits plus 4 pixels, widened to the caption when titles are shown.
    // With a digit 7 pixels wide and a display width of 10 this gives 74; a caption of 90 pixels
    // raises it to 94.
    int result = metrics.horizontalAdvance(u'0') * field->displayWidth() + 4;
    if (grid->Options() & dgTitles)
        result = std::max(result, QFontMetrics(title->Font()).horizontalAdvance(title->Caption()) + 4);
    return result;
}

int TColumnTn::Width() const
{
    // Hiding does not lose the width: the width member stays, SetWidth ignores -1, and the grid's
    // ColWidthsChanged passes over widths that are not positive.
    if (!visible)
        return -1;
    return width.value_or(DefaultWidth());
}

void TColumnTn::SetWidth(int pixels)
{
    if (pixels == -1)
        return;
    if (followsDataSet()) {
        // Turns pixels back into characters, roughly reversing DefaultWidth. With an average of 7,
        // 74 pixels give (74 + 3 - 3) / 7 = 10 characters. The lower limits of 1 prevent a
        // division by zero and a display width of zero.
        const int average = std::max(1, QFontMetrics(Font()).averageCharWidth());
        field->setDisplayWidth(std::max(1, (pixels + average / 2 - 3) / average));
    }
    // Compared after the field took its new display width. If the default now equals the wanted
    // pixels, a default column without a width of its own stays that way and goes on following the
    // field; otherwise the exact pixels are kept here.
    if (stored || width || pixels != DefaultWidth())
        width = pixels;
    Changed();
}

bool TColumnTn::ReadOnly() const
{
    // An assigned value decides alone: a column set to false reports false even when the grid or
    // the field is read-only.
    if (readOnly)
        return *readOnly;
    return Grid()->ReadOnly() || (field && field->isReadOnly());
}

void TColumnTn::SetReadOnly(bool value)
{
    if (followsDataSet()) {
        field->setReadOnly(value);
    } else {
        if (readOnly && *readOnly == value)
            return;
        readOnly = value;
    }
    Changed();
}

void TColumnTn::SetVisible(bool value)
{
    if (value == visible)
        return;
    visible = value;
    collection->Update(nullptr);
}

QStringList &TColumnTn::GetPickList()
{
    // The reference stays valid until SetPickList(nullptr) destroys the list. A list that was
    // created but is still empty counts as none in HasPickList().
    if (!pickList)
        pickList = std::make_unique<QStringList>();
    return *pickList;
}

void TColumnTn::SetPickList(const QStringList *items)
{
    if (!items)
        pickList.reset();
    else
        GetPickList() = *items;
}

TColumnFooter &TColumnTn::Footers(int index) const
{
    if (index >= 0 && index < footers->Count())
        return footers->Items(index);
    return *footer;
}

void TColumnTn::Assign(const TColumnTn &source)
{
    fieldName = source.fieldName;
    // The source may belong to another grid, so its field is not taken over; GetField or the next
    // layout finds one by name. The optional values below are copied with their unassigned state,
    // so they can also clear a value set here, unlike in the title's Assign.
    field = nullptr;
    alignment = source.alignment;
    color = source.color;
    font = source.font;
    width = source.width;
    readOnly = source.readOnly;
    title->Assign(*source.title);
    dropDownRows = source.dropDownRows;
    buttonStyle = source.buttonStyle;
    SetPickList(source.pickList.get());
    popupMenu = source.popupMenu;
    visible = source.visible;
    footer->Assign(*source.footer);
    footers->Assign(*source.footers);
    collection->Update(nullptr);
}

void TColumnTn::RestoreDefaults()
{
    // Field name, visibility, pick list and footers are not defaults of this kind and stay as they
    // are.
    alignment.reset();
    color.reset();
    font.reset();
    width.reset();
    readOnly.reset();
    title->RestoreDefaults();
    Changed();
}

void TColumnTn::Bind(db::Field *target)
{
    // Unbinding keeps the field name, so the column can find its field again when the data set
    // reopens. The collection is not notified, as bindColumns calls this in the middle of a
    // layout.
    field = target;
    if (target)
        fieldName = target->name();
}

void TColumnTn::Changed() { collection->Update(this); }

void TColumnTn::FooterAdded() { Grid()->InvalidateGrid(); }

QFont TColumnTn::DefaultFooterFont() const { return Grid()->TitleFont(); }
