/*
 * TfrmNOI35 is a window whose tabs select employees, export NOI movements, and import employees,
 * departments and positions from Paradox tables. Export flows through ajustes(), which reads the
 * settings widgets, into MovimientosNOI35DelPeriodo. The rows then fill the grid, and on save the
 * grid, with any edits, is read back and passed to EscribeMovimientosNOI35 and the save dialog. An
 * import needs AbreTabla first, which opens the file into `tablas_` and shows NOI's rows; Importa
 * then copies them and refreshes the company rows beside them. The dynamic property
 * "paginasDeImportacion" shows or hides the import tabs and switches the help topic and access
 * menu between NOI 4 and NOI 3.5.
 */
#include "payroll/NOI35.h"

#include "db/ErrorBD.h"
#include "payroll/MovimientosContPAQ.h"
#include "payroll/PanelDeNomina.h"
#include "payroll/SeleccionDeEmpleados.h"
#include "ui/DialogoArchivo.h"
#include "ui/Mensaje.h"
#include "ui/RejillaEditable.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDynamicPropertyChangeEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString kAceptar = QStringLiteral("Aceptar");

// Each key edit is 80 pixels wide, the same width as the spin boxes.
QLineEdit* edicion(const char* nombre)
{
    return CreaEdicion(nombre, 80);
}

// The object name lets the widget be found by name, as with the other controls here.
QSpinBox* numero(const char* nombre, int minimo, int maximo)
{
    auto* s = new QSpinBox;
    s->setObjectName(QString::fromLatin1(nombre));
    s->setRange(minimo, maximo);
    s->setMaximumWidth(80);
    return s;
}

struct DatosDeTabla {
    // It serves as both the dialog's initial file name and its filter.
    const char* patron;  // the file dialog's name and filter
    const char* sql;     // the company's rows shown beside NOI's
};

// Each of the three tables has a case. Empty strings are returned only for a value outside the
// enumeration.
DatosDeTabla datosDeTabla(TablaNOI t)
{
    switch (t) {
    case TablaNOI::Empleados:
        return {"tb*.db", "Select ClaveEmpleado, Referencia, Nombre, ApellidoPaterno, ApellidoMaterno, "
                          "ClaveDepartamento, ClavePuesto From Empleados Order By ClaveEmpleado"};
    case TablaNOI::Departamentos:
        return {"deptos*.db", "Select ClaveDepartamento, DescripcionDepartamento, CuentaContable From Departamentos "
                              "Order By ClaveDepartamento"};
    case TablaNOI::Puestos:
        return {"puestos*.db", "Select ClavePuesto, DescripcionPuesto From Puestos Order By ClavePuesto"};
    }
    return {"", ""};
}

} // namespace

