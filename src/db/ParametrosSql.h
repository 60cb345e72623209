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
