#pragma once

#include "db/Conexion.h"

#include <QString>
#include <QStringList>

// The attendance engine: the stored procedures and the view
// V_GENERAL_DE_ASISTENCIA, written in src/engine/*.sql (one file per module)
// and carried into the program as resources.
//
// Format of those files: a sequence of statements, each ended by a line that
// holds "^" alone; lines starting with "--" before a statement are comments.
// A procedure is written once, as a complete
//     Create Or Alter Procedure NAME (inputs) Returns (outputs)
//     As
//     <body>
// whose header (name, parameter and return lists) ends at the first line
// holding "As" alone; everything after that line is the body. The view is
// one "Create View V_GENERAL_DE_ASISTENCIA (...) As Select ..." statement.
// "^" appears nowhere else, because the procedure script is split at it.

// The engine's procedures in the order of the script, PROCTICKETS first.
QStringList nombresDeProcedimientos();

// The procedure script of the upgrade: two statements a procedure, each ending with "^"
// on its last line. First every procedure is created with its full
// parameter and return lists and an empty body that only suspends (valid
// for procedures without outputs too), so the real bodies may call each
// other in any order; then every procedure is altered to its real body.
QString scriptDeProcedimientos();

// The statements of a script: split at each "^", each piece trimmed, empty
// pieces (such as the one after the last "^") dropped. Nothing is appended:
// the client library executes a statement without a closing ";".
QStringList piezasDelScript(const QString& script);

// The statement that creates the view V_GENERAL_DE_ASISTENCIA.
QString sqlVista();

// Creates the procedures and alters them to their bodies: every piece of
// the script with parameter parsing off, each in its own committed
// transaction. The first failure throws ErrorBD and stops; what ran stays.
// The procedures must not exist yet: the caller drops them first.
void instalaProcedimientos(const Conexion& cx);

// Creates the view (which must not exist yet), committed.
void instalaVista(const Conexion& cx);

// Catalogue look-ups; the name is compared upper-cased.
bool existeProcedimiento(const Conexion& cx, const QString& nombre);
bool existeVista(const Conexion& cx, const QString& nombre);
bool existeTrigger(const Conexion& cx, const QString& nombre);
