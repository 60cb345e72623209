/*
 * The window that records or removes an incident over a date period for one employee or for a
 * listed group. It has four tabs: the incident with its catalogue flags, period, folio,
 * observations, permit durations and payroll details; an individual employee with that employee's
 * incidents of a year; a filtered employee list for the group; and the results memo.
 * TraeIncidencia and TraeEmpleado set the state the rest reads: incidencia_, esFalta_ and
 * empleado_. The Aplicar and Suprimir buttons pass through enFichaDeEmpleados into corre. corre
 * turns the widgets into a PeticionDeIncidencia through peticion, hands it to AplicaIncidencia or
 * SuprimeIncidencia, and streams each memo line as it arrives.
 */
#include "attendance/AplicarIncidencias.h"

#include "attendance/ListaConHerramientas.h"
#include "attendance/RegistroDeChecadas.h"
#include "db/Consulta.h"
#include "ui/Mensaje.h"
#include "ui/RejillaDeDatos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Caption of the single button on every message box this window shows.
const QString kAceptar = QStringLiteral("Aceptar");
// Shown when Aplicar or Suprimir is pressed on a tab that names no employees.
const QString kSeleccioneFicha =
    QStringLiteral("Seleccione la ficha \"Individual\" o \"Por Grupo de Empleados\"");
// Observation limit in characters; the textChanged handler in construyeIncidencia cuts longer text
// down to it.
constexpr int kLargoObservaciones = 250;

// The orders of the year list, as select positions.
const std::vector<std::pair<QString, int>> kOrdenesDelAnio = {
    {QStringLiteral("Fecha"), 1},
    {QStringLiteral("Clave de Incidencia"), 2},
    {QStringLiteral("Descripción"), 3},
};

// Toolbar button with object name, text, tooltip and a standard icon from padre's style, shown
// beside the text. padre is dereferenced for its style, so it must not be null.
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

// Framed label that displays a looked-up value, such as the incident description or the employee
// name.
QLabel* etiquetaDeDato(QWidget* padre, const QString& nombre, int ancho)
{
    auto* l = new QLabel(padre);
    l->setObjectName(nombre);
    l->setFrameShape(QFrame::StyledPanel);
    l->setMinimumWidth(ancho);
    return l;
}

// The range is set before the value so the value is not clamped to the default range of 0 to 99.
// Setting a year of 2024 first would leave 99.
QSpinBox* caja(QWidget* padre, const char* nombre, int minimo, int maximo, int valor)
{
    auto* s = new QSpinBox(padre);
    s->setObjectName(QString::fromLatin1(nombre));
    s->setRange(minimo, maximo);
    s->setValue(valor);
    return s;
}

// Percentage box limited to 0 to 100 with four decimals; the payroll group uses it three times.
QDoubleSpinBox* porcentaje(QWidget* padre, const char* nombre)
{
    auto* s = new QDoubleSpinBox(padre);
    s->setObjectName(QString::fromLatin1(nombre));
    s->setDecimals(4);
    s->setRange(0, 100);
    return s;
}

// Named check box parented to padre, so Qt frees it with its parent.
QCheckBox* casilla(QWidget* padre, const char* nombre, const QString& texto)
{
    auto* c = new QCheckBox(texto, padre);
    c->setObjectName(QString::fromLatin1(nombre));
    return c;
}

} // namespace

