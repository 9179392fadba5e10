// The program's own settings, kept in "Tablinum.ini" in the program folder.
//
// The file holds secrets (the database password of every metadata store), so
// it is created readable and writable by its owner only (mode 0600) and is
// rewritten whole through a temporary file of the same mode. A missing file or
// key gives the built-in default; reading never creates the file.
#pragma once

#include <QString>

class ProgramSettings {
public:
    explicit ProgramSettings(const QString &programFolder);

    // The password of System.mdb and of every Data.mdb.
    QString databasePassword() const;
    void setDatabasePassword(const QString &password);

    // The address the Help menu's 软件主页 opens.
    QString softwareHome() const;

    QString filePath() const { return path; }

    static QString defaultDatabasePassword();
    static QString defaultSoftwareHome();

private:
    QString value(const QString &key, const QString &fallback) const;
    void setValue(const QString &key, const QString &value);

    QString path;
};
