// The fixed layout of the query dialogs: each component gets its object
// name (the name the rights catalogue and tests find it by) and its place,
// in pixels at 96 DPI, in one table per dialog.
#pragma once

#include <QRect>
#include <QString>
#include <QWidget>
#include <initializer_list>

namespace QueryForms {

struct Place {
    QWidget *widget;
    const char *name;
    QRect rect;
};

inline void placeWidgets(std::initializer_list<Place> places)
{
    for (const Place &place : places) {
        place.widget->setObjectName(QLatin1String(place.name));
        place.widget->setGeometry(place.rect);
    }
}

} // namespace QueryForms
