// The drop-down list of a grid editor's pick list: a frameless window that
// never takes the activation, so the keyboard focus stays in the editor,
// which hands it the keys while it is open.
//
// Typing searches: characters typed within 2000 ms of the previous one
// extend a search text of at most 32 characters, and the first item that
// starts with it becomes current; a longer pause starts a new search.
#pragma once

#include <QListWidget>
#include <functional>

class TTnPopupListbox : public QListWidget {
    Q_OBJECT

public:
    explicit TTnPopupListbox(QWidget *parent = nullptr);

    int ItemHeight() const;
    // Characters, Backspace (clears the search) and Escape go here.
    void SearchKey(QChar key);

    // Milliseconds since some fixed moment; tests replace it to control pauses.
    std::function<qint64()> Clock;

signals:
    // A mouse release inside the list: close it and take the item.
    void Accepted();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString searchText;
    qint64 lastKeyTime = 0;
};
