#pragma once

#include <QStringList>
#include <QTextStream>

// chelvo-admin regla RUTA INCIDENCIA EMPLEADO AAAA-MM-DD: runs the incident's
// limits and rules for that employee and date as the windows that apply
// incidents do, prints the message they show, if any, and whether the
// incident may be applied. Exit 0 either way, 1 on a database error.
int regla(const QStringList& argumentos, QTextStream& salida, QTextStream& errores);
