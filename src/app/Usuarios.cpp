/*
 * Manages program users, both as database login accounts and as rows of the `Usuarios` table, and
 * provides the TfrmUsuarios window that edits them. The window loads a row with TraeUsuario,
 * gathers the fields with datos(), and passes them to GuardaUsuario or SuprimeUsuario. Those
 * functions check the rights, validate the input, change the account (the embedded password table
 * or the server's services, chosen by whether a server name is set), grant privileges, and only
 * then write the `Usuarios` row in its own transaction. The window's shared state is the loaded
 * login in loginCargado_, its access string in accesos_, and the department and project keys.
 * Those keys hold a value only after a lookup succeeds.
 */
#include "app/Usuarios.h"

#include "app/Accesos.h"
#include "db/Consulta.h"
#include "db/Servicios.h"
#include "schema/Asistente.h"
#include "schema/ClavesDeUsuario.h"
#include "schema/Permisos.h"
#include "ui/Mensaje.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kAceptar = QStringLiteral("Aceptar");
// The database's error message is appended after this prefix in every failure notice of this file.
const QString kErrorAlActualizar = QStringLiteral("Error al actualizar los datos.\r\r");

// Every notice from the free functions has a single Aceptar button and is parented to the main
// window, not to the users window.
void aviso(ContextoDeVentana& ctx, TipoMensaje tipo, const QString& texto)
{
    Mensaje(tipo, texto, {kAceptar}, ctx.ventanaPrincipal());
}

