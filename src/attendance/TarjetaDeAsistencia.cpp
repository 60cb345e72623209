/*
 * Attendance card window with three tabs: one employee's day (schedule, punches, day type, status,
 * authorised overtime, incident, comment), a year's statistics per period with a chart, and the
 * year's incident list. An employee looked up by key or by the search lists must pass
 * AccesoAlEmpleado. The calendar's date then loads the day rows into filas_, and the row at
 * actual_ is built into dia_. Edits flow through leeCampos, dia_.ActTiempos and muestraTiempos;
 * mostrando_ is held true while code fills the controls, so their signals do not recalculate.
 */
#include "attendance/TarjetaDeAsistencia.h"

#include "attendance/CambiarHorario.h"
#include "attendance/ListaConHerramientas.h"
#include "attendance/RegistroDeChecadas.h"
#include "db/ModeloConsulta.h"
#include "platform/Version.h"
#include "reports/Exportar.h"
#include "reports/ImpresionDeTabla.h"
#include "reports/DatosDeAsistencia.h"
#include "reports/ImpresionConPlantilla.h"
#include "reports/MotorDeReporte.h"
#include "reports/Reportes.h"
#include "ui/Formatos.h"
#include "ui/GraficaDeBarras.h"
#include "ui/Mensaje.h"
#include "ui/RejillaDeDatos.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kAceptar = QStringLiteral("Aceptar");

// A framed label used as a read-only value box, at least ancho pixels wide.
QLabel* dato(QWidget* padre, const QString& nombre, int ancho = 110)
{
    auto* l = new QLabel(padre);
    l->setObjectName(nombre);
    l->setFrameShape(QFrame::StyledPanel);
    l->setMinimumWidth(ancho);
    return l;
}

// Blank for the empty instant, so a slot without a schedule or punch shows nothing.
QString horaDeTarjeta(const QDateTime& t)
{
    return esInstanteVacio(t) ? QString() : FormatoDeTarjeta(t);
}

} // namespace

// One bar per period of the statistics.
TfrmTarjetaDeAsistencia::TfrmTarjetaDeAsistencia(ContextoDeVentana& ctx, QWidget* padre) : QWidget(padre), ctx_(ctx)
{
    // hoy reads the server's date on every call. construye must run before Nuevo, which clears and
    // fills the controls that construye creates.
    setObjectName(QStringLiteral("TfrmTarjetaDeAsistencia"));
    hoy = [this] { return ctx_.FechaServidor().date(); };
    construye();
    Nuevo();
}

TfrmTarjetaDeAsistencia::~TfrmTarjetaDeAsistencia()
{
    // The grid is detached here because the member holding its model is destroyed before the
    // QWidget base deletes the grid, its child.
    rejillaIncidencias_->setConsulta(nullptr);
}

void TfrmTarjetaDeAsistencia::construye()
{
    auto* capa = new QVBoxLayout(this);
    auto* barra = new QHBoxLayout;
    auto* nuevo = new QPushButton(QStringLiteral("Nuevo"), this);
    nuevo->setObjectName(QStringLiteral("btnNuevo"));
    auto* guardar = new QPushButton(QStringLiteral("Guardar"), this);
    guardar->setObjectName(QStringLiteral("btnGuardar"));
    guardar->setShortcut(QKeySequence(QStringLiteral("Ctrl+G")));
    connect(nuevo, &QPushButton::clicked, this, &TfrmTarjetaDeAsistencia::Nuevo);
    connect(guardar, &QPushButton::clicked, this, &TfrmTarjetaDeAsistencia::btnGuardarClick);
    btnImprimir_ = new QToolButton(this);
    btnImprimir_->setObjectName(QStringLiteral("btnImprimir"));
    btnImprimir_->setText(QStringLiteral("Imprimir"));
    btnImprimir_->setToolTip(QStringLiteral("Imprimir"));
    btnImprimir_->setPopupMode(QToolButton::InstantPopup);
    auto* imprimir = new QMenu(btnImprimir_);
    // Designing and restoring the original card are enabled only for user level 1; printing is
    // open to all. Each photo choice gets its own submenu, and the lambdas capture which one.
    const bool administrador = ctx_.sesion().NivelUsuario == 1;
    for (const bool conFoto : {true, false}) {
        QMenu* sub = imprimir->addMenu(conFoto ? QStringLiteral("Tarjetas de asistencia con foto")
                                               : QStringLiteral("Tarjetas de asistencia sin foto"));
        sub->addAction(QStringLiteral("Imprimir"), this, [this, conFoto] { ImprimirTarjeta(conFoto); });
        sub->addAction(QStringLiteral("Diseñar"), this, [this, conFoto] { DisenarTarjeta(conFoto); })
            ->setEnabled(administrador);
        sub->addAction(QStringLiteral("Original"), this, [this, conFoto] { OriginalTarjeta(conFoto); })
            ->setEnabled(administrador);
    }
    btnImprimir_->setMenu(imprimir);
    barra->addWidget(nuevo);
    barra->addWidget(guardar);
    barra->addWidget(btnImprimir_);
    barra->addSpacing(16);
    barra->addWidget(new QLabel(QStringLiteral("Empleado"), this));
    edClave_ = new QLineEdit(this);
    edClave_->setObjectName(QStringLiteral("edClaveEmpleado"));
    edClave_->setMaximumWidth(110);
    connect(edClave_, &QLineEdit::returnPressed, this,
            [this] { TraeEmpleado(BusquedaDeEmpleado::Clave, edClave_->text()); });
    barra->addWidget(edClave_);
    sbSeleccionaEmpleado_ = new QToolButton(this);
    sbSeleccionaEmpleado_->setObjectName(QStringLiteral("sbSeleccionaEmpleado"));
    sbSeleccionaEmpleado_->setText(QStringLiteral("…"));
    connect(sbSeleccionaEmpleado_, &QToolButton::clicked, this, &TfrmTarjetaDeAsistencia::sbSeleccionaEmpleadoClick);
    barra->addWidget(sbSeleccionaEmpleado_);
    // The RFC, CURP and reference lists.
    AgregaListasDeBusqueda(barra, this, ctx_, [this](BusquedaDeEmpleado por, const QString& v) { TraeEmpleado(por, v); });
    lblNombre_ = dato(this, QStringLiteral("lblNombre"), 280);
    barra->addWidget(lblNombre_, 1);
    capa->addLayout(barra);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("pcTarjeta"));
    tabs_->addTab(construyeTarjeta(), QStringLiteral("Tarjeta"));
    tabs_->addTab(construyeHistorial(), QStringLiteral("Historial"));
    tabs_->addTab(construyeIncidencias(), QStringLiteral("Incidencias"));
    capa->addWidget(tabs_, 1);
    // Runs after every tab is built, so it reaches every push button of the window: none of them
    // is auto-default.
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setAutoDefault(false);
}

