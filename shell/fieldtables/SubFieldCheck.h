// What the sub-field dialog checks before it takes a sub-field, in the
// order the user hears of it; widget-free, so that every refusal can be
// reached without a screen.
//
// Names compare without regard to the case of Latin letters and, but for
// the function names, without surrounding blanks. After the dialog's own
// checks the name must be one the field table's file can hold (the
// field-name checks, at most 10 GBK bytes) and the width and decimals
// must be numbers the column of the kind takes.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace fieldtables {

struct SubFieldEntry {
    QString name; // as typed
    int kind = -1; // -1 while no kind is chosen
    int width = 0;
    int decimals = 0;
};

// Where the sub-field goes: adding one (mode 3) or changing the row with
// that caption (mode 4); the captions of every list row.
struct SubFieldPlace {
    bool changing = false;
    QString selectedCaption;
    QStringList captions;
};

struct SubFieldRefusal {
    enum class Box { Name, Kind, Width, Decimals };
    Box box;
    QString message;
};

// The first refusal of the entry, or nothing when it may be taken. Reads
// the function catalogue, the free tables of the working state's system
// folder and, when a row is changed, the match conditions of the system.
std::optional<SubFieldRefusal> CheckSubField(const SubFieldEntry &entry, const SubFieldPlace &place);

} // namespace fieldtables
