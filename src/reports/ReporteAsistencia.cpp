/*
 * Builds the attendance report window on top of TVentanaDeReporte. It holds parameter widgets for
 * the employee range, dates, times, status and two switches; a print menu with one submenu per
 * template; an options menu of export files; a hidden incidence-export panel; and a hidden side
 * panel showing the current row's schedule and punches. Ejecutar turns the widgets into a query
 * through parametros, fills and titles the grid, then keeps the side panel following the current
 * row. Each template command stores its key in plantillaEnUso_ and in the base class through
 * cambiaClave before calling the base command, so plantillaIncorporada and datosDeImpresion answer
 * for that template.
 */
#include "reports/ReporteAsistencia.h"

#include "db/ErrorBD.h"
#include "db/ModeloConsulta.h"
#include "platform/Rutas.h"
#include "platform/Version.h"
#include "reports/Exportar.h"
#include "reports/Reportes.h"
#include "ui/ContextoDeVentana.h"
#include "ui/DialogoArchivo.h"
#include "ui/Mensaje.h"
#include "ui/RejillaDeDatos.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QRegularExpression>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Parses through double, so "12.0" or " 7 " give 12 and 7. An empty or non-numeric field gives 0,
// and a fraction is truncated toward zero.
int entero(const QLineEdit* e) { return static_cast<int>(e->text().trimmed().toDouble()); }

// This report's "Version" carries the word Chelvo and the status bar's text.
QHash<QString, QString> usuarioDelReporteGeneral(const Sesion& s)
{
    // Starts from the common fields; QHash::insert then overwrites the Version key already there.
    QHash<QString, QString> d = UsuarioDeReporte(s);
    d.insert(QStringLiteral("Version"), QStringLiteral("Chelvo Versión ") + QString::fromLatin1(kVersionChelvo));
    return d;
}

} // namespace


// The base class is given the normal template's key, so the window starts on it. construyeDurod
// inserts its panel into the window's vertical layout before construyeHorario looks up the grid's
// position, so the grid is found where it sits after that insertion.
TfrmReporteAsistencia::TfrmReporteAsistencia(ContextoDeVentana& main, QWidget* padre)
    : TVentanaDeReporte(main.conexion(), main.sesion().NivelUsuario, clavesDeReporte::AsistenciaNormal,
                        kTituloReporteAsistencia, usuarioDelReporteGeneral(main.sesion()), padre),
      ctx_(main), plantillaEnUso_(clavesDeReporte::AsistenciaNormal)
{
    setObjectName(QStringLiteral("tsReporteAsistencia"));
    usaDiccionario(&main.diccionario());
    usaContexto(main, kTituloReporteAsistencia);
    fijaOrden(QStringLiteral("1,4"));
    construyeParametros();
    construyeMenus();
    construyeDurod();
    construyeHorario();
}

void TfrmReporteAsistencia::construyeParametros()
{
    QHBoxLayout* p = panelDeParametros();
    QGridLayout* form = ParametrosDeEmpleadoYPeriodo(this, nombre_, claveINI_, claveFIN_, fechaINI_, fechaFIN_);
    status_ = new QComboBox(this);
    status_->setObjectName(QStringLiteral("cbStatus"));
    // Item order matters: parametros passes the current index as estatus, so Alta is 0, Baja
    // Temporal 1 and Baja 2.
    status_->addItems({QStringLiteral("Alta"), QStringLiteral("Baja Temporal"), QStringLiteral("Baja")});
    diasVarios_ = new QCheckBox(QStringLiteral("Incluir días de descanso, festivos y vacaciones"), this);
    diasVarios_->setObjectName(QStringLiteral("cbIncluirDiasVarios"));
    descontar_ = new QCheckBox(QStringLiteral("Descontar Retardos"), this);
    descontar_->setObjectName(QStringLiteral("cbDescontarRetardos"));

    // The times, the status and the two switches under the parameter bar:
    // beside the dates they would not fit 1024 pixels.
    QHBoxLayout* fila = FilaDeHoras(this, horaINI_, horaFIN_);
    fila->addWidget(new QLabel(QStringLiteral("Estatus"), this));
    fila->addWidget(status_);
    fila->addSpacing(12);
    fila->addWidget(diasVarios_);
    fila->addWidget(descontar_);
    fila->addStretch(1);
    // The extra row goes under the base window's parameter bar, while the employee and period form
    // goes into the bar itself.
    ponBajoLaBarra(fila);
    p->addLayout(form);
    // Pressing Enter in the name field or in either key field runs the query at once.
    for (QLineEdit* e : {nombre_, claveINI_, claveFIN_})
        connect(e, &QLineEdit::returnPressed, this, &TfrmReporteAsistencia::Ejecutar);
}

