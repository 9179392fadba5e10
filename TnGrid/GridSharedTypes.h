// The types that the data grid and the string grid family share: the draw
// state of a cell, the plain event signatures and the grid error. Each grid
// namespace (DBGridTn, TnGrids) takes them in with a using-directive, so
// both spell them as before and a handler or a catch fits either grid.
#pragma once

#include "platform/db/Error.h"

#include <QFlags>
#include <functional>

class QObject;

namespace TnGridShared {

enum TGridDrawStateFlag : quint8 {
    gdSelected = 1 << 0,
    gdFocused = 1 << 1,
    gdFixed = 1 << 2,
};
Q_DECLARE_FLAGS(TGridDrawState, TGridDrawStateFlag)

using TNotifyEvent = std::function<void(QObject *Sender)>;
// Key is the Qt key code; a handler that sets it to 0 swallows the key.
using TKeyEvent = std::function<void(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift)>;
// Indexes before and after the move.
using TMovedEvent = std::function<void(QObject *Sender, int FromIndex, int ToIndex)>;

// The errors a grid raises about itself; shown like any other error.
class EInvalidGridOperation : public db::Error {
public:
    using db::Error::Error;
};

} // namespace TnGridShared

Q_DECLARE_OPERATORS_FOR_FLAGS(TnGridShared::TGridDrawState)