// Builds the toolbar, then the four tabs in this order: Incidencia, Individual, Por Grupo de
// Empleados, Resultados. The kTab indices compared in peticion, enFichaDeEmpleados, corre and
// muestraClave refer to these positions.
TfrmAplicarIncidencias::TfrmAplicarIncidencias(ContextoDeVentana& ctx, QWidget* padre) : QWidget(padre), ctx_(ctx)
{
    setObjectName(QStringLiteral("TfrmAplicarIncidencias"));
    auto* capa = new QVBoxLayout(this);
    auto* barra = new QHBoxLayout;
    auto* nuevo = botonDeBarra(this, "btnNuevo", QStringLiteral("Nuevo"), QStringLiteral("Nuevo (Ctrl+U)"),
                               QStyle::SP_FileIcon);
    auto* guardar = botonDeBarra(this, "btnGuardar", QStringLiteral("Aplicar"),
                                 QStringLiteral("Aplicar la incidencia (Ctrl+G)"), QStyle::SP_DialogSaveButton);
    auto* suprimir = botonDeBarra(this, "btnSuprimir", QStringLiteral("Suprimir"),
                                  QStringLiteral("Suprimir la incidencia (Ctrl+S)"), QStyle::SP_TrashIcon);
    auto* ayuda = botonDeBarra(this, "btnAyuda", QStringLiteral("Ayuda"), QStringLiteral("Ayuda (F1)"),
                               QStyle::SP_DialogHelpButton);
    nuevo->setShortcut(QKeySequence(QStringLiteral("Ctrl+U")));
    guardar->setShortcut(QKeySequence(QStringLiteral("Ctrl+G")));
    suprimir->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    ayuda->setShortcut(QKeySequence(Qt::Key_F1));
    connect(nuevo, &QToolButton::clicked, this, &TfrmAplicarIncidencias::Nuevo);
    connect(guardar, &QToolButton::clicked, this, &TfrmAplicarIncidencias::btnGuardarClick);
    connect(suprimir, &QToolButton::clicked, this, &TfrmAplicarIncidencias::btnSuprimirClick);
    connect(ayuda, &QToolButton::clicked, this, &TfrmAplicarIncidencias::btnAyudaClick);
    for (QWidget* b : std::initializer_list<QWidget*>{nuevo, guardar, suprimir, ayuda})
        barra->addWidget(b);
    barra->addStretch(1);
    capa->addLayout(barra);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("pcIncidencias"));
    tabs_->addTab(construyeIncidencia(), QStringLiteral("Incidencia"));
    tabs_->addTab(construyeIndividual(), QStringLiteral("Individual"));
    tabs_->addTab(construyeGrupo(), QStringLiteral("Por Grupo de Empleados"));
    mResultados_ = new QPlainTextEdit(tabs_);
    mResultados_->setObjectName(QStringLiteral("mResultados"));
    mResultados_->setReadOnly(true);
    tabs_->addTab(mResultados_, QStringLiteral("Resultados"));
    capa->addWidget(tabs_, 1);

    // Turns autoDefault off on every push button so pressing Enter in a key field does not also
    // click a button.
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setAutoDefault(false);
    // Runs last because Nuevo writes into widgets on every page, and those exist only after the
    // tabs are built.
    Nuevo();
}

TfrmAplicarIncidencias::~TfrmAplicarIncidencias() = default;