void TfrmReporteAsistencia::construyeMenus()
{
    // One submenu per template, each with the four commands.
    QMenu* menu = btnImprimir()->menu();
    // The base class's print actions are hidden rather than removed, and the template submenus are
    // added after them.
    for (QAction* a : menu->actions())
        a->setVisible(false);
    const struct { const char* titulo; int clave; } plantillas[] = {
        {"Normal", clavesDeReporte::AsistenciaNormal},
        {"Tarjetas de asistencia con foto", clavesDeReporte::TarjetasConFoto},
        {"Tarjetas de asistencia sin foto", clavesDeReporte::TarjetasSinFoto},
        {"Tiempo Extra", clavesDeReporte::AsistenciaTiempoExtra},
    };
    // Only user level 1 may design, restore or replace a template; Imprimir stays enabled for
    // every level.
    const bool administrador = ctx_.sesion().NivelUsuario == 1;
    for (const auto& pl : plantillas) {
        QMenu* sub = menu->addMenu(QString::fromUtf8(pl.titulo));
        // The key is copied so that each lambda captures its own template's key by value.
        const int clave = pl.clave;
        sub->addAction(QStringLiteral("Imprimir"), this, [this, clave] { ImprimirPlantilla(clave); });
        QAction* disenar = sub->addAction(QStringLiteral("Diseñar"), this, [this, clave] { DisenarPlantilla(clave); });
        QAction* original = sub->addAction(QStringLiteral("Original"), this, [this, clave] { OriginalPlantilla(clave); });
        QAction* archivo = sub->addAction(QStringLiteral("Archivo"), this, [this, clave] {
            // A cancelled dialog returns an empty path, which ArchivoPlantilla rejects with a
            // warning.
            const QString f = QFileDialog::getOpenFileName(this, QStringLiteral("Archivo"), QStringLiteral("*.fr3"),
                                                           QStringLiteral("*.fr3"));
            ArchivoPlantilla(clave, f);
        });
        for (QAction* a : {disenar, original, archivo})
            a->setEnabled(administrador);
    }
    // Every existing clicked connection of the print button is dropped first, so a plain click
    // prints the normal template instead of running the base class's handler.
    disconnect(btnImprimir(), &QToolButton::clicked, nullptr, nullptr);
    connect(btnImprimir(), &QToolButton::clicked, this, [this] { ImprimirPlantilla(clavesDeReporte::AsistenciaNormal); });

    // "Opciones Varias": the grid exports plus the special files.
    for (QToolButton* b : findChildren<QToolButton*>()) {
        // Matched by visible caption. If no button carries this text, none of the export entries
        // are added.
        if (b->text() != u"Opciones Varias")
            continue;
        QMenu* opciones = b->menu();
        QMenu* durod = opciones->addMenu(QStringLiteral("DUROD"));
        durod->addAction(QStringLiteral("Reporte"), this, [this] { ReportePrenomina(); });
        // This only shows the panel; the export runs from the panel's Exportar button.
        durod->addAction(QStringLiteral("Incidencias"), this, [this] { durod_->show(); });
        QMenu* dizi = opciones->addMenu(QStringLiteral("DIZI"));
        dizi->addAction(QStringLiteral("GRUPO ALMENDRAL"), this, [this] { DiziAlmendral(); });
        dizi->addAction(QStringLiteral("PLASTICOS RENVA"), this, [this] { DiziRenva(); });
        opciones->addAction(QStringLiteral("Instituto Corvena"), this, &TfrmReporteAsistencia::InstitutoCorvena);
    }

    // Grid context menu, plus the schedule panel.
    construyeMenuDeRejilla(archivoDeDiseno());
    // The schedule action is attached to the table view itself, next to the context menu the base
    // class builds for the grid.
    QTableView* vista = rejilla()->vista();
    auto* horario = new QAction(QStringLiteral("Horario y Checadas"), vista);
    connect(horario, &QAction::triggered, this, &TfrmReporteAsistencia::MuestraHorario);
    vista->addAction(horario);
}

