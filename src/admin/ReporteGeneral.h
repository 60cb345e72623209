#pragma once

#include <QStringList>
#include <QTextStream>

// chelvo-admin reporte-general: the general attendance report's query and
// its files (DUROD, DIZI, pre-payroll, the grid exports and a plain list)
// without a screen.
int reporteGeneral(const QStringList& argumentos, QTextStream& salida, QTextStream& errores);
