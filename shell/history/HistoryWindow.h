// What the history dialogs need of the main window, so that they run
// against any window (and in tests against a recording one).
#pragma once

#include <QString>

class HistoryWindow {
public:
    virtual ~HistoryWindow() = default;

    // Saves the shown table's changes, asking first unless the parameters
    // say otherwise, as switching tables does; false when a write failed
    // (the user has been told).
    virtual bool SaveShownTable() = 0;
    // The grid shows nothing, through a fresh data set of its own: no data
    // set of the window reads the system's tables any more.
    virtual void ReleaseShownTable() = 0;
    // The history node of the open system lists the copies as they are now.
    virtual void BuildHistoryNode() = 0;
    // Opens the system of the working state's name again from its folder
    // as the manager database stores it; false when that was refused.
    virtual bool OpenSystem(const QString &storedFolder) = 0;
    // The copy whose data or collect table the grid shows; empty when the
    // grid shows none.
    virtual QString ShownHistoryCopy() = 0;
    // The copy's node goes from the open system's history node; the grid
    // shows what is selected after it.
    virtual void RemoveHistoryCopyNode(const QString &copy) = 0;
};
