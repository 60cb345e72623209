/*
 * Keeps a user's rights as a string of kNumAccesos hex digits, one per entry of the rights table,
 * whose bits stand for Abrir (8), Nuevo (4), Guardar (2) and Suprimir (1). InitAccesos names the
 * entries, PoneAccesos and HexToAcceso decode a string into the table, and AccesosDeTabla with
 * AccesoToStrHex encode it back. TfrmAccesos reads a user's row from Usuarios, shows each named
 * entry as a row of "Si"/"No" cells, and lets the operator toggle them by double click. On save it
 * rebuilds the string from the grid and updates that user's row.
 */
#include "app/Accesos.h"

#include "app/Opciones.h"

namespace {

// Positions listed here are reports. Report rows show only the Acceso cell, and SYSDBA gets no
// extra rights on them in TraeAcceso.
bool esReporte(int k)
{
    return k == 2 || k == 3 || (k >= 8 && k <= 16) || (k >= 20 && k <= 22) || (k >= 31 && k <= 37) ||
           (k >= 44 && k <= 49);
}

} // namespace

// Slots above 55 keep the empty Opcion of a fresh TAcceso, so PoneAccesos, QuitaAccesos,
// llenaRejilla and AccesosDeTabla all skip them. opcion(k) is dereferenced for every k from 1 to
// 55.
void InitAccesos(TablaDeAccesos& tabla)
{
    for (int k = 1; k <= kNumAccesos; ++k) {
        TAcceso& a = tabla[static_cast<size_t>(k - 1)];
        a = TAcceso();
        a.Posicion = k;
    }
    for (int k = 1; k <= 55; ++k) {
        TAcceso& a = tabla[static_cast<size_t>(k - 1)];
        a.Opcion = k == 7 ? opcion(6)->menu : opcion(k)->menu;
        a.EsReporte = esReporte(k);
    }
}

// The length check is made after trimming, and characters past kNumAccesos are ignored. Entry p
// reads character p-1; for example, a string starting "F8" gives entry 1 all four rights and entry
// 2 only Abrir. Entries with no name are left untouched.
bool PoneAccesos(TablaDeAccesos& tabla, const QString& accesos)
{
    const QString s = accesos.trimmed();
    if (s.size() < kNumAccesos)
        return false;
    for (TAcceso& a : tabla) {
        if (a.Opcion.trimmed().isEmpty())
            continue;
        const TAcceso d = HexToAcceso(s[a.Posicion - 1]);
        a.Abrir = d.Abrir;
        a.Nuevo = d.Nuevo;
        a.Guardar = d.Guardar;
        a.Suprimir = d.Suprimir;
    }
    return true;
}

void QuitaAccesos(TablaDeAccesos& tabla)
{
    for (TAcceso& a : tabla) {
        if (a.Opcion.trimmed().isEmpty())
            continue;
        a.Abrir = a.Nuevo = a.Guardar = a.Suprimir = false;
    }
}

// Returns a copy of the first entry whose menu name matches, so the SYSDBA upgrade never changes
// the table itself. Entries with an empty name never match. The user name is trimmed before it is
// compared with SYSDBA.
TAcceso TraeAcceso(const TablaDeAccesos& tabla, const QString& opcion, const QString& usuario)
{
    for (const TAcceso& a : tabla) {
        if (!a.Opcion.isEmpty() && a.Opcion.compare(opcion, Qt::CaseInsensitive) == 0) {
            TAcceso r = a;
            if (usuario.trimmed().compare(QStringLiteral("SYSDBA"), Qt::CaseInsensitive) == 0 && !r.EsReporte)
                r.Abrir = r.Nuevo = r.Guardar = r.Suprimir = true;
            return r;
        }
    }
    return TAcceso();
}

// Only the digits 0-9 and the letters A-F count. For example, 'C' is 12, which is 8 + 4, and
// grants Abrir and Nuevo but not Guardar or Suprimir.
TAcceso HexToAcceso(QChar digito)
{
    TAcceso a;
    const char16_t c = digito.unicode();
    int v = -1;
    if (c >= u'0' && c <= u'9')
        v = c - u'0';
    else if (c >= u'A' && c <= u'F')
        v = c - u'A' + 10;
    if (v < 0)
        return a;  // anything else, lower case included, grants nothing
    a.Abrir = v & 8;
    a.Nuevo = v & 4;
    a.Guardar = v & 2;
    a.Suprimir = v & 1;
    return a;
}

// The inverse of HexToAcceso. Four flags give a value from 0 to 15, so the index always stays
// inside the sixteen digits; for example, Abrir plus Guardar is 8 + 2 = 10, which gives 'A'.
QChar AccesoToStrHex(const TAcceso& a)
{
    const int v = (a.Abrir ? 8 : 0) | (a.Nuevo ? 4 : 0) | (a.Guardar ? 2 : 0) | (a.Suprimir ? 1 : 0);
    return QChar(u"0123456789ABCDEF"[v]);
}

