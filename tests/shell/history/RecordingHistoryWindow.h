// A main window for the history dialogs that records what they ask of it,
// in order, and answers as a test sets it up.
#pragma once

#include "shell/history/HistoryWindow.h"

#include <QStringList>

class RecordingHistoryWindow : public HistoryWindow {
public:
    QStringList calls;
    bool saves = true;        // what SaveShownTable answers
    QString shownCopy;        // the copy whose table the grid shows

    bool SaveShownTable() override
    {
        calls << QStringLiteral("save");
        return saves;
    }
    void ReleaseShownTable() override
    {
        calls << QStringLiteral("release");
        shownCopy.clear();
    }
    void BuildHistoryNode() override { calls << QStringLiteral("history node"); }
    bool OpenSystem(const QString &storedFolder) override
    {
        calls << QStringLiteral("open ") + storedFolder;
        return true;
    }
    QString ShownHistoryCopy() override { return shownCopy; }
    void RemoveHistoryCopyNode(const QString &copy) override { calls << QStringLiteral("remove node ") + copy; }
};
