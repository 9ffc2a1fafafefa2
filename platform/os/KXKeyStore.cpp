/*
 * Looks up binary values in an ini file that serves as a tree of keys. OpenKeyReadOnly remembers a
 * key path, ReadBinary decodes the hex text stored under it, and ReadDword builds on ReadBinary.
 * Only the file name and key path are kept between calls, so each read opens the ini again.
 */
#include "platform/os/KXKeyStore.h"

#include "foundation/KXIniFile.h"

#include <QFile>

TKXKeyStore::TKXKeyStore()
    : m_fileName(DefaultFileName())
{
}

TKXKeyStore::TKXKeyStore(const QString &fileName)
    : m_fileName(fileName)
{
}

QString TKXKeyStore::DefaultFileName()
{
    const QString env = qEnvironmentVariable("VELMORA_REGISTRY");
    return env.isEmpty() ? QStringLiteral("/etc/Tarnwick/registry.ini") : env;
}

bool TKXKeyStore::KeyExists(const QString &keyPath) const
{
    if (!QFile::exists(m_fileName))
        return false;
    return TKXIniFile(m_fileName).SectionExists(keyPath);
}

bool TKXKeyStore::OpenKeyReadOnly(const QString &keyPath)
{
    // On failure the key opened earlier stays the current one.
    if (!KeyExists(keyPath))
        return false;
    m_key = keyPath;
    return true;
}

std::optional<QByteArray> TKXKeyStore::ReadBinary(const QString &name) const
{
    if (m_key.isEmpty())
        return std::nullopt;
    TKXIniFile ini(m_fileName);
    if (!ini.ValueExists(m_key, name))
        return std::nullopt;
    QString hex = ini.ReadString(m_key, name, QString());
    hex.remove(u' ');
    hex.remove(u',');
    if (hex.size() % 2 != 0)
        return std::nullopt;
    // QByteArray::fromHex skips characters it does not know instead of failing, hence the test
    // here.
    for (QChar c : hex)
        if (!c.isDigit() && !QStringLiteral("abcdefABCDEF").contains(c))
            return std::nullopt;
    return QByteArray::fromHex(hex.toLatin1());
}

std::optional<quint32> TKXKeyStore::ReadDword(const QString &name) const
{
    const auto b = ReadBinary(name);
    if (!b || b->size() != 4)
        return std::nullopt;
    quint32 v = 0;
    // Goes from the last byte down to the first: 00 01 00 00 gives 256.
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>((*b)[i]);
    return v;
}