// Builds the incidence-export panel: five code spin boxes loaded from the settings file, a
// pay-period choice, and Exportar and Cerrar buttons. The panel is placed second in the window's
// layout and stays hidden until asked for.
void TfrmReporteAsistencia::construyeDurod()
{
    durod_ = new QGroupBox(QStringLiteral("Exportar Incidencias DUROD/Libra"), this);
    durod_->setObjectName(QStringLiteral("pnlDurod"));
    auto* capa = new QHBoxLayout(durod_);
    auto* form = new QFormLayout;
    const ClavesDurod c = LeeClavesDurod(archivoDurod());
    // The values and labels share index order with clavesDurod_, which ExportarDurod reads back by
    // the same indexes 0–4.
    const int valores[] = {c.ClaveFalta, c.ClaveDescansoTrabajado, c.ClaveFestivoTrabajado,
                           c.ClaveVacacionesTrabajadas, c.ClavePrimaDominicalDUROD};
    const char* etiquetas[] = {"Falta Injustificada:", "Descanso Trabajado:", "Festivo Trabajado:",
                               "Vacaciones Trabajadas:", "Prima Dominical"};
    // Only the sysdba user, compared case-insensitively, can edit the codes; for everyone else the
    // spin boxes are disabled.
    const bool sysdba = ctx_.sesion().UsuarioActual.toLower() == u"sysdba";
    for (int i = 0; i < 5; ++i) {
        clavesDurod_[i] = new QSpinBox(durod_);
        // A stored code outside 0–32767 is clamped by setValue.
        clavesDurod_[i]->setRange(0, 32767);
        clavesDurod_[i]->setValue(valores[i]);
        clavesDurod_[i]->setEnabled(sysdba);
        form->addRow(QString::fromUtf8(etiquetas[i]), clavesDurod_[i]);
    }
    capa->addLayout(form);
    auto* grupo = new QGroupBox(QStringLiteral("Tipo Nómina"), durod_);
    auto* radios = new QVBoxLayout(grupo);
    tipoNomina_ = new QButtonGroup(grupo);
    const char* tipos[] = {"Catorcenal", "Semanal", "Quincenal", "Mensual"};
    for (int i = 0; i < 4; ++i) {
        auto* r = new QRadioButton(QString::fromLatin1(tipos[i]), grupo);
        // Button ids 0–3 follow the order of tipos. ExportarDurod maps checkedId through
        // LetraDeNomina, and id 2, Quincenal, is checked by default.
        tipoNomina_->addButton(r, i);
        radios->addWidget(r);
    }
    tipoNomina_->button(2)->setChecked(true);
    capa->addWidget(grupo);
    auto* botones = new QVBoxLayout;
    auto* exportar = new QPushButton(QStringLiteral("Exportar"), durod_);
    connect(exportar, &QPushButton::clicked, this, [this] { ExportarDurod(); });
    auto* cerrar = new QPushButton(QStringLiteral("Cerrar"), durod_);
    connect(cerrar, &QPushButton::clicked, durod_, &QWidget::hide);
    botones->addWidget(exportar);
    botones->addWidget(cerrar);
    botones->addStretch(1);
    capa->addLayout(botones);
    // The base window's layout is used as a QVBoxLayout; the panel goes at index 1, just after the
    // first item.
    static_cast<QVBoxLayout*>(layout())->insertWidget(1, durod_);
    durod_->hide();
}

