/*
 * Builds the "NOI 5" window on top of the CONTPAQ interface window and lets one combo switch
 * between an export mode and an import mode, each showing its own tabs. In export mode,
 * bbCalcularNOI5 fills the editable grid with absence or overtime rows for the chosen period, and
 * GuardaLibro writes those grid texts to an Excel workbook using the rounding captured when the
 * grid was calculated. In import mode, Conectar opens the NOI database connection held in noi_ and
 * sorts its table names into four combos. AbreTablaNOI then previews a table, and Importa reads
 * the selected table into the company data. The connection and the remembered rounding are the
 * state these steps share.
 */
#include "payroll/NOI5.h"

#include "db/ErrorBD.h"
#include "payroll/PanelDeNomina.h"
#include "platform/Preferencias.h"
#include "reports/LibroXls.h"
#include "ui/DialogoArchivo.h"
#include "ui/Mensaje.h"
#include "ui/RejillaEditable.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Single button caption shared by every message box this window shows.
const QString kAceptar = QStringLiteral("Aceptar");

// The company rows each import writes, shown beside the NOI table.
TipoDeImportacion tipoDeEmpresa(ImportacionNOI t)
{
    // Puestos breaks out of the switch to the final return, which also answers any value that
    // matches no case.
    switch (t) {
    case ImportacionNOI::Faltas:
        return TipoDeImportacion::Incidencias;
    case ImportacionNOI::Empleados:
        return TipoDeImportacion::Empleados;
    case ImportacionNOI::Departamentos:
        return TipoDeImportacion::Departamentos;
    case ImportacionNOI::Puestos:
        break;
    }
    return TipoDeImportacion::Puestos;
}

} // namespace

// The base window is built first; every control added below is placed into its bar and tab widget.
TfrmNOI5::TfrmNOI5(ContextoDeVentana& ctx, QWidget* padre)
    : TfrmInterfazContPAQ(ctx, QStringLiteral("mnuNOI5"), QStringLiteral("Empleados Seleccinados NOI"), padre)
{
    setObjectName(QStringLiteral("TfrmNOI5"));
    cbExportaImporta_ = new QComboBox;
    cbExportaImporta_->setObjectName(QStringLiteral("cbExportaImporta"));
    cbExportaImporta_->addItems({QStringLiteral("Exportaciones"), QStringLiteral("Importaciones")});
    lblConexion_ = new QLabel(QStringLiteral("Sin conexión"));
    lblConexion_->setObjectName(QStringLiteral("lblConexion"));
    // static_cast does not check the type, so the base bar's layout must really be a QHBoxLayout.
    auto* lb = static_cast<QHBoxLayout*>(barra_->layout());
    lb->insertWidget(0, cbExportaImporta_);
    // The connection label goes just before the bar's last item; the mode combo goes at its front.
    lb->insertWidget(lb->count() - 1, lblConexion_);
    // This window's own help topic.
    for (QPushButton* b : barra_->findChildren<QPushButton*>())
        if (b->text() == u"Ayuda") {
            // Removes every connection from this button to this window, including the base help
            // handler, so only the "NOI 5.0" topic below answers the click.
            b->disconnect(this);
            connect(b, &QPushButton::clicked, this, [this] { ctx_.Ayuda(QStringLiteral("NOI 5.0")); });
        }
    // Index 0 is export mode and index 1 is import mode, the same values cambiaModo takes.
    connect(cbExportaImporta_, &QComboBox::currentIndexChanged, this, [this](int i) { cambiaModo(i); });
    paginas_->setTabText(paginas_->indexOf(tabSeleccion()), QStringLiteral("Seleccionar empleados"));

    // These must run before the loop and before valoresIniciales and Nuevo, which write to the
    // controls they create.
    creaExportar();
    creaBaseDeDatos();
    // One entry per import page: its NOI kind, its tab title and the object name of its table
    // combo.
    const std::tuple<ImportacionNOI, const char*, const char*> tabs[] = {
        {ImportacionNOI::Faltas, "Importar Faltas", "cbTablasFaltas"},
        {ImportacionNOI::Empleados, "Importar empleados", "cbTablasEmpleados"},
        {ImportacionNOI::Departamentos, "Importar departamentos", "cbDepartamentos"},
        {ImportacionNOI::Puestos, "Importar puestos", "cbPuestos"}};
    for (const auto& [tipo, titulo, nombreCombo] : tabs) {
        // The company-side grid of each page shows the rows that tipoDeEmpresa pairs with the NOI
        // kind.
        TabNOI t{tipo, new QComboBox, creaTabDeImportacion(tipoDeEmpresa(tipo), QString::fromUtf8(titulo), QString())};
        t.tablas->setObjectName(QString::fromLatin1(nombreCombo));
        t.tablas->setMinimumWidth(180);
        // The table comes from the combo rather than a file, so the page's open button is not
        // used.
        t.tab.abrir->hide();
        // Assumes the first item of the tab's layout is its button bar; the label and combo go in
        // front of the bar's existing widgets.
        auto* barra = static_cast<QBoxLayout*>(t.tab.tab->layout()->itemAt(0)->layout());
        barra->insertWidget(0, new QLabel(QStringLiteral("Tabla:")));
        barra->insertWidget(1, t.tablas);
        // Only the employees page has the status filter, and edStatusEmpleado_ exists only after
        // this loop runs, so valoresIniciales has to come later.
        if (tipo == ImportacionNOI::Empleados) {
            edStatusEmpleado_ = CreaEdicion("edStatusEmpleado", 40);
            barra->insertWidget(2, new QLabel(QStringLiteral("Solo empleados con Status:")));
            barra->insertWidget(3, edStatusEmpleado_);
        }
        // Copied into plain variables so the lambdas can capture them by value.
        const ImportacionNOI x = tipo;
        QComboBox* combo = t.tablas;
        // textActivated fires only on a user's choice, not on programmatic changes, so filling the
        // combo in Conectar does not open tables.
        connect(combo, &QComboBox::textActivated, this, [this, x](const QString& tabla) { AbreTablaNOI(x, tabla); });
        connect(t.tab.importar, &QPushButton::clicked, this, [this, x] { Importa(x); });
        tabsNOI_.push_back(t);
    }
    // A blank stored server falls back to the server of the active session connection, or to an
    // empty text when there is none.
    edServidor_->setText(Preferencias::lee(QStringLiteral("ServidorNOI")));
    if (edServidor_->text().trimmed().isEmpty())
        edServidor_->setText(ctx_.sesion().cx.activa() ? ctx_.sesion().cx.parametros().servidor : QString());
    edDataBase_->setText(Preferencias::lee(QStringLiteral("DataBaseNOI")));
    edUsuario_->setText(Preferencias::lee(QStringLiteral("UsuarioNOI")));
    valoresIniciales();
    Nuevo();
    // The window opens in export mode.
    cambiaModo(0);
}

