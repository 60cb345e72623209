/*
 * Builds a tabbed window whose first three pages select employees, compute payroll movements and
 * compute vacations; subclasses add import pages through creaTabDeImportacion. The settings
 * widgets feed ajustes(), which goes with the selection's filtros() to MovimientosDelPeriodo or
 * VacacionesDelPeriodo, and the returned rows fill editable grids. On saving, the grids are read
 * back row by row, so any edits a user made reach ArchivoDeMovimientos and ArchivoDeVacaciones.
 * Import pages share importaciones_, pbAvance_ and ActualizaDatosChelvo, which re-queries the
 * company table when the current page changes or an import ends. Nuevo resets the export state and
 * runs once at the end of the constructor.
 */
#include "payroll/InterfazContPAQ.h"

#include "db/ErrorBD.h"
#include "payroll/PanelDeNomina.h"
#include "ui/DialogoArchivo.h"
#include "ui/Mensaje.h"
#include "ui/RejillaEditable.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The single button label passed to every Mensaje this window shows.
const QString kAceptar = QStringLiteral("Aceptar");

} // namespace

// Builds the toolbar, the page widget and a hidden progress bar, then the selection, incidences
// and vacations pages in that order. Import pages a subclass creates come after these three. The
// Nuevo call at the end runs this class's version even if a subclass overrides it, because a
// virtual call made in a constructor does not reach derived overrides.
TfrmInterfazContPAQ::TfrmInterfazContPAQ(ContextoDeVentana& ctx, const QString& menu, const QString& tituloImpresion,
                                         QWidget* padre)
    : QWidget(padre), ctx_(ctx), menu_(menu)
{
    auto* lo = new QVBoxLayout(this);
    barra_ = new QWidget;
    auto* lb = new QHBoxLayout(barra_);
    lb->setContentsMargins(0, 0, 0, 0);
    auto* btnNuevo = new QPushButton(QStringLiteral("Nuevo (Ctrl+U)"));
    btnNuevo->setObjectName(QStringLiteral("btnNuevo"));
    btnNuevo->setShortcut(QKeySequence(QStringLiteral("Ctrl+U")));
    auto* btnGuardar = new QPushButton(QStringLiteral("Guardar (Ctrl+G)"));
    btnGuardar->setObjectName(QStringLiteral("btnGuardar"));
    btnGuardar->setShortcut(QKeySequence(QStringLiteral("Ctrl+G")));
    // Unchecking only hides the Nuevo and Guardar buttons; the check box starts checked, so both
    // start visible.
    auto* modificar = new QCheckBox(QStringLiteral("Modificar"));
    modificar->setObjectName(QStringLiteral("cbModificar"));
    modificar->setChecked(true);
    connect(modificar, &QCheckBox::toggled, this, [btnNuevo, btnGuardar](bool v) {
        btnNuevo->setVisible(v);
        btnGuardar->setVisible(v);
    });
    connect(btnNuevo, &QPushButton::clicked, this, [this] { Nuevo(); });
    connect(btnGuardar, &QPushButton::clicked, this, [this] { btnGuardarClick(); });
    auto* ayuda = new QPushButton(QStringLiteral("Ayuda"));
    // The help topic is the same for both menus.
    connect(ayuda, &QPushButton::clicked, this, [this] { ctx_.Ayuda(QStringLiteral("NomiPAQ")); });
    lb->addWidget(btnNuevo);
    lb->addWidget(btnGuardar);
    lb->addWidget(modificar);
    lb->addStretch();
    lb->addWidget(ayuda);
    lo->addWidget(barra_);
    paginas_ = new QTabWidget;
    paginas_->setObjectName(QStringLiteral("pcPrincipal"));
    lo->addWidget(paginas_, 1);
    // Stays hidden until importa shows it for the length of an import.
    pbAvance_ = new QProgressBar;
    pbAvance_->setObjectName(QStringLiteral("pbAvance"));
    pbAvance_->setVisible(false);
    lo->addWidget(pbAvance_);

    // The selection page gets "NomiPAQ" only when the menu is "mnuNomiPAQ"; every other menu name
    // gets "ContPAQiNominas".
    tabSeleccion_ = new TSeleccionDeEmpleados(
        ctx_, menu_ == u"mnuNomiPAQ" ? QStringLiteral("NomiPAQ") : QStringLiteral("ContPAQiNominas"), tituloImpresion);
    paginas_->addTab(tabSeleccion_, QStringLiteral("Seleccionar Empleados"));
    creaIncidencias();
    creaVacaciones();
    // Fires on every page change; ActualizaDatosChelvo does nothing unless the new page is one of
    // the import tabs.
    connect(paginas_, &QTabWidget::currentChanged, this, [this](int) { ActualizaDatosChelvo(); });
    Nuevo();
}

