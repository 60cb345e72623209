#pragma once

#include <QStringList>
#include <QTextStream>

// chelvo-admin reporte: a catalogue listing or an employee report, run by
// its own window without a screen and written as a grid export or as the
// PDF of what "Imprimir" prints.
int reporte(const QStringList& argumentos, QTextStream& salida, QTextStream& errores);
