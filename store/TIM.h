// The metadata data module: the services that every window of the program
// calls to reach the stores. It keeps no state between calls; each service
// works on the connection string or folder its caller passes. The program
// uses one instance, Unit_Initialize's IM.
#pragma once

#include <QString>
#include <QStringList>

class TIM {
public:
    // Connection strings of a metadata store (folder, file name, password)
    // and of a folder of free tables.
    QString BuildJetConnectionString(const QString &folder, const QString &fileName,
                                     const QString &password) const;
    QString BuildVfpConnectionString(const QString &folder) const;

    // Names of the real subfolders of a folder: no symbolic links, none whose
    // name starts with "."; sorted by name, so date folders come oldest first.
    // A folder that does not exist gives an empty list.
    QStringList ListSubfolders(const QString &folder) const;
    // Deletes the folder and everything in it; failures are not reported.
    void DeleteFolder(const QString &folder) const;
    // A fresh name "~SM..." in the temporary folder; the file is not left there.
    QString MakeTempDatabaseName() const;
    // Creates an empty metadata store protected by the password; never
    // overwrites an existing file. False when nothing was made.
    bool CreateAccessDatabase(const QString &fullFileName, const QString &password) const;

    // The system file (".dbs"): written whole, replacing an existing file
    // only once the new one is complete. Write errors raise db::Error.
    void WriteSystemFile(const QString &version, const QString &fullFileName, const QStringList &tables,
                         const QStringList &collects, const QStringList &reports) const;
    // Reads a system file into the out arguments, every name lower-cased.
    // A file that is not a system file (or is cut short or corrupt) is
    // refused with a warning box and false, leaving the out arguments as
    // they were; a file that cannot be opened raises db::Error.
    bool ReadSystemFile(const QString &fullFileName, QString &version, QStringList &tables,
                        QStringList &collects, QStringList &reports) const;
};