// Every position is 'F', unnamed ones included, so each entry has all four rights.
QString AccesosAdministrador()
{
    return QString(kNumAccesos, u'F');
}

QString AccesosNormal()
{
    return QStringLiteral("00888888888888888888888888888888880008888888800000088888888888888888888888888888");
}

// Positions with no named entry, or with a Posicion outside 1 to kNumAccesos, keep their '0'.
QString AccesosDeTabla(const TablaDeAccesos& tabla)
{
    QString s(kNumAccesos, u'0');
    for (const TAcceso& a : tabla)
        if (a.Posicion >= 1 && a.Posicion <= kNumAccesos && !a.Opcion.isEmpty())
            s[a.Posicion - 1] = AccesoToStrHex(a);
    return s;
}

// ---------------------------------------------------------------- window

#include "app/Opciones.h"
#include "db/Consulta.h"
#include "ui/Mensaje.h"
#include "ui/RejillaEditable.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The cell text is the state itself: accesosDeRejilla reads a right as granted only when its cell
// equals kSi. Any other text, blank included, reads as no right.
const QString kSi = QStringLiteral("Si");
const QString kNo = QStringLiteral("No");

} // namespace

// The grid is read-only to the editor. Rights change only through double clicks routed to
// cambiaCelda. The window starts with an empty string, which is shorter than kNumAccesos, so every
// right shows as "No", and with "Modificar" off.
TfrmAccesos::TfrmAccesos(ContextoDeVentana& ctx, QWidget* padre) : QWidget(padre), ctx_(ctx)
{
    setObjectName(QStringLiteral("TfrmAccesos"));
    auto* l = new QVBoxLayout(this);
    auto* arriba = new QHBoxLayout;
    arriba->addWidget(new QLabel(QStringLiteral("Login")));
    login_ = new QLineEdit;
    login_->setObjectName(QStringLiteral("edLogin"));
    login_->setMaxLength(20);
    login_->setMaximumWidth(160);
    auto* busca = new QPushButton(QStringLiteral("..."));
    busca->setObjectName(QStringLiteral("btnSeleccionar"));
    arriba->addWidget(login_);
    arriba->addWidget(busca);
    loginCargado_ = new QLabel;
    nombre_ = new QLabel;
    nombre_->setObjectName(QStringLiteral("lblNombre"));
    nivel_ = new QLabel;
    nivel_->setObjectName(QStringLiteral("lblNivel"));
    arriba->addWidget(loginCargado_);
    arriba->addWidget(nombre_, 1);
    arriba->addWidget(new QLabel(QStringLiteral("Nivel de Acceso")));
    arriba->addWidget(nivel_);
    l->addLayout(arriba);

    rejilla_ = new TRejillaEditable;
    rejilla_->setObjectName(QStringLiteral("grdAccesos"));
    rejilla_->setColumnas({{QStringLiteral("No."), TRejillaEditable::Tipo::Entero, 0, 40, true},
                           {QStringLiteral("Opción"), TRejillaEditable::Tipo::Texto, 0, 320, true},
                           {QStringLiteral("Acceso"), TRejillaEditable::Tipo::Texto, 0, 80, true},
                           {QStringLiteral("Añadir"), TRejillaEditable::Tipo::Texto, 0, 80, true},
                           {QStringLiteral("Modificar"), TRejillaEditable::Tipo::Texto, 0, 80, true},
                           {QStringLiteral("Suprimir"), TRejillaEditable::Tipo::Texto, 0, 80, true}});
    rejilla_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    rejilla_->verticalHeader()->hide();
    l->addWidget(rejilla_, 1);
    connect(rejilla_, &QTableWidget::cellDoubleClicked, this, &TfrmAccesos::cambiaCelda);

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    nuevo_ = new QPushButton(QStringLiteral("Nuevo"));
    nuevo_->setObjectName(QStringLiteral("btnNuevo"));
    guardar_ = new QPushButton(QStringLiteral("Guardar"));
    guardar_->setObjectName(QStringLiteral("btnGuardar"));
    botones->addWidget(nuevo_);
    botones->addWidget(guardar_);
    l->addLayout(botones);
    connect(nuevo_, &QPushButton::clicked, this, &TfrmAccesos::Nuevo);
    connect(guardar_, &QPushButton::clicked, this, &TfrmAccesos::Guardar);

    setContextMenuPolicy(Qt::ActionsContextMenu);
    accionModificar_ = new QAction(QStringLiteral("Modificar"), this);
    accionModificar_->setCheckable(true);
    accionModificar_->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_A), QKeySequence(Qt::CTRL | Qt::Key_B)});
    accionModificar_->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(accionModificar_);
    connect(accionModificar_, &QAction::toggled, this, &TfrmAccesos::ponModificar);
    // Ctrl+G saves only while "Modificar" is on; it goes through the button
    // so the rights guarding the button act on it too.
    accionGuardar_ = new QAction(this);
    accionGuardar_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    accionGuardar_->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(accionGuardar_);
    connect(accionGuardar_, &QAction::triggered, guardar_, &QPushButton::click);

    connect(login_, &QLineEdit::returnPressed, this, [this] { TraeUsuario(login_->text()); });
    connect(busca, &QPushButton::clicked, this, [this, busca] {
        ctx_.Selecciona(MiembroDeSeleccion::Usuarios, QStringLiteral("Accesos"),
                        [this](const Fila& f) { TraeUsuario(f["Login"].toString()); }, busca);
    });
    llenaRejilla({});
    ponModificar(false);
}