// Accepts only ASCII letters, so "Ana1" and "José" both fail. An empty string returns true, so
// emptiness must be checked before calling this.
bool soloLetras(const QString& s)
{
    for (const QChar c : s)
        if (!((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')))
            return false;
    return true;
}

// The match ignores case because both sides are uppercased: "ana" finds a row stored as "ANA".
bool existeEnUsuarios(const Conexion& cx, const QString& login)
{
    Transaccion tr(cx, ModoTransaccion::SoloLectura);
    Consulta q(tr, QStringLiteral("Select 1 From Usuarios Where Upper(Login) = :Login"));
    q.param(QStringLiteral("Login"), login.toUpper());
    return q.primera().has_value();
}

// An empty or all-blank server name in the session means an embedded database. This decides
// whether passwords go to the local key table or through the server's services.
bool embebida(const ContextoDeVentana& ctx)
{
    return ctx.sesion().ServidorActual.trimmed().isEmpty();
}

// A new services object is built on each call from the current session's server, user and
// password.
std::unique_ptr<Servicios> servicios(const ContextoDeVentana& ctx)
{
    const Sesion& s = ctx.sesion();
    return std::make_unique<Servicios>(s.ServidorActual, s.UsuarioActual, s.ClaveActual);
}

// SYSDBA always passes. Other logins need the `mnuUsuarios` access: its Suprimir flag for
// deletion, its Guardar flag for saving. On refusal the context's SinAcceso notice is shown and
// false is returned.
bool puedeEscribir(ContextoDeVentana& ctx, bool suprimir)
{
    const TAcceso a = ctx.TraeAcceso(QStringLiteral("mnuUsuarios"));
    if (ctx.sesion().esSysdba() || (suprimir ? a.Suprimir : a.Guardar))
        return true;
    ctx.SinAcceso();
    return false;
}

// Every procedure of the engine, to one login: nothing goes to PUBLIC.
void concedeProcedimientos(const Conexion& cx, const QString& login, bool conOpcion)
{
    // The names are read in a read-only transaction that ends before any grant is issued. System
    // procedures are excluded by the flag test, and Trim strips the padding of the names.
    QStringList nombres;
    {
        Transaccion tr(cx, ModoTransaccion::SoloLectura);
        for (const Fila& f : Consulta(tr, QStringLiteral("Select Trim(Rdb$Procedure_Name) From Rdb$Procedures "
                                                          "Where Coalesce(Rdb$System_Flag, 0) = 0 "
                                                          "Order By Rdb$Procedure_Name"))
                                 .filas())
            nombres << f[0].toString();
    }
    // All the EXECUTE grants go into one transaction with a single commit, so an error on any
    // procedure throws before the commit.
    Transaccion tr(cx);
    for (const QString& p : nombres)
        Consulta(tr, sqlConcesion({QStringLiteral("EXECUTE"), p, Concesion::Objeto::Procedimiento}, login, conOpcion),
                 Consulta::SinParametros)
            .ejecuta();
    tr.commit();
}

void concede(const Conexion& cx, const QString& login, int nivel)
{
    // Administrators (level 1) receive every grant with the option to pass it on; normal users
    // receive it without.
    const bool conOpcion = nivel == 1;
    {
        // A login that was an administrator must not keep his write on
        // `Usuarios` (nor the right to pass grants on) as a normal user.
        Transaccion tr(cx);
        Consulta(tr, QStringLiteral("Revoke All On Usuarios From %1").arg(login), Consulta::SinParametros).ejecuta();
        tr.commit();
    }
    // Each grant commits in its own transaction, so grants made before a failing one stay in place
    // when the error propagates.
    for (const Concesion& c : concesionesDeUsuario(nivel)) {
        Transaccion tr(cx);
        Consulta(tr, sqlConcesion(c, login, conOpcion), Consulta::SinParametros).ejecuta();
        tr.commit();
    }
    concedeProcedimientos(cx, login, conOpcion);
}

} // namespace

// Returns an empty string when the data is acceptable, otherwise the first failing message in this
// order: missing login, blank password, mismatched repetition, non-letters, reserved name, more
// than 20 characters. For example, " ab1 " trims to "ab1" and stops at the letters check.
QString validaUsuario(const DatosDeUsuario& d)
{
    const QString login = d.login.trimmed();
    if (login.isEmpty())
        return kFaltaLogin;
    if (d.clave.isEmpty())
        return kClaveEnBlanco;
    if (d.clave != d.repeticion)
        return kErrorEnPassword;
    if (!soloLetras(login))
        return kLoginConSignos;
    if (loginReservado(login))
        return kLoginReservado;
    if (login.size() > 20)
        return kLoginLargo;
    return {};
}

// Works in two phases. First it changes the account and the grants, then it writes the `Usuarios`
// row. A failure in the second phase returns false but leaves the first phase's changes in place.
// accesosCargados is the access string of the user the window loaded, or empty.
bool GuardaUsuario(ContextoDeVentana& ctx, const DatosDeUsuario& d, const QString& accesosCargados)
{
    if (!puedeEscribir(ctx, false))
        return false;
    if (const QString problema = validaUsuario(d); !problema.isEmpty()) {
        // The message's first letter picks the notice type: texts beginning with 'E' are shown as
        // errors, all others as warnings.
        aviso(ctx, problema.startsWith(u'E') ? TipoMensaje::Error : TipoMensaje::Advertencia, problema);
        return false;
    }
    const QString login = d.login.trimmed();
    const Conexion& cx = ctx.conexion();
    bool enTabla = false;
    try {
        // Read before the account is touched. It decides between update and insert and sets the
        // wording of the log entry.
        enTabla = existeEnUsuarios(cx, login);
        if (embebida(ctx)) {
            guardaClaveDeUsuario(cx, login, d.clave);
        } else {
            auto svc = servicios(ctx);
            UsuarioServidor u{login, d.clave, d.nombre, d.paterno, d.materno, false};
            // On a server, an existing account is modified and a missing one is added, so saving
            // works for logins that exist only in the table or only on the server.
            if (svc->usuario(login))
                svc->modificaUsuario(u);
            else
                svc->agregaUsuario(u);
        }
        if (login.toUpper() != u"SYSDBA")
            concede(cx, login, d.nivel);
    } catch (const ErrorBD& e) {
        aviso(ctx, TipoMensaje::Error, kErrorAlActualizar + e.mensaje());
        return false;
    }
    try {
        Transaccion tr(cx);
        // The loaded string is used only for an existing row. Otherwise the default for the level
        // applies: a new level 1 user gets AccesosAdministrador(). For an existing row with no
        // loaded string the value is computed but not bound, because that update omits the column.
        const QString accesos = enTabla && !accesosCargados.isEmpty()
                                    ? accesosCargados
                                    : (d.nivel == 1 ? AccesosAdministrador() : AccesosNormal());
        if (enTabla) {
            // An existing user keeps the string he has unless the window loaded one.
            Consulta q(tr, accesosCargados.isEmpty()
                               ? QStringLiteral("Update Usuarios Set Nombre = :Nombre, Nivel = :Nivel, ApellidoPaterno = :Paterno, "
                                                "ApellidoMaterno = :Materno, FechaUltimoAcceso = Current_Timestamp, "
                                                "ClaveDepartamento = :Departamento, ClaveProyecto = :Proyecto "
                                                "Where Upper(Login) = :Clave")
                               : QStringLiteral("Update Usuarios Set Nombre = :Nombre, Nivel = :Nivel, ApellidoPaterno = :Paterno, "
                                                "ApellidoMaterno = :Materno, Accesos = :Accesos, "
                                                "FechaUltimoAcceso = Current_Timestamp, ClaveDepartamento = :Departamento, "
                                                "ClaveProyecto = :Proyecto Where Upper(Login) = :Clave"));
            q.param(QStringLiteral("Clave"), login.toUpper());
            // The `Accesos` parameter exists only in the second statement, so it is bound only
            // when that statement was chosen.
            if (!accesosCargados.isEmpty())
                q.param(QStringLiteral("Accesos"), accesos);
            q.param(QStringLiteral("Nombre"), d.nombre)
                .param(QStringLiteral("Nivel"), d.nivel)
                .param(QStringLiteral("Paterno"), d.paterno)
                .param(QStringLiteral("Materno"), d.materno)
                .param(QStringLiteral("Departamento"), d.departamento)
                .param(QStringLiteral("Proyecto"), d.proyecto)
                .ejecuta();
        } else {
            // Unlike the update, the insert does not set FechaUltimoAcceso.
            Consulta q(tr, QStringLiteral("Insert Into Usuarios (Login, Nivel, Nombre, ApellidoPaterno, ApellidoMaterno, "
                                          "Accesos, ClaveDepartamento, ClaveProyecto) Values (:Login, :Nivel, :Nombre, "
                                          ":Paterno, :Materno, :Accesos, :Departamento, :Proyecto)"));
            q.param(QStringLiteral("Login"), login)
                .param(QStringLiteral("Accesos"), accesos)
                .param(QStringLiteral("Nombre"), d.nombre)
                .param(QStringLiteral("Nivel"), d.nivel)
                .param(QStringLiteral("Paterno"), d.paterno)
                .param(QStringLiteral("Materno"), d.materno)
                .param(QStringLiteral("Departamento"), d.departamento)
                .param(QStringLiteral("Proyecto"), d.proyecto)
                .ejecuta();
        }
        tr.commit();
    } catch (const ErrorBD& e) {
        aviso(ctx, TipoMensaje::Error, kErrorAlActualizar + e.mensaje());
        return false;
    }
    // The success notice and the log entry come only after both phases have committed.
    aviso(ctx, TipoMensaje::Informacion, kTransaccionCompletada);
    ctx.RegistraBitacora((enTabla ? QStringLiteral("Usuarios: Modificó: ") : QStringLiteral("Usuarios: Añadió: ")) + login);
    return true;
}

// Steps run in this order: rights, empty login, reserved name, confirmation, account removal, row
// removal. If the account step fails, the row is left untouched.
bool SuprimeUsuario(ContextoDeVentana& ctx, const QString& loginDado)
{
    if (!puedeEscribir(ctx, true))
        return false;
    const QString login = loginDado.trimmed();
    if (login.isEmpty()) {
        aviso(ctx, TipoMensaje::Advertencia, kSeleccioneUnUsuario);
        return false;
    }
    // SYSDBA and the other reserved names are never program users: deleting
    // one would take the server's (or the embedded file's) administrator away.
    if (loginReservado(login)) {
        aviso(ctx, TipoMensaje::Error, kLoginReservado);
        return false;
    }
    // Any answer other than "Si", including closing the dialog, cancels without changes.
    if (Mensaje(TipoMensaje::Confirmacion, QStringLiteral("¿Esta seguro de suprimir este registro?"),
                {QStringLiteral("Si"), QStringLiteral("No")}, ctx.ventanaPrincipal()) != u"Si")
        return false;
    const Conexion& cx = ctx.conexion();
    try {
        if (embebida(ctx)) {
            suprimeClaveDeUsuario(cx, login);
        } else {
            auto svc = servicios(ctx);
            // On a server, a login without an account is skipped rather than treated as an error,
            // so a row whose account is already gone can still be removed.
            if (svc->usuario(login))
                svc->suprimeUsuario(login);
        }
    } catch (const ErrorBD& e) {
        aviso(ctx, TipoMensaje::Error, kErrorAlActualizar + e.mensaje());
        return false;
    }
    try {
        // With no row to delete the call counts as success, but shows no notice and writes no log
        // entry.
        if (!existeEnUsuarios(cx, login))
            return true;
        Transaccion tr(cx);
        Consulta q(tr, QStringLiteral("Delete From Usuarios Where Upper(Login) = :Login"));
        q.param(QStringLiteral("Login"), login.toUpper()).ejecuta();
        tr.commit();
    } catch (const ErrorBD& e) {
        aviso(ctx, TipoMensaje::Error, kErrorAlActualizar + e.mensaje());
        return false;
    }
    aviso(ctx, TipoMensaje::Informacion, kUsuarioSuprimido);
    ctx.RegistraBitacora(QStringLiteral("Usuarios: Suprimió: ") + login);
    return true;
}

// ---------------------------------------------------------------- window

TfrmUsuarios::TfrmUsuarios(ContextoDeVentana& ctx, QWidget* padre) : QWidget(padre), ctx_(ctx)
{
    setObjectName(QStringLiteral("TfrmUsuarios"));
    auto* l = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    login_ = new QLineEdit;
    login_->setObjectName(QStringLiteral("edLogin"));
    // Matches the 20-character limit that validaUsuario enforces.
    login_->setMaxLength(20);
    // Shows the login of the user currently loaded. datos() falls back to it and Suprimir deletes
    // only this login.
    loginCargado_ = new QLabel;
    loginCargado_->setObjectName(QStringLiteral("lblLogin"));
    auto* busca = new QPushButton(QStringLiteral("..."));
    busca->setObjectName(QStringLiteral("btnSeleccionar"));
    busca->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    auto* filaLogin = new QHBoxLayout;
    filaLogin->addWidget(login_);
    filaLogin->addWidget(busca);
    filaLogin->addWidget(loginCargado_, 1);
    form->addRow(QStringLiteral("Login"), filaLogin);
    clave_ = new QLineEdit;
    clave_->setObjectName(QStringLiteral("edPassword"));
    clave_->setEchoMode(QLineEdit::Password);
    repeticion_ = new QLineEdit;
    repeticion_->setObjectName(QStringLiteral("edPassword2"));
    repeticion_->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Password"), clave_);
    form->addRow(QStringLiteral("Confirmar Password"), repeticion_);
    nombre_ = new QLineEdit;
    nombre_->setMaxLength(30);
    paterno_ = new QLineEdit;
    paterno_->setMaxLength(20);
    materno_ = new QLineEdit;
    materno_->setMaxLength(20);
    form->addRow(QStringLiteral("Nombre"), nombre_);
    form->addRow(QStringLiteral("Apellido Paterno"), paterno_);
    form->addRow(QStringLiteral("Apellido Materno"), materno_);
    nivel_ = new QComboBox;
    nivel_->setObjectName(QStringLiteral("cbNivel"));
    nivel_->addItems({QStringLiteral("Normal"), QStringLiteral("Administrador")});
    form->addRow(QStringLiteral("Nivel"), nivel_);

    // Builds a key row: a numeric edit limited to 0–999999, a search button, a label for the
    // confirmed key and one for its description. The validator is parented to the edit so it is
    // destroyed with it.
    auto filaClave = [&](QLineEdit*& ed, QPushButton*& btn, QLabel*& clave, QLabel*& texto, const char* nombre) {
        ed = new QLineEdit;
        ed->setObjectName(QString::fromLatin1(nombre));
        ed->setValidator(new QIntValidator(0, 999999, ed));
        ed->setMaximumWidth(80);
        btn = new QPushButton(QStringLiteral("..."));
        clave = new QLabel;
        texto = new QLabel;
        auto* h = new QHBoxLayout;
        h->addWidget(ed);
        h->addWidget(btn);
        h->addWidget(clave);
        h->addWidget(texto, 1);
        return h;
    };
    form->addRow(QStringLiteral("Acceso solo al Departamento:"),
                 filaClave(departamento_, buscaDepartamento_, lblClaveDepartamento_, lblDepartamento_, "edDepartamento"));
    form->addRow(QStringLiteral("Acceso solo al Proyecto:"),
                 filaClave(proyecto_, buscaProyecto_, lblClaveProyecto_, lblProyecto_, "edProyecto"));
    l->addLayout(form);
    l->addStretch();

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    nuevo_ = new QPushButton(QStringLiteral("Nuevo"));
    nuevo_->setObjectName(QStringLiteral("btnNuevo"));
    guardar_ = new QPushButton(QStringLiteral("Guardar"));
    guardar_->setObjectName(QStringLiteral("btnGuardar"));
    suprimir_ = new QPushButton(QStringLiteral("Suprimir"));
    suprimir_->setObjectName(QStringLiteral("btnSuprimir"));
    for (QPushButton* b : {nuevo_, guardar_, suprimir_})
        botones->addWidget(b);
    l->addLayout(botones);
    connect(nuevo_, &QPushButton::clicked, this, &TfrmUsuarios::Nuevo);
    connect(guardar_, &QPushButton::clicked, this, &TfrmUsuarios::Guardar);
    connect(suprimir_, &QPushButton::clicked, this, &TfrmUsuarios::Suprimir);
    nuevo_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
    guardar_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    suprimir_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));

    setContextMenuPolicy(Qt::ActionsContextMenu);
    accionModificar_ = new QAction(QStringLiteral("Modificar"), this);
    accionModificar_->setCheckable(true);
    accionModificar_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    // Ctrl+A toggles edit mode only while the focus is inside this window.
    accionModificar_->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(accionModificar_);
    connect(accionModificar_, &QAction::toggled, this, &TfrmUsuarios::ponModificar);

    // Enter reads the login typed, or again the one loaded when none is typed
    // (loading empties the login edit).
    for (QLineEdit* e : {login_, clave_, repeticion_, nombre_, paterno_, materno_})
        connect(e, &QLineEdit::returnPressed, this, [this] { TraeUsuario(datos().login); });
    connect(departamento_, &QLineEdit::returnPressed, this, &TfrmUsuarios::TraeDepartamento);
    connect(proyecto_, &QLineEdit::returnPressed, this, &TfrmUsuarios::TraeProyecto);
    // The chosen row's Login is loaded exactly as if it had been typed.
    connect(busca, &QPushButton::clicked, this, [this, busca] {
        ctx_.Selecciona(MiembroDeSeleccion::Usuarios, QStringLiteral("Usuarios"),
                        [this](const Fila& f) { TraeUsuario(f["Login"].toString()); }, busca);
    });
    connect(buscaDepartamento_, &QPushButton::clicked, this, [this] {
        ctx_.Selecciona(MiembroDeSeleccion::Departamentos, QStringLiteral("Usuarios"), [this](const Fila& f) {
            departamento_->setText(f["ClaveDepartamento"].toString());
            TraeDepartamento();
        }, buscaDepartamento_);
    });
    connect(buscaProyecto_, &QPushButton::clicked, this, [this] {
        ctx_.Selecciona(MiembroDeSeleccion::Proyectos, QStringLiteral("Usuarios"), [this](const Fila& f) {
            proyecto_->setText(f["ClaveProyecto"].toString());
            TraeProyecto();
        }, buscaProyecto_);
    });
    // The window starts read-only, with the action buttons hidden.
    ponModificar(false);
}