// Builds a hidden side panel 260 pixels wide, then rebuilds the layout so the grid and the panel
// share one row where the grid was, with the grid taking all spare width.
void TfrmReporteAsistencia::construyeHorario()
{
    horario_ = new QFrame(this);
    horario_->setObjectName(QStringLiteral("pnlHorarioYChecadas"));
    horario_->setFrameShape(QFrame::StyledPanel);
    auto* capa = new QVBoxLayout(horario_);
    auto* arriba = new QHBoxLayout;
    arriba->addWidget(new QLabel(QStringLiteral("<b>Horario y Checadas</b>"), horario_));
    arriba->addStretch(1);
    auto* cerrar = new QToolButton(horario_);
    cerrar->setText(QStringLiteral("×"));
    connect(cerrar, &QToolButton::clicked, horario_, &QWidget::hide);
    arriba->addWidget(cerrar);
    capa->addLayout(arriba);
    horarioTexto_ = new QLabel(horario_);
    horarioTexto_->setTextFormat(Qt::RichText);
    capa->addWidget(horarioTexto_);
    capa->addStretch(1);
    horario_->setFixedWidth(260);
    // The grid and the panel side by side.
    auto* v = static_cast<QVBoxLayout*>(layout());
    // The index is read before the grid is removed, so the new row lands exactly where the grid
    // was.
    const int i = v->indexOf(rejilla());
    v->removeWidget(rejilla());
    auto* fila = new QHBoxLayout;
    fila->addWidget(rejilla(), 1);
    fila->addWidget(horario_);
    v->insertLayout(i, fila, 1);
    horario_->hide();
}

// Gathers every filter from the widgets, the session's department and project, and the grid's
// current sort, for ConsultaDeAsistencia.
ParametrosDeAsistencia TfrmReporteAsistencia::parametros() const
{
    ParametrosDeAsistencia p;
    p.nombre = nombre_->text().trimmed();
    p.claveINI = entero(claveINI_);
    p.claveFIN = entero(claveFIN_);
    // Each end of the period combines its date widget with its time widget.
    p.desde = instante(fechaINI_->date(), horaINI_->time());
    p.hasta = instante(fechaFIN_->date(), horaFIN_->time());
    p.estatus = status_->currentIndex();
    p.incluirDiasVarios = diasVarios_->isChecked();
    p.descontarRetardos = descontar_->isChecked();
    p.departamentoUsuario = ctx_.sesion().DepartamentoUsuario;
    p.proyectoUsuario = ctx_.sesion().ProyectoUsuario;
    p.orden = ordenActual();
    return p;
}

// Takes a key of the form yyyy-MM-dd, sets both dates to that day and runs the query. Any other
// text is ignored and changes nothing.
void TfrmReporteAsistencia::muestraClave(const QString& clave)
{
    const QDate dia = QDate::fromString(clave.trimmed(), QStringLiteral("yyyy-MM-dd"));
    if (!dia.isValid())
        return;
    fechaINI_->setDate(dia);
    fechaFIN_->setDate(dia);
    Ejecutar();
}

void TfrmReporteAsistencia::Ejecutar()
{
    const ConsultaArmada c = ConsultaDeAsistencia(parametros());
    QHash<QString, QString>& u = datosDeUsuarioDeVentana();
    // The period is stored as dd/MM/yyyy user fields, so templates can print it.
    u.insert(QStringLiteral("FechaINI"), fechaINI_->date().toString(QStringLiteral("dd/MM/yyyy")));
    u.insert(QStringLiteral("FechaFIN"), fechaFIN_->date().toString(QStringLiteral("dd/MM/yyyy")));
    abreConsulta(c.sql, c.parametros);
    TRejillaDeDatos* r = rejilla();
    ModeloDeRejilla* m = r->modelo();
    // With no columns there is nothing to title, and the side panel is not refreshed.
    if (m->columnCount() == 0)
        return;
    // A title whose column index is past the end of the result is skipped.
    for (const auto& [columna, titulo] : TitulosDeAsistencia())
        if (columna < m->columnCount())
            m->setTitulo(columna, titulo);
    const int numAsistencia = 53;
    aplicaDisenoYCuenta(numAsistencia);
    actualizaHorario();
    // Qt::UniqueConnection stops repeated runs from connecting the same selection model to the
    // slot more than once.
    connect(r->vista()->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TfrmReporteAsistencia::actualizaHorario, Qt::UniqueConnection);
}

QString TfrmReporteAsistencia::archivoDeDiseno() const { return DirectorioPrograma() + kArchivoGeneralDeAsistencia; }
QString TfrmReporteAsistencia::archivoDurod() const { return DirectorioPrograma() + kArchivoDurod; }

void TfrmReporteAsistencia::MuestraHorario()
{
    horario_->show();
    actualizaHorario();
}