TfrmNOI35::TfrmNOI35(ContextoDeVentana& ctx, QWidget* padre) : QWidget(padre), ctx_(ctx)
{
    setObjectName(QStringLiteral("TfrmNOI35"));
    // AbreTabla reaches the open dialog only through this member, passing the table's pattern as
    // both name and filter.
    pideArchivo = [this](const QString& nombre, const QString& filtro) {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Abrir"), nombre, FiltroDeArchivoDeTabla(filtro));
    };
    auto* lo = new QVBoxLayout(this);
    auto* barra = new QHBoxLayout;
    auto* btnNuevo = new QPushButton(QStringLiteral("Nuevo (Ctrl+U)"));
    btnNuevo->setObjectName(QStringLiteral("btnNuevo"));
    btnNuevo->setShortcut(QKeySequence(QStringLiteral("Ctrl+U")));
    auto* btnGuardar = new QPushButton(QStringLiteral("Guardar (Ctrl+G)"));
    btnGuardar->setObjectName(QStringLiteral("btnGuardar"));
    btnGuardar->setShortcut(QKeySequence(QStringLiteral("Ctrl+G")));
    auto* ayuda = new QPushButton(QStringLiteral("Ayuda"));
    connect(btnNuevo, &QPushButton::clicked, this, [this] { Nuevo(); });
    connect(btnGuardar, &QPushButton::clicked, this, [this] { btnGuardarClick(); });
    connect(ayuda, &QPushButton::clicked, this, [this] { ctx_.Ayuda(temaDeAyuda()); });
    barra->addWidget(btnNuevo);
    barra->addWidget(btnGuardar);
    barra->addStretch();
    barra->addWidget(ayuda);
    lo->addLayout(barra);
    paginas_ = new QTabWidget;
    paginas_->setObjectName(QStringLiteral("pcPrincipal"));
    lo->addWidget(paginas_, 1);
    pbAvance_ = new QProgressBar;
    pbAvance_->setObjectName(QStringLiteral("pbAvance"));
    pbAvance_->setVisible(false);
    lo->addWidget(pbAvance_);

    // The lambda reads `cbTipoNomina_`, which creaIncidencias creates further down. It must not
    // run before that call.
    tabSeleccion_ = new TSeleccionDeEmpleados(ctx_, QStringLiteral("NOI35"), QStringLiteral("Empleados Seleccinados NOI"));
    tabSeleccion_->setObjectName(QStringLiteral("tsSeleccionarEmpleados"));
    // The payroll type of the export tab filters the list too.
    tabSeleccion_->completaFiltros = [this](FiltrosDeEmpleados& f) { f.TipoNomina = cbTipoNomina_->currentIndex(); };
    paginas_->addTab(tabSeleccion_, QStringLiteral("Seleccionar empleados"));
    creaIncidencias();
    creaImportacion(TablaNOI::Empleados, "tsImportaEmpleados", QStringLiteral("Importar empleados"));
    creaImportacion(TablaNOI::Departamentos, "tsImportaDepartamentos", QStringLiteral("Importar departamentos"));
    creaImportacion(TablaNOI::Puestos, "tsImportaPuestos", QStringLiteral("Importar puestos"));
    // ActualizaDatosChelvo reloads only the import tab that has just become current.
    connect(paginas_, &QTabWidget::currentChanged, this, [this](int) { ActualizaDatosChelvo(); });
    // Nuevo touches the dates, the settings widgets and the grid, so it must run after every tab
    // is built.
    Nuevo();
    paginas_->setCurrentWidget(tabSeleccion_);
}

TfrmNOI35::~TfrmNOI35() = default;