// setChecked is called only when the state differs, so a call coming from the action's own toggled
// signal does not set it again. The login edit and its search button are never disabled, so
// lookups work in both modes.
void TfrmUsuarios::ponModificar(bool activo)
{
    modificar_ = activo;
    if (accionModificar_->isChecked() != activo)
        accionModificar_->setChecked(activo);
    for (QWidget* w : std::initializer_list<QWidget*>{clave_, repeticion_, nombre_, paterno_, materno_, nivel_,
                                                      departamento_, proyecto_})
        w->setEnabled(activo);
    for (QPushButton* b : {nuevo_, guardar_, suprimir_, buscaDepartamento_, buscaProyecto_}) {
        b->setVisible(activo);
        b->setEnabled(activo);
    }
}

// Also resets accesos_ and both keys, so saving after Nuevo sends no loaded access string and
// level Normal.
void TfrmUsuarios::limpia()
{
    for (QLineEdit* e : {login_, clave_, repeticion_, nombre_, paterno_, materno_, departamento_, proyecto_})
        e->clear();
    for (QLabel* lb : {loginCargado_, lblClaveDepartamento_, lblDepartamento_, lblClaveProyecto_, lblProyecto_})
        lb->clear();
    nivel_->setCurrentIndex(0);
    accesos_.clear();
    claveDepartamento_ = 0;
    claveProyecto_ = 0;
}