QWidget* TfrmTarjetaDeAsistencia::construyeTarjeta()
{
    auto* pagina = new QWidget(this);
    pagina->setObjectName(QStringLiteral("tsTarjeta"));
    auto* capa = new QHBoxLayout(pagina);

    auto* izquierda = new QVBoxLayout;
    calendario_ = new QCalendarWidget(pagina);
    calendario_->setObjectName(QStringLiteral("mcCalendario"));
    calendario_->setGridVisible(true);
    calendario_->setLocale(QLocale(QLocale::Spanish, QLocale::Mexico));
    calendario_->setMaximumWidth(262);
    // Only activating a date reloads the day, and only when an employee is loaded; just moving the
    // selection loads nothing.
    connect(calendario_, &QCalendarWidget::activated, this, [this](const QDate& d) {
        if (empleado_.clave != 0)
            TraeAsistencia(d);
    });
    izquierda->addWidget(calendario_);
    imgFoto_ = new QLabel(pagina);
    imgFoto_->setObjectName(QStringLiteral("imgFoto"));
    imgFoto_->setFixedSize(120, 150);
    imgFoto_->setFrameShape(QFrame::StyledPanel);
    imgFoto_->setAlignment(Qt::AlignCenter);
    izquierda->addWidget(imgFoto_, 0, Qt::AlignHCenter);
    izquierda->addStretch();
    capa->addLayout(izquierda);

    auto* centro = new QVBoxLayout;
    auto* dia = new QGroupBox(QStringLiteral("Asistencia del día"), pagina);
    auto* rejilla = new QGridLayout(dia);
    rejilla->addWidget(new QLabel(QStringLiteral("Horario"), dia), 0, 1);
    rejilla->addWidget(new QLabel(QStringLiteral("Checada"), dia), 0, 2);
    const char* textos[] = {"Entrada", "Inicio de comida", "Fin de comida", "Salida"};
    const char* nombresH[] = {"lblEntrada", "lblEntradaComida", "lblSalidaComida", "lblSalida"};
    const char* nombresR[] = {"lblRegistroEntrada", "lblRegistroEntradaComida", "lblRegistroSalidaComida",
                              "lblRegistroSalida"};
    const char* pone[] = {"btnPoneEntrada", "btnPoneEntradaComida", "btnPoneSalidaComida", "btnPoneSalida"};
    const char* quitaN[] = {"btnQuitaEntrada", "btnQuitaEntradaComida", "btnQuitaSalidaComida", "btnQuitaSalida"};
    // Row i+1 holds slot i. The cast to Ranura relies on values 0 to 3 following these arrays:
    // entry, lunch start, lunch end, exit. Each row's buttons pass their slot to pon and quita.
    for (int i = 0; i < 4; ++i) {
        rejilla->addWidget(new QLabel(QString::fromUtf8(textos[i]), dia), i + 1, 0);
        const int ancho = dia->fontMetrics().horizontalAdvance(QStringLiteral("miércoles 00:00")) + 12;
        lblHorario_[i] = dato(dia, QString::fromLatin1(nombresH[i]), ancho);
        lblRegistro_[i] = dato(dia, QString::fromLatin1(nombresR[i]), ancho);
        rejilla->addWidget(lblHorario_[i], i + 1, 1);
        auto* p = new QPushButton(QStringLiteral("◀"), dia);
        p->setObjectName(QString::fromLatin1(pone[i]));
        p->setToolTip(QStringLiteral("Asignar la checada seleccionada"));
        p->setMaximumWidth(32);
        auto* q = new QPushButton(QStringLiteral("Quitar uno"), dia);
        q->setObjectName(QString::fromLatin1(quitaN[i]));
        const Ranura r = static_cast<Ranura>(i);
        connect(p, &QPushButton::clicked, this, [this, r] { pon(r); });
        connect(q, &QPushButton::clicked, this, [this, r] { quita(r); });
        rejilla->addWidget(lblRegistro_[i], i + 1, 2);
        rejilla->addWidget(p, i + 1, 3);
        rejilla->addWidget(q, i + 1, 4);
    }
    int r = 5;
    rejilla->addWidget(new QLabel(QStringLiteral("Tipo de día"), dia), r, 0);
    cbTipoDia_ = new QComboBox(dia);
    cbTipoDia_->setObjectName(QStringLiteral("cbTipoDia"));
    cbTipoDia_->addItems(TiposDeDiaDeTarjeta());
    rejilla->addWidget(cbTipoDia_, r, 1);
    cbStatus_ = new QComboBox(dia);
    cbStatus_->setObjectName(QStringLiteral("cbStatus"));
    cbStatus_->addItems(StatusDeTarjeta());
    rejilla->addWidget(cbStatus_, r, 2);
    auto* horario = new QPushButton(QStringLiteral("Horario"), dia);
    horario->setObjectName(QStringLiteral("btnCambiarHorario"));
    connect(horario, &QPushButton::clicked, this, &TfrmTarjetaDeAsistencia::btnCambiarHorarioClick);
    rejilla->addWidget(horario, r, 3, 1, 2);
    ++r;
    rejilla->setHorizontalSpacing(4);
    lblMasDeUno_ = new QLabel(QStringLiteral("+ de uno"), dia);
    lblMasDeUno_->setObjectName(QStringLiteral("lblMasDeUno"));
    btnSiguiente_ = new QPushButton(QStringLiteral("Ver el siguiente registro del día"), dia);
    btnSiguiente_->setObjectName(QStringLiteral("btnSiguiente"));
    connect(btnSiguiente_, &QPushButton::clicked, this, &TfrmTarjetaDeAsistencia::btnSiguienteClick);
    rejilla->addWidget(lblMasDeUno_, r, 0);
    rejilla->addWidget(btnSiguiente_, r, 1, 1, 2);
    centro->addWidget(dia);

    auto* tiempos = new QGroupBox(QStringLiteral("Tiempos"), pagina);
    auto* forma = new QGridLayout(tiempos);
    lblLaborado_ = dato(tiempos, QStringLiteral("lblTiempoLaborado"), 70);
    lblExtra_ = dato(tiempos, QStringLiteral("lblTiempoExtra"), 70);
    lblRetardo_ = dato(tiempos, QStringLiteral("lblRetardo"), 70);
    forma->addWidget(new QLabel(QStringLiteral("Tiempo laborado"), tiempos), 0, 0);
    forma->addWidget(lblLaborado_, 0, 1);
    forma->addWidget(new QLabel(QStringLiteral("Tiempo Extra"), tiempos), 0, 2);
    forma->addWidget(lblExtra_, 0, 3);
    forma->addWidget(new QLabel(QStringLiteral("Retardo"), tiempos), 1, 0);
    forma->addWidget(lblRetardo_, 1, 1);
    forma->addWidget(new QLabel(QStringLiteral("Tiempo extra autorizado"), tiempos), 2, 0);
    seHorasExtra_ = new QSpinBox(tiempos);
    seHorasExtra_->setObjectName(QStringLiteral("seHorasExtra"));
    seHorasExtra_->setRange(0, 99);
    seHorasExtra_->setSuffix(QStringLiteral(" h"));
    seMinutosExtra_ = new QSpinBox(tiempos);
    seMinutosExtra_->setObjectName(QStringLiteral("seMinutosExtra"));
    seMinutosExtra_->setRange(0, 59);
    seMinutosExtra_->setSuffix(QStringLiteral(" min"));
    forma->addWidget(seHorasExtra_, 2, 1);
    forma->addWidget(seMinutosExtra_, 2, 2);
    forma->setColumnStretch(4, 1);
    cbDescontarComida_ = new QCheckBox(QStringLiteral("Descontar comida"), tiempos);
    cbDescontarComida_->setObjectName(QStringLiteral("cbDescontarComida"));
    cbDescontarSinRegistro_ =
        new QCheckBox(QStringLiteral("Descontar la hora de comida cuando no tenga registro"), tiempos);
    cbDescontarSinRegistro_->setObjectName(QStringLiteral("cbDescontarSinRegistro"));
    forma->addWidget(cbDescontarComida_, 3, 0, 1, 5);
    forma->addWidget(cbDescontarSinRegistro_, 4, 0, 1, 5);
    centro->addWidget(tiempos);

    auto* inc = new QGroupBox(QStringLiteral("Incidencia y comentario"), pagina);
    auto* capaInc = new QGridLayout(inc);
    edIncidencia_ = new QLineEdit(inc);
    edIncidencia_->setObjectName(QStringLiteral("edClaveIncidencia"));
    edIncidencia_->setMaximumWidth(80);
    // Incident keys are whole numbers from 0 to 32767.
    edIncidencia_->setValidator(new QIntValidator(0, 32767, edIncidencia_));
    connect(edIncidencia_, &QLineEdit::returnPressed, this, &TfrmTarjetaDeAsistencia::TraeIncidencia);
    sbSeleccionaIncidencia_ = new QToolButton(inc);
    sbSeleccionaIncidencia_->setObjectName(QStringLiteral("sbSeleccionaIncidencia"));
    sbSeleccionaIncidencia_->setText(QStringLiteral("…"));
    connect(sbSeleccionaIncidencia_, &QToolButton::clicked, this,
            &TfrmTarjetaDeAsistencia::sbSeleccionaIncidenciaClick);
    lblIncidencia_ = dato(inc, QStringLiteral("lblIncidencia"), 200);
    capaInc->addWidget(new QLabel(QStringLiteral("Incidencia"), inc), 0, 0);
    capaInc->addWidget(edIncidencia_, 0, 1);
    capaInc->addWidget(sbSeleccionaIncidencia_, 0, 2);
    capaInc->addWidget(lblIncidencia_, 0, 3);
    mComentarios_ = new QPlainTextEdit(inc);
    mComentarios_->setObjectName(QStringLiteral("mComentarios"));
    mComentarios_->setFixedHeight(52);
    capaInc->addWidget(new QLabel(QStringLiteral("Comentario"), inc), 1, 0);
    capaInc->addWidget(mComentarios_, 1, 1, 1, 3);
    centro->addWidget(inc);
    centro->addStretch();
    capa->addLayout(centro, 1);

    // The columns are the punch type's mark, the time (the exact instant kept under Qt::UserRole),
    // the origin and the punch number that UpdateChecada works by.
    sgChecadas_ = new QTableWidget(0, 4, pagina);
    sgChecadas_->setObjectName(QStringLiteral("sgChecadas"));
    sgChecadas_->setHorizontalHeaderLabels(
        {QString(), QStringLiteral("Checadas"), QStringLiteral("Origen"), QStringLiteral("Núm. Checada")});
    sgChecadas_->verticalHeader()->hide();
    sgChecadas_->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgChecadas_->setSelectionMode(QAbstractItemView::SingleSelection);
    sgChecadas_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgChecadas_->setColumnWidth(0, 24);
    sgChecadas_->setColumnWidth(1, 104);
    sgChecadas_->setColumnWidth(2, 46);
    sgChecadas_->horizontalHeader()->setStretchLastSection(true);
    sgChecadas_->setMinimumWidth(250);
    sgChecadas_->setMaximumWidth(300);
    sgChecadas_->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* menu = new QMenu(this);
    menu->addAction(QStringLiteral("Invalidar Checada"), this, &TfrmTarjetaDeAsistencia::InvalidarChecada1Click);
    connect(sgChecadas_, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint& p) { menu->popup(sgChecadas_->viewport()->mapToGlobal(p)); });
    capa->addWidget(sgChecadas_);

    // Handlers skip while mostrando_ is set or no day row is loaded. The day-type combo is also
    // ignored on a discontinuous day, whose appended item muestraValores disables.
    connect(cbTipoDia_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (mostrando_ || dia_.numAsistencia == 0 || dia_.tipoDia == kTipoDiaDiscontinuo)
            return;
        dia_.tipoDia = i;
        ActTiempos();
    });
    connect(cbStatus_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (mostrando_ || dia_.numAsistencia == 0)
            return;
        // PonStatus applies the chosen status before the times are recalculated.
        dia_.PonStatus(i);
        ActTiempos();
    });
    for (QSpinBox* s : {seHorasExtra_, seMinutosExtra_})
        connect(s, &QSpinBox::valueChanged, this, [this] {
            if (!mostrando_ && dia_.numAsistencia != 0)
                ActTiempos();
        });
    for (QCheckBox* c : {cbDescontarComida_, cbDescontarSinRegistro_})
        connect(c, &QCheckBox::toggled, this, [this] {
            if (!mostrando_ && dia_.numAsistencia != 0)
                ActTiempos();
        });
    return pagina;
}

