// One column of a data set, seen through the data set's current record.
//
// A Field belongs to exactly one DataSet (each clone has its own fields) and
// stays valid while that data set lives and its result keeps the same columns:
// a requery that returns the same names and kinds keeps the Field objects, and
// with them the display settings and change handlers set on them.
//
// Reading a field reads the current record (the edit buffer while the data set
// is in edit or insert state). Writing a field while the data set browses puts
// the data set into edit state first, as the platform's data sets do, so the
// before-edit handler can still refuse the change. Values written are
// converted to the field's kind (see FieldValue.h); a value that does not
// convert raises db::Error and leaves the field unchanged.
#pragma once

#include "platform/db/FieldKind.h"
#include "platform/db/Value.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <Qt>
#include <functional>

namespace db {

class DataSet;

class Field {
public:
    // Called after every write to the field, whether or not the value changed,
    // with the value before the write and the value now held. A handler may
    // write the field again (that write calls the handler again).
    using ChangeHandler = std::function<void(Field &field, const Value &before, const Value &after)>;
    // Gives the text shown for a value of this field in place of asString(),
    // as a window does for columns whose cells stand for something else.
    using TextHandler = std::function<QString(const Field &field, const Value &value)>;

    Field(DataSet &owner, int index, const FieldDef &def);
    Field(const Field &) = delete;
    Field &operator=(const Field &) = delete;

    DataSet &dataSet() const { return *owner; }
    int index() const { return position; }
    const FieldDef &definition() const { return def; }

    const QString &name() const { return def.name; }
    FieldKind kind() const { return def.kind; }
    int size() const { return def.size; }
    int precision() const { return def.precision; }
    int scale() const { return def.scale; }

    // Read-only fields refuse writes through setValue and the setters below;
    // the data set's own loading and the resolver never go through them.
    bool isReadOnly() const { return readOnly; }
    void setReadOnly(bool value) { readOnly = value; }
    bool isNullable() const { return def.nullable; }
    // A required field must hold a value when its record is posted. Columns
    // that are not nullable are required, except counters, which the store fills.
    bool isRequired() const { return required; }
    void setRequired(bool value) { required = value; }

    // The title shown for the field; the name until one is set.
    QString displayLabel() const { return label.isEmpty() ? def.name : label; }
    void setDisplayLabel(const QString &value) { label = value; }
    // Width in characters; until set, derived from the kind and size.
    int displayWidth() const;
    void setDisplayWidth(int value) { width = value; }
    const QString &editMask() const { return mask; }
    void setEditMask(const QString &value) { mask = value; }
    // Numbers right-aligned, everything else left-aligned, until set.
    Qt::Alignment alignment() const;
    void setAlignment(Qt::Alignment value) { align = value; alignSet = true; }
    bool isVisible() const { return visible; }
    void setVisible(bool value) { visible = value; }

    Value value() const;
    void setValue(const Value &value);
    void clear() { setValue(Value()); }
    // The value as the store holds it: as read, or as last written to the
    // store (posted in immediate mode, or applied by updateBatch). Null for a
    // record that is being inserted or that was inserted and not yet applied.
    Value oldValue() const;
    bool isNull() const;

    // The text the program shows: numbers in the short decimal form, dates
    // yyyy-mm-dd, date-times yyyy-mm-dd hh:mm:ss, times hh:mm:ss, Booleans
    // "True"/"False", null as the empty text.
    QString asString() const;
    // Null reads as 0, false, an invalid date. A Boolean reads as -1 (true)
    // or 0, as the store's logical columns hold it. Reading a value that
    // does not convert (a text that is no number) raises db::Error.
    qint64 asInteger() const;
    double asFloat() const;
    bool asBoolean() const;
    QDate asDate() const;
    QDateTime asDateTime() const;

    // Setters convert to the field's kind; an empty text sets a field that
    // is not a text field to null.
    void setAsString(const QString &text);
    // The text a control shows: onGetText's answer when one is set, else asString().
    QString displayText() const { return textOf(value()); }
    QString textOf(const Value &value) const;
    void setAsInteger(qint64 number) { setValue(number); }
    void setAsFloat(double number) { setValue(number); }
    void setAsBoolean(bool flag) { setValue(flag); }
    void setAsDate(const QDate &date) { setValue(date); }
    void setAsDateTime(const QDateTime &moment) { setValue(moment); }

    ChangeHandler onChange;
    TextHandler onGetText;

private:
    friend class DataSet;
    // The data set takes the new shape of a requery with the same columns.
    void redefine(const FieldDef &newDef) { def = newDef; }

    DataSet *owner;
    int position;
    FieldDef def;
    bool readOnly;
    bool required;
    QString label;
    int width = 0;
    QString mask;
    Qt::Alignment align;
    bool alignSet = false;
    bool visible = true;
};

} // namespace db