TfrmNOI5::~TfrmNOI5() = default;

void TfrmNOI5::creaExportar()
{
    tabExportar_ = new QWidget;
    auto* lo = new QHBoxLayout(tabExportar_);
    auto* panel = new QWidget;
    panel->setMaximumWidth(330);
    auto* f = new QFormLayout(panel);
    // AgregaPeriodo adds the start and end date rows to the form and returns both editors.
    const TPeriodoDeNomina periodo = AgregaPeriodo(*f, "dtFechaINI", "dtFechaFIN");
    dtFechaINI_ = periodo.inicio;
    dtFechaFIN_ = periodo.fin;
    cbTipoExportacion_ = new QComboBox;
    cbTipoExportacion_->setObjectName(QStringLiteral("cbTipoExportacion"));
    cbTipoExportacion_->addItems({QStringLiteral("Faltas"), QStringLiteral("Horas Extra")});
    // Changing the export type rebuilds the columns, which also empties the grid.
    connect(cbTipoExportacion_, &QComboBox::currentIndexChanged, this, [this] { ponColumnas(); });
    f->addRow(QStringLiteral("Exportar:"), cbTipoExportacion_);
    edAusentismo_ = CreaEdicion("edAusentismo", 70);
    f->addRow(QStringLiteral("Clave Ausentismo por default:"), edAusentismo_);
    edDiasPorSemana_ = CreaEdicion("edDiasPorSemana", 70);
    f->addRow(QStringLiteral("Días por semana:"), edDiasPorSemana_);
    edHorasPorDia_ = CreaEdicion("edHorasPorDia", 70);
    f->addRow(QStringLiteral("Horas por día:"), edHorasPorDia_);
    rgRedondeo_ = new TGrupoDeRedondeo(QStringLiteral("Redondeo Horas Extras"));
    f->addRow(rgRedondeo_);
    cbReferencia_ = new QCheckBox(QStringLiteral("Usar referencia"));
    cbReferencia_->setObjectName(QStringLiteral("cbReferencia"));
    f->addRow(cbReferencia_);
    auto* bbCalcular = new QPushButton(QStringLiteral("Calcular"));
    bbCalcular->setObjectName(QStringLiteral("bbCalcular"));
    connect(bbCalcular, &QPushButton::clicked, this, [this] { bbCalcularNOI5(); });
    f->addRow(bbCalcular);
    lo->addWidget(panel);
    pgIncidencias_ = new TRejillaEditable;
    pgIncidencias_->setObjectName(QStringLiteral("pgIncidencias"));
    // Stretch 1 gives the grid all width the 330-pixel panel leaves free.
    lo->addWidget(pgIncidencias_, 1);
    // The CONTPAQ export tabs of the base have no place here: out of the
    // tabs, hidden, and their controls renamed so a look-up by name finds
    // this window's own.
    for (QWidget* w : {tabIncidencias(), tabVacaciones()}) {
        paginas_->removeTab(paginas_->indexOf(w));
        w->setParent(this);
        w->hide();
        for (QObject* o : w->findChildren<QObject*>())
            if (!o->objectName().isEmpty())
                o->setObjectName(QStringLiteral("ContPAQ_") + o->objectName());
    }
    // Placed directly after the selection tab, whatever other tabs exist.
    paginas_->insertTab(paginas_->indexOf(tabSeleccion()) + 1, tabExportar_, QStringLiteral("Exportar incidencias"));
}