QWidget* TfrmAplicarIncidencias::construyeIncidencia()
{
    auto* pagina = new QWidget(this);
    pagina->setObjectName(QStringLiteral("tsIncidencia"));
    auto* capa = new QVBoxLayout(pagina);

    auto* fila = new QHBoxLayout;
    fila->addWidget(new QLabel(QStringLiteral("Incidencia"), pagina));
    edClaveIncidencia_ = new QLineEdit(pagina);
    edClaveIncidencia_->setObjectName(QStringLiteral("edClaveIncidencia"));
    edClaveIncidencia_->setMaximumWidth(90);
    // Keys run from 0 to 32767. An empty field converts to 0, which TraeIncidencia then looks up
    // as key 0.
    edClaveIncidencia_->setValidator(new QIntValidator(0, 32767, edClaveIncidencia_));
    connect(edClaveIncidencia_, &QLineEdit::returnPressed, this,
            [this] { TraeIncidencia(edClaveIncidencia_->text().toInt()); });
    fila->addWidget(edClaveIncidencia_);
    sbSeleccionaIncidencia_ = new QToolButton(pagina);
    sbSeleccionaIncidencia_->setObjectName(QStringLiteral("sbSeleccionaIncidencia"));
    sbSeleccionaIncidencia_->setText(QStringLiteral("…"));
    sbSeleccionaIncidencia_->setToolTip(QStringLiteral("Seleccionar una Incidencia del Cátalogo"));
    connect(sbSeleccionaIncidencia_, &QToolButton::clicked, this, &TfrmAplicarIncidencias::sbSeleccionaIncidenciaClick);
    fila->addWidget(sbSeleccionaIncidencia_);
    lblDescripcion_ = etiquetaDeDato(pagina, QStringLiteral("lblDescripcion"), 320);
    fila->addWidget(lblDescripcion_, 1);
    capa->addLayout(fila);

    auto* cuerpo = new QHBoxLayout;
    auto* izquierda = new QVBoxLayout;
    auto* banderas = new QGroupBox(QStringLiteral("Características"), pagina);
    auto* capaBanderas = new QVBoxLayout(banderas);
    cbAfectarDia_ = casilla(banderas, "cbAfectarDia", QStringLiteral("Se aplica al Día"));
    cbConGoce_ = casilla(banderas, "cbConGoceDeSueldo", QStringLiteral("Con goce de Sueldo"));
    cbSancion_ = casilla(banderas, "cbSancion", QStringLiteral("Es una sanción o castigo"));
    cbEntrarTarde_ = casilla(banderas, "cbEntrarTarde",
                             QStringLiteral("Justificante de entrada o permiso para llegar tarde"));
    cbSalirTemprano_ = casilla(banderas, "cbSalirTemprano",
                               QStringLiteral("Justificante de salida o permiso para salir temprano"));
    for (QCheckBox* c : {cbAfectarDia_, cbConGoce_, cbSancion_, cbEntrarTarde_, cbSalirTemprano_})
        capaBanderas->addWidget(c);
    // Display only: the catalogue keeps its own flags.
    connect(cbAfectarDia_, &QCheckBox::toggled, this, &TfrmAplicarIncidencias::muestraPermisos);
    // Ticking "sanción" forces "Se aplica al Día" on and "Con goce" off. Turning the day box on in
    // turn fires muestraPermisos. TraeIncidencia and limpiaIncidencia block signals so this rule
    // never overrides catalogue values.
    connect(cbSancion_, &QCheckBox::toggled, this, [this](bool on) {
        if (on) {
            cbAfectarDia_->setChecked(true);
            cbConGoce_->setChecked(false);
        }
    });
    connect(cbEntrarTarde_, &QCheckBox::toggled, this, &TfrmAplicarIncidencias::muestraPermisos);
    connect(cbSalirTemprano_, &QCheckBox::toggled, this, &TfrmAplicarIncidencias::muestraPermisos);
    izquierda->addWidget(banderas);

    auto* periodo = new QHBoxLayout;
    periodo->addWidget(new QLabel(QStringLiteral("Período del"), pagina));
    dtDel_ = new QDateEdit(pagina);
    dtDel_->setObjectName(QStringLiteral("dtDel"));
    periodo->addWidget(dtDel_);
    periodo->addWidget(new QLabel(QStringLiteral("al"), pagina));
    dtAl_ = new QDateEdit(pagina);
    dtAl_->setObjectName(QStringLiteral("dtAl"));
    periodo->addWidget(dtAl_);
    // Both ends of the period share the calendar popup and the day/month/year display format.
    for (QDateEdit* d : {dtDel_, dtAl_}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    }
    periodo->addSpacing(16);
    periodo->addWidget(new QLabel(QStringLiteral("Folio"), pagina));
    edFolio_ = new QLineEdit(pagina);
    edFolio_->setObjectName(QStringLiteral("edFolio"));
    // Folio text is capped at 10 characters; peticion passes it on as typed.
    edFolio_->setMaxLength(10);
    edFolio_->setMaximumWidth(110);
    periodo->addWidget(edFolio_);
    periodo->addStretch(1);
    izquierda->addLayout(periodo);
    izquierda->addWidget(new QLabel(QStringLiteral("Observaciones"), pagina));
    mObservaciones_ = new QPlainTextEdit(pagina);
    mObservaciones_->setObjectName(QStringLiteral("mObservaciones"));
    mObservaciones_->setMaximumHeight(70);
    // setPlainText emits textChanged again, but the second pass sees exactly the limit and stops.
    // The cursor is moved to the end because setPlainText resets it. Pasting 300 characters keeps
    // the first 250.
    connect(mObservaciones_, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = mObservaciones_->toPlainText();
        if (t.size() > kLargoObservaciones) {
            mObservaciones_->setPlainText(t.left(kLargoObservaciones));
            mObservaciones_->moveCursor(QTextCursor::End);
        }
    });
    izquierda->addWidget(mObservaciones_);
    // Read by peticion into PeticionDeIncidencia::segunda; Nuevo clears it.
    cbSegunda_ = casilla(pagina, "cbSegunda", QStringLiteral("Aplicar en la segunda incidencia"));
    izquierda->addWidget(cbSegunda_);
    izquierda->addStretch(1);
    cuerpo->addLayout(izquierda, 1);

    auto* derecha = new QVBoxLayout;
    gbAplicar_ = new QGroupBox(QStringLiteral("Aplicar"), pagina);
    gbAplicar_->setObjectName(QStringLiteral("gbAplicar"));
    auto* capaAplicar = new QVBoxLayout(gbAplicar_);
    // Local builder for one permit row, used only inside this function. It writes the new panel
    // and spin boxes back through the reference parameters. Hours run 0 to 23 with a default of 1,
    // and minutes run 0 to 59 with a default of 0. peticion turns them into minutes, so 1 h 30 min
    // gives 90.
    auto permiso = [&](QWidget*& panel, const QString& texto, QSpinBox*& horas, const char* nh, QSpinBox*& minutos,
                       const char* nm) {
        panel = new QWidget(gbAplicar_);
        auto* f = new QHBoxLayout(panel);
        f->setContentsMargins(0, 0, 0, 0);
        f->addWidget(new QLabel(texto, panel));
        horas = caja(panel, nh, 0, 23, 1);
        minutos = caja(panel, nm, 0, 59, 0);
        f->addWidget(horas);
        f->addWidget(new QLabel(QStringLiteral("horas"), panel));
        f->addWidget(minutos);
        f->addWidget(new QLabel(QStringLiteral("minutos"), panel));
        capaAplicar->addWidget(panel);
    };
    permiso(pnlTarde_, QStringLiteral("Llegar tarde"), seHorasTarde_, "seHorasTarde", seMinutosTarde_,
            "seMinutosTarde");
    permiso(pnlTemprano_, QStringLiteral("Salir temprano"), seHorasTemprano_, "seHorasTemprano", seMinutosTemprano_,
            "seMinutosTemprano");
    derecha->addWidget(gbAplicar_);

    // Payroll fields for an absence. muestraPermisos shows them only when nominaVisible holds, and
    // peticion reads them only under that same test.
    gbNomina_ = new QGroupBox(QStringLiteral("Nómina"), pagina);
    gbNomina_->setObjectName(QStringLiteral("gbNomina"));
    auto* capaNomina = new QFormLayout(gbNomina_);
    edPorCienFalta_ = porcentaje(gbNomina_, "edPorCienFalta");
    cbPagaEmpresa_ = casilla(gbNomina_, "cbPagaEmpresa", QStringLiteral("Paga Empresa"));
    edPorCienEmpresa_ = porcentaje(gbNomina_, "edPorCienEmpresa");
    edCertificadoIMSS_ = new QLineEdit(gbNomina_);
    edCertificadoIMSS_->setObjectName(QStringLiteral("edCertificadoIMSS"));
    // The IMSS certificate holds at most 20 characters.
    edCertificadoIMSS_->setMaxLength(20);
    edPorCienIMSS_ = porcentaje(gbNomina_, "edPorCienIMSS");
    capaNomina->addRow(QStringLiteral("% Falta"), edPorCienFalta_);
    capaNomina->addRow(QString(), cbPagaEmpresa_);
    capaNomina->addRow(QStringLiteral("% Empresa"), edPorCienEmpresa_);
    capaNomina->addRow(QStringLiteral("Certificado IMSS"), edCertificadoIMSS_);
    capaNomina->addRow(QStringLiteral("% IMSS"), edPorCienIMSS_);
    derecha->addWidget(gbNomina_);
    derecha->addStretch(1);
    cuerpo->addLayout(derecha);
    capa->addLayout(cuerpo, 1);
    return pagina;
}