// Returns the source row of the current grid row. If nothing is current, or the current row is a
// group heading, it falls back to the first displayed row when that is a data row, otherwise -1.
int TfrmReporteAsistencia::filaActual() const
{
    const QModelIndex i = rejilla()->vista()->currentIndex();
    ModeloDeRejilla* m = rejilla()->modelo();
    if (!i.isValid() || m->esGrupo(i.row()))
        return m->rowCount() > 0 && !m->esGrupo(0) ? m->filaFuente(0) : -1;
    return m->filaFuente(i.row());
}

void TfrmReporteAsistencia::actualizaHorario()
{
    // While the panel is hidden nothing is computed, so row changes cost nothing until the panel
    // is opened.
    if (!horario_->isVisible())
        return;
    const int f = filaActual();
    if (f < 0) {
        horarioTexto_->clear();
        return;
    }
    ModeloDeRejilla* m = rejilla()->modelo();
    // Text is HTML-escaped because the label renders rich text.
    auto t = [&](int columna) { return m->texto(f, columna).toHtmlEscaped(); };
    auto hora = [&](int columna) { return m->valor(f, columna).toDateTime().toString(QStringLiteral("HH:mm")); };
    // A punch time is shown only when its status column holds S; otherwise the cell stays blank.
    auto checada = [&](int columna, int status) {
        return m->valor(f, status).toString() == u"S" ? hora(columna) : QString();
    };
    QString h = QStringLiteral("Empleado: %1 %2<table><tr><th></th><th>Horarios</th><th>Checadas</th></tr>").arg(t(0), t(1));
    // Each entry gives a row label and the columns of its scheduled time, punch time and punch
    // status.
    const struct { const char* e; int horario, checada, status; } filas[] = {
        {"E", 3, 7, 46}, {"EC", 23, 9, 48}, {"SC", 24, 10, 49}, {"S", 21, 8, 47}};
    for (const auto& x : filas)
        h += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td></tr>")
                 .arg(QString::fromLatin1(x.e), hora(x.horario), checada(x.checada, x.status));
    h += QStringLiteral("</table>Horas Laboradas: %1<br>Tiempo Extra: %2<br>Minutos de Retardo: %3<br>"
                        "Tolerancia Entrada: %4")
             .arg(t(4), t(6), t(11), t(12));
    horarioTexto_->setText(h);
}

// Opens the attendance card window for the current data row, after checking that the user may open
// it. A group row or no selection does nothing.
void TfrmReporteAsistencia::AbreTarjeta()
{
    const QModelIndex i = rejilla()->vista()->currentIndex();
    if (!i.isValid() || rejilla()->modelo()->esGrupo(i.row()))
        return;
    const TAcceso acceso = ctx_.TraeAcceso(QStringLiteral("mnuTarjetaDeAsistencia"));
    if (!acceso.Abrir) {
        ctx_.SinAcceso();
        return;
    }
    const int f = rejilla()->modelo()->filaFuente(i.row());
    ModeloDeRejilla* m = rejilla()->modelo();
    // abreOpcion may return null or a window that is not a VentanaConClave. The key is then not
    // sent, and the button rights are applied only when a window exists.
    QWidget* w = ctx_.abreOpcion(4);
    if (auto* v = dynamic_cast<VentanaConClave*>(w))
        v->muestraClave(QStringLiteral("%1 %2").arg(m->valor(f, 0).toInt()).arg(
            m->valor(f, 3).toDateTime().date().toString(QStringLiteral("yyyy-MM-dd"))));
    if (w)
        aplicaDerechosABotones(ctx_, *w, QStringLiteral("G"), acceso);
}

// --- Printing -----------------------------------------------------------------

Plantilla TfrmReporteAsistencia::plantillaIncorporada() const
{
    // Picks the built-in layout for the current key. Key 0 is the extra layout run from the
    // options menu, and any unlisted key, including the normal one, gets the normal layout.
    switch (plantillaEnUso_) {
    case clavesDeReporte::TarjetasConFoto: return PlantillaDeTarjetas(true);
    case clavesDeReporte::TarjetasSinFoto: return PlantillaDeTarjetas(false);
    case clavesDeReporte::AsistenciaTiempoExtra: return PlantillaDeTiempoExtra();
    case 0: return PlantillaCorvena();
    default: return PlantillaNormalDeAsistencia();
    }
}