void TfrmNOI5::creaBaseDeDatos()
{
    tabBaseDeDatos_ = new QWidget;
    auto* f = new QFormLayout(tabBaseDeDatos_);
    edServidor_ = CreaEdicion("edServidor", 300);
    edDataBase_ = CreaEdicion("edDataBase", 300);
    edUsuario_ = CreaEdicion("edUsuario", 300);
    edClave_ = CreaEdicion("edClave", 300);
    // The password is masked, and Conectar never writes it to the preferences.
    edClave_->setEchoMode(QLineEdit::Password);
    auto* bbDataBase = new QToolButton;
    bbDataBase->setObjectName(QStringLiteral("bbDataBase"));
    bbDataBase->setText(QStringLiteral("..."));
    connect(bbDataBase, &QToolButton::clicked, this, [this] {
        const QString r = QFileDialog::getOpenFileName(this, QStringLiteral("Base de datos de NOI"), edDataBase_->text(),
                                                       QStringLiteral("Base de datos (*.fdb)"));
        // A cancelled dialog returns an empty name, which leaves the field as it was.
        if (!r.isEmpty())
            edDataBase_->setText(r);
    });
    auto* base = new QHBoxLayout;
    base->addWidget(edDataBase_);
    base->addWidget(bbDataBase);
    base->addStretch();
    f->addRow(QStringLiteral("Servidor:"), edServidor_);
    f->addRow(QStringLiteral("Base de datos:"), base);
    f->addRow(QStringLiteral("Usuario:"), edUsuario_);
    f->addRow(QStringLiteral("Clave:"), edClave_);
    auto* conectar = new QPushButton(QStringLiteral("Conectar"));
    conectar->setObjectName(QStringLiteral("bbConectar"));
    connect(conectar, &QPushButton::clicked, this, [this] { Conectar(); });
    // Pressing Enter in any of the four fields connects, just like the button.
    for (QLineEdit* e : {edServidor_, edDataBase_, edUsuario_, edClave_})
        connect(e, &QLineEdit::returnPressed, this, [this] { Conectar(); });
    auto* botones = new QHBoxLayout;
    botones->addWidget(conectar);
    botones->addStretch();
    f->addRow(botones);
    paginas_->addTab(tabBaseDeDatos_, QStringLiteral("Base de Datos"));
}