QWidget* TfrmAplicarIncidencias::construyeIndividual()
{
    auto* pagina = new QWidget(this);
    pagina->setObjectName(QStringLiteral("tsIndividual"));
    auto* capa = new QVBoxLayout(pagina);
    auto* fila = new QHBoxLayout;
    fila->addWidget(new QLabel(QStringLiteral("Empleado"), pagina));
    edClaveEmpleado_ = new QLineEdit(pagina);
    edClaveEmpleado_->setObjectName(QStringLiteral("edClaveEmpleado"));
    edClaveEmpleado_->setMaximumWidth(110);
    // Employee keys are limited to 0 to kClaveMaxima; Enter looks the key up through TraeEmpleado.
    edClaveEmpleado_->setValidator(new QIntValidator(0, kClaveMaxima, edClaveEmpleado_));
    connect(edClaveEmpleado_, &QLineEdit::returnPressed, this,
            [this] { TraeEmpleado(edClaveEmpleado_->text().toInt()); });
    fila->addWidget(edClaveEmpleado_);
    sbSeleccionaEmpleado_ = new QToolButton(pagina);
    sbSeleccionaEmpleado_->setObjectName(QStringLiteral("sbSeleccionaEmpleado"));
    sbSeleccionaEmpleado_->setText(QStringLiteral("…"));
    sbSeleccionaEmpleado_->setToolTip(QStringLiteral("Seleccionar un Empleado del Cátalogo (Ctrl+B)"));
    sbSeleccionaEmpleado_->setShortcut(QKeySequence(QStringLiteral("Ctrl+B")));
    connect(sbSeleccionaEmpleado_, &QToolButton::clicked, this, &TfrmAplicarIncidencias::sbSeleccionaEmpleadoClick);
    fila->addWidget(sbSeleccionaEmpleado_);
    // The RFC, CURP and reference lists, as on the attendance card.
    AgregaListasDeBusqueda(fila, pagina, ctx_, [this](BusquedaDeEmpleado por, const QString& v) {
        // A successful lookup by any of these lists loads the employee's year list at once, as the
        // catalogue selector does.
        if (TraeEmpleado(por, v))
            btnBuscarIncidenciasClick();
    });
    lblNombre_ = etiquetaDeDato(pagina, QStringLiteral("lblNombre"), 320);
    fila->addWidget(lblNombre_, 1);
    capa->addLayout(fila);

    auto* anio = new QHBoxLayout;
    anio->addWidget(new QLabel(QStringLiteral("Incidencias del año"), pagina));
    // Years run from 1958 to 2200. The initial value comes from the local clock, but Nuevo resets
    // it to the server year.
    seAnio_ = caja(pagina, "seAnio", 1958, 2200, QDate::currentDate().year());
    anio->addWidget(seAnio_);
    anio->addWidget(new QLabel(QStringLiteral("Orden"), pagina));
    cbOrdenAnio_ = new QComboBox(pagina);
    cbOrdenAnio_->setObjectName(QStringLiteral("cbOrdenAnio"));
    // Each item's data is the select position (1 to 3) that btnBuscarIncidenciasClick turns into
    // the order clause.
    for (const auto& [texto, posicion] : kOrdenesDelAnio)
        cbOrdenAnio_->addItem(texto, posicion);
    anio->addWidget(cbOrdenAnio_);
    cbDescendente_ = casilla(pagina, "cbDescendente", QStringLiteral("Descendente"));
    anio->addWidget(cbDescendente_);
    auto* buscar = new QPushButton(QStringLiteral("Buscar"), pagina);
    buscar->setObjectName(QStringLiteral("btnBuscarIncidencias"));
    connect(buscar, &QPushButton::clicked, this, &TfrmAplicarIncidencias::btnBuscarIncidenciasClick);
    anio->addWidget(buscar);
    anio->addStretch(1);
    capa->addLayout(anio);

    lstIncidencias_ = new TListaConHerramientas(ctx_, QStringLiteral("Incidencias del Empleado: "), pagina);
    lstIncidencias_->setObjectName(QStringLiteral("lstIncidencias"));
    // The source reads empleado_ and the year each time the list refreshes, so it always queries
    // the employee loaded last. It asks for the payroll columns under the same payroll-type test
    // that nominaVisible uses.
    lstIncidencias_->setFuente([this](const ClausulaDeOrden& orden) {
        return ConsultaDeIncidenciasDelAnio(empleado_, seAnio_->value(), ctx_.sesion().TipoNominaActual == 0, orden);
    });
    // Runs on every load. It replaces only the captions for which TituloDeIncidenciasDelAnio
    // returns text and adds a row count on column 0. Qt::UniqueConnection stops repeated loads
    // from connecting the row-change slot more than once to the same selection model.
    lstIncidencias_->alCargar = [this](TRejillaDeDatos& r) {
        for (int c = 0; c < r.columnas(); ++c) {
            const QString t = TituloDeIncidenciasDelAnio(r.columna(c).campo);
            if (!t.isEmpty())
                r.modelo()->setTitulo(c, t);
        }
        r.agregaResumen(0, TipoResumen::Cuenta);
        connect(r.vista()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                &TfrmAplicarIncidencias::alCambiarRenglon, Qt::UniqueConnection);
    };
    capa->addWidget(lstIncidencias_, 1);

    auto* comentario = new QHBoxLayout;
    mComentario_ = new QPlainTextEdit(pagina);
    mComentario_->setObjectName(QStringLiteral("mComentario"));
    mComentario_->setMaximumHeight(56);
    comentario->addWidget(mComentario_, 1);
    // Saves mComentario_ into the observations of the selected row of the year list.
    auto* guardar = new QPushButton(QStringLiteral("Guardar Observaciones"), pagina);
    guardar->setObjectName(QStringLiteral("btnGuardarComentario"));
    connect(guardar, &QPushButton::clicked, this, &TfrmAplicarIncidencias::GuardarComentario);
    comentario->addWidget(guardar, 0, Qt::AlignTop);
    capa->addLayout(comentario);
    // Status line that reads "Guardando..." only while GuardarComentario is saving.
    lblEstado_ = new QLabel(pagina);
    lblEstado_->setObjectName(QStringLiteral("lblEstado"));
    capa->addWidget(lblEstado_);
    return pagina;
}

