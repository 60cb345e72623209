#pragma once

#include <QStringList>
#include <QTextStream>

// chelvo-admin terminal IP [--puerto N] [--clave C]: reads a time clock's
// serial number and model as the terminals window does.
int leerTerminal(const QStringList& argumentos, QTextStream& salida, QTextStream& errores);
