#pragma once

#include <QStringList>
#include <QTextStream>

// chelvo-admin captura RUTA OPCION ARCHIVO.png [--ancho W] [--alto H] [--clave K] [--pestana N]:
// logs in to an embedded company as SYSDBA through the login window, opens
// the option's window offscreen as the main window does, saves its picture
// and prints every message shown since the login. Needs a QApplication.
int captura(const QStringList& argumentos, QTextStream& salida, QTextStream& errores);
