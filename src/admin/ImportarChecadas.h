#pragma once

#include <QStringList>
#include <QTextStream>

// chelvo-admin importar-checadas RUTA ARCHIVO [--servidor S] [--usuario U]
// [--clave C]: logs in through the login window's own steps (rights,
// department or project restriction, activity log), imports the punch file
// as the manual-punch window does, prints the lines that stored no punch and
// the final count. Needs a QApplication.
int importarChecadas(const QStringList& argumentos, QTextStream& salida, QTextStream& errores);
