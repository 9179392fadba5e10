// The unit-level types of the string grid family (TTnCustomGrid and the
// grids on it): option sets, scroll styles, the event signatures, the
// colours the grids paint with and the error texts; the draw state, the
// plain events and the grid error are shared with the data grid
// (GridSharedTypes.h).
//
// They live in namespace TnGrids because the data grid has types of the
// same names with other meanings (its select-cell event); the grid classes
// themselves are global, as every other control class.
//
// Events are plain handlers whose first argument is the sender; an empty
// handler is an event nobody assigned.
#pragma once

#include "TnGrid/GridSharedTypes.h"

#include <QColor>
#include <QFlags>
#include <QRect>
#include <QStringList>
#include <functional>

class QObject;

namespace TnGrids {

// The draw state, the plain events and the grid error of both grids.
using namespace TnGridShared;

// Bit order as stored (bit 0 first).
enum TGridOption : quint16 {
    goFixedVertLine = 1 << 0,
    goFixedHorzLine = 1 << 1,
    goVertLine = 1 << 2,
    goHorzLine = 1 << 3,
    goRangeSelect = 1 << 4,
    goDrawFocusSelected = 1 << 5,
    goRowSizing = 1 << 6,
    goColSizing = 1 << 7,
    goRowMoving = 1 << 8,
    goColMoving = 1 << 9,
    goEditing = 1 << 10,
    goTabs = 1 << 11,
    goRowSelect = 1 << 12,
    goAlwaysShowEditor = 1 << 13,
    goThumbTracking = 1 << 14,
};
Q_DECLARE_FLAGS(TGridOptions, TGridOption)

inline constexpr TGridOptions defaultGridOptions =
    TGridOptions::fromInt(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect);

enum class TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
enum class TBorderStyle { bsNone, bsSingle };

// The colours of the classic desktop scheme the grids were drawn for; the
// program's forms assume them, so they do not follow the desktop theme.
inline const QColor clBtnFace(240, 240, 240);
inline const QColor clBtnShadow(160, 160, 160);
inline const QColor clBtnHighlight(255, 255, 255);
inline const QColor clWindow(255, 255, 255);
inline const QColor clWindowText(0, 0, 0);
inline const QColor clSilver(192, 192, 192);
inline const QColor clGray(128, 128, 128);
inline const QColor clBlack(0, 0, 0);
inline const QColor clHighlight(0, 120, 215);
inline const QColor clHighlightText(255, 255, 255);

// A handler that sets Key to the null character swallows it.
using TKeyPressEvent = std::function<void(QObject *Sender, QChar &Key)>;
using TMouseEvent =
    std::function<void(QObject *Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(QObject *Sender, Qt::KeyboardModifiers Shift, int X, int Y)>;
using TMouseWheelUpDownEvent =
    std::function<void(QObject *Sender, Qt::KeyboardModifiers Shift, const QPoint &MousePos, bool &Handled)>;

// Draw handlers paint on the grid's Canvas(), which is valid while they run.
using TDrawCellEvent = std::function<void(QObject *Sender, int ACol, int ARow, const QRect &Rect, TGridDrawState State)>;
using TSelectCellEvent = std::function<void(QObject *Sender, int ACol, int ARow, bool &CanSelect)>;
using TGetEditEvent = std::function<void(QObject *Sender, int ACol, int ARow, QString &Value)>;
using TSetEditEvent = std::function<void(QObject *Sender, int ACol, int ARow, const QString &Value)>;

// The string grid's own events; Sender of the drop-down is the cell editor.
// The handler may fill Picklist or replace it by another list.
using TTnGriddropdownEvent = std::function<void(QObject *Sender, int Col, int Row, QStringList &Picklist)>;
using TTnGridCellEvent = std::function<void(QObject *Sender, int Col, int Row)>;

// The grids' error texts.
inline const char *const SIndexOutOfRange = "Grid index out of range";
inline const char *const SGridTooLarge = "Grid too large for operation";
inline const char *const SFixedColTooBig = "Fixed column count must be less than column count";
inline const char *const SFixedRowTooBig = "Fixed row count must be less than row count";

} // namespace TnGrids

Q_DECLARE_OPERATORS_FOR_FLAGS(TnGrids::TGridOptions)
