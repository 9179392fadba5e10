// The settings file keeps the database password private to its owner.
#include "store/ProgramSettings.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(ProgramSettings, MissingFileGivesTheDefaultAndIsNotCreated)
{
    QTemporaryDir folder;
    ProgramSettings settings(folder.path());
    EXPECT_EQ(settings.databasePassword(), QStringLiteral("w3kq7zr52tn8xv4pb6"));
    EXPECT_FALSE(QFileInfo::exists(settings.filePath()));
}

TEST(ProgramSettings, StoredPasswordIsReadBackFromAnOwnerOnlyFile)
{
    QTemporaryDir folder;
    {
        QFile other(folder.filePath(QStringLiteral("Tablinum.ini")));
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        other.write("OtherSetting=1\n");
        other.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    }
    ProgramSettings(folder.path()).setDatabasePassword(QStringLiteral("新密码"));

    ProgramSettings settings(folder.path());
    EXPECT_EQ(settings.databasePassword(), QStringLiteral("新密码"));
    EXPECT_EQ(QFileInfo(settings.filePath()).permissions(),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
    QFile file(settings.filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("OtherSetting=1"));
}

TEST(ProgramSettings, PasswordWithALineBreakIsRefused)
{
    QTemporaryDir folder;
    EXPECT_ANY_THROW(ProgramSettings(folder.path()).setDatabasePassword(QStringLiteral("a\nb")));
}
