#pragma once

#include "db/Conexion.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>
#include <functional>
#include <optional>
#include <vector>

class ContextoDeVentana;
struct Sesion;

// Manual punches and punch files without a screen, shared by the
// manual-punch window and chelvo-admin.

// The menu item of the manual-punch option, whose right guards every write.
inline const QString kMenuRegistroManual = QStringLiteral("mnuRegistroManualDeAsistencia");
// The terminal a typed punch is registered with.
inline constexpr int kEstacionManual = -1000;

inline const QString kSinAccesoAlEmpleado = QStringLiteral("¡Usted no tiene acceso a los datos de este empleado!");

// What the engine answered to one punch.
struct RespuestaDeChecada {
    int mensaje = 0;
    int minutos = 0;
    int retardos = 0;
    QString nombre;
    QString aviso;     // as returned: empty, or starting with a blank
    bool guardada = false;  // `Checadas` holds the punch after the call

    // TextoDelMensaje of the answer.
    QString texto() const;
};

// Registers one manual punch through `P_REGISTRA_ASISTENCIA` (origin 1,
// punch number 0, the instant for both synchronisation inputs) inside the
// caller's transaction. Throws ErrorBD.
RespuestaDeChecada RegistraChecada(Transaccion& tr, int empleado, const QDateTime& hora, int estacion);

// The terminal the engine gets for a file's terminal number: its negative,
// so a manual punch never poses as a clock's; -1000 for 0.
int EstacionDeArchivo(int terminal);

// True when `Checadas` holds a punch of the employee at exactly that instant.
bool ExisteChecada(Transaccion& tr, int empleado, const QDateTime& hora);

// A user tied to a department or project reaches only its employees. True
// for an employee the user may see, and for an unknown one (the caller says
// it is unknown).
bool AccesoAlEmpleado(Transaccion& tr, const Sesion& sesion, int empleado);

// The day's comment of an employee: the row of that date is updated when
// one exists, or when the text is empty (so an empty memo clears it and
// never adds a row); otherwise one is inserted. `dia`'s time is ignored.
void EscribeComentario(Transaccion& tr, int empleado, const QDate& dia, const QString& texto, const QString& login);
bool ExisteComentario(Transaccion& tr, int empleado, const QDate& dia);
QString LeeComentario(Transaccion& tr, int empleado, const QDate& dia);

// ---------------------------------------------------------------------------
// Typed punches, the generated day and the schedule shift.

// The scheduled instants of an employee's day.
struct HorarioDelDia {
    QDateTime entrada;
    QDateTime entradaComida;
    QDateTime salidaComida;
    QDateTime salida;
    int minutosParaComida = 0;
};

inline const QString kHorarioModificado = QStringLiteral("Horario Modificado");
inline const QString kSinHorarioDefinido = QStringLiteral("No hay un horario definido para este empleado");
inline const QString kFinDelProceso = QStringLiteral("Fin del proceso");
inline const QString kBitacoraRegistroManual = QStringLiteral("Registro Manual de Asistencia. Empleado: ");
inline const QString kBitacoraRegistroManualVarios = QStringLiteral("Registro Manual de Asistencia. Empleado:Varios");

// The instant of a typed punch: the date at the typed hour and minute, with
// the seconds set to 1 (08:00 becomes 08:00:01).
QDateTime HoraTecleada(const QDate& fecha, const QTime& hora);

// The schedule of the employee's last row whose entry falls on the date;
// nothing when the date has no row. Throws ErrorBD.
std::optional<HorarioDelDia> LeeHorarioDelDia(Transaccion& tr, int empleado, const QDate& fecha);

// Generates the employee's next 30 days (`P_INIT_DIA`), as choosing an
// employee does when the date has no row. Throws ErrorBD.
void GeneraDiasDelEmpleado(Transaccion& tr, int empleado);

// The punches that make a whole day from its schedule, in order: the entry,
// the lunch start and end (only on a day with lunch minutes) and the exit
// plus one second.
std::vector<QDateTime> ChecadasDelHorario(const HorarioDelDia& horario);

// "No se ha generado el calendario del empleado N del día dd/mm/yyyy".
QString MensajeSinCalendarioDelDia(int empleado, const QDate& fecha);

// Moves the scheduled entry and exit of the employee's rows whose entry
// falls on the date by `minutos` (negative: earlier), and the lunch start
// and end of those with lunch minutes. Answers the rows moved. Throws
// ErrorBD.
int RecorreHorario(Transaccion& tr, int empleado, const QDate& fecha, int minutos);

// ---------------------------------------------------------------------------
// Punch files: one punch per line, the employee key in columns 1-15, the
// terminal in 16-20 and from column 21 "ddmmyyyyhhnnss".

struct LineaDeChecada {
    bool valida = false;
    int empleado = 0;
    int terminal = 0;
    QDateTime hora;
    QString motivo;  // why the line is skipped; empty when valid
};

// Reads one line (without its line end), one character per column.
LineaDeChecada LeeLineaDeChecada(const QString& linea);

// The lines of a punch file's bytes: Windows-1252, one byte one column; a
// leading UTF-8 mark is dropped and a file with a UTF-16 mark is read as
// UTF-16. CR LF, LF and a lone CR end a line; a last line without an end
// counts; a final Ctrl-Z is not text.
QStringList LineasDelArchivo(const QByteArray& bytes);

// What became of one line of the file.
enum class ResultadoDeLinea {
    Registrada,     // the engine stored the punch
    YaRegistrada,   // the employee already had a punch at that instant
    NoRegistrada,   // the engine did not store it (unknown employee, no days)
    Omitida,        // not a punch line, or an employee out of the user's reach
    ErrorDeBaseDeDatos,
};

struct LineaImportada {
    int numero = 0;  // 1-based line number
    ResultadoDeLinea resultado = ResultadoDeLinea::Omitida;
    QString motivo;  // what the report says of it
};

enum class EstadoDeImportacion {
    Leido,         // read to its end
    Cancelado,     // stopped between two lines by the person
    SinArchivo,    // no file name
    NoExiste,
    NoLegible,
    SinDerechos,   // the user lacks the Guardar right of manual punches
};

struct ImportacionDeChecadas {
    EstadoDeImportacion estado = EstadoDeImportacion::Leido;
    int procesadas = 0;  // n: lines with a valid punch
    int leidas = 0;      // m: lines read
    std::vector<LineaImportada> lineas;  // one per line read, in order
    QString error;       // why the file could not be read

    // "Se procesaron n checadas de m registros"
    QString mensajeFinal() const;
    // "Línea N: motivo", one per line that stored no punch.
    QStringList informe() const;
};

// Called after each line with n and m so far; false stops the import
// before the next line.
using AvanceDeImportacion = std::function<bool(int procesadas, int leidas)>;

// Imports a punch file: each valid line of an employee the user may reach
// and without a punch at that instant is registered as a manual punch, each
// in a transaction of its own (tried again after a lock conflict). A
// database error is reported on its line and the next line goes on; what
// was committed stays.
ImportacionDeChecadas ImportaChecadas(ContextoDeVentana& ctx, const QString& ruta,
                                      const AvanceDeImportacion& avance = {});

inline const QString kYaRegistrada = QStringLiteral("ya registrada");

// "¡El archivo " + name + " no existe!"
QString MensajeArchivoNoExiste(const QString& nombre);
