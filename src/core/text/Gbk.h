#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace tevra {

// Conversion between Unicode and the GBK (code page 936) bytes the drive files and the
// user's files are stored in. Bytes that are not valid GBK decode to U+FFFD; characters
// without a GBK form encode as "?", as the Windows conversion does.
// Whether every byte is below 0x80 (ASCII bytes are the same text in GBK as in Latin-1).
bool isAsciiBytes(QByteArrayView bytes);
QString fromGbk(const QByteArray& bytes);
// The same into `out`, which has room for bytes.size() units; returns the units written.
qsizetype fromGbkInto(QByteArrayView bytes, char16_t* out);
QByteArray toGbk(const QString& text);

}  // namespace tevra
