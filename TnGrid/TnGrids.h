// The non-data grids as one include: the grid core (TTnCustomGrid), the
// draw grid (TTnCustomDrawGrid, TTnDrawGrid), the string grid
// (TTnStringGrid) with its row and column views, its column settings
// (TTnColumns, TTnColumn, TTnCheckBox, TTnUpdown) and its cell editor
// (TInplaceEditList on TInplaceEdit).
#pragma once

#include "TnGrid/TnColumns.h"
#include "TnGrid/TnCustomGrid.h"
#include "TnGrid/TnDrawGrid.h"
#include "TnGrid/TnGridTypes.h"
#include "TnGrid/TnInplaceEdit.h"
#include "TnGrid/TnInplaceEditList.h"
#include "TnGrid/TnStringGrid.h"
#include "TnGrid/TnStringGridStrings.h"
