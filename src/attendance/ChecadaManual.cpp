/*
 * A window for recording manual attendance punches. The punch date and time from the top bar are
 * combined by horaDeChecada and applied in one of three ways. The employee tab works on one
 * employee, `empleado_`, where 0 means none, and shows that day's schedule and recorded punches.
 * The block tab works on every employee listed by a filtered query whose model `bloque_` the grid
 * displays, ordered by `clausula_`. The file tab hands a punch file to ImportaChecadas. Each write
 * first checks the save right, then runs in its own transaction. The comments memo is read and
 * written per employee and date alongside the punches.
 */
#include "attendance/ChecadaManual.h"

#include "attendance/ListaConHerramientas.h"

#include "db/Consulta.h"
#include "db/ModeloConsulta.h"
#include "platform/Version.h"
#include "reports/Exportar.h"
#include "reports/ImpresionDeTabla.h"
#include "reports/MotorDeReporte.h"
#include "ui/Formatos.h"
#include "ui/Mensaje.h"
#include "ui/PanelDeHerramientas.h"
#include "ui/RejillaDeDatos.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Button captions used by every message box, and the prefix shown before database errors on
// writes.
const QString kAceptar = QStringLiteral("Aceptar");
const QString kSi = QStringLiteral("Si");
const QString kNo = QStringLiteral("No");
const QString kErrorAlActualizar = QStringLiteral("Error al actualizar los datos.\r\r");
// The limit on comment length, enforced as the memo is typed.
constexpr int kLargoComentario = 250;

// Indexed by dayOfWeek() minus 1 and month() minus 1 in formatoDelDia.
const char* const kDias[] = {"lun", "mar", "mié", "jue", "vie", "sáb", "dom"};
const char* const kMeses[] = {"ene", "feb", "mar", "abr", "may", "jun", "jul", "ago", "sep", "oct", "nov", "dic"};

// The employees' select of the block tab; the restriction and the order
// are added by the caller.
const QString kConsultaBloque = QStringLiteral(
    "Select E.ClaveEmpleado, E.Nombre, E.ApellidoPaterno, E.ApellidoMaterno, E.ClavePuesto, P.DescripcionPuesto, "
    "E.ClaveDepartamento, D.DescripcionDepartamento, E.ClaveCalendario, C.DescripcionCalendario, E.ClaveSucursal, "
    "S.DescripcionSucursal, E.HorarioAbierto, E.SalidaAutomatica, E.ClaveProyecto, R.DescripcionProyecto "
    "From Empleados E "
    "Left Join Puestos P On P.ClavePuesto = E.ClavePuesto "
    "Left Join Departamentos D On D.ClaveDepartamento = E.ClaveDepartamento "
    "Left Join CalendarioMaestro C On C.ClaveCalendario = E.ClaveCalendario "
    "Left Join Sucursales S On S.ClaveSucursal = E.ClaveSucursal "
    "Left Join Proyectos R On R.ClaveProyecto = E.ClaveProyecto "
    "Where E.Status = 0 "
    "And Upper(Coalesce(E.Nombre, '') || ' ' || Coalesce(E.ApellidoPaterno, '') || ' ' || "
    "Coalesce(E.ApellidoMaterno, '')) Starting With :Nombre "
    "And E.ClaveEmpleado Between :ClaveInicial And :ClaveFinal");

// The orders of the block's order box, as select positions.
const std::vector<std::pair<QString, std::vector<NivelDeOrden>>>& ordenesDelBloque()
{
    // Built once. The numbers are 1-based positions in kConsultaBloque's select list: 1 is
    // ClaveEmpleado, 2 to 4 are the name parts, and 8 is DescripcionDepartamento. The first entry
    // is the order the constructor starts with, and the entries follow the order box's items by
    // index.
    static const std::vector<std::pair<QString, std::vector<NivelDeOrden>>> o = {
        {QStringLiteral("Clave"), {{1, false}}},
        {QStringLiteral("Nombre"), {{2, false}, {3, false}, {4, false}}},
        {QStringLiteral("Apellido Paterno"), {{3, false}, {4, false}, {2, false}}},
        {QStringLiteral("Departamento"), {{8, false}, {1, false}}},
    };
    return o;
}

// A framed label for read-only data, at least `ancho` pixels wide.
QLabel* etiquetaDeDato(QWidget* padre, const QString& nombre, int ancho = 170)
{
    auto* l = new QLabel(padre);
    l->setObjectName(nombre);
    l->setFrameShape(QFrame::StyledPanel);
    l->setMinimumWidth(ancho);
    return l;
}

// A flat toolbar button with the style's standard icon and its text beside it.
QToolButton* botonDeBarra(QWidget* padre, const char* nombre, const QString& texto, const QString& pista,
                          QStyle::StandardPixmap icono)
{
    auto* b = new QToolButton(padre);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setText(texto);
    b->setToolTip(pista);
    b->setIcon(padre->style()->standardIcon(icono));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setAutoRaise(true);
    return b;
}

} // namespace

// The short weekday, the two-digit day, "de", the short month, two spaces, then the time from
// formatoHora.
QString formatoDelDia(const QDateTime& hora)
{
    const QDate d = hora.date();
    return QStringLiteral("%1 %2 de %3  %4")
        .arg(QString::fromUtf8(kDias[d.dayOfWeek() - 1]))
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(QString::fromUtf8(kMeses[d.month() - 1]))
        .arg(formatoHora(hora.time()));
}

// This returns a reference to a static function object, so the stored function can be replaced.
// sbSeleccionaChecadasClick calls whatever is stored there; the default opens a file dialog
// filtered to Checadas.dat.
std::function<QString(QWidget*)>& TfrmChecadaManual::dialogoDeArchivo()
{
    static std::function<QString(QWidget*)> f = [](QWidget* padre) {
        return QFileDialog::getOpenFileName(padre, QStringLiteral("Abre el archivo Checadas.dat"),
                                            QStringLiteral("Checadas.dat"), QStringLiteral("Checadas.dat (*.dat)"));
    };
    return f;
}

// The order starts as the first entry of ordenesDelBloque, by key. construye must run before Nuevo
// because Nuevo writes to its widgets.
TfrmChecadaManual::TfrmChecadaManual(ContextoDeVentana& ctx, QWidget* padre)
    : QWidget(padre), ctx_(ctx), clausula_(ClausulaDeOrden::dePosiciones(ordenesDelBloque().front().second))
{
    setObjectName(QStringLiteral("TfrmChecadaManual"));
    construye();
    Nuevo();
}