void TfrmReporteAsistencia::ImprimirPlantilla(int clave)
{
    // Both the local key and the base class's key are set before the base command, because that
    // command and plantillaIncorporada read them while it runs.
    plantillaEnUso_ = clave;
    cambiaClave(clave);
    Imprimir();
}

void TfrmReporteAsistencia::DisenarPlantilla(int clave)
{
    plantillaEnUso_ = clave;
    cambiaClave(clave);
    Disenar();
}

void TfrmReporteAsistencia::OriginalPlantilla(int clave)
{
    plantillaEnUso_ = clave;
    cambiaClave(clave);
    Original();
}

void TfrmReporteAsistencia::ArchivoPlantilla(int clave, const QString& archivo)
{
    // The level check is repeated here, not only through the disabled menu actions.
    if (ctx_.sesion().NivelUsuario != 1)
        return;
    if (archivo.trimmed().isEmpty()) {
        Mensaje(TipoMensaje::Advertencia, kSeleccioneArchivoValido, {QStringLiteral("Aceptar")}, this);
        return;
    }
    ActualizaReporte(cx_, ctx_.sesion().NivelUsuario, clave, archivo);
}

void TfrmReporteAsistencia::InstitutoCorvena()
{
    // A built-in layout only; key 0 has no stored template.
    plantillaEnUso_ = 0;
    // Same order as the template commands: both keys first, then the base print command.
    cambiaClave(0);
    Imprimir();
}

DatosDeReporte TfrmReporteAsistencia::datosDeImpresion() const
{
    // The overtime template prints the rows after AcumulaTiempoExtra processes them; every other
    // template prints the current data unchanged.
    if (plantillaEnUso_ == clavesDeReporte::AsistenciaTiempoExtra)
        return AcumulaTiempoExtra(datosActuales());
    return datosActuales();
}

// --- Special files ------------------------------------------------------------

std::vector<RenglonAsistencia> TfrmReporteAsistencia::renglones() const
{
    // The export rows are converted from the columns and rows of the current result data.
    const DatosDeReporte d = datosActuales();
    return RenglonesDeAsistencia(d.campos, d.filas);
}

QString TfrmReporteAsistencia::pideArchivo(const QString& propuesto, const QString& extension, const QString& filtro)
{
    // On cancel or a blank name it warns and returns an empty string, which every caller treats as
    // a reason to stop.
    const std::optional<QString> r = PideArchivoParaGuardar(this, {extension, propuesto, filtro});
    if (!r || r->trimmed().isEmpty()) {
        Mensaje(TipoMensaje::Advertencia, kSeleccioneArchivo, {QStringLiteral("Aceptar")}, this);
        return {};
    }
    return *r;
}

void TfrmReporteAsistencia::guardaYAbre(const QString& ruta, const QByteArray& bytes)
{
    // The wait cursor covers only the write. On failure the error is shown and the file is not
    // opened.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString error = GuardaBytes(ruta, bytes);
    QApplication::restoreOverrideCursor();
    if (!error.isEmpty()) {
        Mensaje(TipoMensaje::Error, QStringLiteral("Error: ") + error, {QStringLiteral("Aceptar")}, this);
        return;
    }
    AbreArchivoExportado(ruta);
}

void TfrmReporteAsistencia::ExportarDurod(const QString& rutaDada)
{
    // A given rutaDada skips the save dialog. The period is checked for the chosen pay type before
    // anything is read or written.
    const QChar tipo = LetraDeNomina(tipoNomina_->checkedId());
    const QDate inicio = fechaINI_->date(), fin = fechaFIN_->date();
    const QString problema = ValidaPeriodoDurod(tipo, inicio, fin);
    if (!problema.isEmpty()) {
        Mensaje(TipoMensaje::Advertencia, problema, {QStringLiteral("Aceptar")}, this);
        return;
    }
    const std::vector<RenglonAsistencia> filas = renglones();
    const int f = filaActual();
    QString sucursal;
    // With no data row the branch value stays empty; it only feeds the suggested file name.
    if (f >= 0)
        sucursal = rejilla()->modelo()->valor(f, 43).toString();
    const QString ruta = rutaDada.isEmpty()
        ? pideArchivo(NombreDurod(fin, sucursal, tipo), QStringLiteral("txt"), QStringLiteral(" | *.txt"))
        : rutaDada;
    if (ruta.isEmpty())
        return;
    ClavesDurod c;
    c.ClaveFalta = clavesDurod_[0]->value();
    c.ClaveDescansoTrabajado = clavesDurod_[1]->value();
    c.ClaveFestivoTrabajado = clavesDurod_[2]->value();
    c.ClaveVacacionesTrabajadas = clavesDurod_[3]->value();
    c.ClavePrimaDominicalDUROD = clavesDurod_[4]->value();
    // The codes are read from the spin boxes, so edits made in the panel apply to this export.
    // They are saved after guardaYAbre whatever its outcome, since guardaYAbre returns nothing.
    guardaYAbre(ruta, EscribeDurod(filas, inicio, fin, tipo, c));
    GuardaClavesDurod(archivoDurod(), c);
}