void TfrmUsuarios::Nuevo()
{
    limpia();
    login_->setFocus();
}

// Returns false and empties the form, typed login included, when no row matches or the query
// fails. On success limpia() empties the login edit, so the login then lives only in
// loginCargado_. A Nivel other than 1 shows as Normal.
bool TfrmUsuarios::TraeUsuario(const QString& loginDado)
{
    const QString login = loginDado.trimmed();
    try {
        Transaccion tr(ctx_.conexion(), ModoTransaccion::SoloLectura);
        Consulta q(tr, QStringLiteral("Select * From Usuarios Where Upper(Login) = :Login"));
        q.param(QStringLiteral("Login"), login.toUpper());
        const auto f = q.primera();
        if (!f) {
            limpia();
            Mensaje(TipoMensaje::Informacion, kLoginNoRegistrado, {kAceptar}, this);
            return false;
        }
        limpia();
        loginCargado_->setText((*f)["Login"].toString().trimmed());
        nombre_->setText((*f)["Nombre"].toString());
        paterno_->setText((*f)["ApellidoPaterno"].toString());
        materno_->setText((*f)["ApellidoMaterno"].toString());
        nivel_->setCurrentIndex((*f)["Nivel"].toInt() == 1 ? 1 : 0);
        accesos_ = (*f)["Accesos"].toString();
        const int dep = (*f)["ClaveDepartamento"].toInt();
        const int pro = (*f)["ClaveProyecto"].toInt();
        // Commits before the department and project lookups, which open their own transactions. A
        // key of 0 or less means no restriction and is not looked up.
        tr.commit();
        if (dep > 0) {
            departamento_->setText(QString::number(dep));
            TraeDepartamento();
        }
        if (pro > 0) {
            proyecto_->setText(QString::number(pro));
            TraeProyecto();
        }
        return true;
    } catch (const ErrorBD& e) {
        Mensaje(TipoMensaje::Error, QStringLiteral("Error: ") + e.mensaje(), {kAceptar}, this);
        return false;
    }
}

