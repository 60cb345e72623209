#pragma once

// The Aspel NOI 5 company database (Firebird): its connection, the tables it
// offers for each import, and the copy of its absence types, employees,
// departments and positions into the company.

#include "db/Conexion.h"
#include "payroll/FuentesDeNomina.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

struct DatosNOI {
    QString servidor;  // blank: the embedded engine opens the file
    QString baseDeDatos;
    QString usuario;
    QString clave;     // serves this connection only
};
ParametrosConexion ParametrosNOI(const DatosNOI& d);

// The user tables of the NOI database: trimmed, sorted.
QStringList TablasDeNOI(const Conexion& noi);

// The tables each import offers, by the upper-cased name: absence types
// "FT…"; employees "TB…" without "LIBRES" and without the letter "C";
// departments "DEPTOS…"; positions "PUESTOS…".
struct TablasNOI {
    QStringList faltas, empleados, departamentos, puestos;
};
TablasNOI ClasificaTablasNOI(const QStringList& tablas);

// The select of a whole table, its name quoted as an identifier.
QString SentenciaDeTablaNOI(const QString& tabla);

// A NOI table read whole, walked forward.
std::unique_ptr<FuenteDeNomina> AbreTablaNOI(const Conexion& noi, const QString& tabla);

enum class ImportacionNOI { Faltas, Empleados, Departamentos, Puestos };

// A NOI row (NOI 5's tables and the older versions' Paradox tables share
// their field names) as the company row it becomes.
RegistroDeImportacion RegistroNOI(ImportacionNOI tipo, const FuenteDeNomina& f);

// Absence types with CLAVEFALTA above 0; employees: a new key only when its
// STATUS equals `status`, an existing one whatever its status; departments
// and positions all. Each employee inserted is handed to `alInsertarEmpleado`
// (key, "NOMBRE AP_PAT_ AP_MAT_", department) to become a terminal user.
ResultadoDeImportacion ImportaDeNOI(const Conexion& cx, ImportacionNOI tipo, FuenteDeNomina& fuente,
                                    const QString& status = QStringLiteral("A"),
                                    const std::function<void(int, const QString&, int)>& alInsertarEmpleado = {},
                                    const std::function<void(int)>& avance = {});
