/*
 * Edits the company configuration row as a tabbed dialog. The constructor builds the Empresa,
 * Dirección, Contacto and Parámetros tabs from the field tables below. Each line edit goes into
 * textos_ and each spin box into numeros_, keyed by its database column name. The constructor then
 * calls TraeEmpresa to fill them. Guardar reads the same two maps back, so one column name ties a
 * widget to both its read and its write. cargada_, set by the last load or save, picks Update or
 * Insert. A special tab, off the bar at first, holds three more spin boxes that are loaded and
 * saved whether it is shown or not.
 */
#include "app/Configuracion.h"

#include "db/Consulta.h"
#include "platform/Version.h"
#include "ui/Mensaje.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString kAceptar = QStringLiteral("Aceptar");

// One line edit: the Empresa column it maps to, its row label, and the most characters the edit
// accepts.
struct CampoDeTexto {
    const char* columna;
    const char* titulo;
    int largo;
};

const CampoDeTexto kEmpresa[] = {{"RazonSocial", "Razón Social", 100}, {"RFC", "RFC", 20}, {"CURP", "CURP", 20}};
const CampoDeTexto kDireccion[] = {{"Calle", "Calle", 100},         {"NumeroExterior", "Número Exterior", 20},
                                   {"NumeroInterior", "Número Interior", 20}, {"Colonia", "Colonia", 100},
                                   {"CP", "CP", 10},                {"Localidad", "Localidad", 100},
                                   {"Municipio", "Municipio", 100}, {"Entidad", "Entidad", 100},
                                   {"Ciudad", "Ciudad", 100}};
const CampoDeTexto kContacto[] = {{"Lada", "Lada", 3},           {"Telefono1", "Teléfono 1", 30},
                                  {"Telefono2", "Teléfono 2", 20}, {"Telefono3", "Teléfono 3", 20},
                                  {"Telefono4", "Teléfono 4", 20}, {"Fax", "Fax", 20},
                                  {"EMail", "Email", 50}};

// One spin box: its column, the label before it, the suffix after its value, its range, and the
// value it shows until a row is loaded.
struct CampoNumerico {
    const char* columna;
    const char* antes;
    const char* despues;
    int minimo, maximo, inicial;
};

const CampoNumerico kParametros[] = {
    {"ToleranciaEntrada", "Tolerancia a la entrada de", "minutos antes de la hora", 15, 540, 40},
    {"MinutosHorarioAbierto", "Mínimo de estancia en horario abierto de", "minutos", 1, 720, 50},
};
// These go on the special tab, which is not on the tab bar at first; alternaConfiguracionEspecial
// adds or removes it.
const CampoNumerico kEspecial[] = {
    {"ToleranciaSalida", "Tolerancia a la salida de", "minutos después de la hora", 0, 1440, 480},
    {"ToleranciaEntradaComida", "Tolerancia al entrar a comer de", "minutos después de la hora", 0, 15, 15},
    {"ToleranciaSalidaComida", "Tolerancia al salir de comer de", "minutos antes de la hora", 0, 15, 15},
};

// Days written to PeriodoRetardos, indexed by the period combo box: index 1 (Quincenal) saves 15,
// index 2 saves 30.
const int kPeriodos[] = {7, 15, 30};

// Labels hold accented text in UTF-8, while column names are plain ASCII and go through
// fromLatin1.
QString u8(const char* s)
{
    return QString::fromUtf8(s);
}

} // namespace

// Blank means nothing but whitespace. A blank RFC or CURP is listed only alongside a blank company
// name. For example, razonSocial "  ", rfc "ABC" and curp "" give a text naming the company name
// and the CURP.
QString faltanDatosDeEmpresa(const QString& razonSocial, const QString& rfc, const QString& curp)
{
    if (!razonSocial.trimmed().isEmpty())
        return {};
    QString t = QStringLiteral("Faltan los siguientes datos:\n\r") + QStringLiteral("La Razón Social\n\r");
    if (rfc.trimmed().isEmpty())
        t += QStringLiteral("El RFC\n\r");
    if (curp.trimmed().isEmpty())
        t += QStringLiteral("El CURP\n\r");
    return t + QStringLiteral("\n\r") + QStringLiteral("¡¡La Operación no podrá completarse!!");
}

