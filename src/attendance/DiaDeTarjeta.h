#pragma once

#include "db/Conexion.h"
#include "db/Consulta.h"
#include "reports/ImpresionConPlantilla.h"
#include "reports/MotorDeReporte.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class ContextoDeVentana;
struct Sesion;

// The attendance card without a screen: one employee's day as the card
// shows and corrects it, shared by the card window and chelvo-admin tarjeta.

inline const QString kMenuTarjetaDeAsistencia = QStringLiteral("mnuTarjetaDeAsistencia");

inline const QString kRegistroModificado = QStringLiteral("El registro ha sido Modificado");
inline const QString kSeleccioneRegistro = QStringLiteral("Seleccione el Registro que desea Modificar");
inline const QString kErrorAlActualizarTarjeta = QStringLiteral("Error al actualizar los datos \r\r");
inline const QString kSinRegistroDeAsistencia = QStringLiteral("¡No hay registro de asistencia!");

// Day types as the card's list shows them (index = `TipoDia` 0 … 4).
const QStringList& TiposDeDiaDeTarjeta();
inline constexpr int kTipoDiaLabor = 1;
inline constexpr int kTipoDiaDiscontinuo = 100;
inline const QString kTiempoExtraDiscontinuo = QStringLiteral("Tiempo extra discontinuo");
// "Normal", "Falta" (index = `StatusAsistencia`).
const QStringList& StatusDeTarjeta();
inline constexpr int kStatusNormal = 0;
inline constexpr int kStatusFalta = 1;

// Whole minutes from `a` to `b`, each taken to the minute.
int MinutosDeTarjeta(const QDateTime& a, const QDateTime& b);
// 550 -> "9:10", 20 -> "0:20"; zero or negative -> "00:00".
QString FormatoDeTiempo(int minutos);
// "lunes 08:00": an instant of the card and its punch list.
QString FormatoDeTarjeta(const QDateTime& hora);

// The employee as the card keeps him.
struct EmpleadoDeTarjeta {
    int clave = 0;
    QString nombre;
    QString rfc, curp, referencia;
    QByteArray foto;
    int departamento = 0;
    int proyecto = 0;
    int tiempoExtraAntes = 0;
    int tiempoExtraDespues = 0;
    int tiempoExtraAutomatico = 0;
    int tiempoExtraEnCualquierDia = 0;
    int descontarComida = 0;
};

// How the employee is looked for.
enum class BusquedaDeEmpleado { Clave, RFC, CURP, Referencia };

// The employee by key, RFC, CURP or reference; nothing when not found.
std::optional<EmpleadoDeTarjeta> BuscaEmpleadoDeTarjeta(Transaccion& tr, BusquedaDeEmpleado por, const QString& valor);
// "La clave de Empleado … no ha sido registrada" and its three siblings.
QString MensajeDeNoEncontrado(BusquedaDeEmpleado por, const QString& valor);
// The values of the RFC, CURP or reference lists: only employees the user
// may see, in that column's order, blanks left out.
QStringList ValoresDeBusqueda(Transaccion& tr, const Sesion& sesion, BusquedaDeEmpleado por);

// One punch of the card's list.
struct ChecadaDeTarjeta {
    int numChecada = 0;
    QDateTime fecha;
    int tipo = 0;
    int origen = 0;
};
// "X", "E", "EC", "S", "SC" or empty, by `TipoChecada`.
QString MarcaDeChecada(int tipo);
// "Reloj", "Manual", "Por Archivo", "No definido".
QString OrigenDeChecada(int origen);
// The employee's punches dated on the date or the next date, by time.
std::vector<ChecadaDeTarjeta> TraeChecadas(Transaccion& tr, int empleado, const QDate& fecha);
// Sets a punch's type in a transaction of its own. Throws ErrorBD.
void UpdateChecada(const Conexion& cx, int numChecada, int tipo);

// The four slots of a day.
enum class Ranura { Entrada, EntradaComida, SalidaComida, Salida };

// One row of the day and everything the card edits of it.
class DiaDeTarjeta {
public:
    // What was read of the row.
    int numAsistencia = 0;
    int empleado = 0;
    QDate fecha;  // the date the card was asked for
    bool horarioAbierto = false;
    int controlDeAsistencia = 0;
    int entradaTolerancia = 0, salidaTolerancia = 0, entradaComidaTolerancia = 0, salidaComidaTolerancia = 0;
    int limiteParaChecar = 0;
    int horarioGeneralComida = 0;
    // The slot-1 incident as loaded.
    int incidenciaCargada = 0;
    int minutosEntrarTarde = 0;
    int minutosSalirTemprano = 0;
    QString folio;
    QString observaciones;
    QString descripcionIncidencia;

    // What the card shows and edits.
    QDateTime E, LS, LE, X;
    QDateTime PE, PLS, PLE, PX;
    bool sE = false, sLS = false, sLE = false, sX = false;
    int tipoDia = 0;
    int status = kStatusNormal;
    int MPT = 0, MPC = 0;
    int horasAutorizadas = 0, minutosAutorizados = 0;
    bool descontarComida = false;       // "Descontar comida"
    bool descontarSinRegistro = false;  // "Descontar la hora de comida cuando no tenga registro"
    int incidencia = 0;                 // 0: the field is empty
    QString comentario;

