#pragma once

#include <QStringList>
#include <QTextStream>

// chelvo-admin ficha RUTA EMPLEADO ARCHIVO.pdf: the employee sheet the
// employee window's "Imprimir" previews, written as PDF by the same code.
int ficha(const QStringList& argumentos, QTextStream& salida, QTextStream& errores);
