#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Read-only store of the legacy machine-wide database keys of older
// installations. It is an ini-format file (default /etc/Tarnwick/registry.ini,
// or the file named by VELMORA_REGISTRY): one section per key path, e.g.
// [SOFTWARE\Tarnwick\Velmora\DataBaseDemo], each value written as hex bytes
// ("param1s=0b000000" for a DWORD, little-endian). No file means no keys.
// Nothing in the system writes it.
class TKXKeyStore
{
public:
    TKXKeyStore();                                   // the installation's store
    explicit TKXKeyStore(const QString &fileName);   // a given file (tests)

    static QString DefaultFileName();

    bool KeyExists(const QString &keyPath) const;
    // Opens a key; false when the file or the key is missing.
    bool OpenKeyReadOnly(const QString &keyPath);
    // Raw bytes of a value of the open key; nullopt when missing or not hex.
    std::optional<QByteArray> ReadBinary(const QString &name) const;
    // A DWORD (four little-endian bytes); nullopt when missing or malformed.
    std::optional<quint32> ReadDword(const QString &name) const;

private:
    QString m_fileName;
    QString m_key;
};
