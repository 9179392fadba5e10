// Password digests match MD5 over the GBK bytes, as computed independently.
#include "store/PasswordDigest.h"

#include <gtest/gtest.h>

TEST(PasswordDigest, IsTheLowerCaseHexMd5OfTheGbkBytes)
{
    struct Case {
        const char *password; // UTF-8
        const char *digest;   // MD5 of the GBK bytes, computed outside the program
    };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"6402", "72c25197b6a491816d9a84b42d7205f0"},
        {"管理员", "8178134ede762c42e41a7b1695082e28"}, // not the MD5 of the UTF-8 bytes
    };
    for (const Case &c : cases)
        EXPECT_EQ(passwordDigest(QString::fromUtf8(c.password)), QString::fromLatin1(c.digest)) << c.password;
}