// Hides the tabs of the other mode instead of removing them, so their contents survive a switch.
void TfrmNOI5::cambiaModo(int modo)
{
    const bool importar = modo == 1;
    paginas_->setTabVisible(paginas_->indexOf(tabSeleccion()), !importar);
    paginas_->setTabVisible(paginas_->indexOf(tabExportar_), !importar);
    paginas_->setTabVisible(paginas_->indexOf(tabBaseDeDatos_), importar);
    for (const TabNOI& t : tabsNOI_)
        paginas_->setTabVisible(paginas_->indexOf(t.tab.tab), importar);
    lblConexion_->setVisible(importar);
    // Makes the first tab of the mode current, so no hidden tab stays selected.
    paginas_->setCurrentWidget(importar ? tabBaseDeDatos_ : tabSeleccion());
    // Setting the index emits currentIndexChanged, which calls this method again; by then the
    // index already matches, so the second call does not set it again.
    if (cbExportaImporta_->currentIndex() != modo)
        cbExportaImporta_->setCurrentIndex(modo);
}

QDate TfrmNOI5::hoyNOI5()
{
    // Used for the calculation; a date set through fijaHoy takes precedence over the server's
    // date.
    return hoy_.isValid() ? hoy_ : ctx_.FechaServidor().date();
}

void TfrmNOI5::valoresIniciales()
{
    cbTipoExportacion_->setCurrentIndex(0);
    // Default absence code 2, 3 days per week, 3 hours per day, rounding to whole hours, no
    // reference, and employee status "A".
    edAusentismo_->setText(QStringLiteral("2"));
    edDiasPorSemana_->setText(QStringLiteral("3"));
    edHorasPorDia_->setText(QStringLiteral("3"));
    rgRedondeo_->setRedondeo(Redondeo::HorasCompletas);
    cbReferencia_->setChecked(false);
    edStatusEmpleado_->setText(QStringLiteral("A"));
    ponColumnas();
}

void TfrmNOI5::Nuevo()
{
    // Filters, list, dates and grid; the export settings stay as they are.
    TfrmInterfazContPAQ::Nuevo();
    // Unlike hoyNOI5, the default period comes from the local clock when no test date is set.
    const QDate d = hoy_.isValid() ? hoy_ : QDate::currentDate();
    dtFechaINI_->setDate(d);
    dtFechaFIN_->setDate(d);
    pgIncidencias_->limpia();
}

bool TfrmNOI5::esHorasExtra() const
{
    return cbTipoExportacion_->currentIndex() == 1;
}

void TfrmNOI5::ponColumnas()
{
    // Rows are dropped along with the old columns.
    pgIncidencias_->limpia();
    using T = TRejillaEditable::Tipo;
    std::vector<TRejillaEditable::Columna> cols;
    for (const QString& t : esHorasExtra() ? kColumnasHorasExtra : kColumnasFaltas)
        cols.push_back({t, T::Texto, 0, t == u"Nombre" ? 220 : std::max(60, int(t.size()) * 8), false});
    pgIncidencias_->setColumnas(cols);
}

AjustesNOI5 TfrmNOI5::ajustesNOI5() const
{
    AjustesNOI5 a;
    a.Ausentismo = edAusentismo_->text().trimmed().toInt();
    a.DiasPorSemana = edDiasPorSemana_->text().trimmed().toDouble();
    a.HorasPorDia = edHorasPorDia_->text().trimmed().toDouble();
    a.redondeo = rgRedondeo_->redondeo();
    a.Referencia = cbReferencia_->isChecked();
    return a;
}

void TfrmNOI5::bbCalcularNOI5()
{
    // Resetting the columns first clears any earlier result, even when the query fails below.
    ponColumnas();
    const AjustesNOI5 a = ajustesNOI5();
    std::vector<FilaDeTextos> filas;
    bool sinDias = false;
    try {
        filas = FilasNOI5DelPeriodo(ctx_.conexion(), filtros(), dtFechaINI_->date(), dtFechaFIN_->date(), hoyNOI5(), a,
                                    esHorasExtra(), &sinDias);
    } catch (const ErrorBD& e) {
        Mensaje(TipoMensaje::Error, QStringLiteral("Error: ") + e.mensaje(), {kAceptar}, this);
        return;
    }
    // Stored only after a successful query, so saving uses the rounding the grid was calculated
    // with even if the radio group changes afterwards.
    redondeoDeLaRejilla_ = a.redondeo;
    // Days that give no row leave the grid empty without a word.
    if (sinDias) {
        // Reported as information, and the grid is left empty.
        Mensaje(TipoMensaje::Informacion, kNoHayRegistrosNOI5, {kAceptar}, this);
        return;
    }
    for (const FilaDeTextos& f : filas) {
        // Each returned row becomes one grid row, in the same order, with column c holding text c.
        const int r = pgIncidencias_->agregaFila();
        for (int c = 0; c < f.size(); ++c)
            pgIncidencias_->setValor(r, c, f[c]);
    }
}

