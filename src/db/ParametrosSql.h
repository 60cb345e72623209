#pragma once

#include <QString>
#include <QStringList>

// A statement with ":Name" parameters rewritten for the server, which only
// knows positional "?" markers.
struct SqlPosicional {
    QString sql;             // the text with each ":Name" replaced by "?"
    QStringList posiciones;  // the name behind each "?", in order
    QStringList nombres;     // each name once, in order of first use
};

// Finds ":Name" markers outside string literals, quoted identifiers and
// comments. Names are compared without regard to case, as the server does.
SqlPosicional parseaParametros(const QString& sql);

// Pieces of SQL text scanning, shared with whoever reads statements as text:
// the first character of a name, a character inside one, and the closing
// delimiter of a q'…' literal opened by `abre`.
bool inicioDeNombreSql(QChar c);
bool parteDeNombreSql(QChar c);
QChar cierreDeLiteralQ(QChar abre);
