/*
 * Shifts the bytes of Cryptogram in place by those of Key; an empty key leaves them unchanged,
 * which also avoids a division by zero in the modulo.
 */
#include "foundation/uKXCrypt.h"

void TKXCrypt::Encrypt()
{
    if (Key.isEmpty())
        return;
    for (qsizetype i = 0; i < Cryptogram.size(); ++i) {
        const unsigned v = static_cast<unsigned char>(Cryptogram[i])
                           + static_cast<unsigned char>(Key[i % Key.size()]);
        Cryptogram[i] = static_cast<char>(v & 0xFFu);
    }
}

void TKXCrypt::Decrypt()
{
    if (Key.isEmpty())
        return;
    for (qsizetype i = 0; i < Cryptogram.size(); ++i) {
        // Adding 256 keeps the difference positive: 200 with key byte 100 is stored as 44, and 256
        // + 44 - 100 = 300 gives 200 again.
        const unsigned v = 256u + static_cast<unsigned char>(Cryptogram[i])
                           - static_cast<unsigned char>(Key[i % Key.size()]);
        Cryptogram[i] = static_cast<char>(v & 0xFFu);
    }
}
