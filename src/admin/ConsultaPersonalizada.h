#pragma once

#include <QStringList>
#include <QTextStream>

// chelvo-admin consulta: a stored or given custom query, run by the custom
// query window without a screen (its checks, its read-only run), printed
// tab-separated or written as one of the window's exports.
int consultaPersonalizada(const QStringList& argumentos, QTextStream& salida, QTextStream& errores);
