#pragma once

#include <QByteArray>

// Keyed byte scrambler of the password file: each byte plus (or minus) the
// key's byte at the same position, the key repeating.
class TKXCrypt
{
public:
    QByteArray Key;
    QByteArray Cryptogram;

    void Encrypt();
    void Decrypt();
};