QWidget* TfrmAplicarIncidencias::construyeGrupo()
{
    auto* pagina = new QWidget(this);
    pagina->setObjectName(QStringLiteral("tsGrupo"));
    auto* capa = new QVBoxLayout(pagina);
    QStringList ordenes;
    // The combo lists the orders in OrdenesDeEmpleados order, so combo index i maps to entry i in
    // bbBuscarClick.
    for (const auto& [texto, niveles] : OrdenesDeEmpleados())
        ordenes << texto;
    const FiltroDeEmpleadosEnPantalla filtro = CreaFiltroDeEmpleados(pagina, QStringLiteral("Claves de"), kClaveMaxima, ordenes);
    edNombre_ = filtro.edNombre;
    seClaveInicial_ = filtro.seClaveInicial;
    seClaveFinal_ = filtro.seClaveFinal;
    cbOrden_ = filtro.cbOrden;
    connect(filtro.bbBuscar, &QPushButton::clicked, this, &TfrmAplicarIncidencias::bbBuscarClick);
    capa->addLayout(filtro.capa);

    lstEmpleados_ = new TListaConHerramientas(ctx_, QStringLiteral("Empleados (Aplicar Incidencias)"), pagina);
    lstEmpleados_->setObjectName(QStringLiteral("lstEmpleados"));
    // The list starts sorted by the first employee order until the user picks another one and
    // searches.
    lstEmpleados_->setClausula(ClausulaDeOrden::dePosiciones(OrdenesDeEmpleados().front().second));
    // The filter widgets are read at each refresh, so edits count only after Buscar. The key range
    // always applies (RangoDeClaves::Siempre).
    lstEmpleados_->setFuente([this](const ClausulaDeOrden& orden) {
        FiltroDeEmpleados f;
        f.nombre = edNombre_->text();
        f.claveInicial = seClaveInicial_->value();
        f.claveFinal = seClaveFinal_->value();
        f.rango = RangoDeClaves::Siempre;
        return ConsultaDeEmpleados(ctx_.sesion(), f, orden);
    });
    // Only a row count is added; the captions come from the list itself.
    lstEmpleados_->alCargar = [](TRejillaDeDatos& r) { r.agregaResumen(0, TipoResumen::Cuenta); };
    capa->addWidget(lstEmpleados_, 1);
    return pagina;
}