    // Derived by ActTiempos.
    int retardo = 0;
    int W = 0;
    int comida = 0;
    int tiempoExtra = 0;
    int laborado = 0;
    int autorizado = 0;

    // Reads the employee's rows of the date from the general view, by
    // entry; the card then shows `filas[actual]`.
    static std::vector<Fila> TraeAsistencia(Transaccion& tr, int empleado, const QDate& fecha);
    // Fills the card from one row of the view; `primera` gives the slot-1
    // incident. `emp` gives the lunch flag.
    void ActAsistencia(const Fila& fila, const Fila& primera, const EmpleadoDeTarjeta& emp, const QDate& fecha);

    bool punchada(Ranura r) const;
    QDateTime checada(Ranura r) const;
    // Empty when the punch at `p` may go to the slot; else the refusal.
    QString ValidaAsignacion(Ranura r, const QDateTime& p) const;
    // Validates and assigns; the refusal, or empty when assigned.
    QString Asigna(Ranura r, const QDateTime& p);
    // "Quitar uno": the slot is shown empty and not punched.
    void Quita(Ranura r);
    // The status list: "Falta" clears the four slots.
    void PonStatus(int s);
    // The schedule change dialog's answer.
    void CambiaHorario(const QDateTime& e, const QDateTime& x, const QDateTime& ls, const QDateTime& le, int mpt, int mpc);

    // The card's derived minutes: W from the engine (`P_CALCULA_DIA` over
    // the card's values written into the row, then rolled back), the rest
    // by `Calcula`. Throws ErrorBD.
    void ActTiempos(const Conexion& cx, const EmpleadoDeTarjeta& emp);
    // MPT = X − E, MPC = LE − LS; off a working day a punched entry or exit
    // becomes the schedule's.
    void Prepara();
    // The card's own arithmetic around a worked time `w` from the engine.
    void Calcula(const EmpleadoDeTarjeta& emp, int w);
    // Just the engine's worked minutes for the card's values.
    int MinutosTrabajadosDelMotor(const Conexion& cx) const;

    // "Tiempo laborado", "Tiempo Extra" texts.
    QString textoLaborado() const { return FormatoDeTiempo(laborado); }
    QString textoExtra() const { return FormatoDeTiempo(tiempoExtra); }
};

// What a save did.
struct GuardadoDeTarjeta {
    bool guardado = false;          // the row was committed
    bool incidenciaRechazada = false;
    QStringList errores;            // the error texts shown, in order
    QString mensajeFinal;           // "El registro ha sido Modificado" when saved
};

// The card's save: activity log, row and comment in one transaction, then
// removal of the loaded incident or the rule check and application of the
// entered one, the engine's recompute of the row and the authorised
// overtime written again. A refused incident clears `dia.incidencia`.
// `muestra` shows each error as it happens (may be empty).
GuardadoDeTarjeta GuardaDia(ContextoDeVentana& ctx, DiaDeTarjeta& dia, const EmpleadoDeTarjeta& emp,
                            const std::function<void(const QString&)>& muestra = {});

// ---------------------------------------------------------------------------
// "Historial": a year's statistics by month, fortnight or week.

enum class PeriodoDeHistorial { Mes, Quincena, Semana };
enum class EstadisticaDeHistorial { Faltas, Retardos, HorasDeLabor, TiempoEnRetardos, TiempoExtra };

const QStringList& EstadisticasDeHistorial();  // the five names of the statistic list

// The period labels: "Ene" …, "1a de Ene", "2a de Ene" …, or "1" … "54".
QStringList InitPeriodos(PeriodoDeHistorial p);
// 1-based fortnight of the year: (month − 1) × 2 + 1 for days 1–15, + 2 after.
int NumeroDeQuincena(const QDate& d);

struct RenglonDeHistorial {
    QString periodo;
    double valor = 0;       // a count, or minutes
    double justificadas = 0;
};

struct Historial {
    std::vector<RenglonDeHistorial> renglones;  // one per period
    RenglonDeHistorial total;
    bool enMinutos = false;  // the time statistics
};

// The statistic of `anio` over the employee's rows dated before `hoy`.
Historial CalculaHistorial(Transaccion& tr, int empleado, int anio, EstadisticaDeHistorial e, PeriodoDeHistorial p,
                           const QDate& hoy);
// Rows of the year dated before `hoy` of day type 3 and of day type 4.
std::pair<int, int> CalculaVacacionesYFestivos(Transaccion& tr, int empleado, int anio, const QDate& hoy);

// ---------------------------------------------------------------------------
// Printing: the card templates (with photo -5, without -6) over the rows of
// the employee's day, whatever their day type or the employee's status.

// The rows of the day as the templates read them (the general report's
// columns); no rows when the day has none.
DatosDeReporte DatosDeTarjetaImpresa(const Conexion& cx, const Sesion& s, int clave, const QDate& fecha);

inline const QString kTituloTarjetaImpresa = QStringLiteral("Tarjeta de Asistencia");
// The print commands of the card template with or without photo.
ImpresionConPlantilla ImpresionDeTarjeta(const Conexion& cx, bool conFoto);
