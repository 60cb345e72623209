/*
 * Provides ContextoDeVentana's services to the windows: catalogue records by key, the activity
 * log, the server's clock, the data dictionary and the rows of ASUsuarios. It also keeps
 * process-wide registries. Window factories are kept by menu option. One rule checker and one
 * catalogue selector must be registered before ChecaReglasIncidencia or Selecciona is called;
 * otherwise those calls throw. Most readers open a short transaction on the session's connection,
 * show a database error as a message and return an empty or false result; ActualizaASUsuario lets
 * its errors reach the caller instead.
 */
#include "ui/ContextoDeVentana.h"

#include "db/Consulta.h"
#include "platform/Rutas.h"
#include "ui/Mensaje.h"

#include <QAbstractButton>
#include <QFile>
#include <QFileInfo>
#include <tuple>
#include <map>

namespace {

const QString kAceptar = QStringLiteral("Aceptar");

// A function-local static, so the map exists on first use whenever registration runs.
std::map<int, FabricaDeVentana>& fabricas()
{
    static std::map<int, FabricaDeVentana> f;
    return f;
}

// Reads the one row of `tabla` whose key column equals the key; an unknown
// key leaves the record cleared.
template <class R, class F>
bool traePorClave(ContextoDeVentana& ctx, const QString& tabla, const QString& columna, int clave, R& r,
                  const QString& mensaje, AvisoDeClave aviso, F llena)
{
    // The record is cleared first, so every false return leaves it default-constructed.
    r = R();
    // Key 0 means no key: no query runs and no message is shown.
    if (clave == 0)
        return false;
    try {
        Transaccion tr(ctx.conexion(), ModoTransaccion::SoloLectura);
        // Table and column are inserted as text and only the key is bound; every caller here
        // passes fixed names.
        Consulta q(tr, QStringLiteral("Select * From %1 Where %2 = :Clave").arg(tabla, columna));
        q.param(QStringLiteral("Clave"), clave);
        // Only the first row is used.
        if (auto f = q.primera()) {
            llena(*f, r);
            return true;
        }
    } catch (const ErrorBD& e) {
        // A database error shows its own message and skips the not-registered notice.
        Mensaje(TipoMensaje::Error, QStringLiteral("Error: ") + e.mensaje(), {kAceptar}, ctx.ventanaPrincipal());
        return false;
    }
    // Reached only when no row matched.
    if (aviso == AvisoDeClave::Mostrar)
        Mensaje(TipoMensaje::Informacion, mensaje.arg(clave), {kAceptar}, ctx.ventanaPrincipal());
    return false;
}

} // namespace

void aplicaDerechosABotones(ContextoDeVentana& ctx, QWidget& ventana, const QString& letras, const TAcceso& acceso)
{
    // The letters N, G and S in letras tell which of these three buttons the window has.
    const std::tuple<QChar, const char*, bool> botones[] = {
        {u'N', "btnNuevo", acceso.Nuevo}, {u'G', "btnGuardar", acceso.Guardar}, {u'S', "btnSuprimir", acceso.Suprimir}};
    for (const auto& [letra, nombre, permitido] : botones) {
        // Buttons whose letter is absent, or whose right is granted, are left alone.
        if (!letras.contains(letra) || permitido)
            continue;
        auto* b = ventana.findChild<QAbstractButton*>(QString::fromLatin1(nombre));
        // The property marks buttons already rewired, so a second call does not add a second
        // message handler.
        if (!b || b->property("sinDerechos").toBool())
            continue;
        // The button's own click no longer runs: only the message does.
        b->disconnect(SIGNAL(clicked()));
        b->disconnect(SIGNAL(clicked(bool)));
        // The lambda holds ctx by reference, so the context must outlive the button.
        QObject::connect(b, &QAbstractButton::clicked, b, [&ctx] { ctx.SinAcceso(); });
        b->setProperty("sinDerechos", true);
    }
}

// One checker for the whole process; registering again replaces it.
static ChecadorDeReglas& checadorDeReglas()
{
    static ChecadorDeReglas c;
    return c;
}

void registraChecadorDeReglas(ChecadorDeReglas checador)
{
    checadorDeReglas() = std::move(checador);
}

bool ContextoDeVentana::ChecaReglasIncidencia(int incidencia, int empleado, const QDate& fecha)
{
    const ChecadorDeReglas& c = checadorDeReglas();
    // Throws ErrorBD while no checker is registered, instead of returning.
    if (!c)
        throw ErrorBD(QStringLiteral("La revisión de reglas de incidencias no está disponible"));
    return c(*this, incidencia, empleado, fecha);
}

