#pragma once

#include <QByteArray>
#include <QString>

// Windows-1252 ("ANSI" on Spanish Windows): the encoding of the INI files and
// export files the original program wrote. Qt 6.4 ships no codec for it.

// Characters with no Windows-1252 form become '?' and clear *ok; the file is
// still produced and the caller decides whether that is acceptable.
QByteArray aWindows1252(const QString& texto, bool* ok = nullptr);

// Every byte decodes; the five bytes Windows leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) become the C1 controls of the same value, as Windows does.
QString deWindows1252(const QByteArray& bytes);