std::vector<FilaDeTextos> TfrmNOI5::filasDeLaRejilla() const
{
    std::vector<FilaDeTextos> r;
    // Reads every cell as text, so edits made in the grid reach the workbook.
    for (int f = 0; f < pgIncidencias_->rowCount(); ++f) {
        FilaDeTextos fila;
        for (int c = 0; c < pgIncidencias_->columnCount(); ++c)
            fila << pgIncidencias_->texto(f, c);
        r.push_back(fila);
    }
    return r;
}

void TfrmNOI5::btnGuardarClick()
{
    // The workbook of the export type, whatever tab is showing.
    GuardaLibro();
}

bool TfrmNOI5::GuardaLibro()
{
    // A sysdba session skips the menu access check.
    if (!ctx_.sesion().esSysdba() && !ctx_.TraeAcceso(menu_).Abrir) {
        ctx_.SinAcceso();
        return false;
    }
    const bool extras = esHorasExtra();
    const QString nombre = PideArchivoDeNomina(
        this, {QStringLiteral("xls"), extras ? kArchivoHorasExtras : kArchivoFaltas, QStringLiteral("Excel | *.xls")});
    // An empty name means the dialog was cancelled, and nothing is written.
    if (nombre.isEmpty())
        return false;
    // The wait cursor is restored before any message, so the error dialog does not show it.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::vector<FilaDeTextos> filas = filasDeLaRejilla();
    // The workbook type follows the combo at save time; only the overtime workbook takes the
    // remembered rounding.
    const QString error = extras ? LibroDeHorasExtra(filas, redondeoDeLaRejilla_).guarda(nombre)
                                 : LibroDeFaltas(filas).guarda(nombre);
    QApplication::restoreOverrideCursor();
    if (!error.isEmpty()) {
        Mensaje(TipoMensaje::Error, QStringLiteral("Error: ") + error, {kAceptar}, this);
        return false;
    }
    // Opens the exported file only after a successful write.
    AbreArchivoExportado(nombre);
    return true;
}

DatosNOI TfrmNOI5::datosNOI() const
{
    // Server, database and user are trimmed, while the password is passed exactly as typed.
    return {edServidor_->text().trimmed(), edDataBase_->text().trimmed(), edUsuario_->text().trimmed(),
            edClave_->text()};
}

QComboBox* TfrmNOI5::cbTablas(ImportacionNOI tipo) const
{
    // Linear search over the four pages; it returns null only for a kind the constructor did not
    // add.
    for (const TabNOI& t : tabsNOI_)
        if (t.tipo == tipo)
            return t.tablas;
    return nullptr;
}

QTableWidget* TfrmNOI5::rejillaNOI(ImportacionNOI tipo) const
{
    for (const TabNOI& t : tabsNOI_)
        if (t.tipo == tipo)
            return t.tab.nomina;
    return nullptr;
}

QTableWidget* TfrmNOI5::rejillaChelvo(ImportacionNOI tipo) const
{
    for (const TabNOI& t : tabsNOI_)
        if (t.tipo == tipo)
            return t.tab.empresa;
    return nullptr;
}