void TfrmUsuarios::TraeDepartamento()
{
    // Non-numeric text converts to 0 and is rejected as a zero key.
    const int clave = departamento_->text().trimmed().toInt();
    lblClaveDepartamento_->clear();
    lblDepartamento_->clear();
    // Clearing the key first means a failed lookup leaves 0, and datos() then sends no department.
    claveDepartamento_ = 0;
    if (clave == 0) {
        Mensaje(TipoMensaje::Advertencia, QStringLiteral("La clave no puede ser cero"), {kAceptar}, this);
        return;
    }
    TDepartamento d;
    // Passes AvisoDeClave::Callar and shows this window's own warning when the key is not found.
    if (!ctx_.TraeDepartamento(clave, d, AvisoDeClave::Callar)) {
        Mensaje(TipoMensaje::Advertencia, QStringLiteral("Esta clave no ha sido registrada"), {kAceptar}, this);
        return;
    }
    claveDepartamento_ = clave;
    lblClaveDepartamento_->setText(QString::number(clave));
    lblDepartamento_->setText(d.DescripcionDepartamento);
}

void TfrmUsuarios::TraeProyecto()
{
    const QString texto = proyecto_->text().trimmed();
    const int clave = texto.toInt();
    lblClaveProyecto_->clear();
    lblProyecto_->clear();
    // As with departments, a failed lookup or a database error leaves the key at 0.
    claveProyecto_ = 0;
    if (clave == 0) {
        Mensaje(TipoMensaje::Advertencia, QStringLiteral("La clave no puede ser cero"), {kAceptar}, this);
        return;
    }
    try {
        Transaccion tr(ctx_.conexion(), ModoTransaccion::SoloLectura);
        Consulta q(tr, QStringLiteral("Select DescripcionProyecto From Proyectos Where ClaveProyecto = :Clave"));
        q.param(QStringLiteral("Clave"), clave);
        const auto f = q.primera();
        if (!f) {
            Mensaje(TipoMensaje::Advertencia, QStringLiteral("La clave del proyecto ") + texto +
                                                  QStringLiteral(" no ha sido registrada"), {kAceptar}, this);
            return;
        }
        claveProyecto_ = clave;
        lblClaveProyecto_->setText(QString::number(clave));
        lblProyecto_->setText((*f)[0].toString());
    } catch (const ErrorBD& e) {
        Mensaje(TipoMensaje::Error, QStringLiteral("Error: ") + e.mensaje(), {kAceptar}, this);
    }
}

