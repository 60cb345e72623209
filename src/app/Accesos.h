#pragma once

#include "ui/Sesion.h"

#include <QString>

// Clears the table and names entries 1 to 55 after the option table's
// menu items (entry 7 repeats entry 6).
void InitAccesos(TablaDeAccesos& tabla);

// Decodes an access string into the table. Shorter than 80 characters:
// nothing changes. Returns false in that case.
bool PoneAccesos(TablaDeAccesos& tabla, const QString& accesos);

// Every named entry loses its four rights.
void QuitaAccesos(TablaDeAccesos& tabla);

// The right of one option by menu item name (without regard to case). SYSDBA
// gets every right on options that are not reports. Unknown name: an empty
// right with Posicion -1.
TAcceso TraeAcceso(const TablaDeAccesos& tabla, const QString& opcion, const QString& usuario);

TAcceso HexToAcceso(QChar digito);
QChar AccesoToStrHex(const TAcceso& acceso);

QString AccesosAdministrador();
QString AccesosNormal();

// The string the rights editor stores: 80 "0" with each entry's digit at its position.
QString AccesosDeTabla(const TablaDeAccesos& tabla);