void TfrmNOI35::creaIncidencias()
{
    tabIncidencias_ = new QWidget;
    tabIncidencias_->setObjectName(QStringLiteral("tsExportarIncidencias"));
    auto* lo = new QHBoxLayout(tabIncidencias_);
    auto* panel = new QWidget;
    auto* f = new QFormLayout(panel);
    const TPeriodoDeNomina periodo = AgregaPeriodo(*f, "dtFechaINI", "dtFechaFIN");
    dtFechaINI_ = periodo.inicio;
    dtFechaFIN_ = periodo.fin;
    cbTipoNomina_ = new QComboBox;
    cbTipoNomina_->setObjectName(QStringLiteral("cbTipoNomina"));
    cbTipoNomina_->addItems(kTiposNominaNOI);
    f->addRow(QStringLiteral("Tipo Nómina"), cbTipoNomina_);

    auto* claves = new QGroupBox(QStringLiteral("Claves"));
    auto* fc = new QFormLayout(claves);
    edClaveSueldo_ = edicion("edClaveSueldo");
    edClaveTiempoExtraDoble_ = edicion("edClaveTiempoExtraDoble");
    edClaveTiempoExtraTriple_ = edicion("edClaveTiempoExtraTriple");
    edAusentismo_ = edicion("edAusentismo");
    fc->addRow(QStringLiteral("Sueldo:"), edClaveSueldo_);
    fc->addRow(QStringLiteral("Horas extras dobles:"), edClaveTiempoExtraDoble_);
    fc->addRow(QStringLiteral("Hoeras extras triples:"), edClaveTiempoExtraTriple_);
    fc->addRow(QStringLiteral("Ausentismo:"), edAusentismo_);
    f->addRow(claves);

    auto* exportar = new QGroupBox(QStringLiteral("Exportar"));
    auto* le = new QVBoxLayout(exportar);
    cbExportarFaltasPorAusentismo_ = CreaCasilla("cbExportarFaltasPorAusentismo", QStringLiteral("Faltas por ausentismo"));
    cbExportarHorasExtrasDobles_ = CreaCasilla("cbExportarHorasExtrasDobles", QStringLiteral("Horas extras dobles"));
    cbExportarHorasExtrasTriples_ = CreaCasilla("cbExportarHorasExtrasTriples", QStringLiteral("Horas extras triples"));
    // setAjustes sets these two boxes through PonDoblesYTriples rather than one at a time.
    EnlazaDoblesYTriples(cbExportarHorasExtrasDobles_, cbExportarHorasExtrasTriples_);
    le->addWidget(cbExportarFaltasPorAusentismo_);
    le->addWidget(cbExportarHorasExtrasDobles_);
    le->addWidget(cbExportarHorasExtrasTriples_);

    rgRedondeo_ = new TGrupoDeRedondeo(QStringLiteral("Redondeo"));
    auto* grupos = new QHBoxLayout;
    grupos->addWidget(exportar);
    grupos->addWidget(rgRedondeo_);
    f->addRow(grupos);

    auto* incapacidades = new QGroupBox(QStringLiteral("Incapacidades (%)"));
    auto* fi = new QFormLayout(incapacidades);
    seIncapacidadP_ = numero("seIncapacidadP", 0, 100);
    seIncapacidadQ_ = numero("seIncapacidadQ", 0, 100);
    seIncapacidadR_ = numero("seIncapacidadR", 0, 100);
    fi->addRow(QStringLiteral("Temporal (p)"), seIncapacidadP_);
    fi->addRow(QStringLiteral("Permanente parcial (q)"), seIncapacidadQ_);
    fi->addRow(QStringLiteral("Permanente total (r)"), seIncapacidadR_);
    f->addRow(incapacidades);

    cbDesplazar_ = CreaCasilla("cbDesplazar", QStringLiteral("Desplazar período"));
    // The shift can move the period up to 28 days either way.
    seDesplazar_ = numero("seDesplazar", -28, 28);
    auto* desplazar = new QHBoxLayout;
    desplazar->addWidget(cbDesplazar_);
    desplazar->addWidget(seDesplazar_);
    desplazar->addWidget(new QLabel(QStringLiteral("días")));
    desplazar->addStretch();
    f->addRow(desplazar);
    cbReferencia_ = CreaCasilla("cbReferencia", QStringLiteral("Usar referencia"));
    cbReferenciaALaIzquierda_ = CreaCasilla("cbReferenciaALaIzquierda", QStringLiteral("Referencia alineada a la Izquierda"));
    cbAplicaDestajo_ = CreaCasilla("cbAplicaDestajo", QStringLiteral("Se aplica Destajo"));
    f->addRow(cbReferencia_);
    f->addRow(cbReferenciaALaIzquierda_);
    f->addRow(cbAplicaDestajo_);
    auto* bbCalcular = new QPushButton(QStringLiteral("Calcular"));
    bbCalcular->setObjectName(QStringLiteral("bbCalcular"));
    connect(bbCalcular, &QPushButton::clicked, this, [this] { bbCalcularClick(); });
    f->addRow(bbCalcular);
    auto* desliza = new QScrollArea;
    desliza->setWidget(panel);
    desliza->setWidgetResizable(true);
    desliza->setFrameShape(QFrame::NoFrame);
    // The scroll area is locked to the panel's preferred width plus 20, so the grid takes the
    // remaining space.
    desliza->setMinimumWidth(panel->sizeHint().width() + 20);
    desliza->setMaximumWidth(panel->sizeHint().width() + 20);
    lo->addWidget(desliza);

    using T = TRejillaEditable::Tipo;
    // The column order must match the `col…` indexes used by bbCalcularClick and
    // movimientosDeLaRejilla. Valor shows two decimals.
    const TRejillaDeMovimientos movimientos =
        AgregaRejillaDeMovimientos(*lo, {{QStringLiteral("Clave Empleado"), T::Entero, 0, 100},
                                         {QStringLiteral("Nombre"), T::Texto, 0, 200},
                                         {QStringLiteral("Fecha"), T::Fecha, 0, 85},
                                         {QStringLiteral("Clave Incidencia"), T::Texto, 0, 105},
                                         {QStringLiteral("Incidencia"), T::Texto, 0, 160},
                                         {QStringLiteral("Valor"), T::Decimal, 2, 70},
                                         {QStringLiteral("Fecha Final"), T::Fecha, 0, 85},
                                         {QStringLiteral("Referencia"), T::Texto, 0, 80}});
    pgIncidencias_ = movimientos.rejilla;
    lblArchivo_ = movimientos.archivo;
    paginas_->addTab(tabIncidencias_, QStringLiteral("Exportar incidencias"));
}