// --- Incident and employee -------------------------------------------------------

void TfrmAplicarIncidencias::Nuevo()
{
    // Clears the incident first, then resets the period to the server's date rather than the local
    // clock. The loaded employee, the year list and the group list stay as they were.
    limpiaIncidencia();
    const QDate hoy = ctx_.FechaServidor().date();
    dtDel_->setDate(hoy);
    dtAl_->setDate(hoy);
    edFolio_->clear();
    mObservaciones_->clear();
    cbSegunda_->setChecked(false);
    seHorasTarde_->setValue(1);
    seMinutosTarde_->setValue(0);
    seHorasTemprano_->setValue(1);
    seMinutosTemprano_->setValue(0);
    seAnio_->setValue(hoy.year());
    mResultados_->clear();
}

// Signals are blocked while the flags are cleared, so neither the sanction rule nor
// muestraPermisos fires for each box. The single muestraPermisos call at the end hides both
// groups, because incidencia_ is now 0.
void TfrmAplicarIncidencias::limpiaIncidencia()
{
    incidencia_ = 0;
    esFalta_ = false;
    edClaveIncidencia_->clear();
    lblDescripcion_->clear();
    for (QCheckBox* c : {cbAfectarDia_, cbConGoce_, cbSancion_, cbEntrarTarde_, cbSalirTemprano_}) {
        const QSignalBlocker b(c);
        c->setChecked(false);
    }
    edPorCienFalta_->setValue(0);
    cbPagaEmpresa_->setChecked(false);
    edPorCienEmpresa_->setValue(0);
    edCertificadoIMSS_->clear();
    edPorCienIMSS_->setValue(0);
    muestraPermisos();
}

// Example: incident 12 with esFalta set under payroll type 0 gives true. Any other payroll type, a
// non-absence, or no loaded incident gives false.
bool TfrmAplicarIncidencias::nominaVisible() const
{
    return incidencia_ != 0 && esFalta_ && ctx_.sesion().TipoNominaActual == 0;
}

// The Aplicar group appears only for a loaded incident that does not take the whole day. Each
// permit row inside it follows its own catalogue flag.
void TfrmAplicarIncidencias::muestraPermisos()
{
    gbAplicar_->setVisible(incidencia_ != 0 && !cbAfectarDia_->isChecked());
    pnlTarde_->setVisible(cbEntrarTarde_->isChecked());
    pnlTemprano_->setVisible(cbSalirTemprano_->isChecked());
    gbNomina_->setVisible(nominaVisible());
}

// On a database error it returns false and keeps the previous incident. An unknown key shows two
// messages and clears everything. On success the catalogue flags are set with signals blocked, and
// then the groups are shown or hidden once.
bool TfrmAplicarIncidencias::TraeIncidencia(int clave)
{
    std::optional<IncidenciaDelCatalogo> i;
    try {
        i = TraeIncidenciaDelCatalogo(ctx_.conexion(), clave);
    } catch (const ErrorBD& e) {
        Mensaje(TipoMensaje::Error, QStringLiteral("Error: ") + e.mensaje(), {kAceptar}, this);
        return false;
    }
    if (!i) {
        Mensaje(TipoMensaje::Informacion, MensajeIncidenciaDesconocida(clave), {kAceptar}, this);
        Mensaje(TipoMensaje::Informacion, kClaveNoRegistrada, {kAceptar}, this);
        limpiaIncidencia();
        return false;
    }
    incidencia_ = i->clave;
    esFalta_ = i->esFalta;
    edClaveIncidencia_->setText(QString::number(i->clave));
    lblDescripcion_->setText(i->descripcion);
    const std::pair<QCheckBox*, bool> banderas[] = {{cbAfectarDia_, i->afectarDia},
                                                    {cbConGoce_, i->conGoceDeSueldo},
                                                    {cbSancion_, i->sancion},
                                                    {cbEntrarTarde_, i->entrarTarde},
                                                    {cbSalirTemprano_, i->salirTemprano}};
    for (const auto& [c, v] : banderas) {
        const QSignalBlocker b(c);
        c->setChecked(v);
    }
    muestraPermisos();
    return true;
}

