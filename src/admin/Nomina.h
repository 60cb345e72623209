#pragma once

#include <QStringList>
#include <QTextStream>

// chelvo-admin nomina (contpaqi|nomipaq) RUTA …: the movement file, the
// vacation file or an import of the CONTPAQi Nóminas and NomiPAQ windows,
// through the same functions the windows call.
int nomina(const QStringList& argumentos, QTextStream& salida, QTextStream& errores);
