// The unit-level types of the data grid: option sets, column button
// styles, footer kinds and the event signatures; the draw state, the plain
// events and the grid error are shared with the string grid
// (GridSharedTypes.h).
//
// They live in namespace DBGridTn because the string grid has types of the
// same names with other meanings (its select-cell event); the grid classes
// themselves are global, as every other form and control class.
//
// Events are plain handlers whose first argument is the sender, except
// OnSelectCellClick (Col, Row) and the column clicks (Column); an empty
// handler is an event nobody assigned.
#pragma once

#include "TnGrid/GridSharedTypes.h"

#include <QFlags>
#include <QRect>
#include <functional>

class QObject;
class TColumnTn;
namespace db {
class Field;
}

namespace DBGridTn {

// The draw state, the plain events and the grid error of both grids.
using namespace TnGridShared;

// Bit order as stored (bit 0 first).
enum TDBGridTnOption : quint16 {
    dgEditing = 1 << 0,
    dgAlwaysShowEditor = 1 << 1,
    dgTitles = 1 << 2,
    dgIndicator = 1 << 3,
    dgColumnResize = 1 << 4,
    dgColLines = 1 << 5,
    dgRowLines = 1 << 6,
    dgTabs = 1 << 7,
    dgRowSelect = 1 << 8,
    dgAlwaysShowSelection = 1 << 9,
    dgConfirmDelete = 1 << 10,
    dgCancelOnExit = 1 << 11,
    dgMultiSelect = 1 << 12,
};
Q_DECLARE_FLAGS(TDBGridTnOptions, TDBGridTnOption)

// dgEditing, dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines,
// dgTabs, dgConfirmDelete, dgCancelOnExit (3325).
inline constexpr TDBGridTnOptions defaultOptions = TDBGridTnOptions::fromInt(3325);

enum TDBGridOptionEx : quint8 {
    dghEnterAsTab = 1 << 0,  // Enter moves like Tab
    dghAppendAsTab = 1 << 1, // moving past the last record appends one
};
Q_DECLARE_FLAGS(TDBGridOptionExs, TDBGridOptionEx)

enum class TColumnTnButtonStyle { cbsAuto, cbsEllipsis, cbsNone, cbsDBEdit };

enum class TFooterValueType { fvtNon, fvtMax, fvtMin, fvtSum, fvtAvg, fvtCount, fvtFieldValue, fvtStaticText };

using TDBGridTnClickEvent = std::function<void(TColumnTn *Column)>;
using TSelectCellEvent = std::function<void(int Col, int Row)>;
// Draw handlers paint on the grid's Canvas(), which is valid while they run.
using TTnDrawDataCellEvent = std::function<void(QObject *Sender, const QRect &Rect, db::Field *Field, TGridDrawState State)>;
using TTnDrawColumnCellEvent =
    std::function<void(QObject *Sender, const QRect &Rect, int DataCol, TColumnTn *Column, TGridDrawState State)>;
using TDrawFooterCellEvent =
    std::function<void(QObject *Sender, int DataCol, int Row, TColumnTn *Column, const QRect &Rect, TGridDrawState State)>;

} // namespace DBGridTn

Q_DECLARE_OPERATORS_FOR_FLAGS(DBGridTn::TDBGridTnOptions)
Q_DECLARE_OPERATORS_FOR_FLAGS(DBGridTn::TDBGridOptionExs)
