#pragma once

#include "db/Conexion.h"

#include <QStringList>

// What of the schema a database lacks or holds differently: tables,
// columns (type and nullability), indexes, generators, roles, seed rows and
// dictionary rows. One Spanish line per finding; empty when it matches.
QStringList diferenciasDeEsquema(const Conexion& cx);

// The declared type as the server's catalogue describes it, e.g.
// "VARCHAR(20)", "DECIMAL(12,4)", "BLOB SUB_TYPE TEXT".
QString tipoNormalizado(int tipo, int subtipo, int longitudCaracteres, int precision, int escala);
QString tipoNormalizado(const QString& declarado);