TfrmInterfazContPAQ::~TfrmInterfazContPAQ() = default;

// The panel is capped at 330 pixels so the movement grid takes the rest of the row. Every widget
// created here is kept in a member, because ajustes and setAjustes read and write them later.
void TfrmInterfazContPAQ::creaIncidencias()
{
    tabIncidencias_ = new QWidget;
    auto* lo = new QHBoxLayout(tabIncidencias_);
    auto* panel = new QWidget;
    panel->setMaximumWidth(330);
    auto* f = new QFormLayout(panel);
    const TPeriodoDeNomina periodo = AgregaPeriodo(*f, "dtFechaINI", "dtFechaFIN");
    dtFechaINI_ = periodo.inicio;
    dtFechaFIN_ = periodo.fin;
    cbTipoDeNomina_ = new QComboBox;
    cbTipoDeNomina_->setObjectName(QStringLiteral("cbTipoDeNomina"));
    cbTipoDeNomina_->addItems(kTiposDeNomina);
    f->addRow(QStringLiteral("Tipo de Nómina"), cbTipoDeNomina_);
    edPeriodo_ = new QSpinBox;
    edPeriodo_->setObjectName(QStringLiteral("edPeriodo"));
    edPeriodo_->setRange(0, 999);
    f->addRow(QStringLiteral("Período"), edPeriodo_);
    // Puts a check box and its key edit into one form row and stores both through the reference
    // parameters, so each call fills one pair of members.
    auto par = [&](QCheckBox*& cb, QLineEdit*& ed, const char* nc, const char* ne, const QString& texto) {
        cb = CreaCasilla(nc, texto);
        ed = CreaEdicion(ne, 70);
        f->addRow(cb, ed);
    };
    par(cbExportarFaltasPorAusentismo_, edAusentismo_, "cbExportarFaltasPorAusentismo", "edAusentismo",
        QStringLiteral("Faltas por ausentismo"));
    par(cbExportarRetardos_, edRetardos_, "cbExportarRetardos", "edRetardos", QStringLiteral("Retardos"));
    par(cbExportarDiasTrabajados_, edDiasTrabajados_, "cbExportarDiasTrabajados", "edDiasTrabajados",
        QStringLiteral("Días Trabajados"));
    cbExportarIncidenciasVarias_ = CreaCasilla("cbExportarIncidenciasVarias", QStringLiteral("Exportar incidencias varias"));
    f->addRow(cbExportarIncidenciasVarias_);
    par(cbExportarHorasExtrasDobles_, edClaveTiempoExtraDoble_, "cbExportarHorasExtrasDobles",
        "edClaveTiempoExtraDoble", QStringLiteral("Horas extras dobles"));
    par(cbExportarHorasExtrasTriples_, edClaveTiempoExtraTriple_, "cbExportarHorasExtrasTriples",
        "edClaveTiempoExtraTriple", QStringLiteral("Horas extras triples"));
    EnlazaDoblesYTriples(cbExportarHorasExtrasDobles_, cbExportarHorasExtrasTriples_);
    // The overtime threshold in hours; the two labels around it read as one sentence, and
    // CalculaMovimientos multiplies it by 60 to compare against minutes.
    edHorasExtras_ = new QSpinBox;
    edHorasExtras_->setObjectName(QStringLiteral("edHorasExtras"));
    edHorasExtras_->setRange(0, 999);
    auto* extras = new QHBoxLayout;
    extras->addWidget(new QLabel(QStringLiteral("Después de ")));
    extras->addWidget(edHorasExtras_);
    extras->addStretch();
    f->addRow(extras);
    f->addRow(new QLabel(QStringLiteral("horas extras en el periodo son triples ")));
    rgRedondeo_ = new TGrupoDeRedondeo(QStringLiteral("Redondeo"));
    f->addRow(rgRedondeo_);
    cbFraccionesDecimales_ = CreaCasilla("cbFraccionesDecimales", QStringLiteral("Fracciones Decimales"));
    f->addRow(cbFraccionesDecimales_);
    cbReferencia_ = CreaCasilla("cbReferencia", QStringLiteral("Usar Referencia como clave"), true);
    f->addRow(cbReferencia_);
    auto* bbCalcular = new QPushButton(QStringLiteral("Calcular"));
    bbCalcular->setObjectName(QStringLiteral("bbCalcular"));
    connect(bbCalcular, &QPushButton::clicked, this, [this] { bbCalcularClick(); });
    f->addRow(bbCalcular);
    lo->addWidget(panel);

    using T = TRejillaEditable::Tipo;
    // The column order here must match the colClave to colReferencia enum, because bbCalcularClick
    // and movimientosDeLaRejilla address cells by those constants.
    const TRejillaDeMovimientos movimientos =
        AgregaRejillaDeMovimientos(*lo, {{QStringLiteral("Clave Empleado"), T::Entero, 0, 105},
                                         {QStringLiteral("Nombre"), T::Texto, 0, 200},
                                         {QStringLiteral("Fecha"), T::Fecha, 0, 85},
                                         {QStringLiteral("Clave Incidencia"), T::Texto, 0, 110},
                                         {QStringLiteral("Incidencia"), T::Texto, 0, 200},
                                         {QStringLiteral("Valor"), T::Decimal, 2, 80},
                                         {QStringLiteral("Referencia"), T::Texto, 0, 90}});
    pgIncidencias_ = movimientos.rejilla;
    lblArchivo_ = movimientos.archivo;
    paginas_->addTab(tabIncidencias_, QStringLiteral("Exportar Incidencias"));
}