// A typed login takes priority. With the edit blank, the loaded one is used: loaded "ANA" with an
// empty edit gives "ANA", while a typed "luis" gives "luis". Department and project come from the
// confirmed keys, not from the edit text, so a key typed without Enter keeps the previous value.
DatosDeUsuario TfrmUsuarios::datos() const
{
    DatosDeUsuario d;
    d.login = login_->text().trimmed().isEmpty() ? loginCargado_->text() : login_->text();
    d.login = d.login.trimmed();
    d.clave = clave_->text();
    d.repeticion = repeticion_->text();
    d.nombre = nombre_->text();
    d.paterno = paterno_->text();
    d.materno = materno_->text();
    d.nivel = nivel_->currentIndex() == 1 ? 1 : 0;
    d.departamento = claveDepartamento_;
    d.proyecto = claveProyecto_;
    return d;
}

// For a different login the access string is sent empty. GuardaUsuario then keeps an existing
// row's string or gives a new user the default for the level. After a successful save the
// passwords are cleared and the user is reloaded from the table.
void TfrmUsuarios::Guardar()
{
    const DatosDeUsuario d = datos();
    // The kept string belongs to the loaded user only.
    const bool esElCargado = d.login.compare(loginCargado_->text().trimmed(), Qt::CaseInsensitive) == 0;
    if (GuardaUsuario(ctx_, d, esElCargado ? accesos_ : QString())) {
        clave_->clear();
        repeticion_->clear();
        TraeUsuario(d.login);
    }
}

// Only the loaded login is deleted. With nothing loaded the empty label leads to the "select a
// user" warning.
void TfrmUsuarios::Suprimir()
{
    if (SuprimeUsuario(ctx_, loginCargado_->text()))
        limpia();
}
