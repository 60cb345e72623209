#pragma once

// The work a connection has made the server do, table by table, as the
// monitoring tables count it: records read through an index, read in
// natural order, updated, inserted and deleted. Two readings subtracted give
// the work of what ran between them, whatever the machine's speed.

#include "db/Conexion.h"

#include <QString>
#include <map>

struct TrabajoDeTabla {
    long long lecturasIndexadas = 0;
    long long lecturasNaturales = 0;
    long long actualizaciones = 0;
    long long inserciones = 0;
    long long borrados = 0;
};

using Trabajo = std::map<QString, TrabajoDeTabla>;

// The counts of this connection so far (system tables left out).
Trabajo trabajoDeLaConexion(const Conexion& cx);

// What happened between two readings of the same connection; tables with no
// work left out.
Trabajo diferencia(const Trabajo& antes, const Trabajo& despues);

// One table's counts, zero when it saw no work.
TrabajoDeTabla de(const Trabajo& t, const QString& tabla);

// "Asistencia: 115 ind., 0 nat., 84 act., …" one table per line, for a report.
QString enTexto(const Trabajo& t);