// setChecked is called only on a change. The toggled signal it emits brings control back here with
// the same value, and this time the action already matches. Hiding Nuevo and Guardar and disabling
// Ctrl+G together keep saving out of reach while "Modificar" is off.
void TfrmAccesos::ponModificar(bool activo)
{
    modificar_ = activo;
    if (accionModificar_->isChecked() != activo)
        accionModificar_->setChecked(activo);
    nuevo_->setVisible(activo);
    guardar_->setVisible(activo);
    accionGuardar_->setEnabled(activo);
}

// The colour follows the value: green for "Si", red for "No".
void TfrmAccesos::ponCelda(int fila, int columna, bool si)
{
    rejilla_->setValor(fila, columna, si ? kSi : kNo);
    if (QTableWidgetItem* it = rejilla_->item(fila, columna))
        it->setForeground(si ? QColor(0, 128, 0) : QColor(200, 0, 0));
}

// A string shorter than kNumAccesos is not decoded, so every right stays false. Report rows leave
// the Añadir, Modificar and Suprimir cells blank, and cambiaCelda refuses to toggle blank cells.
// The caption is the option's tab title, then its tree text, then the raw menu name.
void TfrmAccesos::llenaRejilla(const QString& accesos)
{
    TablaDeAccesos tabla;
    InitAccesos(tabla);
    const bool conCadena = accesos.size() >= kNumAccesos;
    if (conCadena)
        PoneAccesos(tabla, accesos);
    rejilla_->limpia();
    for (const TAcceso& a : tabla) {
        if (a.Opcion.trimmed().isEmpty())
            continue;
        const int f = rejilla_->agregaFila();
        rejilla_->setValor(f, ColPosicion, a.Posicion);
        const Opcion* o = opcion(a.Posicion);
        if (!o)
            o = opcionPorMenu(a.Opcion);
        rejilla_->setValor(f, ColOpcion, o ? (o->tituloTab().isEmpty() ? o->textoNodo() : o->tituloTab()) : a.Opcion);
        ponCelda(f, ColAcceso, a.Abrir);
        if (!a.EsReporte) {
            ponCelda(f, ColAnadir, a.Nuevo);
            ponCelda(f, ColModificar, a.Guardar);
            ponCelda(f, ColSuprimir, a.Suprimir);
        }
    }
}

// A linear scan over the rows, matched by the value in the "No." column.
int TfrmAccesos::filaDePosicion(int posicion) const
{
    for (int f = 0; f < rejilla_->rowCount(); ++f)
        if (rejilla_->valor(f, ColPosicion).toInt() == posicion)
            return f;
    return -1;
}

// The lookup upper-cases both sides, so any letter case finds the user. When no user is found, the
// loaded login and accesos_ are cleared, and Guardar and cambiaCelda then refuse to act. Nivel 1
// shows as Administrador and any other value as Normal. Database errors are reported in a message
// and the method returns false.
bool TfrmAccesos::TraeUsuario(const QString& loginDado)
{
    const QString login = loginDado.trimmed();
    try {
        Transaccion tr(ctx_.conexion(), ModoTransaccion::SoloLectura);
        Consulta q(tr, QStringLiteral("Select * From Usuarios Where Upper(Login) = :Login"));
        q.param(QStringLiteral("Login"), login.toUpper());
        const auto f = q.primera();
        if (!f) {
            loginCargado_->clear();
            nombre_->clear();
            nivel_->clear();
            accesos_.clear();
            Mensaje(TipoMensaje::Informacion, QStringLiteral("Este login no ha sido registrado"), {QStringLiteral("Aceptar")}, this);
            return false;
        }
        loginCargado_->setText((*f)["Login"].toString().trimmed());
        nombre_->setText((*f)["Nombre"].toString().trimmed() + u' ' + (*f)["ApellidoPaterno"].toString().trimmed() + u' ' +
                         (*f)["ApellidoMaterno"].toString().trimmed());
        nivel_->setText((*f)["Nivel"].toInt() == 1 ? QStringLiteral("Administrador") : QStringLiteral("Normal"));
        accesos_ = (*f)["Accesos"].toString();
        llenaRejilla(accesos_);
        return true;
    } catch (const ErrorBD& e) {
        Mensaje(TipoMensaje::Error, QStringLiteral("Error: ") + e.mensaje(), {QStringLiteral("Aceptar")}, this);
        return false;
    }
}