QWidget* TfrmTarjetaDeAsistencia::construyeHistorial()
{
    auto* pagina = new QWidget(this);
    pagina->setObjectName(QStringLiteral("tsHistorial"));
    auto* capa = new QVBoxLayout(pagina);
    auto* fila = new QHBoxLayout;
    cbAnio_ = new QComboBox(pagina);
    cbAnio_->setObjectName(QStringLiteral("cbAnio"));
    cbEstadistica_ = new QComboBox(pagina);
    cbEstadistica_->setObjectName(QStringLiteral("cbEstadistica"));
    // The index order must match EstadisticaDeHistorial, because btnEstadisticaClick casts the
    // index.
    cbEstadistica_->addItems(EstadisticasDeHistorial());
    cbPeriodo_ = new QComboBox(pagina);
    cbPeriodo_->setObjectName(QStringLiteral("cbPeriodo"));
    cbPeriodo_->addItems({QStringLiteral("Mensual"), QStringLiteral("Quincenal"), QStringLiteral("Semanal")});
    auto* calcula = new QPushButton(QStringLiteral("Calcular"), pagina);
    calcula->setObjectName(QStringLiteral("btnEstadistica"));
    connect(calcula, &QPushButton::clicked, this, &TfrmTarjetaDeAsistencia::btnEstadisticaClick);
    cbQuitar_ = new QCheckBox(QStringLiteral("Quitar incidencias con goce de sueldo"), pagina);
    cbQuitar_->setObjectName(QStringLiteral("cbQuitarIncidencias"));
    // Toggling only redraws the chart from historial_; it runs no query.
    connect(cbQuitar_, &QCheckBox::toggled, this, &TfrmTarjetaDeAsistencia::grafica);
    fila->addWidget(new QLabel(QStringLiteral("Año"), pagina));
    fila->addWidget(cbAnio_);
    fila->addWidget(new QLabel(QStringLiteral("Estadística"), pagina));
    fila->addWidget(cbEstadistica_);
    fila->addWidget(new QLabel(QStringLiteral("Periodo"), pagina));
    fila->addWidget(cbPeriodo_);
    fila->addWidget(calcula);
    fila->addWidget(cbQuitar_);
    fila->addStretch();
    capa->addLayout(fila);
    auto* conteos = new QHBoxLayout;
    lblVacaciones_ = dato(pagina, QStringLiteral("lblVacaciones"), 60);
    lblFestivos_ = dato(pagina, QStringLiteral("lblFestivos"), 60);
    conteos->addWidget(new QLabel(QStringLiteral("Vacaciones disfrutadas"), pagina));
    conteos->addWidget(lblVacaciones_);
    conteos->addWidget(new QLabel(QStringLiteral("Días festivos disfrutados"), pagina));
    conteos->addWidget(lblFestivos_);
    conteos->addStretch();
    capa->addLayout(conteos);
    auto* cuerpo = new QHBoxLayout;
    sgHistorial_ = new QTableWidget(0, 4, pagina);
    sgHistorial_->setObjectName(QStringLiteral("sgHistorial"));
    sgHistorial_->setHorizontalHeaderLabels(
        {QStringLiteral("Periodo"), QStringLiteral("Valor"), QStringLiteral("Valor"), QStringLiteral("Incidencias justificadas")});
    sgHistorial_->verticalHeader()->hide();
    sgHistorial_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgHistorial_->setColumnWidth(0, 90);
    sgHistorial_->setColumnWidth(1, 80);
    sgHistorial_->setColumnWidth(2, 90);
    sgHistorial_->setColumnWidth(3, 170);
    sgHistorial_->setMinimumWidth(450);
    cuerpo->addWidget(sgHistorial_);
    grafica_ = new GraficaDeBarras(pagina);
    grafica_->setObjectName(QStringLiteral("chGrafica"));
    cuerpo->addWidget(grafica_, 1);
    capa->addLayout(cuerpo, 1);
    return pagina;
}