// With no parent given, the dialog is parented to the context's main window.
TfrmConfiguracion::TfrmConfiguracion(ContextoDeVentana& ctx, QWidget* padre)
    : QDialog(padre ? padre : ctx.ventanaPrincipal()), ctx_(ctx)
{
    setObjectName(QStringLiteral("TfrmConfiguracion"));
    setWindowTitle(QStringLiteral("Configuración General"));
    auto* l = new QVBoxLayout(this);
    encabezado_ = new QLabel;
    encabezado_->setObjectName(QStringLiteral("lblEncabezado"));
    l->addWidget(encabezado_);
    paginas_ = new QTabWidget;
    l->addWidget(paginas_, 1);

    // Both helpers register the widget under its column, so TraeEmpresa and Guardar reach it
    // through the maps and not through separate members.
    auto texto = [&](QFormLayout* f, const CampoDeTexto& c) {
        auto* e = new QLineEdit;
        e->setObjectName(QStringLiteral("ed") + QString::fromLatin1(c.columna));
        e->setMaxLength(c.largo);
        textos_[QString::fromLatin1(c.columna)] = e;
        f->addRow(u8(c.titulo), e);
    };
    // The spin box starts at its initial value, which stays when no Empresa row exists. Stored
    // values outside the range are clamped by QSpinBox.
    auto numero = [&](QFormLayout* f, const CampoNumerico& c) {
        auto* s = new QSpinBox;
        s->setObjectName(QStringLiteral("se") + QString::fromLatin1(c.columna));
        s->setRange(c.minimo, c.maximo);
        s->setValue(c.inicial);
        s->setSuffix(QStringLiteral(" ") + u8(c.despues));
        numeros_[QString::fromLatin1(c.columna)] = s;
        f->addRow(u8(c.antes), s);
    };

    {
        auto* w = new QWidget;
        auto* f = new QFormLayout(w);
        for (const CampoDeTexto& c : kEmpresa)
            texto(f, c);
        inicio_ = new QDateEdit;
        inicio_->setCalendarPopup(true);
        inicio_->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        f->addRow(QStringLiteral("Fecha de Inicio de Operaciones"), inicio_);
        empleados_ = new QLabel;
        empleados_->setObjectName(QStringLiteral("lblEmpleados"));
        f->addRow(QStringLiteral("Número de Empleados Registrados:"), empleados_);
        paginas_->addTab(w, QStringLiteral("Empresa"));
    }
    {
        auto* w = new QWidget;
        auto* f = new QFormLayout(w);
        for (const CampoDeTexto& c : kDireccion)
            texto(f, c);
        auto* h = new QHBoxLayout;
        auto* busca = new QPushButton(QStringLiteral("..."));
        busca->setObjectName(QStringLiteral("btnEstado"));
        estado_ = new QLabel;
        estado_->setObjectName(QStringLiteral("lblEstado"));
        h->addWidget(busca);
        h->addWidget(estado_, 1);
        f->addRow(QStringLiteral("Estado"), h);
        // The selection list calls back with the chosen row; the callback stores the state's key
        // for Guardar and shows its name. busca anchors the list.
        connect(busca, &QPushButton::clicked, this, [this, busca] {
            ctx_.Selecciona(MiembroDeSeleccion::Estados, QStringLiteral("Configuracion"), [this](const Fila& r) {
                claveEstado_ = r["ClaveEstado"].toInt();
                estado_->setText(r["Estado"].toString());
            }, busca);
        });
        paginas_->addTab(w, QStringLiteral("Dirección"));
    }
    {
        auto* w = new QWidget;
        auto* f = new QFormLayout(w);
        for (const CampoDeTexto& c : kContacto)
            texto(f, c);
        paginas_->addTab(w, QStringLiteral("Contacto"));
    }
    {
        auto* w = new QWidget;
        auto* f = new QFormLayout(w);
        for (const CampoNumerico& c : kParametros)
            numero(f, c);
        controlDeRetardos_ = new QCheckBox(QStringLiteral("Activar Control de Retardos"));
        controlDeRetardos_->setObjectName(QStringLiteral("cbControlDeRetardos"));
        f->addRow(QStringLiteral("Control de Retardos"), controlDeRetardos_);
        // An empty caption leaves the row unlabelled; the spin box's suffix reads as the whole
        // sentence.
        numero(f, {"Retardos", "", "retardos hacen una falta", 2, 999, 3});
        periodo_ = new QComboBox;
        periodo_->setObjectName(QStringLiteral("cbPeriodoRetardos"));
        periodo_->addItems({QStringLiteral("Semanal"), QStringLiteral("Quincenal"), QStringLiteral("Mensual")});
        f->addRow(QStringLiteral("Período"), periodo_);
        bitacora_ = new QCheckBox(QStringLiteral("Registrar Bitácora"));
        bitacora_->setObjectName(QStringLiteral("cbBitacora"));
        f->addRow(QString(), bitacora_);
        ticket_ = new QLineEdit;
        ticket_->setObjectName(QStringLiteral("edValorTicketComida"));
        // Accepts up to eight integer digits and an optional point with up to four decimals, for
        // example "12.5". Empty text is allowed; Guardar saves it as zero.
        ticket_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,8}(\\.\\d{0,4})?")), ticket_));
        f->addRow(QStringLiteral("Valor del Ticket de Comida"), ticket_);
        tipoNomina_ = new QComboBox;
        tipoNomina_->setObjectName(QStringLiteral("cbTipoNomina"));
        tipoNomina_->addItems({QStringLiteral("NOI 5"), QStringLiteral("NOI 3.5, 4.0 y 4.5"),
                               QStringLiteral("ContPAQ iNominas y NomiPAQ")});
        tipoNomina_->setToolTip(QStringLiteral("El cambio estará disponible hasta reiniciar el sistema"));
        f->addRow(QStringLiteral("Sistema de Nómina"), tipoNomina_);
        paginas_->addTab(w, QStringLiteral("Parámetros"));
    }
    {
        // The page is built but not added to paginas_, so its fields still exist, load and save
        // while the tab is hidden.
        especial_ = new QWidget;
        auto* f = new QFormLayout(especial_);
        for (const CampoNumerico& c : kEspecial)
            numero(f, c);
    }

    auto* botones = new QDialogButtonBox;
    auto* guardar = botones->addButton(QStringLiteral("Guardar"), QDialogButtonBox::AcceptRole);
    guardar->setObjectName(QStringLiteral("btnGuardar"));
    guardar->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    auto* ayuda = botones->addButton(QStringLiteral("Ayuda"), QDialogButtonBox::HelpRole);
    auto* cerrar = botones->addButton(QStringLiteral("Cerrar"), QDialogButtonBox::RejectRole);
    connect(guardar, &QPushButton::clicked, this, [this] { Guardar(); });
    connect(ayuda, &QPushButton::clicked, this, [this] { ctx_.Ayuda(QStringLiteral("Configuración General")); });
    // result() starts as Rejected and becomes Accepted only after a successful Guardar, so closing
    // reports whether anything was saved.
    connect(cerrar, &QPushButton::clicked, this, [this] { done(result()); });
    l->addWidget(botones);
    setResult(QDialog::Rejected);
    resize(620, 460);
    // Loading runs last, once every widget it fills exists.
    TraeEmpresa();
}