// Same layout as the incidences page, but the vacation grid is built directly and its four columns
// are addressed by the literal indexes 0 to 3 in btnVacacionesClick and vacacionesDeLaRejilla.
void TfrmInterfazContPAQ::creaVacaciones()
{
    tabVacaciones_ = new QWidget;
    auto* lo = new QHBoxLayout(tabVacaciones_);
    auto* panel = new QWidget;
    panel->setMaximumWidth(330);
    auto* f = new QFormLayout(panel);
    const TPeriodoDeNomina periodo = AgregaPeriodo(*f, "dtFechaINIVacaciones", "dtFechaFINVacaciones");
    dtFechaINIVacaciones_ = periodo.inicio;
    dtFechaFINVacaciones_ = periodo.fin;
    cbReferenciaVacaciones_ = CreaCasilla("cbReferenciaVacaciones", QStringLiteral("Usar Referencia como clave"), true);
    f->addRow(cbReferenciaVacaciones_);
    auto* btnVacaciones = new QPushButton(QStringLiteral("Calcular"));
    btnVacaciones->setObjectName(QStringLiteral("btnVacaciones"));
    connect(btnVacaciones, &QPushButton::clicked, this, [this] { btnVacacionesClick(); });
    f->addRow(btnVacaciones);
    lo->addWidget(panel);
    pgVacaciones_ = new TRejillaEditable;
    pgVacaciones_->setObjectName(QStringLiteral("pgVacaciones"));
    using T = TRejillaEditable::Tipo;
    pgVacaciones_->setColumnas({{QStringLiteral("Clave Empleado"), T::Entero, 0, 90},
                                {QStringLiteral("Nombre"), T::Texto, 0, 220},
                                {QStringLiteral("Fecha"), T::Fecha, 0, 85},
                                {QStringLiteral("Referencia"), T::Texto, 0, 90}});
    lo->addWidget(pgVacaciones_, 1);
    paginas_->addTab(tabVacaciones_, QStringLiteral("Exportar Vacaciones"));
}