static SelectorDeCatalogo& selectorDeCatalogo()
{
    static SelectorDeCatalogo s;
    return s;
}

void registraSelectorDeCatalogo(SelectorDeCatalogo selector)
{
    selectorDeCatalogo() = std::move(selector);
}

bool ContextoDeVentana::Selecciona(MiembroDeSeleccion miembro, const QString& modo, const EntregaDeSeleccion& entrega,
                                   QWidget* boton, bool centrado)
{
    const SelectorDeCatalogo& s = selectorDeCatalogo();
    // Like the checker, an unregistered selector throws ErrorBD.
    if (!s)
        throw ErrorBD(QStringLiteral("Los diálogos de selección no están disponibles"));
    return s(*this, miembro, modo, entrega, boton, centrado);
}

void registraVentana(int opcion, FabricaDeVentana fabrica)
{
    // Registering an option again replaces its factory.
    fabricas()[opcion] = std::move(fabrica);
}

FabricaDeVentana fabricaDeVentana(int opcion)
{
    const auto it = fabricas().find(opcion);
    // An unknown option yields an empty factory, which callers must test before calling it.
    return it == fabricas().end() ? FabricaDeVentana() : it->second;
}

QString paginaDeAyuda(const QString& directorioPrograma, const QString& tema)
{
    // "docs/" is appended directly, so directorioPrograma must end with a separator. A missing
    // topic page falls back to index.html, which is not checked for existence.
    const QString docs = directorioPrograma + QStringLiteral("docs/");
    const QString pagina = docs + tema + QStringLiteral(".html");
    return QFileInfo::exists(pagina) ? pagina : docs + QStringLiteral("index.html");
}

void ContextoDeVentana::SinAcceso()
{
    Mensaje(TipoMensaje::Informacion, kSinAcceso, {kAceptar}, ventanaPrincipal());
}

void ContextoDeVentana::Ayuda(const QString& tema)
{
    AbrirArchivo(paginaDeAyuda(sesion_.DirectorioPrograma, tema));
}

void ContextoDeVentana::RegistraBitacora(const QString& referencia)
{
    // Nothing is logged while the log is off or the connection is closed.
    if (!sesion_.BitacoraActiva || !sesion_.cx.activa())
        return;
    try {
        Transaccion tr(sesion_.cx);
        // The key comes from the NumBitacora generator; Opcion and SubOpcion are always 0 here.
        Consulta q(tr, QStringLiteral("Insert Into Bitacora (NumBitacora, UserName, Fecha, Referencia, Opcion, SubOpcion) "
                                      "Values (Gen_Id(NumBitacora, 1), :UserName, Current_Timestamp, :Referencia, 0, 0)"));
        // The user name is cut to 20 characters and the reference to 80 before binding.
        q.param(QStringLiteral("UserName"), sesion_.UsuarioActual.left(20))
            .param(QStringLiteral("Referencia"), referencia.left(80));
        q.ejecuta();
        // Committed only after the insert succeeds. A failure is shown and not rethrown, so
        // logging never stops the caller.
        tr.commit();
    } catch (const ErrorBD& e) {
        Mensaje(TipoMensaje::Error, QStringLiteral("Error: ") + e.mensaje(), {kAceptar}, ventanaPrincipal());
    }
}

QDateTime ContextoDeVentana::FechaServidor()
{
    try {
        Transaccion tr(sesion_.cx, ModoTransaccion::SoloLectura);
        // Empresa only provides one row to carry the server clock. With several rows only the
        // first is read; with none, the error path below runs.
        Consulta q(tr, QStringLiteral("Select Current_TimeStamp as Hoy From Empresa "));
        if (auto f = q.primera())
            return (*f)[QStringLiteral("Hoy")].toDateTime();
        throw ErrorBD(QStringLiteral("La tabla Empresa está vacía"));
    } catch (const ErrorBD& e) {
        Mensaje(TipoMensaje::Error, QStringLiteral("Error al leer la hora del servidor.\r\r") + e.mensaje(), {kAceptar},
                ventanaPrincipal());
        // On any error the local clock is used, passed through instante with its date and time.
        const QDateTime ahora = QDateTime::currentDateTime();
        return instante(ahora.date(), ahora.time());
    }
}

