// The chooser of a folder and, in it, a file of one of several types: the
// table import's "选择目录和数据表".
//
// Promises:
// - The folder tree shows the way from the folder's root down to the
//   folder, one level below the other, then the folders inside it;
//   activating one of them moves there.
//   The drive box lists the file system's roots and moves the folder list
//   to the root chosen.
// - The file list shows the files of the folder that match the type chosen,
//   whatever the case of their extensions, and selects the first one when
//   there is one; the label shows the folder's path.
// - The dialog only tells what was chosen: it opens no file.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QListWidget;
class QTreeWidget;
class QPushButton;

class TForm_SelectDirectory : public QDialog {
    Q_OBJECT

public:
    explicit TForm_SelectDirectory(QWidget *parent = nullptr);

    // The file types as "text|patterns|text|patterns..." (patterns
    // separated by ";"); the first type is chosen.
    void SetFilter(const QString &filter);
    // Moves the folder and file lists to the folder (the current folder
    // when it does not exist).
    void DirectoryListBox1Change(const QString &folder);
    void DriveComboBox1Change();
    void FilterComboBox1Change();

    const QString &Directory() const { return directory; }
    int FileTypeIndex() const;
    // The selected file's name in the folder; empty when none is selected.
    QString FileName() const;

    QListWidget *FileListBox1;
    QTreeWidget *DirectoryListBox1;
    QLabel *Directory_Label;
    QComboBox *DriveComboBox1;
    QComboBox *FilterComboBox1;
    QPushButton *Ok_Button;
    QPushButton *Cancel_Button;

private:
    void listFolders();
    void listFiles();

    QString directory;
    QList<QStringList> patterns; // per file type
};