void TfrmConfiguracion::keyPressEvent(QKeyEvent* e)
{
    // The modifiers must equal exactly Ctrl+Alt; with Shift also held, the key falls through to
    // QDialog.
    if (e->key() == Qt::Key_A && e->modifiers() == (Qt::ControlModifier | Qt::AltModifier)) {
        alternaConfiguracionEspecial();
        return;
    }
    if (e->key() == Qt::Key_F1) {
        ctx_.Ayuda(QStringLiteral("Configuración General"));
        return;
    }
    QDialog::keyPressEvent(e);
}

bool TfrmConfiguracion::especialVisible() const
{
    return paginas_->indexOf(especial_) >= 0;
}

// removeTab takes the page off the bar without destroying it, so its spin boxes keep their values
// between toggles.
void TfrmConfiguracion::alternaConfiguracionEspecial()
{
    const int i = paginas_->indexOf(especial_);
    if (i >= 0)
        paginas_->removeTab(i);
    else
        paginas_->addTab(especial_, QStringLiteral("Configuración Especial"));
}

void TfrmConfiguracion::TraeEmpresa()
{
    try {
        Transaccion tr(ctx_.conexion(), ModoTransaccion::SoloLectura);
        // One row carries the company columns, the state's name from the left join (null when
        // ClaveEstado matches no state), and the employee count from a subquery.
        Consulta q(tr, QStringLiteral("Select e.*, es.Estado As NombreEstado, (Select Count(*) From Empleados) As Empleados "
                                      "From Empresa e Left Join Estados es On es.ClaveEstado = e.ClaveEstado"));
        const auto fila = q.primera();
        // Guardar reads this to choose between updating the row and inserting it.
        cargada_ = fila.has_value();
        // With no company row, the subquery's count never arrives, so a second query reads it.
        // Spin boxes, check boxes and the unshown values keep whatever they held.
        if (!fila) {
            for (auto& [c, e] : textos_)
                e->clear();
            inicio_->setDate(ctx_.FechaServidor().date());
            Consulta n(tr, QStringLiteral("Select Count(*) From Empleados"));
            empleados_->setText(n.primera().value()[0].toString());
            return;
        }
        const Fila& f = *fila;
        // Every mapped column is read under the same name it was registered with, trimmed of
        // surrounding spaces.
        for (auto& [c, e] : textos_)
            e->setText(f[c].toString().trimmed());
        inicio_->setDate(f["FechaInicioOperaciones"].toDate());
        empleados_->setText(f["Empleados"].toString());
        claveEstado_ = f["ClaveEstado"].toInt();
        estado_->setText(f["NombreEstado"].toString());
        for (auto& [c, s] : numeros_)
            s->setValue(f[c].toInt());
        controlDeRetardos_->setChecked(f["ControlDeRetardos"].toInt() == 1);
        bitacora_->setChecked(f["Bitacora"].toInt() == 1);
        const int p = f["PeriodoRetardos"].toInt();
        // Any stored period other than 15 or 30 shows as Semanal; for example, 7 or 0 both give
        // index 0.
        periodo_->setCurrentIndex(p == 15 ? 1 : p == 30 ? 2 : 0);
        // Shown with two decimals, although the validator lets the user type up to four.
        ticket_->setText(f["ValorTicketComida"].toDecimal().conEscala(2).toString());
        const int tn = f["TipoNomina"].toInt();
        // Values outside 0..2 leave no entry selected (-1). Guardar then writes 3, so a stored 3
        // comes back unchanged.
        tipoNomina_->setCurrentIndex(tn >= 0 && tn <= 2 ? tn : -1);
        // These columns have no widget; they are kept only so the save writes them back.
        entradaSalidaManual_ = f["EntradaSalidaManual"].toInt();
        estanciaMinima_ = f["EstanciaMinima"].toInt();
        minutosRetardo_ = f["MinutosRetardo"].toInt();
        entradaComida_ = f["EntradaComida"].toTime();
        salidaComida_ = f["SalidaComida"].toTime();
        encabezado_->setText(QStringLiteral("Clave Empresa: %1    Razón Social: %2")
                                 .arg(f["ClaveEmpresa"].toInt())
                                 .arg(f["RazonSocial"].toString().trimmed()));
    } catch (const ErrorBD& e) {
        // After a database error, the fields keep whatever they held before the call.
        Mensaje(TipoMensaje::Error, QStringLiteral("Error: ") + e.mensaje(), {kAceptar}, this);
    }
}