TfrmChecadaManual::~TfrmChecadaManual()
{
    // The grid goes before the query it shows.
    rejilla_->setConsulta(nullptr);
}

// The top bar holds the file actions, the punch date and time and the generate-day option. Below
// it come the three tabs, the comments memo and the two status lines.
void TfrmChecadaManual::construye()
{
    auto* capa = new QVBoxLayout(this);

    auto* barra = new QHBoxLayout;
    auto* nuevo = botonDeBarra(this, "btnNuevo", QStringLiteral("Nuevo"), QStringLiteral("Nuevo (Ctrl+U)"),
                               QStyle::SP_FileIcon);
    auto* guardar = botonDeBarra(this, "btnGuardar", QStringLiteral("Registrar"),
                                 QStringLiteral("Registrar la checada (Ctrl+G)"), QStyle::SP_DialogSaveButton);
    auto* ayuda = botonDeBarra(this, "btnAyuda", QStringLiteral("Ayuda"), QStringLiteral("Ayuda (F1)"),
                               QStyle::SP_DialogHelpButton);
    guardar->setShortcut(QKeySequence(QStringLiteral("Ctrl+G")));
    nuevo->setShortcut(QKeySequence(QStringLiteral("Ctrl+U")));
    ayuda->setShortcut(QKeySequence(Qt::Key_F1));
    connect(nuevo, &QToolButton::clicked, this, &TfrmChecadaManual::btnNuevoClick);
    connect(guardar, &QToolButton::clicked, this, &TfrmChecadaManual::btnGuardarClick);
    connect(ayuda, &QToolButton::clicked, this, &TfrmChecadaManual::btnAyudaClick);
    barra->addWidget(nuevo);
    barra->addWidget(guardar);
    barra->addWidget(ayuda);
    barra->addSpacing(24);

    barra->addWidget(new QLabel(QStringLiteral("Fecha"), this));
    dtFecha_ = new QDateEdit(this);
    dtFecha_->setObjectName(QStringLiteral("dtFecha"));
    dtFecha_->setCalendarPopup(true);
    dtFecha_->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    barra->addWidget(dtFecha_);
    barra->addWidget(new QLabel(QStringLiteral("Hora"), this));
    dtHora_ = new QTimeEdit(this);
    dtHora_->setObjectName(QStringLiteral("dtHora"));
    dtHora_->setDisplayFormat(QStringLiteral("HH:mm"));
    barra->addWidget(dtHora_);
    barra->addSpacing(12);
    cbGenerar_ = new QCheckBox(QStringLiteral("Generar la asistencia del día"), this);
    cbGenerar_->setObjectName(QStringLiteral("cbGenerarAsistencia"));
    cbGenerar_->setToolTip(QStringLiteral("Registra la entrada, la comida y la salida del horario del día"));
    barra->addWidget(cbGenerar_);
    barra->addStretch();
    capa->addLayout(barra);
    // Changing the date reloads the shown employee's day. Nuevo blocks this signal while it sets
    // the date.
    connect(dtFecha_, &QDateEdit::dateChanged, this, &TfrmChecadaManual::alCambiarFecha);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("pcChecadas"));
    tabs_->addTab(construyeEmpleado(), QStringLiteral("Por Empleado"));
    tabs_->addTab(construyeBloque(), QStringLiteral("Por Bloque"));
    tabs_->addTab(construyeArchivo(), QStringLiteral("Por Archivo"));
    capa->addWidget(tabs_, 1);

    auto* comentarios = new QGroupBox(QStringLiteral("Comentarios"), this);
    auto* capaComentarios = new QHBoxLayout(comentarios);
    mComentarios_ = new QPlainTextEdit(comentarios);
    mComentarios_->setObjectName(QStringLiteral("mComentarios"));
    mComentarios_->setFixedHeight(56);
    // The column holds 250 characters; more is never typed.
    connect(mComentarios_, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = mComentarios_->toPlainText();
        // setPlainText fires textChanged again, but the text then fits, so the handler stops after
        // one trim. For example, a 260-character paste is cut to its first 250 characters.
        if (t.size() > kLargoComentario) {
            mComentarios_->setPlainText(t.left(kLargoComentario));
            // setPlainText leaves the cursor at the start, so it is moved back to the end for
            // further typing.
            mComentarios_->moveCursor(QTextCursor::End);
        }
    });
    auto* guardarComentarios = new QPushButton(QStringLiteral("Guardar Comentarios"), comentarios);
    guardarComentarios->setObjectName(QStringLiteral("btnGuardarComentarios"));
    connect(guardarComentarios, &QPushButton::clicked, this, &TfrmChecadaManual::btnGuardarComentariosClick);
    capaComentarios->addWidget(mComentarios_, 1);
    capaComentarios->addWidget(guardarComentarios, 0, Qt::AlignTop);
    capa->addWidget(comentarios);

    lblAviso_ = new QLabel(this);
    lblAviso_->setObjectName(QStringLiteral("lblAviso"));
    // The warning line shows the `aviso` returned by each registration, drawn in red.
    lblAviso_->setStyleSheet(QStringLiteral("color: #a00000;"));
    lblStatus_ = new QLabel(this);
    lblStatus_->setObjectName(QStringLiteral("lblStatus"));
    lblStatus_->setFrameShape(QFrame::StyledPanel);
    QFont negrita = lblStatus_->font();
    negrita.setBold(true);
    lblStatus_->setFont(negrita);
    capa->addWidget(lblAviso_);
    capa->addWidget(lblStatus_);

    // Auto-default is turned off on every push button, so none of them becomes a default button
    // that Enter presses.
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setAutoDefault(false);
}

