/*
 * Gives GoogleTest PrintTo overloads for Qt strings, bytes, string lists, dates and times. Failed
 * assertions then show readable text instead of raw object bytes.
 */
#pragma once

// Readable Qt values in GoogleTest failure messages.

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

#include <ostream>

inline void PrintTo(const QString& texto, std::ostream* os)
{
    *os << '"' << texto.toStdString() << '"';
}

// Bytes as a C literal, so a file's line ends and 8-bit bytes show.
inline void PrintTo(const QByteArray& bytes, std::ostream* os)
{
    static const char hex[] = "0123456789ABCDEF";
    *os << '"';
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        // Carriage return and line feed get their C escapes, and a quote or backslash gets a
        // leading backslash. Other control bytes, and bytes from 0x7F up, print as two hex digits:
        // byte 0xE9 prints as \xE9.
        if (b == '\r')
            *os << "\\r";
        else if (b == '\n')
            *os << "\\n";
        else if (b == '"' || b == '\\')
            *os << '\\' << ch;
        else if (b < 0x20 || b >= 0x7F)
            *os << "\\x" << hex[b >> 4] << hex[b & 15];
        else
            *os << ch;
    }
    *os << '"';
}

// Items are joined with a bar, so a two-item list prints as {a|b}.
inline void PrintTo(const QStringList& lista, std::ostream* os)
{
    *os << '{' << lista.join(QStringLiteral("|")).toStdString() << '}';
}

inline void PrintTo(const QDate& fecha, std::ostream* os)
{
    *os << fecha.toString(Qt::ISODate).toStdString();
}

inline void PrintTo(const QTime& hora, std::ostream* os)
{
    *os << hora.toString(Qt::ISODateWithMs).toStdString();
}