// Clears the employee, name, list and comment first, so any failure leaves empleado_ at 0. The
// lookup and the access check share one read-only transaction, and the access check runs only when
// an employee was found. An error, a missing employee or a denied access each show their message
// and return false.
bool TfrmAplicarIncidencias::TraeEmpleado(BusquedaDeEmpleado por, const QString& valor)
{
    empleado_ = 0;
    lblNombre_->clear();
    lstIncidencias_->Limpia();
    mComentario_->clear();
    std::optional<EmpleadoDeTarjeta> e;
    bool alcance = true;
    try {
        Transaccion tr(ctx_.conexion(), ModoTransaccion::SoloLectura);
        e = BuscaEmpleadoDeTarjeta(tr, por, valor);
        alcance = !e || AccesoAlEmpleado(tr, ctx_.sesion(), e->clave);
    } catch (const ErrorBD& x) {
        Mensaje(TipoMensaje::Error, QStringLiteral("Error: ") + x.mensaje(), {kAceptar}, this);
        return false;
    }
    if (!e) {
        Mensaje(TipoMensaje::Informacion, MensajeDeNoEncontrado(por, valor.trimmed()), {kAceptar}, this);
        return false;
    }
    if (!alcance) {
        Mensaje(TipoMensaje::Informacion, kSinAccesoAlEmpleado, {kAceptar}, this);
        return false;
    }
    empleado_ = e->clave;
    edClaveEmpleado_->setText(QString::number(e->clave));
    lblNombre_->setText(e->nombre);
    return true;
}

// The chosen catalogue row's key goes through TraeIncidencia, just like a key typed in the field.
void TfrmAplicarIncidencias::sbSeleccionaIncidenciaClick()
{
    ctx_.Selecciona(
        MiembroDeSeleccion::Incidencias, QStringLiteral("AplicarIncidencias"),
        [this](const Fila& f) { TraeIncidencia(f[QStringLiteral("ClaveIncidencia")].toInt()); },
        sbSeleccionaIncidencia_);
}

// A chosen employee who loads successfully has the year list searched straight away.
void TfrmAplicarIncidencias::sbSeleccionaEmpleadoClick()
{
    ctx_.Selecciona(
        MiembroDeSeleccion::Empleados, QStringLiteral("AplicarIncidencias"),
        [this](const Fila& f) {
            if (TraeEmpleado(f[QStringLiteral("ClaveEmpleado")].toInt()))
                btnBuscarIncidenciasClick();
        },
        sbSeleccionaEmpleado_);
}

// --- Apply and remove ----------------------------------------------------------------

PeticionDeIncidencia TfrmAplicarIncidencias::peticion() const
{
    // The tab that is open decides between group and individual. Individual mode sends empleado_
    // even when it is 0. A permit time is 0 unless its box is ticked, so 2 h 15 min with the box
    // ticked gives 135. Payroll data is attached only when nominaVisible holds.
    PeticionDeIncidencia p;
    p.incidencia = incidencia_;
    p.del = dtDel_->date();
    p.al = dtAl_->date();
    p.porGrupo = tabs_->currentIndex() == kTabGrupo;
    p.empleados = p.porGrupo ? lstEmpleados_->claves() : std::vector<int>{empleado_};
    p.segunda = cbSegunda_->isChecked();
    p.minutosEntrarTarde = cbEntrarTarde_->isChecked() ? seHorasTarde_->value() * 60 + seMinutosTarde_->value() : 0;
    p.minutosSalirTemprano =
        cbSalirTemprano_->isChecked() ? seHorasTemprano_->value() * 60 + seMinutosTemprano_->value() : 0;
    p.folio = edFolio_->text();
    p.observaciones = mObservaciones_->toPlainText();
    if (nominaVisible())
        p.nomina = DatosDeNomina{edPorCienFalta_->value(), cbPagaEmpresa_->isChecked(), edPorCienEmpresa_->value(),
                                 edCertificadoIMSS_->text(), edPorCienIMSS_->value()};
    return p;
}

// The Incidencia tab is always refused. The Resultados tab is refused only when resultadosTambien
// is set, which both callers pass.
bool TfrmAplicarIncidencias::enFichaDeEmpleados(bool resultadosTambien)
{
    const int tab = tabs_->currentIndex();
    if (tab == kTabIncidencia || (resultadosTambien && tab == kTabResultados)) {
        Mensaje(TipoMensaje::Informacion, kSeleccioneFicha, {kAceptar}, this);
        return false;
    }
    return true;
}