QWidget* TfrmTarjetaDeAsistencia::construyeIncidencias()
{
    auto* pagina = new QWidget(this);
    pagina->setObjectName(QStringLiteral("tsIncidencias"));
    auto* capa = new QVBoxLayout(pagina);
    auto* fila = new QHBoxLayout;
    cbAnioIncidencias_ = new QComboBox(pagina);
    cbAnioIncidencias_->setObjectName(QStringLiteral("cbAnioIncidencias"));
    auto* buscar = new QPushButton(QStringLiteral("Buscar"), pagina);
    buscar->setObjectName(QStringLiteral("bbBuscar"));
    connect(buscar, &QPushButton::clicked, this, &TfrmTarjetaDeAsistencia::bbBuscarClick);
    fila->addWidget(new QLabel(QStringLiteral("Año"), pagina));
    fila->addWidget(cbAnioIncidencias_);
    fila->addWidget(buscar);
    lblTituloIncidencias_ = new QLabel(pagina);
    lblTituloIncidencias_->setObjectName(QStringLiteral("lblTituloIncidencias"));
    fila->addWidget(lblTituloIncidencias_, 1);
    capa->addLayout(fila);
    auto* cuerpo = new QHBoxLayout;
    herramientasIncidencias_ = new QWidget(pagina);
    herramientasIncidencias_->setObjectName(QStringLiteral("pnlHerramientas"));
    auto* panel = new QVBoxLayout(herramientasIncidencias_);
    panel->setContentsMargins(0, 0, 0, 0);
    auto* ordenar = new QPushButton(QStringLiteral("Ordenar"), herramientasIncidencias_);
    ordenar->setObjectName(QStringLiteral("btnOrdenar"));
    sbFiltroIncidencias_ = new QToolButton(herramientasIncidencias_);
    sbFiltroIncidencias_->setObjectName(QStringLiteral("sbFiltro"));
    sbFiltroIncidencias_->setCheckable(true);
    sbFiltroIncidencias_->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    sbFiltroIncidencias_->setToolTip(QStringLiteral("Filtro"));
    sbFiltroIncidencias_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* imprimir = new QPushButton(QStringLiteral("Imprimir"), herramientasIncidencias_);
    imprimir->setObjectName(QStringLiteral("btnImprimir"));
    auto* excel = new QToolButton(herramientasIncidencias_);
    excel->setObjectName(QStringLiteral("btnExportaExcel"));
    excel->setText(QStringLiteral("Exportar a Excel"));
    excel->setPopupMode(QToolButton::MenuButtonPopup);
    excel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* menuExportar = new QMenu(this);
    menuExportar->setObjectName(QStringLiteral("pmOpciones"));
    menuExportar->addAction(QStringLiteral("Exportar a HTML"), this, &TfrmTarjetaDeAsistencia::ExportarHTML);
    menuExportar->addAction(QStringLiteral("Exportar a XML"), this, &TfrmTarjetaDeAsistencia::ExportarXML);
    menuExportar->addAction(QStringLiteral("Exportar a TXT"), this, &TfrmTarjetaDeAsistencia::ExportarTXT);
    excel->setMenu(menuExportar);
    for (QWidget* x : std::initializer_list<QWidget*>{ordenar, sbFiltroIncidencias_, imprimir, excel})
        panel->addWidget(x);
    panel->addStretch(1);
    cuerpo->addWidget(herramientasIncidencias_);
    connect(ordenar, &QPushButton::clicked, this, qOverload<>(&TfrmTarjetaDeAsistencia::OrdenarIncidencias));
    connect(sbFiltroIncidencias_, &QToolButton::toggled, this, &TfrmTarjetaDeAsistencia::FiltroIncidencias);
    connect(imprimir, &QPushButton::clicked, this, &TfrmTarjetaDeAsistencia::ImprimirIncidencias);
    connect(excel, &QToolButton::clicked, this, &TfrmTarjetaDeAsistencia::ExportarExcel);
    rejillaIncidencias_ = new TRejillaDeDatos(pagina);
    rejillaIncidencias_->setObjectName(QStringLiteral("cxIncidencias"));
    rejillaIncidencias_->vista()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cuerpo->addWidget(rejillaIncidencias_, 1);
    capa->addLayout(cuerpo, 1);
    // The list starts without grouping or header sorting. Its tools stay disabled until
    // bbBuscarClick loads a list.
    FiltroIncidencias(false);
    herramientasIncidencias_->setEnabled(false);
    return pagina;
}

// --- Employee and day ------------------------------------------------------------

void TfrmTarjetaDeAsistencia::Nuevo()
{
    // Resets to no employee at the server's date. Both year lists get the current year and the ten
    // before it, newest first, eleven items with the year as data. Clearing empleadoDelHistorial_
    // makes the next statistics run count vacations and holidays again.
    empleado_ = EmpleadoDeTarjeta();
    edClave_->clear();
    lblNombre_->clear();
    imgFoto_->clear();
    const QDate h = hoy();
    calendario_->setSelectedDate(h);
    for (QComboBox* c : {cbAnio_, cbAnioIncidencias_}) {
        c->clear();
        for (int a = h.year(); a >= h.year() - 10; --a)
            c->addItem(QString::number(a), a);
    }
    sgHistorial_->setRowCount(0);
    grafica_->limpia();
    lblVacaciones_->clear();
    lblFestivos_->clear();
    empleadoDelHistorial_ = 0;
    lblTituloIncidencias_->clear();
    limpiaDia();
}

void TfrmTarjetaDeAsistencia::limpiaDia()
{
    // mostrando_ stays true while the controls are reset, so their change signals do not
    // recalculate a day being emptied.
    dia_ = DiaDeTarjeta();
    filas_.clear();
    actual_ = 0;
    mostrando_ = true;
    for (int i = 0; i < 4; ++i) {
        lblHorario_[i]->clear();
        lblRegistro_[i]->clear();
    }
    cbTipoDia_->setCurrentIndex(0);
    cbStatus_->setCurrentIndex(0);
    seHorasExtra_->setValue(0);
    seMinutosExtra_->setValue(0);
    edIncidencia_->clear();
    lblIncidencia_->clear();
    mComentarios_->clear();
    lblLaborado_->clear();
    lblExtra_->clear();
    lblRetardo_->clear();
    sgChecadas_->setRowCount(0);
    lblMasDeUno_->hide();
    btnSiguiente_->hide();
    mostrando_ = false;
}