QWidget* TfrmChecadaManual::construyeEmpleado()
{
    auto* pagina = new QWidget(this);
    pagina->setObjectName(QStringLiteral("tsEmpleado"));
    auto* capa = new QHBoxLayout(pagina);

    auto* izquierda = new QVBoxLayout;
    auto* filaEmpleado = new QHBoxLayout;
    filaEmpleado->addWidget(new QLabel(QStringLiteral("Empleado"), pagina));
    edClave_ = new QLineEdit(pagina);
    edClave_->setObjectName(QStringLiteral("edClaveEmpleado"));
    edClave_->setMaximumWidth(110);
    // Keys are limited to 0..kClaveMaxima. returnPressed fires only for acceptable input, so an
    // empty field does not trigger a lookup.
    edClave_->setValidator(new QIntValidator(0, kClaveMaxima, edClave_));
    connect(edClave_, &QLineEdit::returnPressed, this, [this] { TraeEmpleado(edClave_->text().toInt()); });
    filaEmpleado->addWidget(edClave_);
    sbSeleccionaEmpleados_ = new QToolButton(pagina);
    sbSeleccionaEmpleados_->setObjectName(QStringLiteral("sbSeleccionaEmpleados"));
    sbSeleccionaEmpleados_->setText(QStringLiteral("…"));
    sbSeleccionaEmpleados_->setToolTip(QStringLiteral("Seleccionar un Empleado del Cátalogo (Ctrl+B)"));
    sbSeleccionaEmpleados_->setShortcut(QKeySequence(QStringLiteral("Ctrl+B")));
    connect(sbSeleccionaEmpleados_, &QToolButton::clicked, this, &TfrmChecadaManual::sbSeleccionaEmpleadosClick);
    filaEmpleado->addWidget(sbSeleccionaEmpleados_);
    lblClave_ = etiquetaDeDato(pagina, QStringLiteral("lblClaveEmpleado"), 70);
    filaEmpleado->addWidget(lblClave_);
    lblNombre_ = etiquetaDeDato(pagina, QStringLiteral("lblNombre"), 280);
    filaEmpleado->addWidget(lblNombre_, 1);
    izquierda->addLayout(filaEmpleado);

    auto* dia = new QGroupBox(QStringLiteral("Asistencia del día"), pagina);
    auto* rejilla = new QGridLayout(dia);
    rejilla->addWidget(new QLabel(QStringLiteral("Horario"), dia), 0, 1);
    rejilla->addWidget(new QLabel(QStringLiteral("Checada"), dia), 0, 2);
    // Each row holds the addresses of two member pointers, so the loop below creates the labels
    // and stores them straight into the fields.
    const struct {
        QString texto;
        QLabel** horario;
        QLabel** checada;
        const char* nombreHorario;
        const char* nombreChecada;
    } filas[] = {
        {QStringLiteral("Entrada"), &lblEntrada_, &lblRegEntrada_, "lblEntrada", "lblRegistroEntrada"},
        {QStringLiteral("Inicio de comida"), &lblEntradaComida_, &lblRegEntradaComida_, "lblEntradaComida",
         "lblRegistroEntradaComida"},
        {QStringLiteral("Fin de comida"), &lblSalidaComida_, &lblRegSalidaComida_, "lblSalidaComida",
         "lblRegistroSalidaComida"},
        {QStringLiteral("Salida"), &lblSalida_, &lblRegSalida_, "lblSalida", "lblRegistroSalida"},
    };
    // Row 0 holds the column headers, so the four time rows start at 1 and the day type goes after
    // them.
    int r = 1;
    for (const auto& f : filas) {
        rejilla->addWidget(new QLabel(f.texto, dia), r, 0);
        *f.horario = etiquetaDeDato(dia, QString::fromLatin1(f.nombreHorario));
        *f.checada = etiquetaDeDato(dia, QString::fromLatin1(f.nombreChecada));
        rejilla->addWidget(*f.horario, r, 1);
        rejilla->addWidget(*f.checada, r, 2);
        ++r;
    }
    rejilla->addWidget(new QLabel(QStringLiteral("Tipo de día"), dia), r, 0);
    lblTipoDia_ = etiquetaDeDato(dia, QStringLiteral("lblTipoDia"));
    rejilla->addWidget(lblTipoDia_, r, 1, 1, 2);
    rejilla->setColumnStretch(3, 1);
    izquierda->addWidget(dia);

    auto* recorrer = new QGroupBox(QStringLiteral("Recorrer horario"), pagina);
    recorrer->setObjectName(QStringLiteral("gbRecorrerHorario"));
    auto* capaRecorrer = new QHBoxLayout(recorrer);
    capaRecorrer->addWidget(new QLabel(QStringLiteral("Horas"), recorrer));
    seHoras_ = new QSpinBox(recorrer);
    seHoras_->setObjectName(QStringLiteral("seHoras"));
    // The shift is hours from -8 to 8 plus minutes from -60 to 60, added in
    // btnRecorrerHorarioClick. For example, -1 hour and 30 minutes gives -30.
    seHoras_->setRange(-8, 8);
    capaRecorrer->addWidget(seHoras_);
    capaRecorrer->addWidget(new QLabel(QStringLiteral("Minutos"), recorrer));
    seMinutos_ = new QSpinBox(recorrer);
    seMinutos_->setObjectName(QStringLiteral("seMinutos"));
    seMinutos_->setRange(-60, 60);
    capaRecorrer->addWidget(seMinutos_);
    auto* aplicar = new QPushButton(QStringLiteral("Aplicar"), recorrer);
    aplicar->setObjectName(QStringLiteral("btnRecorrerHorario"));
    connect(aplicar, &QPushButton::clicked, this, &TfrmChecadaManual::btnRecorrerHorarioClick);
    capaRecorrer->addWidget(aplicar);
    capaRecorrer->addStretch();
    izquierda->addWidget(recorrer);
    izquierda->addStretch();
    capa->addLayout(izquierda, 1);

    imgFoto_ = new QLabel(pagina);
    imgFoto_->setObjectName(QStringLiteral("imgFoto"));
    // TraeEmpleado scales the photo to fit this fixed size.
    imgFoto_->setFixedSize(130, 160);
    imgFoto_->setFrameShape(QFrame::StyledPanel);
    imgFoto_->setAlignment(Qt::AlignCenter);
    capa->addWidget(imgFoto_, 0, Qt::AlignTop);
    return pagina;
}

