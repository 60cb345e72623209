#pragma once

// Index statistics: what the server's optimizer believes about each index
// (how selective it is). A new database has none (every index reads 0), and
// they never refresh by themselves; the engine names its indexes in its own
// statements, but views, reports and the windows' queries rely on them.
//
// Only SYSDBA and the database owner may recompute them. The recompute
// remembers, in two generators, how many attendance rows there were and
// where the row numbering stood, so a later login can tell that the
// attendance table has more than doubled since without counting it.

#include "db/Conexion.h"

#include <QString>

// Generators holding the attendance row count and the NumAsistencia value
// at the last recompute.
inline constexpr const char* kGeneradorFilasEstadisticas = "EstadisticasAsistencia";
inline constexpr const char* kGeneradorNumeroEstadisticas = "EstadisticasNumAsistencia";

// Whether this login may recompute: SYSDBA or the owner of the database.
bool puedeRecalcularEstadisticas(const Conexion& cx);

// Why the statistics should be recomputed, in Spanish, or empty when they
// are fresh: an index of a table that has rows still without statistics,
// or attendance grown past twice its size at the last recompute.
QString motivoParaRecalcularEstadisticas(const Conexion& cx);

// Recomputes every active user index and records the attendance count.
// Returns how many indexes it recomputed. Throws ErrorBD (e.g. no right).
int recalculaEstadisticas(const Conexion& cx);

// At a login or after a bulk load: recomputes when this login may and the
// statistics are stale. Returns the reason it recomputed for, or empty when
// it did nothing. Never throws: statistics are an aid, not a condition.
QString recalculaEstadisticasSiHaceFalta(const Conexion& cx);
