#pragma once

#include <QStringList>
#include <QTextStream>

// chelvo-admin diccionario: the data dictionary as the "Diccionario" window
// lists it, and the same window's save from a tab-separated file.
int diccionario(const QStringList& argumentos, QTextStream& salida, QTextStream& errores);