bool ContextoDeVentana::TraeDepartamento(int clave, TDepartamento& r, AvisoDeClave aviso)
{
    // Each Trae method gives traePorClave its table, key column, not-found message and the lambda
    // that copies the columns into the record.
    return traePorClave(*this, QStringLiteral("Departamentos"), QStringLiteral("ClaveDepartamento"), clave, r,
                        QStringLiteral("La clave del Departamento %1 no ha sido registrada"), aviso,
                        [](const Fila& f, TDepartamento& d) {
                            d.ClaveDepartamento = f["ClaveDepartamento"].toInt();
                            d.DescripcionDepartamento = f["DescripcionDepartamento"].toString();
                            d.DescripcionDepartamentoCorta = f["DescripcionDepartamentoCorta"].toString();
                            d.CuentaContable = f["CuentaContable"].toString();
                            d.ClavePadre = f["ClavePadre"].toInt();
                        });
}

bool ContextoDeVentana::TraePuesto(int clave, TPuesto& r, AvisoDeClave aviso)
{
    return traePorClave(*this, QStringLiteral("Puestos"), QStringLiteral("ClavePuesto"), clave, r,
                        QStringLiteral("La clave del Puesto %1 no ha sido registrada"), aviso,
                        [](const Fila& f, TPuesto& p) {
                            p.ClavePuesto = f["ClavePuesto"].toInt();
                            p.DescripcionPuesto = f["DescripcionPuesto"].toString();
                            p.DescripcionPuestoCorta = f["DescripcionPuestoCorta"].toString();
                            p.SalarioDiario = f["SalarioDiario"].toDecimal();
                        });
}

bool ContextoDeVentana::TraeSucursal(int clave, TSucursal& r, AvisoDeClave aviso)
{
    return traePorClave(*this, QStringLiteral("Sucursales"), QStringLiteral("ClaveSucursal"), clave, r,
                        QStringLiteral("La clave de la Sucursal %1 no ha sido registrada"), aviso,
                        [](const Fila& f, TSucursal& s) {
                            s.ClaveSucursal = f["ClaveSucursal"].toInt();
                            s.DescripcionSucursal = f["DescripcionSucursal"].toString();
                            s.DescripcionSucursalCorta = f["DescripcionSucursalCorta"].toString();
                        });
}

bool ContextoDeVentana::TraeCentroDeCosto(int clave, TCentroDeCosto& r, AvisoDeClave aviso)
{
    return traePorClave(*this, QStringLiteral("CentrosDeCosto"), QStringLiteral("ClaveCentroDeCosto"), clave, r,
                        QStringLiteral("La clave del Centro de Costo %1 no ha sido registrada"), aviso,
                        [](const Fila& f, TCentroDeCosto& c) {
                            c.ClaveCentroDeCosto = f["ClaveCentroDeCosto"].toInt();
                            c.DescripcionCentroDeCosto = f["DescripcionCentroDeCosto"].toString();
                            c.DescripcionCorta = f["DescripcionCorta"].toString();
                            c.CuentaContable = f["CuentaContable"].toString();
                        });
}

bool ContextoDeVentana::TraeCalendario(int clave, TCalendario& r, AvisoDeClave aviso)
{
    // This catalogue's message does not name the catalogue.
    return traePorClave(*this, QStringLiteral("CalendarioMaestro"), QStringLiteral("ClaveCalendario"), clave, r,
                        QStringLiteral("La clave %1 no ha sido registrada"), aviso,
                        [](const Fila& f, TCalendario& c) {
                            c.ClaveCalendario = f["ClaveCalendario"].toInt();
                            c.DescripcionCalendario = f["DescripcionCalendario"].toString();
                        });
}

bool ContextoDeVentana::ExisteASUsuario(int id)
{
    try {
        Transaccion tr(sesion_.cx, ModoTransaccion::SoloLectura);
        // No row and an error both give false.
        Consulta q(tr, QStringLiteral("Select Count(*) AS Existe From ASUsuarios Where ID=:ClaveEmpleado "));
        q.param(QStringLiteral("ClaveEmpleado"), id);
        if (auto f = q.primera())
            return (*f)[0].toInt() > 0;
    } catch (const ErrorBD& e) {
        Mensaje(TipoMensaje::Error, QStringLiteral("Error: ") + e.mensaje(), {kAceptar}, ventanaPrincipal());
    }
    return false;
}