void TfrmNOI35::creaImportacion(TablaNOI t, const char* nombre, const QString& titulo)
{
    // The slot is the enumeration value, so `importacion_` and `tablas_` stay in step for each
    // table.
    PaginaDeImportacion& p = importacion_[int(t)];
    p.tab = new QWidget;
    p.tab->setObjectName(QString::fromLatin1(nombre));
    auto* lo = new QVBoxLayout(p.tab);
    auto* barra = new QHBoxLayout;
    // Dropping the nine characters of "tsImporta" leaves the suffix, so "tsImportaEmpleados" gives
    // "bbAbrirEmpleados", "bbImportarEmpleados" and "lblTablaEmpleados".
    const QString sufijo = QString::fromLatin1(nombre).mid(9);  // "Empleados", …
    auto* abrir = new QPushButton(QStringLiteral("Abrir tabla"));
    abrir->setObjectName(QStringLiteral("bbAbrir") + sufijo);
    auto* importar = new QPushButton(QStringLiteral("Importar"));
    importar->setObjectName(QStringLiteral("bbImportar") + sufijo);
    p.etiqueta = new QLabel;
    p.etiqueta->setObjectName(QStringLiteral("lblTabla") + sufijo);
    connect(abrir, &QPushButton::clicked, this, [this, t] { AbreTabla(t); });
    connect(importar, &QPushButton::clicked, this, [this, t] { Importa(t); });
    barra->addWidget(abrir);
    barra->addWidget(importar);
    barra->addWidget(p.etiqueta, 1);
    lo->addLayout(barra);
    auto* rejillas = new QHBoxLayout;
    p.nomina = new QTableWidget;
    p.empresa = new QTableWidget;
    // Both grids only show data: the NOI table on the left and the company rows on the right.
    for (QTableWidget* w : {p.nomina, p.empresa})
        w->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* izq = new QVBoxLayout;
    izq->addWidget(new QLabel(QStringLiteral("Datos NOI")));
    izq->addWidget(p.nomina, 1);
    auto* der = new QVBoxLayout;
    der->addWidget(new QLabel(QStringLiteral("Datos Chelvo")));
    der->addWidget(p.empresa, 1);
    rejillas->addLayout(izq, 1);
    rejillas->addLayout(der, 1);
    lo->addLayout(rejillas, 1);
    paginas_->addTab(p.tab, titulo);
}

bool TfrmNOI35::event(QEvent* e)
{
    // The main window tells the shared tab which of its two options it shows.
    if (e->type() == QEvent::DynamicPropertyChange &&
        static_cast<QDynamicPropertyChangeEvent*>(e)->propertyName() == "paginasDeImportacion")
        muestraImportaciones(property("paginasDeImportacion").toBool());
    return QWidget::event(e);
}

