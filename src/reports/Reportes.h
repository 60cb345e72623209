#pragma once

#include <QString>

class Conexion;

// Stored report templates: table `Reportes`, one blob per key. Negative keys
// are the program's reports; a custom query uses its own positive number.
namespace clavesDeReporte {
inline constexpr int HojaEmpleado = -1;
inline constexpr int ReporteEmpleados = -2;
inline constexpr int ReporteEmpleadosAbreviado = -3;
inline constexpr int AsistenciaNormal = -4;
inline constexpr int TarjetasConFoto = -5;
inline constexpr int TarjetasSinFoto = -6;
inline constexpr int Puntualidad = -7;
inline constexpr int TiempoExtra = -8;
inline constexpr int Checadas = -9;
inline constexpr int ResumenPuntualidad = -10;
inline constexpr int ResumenTiempoExtra = -11;
inline constexpr int ResumenIncidencias = -12;
inline constexpr int Incidencias = -13;
inline constexpr int TiempoLaborado = -14;
inline constexpr int ResumenTiempoLaborado = -15;
inline constexpr int Tickets = -17;
inline constexpr int Bitacora = -18;
inline constexpr int EmpleadosPorProyecto = -20;
inline constexpr int AsistenciaTiempoExtra = -23;
} // namespace clavesDeReporte

// The per-user folder of the temporary template files, created mode 0700.
// Not the program folder: that one may be shared or read-only.
QString CarpetaDeReportes();

// folder + "Temp" + key + ".fr3" ("Temp-7.fr3" for key -7).
QString ArchivoTemporalDeReporte(const QString& carpeta, int clave);

// Copies the stored template of `clave` into its temporary file in
// `carpeta` and returns that file's name; "" for key 0, no row or a null
// blob. Failures are silent: the caller uses its built-in template.
QString TraeReporte(const Conexion& cx, const QString& carpeta, int clave);

// Stores the file as the template of `clave` (insert or replace); a blank
// file name deletes it. Key 0 does nothing; a user below level 1 is told
// "Usted no tiene derechos para esta opción" and nothing changes. Returns
// true when the table was changed.
bool ActualizaReporte(const Conexion& cx, int nivelUsuario, int clave, const QString& archivo);

inline const QString kErrorTablaDeReportes = QStringLiteral("Error: ¡En el acceso a la tabla de reportes!");
inline const QString kSinDerechosReporte = QStringLiteral("Usted no tiene derechos para esta opción");