QString ContextoDeVentana::TraeNombreTerminal(int id)
{
    try {
        Transaccion tr(sesion_.cx, ModoTransaccion::SoloLectura);
        // An unknown ID and an error both give an empty name.
        Consulta q(tr, QStringLiteral("Select Nombre From ASUsuarios Where ID=:ClaveEmpleado "));
        q.param(QStringLiteral("ClaveEmpleado"), id);
        if (auto f = q.primera())
            return (*f)[0].toString();
    } catch (const ErrorBD& e) {
        Mensaje(TipoMensaje::Error, QStringLiteral("Error: ") + e.mensaje(), {kAceptar}, ventanaPrincipal());
    }
    return {};
}

void ContextoDeVentana::ActualizaASUsuario(int id, const QString& nombre, const QString& archivoFoto, int claveDepartamento)
{
    QByteArray foto;
    // The photo is read only when the path is non-blank and the file exists. Otherwise the photo
    // column is left out: an update keeps the stored photo, and an insert leaves it unset.
    const bool conFoto = !archivoFoto.trimmed().isEmpty() && QFileInfo::exists(archivoFoto);
    if (conFoto) {
        QFile f(archivoFoto);
        // An unreadable file throws before the transaction opens, so nothing is written.
        if (!f.open(QIODevice::ReadOnly))
            throw ErrorBD(QStringLiteral("No se pudo leer la foto %1: %2").arg(archivoFoto, f.errorString()));
        foto = f.readAll();
    }
    // The existence check and the write share one read-write transaction.
    Transaccion tr(sesion_.cx);
    bool existe = false;
    {
        Consulta q(tr, QStringLiteral("Select Count(*) AS Existe From ASUsuarios Where ID=:ClaveEmpleado "));
        q.param(QStringLiteral("ClaveEmpleado"), id);
        if (auto f = q.primera())
            existe = (*f)[0].toInt() > 0;
    }
    QString sql;
    // The update sets ID to itself, so the row's key is unchanged.
    if (existe)
        sql = conFoto ? QStringLiteral("Update ASUsuarios Set ID = :ID, Nombre = :Nombre, ClaveDepartamento = :ClaveDepartamento, "
                                       "Foto1 = :Foto1 Where ID = :ID")
                      : QStringLiteral("Update ASUsuarios Set ID = :ID, Nombre = :Nombre, ClaveDepartamento = :ClaveDepartamento "
                                       "Where ID = :ID");
    else
        sql = conFoto ? QStringLiteral("Insert Into ASUsuarios (ID, Nombre, ClaveDepartamento, Foto1) "
                                       "Values (:ID, :Nombre, :ClaveDepartamento, :Foto1) ")
                      : QStringLiteral("Insert Into ASUsuarios (ID, Nombre, ClaveDepartamento) "
                                       "Values (:ID, :Nombre, :ClaveDepartamento) ");
    Consulta q(tr, sql);
    // The name is cut to 100 characters.
    q.param(QStringLiteral("ID"), id)
        .param(QStringLiteral("Nombre"), nombre.left(100))
        .param(QStringLiteral("ClaveDepartamento"), claveDepartamento);
    if (conFoto)
        q.param(QStringLiteral("Foto1"), foto);
    q.ejecuta();
    // Errors from the query are not caught here: they reach the caller, and the commit does not
    // run.
    tr.commit();
}

void ContextoDeVentana::TraeDiccionario()
{
    // Cleared first, so a failed read leaves the dictionary empty.
    diccionario_.limpia();
    try {
        Transaccion tr(sesion_.cx, ModoTransaccion::SoloLectura);
        // Distinct rows, ordered by field and then by table.
        Consulta q(tr, QStringLiteral("Select Distinct Campo,Tabla,Titulo,Descripcion,Alineacion From Diccionario "
                                      "Order By Campo,Tabla "));
        q.ejecuta();
        while (q.siguiente()) {
            const Fila& f = q.fila();
            diccionario_.agrega({f["Tabla"].toString(), f["Campo"].toString(), f["Titulo"].toString(),
                                 f["Descripcion"].toString(), f["Alineacion"].toString()});
        }
    } catch (const ErrorBD& e) {
        Mensaje(TipoMensaje::Error, QStringLiteral("Error: ") + e.mensaje(), {kAceptar}, ventanaPrincipal());
        // Returns so that the empty-dictionary message does not also appear after an error.
        return;
    }
    // An empty Diccionario table gets its own message.
    if (diccionario_.size() == 0)
        Mensaje(TipoMensaje::Error, kDiccionarioSuprimido, {kAceptar}, ventanaPrincipal());
}