// hoy_ is a default-constructed, invalid QDate until fijaHoy sets it, so normally each call asks
// the server for its date.
QDate TfrmInterfazContPAQ::hoy()
{
    return hoy_.isValid() ? hoy_ : ctx_.FechaServidor().date();
}

// Reads the incidences page into one settings value; key texts are trimmed, so stray spaces never
// reach the exported keys or the catalog lookups.
AjustesContPAQ TfrmInterfazContPAQ::ajustes() const
{
    AjustesContPAQ a;
    a.TipoDeNomina = cbTipoDeNomina_->currentText();
    a.Periodo = edPeriodo_->value();
    a.ExportarFaltasPorAusentismo = cbExportarFaltasPorAusentismo_->isChecked();
    a.Ausentismo = edAusentismo_->text().trimmed();
    a.ExportarRetardos = cbExportarRetardos_->isChecked();
    a.Retardos = edRetardos_->text().trimmed();
    a.ExportarDiasTrabajados = cbExportarDiasTrabajados_->isChecked();
    a.DiasTrabajados = edDiasTrabajados_->text().trimmed();
    a.ExportarIncidenciasVarias = cbExportarIncidenciasVarias_->isChecked();
    a.ExportarHorasExtrasDobles = cbExportarHorasExtrasDobles_->isChecked();
    a.ClaveTiempoExtraDoble = edClaveTiempoExtraDoble_->text().trimmed();
    a.ExportarHorasExtrasTriples = cbExportarHorasExtrasTriples_->isChecked();
    a.ClaveTiempoExtraTriple = edClaveTiempoExtraTriple_->text().trimmed();
    a.HorasExtras = edHorasExtras_->value();
    a.redondeo = rgRedondeo_->redondeo();
    a.FraccionesDecimales = cbFraccionesDecimales_->isChecked();
    a.Referencia = cbReferencia_->isChecked();
    return a;
}

// The double and triple overtime boxes are set together through PonDoblesYTriples rather than one
// by one.
void TfrmInterfazContPAQ::setAjustes(const AjustesContPAQ& a)
{
    cbTipoDeNomina_->setCurrentText(a.TipoDeNomina);
    edPeriodo_->setValue(a.Periodo);
    cbExportarFaltasPorAusentismo_->setChecked(a.ExportarFaltasPorAusentismo);
    edAusentismo_->setText(a.Ausentismo);
    cbExportarRetardos_->setChecked(a.ExportarRetardos);
    edRetardos_->setText(a.Retardos);
    cbExportarDiasTrabajados_->setChecked(a.ExportarDiasTrabajados);
    edDiasTrabajados_->setText(a.DiasTrabajados);
    cbExportarIncidenciasVarias_->setChecked(a.ExportarIncidenciasVarias);
    PonDoblesYTriples(cbExportarHorasExtrasDobles_, cbExportarHorasExtrasTriples_, a.ExportarHorasExtrasDobles,
                      a.ExportarHorasExtrasTriples);
    edClaveTiempoExtraDoble_->setText(a.ClaveTiempoExtraDoble);
    edClaveTiempoExtraTriple_->setText(a.ClaveTiempoExtraTriple);
    edHorasExtras_->setValue(a.HorasExtras);
    rgRedondeo_->setRedondeo(a.redondeo);
    cbFraccionesDecimales_->setChecked(a.FraccionesDecimales);
    cbReferencia_->setChecked(a.Referencia);
}

// Unlike hoy(), the dates here fall back to the local clock, not the server's. Default settings
// are written into every field, and both grids and the saved-file label are emptied, so nothing
// computed earlier survives.
void TfrmInterfazContPAQ::Nuevo()
{
    tabSeleccion_->Nuevo();
    const QDate d = hoy_.isValid() ? hoy_ : QDate::currentDate();
    for (QDateEdit* e : {dtFechaINI_, dtFechaFIN_, dtFechaINIVacaciones_, dtFechaFINVacaciones_})
        e->setDate(d);
    setAjustes(AjustesContPAQ());
    pgIncidencias_->limpia();
    pgVacaciones_->limpia();
    lblArchivo_->clear();
}

