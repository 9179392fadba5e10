// Copying and moving a table's files (the .dbf with its .fpt and .cdx
// companions, found without regard to the case of their extensions) to
// another folder as whole tables: what the history copies of a system are
// made of, and how a restore takes tables out of the way and puts them back.
//
// Promises:
// - A table is copied or moved at one moment of it: no replacement (pack,
//   rewrite, create, drop) of the folder runs meanwhile, in this process or
//   another, and no write of the table (a copy waits for writers, a move
//   for readers too). What a stopped replacement left is finished or
//   discarded first, at the source and at the target, so a left-over marker
//   never installs stale files over a table that arrives.
// - Files keep their names; an existing file of the same name at the target
//   is never replaced: the step fails with db::Error naming the file.
// - A move takes the table away from every data set of this process as a
//   drop does (they find the new files, or none, at their next statement);
//   a move that fails part-way puts the files it moved back.
//
// A move is a rename: both folders lie on one file system. At most one of
// the two folders may be shared with other programs (the other is the
// caller's own, a hidden staging folder say), which keeps the two folder
// locks from ever waiting for each other.
#pragma once

#include <QString>
#include <QStringList>

namespace dbf {

// The paths of the table's files as they are now: the table file first.
QStringList tableFiles(const QString &tablePath);

// Copies the table's files into the folder; returns the paths of the copies,
// the table's first. db::Error when there is no table file or a file cannot
// be copied; copies made before the failure stay (the caller's folder goes).
QStringList copyTableFiles(const QString &tablePath, const QString &targetFolder);

// Copies the table file to targetTablePath (a path ending in ".dbf") and
// its memo file beside it as ".fpt" of the same name, leaving the index
// file behind; returns the copies, the table's first. Failures as above.
QStringList copyTableWithoutIndex(const QString &tablePath, const QString &targetTablePath);

// Moves the table's files into the folder; returns the new path of the
// table file. db::Error when there is no table file or a file cannot be
// moved, with the table's files where they were.
QString moveTableFiles(const QString &tablePath, const QString &targetFolder);

// One plain file copied, or moved by a rename, to a path where no file is;
// db::Error naming both when that cannot be done.
void copyFile(const QString &from, const QString &to);
void moveFile(const QString &from, const QString &to);

} // namespace dbf
