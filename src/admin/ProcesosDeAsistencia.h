#pragma once

#include <QStringList>
#include <QTextStream>

// chelvo-admin aplicar-incidencia: the apply-incidents window's run for one
// employee or a queried group; prints the results memo and every message
// the window would show.
int aplicarIncidencia(const QStringList& argumentos, QTextStream& salida, QTextStream& errores);
// chelvo-admin reprocesar: the reprocessing window's run, one line per
// employee, then "Fin".
int reprocesar(const QStringList& argumentos, QTextStream& salida, QTextStream& errores);
// chelvo-admin asistencia-del-dia: the day board's four counts.
int asistenciaDelDia(const QStringList& argumentos, QTextStream& salida, QTextStream& errores);

// chelvo-admin registro-manual: the manual-punch window's registration (a
// typed punch or the generated day, for one employee or a block) and its
// schedule shift.
int registroManual(const QStringList& argumentos, QTextStream& salida, QTextStream& errores);