// The remaining public members up to tituloImpresion only forward to the selection page.
FiltrosDeEmpleados TfrmInterfazContPAQ::filtros() const
{
    return tabSeleccion_->filtros();
}

void TfrmInterfazContPAQ::bbBuscarClick()
{
    tabSeleccion_->bbBuscarClick();
}

void TfrmInterfazContPAQ::Imprimir()
{
    tabSeleccion_->Imprimir();
}

TRejillaDeRegistros* TfrmInterfazContPAQ::rejillaEmpleados() const
{
    return tabSeleccion_->rejillaEmpleados();
}

const QString& TfrmInterfazContPAQ::tituloImpresion() const
{
    return tabSeleccion_->tituloImpresion();
}

// The grid is emptied first, so a database error or an empty period leaves it blank. The rows are
// added in the order MovimientosDelPeriodo returns them, which ArchivoDeMovimientos relies on to
// group lines by employee.
void TfrmInterfazContPAQ::bbCalcularClick()
{
    pgIncidencias_->limpia();
    std::vector<FilaDeMovimiento> filas;
    bool sinDias = false;
    try {
        filas = MovimientosDelPeriodo(ctx_.conexion(), filtros(), dtFechaINI_->date(), dtFechaFIN_->date(), hoy(),
                                      ajustes(), &sinDias);
    } catch (const ErrorBD& e) {
        Mensaje(TipoMensaje::Error, QStringLiteral("Error: ") + e.mensaje(), {kAceptar}, this);
        return;
    }
    // Days that give no movement leave the grid empty without a word.
    if (sinDias) {
        Mensaje(TipoMensaje::Informacion, kNoHayRegistros, {kAceptar}, this);
        return;
    }
    for (const FilaDeMovimiento& m : filas) {
        const int f = pgIncidencias_->agregaFila();
        pgIncidencias_->setValor(f, colClave, m.ClaveEmpleado);
        pgIncidencias_->setValor(f, colNombre, m.Nombre);
        pgIncidencias_->setValor(f, colFecha, m.Fecha);
        pgIncidencias_->setValor(f, colClaveIncidencia, m.ClaveIncidencia);
        pgIncidencias_->setValor(f, colIncidencia, m.Incidencia);
        // Valor is stored as a QVariant of the decimal type, and movimientosDeLaRejilla reads it
        // back with decimal().
        pgIncidencias_->setValor(f, colValor, QVariant::fromValue(m.Valor));
        pgIncidencias_->setValor(f, colReferencia, m.Referencia);
    }
}

// Unlike movements, the message here appears whenever no vacation row results, even if the period
// had attendance days.
void TfrmInterfazContPAQ::btnVacacionesClick()
{
    pgVacaciones_->limpia();
    std::vector<FilaDeVacacion> filas;
    try {
        filas = VacacionesDelPeriodo(ctx_.conexion(), filtros(), dtFechaINIVacaciones_->date(),
                                     dtFechaFINVacaciones_->date(), hoy());
    } catch (const ErrorBD& e) {
        Mensaje(TipoMensaje::Error, QStringLiteral("Error: ") + e.mensaje(), {kAceptar}, this);
        return;
    }
    if (filas.empty()) {
        Mensaje(TipoMensaje::Informacion, kNoHayRegistros, {kAceptar}, this);
        return;
    }
    for (const FilaDeVacacion& v : filas) {
        const int f = pgVacaciones_->agregaFila();
        pgVacaciones_->setValor(f, 0, v.ClaveEmpleado);
        pgVacaciones_->setValor(f, 1, v.Nombre);
        pgVacaciones_->setValor(f, 2, v.Fecha);
        pgVacaciones_->setValor(f, 3, v.Referencia);
    }
}

