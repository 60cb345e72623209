#pragma once

#include <QStringList>
#include <QTextStream>

// chelvo-admin tarjeta RUTA EMPLEADO AAAA-MM-DD [--tiempo-extra H:MM]
// [--incidencia N] [--guardar]: the attendance card's first row of that day,
// its derived times and punches; with --guardar the card's save.
int tarjeta(const QStringList& argumentos, QTextStream& salida, QTextStream& errores);