void TfrmReporteAsistencia::ReportePrenomina(const QString& rutaDada)
{
    const std::vector<RenglonAsistencia> filas = renglones();
    // Rows and period are checked before asking for a path, so an invalid period never opens the
    // dialog.
    const QString problema = ValidaPrenomina(filas, fechaINI_->date(), fechaFIN_->date());
    if (!problema.isEmpty()) {
        Mensaje(TipoMensaje::Advertencia, problema, {QStringLiteral("Aceptar")}, this);
        return;
    }
    const QString ruta = rutaDada.isEmpty()
        ? pideArchivo(QStringLiteral("*.xlsx"), QStringLiteral("xlsx"), QStringLiteral("Excel | *.xlsx"))
        : rutaDada;
    if (ruta.isEmpty())
        return;
    const int f = filaActual();
    // Unlike the text export, the branch value is trimmed here, and EscribePrenomina writes the
    // file itself and returns the error text.
    const QString sucursal = f >= 0 ? rejilla()->modelo()->valor(f, 43).toString().trimmed() : QString();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString error = EscribePrenomina(ruta, filas, fechaINI_->date(), fechaFIN_->date(), sucursal);
    QApplication::restoreOverrideCursor();
    if (!error.isEmpty()) {
        Mensaje(TipoMensaje::Error, error, {QStringLiteral("Aceptar")}, this);
        return;
    }
    AbreArchivoExportado(ruta);
}

void TfrmReporteAsistencia::DiziAlmendral(const QString& rutaDada)
{
    const QString ruta = rutaDada.isEmpty() ? pideArchivo(QStringLiteral("*.txt"), QStringLiteral("txt"), QStringLiteral(" | *.txt"))
                                            : rutaDada;
    if (ruta.isEmpty())
        return;
    guardaYAbre(ruta, EscribeDiziAlmendral(renglones()));
    // After the export, the grid's current cell moves to the first row and column.
    rejilla()->vista()->setCurrentIndex(rejilla()->modelo()->index(0, 0));
}

void TfrmReporteAsistencia::DiziRenva(const QString& rutaDada)
{
    const QString ruta = rutaDada.isEmpty() ? pideArchivo(QStringLiteral("*.txt"), QStringLiteral("txt"), QStringLiteral(" | *.txt"))
                                            : rutaDada;
    if (ruta.isEmpty())
        return;
    // Two files are written: the text export, then a DBF of the period's tickets at a path derived
    // from ruta. The DBF is written only if the text file saved.
    const QByteArray texto = EscribeDiziRenva(renglones());
    QString error = GuardaBytes(ruta, texto);
    if (error.isEmpty()) {
        try {
            error = EscribeDbfDeTickets(RutaDbfDeDizi(ruta),
                                        TicketsDelPeriodo(cx_, fechaINI_->date(), fechaFIN_->date()));
        } catch (const ErrorBD& e) {
            // A database error while reading the tickets becomes the shown message, and the grid
            // selection and opening of the file are skipped.
            error = e.mensaje();
        }
    }
    if (!error.isEmpty()) {
        Mensaje(TipoMensaje::Error, QStringLiteral("Error: ") + error, {QStringLiteral("Aceptar")}, this);
        return;
    }
    rejilla()->vista()->setCurrentIndex(rejilla()->modelo()->index(0, 0));
    AbreArchivoExportado(ruta);
}
