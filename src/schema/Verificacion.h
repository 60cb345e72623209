#pragma once

#include "db/Conexion.h"

#include <QStringList>

// What of the schema a database lacks or holds differently: tables,
// columns (type and nullability), indexes (and their uniqueness),
// generators, roles, seed rows, dictionary rows, the `Empresa` row, the
// engine's procedures with their bodies and the view. One Spanish line per
// finding; empty when it matches.
QStringList diferenciasDeEsquema(const Conexion& cx);

// True for a procedure body that does nothing: the installer's first-pass
// stub ("Begin Suspend; End") or the like, whatever its spacing and case.
bool esCuerpoVacio(const QString& fuente);

// The declared type as the server's catalogue describes it, e.g.
// "VARCHAR(20)", "DECIMAL(12,4)", "BLOB SUB_TYPE TEXT".
QString tipoNormalizado(int tipo, int subtipo, int longitudCaracteres, int precision, int escala);
QString tipoNormalizado(const QString& declarado);
