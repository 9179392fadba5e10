// A table as the designer edits it: its name and its fields in order, each
// with its kind, width, decimals, column title and display width.
//
// A design of a new table starts empty; a design of an existing table is
// loaded from its TableField rows (in FieldOrder) and its file, whose
// columns give each field's kind, width and decimals, so what the user sees
// is what the file holds. Every field of a loaded design remembers its
// TableField row; fields the user adds have none. Editing never writes:
// the checks (DesignChecks.h) and the writing (DesignWriting.h) take the
// design as it stands.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace tabledesign {

// The stores of the system the table belongs to.
struct DesignTarget {
    QString dataConnection;
    QString dbfConnection;
    int systemNumber = 0;
};

struct DesignedField {
    int fieldNumber = 0; // its TableField row; 0 for a field the design adds
    QString name;
    int kind = 0; // a type code of FieldKinds.h, or otherKind
    int width = 0;
    int decimals = 0;
    QString title; // the name stands for it when empty
    int displayWidth = 10;

    QString effectiveTitle() const { return title.isEmpty() ? name : title; }
    bool operator==(const DesignedField &) const = default;
};

class TableDesign {
public:
    // A new table with no fields yet.
    explicit TableDesign(DesignTarget target);
    // The table of that number as its rows and file stand. db::Error when it
    // has no TableName row, no file, or a field without its column.
    static TableDesign load(const DesignTarget &target, int tableNumber);

    const DesignTarget &target() const { return where; }
    bool isNewTable() const { return number == 0; }
    int tableNumber() const { return number; }
    const QString &tableName() const { return name; }
    // Only a new table is named in the designer; an existing one keeps its
    // name (renaming is the program's own command), so this does nothing then.
    void setTableName(const QString &tableName);

    const std::vector<DesignedField> &fields() const { return designed; }
    // The fields as loaded; empty for a new table.
    const std::vector<DesignedField> &originalFields() const { return loaded; }
    // Columns of the file that belong to no field, RowID aside; they stay.
    const QStringList &otherColumns() const { return untracked; }
    // The table's file in the system folder.
    QString tablePath() const;

    // The field at index, for changing its name, title, width, decimals and
    // display width.
    DesignedField &field(int index) { return designed.at(std::size_t(index)); }
    // Appends an unnamed 字符型 field; returns its index.
    int addField();
    void removeField(int index);
    // Moves the field at from to the place to, the others closing up.
    void moveField(int from, int to);
    // Gives the field a kind; a field that changes kind takes the new kind's
    // width and decimals.
    void setKind(int index, int kind);

    // Whether the fields differ from those loaded (always for a new table).
    bool isChanged() const;
    // The field as loaded, by its TableField row; null for none.
    const DesignedField *originalField(int fieldNumber) const;
    // Whether the field needs a column other than the one it had: it is
    // new, or its kind, width or decimals changed.
    bool changesColumn(const DesignedField &field) const;

private:
    DesignTarget where;
    int number = 0;
    QString name;
    std::vector<DesignedField> designed;
    std::vector<DesignedField> loaded;
    QStringList untracked;
};

} // namespace tabledesign
