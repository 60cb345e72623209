#pragma once

#include <QDateTime>
#include <QString>
#include <array>

// The pay period that contains `fecha` for a lateness period of 7 (weekly,
// Monday to Sunday), 15 (fortnightly, 1-15 and 16-end) or 30 (monthly)
// days; the time of day of `fecha` is kept. Any other period leaves
// inicio and fin unchanged and returns false.
bool CalculaPeriodos(const QDateTime& fecha, int periodoRetardos, QDateTime& inicio, QDateTime& fin);

// Widths of the five status-bar panels for a bar W pixels wide.
std::array<int, 5> anchosDePaneles(int w);

// The patch number of a version text "2.5.N" (N from 0 to 100); 0 for an
// empty text, a version before 2.5 or anything else.
int NivelVersion(const QString& texto);

// The numeric major.minor of a server version text
// ("LI-V3.0.11.33637 Firebird 3.0" gives 3.0); 0 when there is none.
double numeroDeVersionServidor(const QString& texto);

// Servers from 2.1 on are accepted.
bool servidorCompatible(double numeroVersion);

// A database is usable from on-disk structure 11.1 (Firebird 2.5) on.
bool odsCompatible(int mayor, int menor);
