#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// Small conversions several windows share.

// 1 "Lunes" ... 7 "Domingo", without accents as the reports print them;
// any other number gives "".
QString NombreDelDia(int dia);

// 65 -> "1:05", 600 -> "10:00", 0 -> "0:00".
QString MinutosAHora(int minutos);

// Day of year of a minus day of year of b, adding b's year length when b
// falls in an earlier year: right for dates at most one year apart.
int DiasEntre(const QDate& a, const QDate& b);

// Minutes from b to a counted within the year (the year itself is ignored).
int MinutosEntre(const QDateTime& a, const QDateTime& b);

// Day number a moved b days ahead within the week 1..7.
int RotaDia(int a, int b);

// Reads a number from a formatted text: keeps digits, "-" and ".",
// "(15.00)" is negative; "$1,234.50" -> 1234.5; anything else -> 0.
double TextoANumero(const QString& texto);

// Accents of lower-case vowels dropped, apostrophes become blanks and, with
// `conGuion`, blanks become "_". A blank text comes back unchanged.
QString LimpiaNombreXML(const QString& texto, bool conGuion);

// An XML element name built from a field name: LimpiaNombreXML, then every
// character a name may not hold becomes "_" and a name that cannot start
// as it is ("7o. Día", "% Falta") gets a leading "_".
QString NombreDeElementoXML(const QString& campo);

// The operating-system user and computer names; "" when unknown.
QString UsuarioWindows();
QString NombreComputadora();
