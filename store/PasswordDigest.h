// The digest under which the manager database keeps a user's password.
//
// Promise: the MD5 of the password's GBK bytes as 32 lower-case hexadecimal
// digits, without salt, so that a password entered at login or set in the
// users dialog compares equal to the stored value byte for byte. The empty
// password digests like any other text (the MD5 of no bytes).
#pragma once

#include <QString>

QString passwordDigest(const QString &password);
