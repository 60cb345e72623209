#pragma once

#include "db/Valor.h"
#include "ui/Diccionario.h"
#include "ui/Seleccion.h"
#include "ui/Sesion.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>

class QWidget;

// The records the key look-ups fill: every text empty and every number 0
// when the key is not found.
struct TDepartamento {
    int ClaveDepartamento = 0;
    QString DescripcionDepartamento;
    QString DescripcionDepartamentoCorta;
    QString CuentaContable;
    int ClavePadre = 0;
};

struct TPuesto {
    int ClavePuesto = 0;
    QString DescripcionPuesto;
    QString DescripcionPuestoCorta;
    Decimal SalarioDiario;
};

struct TSucursal {
    int ClaveSucursal = 0;
    QString DescripcionSucursal;
    QString DescripcionSucursalCorta;
};

struct TCentroDeCosto {
    int ClaveCentroDeCosto = 0;
    QString DescripcionCentroDeCosto;
    QString DescripcionCorta;
    QString CuentaContable;
};

struct TCalendario {
    int ClaveCalendario = 0;
    QString DescripcionCalendario;
};

// How a look-up reports a key it does not find.
enum class AvisoDeClave { Mostrar, Callar };

// What every window gets from the program instead of the main window: the
// session with its connection, the shared services and the way to open
// another option. The main window is one; tests use another over a fixture
// database.
class ContextoDeVentana {
public:
    virtual ~ContextoDeVentana() = default;

    Sesion& sesion() { return sesion_; }
    const Sesion& sesion() const { return sesion_; }
    const Conexion& conexion() const { return sesion_.cx; }
    TVMDiccionario& diccionario() { return diccionario_; }

    // The user's right on an option, by its menu item name.
    virtual TAcceso TraeAcceso(const QString& menu) const = 0;
    // "Usted no tiene derechos para esta opción".
    void SinAcceso();

    // One `Bitacora` row when the company's activity log is on.
    void RegistraBitacora(const QString& referencia);
    // The server's current timestamp (this computer's clock, with a message,
    // when the server cannot say).
    QDateTime FechaServidor();
    // The weekly, fortnightly or monthly pay period that contains `fecha`,
    // into the session.
    virtual void CalculaPeriodos(const QDateTime& fecha) = 0;

    // Look-ups by key. Key 0 finds nothing and says nothing; another missing
    // key shows "La clave del … no ha sido registrada" unless told to keep quiet.
    bool TraeDepartamento(int clave, TDepartamento& r, AvisoDeClave aviso = AvisoDeClave::Mostrar);
    bool TraePuesto(int clave, TPuesto& r, AvisoDeClave aviso = AvisoDeClave::Mostrar);
    bool TraeSucursal(int clave, TSucursal& r, AvisoDeClave aviso = AvisoDeClave::Mostrar);
    bool TraeCentroDeCosto(int clave, TCentroDeCosto& r, AvisoDeClave aviso = AvisoDeClave::Mostrar);
    // The attendance calendar of the payroll windows: "La clave … no ha sido
    // registrada" for a missing key.
    bool TraeCalendario(int clave, TCalendario& r, AvisoDeClave aviso = AvisoDeClave::Mostrar);

    // Whether an incident may be applied to an employee on a date under the
    // limits and rules of its catalogue row; a refusal has shown its message.
    // Database errors of a rule reach the caller as ErrorBD.
    bool ChecaReglasIncidencia(int incidencia, int empleado, const QDate& fecha);

    // Opens a catalogue's selection dialog in the caller's mode (below
    // `boton`, or centred on its window): a pick hands the chosen row to
    // `entrega`. True when a row was delivered.
    bool Selecciona(MiembroDeSeleccion miembro, const QString& modo, const EntregaDeSeleccion& entrega,
                    QWidget* boton = nullptr, bool centrado = false);

    // The punch server's user of an employee (`ASUsuarios`, read by the
    // time clocks), each call in a transaction of its own.
    bool ExisteASUsuario(int id);
    // Its name; empty when there is no row.
    QString TraeNombreTerminal(int id);
    // Updates the row, or inserts it: the name cut to 100 characters, the
    // department, and `Foto1` from the file when the path names one (the
    // column is left alone otherwise). Throws ErrorBD.
    void ActualizaASUsuario(int id, const QString& nombre, const QString& archivoFoto, int claveDepartamento);

    // Reloads the dictionary from the database.
    void TraeDiccionario();

    // Opens an option as its menu item does and gives the window it opened
    // or brought forward (null for a modal one, or when refused).
    virtual QWidget* abreOpcion(int numero) = 0;

    // Opens the help page of a topic ("Catálogo de Departamentos").
    virtual void Ayuda(const QString& tema);

    // The window that owns messages and dialogs (may be null).
    virtual QWidget* ventanaPrincipal() { return nullptr; }

protected:
    Sesion sesion_;
    TVMDiccionario diccionario_;
};

// Guards a window's "btnNuevo", "btnGuardar" and "btnSuprimir" (the letters
// N, G, S of `letras`) by the user's right: a button the right lacks only
// says "Usted no tiene derechos para esta opción" when clicked.
void aplicaDerechosABotones(ContextoDeVentana& ctx, QWidget& ventana, const QString& letras, const TAcceso& acceso);

// A window that shows one record by its key: the detail jump of the list
// windows and `chelvo-admin captura --clave`. A date key is "AAAA-MM-DD".
class VentanaConClave {
public:
    virtual ~VentanaConClave() = default;
    virtual void muestraClave(const QString& clave) = 0;
};

// The check behind ContextoDeVentana::ChecaReglasIncidencia, registered by
// the folder that keeps the incident catalogue.
using ChecadorDeReglas = std::function<bool(ContextoDeVentana&, int incidencia, int empleado, const QDate& fecha)>;
void registraChecadorDeReglas(ChecadorDeReglas checador);

// Builds the window of one option; each window folder registers its own.
using FabricaDeVentana = std::function<QWidget*(ContextoDeVentana&)>;
void registraVentana(int opcion, FabricaDeVentana fabrica);
// The registered builder of an option; empty when none.
FabricaDeVentana fabricaDeVentana(int opcion);

// The help page of a topic in the program folder's docs/ (index.html when
// the topic has none).
QString paginaDeAyuda(const QString& directorioPrograma, const QString& tema);
