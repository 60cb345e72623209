#pragma once

#include <QStringList>
#include <QTextStream>

// chelvo-admin nomina (contpaqi|nomipaq) RUTA …: the movement file, the
// vacation file or an import of the CONTPAQi Nóminas and NomiPAQ windows,
// through the same functions the windows call.
int nomina(const QStringList& argumentos, QTextStream& salida, QTextStream& errores);

// The user's right on a payroll window's option (menu item name), as the
// login reads it: SYSDBA every right, another login its `Usuarios` row.
struct TAcceso;
class Conexion;
TAcceso DerechoEnNomina(const Conexion& cx, const QString& usuario, const QString& menu);