QWidget* TfrmChecadaManual::construyeBloque()
{
    auto* pagina = new QWidget(this);
    pagina->setObjectName(QStringLiteral("tsBloque"));
    auto* capa = new QVBoxLayout(pagina);

    QStringList ordenes;
    for (const auto& [texto, niveles] : ordenesDelBloque())
        ordenes << texto;
    // The shared filter supplies the name prefix, the key range up to kClaveMaxima and the order
    // box, filled with the captions of ordenesDelBloque in the same order.
    const FiltroDeEmpleadosEnPantalla filtro = CreaFiltroDeEmpleados(pagina, QStringLiteral("Clave de"), kClaveMaxima, ordenes);
    edNombre_ = filtro.edNombre;
    seClaveInicial_ = filtro.seClaveInicial;
    seClaveFinal_ = filtro.seClaveFinal;
    cbOrden_ = filtro.cbOrden;
    connect(edNombre_, &QLineEdit::returnPressed, this, &TfrmChecadaManual::bbBuscarClick);
    connect(filtro.bbBuscar, &QPushButton::clicked, this, &TfrmChecadaManual::bbBuscarClick);
    capa->addLayout(filtro.capa);

    auto* cuerpo = new QHBoxLayout;
    const PanelDeHerramientas panel = CreaPanelDeHerramientas(pagina, AccionesDe(this));
    herramientas_ = panel.panel;
    sbFiltro_ = panel.filtro;
    cuerpo->addWidget(herramientas_);

    rejilla_ = new TRejillaDeDatos(pagina);
    rejilla_->setObjectName(QStringLiteral("cxGrid"));
    QTableView* vista = rejilla_->vista();
    vista->setSelectionBehavior(QAbstractItemView::SelectRows);
    vista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MenuContextualDeRejilla(*rejilla_, panel.menu);
    cuerpo->addWidget(rejilla_, 1);
    capa->addLayout(cuerpo, 1);
    // The filter tools start hidden. The tool panel stays disabled until consultaBloque returns at
    // least one row.
    Filtro(false);
    herramientas_->setEnabled(false);
    return pagina;
}

// A file path, a picker, the process button, the progress text and a read-only report of the lines
// that registered no punch.
QWidget* TfrmChecadaManual::construyeArchivo()
{
    auto* pagina = new QWidget(this);
    pagina->setObjectName(QStringLiteral("tsArchivo"));
    auto* capa = new QVBoxLayout(pagina);
    auto* fila = new QHBoxLayout;
    fila->addWidget(new QLabel(QStringLiteral("Archivo"), pagina));
    edArchivo_ = new QLineEdit(pagina);
    edArchivo_->setObjectName(QStringLiteral("edArchivo"));
    edArchivo_->setPlaceholderText(QStringLiteral("Checadas.dat"));
    fila->addWidget(edArchivo_, 1);
    auto* selecciona = new QToolButton(pagina);
    selecciona->setObjectName(QStringLiteral("sbSeleccionaChecadas"));
    selecciona->setText(QStringLiteral("…"));
    selecciona->setToolTip(QStringLiteral("Abre el archivo Checadas.dat"));
    connect(selecciona, &QToolButton::clicked, this, &TfrmChecadaManual::sbSeleccionaChecadasClick);
    fila->addWidget(selecciona);
    auto* importa = new QToolButton(pagina);
    importa->setObjectName(QStringLiteral("sbImportaChecadas"));
    importa->setText(QStringLiteral("Procesar"));
    importa->setToolTip(QStringLiteral("Registra las checadas del archivo"));
    importa->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    importa->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(importa, &QToolButton::clicked, this, &TfrmChecadaManual::sbImportaChecadasClick);
    fila->addWidget(importa);
    capa->addLayout(fila);
    lblProceso_ = new QLabel(pagina);
    lblProceso_->setObjectName(QStringLiteral("lblProceso"));
    capa->addWidget(lblProceso_);
    capa->addWidget(new QLabel(QStringLiteral("Líneas sin checada registrada"), pagina));
    mInforme_ = new QPlainTextEdit(pagina);
    mInforme_->setObjectName(QStringLiteral("mInforme"));
    mInforme_->setReadOnly(true);
    capa->addWidget(mInforme_, 1);
    return pagina;
}

// --- Employee and day --------------------------------------------------------

void TfrmChecadaManual::Nuevo()
{
    // The form is reset for a new entry. The date and time are taken from the server, with seconds
    // dropped, and all messages are cleared.
    limpiaEmpleado();
    edClave_->clear();
    const QDateTime ahora = ctx_.FechaServidor();
    {
        // The blocker keeps alCambiarFecha from running for the date set here.
        const QSignalBlocker bloqueo(dtFecha_);
        dtFecha_->setDate(ahora.date());
    }
    dtHora_->setTime(QTime(ahora.time().hour(), ahora.time().minute()));
    mComentarios_->clear();
    lblStatus_->clear();
    lblAviso_->clear();
}

// Setting `empleado_` to 0 is the "no employee" mark that the save, shift, comment and date-change
// paths check.
void TfrmChecadaManual::limpiaEmpleado()
{
    empleado_ = 0;
    lblClave_->clear();
    lblNombre_->clear();
    imgFoto_->clear();
    limpiaDia();
}

void TfrmChecadaManual::limpiaDia()
{
    for (QLabel* l : {lblEntrada_, lblEntradaComida_, lblSalidaComida_, lblSalida_, lblRegEntrada_, lblRegEntradaComida_,
                      lblRegSalidaComida_, lblRegSalida_, lblTipoDia_})
        l->clear();
}

