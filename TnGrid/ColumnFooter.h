// The footer cells of a data-grid column: one text per footer row, with a
// kind and a display format that the windows keep for themselves (the grid
// shows Value whatever the kind).
//
// A column owns its single Footer and its Footers collection; they die with
// the column, and copying a column copies them. Changing a footer repaints
// the column's cells.
#pragma once

#include "TnGrid/DBGridTnTypes.h"

#include <QFont>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class TColumnTn;

class TColumnFooter {
public:
    // inCollection: a footer of the Footers collection, which has a font of
    // its own; the column's single Footer takes the column's font.
    TColumnFooter(TColumnTn &column, bool inCollection);

    TColumnTn &Column() const { return *column; }

    // Reads the owning column's alignment; a written value is only kept.
    Qt::Alignment Alignment() const;
    void SetAlignment(Qt::Alignment value);
    const QString &Value() const { return value; }
    void SetValue(const QString &text);
    DBGridTn::TFooterValueType ValueType() const { return valueType; }
    void SetValueType(DBGridTn::TFooterValueType type);
    const QString &DisplayFormat() const { return displayFormat; }
    void SetDisplayFormat(const QString &format);
    const QString &FieldName() const { return fieldName; }
    void SetFieldName(const QString &name);
    db::Field *Field() const { return field; }
    void SetField(db::Field *target) { field = target; }
    // Null for the column's single Footer.
    const QFont *Font() const { return font ? &*font : nullptr; }
    void SetFont(const QFont &value);

    // Copies the value, kind, format, field and font (when both have one).
    void Assign(const TColumnFooter &source);

private:
    void changed();

    TColumnTn *column;
    Qt::Alignment alignment = Qt::AlignLeft;
    QString value;
    DBGridTn::TFooterValueType valueType = DBGridTn::TFooterValueType::fvtNon;
    QString displayFormat;
    QString fieldName;
    db::Field *field = nullptr;
    std::optional<QFont> font;
};

class TColumnFooters {
public:
    explicit TColumnFooters(TColumnTn &column) : column(&column) {}

    TColumnTn &Owner() const { return *column; }
    int Count() const { return static_cast<int>(items.size()); }
    TColumnFooter &Items(int index) const { return *items.at(static_cast<size_t>(index)); }
    TColumnFooter &Add();
    void Delete(int index);
    void Clear();
    void Assign(const TColumnFooters &source);

private:
    TColumnTn *column;
    std::vector<std::unique_ptr<TColumnFooter>> items;
};