// The "No." and "Opción" columns and blank cells never toggle, and toggling needs a loaded user.
// Granting Añadir, Modificar or Suprimir also grants Acceso. Removing Acceso clears the other
// non-blank cells; for example, turning Acceso off on a row with "Si/Si/No/Si" leaves
// "No/No/No/No".
void TfrmAccesos::cambiaCelda(int fila, int columna)
{
    if (columna < ColAcceso || fila < 0 || fila >= rejilla_->rowCount())
        return;
    const QString actual = rejilla_->texto(fila, columna);
    if (actual.isEmpty())
        return;
    if (loginCargado_->text().isEmpty()) {
        Mensaje(TipoMensaje::Advertencia, kSeleccioneUsuarioValido, {QStringLiteral("Aceptar")}, this);
        return;
    }
    const bool si = actual != kSi;
    ponCelda(fila, columna, si);
    if (columna != ColAcceso && si)
        ponCelda(fila, ColAcceso, true);
    if (columna == ColAcceso && !si)
        for (int c = ColAnadir; c <= ColSuprimir; ++c)
            if (!rejilla_->texto(fila, c).isEmpty())
                ponCelda(fila, c, false);
}

// Unlike an empty string, a full string of '0' still goes through PoneAccesos, so every named row
// shows "No". With no loaded login, Guardar then refuses until a user is fetched.
void TfrmAccesos::Nuevo()
{
    loginCargado_->clear();
    login_->clear();
    nombre_->clear();
    nivel_->clear();
    accesos_.clear();
    llenaRejilla(QString(kNumAccesos, u'0'));
}

// Starts from a fresh table, so entries that have no row in the grid encode as '0'. Each row is
// placed by its "No." value, and rows outside 1 to kNumAccesos are dropped.
QString TfrmAccesos::accesosDeRejilla() const
{
    TablaDeAccesos tabla;
    InitAccesos(tabla);
    for (int f = 0; f < rejilla_->rowCount(); ++f) {
        const int p = rejilla_->valor(f, ColPosicion).toInt();
        if (p < 1 || p > kNumAccesos)
            continue;
        TAcceso& a = tabla[static_cast<size_t>(p - 1)];
        a.Abrir = rejilla_->texto(f, ColAcceso) == kSi;
        a.Nuevo = rejilla_->texto(f, ColAnadir) == kSi;
        a.Guardar = rejilla_->texto(f, ColModificar) == kSi;
        a.Suprimir = rejilla_->texto(f, ColSuprimir) == kSi;
    }
    return AccesosDeTabla(tabla);
}

// The log entry is written before any database work, so it is recorded even when the update fails.
// The existence check and the update share one transaction. accesos_ changes only after the commit
// succeeds.
void TfrmAccesos::Guardar()
{
    const QString login = loginCargado_->text().trimmed();
    if (login.isEmpty()) {
        Mensaje(TipoMensaje::Advertencia, kSeleccioneUsuarioValido, {QStringLiteral("Aceptar")}, this);
        return;
    }
    ctx_.RegistraBitacora(QStringLiteral("Accesos. Modificó: ") + login);
    try {
        Transaccion tr(ctx_.conexion());
        // A user deleted since he was loaded has no row to update: saying
        // the rights were saved would be false.
        if (!Consulta(tr, QStringLiteral("Select 1 From Usuarios Where Upper(Login) = :Login"))
                 .param(QStringLiteral("Login"), login.toUpper())
                 .primera()) {
            Mensaje(TipoMensaje::Advertencia, QStringLiteral("Este login no ha sido registrado"),
                    {QStringLiteral("Aceptar")}, this);
            return;
        }
        Consulta q(tr, QStringLiteral("Update Usuarios Set Accesos = :Accesos Where Upper(Login) = :Login"));
        q.param(QStringLiteral("Accesos"), accesosDeRejilla()).param(QStringLiteral("Login"), login.toUpper()).ejecuta();
        tr.commit();
    } catch (const ErrorBD& e) {
        Mensaje(TipoMensaje::Error, QStringLiteral("Error al actualizar los datos \r\r") + e.mensaje(),
                {QStringLiteral("Aceptar")}, this);
        return;
    }
    accesos_ = accesosDeRejilla();
    Mensaje(TipoMensaje::Informacion, kDerechosActualizados, {QStringLiteral("Aceptar")}, this);
}
