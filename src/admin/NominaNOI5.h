#pragma once

#include <QStringList>
#include <QTextStream>

// chelvo-admin nomina noi5 RUTA …: the absence or overtime workbook of the
// NOI 5 window, or one of its imports from the NOI database, through the
// same functions the window calls.
int nominaNOI5(const QStringList& argumentos, QTextStream& salida, QTextStream& errores);