void TfrmNOI35::muestraImportaciones(bool visibles)
{
    // The same flag selects the help topic and the access menu Importa checks.
    importaciones_ = visibles;
    for (const PaginaDeImportacion& p : importacion_)
        paginas_->setTabVisible(paginas_->indexOf(p.tab), visibles);
}

QString TfrmNOI35::temaDeAyuda() const
{
    return importaciones_ ? QStringLiteral("NOI 4") : QStringLiteral("NOI 3.5");
}

QDate TfrmNOI35::hoy()
{
    // A valid `hoy_` replaces the server date for the calculation.
    return hoy_.isValid() ? hoy_ : ctx_.FechaServidor().date();
}

FiltrosDeEmpleados TfrmNOI35::filtros() const
{
    return tabSeleccion_->filtros();
}

AjustesNOI35 TfrmNOI35::ajustes() const
{
    // Every code is trimmed, so blanks typed around a key never reach the file.
    AjustesNOI35 a;
    a.TipoNomina = cbTipoNomina_->currentIndex();
    a.ClaveSueldo = edClaveSueldo_->text().trimmed();
    a.ClaveTiempoExtraDoble = edClaveTiempoExtraDoble_->text().trimmed();
    a.ClaveTiempoExtraTriple = edClaveTiempoExtraTriple_->text().trimmed();
    a.Ausentismo = edAusentismo_->text().trimmed();
    a.redondeo = rgRedondeo_->redondeo();
    a.ExportarFaltasPorAusentismo = cbExportarFaltasPorAusentismo_->isChecked();
    a.ExportarHorasExtrasDobles = cbExportarHorasExtrasDobles_->isChecked();
    a.ExportarHorasExtrasTriples = cbExportarHorasExtrasTriples_->isChecked();
    a.IncapacidadP = seIncapacidadP_->value();
    a.IncapacidadQ = seIncapacidadQ_->value();
    a.IncapacidadR = seIncapacidadR_->value();
    a.Desplazar = cbDesplazar_->isChecked();
    a.DiasDesplazar = seDesplazar_->value();
    a.Referencia = cbReferencia_->isChecked();
    a.ReferenciaALaIzquierda = cbReferenciaALaIzquierda_->isChecked();
    a.AplicaDestajo = cbAplicaDestajo_->isChecked();
    return a;
}

void TfrmNOI35::setAjustes(const AjustesNOI35& a)
{
    cbTipoNomina_->setCurrentIndex(a.TipoNomina);
    edClaveSueldo_->setText(a.ClaveSueldo);
    edClaveTiempoExtraDoble_->setText(a.ClaveTiempoExtraDoble);
    edClaveTiempoExtraTriple_->setText(a.ClaveTiempoExtraTriple);
    edAusentismo_->setText(a.Ausentismo);
    rgRedondeo_->setRedondeo(a.redondeo);
    cbExportarFaltasPorAusentismo_->setChecked(a.ExportarFaltasPorAusentismo);
    // The doubles and triples boxes are linked, so both values go through one call instead of two
    // setChecked calls.
    PonDoblesYTriples(cbExportarHorasExtrasDobles_, cbExportarHorasExtrasTriples_, a.ExportarHorasExtrasDobles,
                      a.ExportarHorasExtrasTriples);
    seIncapacidadP_->setValue(a.IncapacidadP);
    seIncapacidadQ_->setValue(a.IncapacidadQ);
    seIncapacidadR_->setValue(a.IncapacidadR);
    cbDesplazar_->setChecked(a.Desplazar);
    seDesplazar_->setValue(a.DiasDesplazar);
    cbReferencia_->setChecked(a.Referencia);
    cbReferenciaALaIzquierda_->setChecked(a.ReferenciaALaIzquierda);
    cbAplicaDestajo_->setChecked(a.AplicaDestajo);
}