// The request is taken from the widgets before the memo is cleared. Each line is appended and
// events are processed without user input, so the memo repaints during a long run but takes no
// clicks. After an individual run that began, the year list is refreshed. Any rejection switches
// to the results tab.
void TfrmAplicarIncidencias::corre(bool suprimir)
{
    const PeticionDeIncidencia p = peticion();
    mResultados_->clear();
    auto linea = [this](const QString& l) {
        mResultados_->appendPlainText(l);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    const QDateTime ahora = ctx_.FechaServidor();
    proceso_ = suprimir ? SuprimeIncidencia(ctx_, p, ahora, linea, this) : AplicaIncidencia(ctx_, p, ahora, linea, this);
    if (proceso_.iniciado && !p.porGrupo)
        btnBuscarIncidenciasClick();
    if (proceso_.conRechazos)
        tabs_->setCurrentIndex(kTabResultados);
}

// Applies the incident through corre, but only from the Individual or group tab.
void TfrmAplicarIncidencias::btnGuardarClick()
{
    if (enFichaDeEmpleados(true))
        corre(false);
}

void TfrmAplicarIncidencias::btnSuprimirClick()
{
    // The results tab has no employees either.
    if (enFichaDeEmpleados(true))
        corre(true);
}

// --- Lists ------------------------------------------------------------------------------

void TfrmAplicarIncidencias::bbBuscarClick()
{
    // The index is checked because an empty combo gives -1; in that case the previous order clause
    // is kept for the refresh.
    const int i = cbOrden_->currentIndex();
    if (i >= 0 && i < static_cast<int>(OrdenesDeEmpleados().size()))
        lstEmpleados_->setClausula(ClausulaDeOrden::dePosiciones(OrdenesDeEmpleados()[static_cast<size_t>(i)].second));
    lstEmpleados_->Actualiza();
}

// Without an employee it only shows a message. The order comes from the combo's select position
// and the Descendente box. The comment is cleared because the reload clears the selection.
void TfrmAplicarIncidencias::btnBuscarIncidenciasClick()
{
    if (empleado_ == 0) {
        Mensaje(TipoMensaje::Informacion, QStringLiteral("Seleccione un empleado"), {kAceptar}, this);
        return;
    }
    lstIncidencias_->setTitulo(QStringLiteral("Incidencias del Empleado: ") + QString::number(empleado_));
    lstIncidencias_->setClausula(
        ClausulaDeOrden::dePosiciones({{cbOrdenAnio_->currentData().toInt(), cbDescendente_->isChecked()}}));
    lstIncidencias_->Actualiza();
    mComentario_->clear();
}

// Fills the comment box from the new row's Observaciones column; with no row it becomes empty.
void TfrmAplicarIncidencias::alCambiarRenglon()
{
    const int fila = lstIncidencias_->filaActual();
    mComentario_->setPlainText(fila < 0 ? QString()
                                        : lstIncidencias_->valor(fila, QStringLiteral("Observaciones")).toString());
}

// With no row selected, the Guardar right is checked first: without it SinAcceso is called,
// otherwise a hint is shown. With a row, events are processed so "Guardando..." shows before the
// blocking save. A successful save reloads the list, which also clears the comment.
void TfrmAplicarIncidencias::GuardarComentario()
{
    const int fila = lstIncidencias_->filaActual();
    if (fila < 0) {
        if (!ctx_.TraeAcceso(kMenuAplicarIncidencias).Guardar) {
            ctx_.SinAcceso();
            return;
        }
        Mensaje(TipoMensaje::Informacion, QStringLiteral("Seleccione un empleado con con incidencias"), {kAceptar},
                this);
        return;
    }
    lblEstado_->setText(QStringLiteral("Guardando..."));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const bool ok = GuardaObservaciones(
        ctx_, lstIncidencias_->valor(fila, QStringLiteral("ClaveEmpleado")).toInt(),
        lstIncidencias_->valor(fila, QStringLiteral("FechaIncidencia")).toDate(),
        lstIncidencias_->valor(fila, QStringLiteral("ClaveIncidencia")).toInt(),
        lstIncidencias_->valor(fila, QStringLiteral("Num")).toInt(), mComentario_->toPlainText(), this);
    lblEstado_->clear();
    if (ok)
        btnBuscarIncidenciasClick();
}

// "grupo" in any case, with spaces around it, opens the group tab and searches. Any other text is
// read as an employee key, and non-numeric text becomes 0.
void TfrmAplicarIncidencias::muestraClave(const QString& clave)
{
    const QString c = clave.trimmed().toLower();
    if (c == u"grupo") {
        tabs_->setCurrentIndex(kTabGrupo);
        bbBuscarClick();
        return;
    }
    tabs_->setCurrentIndex(kTabIndividual);
    if (TraeEmpleado(c.toInt()))
        btnBuscarIncidenciasClick();
}

// Opens the "Aplicar Incidencias" help topic through the window context.
void TfrmAplicarIncidencias::btnAyudaClick()
{
    ctx_.Ayuda(QStringLiteral("Aplicar Incidencias"));
}