// Rebuilds rows from the cells in field order key, name, date, incidence key, incidence, value and
// reference, the same order CalculaMovimientos uses when it creates them.
std::vector<FilaDeMovimiento> TfrmInterfazContPAQ::movimientosDeLaRejilla() const
{
    std::vector<FilaDeMovimiento> r;
    for (int f = 0; f < pgIncidencias_->rowCount(); ++f)
        r.push_back({pgIncidencias_->valor(f, colClave).toInt(), pgIncidencias_->texto(f, colNombre),
                     pgIncidencias_->valor(f, colFecha).toDate(), pgIncidencias_->texto(f, colClaveIncidencia),
                     pgIncidencias_->texto(f, colIncidencia), pgIncidencias_->decimal(f, colValor),
                     pgIncidencias_->texto(f, colReferencia)});
    return r;
}

std::vector<FilaDeVacacion> TfrmInterfazContPAQ::vacacionesDeLaRejilla() const
{
    std::vector<FilaDeVacacion> r;
    for (int f = 0; f < pgVacaciones_->rowCount(); ++f)
        r.push_back({pgVacaciones_->valor(f, 0).toInt(), pgVacaciones_->texto(f, 1), pgVacaciones_->valor(f, 2).toDate(),
                     pgVacaciones_->texto(f, 3)});
    return r;
}

// Nothing is saved when the selection page or an import page is current; subclasses may override
// this to handle their own pages.
void TfrmInterfazContPAQ::btnGuardarClick()
{
    if (paginas_->currentWidget() == tabIncidencias_)
        GuardaMovimientos();
    else if (paginas_->currentWidget() == tabVacaciones_)
        GuardaVacaciones();
}

// Returns false on an empty grid or when no file name comes back. The suggested name follows the
// period: period 7 gives "MovimientoDYH_7.txt". The label shows the path only after a successful
// save.
bool TfrmInterfazContPAQ::GuardaMovimientos()
{
    if (pgIncidencias_->rowCount() == 0) {
        Mensaje(TipoMensaje::Informacion, kCalculePrimero, {kAceptar}, this);
        return false;
    }
    const AjustesContPAQ a = ajustes();
    const QString nombre = GuardaArchivoDeNomina(this,
                                   {QStringLiteral("txt"), NombreDeArchivoDeMovimientos(a.Periodo), QStringLiteral(" | *.txt")},
                                   ArchivoDeMovimientos(movimientosDeLaRejilla(), a));
    if (!nombre.isEmpty())
        lblArchivo_->setText(nombre);
    return !nombre.isEmpty();
}

// Uses the vacation page's own reference check box, not cbReferencia_, and leaves lblArchivo_
// untouched on success.
bool TfrmInterfazContPAQ::GuardaVacaciones()
{
    if (pgVacaciones_->rowCount() == 0) {
        Mensaje(TipoMensaje::Informacion, kSeleccionePrimeroVacaciones, {kAceptar}, this);
        return false;
    }
    return !GuardaArchivoDeNomina(this, {QStringLiteral("txt"), QStringLiteral("Vacaciones.txt"), QStringLiteral(" | *.txt")},
                    ArchivoDeVacaciones(vacacionesDeLaRejilla(), cbReferenciaVacaciones_->isChecked()))
                .isEmpty();
}

// ---- import tabs ------------------------------------------------------

