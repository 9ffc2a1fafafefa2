#pragma once

#include <QByteArray>
#include <cstdint>

// Stream scrambler keyed by a 16-bit number: plan files, database scripts and
// legacy key-store values. Length-keeping, no damage detection.
QByteArray EncryptString(const QByteArray &s, std::uint16_t key);
QByteArray DecryptString(const QByteArray &s, std::uint16_t key);
