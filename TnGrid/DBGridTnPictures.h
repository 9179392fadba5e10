// The small pictures of the data grid, drawn once per process: the five
// indicator marks (6 x 11 pixels, black on transparent) and the checked and
// unchecked check boxes (the style's own check-box indicator).
#pragma once

#include <QPixmap>

namespace DBGridTn {

enum class IndicatorPicture { Arrow = 0, Edit = 1, Insert = 2, MultiDot = 3, MultiArrow = 4 };

const QPixmap &indicatorPicture(IndicatorPicture which);
const QPixmap &checkBoxPicture(bool checked);

} // namespace DBGridTn