TfrmInterfazContPAQ::TabDeImportacion TfrmInterfazContPAQ::creaTabDeImportacion(TipoDeImportacion tipo,
                                                                                const QString& titulo,
                                                                                const QString& boton)
{
    // Every object name gets NombreDeTabla(tipo) as a suffix so each import tab's buttons and
    // label can be told apart. Both tables are read-only. The tab is kept in importaciones_ and a
    // copy is returned; since the struct holds only pointers, both copies refer to the same
    // widgets.
    TabDeImportacion t;
    t.tipo = tipo;
    t.tab = new QWidget;
    auto* lo = new QVBoxLayout(t.tab);
    auto* barra = new QHBoxLayout;
    t.abrir = new QPushButton(boton);
    t.abrir->setObjectName(QStringLiteral("bbAbrir") + NombreDeTabla(tipo));
    t.importar = new QPushButton(QStringLiteral("Importar"));
    t.importar->setObjectName(QStringLiteral("bbImportar") + NombreDeTabla(tipo));
    t.etiqueta = new QLabel;
    t.etiqueta->setObjectName(QStringLiteral("lbl") + NombreDeTabla(tipo));
    barra->addWidget(t.abrir);
    barra->addWidget(t.importar);
    barra->addWidget(t.etiqueta, 1);
    lo->addLayout(barra);
    auto* rejillas = new QHBoxLayout;
    t.nomina = new QTableWidget;
    t.nomina->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t.empresa = new QTableWidget;
    t.empresa->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* izq = new QVBoxLayout;
    izq->addWidget(new QLabel(QStringLiteral("Datos de la nómina")));
    izq->addWidget(t.nomina, 1);
    auto* der = new QVBoxLayout;
    der->addWidget(new QLabel(QStringLiteral("Datos Chelvo")));
    der->addWidget(t.empresa, 1);
    rejillas->addLayout(izq, 1);
    rejillas->addLayout(der, 1);
    lo->addLayout(rejillas, 1);
    paginas_->addTab(t.tab, titulo);
    importaciones_.push_back(t);
    return t;
}

// Only the tab that is current runs its query, so at most one company table is reloaded per call.
// An error is reported but leaves the loop running.
void TfrmInterfazContPAQ::ActualizaDatosChelvo()
{
    for (const TabDeImportacion& t : importaciones_) {
        if (paginas_->currentWidget() != t.tab)
            continue;
        // Stays empty for any import type outside the four cases below.
        const char* sql = "";
        switch (t.tipo) {
        case TipoDeImportacion::Empleados:
            sql = "Select ClaveEmpleado, Referencia, Nombre, ApellidoPaterno, ApellidoMaterno, ClaveDepartamento, "
                  "ClavePuesto From Empleados Order By ClaveEmpleado";
            break;
        case TipoDeImportacion::Departamentos:
            sql = "Select ClaveDepartamento, DescripcionDepartamento, CuentaContable From Departamentos "
                  "Order By ClaveDepartamento";
            break;
        case TipoDeImportacion::Puestos:
            sql = "Select ClavePuesto, DescripcionPuesto From Puestos Order By ClavePuesto";
            break;
        case TipoDeImportacion::Incidencias:
            sql = "Select ClaveIncidencia, DescripcionIncidencia, DescripcionCorta From CatalogoIncidencias "
                  "Order By ClaveIncidencia";
            break;
        }
        try {
            MuestraFilasDeLaEmpresa(*t.empresa, ctx_.conexion(), QString::fromLatin1(sql));
        } catch (const ErrorBD& e) {
            Mensaje(TipoMensaje::Error, QStringLiteral("Error: ") + e.mensaje(), {kAceptar}, this);
        }
    }
}

// A sysdba session passes without a rights check. Anyone else needs the Guardar right of this
// window's menu, and a refusal goes through SinAcceso before returning false.
bool TfrmInterfazContPAQ::puedeImportar()
{
    if (ctx_.sesion().esSysdba() || ctx_.TraeAcceso(menu_).Guardar)
        return true;
    ctx_.SinAcceso();
    return false;
}

// A range of 0 to 0 shows the bar as a busy indicator. Each progress callback repaints through
// processEvents while ignoring user input, so the window stays drawn but cannot be used during the
// import. The company rows are reloaded whether or not the import failed.
bool TfrmInterfazContPAQ::importa(TipoDeImportacion tipo, FuenteDeNomina& fuente,
                                  const std::function<bool(const FuenteDeNomina&)>& acepta)
{
    pbAvance_->setVisible(true);
    pbAvance_->setRange(0, 0);
    const ResultadoDeImportacion r = ImportaDeNomina(ctx_.conexion(), tipo, fuente, acepta, [this](int n) {
        pbAvance_->setValue(n);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    pbAvance_->setVisible(false);
    if (!r.error.isEmpty())
        Mensaje(TipoMensaje::Error, r.error, {kAceptar}, this);
    ActualizaDatosChelvo();
    return r.error.isEmpty();
}