// The previous employee is cleared first, so a failed lookup leaves nobody selected. The method
// returns false on a database error, an unknown key, or an employee outside the user's department
// or project, and shows a message in each case.
bool TfrmChecadaManual::TraeEmpleado(int clave)
{
    limpiaEmpleado();
    std::optional<Fila> f;
    try {
        Transaccion tr(ctx_.conexion(), ModoTransaccion::SoloLectura);
        Consulta q(tr, QStringLiteral("Select ClaveEmpleado, Nombre, ApellidoPaterno, ApellidoMaterno, "
                                      "ClaveDepartamento, ClaveProyecto, FotoEmpleado From Empleados "
                                      "Where ClaveEmpleado = :Clave"));
        q.param(QStringLiteral("Clave"), clave);
        f = q.primera();
    } catch (const ErrorBD& e) {
        Mensaje(TipoMensaje::Error, QStringLiteral("Error: ") + e.mensaje(), {kAceptar}, this);
        return false;
    }
    if (!f) {
        Mensaje(TipoMensaje::Informacion,
                QStringLiteral("La clave de Empleado ") + QString::number(clave) + QStringLiteral(" no ha sido registrada"),
                {kAceptar}, this);
        return false;
    }
    const Sesion& s = ctx_.sesion();
    // A nonzero department or project on the session limits the user to employees with that same
    // value. Zero means no limit on that field.
    if ((s.DepartamentoUsuario != 0 && (*f)["ClaveDepartamento"].toInt() != s.DepartamentoUsuario)
        || (s.ProyectoUsuario != 0 && (*f)["ClaveProyecto"].toInt() != s.ProyectoUsuario)) {
        Mensaje(TipoMensaje::Informacion, kSinAccesoAlEmpleado, {kAceptar}, this);
        return false;
    }
    empleado_ = clave;
    edClave_->setText(QString::number(clave));
    lblClave_->setText(QString::number(clave));
    lblNombre_->setText((*f)["Nombre"].toString().trimmed() + u' ' + (*f)["ApellidoPaterno"].toString().trimmed() + u' '
                        + (*f)["ApellidoMaterno"].toString().trimmed());
    QPixmap foto;
    // The photo is shown only when the stored bytes load as an image; otherwise the frame stays
    // empty.
    if (foto.loadFromData((*f)["FotoEmpleado"].toByteArray()))
        imgFoto_->setPixmap(foto.scaled(imgFoto_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    // When the day is not found, InitDia runs once for the employee and the day is read again. If
    // it is still missing, the form stays cleared with the status message from TraeDia. A read
    // error also takes this path.
    if (!TraeDia() && InitDia(empleado_))
        TraeDia();
    return true;
}

// The day is reloaded for the new date the same way TraeEmpleado loads it, but only when an
// employee is selected.
void TfrmChecadaManual::alCambiarFecha()
{
    if (empleado_ == 0)
        return;
    if (!TraeDia() && InitDia(empleado_))
        TraeDia();
}

// Rows are those whose Entrada falls from midnight of the chosen date up to, but not including,
// midnight of the next day. The method returns false on a read error or when no row is found.
// Either way the day labels stay cleared, and on a missing day the memo is still reloaded.
bool TfrmChecadaManual::TraeDia()
{
    limpiaDia();
    const QDate fecha = dtFecha_->date();
    std::vector<Fila> filas;
    try {
        Transaccion tr(ctx_.conexion(), ModoTransaccion::SoloLectura);
        Consulta q(tr, QStringLiteral("Select A.*, T.DescripcionTipoDia From Asistencia A "
                                      "Left Join TipoDia T On T.TipoDia = A.TipoDia "
                                      "Where A.ClaveEmpleado = :Empleado And A.Entrada >= :Dia And A.Entrada < :Siguiente "
                                      "Order By A.Entrada, A.NumAsistencia"));
        q.param(QStringLiteral("Empleado"), empleado_)
            .param(QStringLiteral("Dia"), instante(fecha))
            .param(QStringLiteral("Siguiente"), instante(fecha.addDays(1)));
        filas = q.filas();
    } catch (const ErrorBD& e) {
        lblStatus_->setText(QStringLiteral("Error: ") + e.mensaje());
        return false;
    }
    if (filas.empty()) {
        lblStatus_->setText(kSinCalendario);
        // The memo never carries another day's comment into this one.
        TraeComentario();
        return false;
    }
    // With several rows, a note is appended to the status line, and the last row by Entrada and
    // then NumAsistencia is the one shown.
    if (filas.size() > 1)
        lblStatus_->setText(lblStatus_->text() + QStringLiteral(" Este día tiene mas de una asistencia."));
    const Fila& f = filas.back();
    lblEntrada_->setText(formatoDelDia(f["Entrada"].toDateTime()));
    // The lunch times are shown only when the row has at least one lunch minute.
    if (f["MinutosParaComida"].toInt() >= 1) {
        lblEntradaComida_->setText(formatoDelDia(f["EntradaComida"].toDateTime()));
        lblSalidaComida_->setText(formatoDelDia(f["SalidaComida"].toDateTime()));
    }
    // The exit is shown only when its year is later than 1909; otherwise its label stays cleared.
    if (f["Salida"].toDateTime().date().year() > 1909)
        lblSalida_->setText(formatoDelDia(f["Salida"].toDateTime()));
    const struct {
        const char* status;
        const char* registro;
        QLabel* etiqueta;
    } checadas[] = {
        {"StatusEntrada", "RegistroEntrada", lblRegEntrada_},
        {"StatusEntradaComida", "RegistroEntradaComida", lblRegEntradaComida_},
        {"StatusSalidaComida", "RegistroSalidaComida", lblRegSalidaComida_},
        {"StatusSalida", "RegistroSalida", lblRegSalida_},
    };
    // A recorded time is shown only where the matching status column, after trimming, is "S". The
    // other punch labels stay empty.
    for (const auto& c : checadas)
        if (f[QString::fromLatin1(c.status)].toString().trimmed() == u"S")
            c.etiqueta->setText(formatoDelDia(f[QString::fromLatin1(c.registro)].toDateTime()));
    lblTipoDia_->setText(f["DescripcionTipoDia"].toString());
    TraeComentario();
    return true;
}

// This runs in a write transaction that is committed on success. On a database error it shows a
// message and returns false, so the caller does not read the day again.
bool TfrmChecadaManual::InitDia(int empleado)
{
    try {
        Transaccion tr(ctx_.conexion());
        GeneraDiasDelEmpleado(tr, empleado);
        tr.commit();
        return true;
    } catch (const ErrorBD& e) {
        Mensaje(TipoMensaje::Error, kErrorAlActualizar + e.mensaje(), {kAceptar}, this);
        return false;
    }
}

// A read error shows on the status line and gives nullopt. Callers treat that the same as a day
// with no schedule.
std::optional<HorarioDelDia> TfrmChecadaManual::TraeHorarioDelDia(int empleado, const QDate& fecha)
{
    try {
        Transaccion tr(ctx_.conexion(), ModoTransaccion::SoloLectura);
        return LeeHorarioDelDia(tr, empleado, fecha);
    } catch (const ErrorBD& e) {
        lblStatus_->setText(QStringLiteral("Error: ") + e.mensaje());
        return std::nullopt;
    }
}

// --- Registering -------------------------------------------------------------

bool TfrmChecadaManual::puedeGuardar()
{
    // Every write action in this window checks this first. Without the save right of
    // kMenuRegistroManual, SinAcceso is called and nothing is written.
    if (ctx_.TraeAcceso(kMenuRegistroManual).Guardar)
        return true;
    ctx_.SinAcceso();
    return false;
}

// The punch instant is built from the bar's date and its hours and minutes.
QDateTime TfrmChecadaManual::horaDeChecada() const
{
    return HoraTecleada(dtFecha_->date(), dtHora_->time());
}

// The punch and, on the employee tab, the memo are written in one transaction that is committed
// only after both succeed. On an error the status line shows it and the method returns false.
bool TfrmChecadaManual::ChecaAsistencia(int empleado, const QDateTime& hora, int estacion)
{
    lblStatus_->clear();
    try {
        Transaccion tr(ctx_.conexion());
        const RespuestaDeChecada r = RegistraChecada(tr, empleado, hora, estacion);
        // The engine's answer goes to the two status lines and stays there for the caller to keep
        // or replace.
        lblAviso_->setText(r.aviso.trimmed());
        lblStatus_->setText(r.texto());
        // The memo belongs to the employee of the employee tab; a block
        // registration leaves the comments alone.
        if (tabs_->currentIndex() == kTabEmpleado && empleado_ != 0)
            EscribeComentario(tr, empleado_, dtFecha_->date(), mComentarios_->toPlainText(), ctx_.sesion().UsuarioActual);
        tr.commit();
        return true;
    } catch (const ErrorBD& e) {
        lblStatus_->setText(QStringLiteral("Error: ") + e.mensaje());
        return false;
    }
}

// Unchecked, the method records the single punch at `hora` and returns true even if that write
// failed; the failure shows on the status line. Checked, it ignores `hora` and records each
// instant that ChecadasDelHorario gives for that day's schedule. Without a schedule it shows a
// message and returns false.
bool TfrmChecadaManual::registraEmpleado(int empleado, const QDateTime& hora)
{
    if (!cbGenerar_->isChecked()) {
        ChecaAsistencia(empleado, hora);
        return true;
    }
    const std::optional<HorarioDelDia> h = TraeHorarioDelDia(empleado, dtFecha_->date());
    if (!h) {
        Mensaje(TipoMensaje::Informacion, MensajeSinCalendarioDelDia(empleado, dtFecha_->date()), {kAceptar}, this);
        return false;
    }
    for (const QDateTime& hora : ChecadasDelHorario(*h))
        ChecaAsistencia(empleado, hora);
    return true;
}

void TfrmChecadaManual::btnGuardarClick()
{
    if (!puedeGuardar())
        return;
    // On the file tab nothing is saved, because that tab registers through its own process button.
    const int tab = tabs_->currentIndex();
    if (tab == kTabArchivo) {
        Mensaje(TipoMensaje::Informacion, QStringLiteral("Seleccione un archivo y oprima el botón de procesar"),
                {kAceptar}, this);
        return;
    }
    const QDateTime hora = horaDeChecada();
    if (tab == kTabEmpleado) {
        if (empleado_ == 0) {
            Mensaje(TipoMensaje::Informacion, kSeleccioneEmpleadoDelCatalogo, {kAceptar}, this);
            return;
        }
        if (!registraEmpleado(empleado_, hora))
            return;
        // The day shown again keeps the engine's answer on the status line.
        const QString status = lblStatus_->text();
        // TraeDia rewrites the status line, so the engine's text is saved before it and restored
        // after it.
        TraeDia();
        lblStatus_->setText(status);
        ctx_.RegistraBitacora(kBitacoraRegistroManual + QString::number(empleado_));
        return;
    }
    // The block targets the keys in column 0 of the grid's data rows. The list is empty when no
    // query has run.
    const std::vector<int> empleados = empleadosDelBloque();
    if (empleados.empty()) {
        Mensaje(TipoMensaje::Informacion, QStringLiteral("No se ha seleccionado a quien se va a aplicar la incidencia"),
                {kAceptar}, this);
        return;
    }
    // The dialog counts employees. processEvents lets it repaint between registrations, and it
    // appears only if the work lasts longer than half a second.
    QProgressDialog progreso(QString(), QStringLiteral("Cancelar"), 0, static_cast<int>(empleados.size()), this);
    progreso.setWindowTitle(QStringLiteral("Chelvo"));
    progreso.setWindowModality(Qt::WindowModal);
    progreso.setMinimumDuration(500);
    for (size_t i = 0; i < empleados.size(); ++i) {
        progreso.setValue(static_cast<int>(i));
        progreso.setLabelText(QStringLiteral("Empleado %1").arg(empleados[i]));
        QCoreApplication::processEvents();
        registraEmpleado(empleados[i], hora);
    }
    progreso.setValue(static_cast<int>(empleados.size()));
    ctx_.RegistraBitacora(kBitacoraRegistroManualVarios);
    Mensaje(TipoMensaje::Informacion, kFinDelProceso, {kAceptar}, this);
    // After a block run the single-day labels no longer match any one employee, so they are
    // cleared and the periods are recalculated from the server's time.
    limpiaDia();
    ctx_.CalculaPeriodos(ctx_.FechaServidor());
}

// The day must have a schedule before any shift. The shift and the memo are then written together
// and committed once, and the day is reread so the labels show the moved times.
void TfrmChecadaManual::btnRecorrerHorarioClick()
{
    if (!puedeGuardar())
        return;
    if (empleado_ == 0) {
        Mensaje(TipoMensaje::Informacion, kSeleccioneEmpleadoDelCatalogo, {kAceptar}, this);
        return;
    }
    const QDate fecha = dtFecha_->date();
    if (!TraeHorarioDelDia(empleado_, fecha)) {
        Mensaje(TipoMensaje::Informacion, kSinHorarioDefinido, {kAceptar}, this);
        return;
    }
    // Hours and minutes are combined into one signed minute count. For example, 2 hours and -15
    // minutes gives 105.
    const int minutos = seHoras_->value() * 60 + seMinutos_->value();
    try {
        Transaccion tr(ctx_.conexion());
        RecorreHorario(tr, empleado_, fecha, minutos);
        EscribeComentario(tr, empleado_, fecha, mComentarios_->toPlainText(), ctx_.sesion().UsuarioActual);
        tr.commit();
    } catch (const ErrorBD& e) {
        Mensaje(TipoMensaje::Error,
                QStringLiteral("Error al limpiar las checadas del empleado ") + QString::number(empleado_)
                    + QStringLiteral(" \r\r") + e.mensaje(),
                {kAceptar}, this);
        return;
    }
    TraeDia();
    lblStatus_->setText(kHorarioModificado);
}

// --- Comments ----------------------------------------------------------------

bool TfrmChecadaManual::ExisteComentario(int empleado, const QDate& fecha)
{
    // A read error shows a message and returns false, the same answer as when no comment exists.
    try {
        Transaccion tr(ctx_.conexion(), ModoTransaccion::SoloLectura);
        return ::ExisteComentario(tr, empleado, fecha);
    } catch (const ErrorBD& e) {
        Mensaje(TipoMensaje::Error, QStringLiteral("Error: ") + e.mensaje(), {kAceptar}, this);
        return false;
    }
}

// The memo is replaced with the stored comment for the shown employee and date. A database error
// shows a message and leaves the memo as it was.
void TfrmChecadaManual::TraeComentario()
{
    try {
        Transaccion tr(ctx_.conexion(), ModoTransaccion::SoloLectura);
        mComentarios_->setPlainText(LeeComentario(tr, empleado_, dtFecha_->date()));
    } catch (const ErrorBD& e) {
        Mensaje(TipoMensaje::Error, QStringLiteral("Error: ") + e.mensaje(), {kAceptar}, this);
    }
}

bool TfrmChecadaManual::GuardarComentario(int empleado)
{
    // processEvents paints the "Guardando" text before the write blocks. On either outcome the
    // line is cleared, and a failure also shows an error message.
    lblStatus_->setText(QStringLiteral("Guardando Comentario..."));
    QCoreApplication::processEvents();
    try {
        Transaccion tr(ctx_.conexion());
        EscribeComentario(tr, empleado, dtFecha_->date(), mComentarios_->toPlainText(), ctx_.sesion().UsuarioActual);
        tr.commit();
    } catch (const ErrorBD& e) {
        lblStatus_->clear();
        Mensaje(TipoMensaje::Error, kErrorAlActualizar + e.mensaje(), {kAceptar}, this);
        return false;
    }
    lblStatus_->clear();
    return true;
}

void TfrmChecadaManual::btnGuardarComentariosClick()
{
    if (!puedeGuardar())
        return;
    const int tab = tabs_->currentIndex();
    if (tab == kTabArchivo) {
        Mensaje(TipoMensaje::Informacion,
                QStringLiteral("No se pueden aplicar comentarios, seleccione: Por empleado o Por Bloque"), {kAceptar},
                this);
        return;
    }
    // An empty memo is saved only after the user confirms that the comment should be blanked.
    if (mComentarios_->toPlainText().isEmpty()
        && Mensaje(TipoMensaje::Confirmacion, QStringLiteral("No hay comentarios, ¿desea dejar en blanco el comentario?"),
                   {kSi, kNo}, this) != kSi)
        return;
    if (tab == kTabEmpleado) {
        if (empleado_ == 0) {
            Mensaje(TipoMensaje::Informacion, QStringLiteral("Seleccione un Empleado"), {kAceptar}, this);
            return;
        }
        GuardarComentario(empleado_);
        return;
    }
    const std::vector<int> empleados = empleadosDelBloque();
    if (empleados.empty()) {
        Mensaje(TipoMensaje::Informacion, QStringLiteral("No hay empleados seleccionados"), {kAceptar}, this);
        return;
    }
    if (Mensaje(TipoMensaje::Confirmacion,
                QStringLiteral("¿Desea aplicar este comentario a todos los empleados seleccionados?"), {kSi, kNo},
                this) != kSi)
        return;
    // Each employee is saved in a separate transaction, so the loop stops at the first failure and
    // the employees before it keep their comment.
    for (int e : empleados)
        if (!GuardarComentario(e))
            return;
}

// --- Block -------------------------------------------------------------------

void TfrmChecadaManual::bbBuscarClick()
{
    // An index outside the list, such as -1 for an empty box, keeps the current order.
    const int i = cbOrden_->currentIndex();
    if (i >= 0 && i < static_cast<int>(ordenesDelBloque().size()))
        clausula_ = ClausulaDeOrden::dePosiciones(ordenesDelBloque()[static_cast<size_t>(i)].second);
    consultaBloque();
}

// The base select gets the session's department and project limits, each only when nonzero, and
// then the Order By clause. The parameters are bound by name, and the name prefix is upper-cased
// to match the Upper() in the select.
void TfrmChecadaManual::consultaBloque()
{
    const Sesion& s = ctx_.sesion();
    QString sql = kConsultaBloque;
    ModeloConsulta::Parametros parametros = {
        {QStringLiteral("Nombre"), edNombre_->text().trimmed().toUpper()},
        {QStringLiteral("ClaveInicial"), seClaveInicial_->value()},
        {QStringLiteral("ClaveFinal"), seClaveFinal_->value()},
    };
    // A user tied to a department or project lists only its employees.
    if (s.DepartamentoUsuario != 0) {
        sql += QStringLiteral(" And E.ClaveDepartamento = :DepartamentoUsuario");
        parametros.emplace_back(QStringLiteral("DepartamentoUsuario"), s.DepartamentoUsuario);
    }
    if (s.ProyectoUsuario != 0) {
        sql += QStringLiteral(" And E.ClaveProyecto = :ProyectoUsuario");
        parametros.emplace_back(QStringLiteral("ProyectoUsuario"), s.ProyectoUsuario);
    }
    if (!clausula_.vacia())
        sql += QStringLiteral(" Order By ") + clausula_.texto();
    try {
        // The new model is read in full and attached to the grid before the old one is released by
        // the move, so the grid never points at a destroyed model.
        auto nueva = std::make_unique<ModeloConsulta>(ctx_.conexion(), sql, parametros);
        nueva->leeTodo();
        rejilla_->setConsulta(nueva.get());
        bloque_ = std::move(nueva);
        ctx_.diccionario().AplicaAVista(*rejilla_);
        rejilla_->agregaResumen(0, TipoResumen::Cuenta);
    } catch (const ErrorBD& e) {
        // On failure the grid is detached before the model is freed, and the block becomes empty.
        rejilla_->setConsulta(nullptr);
        bloque_.reset();
        Mensaje(TipoMensaje::Error, QStringLiteral("Error: ") + e.mensaje(), {kAceptar}, this);
    }
    // The tools are enabled only when the query exists and returned rows.
    herramientas_->setEnabled(bloque_ && bloque_->rowCount() > 0);
}

// This reads column 0, ClaveEmpleado, of each data row that the grid's model reports. The result
// is empty when no query has been run.
std::vector<int> TfrmChecadaManual::empleadosDelBloque() const
{
    std::vector<int> r;
    if (!bloque_)
        return r;
    const ModeloDeRejilla& m = *rejilla_->modelo();
    for (int fila : m.filasDeDatos())
        r.push_back(m.valor(fila, 0).toInt());
    return r;
}

void TfrmChecadaManual::Ordenar()
{
    if (!bloque_)
        return;
    // The order dialog works on the grid's columns. Accepting it replaces the clause and reruns
    // the query; cancelling keeps both.
    TfrmOrdenarEx dlg(*rejilla_, this);
    if (dlg.exec() == QDialog::Accepted) {
        clausula_ = dlg.clausula();
        consultaBloque();
    }
}

// The levels are select positions, the same form as ordenesDelBloque, and the query reruns with
// them.
void TfrmChecadaManual::Ordenar(const std::vector<NivelDeOrden>& niveles)
{
    clausula_ = ClausulaDeOrden::dePosiciones(niveles);
    consultaBloque();
}

void TfrmChecadaManual::Filtro(bool activo)
{
    rejilla_->muestraHerramientasDeFiltro(activo);
    // The button is updated only when its state differs, so setChecked does not fire its toggle
    // again for an unchanged state.
    if (sbFiltro_->isChecked() != activo)
        sbFiltro_->setChecked(activo);
}

void TfrmChecadaManual::Imprimir()
{
    const Sesion& s = ctx_.sesion();
    // The print header carries the current company's RFC and name, the program version, the server
    // and the user.
    ImprimeTabla(*rejilla_, kExportacionRegistroManual,
                 datosDeUsuario(s.EmpresaActual.RFC, s.EmpresaActual.RazonSocial, QString::fromLatin1(kVersionChelvo),
                                s.ServidorActual, s.UsuarioActual),
                 this);
}

// Each export writes the grid as it is shown, under the same title.
void TfrmChecadaManual::ExportarExcel() { ExportaExcel(*rejilla_, kExportacionRegistroManual); }
void TfrmChecadaManual::ExportarHTML() { ExportaHTML(*rejilla_, kExportacionRegistroManual); }
void TfrmChecadaManual::ExportarXML() { ExportaXML(*rejilla_, kExportacionRegistroManual); }
void TfrmChecadaManual::ExportarTXT() { ExportaTXT(*rejilla_, kExportacionRegistroManual); }

// --- Selections and the file ---------------------------------------------------

void TfrmChecadaManual::sbSeleccionaEmpleadosClick()
{
    // The employee chosen in the catalogue is loaded through TraeEmpleado, the same path as typing
    // the key.
    ctx_.Selecciona(
        MiembroDeSeleccion::Empleados, QStringLiteral("ChecadaManual"),
        [this](const Fila& f) { TraeEmpleado(f[QStringLiteral("ClaveEmpleado")].toInt()); }, sbSeleccionaEmpleados_);
}

void TfrmChecadaManual::sbSeleccionaChecadasClick()
{
    // An empty path, as from a cancelled picker, leaves the field unchanged.
    const QString archivo = dialogoDeArchivo()(this);
    if (!archivo.isEmpty())
        edArchivo_->setText(archivo);
}

void TfrmChecadaManual::sbImportaChecadasClick()
{
    if (!puedeGuardar())
        return;
    const QString archivo = edArchivo_->text().trimmed();
    if (archivo.isEmpty()) {
        Mensaje(TipoMensaje::Informacion, QStringLiteral("Seleccione un archivo válido"), {kAceptar}, this);
        return;
    }
    if (!QFileInfo::exists(archivo)) {
        Mensaje(TipoMensaje::Informacion, MensajeArchivoNoExiste(archivo), {kAceptar}, this);
        return;
    }
    mInforme_->clear();
    // A range of 0 to 0 makes the dialog a busy indicator with no percentage. The callback writes
    // "n de m" to it and returns false once Cancel is pressed, which tells ImportaChecadas to
    // stop.
    QProgressDialog progreso(QString(), QStringLiteral("Cancelar"), 0, 0, this);
    progreso.setWindowTitle(QStringLiteral("Chelvo"));
    progreso.setWindowModality(Qt::WindowModal);
    progreso.setMinimumDuration(500);
    importacion_ = ImportaChecadas(ctx_, archivo, [&](int n, int m) {
        const QString texto = QStringLiteral("%1 de %2").arg(n).arg(m);
        lblProceso_->setText(texto);
        progreso.setLabelText(texto);
        progreso.setValue(0);
        QCoreApplication::processEvents();
        return !progreso.wasCanceled();
    });
    progreso.reset();
    // Only an unreadable file gets an error box. Every other outcome shows the report, the counts
    // and the final message.
    if (importacion_.estado == EstadoDeImportacion::NoLegible)
        Mensaje(TipoMensaje::Error, QStringLiteral("Error: ") + importacion_.error, {kAceptar}, this);
    mInforme_->setPlainText(importacion_.informe().join(u'\n'));
    lblProceso_->setText(QStringLiteral("%1 de %2").arg(importacion_.procesadas).arg(importacion_.leidas));
    lblStatus_->setText(importacion_.mensajeFinal());
    Mensaje(TipoMensaje::Informacion, importacion_.mensajeFinal(), {kAceptar}, this);
}

void TfrmChecadaManual::muestraClave(const QString& clave)
{
    // The key is trimmed and lower-cased. "bloque" runs the block query and "archivo" opens the
    // file tab. Any other text is read as an employee key, and text that is not a number converts
    // to 0 and is looked up as key 0.
    const QString c = clave.trimmed().toLower();
    if (c == u"bloque") {
        tabs_->setCurrentIndex(kTabBloque);
        bbBuscarClick();
    } else if (c == u"archivo") {
        tabs_->setCurrentIndex(kTabArchivo);
    } else {
        tabs_->setCurrentIndex(kTabEmpleado);
        TraeEmpleado(c.toInt());
    }
}

void TfrmChecadaManual::btnAyudaClick()
{
    // Help opens at the topic named here.
    ctx_.Ayuda(QStringLiteral("Registro Manual de Asistencia"));
}