bool TfrmConfiguracion::Guardar()
{
    Sesion& s = ctx_.sesion();
    // A session for which esSysdba is true skips the check; any other user needs the Guardar right
    // on mnuConfiguracion.
    if (!s.esSysdba() && !ctx_.TraeAcceso(QStringLiteral("mnuConfiguracion")).Guardar) {
        ctx_.SinAcceso();
        return false;
    }
    // Only a blank company name stops the save; see faltanDatosDeEmpresa.
    const QString falta = faltanDatosDeEmpresa(campo("RazonSocial")->text(), campo("RFC")->text(), campo("CURP")->text());
    if (!falta.isEmpty()) {
        Mensaje(TipoMensaje::Advertencia, falta, {kAceptar}, this);
        return false;
    }
    ctx_.RegistraBitacora(QStringLiteral("Configuración General modificada"));
    // qBound turns the -1 of an empty selection into index 0, giving 7 days.
    const int periodo = kPeriodos[qBound(0, periodo_->currentIndex(), 2)];
    // Empty text is parsed as "0", and text that does not parse becomes a default Decimal.
    const Decimal ticket = Decimal::deTexto(ticket_->text().trimmed().isEmpty() ? QStringLiteral("0") : ticket_->text())
                               .value_or(Decimal());
    // The names come from the maps in key order. The SQL binds by name, so the order of
    // assignments and values does not need to match anything.
    QStringList columnas;
    for (auto& [c, e] : textos_)
        columnas << c;
    for (auto& [c, e] : numeros_)
        columnas << c;
    columnas << QStringLiteral("FechaInicioOperaciones") << QStringLiteral("ClaveEstado")
             << QStringLiteral("ControlDeRetardos") << QStringLiteral("Bitacora") << QStringLiteral("PeriodoRetardos")
             << QStringLiteral("ValorTicketComida") << QStringLiteral("TipoNomina")
             << QStringLiteral("EntradaSalidaManual") << QStringLiteral("EstanciaMinima") << QStringLiteral("MinutosRetardo")
             << QStringLiteral("EntradaComida") << QStringLiteral("SalidaComida") << QStringLiteral("UserNameUltimaModificacion");
    QString sql;
    // The Update has no Where clause, so it sets every row of Empresa.
    if (cargada_) {
        QStringList asignaciones;
        for (const QString& c : columnas)
            asignaciones << c + QStringLiteral(" = :") + c;
        sql = QStringLiteral("Update Empresa Set FechaUltimaModificacion = Current_Timestamp, ") +
              asignaciones.join(QStringLiteral(", "));
    } else {
        // For example, columns A and B give "Insert Into Empresa (ClaveEmpresa, A, B) Values (1,
        // :A, :B)", so an insert always uses key 1.
        sql = QStringLiteral("Insert Into Empresa (ClaveEmpresa, ") + columnas.join(QStringLiteral(", ")) +
              QStringLiteral(") Values (1, :") + columnas.join(QStringLiteral(", :")) + u')';
    }
    try {
        Transaccion tr(ctx_.conexion());
        Consulta q(tr, sql);
        for (auto& [c, e] : textos_)
            q.param(c, e->text().trimmed());
        for (auto& [c, n] : numeros_)
            q.param(c, n->value());
        // Fallbacks on write: with no payroll type selected, 3 is written; an invalid lunch time
        // writes 13:00 or 17:00; the user name is cut to its first 20 characters.
        const int tn = tipoNomina_->currentIndex();
        q.param(QStringLiteral("FechaInicioOperaciones"), instante(inicio_->date()))
            .param(QStringLiteral("ClaveEstado"), claveEstado_)
            .param(QStringLiteral("ControlDeRetardos"), controlDeRetardos_->isChecked() ? 1 : 0)
            .param(QStringLiteral("Bitacora"), bitacora_->isChecked() ? 1 : 0)
            .param(QStringLiteral("PeriodoRetardos"), periodo)
            .param(QStringLiteral("ValorTicketComida"), ticket)
            .param(QStringLiteral("TipoNomina"), tn >= 0 ? Valor(tn) : Valor(3))
            .param(QStringLiteral("EntradaSalidaManual"), entradaSalidaManual_)
            .param(QStringLiteral("EstanciaMinima"), estanciaMinima_)
            .param(QStringLiteral("MinutosRetardo"), minutosRetardo_)
            .param(QStringLiteral("EntradaComida"), entradaComida_.isValid() ? entradaComida_ : QTime(13, 0))
            .param(QStringLiteral("SalidaComida"), salidaComida_.isValid() ? salidaComida_ : QTime(17, 0))
            .param(QStringLiteral("UserNameUltimaModificacion"), s.UsuarioActual.left(20))
            .ejecuta();
        tr.commit();
    } catch (const ErrorBD& e) {
        Mensaje(TipoMensaje::Error, QStringLiteral("Error al actualizar los datos.\r\r") + e.mensaje(), {kAceptar}, this);
        return false;
    }
    // Later saves from this dialog update the row just written instead of inserting it again.
    cargada_ = true;
    // The payroll type acts from the next login: the menu and tree keep theirs.
    s.EntradaSalidaManualActiva = entradaSalidaManual_;
    // The session copies let the rest of the application use the new values without reading the
    // row again.
    s.BitacoraActiva = bitacora_->isChecked() ? 1 : 0;
    s.ValorTicketComida = ticket;
    TEmpresa& em = s.EmpresaActual;
    em.RFC = campo("RFC")->text().trimmed();
    em.CURP = campo("CURP")->text().trimmed();
    em.RazonSocial = campo("RazonSocial")->text().trimmed();
    em.ControlDeRetardos = controlDeRetardos_->isChecked() ? 1 : 0;
    em.MinutosRetardo = minutosRetardo_;
    em.Retardos = numero("Retardos")->value();
    em.PeriodoRetardos = periodo;
    em.ToleranciaEntrada = numero("ToleranciaEntrada")->value();
    em.ToleranciaSalida = numero("ToleranciaSalida")->value();
    em.ToleranciaEntradaComida = numero("ToleranciaEntradaComida")->value();
    em.ToleranciaSalidaComida = numero("ToleranciaSalidaComida")->value();
    em.MinutosHorarioAbierto = numero("MinutosHorarioAbierto")->value();
    // Periods are recomputed from the server date once the retardos period and counts above are in
    // the session.
    ctx_.CalculaPeriodos(ctx_.FechaServidor());
    // The main window's title carries the company name. When this dialog is itself the main
    // window, its title is left alone.
    if (QWidget* principal = ctx_.ventanaPrincipal(); principal && principal != this)
        principal->setWindowTitle(QStringLiteral("Chelvo ") + QString::fromLatin1(kVersionChelvo) + u' ' + em.RazonSocial);
    Mensaje(TipoMensaje::Informacion, kDatosActualizados, {kAceptar}, this);
    // Marks the dialog accepted, so Cerrar later returns Accepted.
    setResult(QDialog::Accepted);
    return true;
}