void TfrmNOI35::Nuevo()
{
    tabSeleccion_->Nuevo();
    // The initial dates use the local clock, not the server date that hoy() asks for.
    const QDate d = hoy_.isValid() ? hoy_ : QDate::currentDate();
    dtFechaINI_->setDate(d);
    dtFechaFIN_->setDate(d);
    // The defaults reset every widget: codes P001, P003 and P005, absence code "2", and
    // incapacities of 100, 50 and 100.
    setAjustes(AjustesNOI35());
    pgIncidencias_->limpia();
    lblArchivo_->clear();
}

void TfrmNOI35::bbCalcularClick()
{
    // Clearing first leaves the grid empty after a rejected period, a database error, or a period
    // without days.
    pgIncidencias_->limpia();
    const QDate desde = dtFechaINI_->date();
    const QDate hasta = dtFechaFIN_->date();
    // An overlong period is rejected before the database is queried.
    if (!PeriodoNOI35Valido(desde, hasta)) {
        Mensaje(TipoMensaje::Advertencia, kPeriodoMayor, {kAceptar}, this);
        return;
    }
    std::vector<FilaNOI35> filas;
    bool sinDias = false;
    try {
        // The settings' payroll type replaces the selection tab's filter inside
        // MovimientosNOI35DelPeriodo.
        filas = MovimientosNOI35DelPeriodo(ctx_.conexion(), filtros(), desde, hasta, hoy(), ajustes(), &sinDias);
    } catch (const ErrorBD& e) {
        Mensaje(TipoMensaje::Error, QStringLiteral("Error: ") + e.mensaje(), {kAceptar}, this);
        return;
    }
    // Days that give no movement leave the grid empty without a word.
    if (sinDias) {
        Mensaje(TipoMensaje::Informacion, kNoHayRegistros, {kAceptar}, this);
        return;
    }
    for (const FilaNOI35& m : filas) {
        const int f = pgIncidencias_->agregaFila();
        pgIncidencias_->setValor(f, colClave, m.ClaveEmpleado);
        pgIncidencias_->setValor(f, colNombre, m.Nombre);
        pgIncidencias_->setValor(f, colFecha, m.Fecha);
        pgIncidencias_->setValor(f, colClaveIncidencia, m.ClaveIncidencia);
        pgIncidencias_->setValor(f, colIncidencia, m.Incidencia);
        pgIncidencias_->setValor(f, colValor, QVariant::fromValue(m.Valor));
        // Only period rows carry an end date; other rows leave the cell empty and read back as an
        // invalid date.
        if (m.FechaFinal.isValid())
            pgIncidencias_->setValor(f, colFechaFinal, m.FechaFinal);
        pgIncidencias_->setValor(f, colReferencia, m.Referencia);
    }
}

// The grid is read as it stands, edits included. An empty Fecha Final becomes an invalid QDate,
// which the writer treats as a one-day movement.
std::vector<FilaNOI35> TfrmNOI35::movimientosDeLaRejilla() const
{
    std::vector<FilaNOI35> r;
    for (int f = 0; f < pgIncidencias_->rowCount(); ++f)
        r.push_back({pgIncidencias_->valor(f, colClave).toInt(), pgIncidencias_->texto(f, colNombre),
                     pgIncidencias_->valor(f, colFecha).toDate(), pgIncidencias_->texto(f, colClaveIncidencia),
                     pgIncidencias_->texto(f, colIncidencia), pgIncidencias_->decimal(f, colValor),
                     pgIncidencias_->valor(f, colFechaFinal).toDate(), pgIncidencias_->texto(f, colReferencia)});
    return r;
}