bool TfrmNOI5::Conectar()
{
    const DatosNOI d = datosNOI();
    Preferencias::escribe(QStringLiteral("ServidorNOI"), d.servidor);
    Preferencias::escribe(QStringLiteral("DataBaseNOI"), d.baseDeDatos);
    Preferencias::escribe(QStringLiteral("UsuarioNOI"), d.usuario);
    // The old connection is closed and reset before the new attempt, so a failure leaves no
    // connection open.
    noi_.cierra();
    noi_ = Conexion();
    lblConexion_->setText(QStringLiteral("Sin conexión"));
    // The combos and NOI grids are cleared so that nothing from an earlier connection remains.
    for (const TabNOI& t : tabsNOI_) {
        t.tablas->clear();
        t.tab.nomina->clear();
        t.tab.nomina->setRowCount(0);
        t.tab.nomina->setColumnCount(0);
    }
    QStringList tablas;
    try {
        noi_ = Conexion::abre(ParametrosNOI(d));
        tablas = TablasDeNOI(noi_);
    } catch (const ErrorBD& e) {
        // After a failure, the connection is reset so that activa() reports false to AbreTablaNOI
        // and Importa.
        noi_ = Conexion();
        Mensaje(TipoMensaje::Error, QStringLiteral("Error: ") + e.mensaje(), {kAceptar}, this);
        return false;
    }
    lblConexion_->setText(QStringLiteral("Conectado"));
    // ClasificaTablasNOI sorts the table names into the lists for the four import pages.
    const TablasNOI c = ClasificaTablasNOI(tablas);
    const std::pair<ImportacionNOI, const QStringList*> listas[] = {{ImportacionNOI::Faltas, &c.faltas},
                                                                     {ImportacionNOI::Empleados, &c.empleados},
                                                                     {ImportacionNOI::Departamentos, &c.departamentos},
                                                                     {ImportacionNOI::Puestos, &c.puestos}};
    for (const auto& [tipo, lista] : listas) {
        QComboBox* combo = cbTablas(tipo);
        combo->addItems(*lista);
        // addItems emits no textActivated, so the first table of each non-empty list is opened
        // here directly.
        if (!lista->isEmpty())
            AbreTablaNOI(tipo, lista->first());
    }
    return true;
}

bool TfrmNOI5::AbreTablaNOI(ImportacionNOI tipo, const QString& tabla)
{
    QTableWidget* rejilla = rejillaNOI(tipo);
    // The grid is emptied first, so any failure below leaves it blank.
    rejilla->clear();
    rejilla->setRowCount(0);
    rejilla->setColumnCount(0);
    if (!noi_.activa()) {
        Mensaje(TipoMensaje::Informacion, kSinConexion, {kAceptar}, this);
        return false;
    }
    try {
        // The :: prefix calls the free function of the same name rather than this member.
        auto fuente = ::AbreTablaNOI(noi_, tabla);
        MuestraFuente(*rejilla, *fuente);
        return true;
    } catch (const ErrorBD& e) {
        Mensaje(TipoMensaje::Error, QStringLiteral("Error: ") + e.mensaje(), {kAceptar}, this);
        return false;
    }
}

bool TfrmNOI5::Importa(ImportacionNOI tipo)
{
    if (!puedeImportar())
        return false;
    if (!noi_.activa()) {
        Mensaje(TipoMensaje::Informacion, kSinConexion, {kAceptar}, this);
        return false;
    }
    // Shows the page being imported, even when called without a click.
    for (const TabNOI& t : tabsNOI_)
        if (t.tipo == tipo)
            paginas_->setCurrentWidget(t.tab.tab);
    const QString tabla = cbTablas(tipo)->currentText();
    // The combo is empty when the connection offered no table of this kind.
    if (tabla.isEmpty())
        return false;
    std::unique_ptr<FuenteDeNomina> fuente;
    try {
        fuente = ::AbreTablaNOI(noi_, tabla);
    } catch (const ErrorBD& e) {
        Mensaje(TipoMensaje::Error, QStringLiteral("Error: ") + e.mensaje(), {kAceptar}, this);
        return false;
    }
    pbAvance_->setVisible(true);
    // The bar's range is the row count of the preview grid, so it matches only if the grid shows
    // the combo's current table.
    pbAvance_->setRange(0, rejillaNOI(tipo)->rowCount());
    const ResultadoDeImportacion r = ImportaDeNOI(
        ctx_.conexion(), tipo, *fuente, edStatusEmpleado_->text(),
        [this](int clave, const QString& nombre, int departamento) {
            // Called for each imported employee so the user data of this program follows the
            // import.
            ctx_.ActualizaASUsuario(clave, nombre, QString(), departamento);
        },
        [this](int n) {
            pbAvance_->setValue(n);
            // Repaints the progress bar without handling clicks or keys, so the import cannot be
            // started again while it runs.
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    pbAvance_->setVisible(false);
    if (!r.error.isEmpty())
        Mensaje(TipoMensaje::Error, r.error, {kAceptar}, this);
    // The company grid is refreshed even after an error, showing whatever rows were written.
    ActualizaDatosChelvo();
    return r.error.isEmpty();
}