// The lookup and the reach check share one read-only transaction, and empleado_ changes only when
// both succeed, so a failed search keeps the previous employee. The photo is shown, scaled, only
// when its bytes load as an image. The calendar's selected day is loaded last.
bool TfrmTarjetaDeAsistencia::TraeEmpleado(BusquedaDeEmpleado por, const QString& valor)
{
    try {
        Transaccion tr(ctx_.conexion(), ModoTransaccion::SoloLectura);
        const auto e = BuscaEmpleadoDeTarjeta(tr, por, valor);
        if (!e) {
            Mensaje(TipoMensaje::Informacion, MensajeDeNoEncontrado(por, valor.trimmed()), {kAceptar}, this);
            return false;
        }
        if (!AccesoAlEmpleado(tr, ctx_.sesion(), e->clave)) {
            Mensaje(TipoMensaje::Informacion, kSinAccesoAlEmpleado, {kAceptar}, this);
            return false;
        }
        empleado_ = *e;
    } catch (const ErrorBD& e) {
        Mensaje(TipoMensaje::Error, QStringLiteral("Error: ") + e.mensaje(), {kAceptar}, this);
        return false;
    }
    edClave_->setText(QString::number(empleado_.clave));
    lblNombre_->setText(empleado_.nombre);
    QPixmap foto;
    imgFoto_->clear();
    if (foto.loadFromData(empleado_.foto))
        imgFoto_->setPixmap(foto.scaled(imgFoto_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    lblTituloIncidencias_->setText(tituloIncidencias());
    TraeAsistencia(calendario_->selectedDate());
    return true;
}

// The day is emptied first, so no employee, a read error or a date without rows leaves a blank
// day. The answer is true only when rows were found. More than one row shows '+ de uno' and the
// next-row button.
bool TfrmTarjetaDeAsistencia::TraeAsistencia(const QDate& fecha)
{
    limpiaDia();
    calendario_->setSelectedDate(fecha);
    if (empleado_.clave == 0)
        return false;
    try {
        Transaccion tr(ctx_.conexion(), ModoTransaccion::SoloLectura);
        filas_ = DiaDeTarjeta::TraeAsistencia(tr, empleado_.clave, fecha);
    } catch (const ErrorBD& e) {
        Mensaje(TipoMensaje::Error, QStringLiteral("Error: ") + e.mensaje(), {kAceptar}, this);
        return false;
    }
    if (filas_.empty())
        return false;
    lblMasDeUno_->setVisible(filas_.size() > 1);
    btnSiguiente_->setVisible(filas_.size() > 1);
    ActAsistencia();
    return true;
}

void TfrmTarjetaDeAsistencia::btnSiguienteClick()
{
    if (filas_.size() < 2)
        return;
    // Cycles through the date's rows: with three, actual_ goes 0, 1, 2 and back to 0.
    actual_ = (actual_ + 1) % static_cast<int>(filas_.size());
    ActAsistencia();
}

void TfrmTarjetaDeAsistencia::ActAsistencia()
{
    if (filas_.empty())
        return;
    const QDate fecha = calendario_->selectedDate();
    dia_ = DiaDeTarjeta();
    // dia_ is rebuilt from the current row, and the first row is also passed in. A failed comment
    // read is reported and the day still shows, with an empty comment.
    dia_.ActAsistencia(filas_[static_cast<size_t>(actual_)], filas_.front(), empleado_, fecha);
    try {
        Transaccion tr(ctx_.conexion(), ModoTransaccion::SoloLectura);
        dia_.comentario = LeeComentario(tr, empleado_.clave, fecha);
    } catch (const ErrorBD& e) {
        Mensaje(TipoMensaje::Error, QStringLiteral("Error: ") + e.mensaje(), {kAceptar}, this);
    }
    // Taken from its checkbox rather than the row, since muestraValores never sets that box;
    // values, punch list and times follow in that order.
    dia_.descontarSinRegistro = cbDescontarSinRegistro_->isChecked();
    muestraValores();
    TraeChecadas();
    ActTiempos();
}

void TfrmTarjetaDeAsistencia::muestraValores()
{
    mostrando_ = true;
    // A discontinuous day appends its extra item once, while the combo holds only the base list,
    // then selects and disables it. Any other day removes that item and clamps the type into 0 to
    // 4.
    if (dia_.tipoDia == kTipoDiaDiscontinuo) {
        if (cbTipoDia_->count() == TiposDeDiaDeTarjeta().size())
            cbTipoDia_->addItem(kTiempoExtraDiscontinuo);
        cbTipoDia_->setCurrentIndex(cbTipoDia_->count() - 1);
        cbTipoDia_->setEnabled(false);
    } else {
        while (cbTipoDia_->count() > TiposDeDiaDeTarjeta().size())
            cbTipoDia_->removeItem(cbTipoDia_->count() - 1);
        cbTipoDia_->setEnabled(true);
        cbTipoDia_->setCurrentIndex(std::clamp(dia_.tipoDia, 0, 4));
    }
    cbStatus_->setCurrentIndex(dia_.status);
    const QDateTime horario[] = {dia_.E, dia_.LS, dia_.LE, dia_.X};
    for (int i = 0; i < 4; ++i) {
        const Ranura r = static_cast<Ranura>(i);
        lblHorario_[i]->setText(horaDeTarjeta(horario[i]));
        // A slot's punch shows only when dia_ marks it as punched.
        lblRegistro_[i]->setText(dia_.punchada(r) ? horaDeTarjeta(dia_.checada(r)) : QString());
    }
    seHorasExtra_->setValue(dia_.horasAutorizadas);
    seMinutosExtra_->setValue(dia_.minutosAutorizados);
    edIncidencia_->setText(dia_.incidencia ? QString::number(dia_.incidencia) : QString());
    lblIncidencia_->setText(dia_.descripcionIncidencia);
    mComentarios_->setPlainText(dia_.comentario);
    cbDescontarComida_->setChecked(dia_.descontarComida);
    mostrando_ = false;
}

void TfrmTarjetaDeAsistencia::TraeChecadas()
{
    sgChecadas_->setRowCount(0);
    if (empleado_.clave == 0)
        return;
    std::vector<ChecadaDeTarjeta> checadas;
    try {
        Transaccion tr(ctx_.conexion(), ModoTransaccion::SoloLectura);
        // Calls the free function TraeChecadas for the calendar's date; on an error the list stays
        // empty.
        checadas = ::TraeChecadas(tr, empleado_.clave, calendario_->selectedDate());
    } catch (const ErrorBD& e) {
        Mensaje(TipoMensaje::Error, QStringLiteral("Error: ") + e.mensaje(), {kAceptar}, this);
        return;
    }
    sgChecadas_->setRowCount(static_cast<int>(checadas.size()));
    for (int i = 0; i < static_cast<int>(checadas.size()); ++i) {
        const ChecadaDeTarjeta& c = checadas[static_cast<size_t>(i)];
        auto* fecha = new QTableWidgetItem(FormatoDeTarjeta(c.fecha));
        fecha->setData(Qt::UserRole, c.fecha);
        sgChecadas_->setItem(i, 0, new QTableWidgetItem(MarcaDeChecada(c.tipo)));
        sgChecadas_->setItem(i, 1, fecha);
        sgChecadas_->setItem(i, 2, new QTableWidgetItem(OrigenDeChecada(c.origen)));
        sgChecadas_->setItem(i, 3, new QTableWidgetItem(QString::number(c.numChecada)));
    }
}

void TfrmTarjetaDeAsistencia::leeCampos()
{
    dia_.horasAutorizadas = seHorasExtra_->value();
    dia_.minutosAutorizados = seMinutosExtra_->value();
    dia_.descontarComida = cbDescontarComida_->isChecked();
    dia_.descontarSinRegistro = cbDescontarSinRegistro_->isChecked();
    dia_.comentario = mComentarios_->toPlainText();
    // An empty or non-numeric incident field becomes 0.
    dia_.incidencia = edIncidencia_->text().trimmed().toInt();
}

void TfrmTarjetaDeAsistencia::ActTiempos()
{
    if (dia_.numAsistencia == 0)
        return;
    // The controls are read first, so the recalculation sees the values on screen; on an error the
    // previous times stay.
    leeCampos();
    try {
        dia_.ActTiempos(ctx_.conexion(), empleado_);
    } catch (const ErrorBD& e) {
        Mensaje(TipoMensaje::Error, QStringLiteral("Error: ") + e.mensaje(), {kAceptar}, this);
        return;
    }
    muestraTiempos();
}

void TfrmTarjetaDeAsistencia::muestraTiempos()
{
    mostrando_ = true;
    // Shown again because the recalculation may change the status. mostrando_ keeps this from
    // firing the status handler, which would recalculate again.
    cbStatus_->setCurrentIndex(dia_.status);
    const QDateTime horario[] = {dia_.E, dia_.LS, dia_.LE, dia_.X};
    for (int i = 0; i < 4; ++i) {
        const Ranura r = static_cast<Ranura>(i);
        lblHorario_[i]->setText(horaDeTarjeta(horario[i]));
        lblRegistro_[i]->setText(dia_.punchada(r) ? horaDeTarjeta(dia_.checada(r)) : QString());
    }
    lblLaborado_->setText(dia_.textoLaborado());
    lblExtra_->setText(dia_.textoExtra());
    lblRetardo_->setText(QString::number(dia_.retardo));
    mostrando_ = false;
}

// --- Punches ---------------------------------------------------------------------

bool TfrmTarjetaDeAsistencia::puedeGuardar()
{
    // Needs the Guardar right of the card's menu item; without it the session's no-access notice
    // is shown.
    if (ctx_.TraeAcceso(kMenuTarjetaDeAsistencia).Guardar)
        return true;
    ctx_.SinAcceso();
    return false;
}

int TfrmTarjetaDeAsistencia::checadaSeleccionada(QDateTime* fecha) const
{
    const int fila = sgChecadas_->currentRow();
    // Answers the selected row's punch number, or 0 with no selection, and fills fecha from
    // Qt::UserRole when asked.
    if (fila < 0 || !sgChecadas_->item(fila, 3))
        return 0;
    if (fecha)
        *fecha = sgChecadas_->item(fila, 1)->data(Qt::UserRole).toDateTime();
    return sgChecadas_->item(fila, 3)->text().toInt();
}

bool TfrmTarjetaDeAsistencia::seleccionaChecada(int numChecada)
{
    // Selects the row with that punch number, answering false when no row has it.
    for (int i = 0; i < sgChecadas_->rowCount(); ++i)
        if (sgChecadas_->item(i, 3)->text().toInt() == numChecada) {
            sgChecadas_->setCurrentCell(i, 1);
            return true;
        }
    return false;
}

bool TfrmTarjetaDeAsistencia::pon(Ranura r)
{
    if (!puedeGuardar())
        return false;
    QDateTime p;
    const int num = checadaSeleccionada(&p);
    if (dia_.numAsistencia == 0 || num == 0)
        return false;
    // Runs after the right, a selected punch and a loaded day have been checked. Asigna then works
    // on current values and answers an error text for a punch it refuses.
    leeCampos();
    const QString error = dia_.Asigna(r, p);
    if (!error.isEmpty()) {
        Mensaje(TipoMensaje::Informacion, error, {kAceptar}, this);
        return false;
    }
    // Maps each slot to the punch type stored: entry 1, lunch start 2, lunch end 4, exit 3. For
    // example, the lunch-end button writes 4. The list's mark and the times change only after
    // UpdateChecada succeeds.
    static const int tipos[] = {1, 2, 4, 3};
    const int tipo = tipos[static_cast<int>(r)];
    try {
        UpdateChecada(ctx_.conexion(), num, tipo);
    } catch (const ErrorBD& e) {
        Mensaje(TipoMensaje::Error, kErrorAlActualizarTarjeta + e.mensaje(), {kAceptar}, this);
        return false;
    }
    sgChecadas_->item(sgChecadas_->currentRow(), 0)->setText(MarcaDeChecada(tipo));
    ActTiempos();
    return true;
}

void TfrmTarjetaDeAsistencia::quita(Ranura r)
{
    if (dia_.numAsistencia == 0)
        return;
    // Clears the slot in dia_ only; no database call is made here.
    dia_.Quita(r);
    ActTiempos();
}

void TfrmTarjetaDeAsistencia::InvalidarChecada1Click()
{
    if (!puedeGuardar())
        return;
    const int num = checadaSeleccionada();
    if (num == 0)
        return;
    try {
        // Type 0 invalidates the punch. Only its mark in the list changes; the times are not
        // recalculated.
        UpdateChecada(ctx_.conexion(), num, 0);
    } catch (const ErrorBD& e) {
        Mensaje(TipoMensaje::Error, kErrorAlActualizarTarjeta + e.mensaje(), {kAceptar}, this);
        return;
    }
    sgChecadas_->item(sgChecadas_->currentRow(), 0)->setText(MarcaDeChecada(0));
}

TfrmCambiarHorario* TfrmTarjetaDeAsistencia::dlgCambiarHorario()
{
    // The schedule dialog is built on first use and kept for reuse.
    if (!dlgHorario_)
        dlgHorario_ = std::make_unique<TfrmCambiarHorario>(this);
    return dlgHorario_.get();
}

void TfrmTarjetaDeAsistencia::btnCambiarHorarioClick()
{
    if (dia_.numAsistencia == 0)
        return;
    TfrmCambiarHorario* d = dlgCambiarHorario();
    d->muestra(dia_.E, dia_.LS, dia_.X, dia_.LE, dia_.MPT, dia_.MPC);
    // The dialog's values reach dia_ only when it is accepted, and a recalculation follows.
    if (d->exec() != QDialog::Accepted)
        return;
    dia_.CambiaHorario(d->entrada(), d->salida(), d->entradaComida(), d->salidaComida(), d->minutosPorTrabajar(),
                       d->minutosParaComida());
    ActTiempos();
}

// --- Incident and save -----------------------------------------------------------

bool TfrmTarjetaDeAsistencia::TraeIncidencia()
{
    const QString texto = edIncidencia_->text().trimmed();
    lblIncidencia_->clear();
    // An empty field or key 0 means no incident and counts as valid. An unknown key is reported,
    // the field cleared and false answered.
    if (texto.isEmpty() || texto.toInt() == 0)
        return true;
    try {
        Transaccion tr(ctx_.conexion(), ModoTransaccion::SoloLectura);
        Consulta q(tr, QStringLiteral("Select DescripcionIncidencia From CatalogoIncidencias Where ClaveIncidencia = :C"));
        q.param(QStringLiteral("C"), texto.toInt());
        const auto f = q.primera();
        if (!f) {
            Mensaje(TipoMensaje::Informacion,
                    QStringLiteral("La clave de la Incidencia ") + texto + QStringLiteral(" no ha sido registrada"),
                    {kAceptar}, this);
            edIncidencia_->clear();
            return false;
        }
        lblIncidencia_->setText((*f)[0].toString().trimmed());
    } catch (const ErrorBD& e) {
        Mensaje(TipoMensaje::Error, QStringLiteral("Error: ") + e.mensaje(), {kAceptar}, this);
        return false;
    }
    return true;
}

void TfrmTarjetaDeAsistencia::sbSeleccionaEmpleadoClick()
{
    // The picked row's ClaveEmpleado is loaded as the employee.
    ctx_.Selecciona(
        MiembroDeSeleccion::Empleados, QStringLiteral("TarjetaDeAsistencia"),
        [this](const Fila& f) { TraeEmpleado(f[QStringLiteral("ClaveEmpleado")].toInt()); }, sbSeleccionaEmpleado_);
}

void TfrmTarjetaDeAsistencia::sbSeleccionaIncidenciaClick()
{
    ctx_.Selecciona(
        MiembroDeSeleccion::Incidencias, QStringLiteral("TarjetaDeAsistencia"),
        [this](const Fila& f) {
            // The picked key goes into the field and is looked up as if typed.
            edIncidencia_->setText(QString::number(f[QStringLiteral("ClaveIncidencia")].toInt()));
            TraeIncidencia();
        },
        sbSeleccionaIncidencia_);
}

void TfrmTarjetaDeAsistencia::btnGuardarClick()
{
    if (!puedeGuardar())
        return;
    if (dia_.numAsistencia == 0) {
        Mensaje(TipoMensaje::Informacion, kSeleccioneRegistro, {kAceptar}, this);
        return;
    }
    leeCampos();
    // GuardaDia reports each error through the callback. A rejected incident empties the field,
    // and the final message appears only when the day was saved.
    const GuardadoDeTarjeta g = GuardaDia(ctx_, dia_, empleado_, [this](const QString& texto) {
        Mensaje(TipoMensaje::Error, texto, {kAceptar}, this);
    });
    if (g.incidenciaRechazada)
        edIncidencia_->clear();
    if (g.guardado)
        Mensaje(TipoMensaje::Informacion, g.mensajeFinal, {kAceptar}, this);
}

// --- Historial and incidents -----------------------------------------------------

void TfrmTarjetaDeAsistencia::btnEstadisticaClick()
{
    if (empleado_.clave == 0) {
        Mensaje(TipoMensaje::Informacion, QStringLiteral("Seleccione un empleado"), {kAceptar}, this);
        return;
    }
    const int anio = cbAnio_->currentData().toInt();
    const QDate h = hoy();
    const auto e = static_cast<EstadisticaDeHistorial>(std::max(0, cbEstadistica_->currentIndex()));
    const auto p = static_cast<PeriodoDeHistorial>(std::max(0, cbPeriodo_->currentIndex()));
    try {
        Transaccion tr(ctx_.conexion(), ModoTransaccion::SoloLectura);
        // Vacations and holidays are counted only when the employee differs from the last one
        // counted, for the year chosen at that time; Nuevo resets this.
        if (empleadoDelHistorial_ != empleado_.clave) {
            const auto [vacaciones, festivos] = CalculaVacacionesYFestivos(tr, empleado_.clave, anio, h);
            lblVacaciones_->setText(QString::number(vacaciones));
            lblFestivos_->setText(QString::number(festivos));
            empleadoDelHistorial_ = empleado_.clave;
        }
        historial_ = CalculaHistorial(tr, empleado_.clave, anio, e, p, h);
    } catch (const ErrorBD& x) {
        Mensaje(TipoMensaje::Error, QStringLiteral("Error: ") + x.mensaje(), {kAceptar}, this);
        return;
    }
    const int n = static_cast<int>(historial_.renglones.size());
    // One row per period plus the total as the last row.
    sgHistorial_->setRowCount(n + 1);
    auto numero = [](const QString& texto) {
        auto* celda = new QTableWidgetItem(texto);
        celda->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return celda;
    };
    auto pon = [&](int fila, const RenglonDeHistorial& r) {
        sgHistorial_->setItem(fila, 0, new QTableWidgetItem(r.periodo));
        // Minute values are cut to whole minutes: 125 shows as 2:05 and 2.08. -75 gives -1 from
        // the division and 15 from the absolute remainder, so -1:15. Other statistics show the
        // whole number in both columns.
        const int v = static_cast<int>(r.valor);
        // Times as hours:minutes, then as decimal hours ("###,###,##0.00").
        sgHistorial_->setItem(fila, 1,
                              numero(historial_.enMinutos ? QStringLiteral("%1:%2").arg(v / 60).arg(
                                                                std::abs(v % 60), 2, 10, QLatin1Char('0'))
                                                          : QString::number(v)));
        sgHistorial_->setItem(fila, 2,
                              numero(historial_.enMinutos ? formatoNumero(r.valor / 60.0, 2) : QString::number(v)));
        sgHistorial_->setItem(fila, 3, numero(QString::number(static_cast<int>(r.justificadas))));
    };
    for (int i = 0; i < n; ++i)
        pon(i, historial_.renglones[static_cast<size_t>(i)]);
    pon(n, historial_.total);
    grafica();
}

void TfrmTarjetaDeAsistencia::grafica()
{
    QStringList etiquetas;
    std::vector<double> valores;
    for (const RenglonDeHistorial& r : historial_.renglones) {
        etiquetas << r.periodo;
        // The total row is not charted. With the checkbox on, each bar loses its justified
        // incidents.
        valores.push_back(cbQuitar_->isChecked() ? r.valor - r.justificadas : r.valor);
    }
    grafica_->pon(etiquetas, valores);
}

void TfrmTarjetaDeAsistencia::bbBuscarClick()
{
    if (empleado_.clave == 0) {
        Mensaje(TipoMensaje::Informacion, QStringLiteral("Seleccione un empleado"), {kAceptar}, this);
        return;
    }
    const int anio = cbAnioIncidencias_->currentData().toInt();
    // The year runs from its January 1 up to, but not including, the next January 1.
    const QString sql = QStringLiteral(
        "Select I.ClaveIncidencia, C.DescripcionIncidencia, C.DescripcionCorta, I.FechaIncidencia, I.ClaveEmpleado, "
        "Coalesce(E.Nombre, '') || ' ' || Coalesce(E.ApellidoPaterno, '') || ' ' || Coalesce(E.ApellidoMaterno, '') "
        "As Nombre, IIf(C.AfectarDia > 0, 'Si', 'No') As AfectarDia, IIf(C.ConGoceDeSueldo = 1, 'Si', 'No') "
        "As ConGoceDeSueldo, IIf(C.EntrarTarde > 0, 'Si', 'No') As EntrarTarde, IIf(C.SalirTemprano > 0, 'Si', 'No') "
        "As SalirTemprano, IIf(C.Sancion = 1, 'Si', 'No') As Sancion, I.LoginAplico, P.DescripcionPuesto, "
        "D.DescripcionDepartamento, M.DescripcionCalendario, S.DescripcionSucursal "
        "From Incidencias I Join CatalogoIncidencias C On C.ClaveIncidencia = I.ClaveIncidencia "
        "Join Empleados E On E.ClaveEmpleado = I.ClaveEmpleado "
        "Left Join Puestos P On P.ClavePuesto = E.ClavePuesto "
        "Left Join Departamentos D On D.ClaveDepartamento = E.ClaveDepartamento "
        "Left Join CalendarioMaestro M On M.ClaveCalendario = E.ClaveCalendario "
        "Left Join Sucursales S On S.ClaveSucursal = E.ClaveSucursal "
        "Where I.ClaveEmpleado = :Empleado And I.FechaIncidencia >= :Desde And I.FechaIncidencia < :Hasta "
        "Order By ") + ordenIncidencias_.texto();
    try {
        auto nueva = std::make_unique<ModeloConsulta>(
            ctx_.conexion(), sql,
            ModeloConsulta::Parametros{{QStringLiteral("Empleado"), empleado_.clave},
                                       {QStringLiteral("Desde"), QDate(anio, 1, 1)},
                                       {QStringLiteral("Hasta"), QDate(anio + 1, 1, 1)}});
        nueva->leeTodo();
        // The grid gets the new, fully read model before the move releases the old one, so it
        // never holds a freed model. On an error the grid is detached and the tools disabled.
        rejillaIncidencias_->setConsulta(nueva.get());
        incidencias_ = std::move(nueva);
        ctx_.diccionario().AplicaAVista(*rejillaIncidencias_);
        herramientasIncidencias_->setEnabled(true);
    } catch (const ErrorBD& e) {
        rejillaIncidencias_->setConsulta(nullptr);
        incidencias_.reset();
        herramientasIncidencias_->setEnabled(false);
        Mensaje(TipoMensaje::Error, QStringLiteral("Error: ") + e.mensaje(), {kAceptar}, this);
    }
    lblTituloIncidencias_->setText(QStringLiteral("Incidencias: ") + empleado_.nombre);
}

// --- Jumps -------------------------------------------------------------------------

void TfrmTarjetaDeAsistencia::muestraDia(int clave, const QDate& fecha)
{
    // The date is selected first, because loading an employee reads the calendar's selected date.
    calendario_->setSelectedDate(fecha);
    TraeEmpleado(clave);
}

void TfrmTarjetaDeAsistencia::muestraClave(const QString& clave)
{
    // Reads 'key [yyyy-MM-dd [tab]]' split on blanks. A missing or unreadable date keeps the
    // calendar's date, and the tab word is matched lower-cased. For example, '57 <date>
    // incidencias' loads employee 57 on that date and searches his incidents.
    const QStringList partes = clave.trimmed().split(u' ', Qt::SkipEmptyParts);
    if (partes.isEmpty())
        return;
    const QString pestana = partes.size() > 2 ? partes[2].toLower() : QString();
    const QDate fecha = partes.size() > 1 ? QDate::fromString(partes[1], QStringLiteral("yyyy-MM-dd")) : QDate();
    muestraDia(partes[0].toInt(), fecha.isValid() ? fecha : calendario_->selectedDate());
    if (pestana == u"historial") {
        tabs_->setCurrentIndex(1);
        btnEstadisticaClick();
    } else if (pestana == u"incidencias") {
        tabs_->setCurrentIndex(2);
        bbBuscarClick();
    } else if (pestana == u"horario" && dia_.numAsistencia != 0) {
        // Left open without waiting, for a picture of it.
        TfrmCambiarHorario* d = dlgCambiarHorario();
        d->muestra(dia_.E, dia_.LS, dia_.X, dia_.LE, dia_.MPT, dia_.MPC);
        d->show();
    }
}

// --- Tools of the incident list -------------------------------------------------

QString TfrmTarjetaDeAsistencia::tituloIncidencias() const
{
    return QStringLiteral("Incidencias: ") + empleado_.nombre;
}

void TfrmTarjetaDeAsistencia::OrdenarIncidencias()
{
    if (!incidencias_)
        return;
    TfrmOrdenarEx dlg(*rejillaIncidencias_, this);
    // A new order is kept, and the list read again, only when the dialog is accepted with a
    // non-empty clause.
    if (dlg.exec() == QDialog::Accepted && !dlg.clausula().vacia()) {
        ordenIncidencias_ = dlg.clausula();
        bbBuscarClick();
    }
}

void TfrmTarjetaDeAsistencia::OrdenarIncidencias(const std::vector<NivelDeOrden>& niveles)
{
    const ClausulaDeOrden c = ClausulaDeOrden::dePosiciones(niveles);
    // No levels falls back to dePosicion(4), which matches the fourth selected column,
    // I.FechaIncidencia.
    ordenIncidencias_ = c.vacia() ? ClausulaDeOrden::dePosicion(4) : c;
    if (incidencias_)
        bbBuscarClick();
}

void TfrmTarjetaDeAsistencia::FiltroIncidencias(bool activo)
{
    // Grouping box, header clicking, sort indicator and header menu switch together. The button is
    // set only when it differs, so its toggled signal does not call this again.
    rejillaIncidencias_->cajaDeAgrupacion()->setVisible(activo);
    QHeaderView* h = rejillaIncidencias_->vista()->horizontalHeader();
    h->setSectionsClickable(activo);
    h->setSortIndicatorShown(activo);
    h->setContextMenuPolicy(activo ? Qt::CustomContextMenu : Qt::NoContextMenu);
    if (sbFiltroIncidencias_->isChecked() != activo)
        sbFiltroIncidencias_->setChecked(activo);
}

void TfrmTarjetaDeAsistencia::ImprimirIncidencias()
{
    if (!incidencias_)
        return;
    const Sesion& s = ctx_.sesion();
    // The printed header carries the company, version, server and user from the session.
    ImprimeTabla(*rejillaIncidencias_, tituloIncidencias(),
                 datosDeUsuario(s.EmpresaActual.RFC, s.EmpresaActual.RazonSocial, QString::fromLatin1(kVersionChelvo),
                                s.ServidorActual, s.UsuarioActual),
                 this);
}

void TfrmTarjetaDeAsistencia::ExportarExcel() { ExportaExcel(*rejillaIncidencias_, tituloIncidencias()); }
void TfrmTarjetaDeAsistencia::ExportarHTML() { ExportaHTML(*rejillaIncidencias_, tituloIncidencias()); }
void TfrmTarjetaDeAsistencia::ExportarXML() { ExportaXML(*rejillaIncidencias_, tituloIncidencias()); }
void TfrmTarjetaDeAsistencia::ExportarTXT() { ExportaTXT(*rejillaIncidencias_, tituloIncidencias()); }

// --- Printing ---------------------------------------------------------------------

std::optional<DatosDeReporte> TfrmTarjetaDeAsistencia::datosDeImpresion()
{
    if (empleado_.clave == 0) {
        Mensaje(TipoMensaje::Informacion, QStringLiteral("Seleccione un Empleado"), {kAceptar}, this);
        return std::nullopt;
    }
    // Uses the day shown, or the calendar's date when no day row is loaded. Answers nothing after
    // telling why: no employee, a read error or no rows.
    const QDate fecha = dia_.fecha.isValid() ? dia_.fecha : calendario_->selectedDate();
    DatosDeReporte d;
    try {
        d = DatosDeTarjetaImpresa(ctx_.conexion(), ctx_.sesion(), empleado_.clave, fecha);
    } catch (const ErrorBD& e) {
        Mensaje(TipoMensaje::Error, QStringLiteral("Error: ") + e.mensaje(), {kAceptar}, this);
        return std::nullopt;
    }
    if (d.filas.empty()) {
        Mensaje(TipoMensaje::Informacion, kSinRegistroDeAsistencia, {kAceptar}, this);
        return std::nullopt;
    }
    return d;
}

void TfrmTarjetaDeAsistencia::ImprimirTarjeta(bool conFoto)
{
    // The printed result is kept in ultimaTarjeta_.
    if (const auto d = datosDeImpresion())
        ultimaTarjeta_ = ImpresionDeTarjeta(ctx_.conexion(), conFoto).Imprimir(*d, kTituloTarjetaImpresa, this);
}

void TfrmTarjetaDeAsistencia::DisenarTarjeta(bool conFoto)
{
    // Repeats the menu's level-1 check. A read error is ignored, so the designer still opens, with
    // empty data.
    if (ctx_.sesion().NivelUsuario != 1)
        return;
    // The designer's preview uses the day shown, when there is one.
    DatosDeReporte d;
    if (empleado_.clave != 0) {
        try {
            d = DatosDeTarjetaImpresa(ctx_.conexion(), ctx_.sesion(), empleado_.clave,
                                      dia_.fecha.isValid() ? dia_.fecha : calendario_->selectedDate());
        } catch (const ErrorBD&) {
        }
    }
    ImpresionDeTarjeta(ctx_.conexion(), conFoto).Disenar(ctx_.sesion().NivelUsuario, d, this);
}

void TfrmTarjetaDeAsistencia::OriginalTarjeta(bool conFoto)
{
    // No level check here; the menu entry is enabled only for level 1.
    ImpresionDeTarjeta(ctx_.conexion(), conFoto).Original(ctx_.sesion().NivelUsuario);
}