bool TfrmNOI35::btnGuardarClick()
{
    // An empty grid means nothing has been calculated yet, so no file is attempted.
    if (pgIncidencias_->rowCount() == 0) {
        Mensaje(TipoMensaje::Informacion, kCalculePrimero, {kAceptar}, this);
        return false;
    }
    // A line that would not keep its columns stops the file before any dialog.
    const ArchivoNOI35 archivo = EscribeMovimientosNOI35(movimientosDeLaRejilla(), ajustes());
    if (!archivo.error.isEmpty()) {
        Mensaje(TipoMensaje::Advertencia, archivo.error, {kAceptar}, this);
        return false;
    }
    // The bytes are already built at this point. An empty name stops here and leaves the label
    // showing the previous file.
    const QString nombre = GuardaArchivoDeNomina(
        this, {QStringLiteral("dat"), QStringLiteral("*.dat"), QStringLiteral(" | *.dat")}, archivo.bytes);
    if (nombre.isEmpty())
        return false;
    lblArchivo_->setText(nombre);
    return true;
}

// ---- imports ----------------------------------------------------------

bool TfrmNOI35::AbreTabla(TablaNOI t)
{
    // Both arrays are indexed by the table, so each tab owns one Paradox table.
    PaginaDeImportacion& p = importacion_[int(t)];
    TablaParadox& tabla = tablas_[int(t)];
    // The path is cleared first so a cancelled or failed open shows no stale file.
    p.etiqueta->clear();
    const QString patron = QString::fromLatin1(datosDeTabla(t).patron);
    const QString archivo = pideArchivo(patron, patron);
    if (archivo.isEmpty())
        return false;
    // The previous table is closed before opening. If the open throws, the table stays closed and
    // Importa refuses to run.
    tabla.cierra();
    try {
        tabla.abre(archivo);
    } catch (const ErrorBD& e) {
        Mensaje(TipoMensaje::Error, QStringLiteral("Error: ") + e.mensaje(), {kAceptar}, this);
        return false;
    }
    p.etiqueta->setText(archivo);
    MuestraFuente(*p.nomina, tabla);
    // The cursor returns to the first record once the grid has been filled from it.
    tabla.primero();
    return true;
}

bool TfrmNOI35::Importa(TablaNOI t)
{
    TablaParadox& tabla = tablas_[int(t)];
    // Nothing happens until AbreTabla has opened this table.
    if (!tabla.abierta())
        return false;
    const QString menu = importaciones_ ? QStringLiteral("mnuNOI4") : QStringLiteral("mnuNOI35");
    // The sysdba session passes; anyone else needs the Guardar right on the menu of the NOI
    // variant now shown.
    if (!ctx_.sesion().esSysdba() && !ctx_.TraeAcceso(menu).Guardar) {
        ctx_.SinAcceso();
        return false;
    }
    tabla.primero();
    pbAvance_->setVisible(true);
    // The bar runs from 0 to the record count. The callback repaints it while excluding user
    // input, so nothing can be clicked during the import.
    pbAvance_->setRange(0, tabla.registros());
    const ResultadoDeImportacion r = ImportaDeNOI35(ctx_.conexion(), t, tabla, [this](int n) {
        pbAvance_->setValue(n);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    pbAvance_->setVisible(false);
    // The cursor is rewound again so a second import starts from the first record.
    tabla.primero();
    if (!r.error.isEmpty())
        Mensaje(TipoMensaje::Error, r.error, {kAceptar}, this);
    // The company rows are reloaded even after an error, so the grid shows whatever was written.
    ActualizaDatosChelvo();
    return r.error.isEmpty();
}

void TfrmNOI35::ActualizaDatosChelvo()
{
    // Only the current import tab is reloaded. A database error is shown and the loop moves on.
    for (TablaNOI t : {TablaNOI::Empleados, TablaNOI::Departamentos, TablaNOI::Puestos}) {
        const PaginaDeImportacion& p = importacion_[int(t)];
        if (paginas_->currentWidget() != p.tab)
            continue;
        try {
            MuestraFilasDeLaEmpresa(*p.empresa, ctx_.conexion(), QString::fromLatin1(datosDeTabla(t).sql));
        } catch (const ErrorBD& e) {
            Mensaje(TipoMensaje::Error, QStringLiteral("Error: ") + e.mensaje(), {kAceptar}, this);
        }
    }
}
