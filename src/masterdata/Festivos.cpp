/*
 * Maintains the Festivos table of holidays in three tabs: Especiales stores or deletes one date
 * typed by hand, Oficiales stores a year's official list, and No Oficiales stores the days moved
 * from a year's proposals into a second grid. Guardar acts on the tab in front; every save goes
 * through GuardaFestivo, which updates the row when the date exists and inserts it otherwise,
 * logging each one. When "apply to all" is checked, a successful save then re-anchors every
 * employee's days from the server date with Reancla under a progress dialog.
 */
#include "masterdata/Festivos.h"

#include "db/ErrorBD.h"
#include "masterdata/Catalogo.h"
#include "masterdata/Seleccion.h"
#include "ui/Formatos.h"
#include "ui/Mensaje.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <set>

namespace {

const QString kAceptar = QStringLiteral("Aceptar");
// Fixed height of both No Oficiales grids, whatever the year's list holds.
constexpr int kRenglonesNoOficiales = 14;
constexpr int kAnioInicial = 2012;

// True when any row has this date; a Count query always returns exactly one row.
bool existeFestivo(const Conexion& cx, const QDate& fecha)
{
    Transaccion tr(cx, ModoTransaccion::SoloLectura);
    Consulta q(tr, QStringLiteral("Select Count(*) From Festivos Where Fecha=:Fecha "));
    q.param(QStringLiteral("Fecha"), fecha);
    return q.primera().value()[0].toInt() > 0;
}

} // namespace

// Two steps in separate transactions: the existence check, then the update or insert; the log line
// naming the action and date is written first. Returns true only for an insert, which is what
// picks the "added" or "modified" message in btnGuardarClick.
bool GuardaFestivo(ContextoDeVentana& ctx, const QDate& fecha, const QString& descripcion, const QString& oficial)
{
    const bool existe = existeFestivo(ctx.conexion(), fecha);
    ctx.RegistraBitacora(QStringLiteral("Festivos. ") + (existe ? QStringLiteral("Modificó: ") : QStringLiteral("Añadió: "))
                         + formatoFechaHora(instante(fecha)));
    Transaccion tr(ctx.conexion());
    Consulta q(tr, existe ? QStringLiteral("Update Festivos Set DescripcionFestivo=:DescripcionFestivo,Oficial=:Oficial "
                                           "Where Fecha=:Fecha ")
                          : QStringLiteral("Insert Into Festivos (Fecha,DescripcionFestivo,Oficial) "
                                           "Values (:Fecha,:DescripcionFestivo,:Oficial) "));
    q.param(QStringLiteral("Fecha"), fecha)
        .param(QStringLiteral("DescripcionFestivo"), descripcion)
        .param(QStringLiteral("Oficial"), oficial);
    q.ejecuta();
    tr.commit();
    return !existe;
}

// Rows with an invalid date are skipped; the count covers inserts and updates alike. With aplicar,
// Reancla runs once after the last row, not per row. An exception from a row leaves the rows
// before it committed, since each GuardaFestivo commits its own transaction.
int GuardaFestivos(ContextoDeVentana& ctx, const std::vector<Festivo>& filas, const QString& oficial, bool aplicar,
                   const QDate& hoy, const AvanceDeReanclaje& avance)
{
    int guardados = 0;
    for (const Festivo& f : filas) {
        if (!f.fecha.isValid())
            continue;
        GuardaFestivo(ctx, f.fecha, f.descripcion, oficial);
        ++guardados;
    }
    if (aplicar)
        Reancla(ctx.conexion(), hoy, EmpleadosAReanclar::todos(), avance);
    return guardados;
}

// Singular text for 1; any other count, 0 included, gives the number and the plural, e.g. 3 with
// oficiales false gives "3 días no Oficiales han sido registrados".
QString MensajeDeFestivosGuardados(int cuantos, bool oficiales)
{
    if (cuantos == 1)
        return oficiales ? QStringLiteral("Un día Oficial ha sido registrado")
                         : QStringLiteral("Un día no Oficial ha sido registrado");
    return QString::number(cuantos)
        + (oficiales ? QStringLiteral(" días Oficiales han sido registrados")
                     : QStringLiteral(" días no Oficiales han sido registrados"));
}

// --- TfrmFestivos ----------------------------------------------------------

TfrmFestivos::TfrmFestivos(ContextoDeVentana& ctx, QWidget* padre) : QWidget(padre), ctx_(ctx)
{
    setObjectName(QStringLiteral("TfrmFestivos"));
    construye();
    // Filled by hand here because anio sets each spin box's starting value before valueChanged is
    // connected, so no signal filled the grids.
    ActualizaOficiales(seOficiales_->value());
    ActualizaNoOficiales(seNoOficiales_->value());
    // Nuevo last: the server date and blank fields.
    Nuevo();
}

namespace {

QTableWidget* rejilla(QWidget* padre, const QString& nombre)
{
    // Two read-only columns, date and description, with whole-row multi-row selection that mueve
    // relies on.
    auto* g = new QTableWidget(0, 2, padre);
    g->setObjectName(nombre);
    g->setHorizontalHeaderLabels({QStringLiteral("Fecha"), QStringLiteral("Descripción")});
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::ExtendedSelection);
    g->verticalHeader()->setDefaultSectionSize(22);
    g->horizontalHeader()->setStretchLastSection(true);
    g->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    return g;
}

QSpinBox* anio(QWidget* padre, const QString& nombre)
{
    auto* se = new QSpinBox(padre);
    se->setObjectName(nombre);
    // Set before the caller connects valueChanged, so creating the box sends nothing to the
    // window.
    se->setRange(kPrimerAnioDeFestivos, kUltimoAnioDeFestivos);
    se->setValue(kAnioInicial);
    return se;
}

} // namespace

void TfrmFestivos::construye()
{
    auto* capa = new QVBoxLayout(this);

    auto* barra = new QHBoxLayout;
    // One toolbar entry: object name, text, tooltip, standard icon and the member function its
    // click runs.
    struct Boton {
        const char* nombre;
        QString texto;
        QString pista;
        QStyle::StandardPixmap icono;
        void (TfrmFestivos::*accion)();
    };
    const Boton botones[] = {
        {"btnNuevo", QStringLiteral("Nuevo"), QStringLiteral("Nuevo (Ctrl+U)"), QStyle::SP_FileIcon, &TfrmFestivos::btnNuevoClick},
        {"btnGuardar", QStringLiteral("Guardar"), QStringLiteral("Guardar (Ctrl+G)"), QStyle::SP_DialogSaveButton,
         &TfrmFestivos::btnGuardarClick},
        {"btnSuprimir", QStringLiteral("Suprimir"), QStringLiteral("Suprimir (Ctrl+Supr)"), QStyle::SP_TrashIcon,
         &TfrmFestivos::btnSuprimirClick},
        {"btnAyuda", QStringLiteral("Ayuda"), QStringLiteral("Ayuda (F1)"), QStyle::SP_DialogHelpButton,
         &TfrmFestivos::btnAyudaClick},
    };
    for (const Boton& b : botones) {
        auto* boton = new QToolButton(this);
        boton->setObjectName(QString::fromLatin1(b.nombre));
        boton->setText(b.texto);
        boton->setToolTip(b.pista);
        boton->setIcon(style()->standardIcon(b.icono));
        boton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        boton->setAutoRaise(true);
        connect(boton, &QToolButton::clicked, this, b.accion);
        barra->addWidget(boton);
    }
    barra->addSpacing(16);
    // Checked by default, so saves re-anchor employees unless it is unticked; reancla reads it on
    // every save.
    cbAplicar_ = new QCheckBox(kAplicarATodos, this);
    cbAplicar_->setObjectName(QStringLiteral("cbAplicarCambiosAEmpleados"));
    cbAplicar_->setToolTip(QStringLiteral("Aplica los cambios a todos los empleados"));
    cbAplicar_->setChecked(true);
    barra->addWidget(cbAplicar_);
    barra->addStretch();
    capa->addLayout(barra);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("pcFestivos"));
    capa->addWidget(tabs_, 1);

    // "Especiales": one holiday by hand.
    auto* especiales = new QWidget(tabs_);
    especiales->setObjectName(QStringLiteral("tsEspeciales"));
    auto* rejillaEsp = new QGridLayout(especiales);
    rejillaEsp->setColumnStretch(2, 1);
    rejillaEsp->addWidget(new QLabel(QStringLiteral("Fecha *"), especiales), 0, 0);
    dtFecha_ = new QDateEdit(especiales);
    dtFecha_->setObjectName(QStringLiteral("dtFecha"));
    dtFecha_->setCalendarPopup(true);
    dtFecha_->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    // Enter in the date edit is caught by eventFilter to load that date.
    dtFecha_->installEventFilter(this);
    auto* filaFecha = new QHBoxLayout;
    filaFecha->addWidget(dtFecha_);
    sbSelecciona_ = new QToolButton(especiales);
    sbSelecciona_->setObjectName(QStringLiteral("sbSeleccionaFestivos"));
    sbSelecciona_->setToolTip(QStringLiteral("Seleccionar un Día Festivo del Cátalogo (Ctrl+B)"));
    sbSelecciona_->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    connect(sbSelecciona_, &QToolButton::clicked, this, &TfrmFestivos::sbSeleccionaClick);
    filaFecha->addWidget(sbSelecciona_);
    lblFecha_ = new QLabel(especiales);
    lblFecha_->setObjectName(QStringLiteral("lblFecha"));
    lblFecha_->setFrameShape(QFrame::StyledPanel);
    lblFecha_->setMinimumWidth(260);
    filaFecha->addWidget(lblFecha_);
    filaFecha->addStretch();
    rejillaEsp->addLayout(filaFecha, 0, 1, 1, 2);
    rejillaEsp->addWidget(new QLabel(QStringLiteral("Descripción *"), especiales), 1, 0);
    edDescripcion_ = new QLineEdit(especiales);
    edDescripcion_->setObjectName(QStringLiteral("edDescripcionFestivo"));
    edDescripcion_->setMaxLength(100);
    edDescripcion_->setMaximumWidth(520);
    rejillaEsp->addWidget(edDescripcion_, 1, 1, 1, 2);
    rejillaEsp->addWidget(new QLabel(QStringLiteral("¿Oficial?"), especiales), 2, 0);
    cbOficial_ = new QComboBox(especiales);
    cbOficial_->setObjectName(QStringLiteral("cbOficial"));
    // Index 0 is "Si": btnGuardarClick stores the first letter upper-cased ("S" or "N"), and
    // TraeFestivo maps a stored "S" back to index 0.
    cbOficial_->addItems({QStringLiteral("Si"), QStringLiteral("No")});
    rejillaEsp->addWidget(cbOficial_, 2, 1, Qt::AlignLeft);
    rejillaEsp->setRowStretch(3, 1);
    tabs_->addTab(especiales, QStringLiteral("Especiales"));

    // "Oficiales": the official list of a year.
    auto* oficiales = new QWidget(tabs_);
    oficiales->setObjectName(QStringLiteral("tsOficiales"));
    auto* capaOf = new QVBoxLayout(oficiales);
    auto* filaOf = new QHBoxLayout;
    filaOf->addWidget(new QLabel(QStringLiteral("Año"), oficiales));
    seOficiales_ = anio(oficiales, QStringLiteral("seAnioOficiales"));
    connect(seOficiales_, &QSpinBox::valueChanged, this, &TfrmFestivos::ActualizaOficiales);
    filaOf->addWidget(seOficiales_);
    filaOf->addStretch();
    capaOf->addLayout(filaOf);
    pgOficiales_ = rejilla(oficiales, QStringLiteral("pgOficiales"));
    capaOf->addWidget(pgOficiales_, 1);
    tabs_->addTab(oficiales, QStringLiteral("Oficiales"));

    // "No Oficiales": proposals on the left, the chosen days on the right.
    auto* noOficiales = new QWidget(tabs_);
    noOficiales->setObjectName(QStringLiteral("tsNoOficiales"));
    auto* capaNo = new QVBoxLayout(noOficiales);
    auto* filaNo = new QHBoxLayout;
    filaNo->addWidget(new QLabel(QStringLiteral("Año"), noOficiales));
    seNoOficiales_ = anio(noOficiales, QStringLiteral("seAnioNoOficiales"));
    connect(seNoOficiales_, &QSpinBox::valueChanged, this, &TfrmFestivos::ActualizaNoOficiales);
    filaNo->addWidget(seNoOficiales_);
    filaNo->addStretch();
    capaNo->addLayout(filaNo);
    auto* listas = new QHBoxLayout;
    pgLista_ = rejilla(noOficiales, QStringLiteral("pgListaNoOficiales"));
    listas->addWidget(pgLista_, 1);
    auto* centro = new QVBoxLayout;
    centro->addStretch();
    const std::pair<const char*, const char*> acciones[] = {
        {"btnSeleccionarTodo", "Seleccionar todo"},
        {"btnSeleccionarUno", "Seleccionar uno"},
        {"btnQuitarUno", "Quitar uno"},
        {"btnQuitarTodos", "Quitar todos"},
    };
    // Same order as acciones; the loop pairs the two arrays by index.
    const std::function<void()> hace[] = {[this] { SeleccionarTodo(); }, [this] { SeleccionarUno(); },
                                          [this] { QuitarUno(); }, [this] { QuitarTodos(); }};
    for (size_t i = 0; i < std::size(acciones); ++i) {
        auto* b = new QPushButton(QString::fromUtf8(acciones[i].second), noOficiales);
        b->setObjectName(QString::fromLatin1(acciones[i].first));
        connect(b, &QPushButton::clicked, this, hace[i]);
        centro->addWidget(b);
    }
    centro->addStretch();
    listas->addLayout(centro);
    pgElegidos_ = rejilla(noOficiales, QStringLiteral("pgNoOficiales"));
    listas->addWidget(pgElegidos_, 1);
    capaNo->addLayout(listas, 1);
    tabs_->addTab(noOficiales, QStringLiteral("No Oficiales"));

    auto atajo = [this](const QKeySequence& tecla, const std::function<void()>& accion) {
        auto* s = new QShortcut(tecla, this);
        // Fires only while focus is inside this window or its children.
        s->setContext(Qt::WidgetWithChildrenShortcut);
        connect(s, &QShortcut::activated, this, accion);
    };
    // As in every catalogue, only the search has a working key; the four
    // commands run from their buttons alone (a stray Ctrl+G would store the
    // tab in front and rebuild every employee's days).
    atajo(QKeySequence(QStringLiteral("Ctrl+B")), [this] { sbSelecciona_->click(); });
}

bool TfrmFestivos::eventFilter(QObject* o, QEvent* e)
{
    // Enter or Return in the date edit loads that date; returning true consumes the key so the
    // date edit does not also handle it. Every other event goes to the base filter.
    if (o == dtFecha_ && e->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            TraeFestivo(dtFecha_->date());
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void TfrmFestivos::ponFila(QTableWidget& grid, int fila, const Festivo* f)
{
    // The shown text is the long date; the date itself goes into Qt::UserRole, which filasDe and
    // mueve read. A null f writes empty items with no date, which marks the row as empty.
    auto* fecha = new QTableWidgetItem(f ? fechaLarga(f->fecha) : QString());
    fecha->setData(Qt::UserRole, f ? QVariant(f->fecha) : QVariant());
    grid.setItem(fila, 0, fecha);
    grid.setItem(fila, 1, new QTableWidgetItem(f ? f->descripcion : QString()));
}

// Collects the rows whose date item holds a valid date, in row order, skipping empty rows; a
// missing description item gives an empty text.
std::vector<Festivo> TfrmFestivos::filasDe(const QTableWidget& grid)
{
    std::vector<Festivo> r;
    for (int i = 0; i < grid.rowCount(); ++i) {
        const QTableWidgetItem* fecha = grid.item(i, 0);
        if (!fecha || !fecha->data(Qt::UserRole).toDate().isValid())
            continue;
        const QTableWidgetItem* d = grid.item(i, 1);
        r.push_back({fecha->data(Qt::UserRole).toDate(), d ? d->text() : QString()});
    }
    return r;
}

void TfrmFestivos::ActualizaOficiales(int anio)
{
    // One row per holiday of the year, so the grid grows or shrinks with the list.
    const std::vector<Festivo> lista = festivosOficiales(anio);
    pgOficiales_->clearContents();
    pgOficiales_->setRowCount(static_cast<int>(lista.size()));
    for (size_t i = 0; i < lista.size(); ++i)
        ponFila(*pgOficiales_, static_cast<int>(i), &lista[i]);
}

void TfrmFestivos::ActualizaNoOficiales(int anio)
{
    const std::vector<Festivo> lista = festivosNoOficiales(anio);
    pgLista_->clearContents();
    // Both grids are reset to kRenglonesNoOficiales rows: only that many proposals are shown, and
    // the chosen grid starts empty, so changing the year drops the days picked for the previous
    // one.
    pgLista_->setRowCount(kRenglonesNoOficiales);
    pgElegidos_->clearContents();
    pgElegidos_->setRowCount(kRenglonesNoOficiales);
    for (int i = 0; i < kRenglonesNoOficiales; ++i) {
        ponFila(*pgLista_, i, i < static_cast<int>(lista.size()) ? &lista[static_cast<size_t>(i)] : nullptr);
        ponFila(*pgElegidos_, i, nullptr);
    }
}

// Rows keep their place: a day moved across lands in the same row.
void TfrmFestivos::mueve(QTableWidget& de, QTableWidget& a, bool soloSeleccionadas)
{
    // The set holds each row once, in ascending order.
    std::set<int> filas;
    if (soloSeleccionadas) {
        for (const QModelIndex& i : de.selectionModel()->selectedRows())
            filas.insert(i.row());
        // With nothing selected the current row is used; with no current row (-1) nothing moves.
        if (filas.empty() && de.currentRow() >= 0)
            filas.insert(de.currentRow());
    } else {
        for (int i = 0; i < de.rowCount(); ++i)
            filas.insert(i);
    }
    for (int fila : filas) {
        const QTableWidgetItem* fecha = de.item(fila, 0);
        // Empty rows are skipped, so moving "all" moves only the rows that hold a date.
        if (!fecha || !fecha->data(Qt::UserRole).toDate().isValid())
            continue;
        const Festivo f{fecha->data(Qt::UserRole).toDate(), de.item(fila, 1) ? de.item(fila, 1)->text() : QString()};
        // Lands in the same row of the other grid and blanks the source row, e.g. proposal row 3
        // becomes chosen row 3; both grids have the same row count from ActualizaNoOficiales.
        ponFila(a, fila, &f);
        ponFila(de, fila, nullptr);
    }
    de.clearSelection();
}

void TfrmFestivos::SeleccionarTodo()
{
    mueve(*pgLista_, *pgElegidos_, false);
}

void TfrmFestivos::SeleccionarUno()
{
    mueve(*pgLista_, *pgElegidos_, true);
}

void TfrmFestivos::QuitarUno()
{
    mueve(*pgElegidos_, *pgLista_, true);
}

void TfrmFestivos::QuitarTodos()
{
    mueve(*pgElegidos_, *pgLista_, false);
}

void TfrmFestivos::Nuevo()
{
    // Server date, not the local clock; index 0 resets Oficial to "Si".
    dtFecha_->setDate(ctx_.FechaServidor().date());
    lblFecha_->clear();
    edDescripcion_->clear();
    cbOficial_->setCurrentIndex(0);
}

void TfrmFestivos::btnNuevoClick()
{
    Nuevo();
    // Also brings Especiales to the front, the tab holding the fields Nuevo resets.
    tabs_->setCurrentIndex(kTabEspeciales);
    edDescripcion_->setFocus();
}

void TfrmFestivos::TraeFestivo(const QDate& fecha)
{
    // Set first, so the date stays in the edit even when it is not registered.
    dtFecha_->setDate(fecha);
    try {
        Transaccion tr(ctx_.conexion(), ModoTransaccion::SoloLectura);
        Consulta q(tr, QStringLiteral("Select * From Festivos Where Fecha=:Fecha "));
        q.param(QStringLiteral("Fecha"), fecha);
        if (auto f = q.primera()) {
            lblFecha_->setText(fechaLarga(fecha));
            edDescripcion_->setText((*f)[QStringLiteral("DescripcionFestivo")].toString());
            // A trimmed "S" means official (index 0); any other value shows "No".
            cbOficial_->setCurrentIndex((*f)[QStringLiteral("Oficial")].toString().trimmed() == u"S" ? 0 : 1);
            return;
        }
    } catch (const ErrorBD& e) {
        Mensaje(TipoMensaje::Error, QStringLiteral("Error: ") + e.mensaje(), {kAceptar}, ctx_.ventanaPrincipal());
        return;
    }
    // Not found: the label is cleared, which keeps btnSuprimirClick from deleting this date, and
    // so is the description. A database error returns earlier without clearing them.
    Mensaje(TipoMensaje::Informacion, kFechaNoRegistrada, {kAceptar}, ctx_.ventanaPrincipal());
    lblFecha_->clear();
    edDescripcion_->clear();
}

void TfrmFestivos::muestraClave(const QString& clave)
{
    // Only ISO text is accepted; text that doesn't parse is ignored.
    const QDate fecha = QDate::fromString(clave.trimmed(), Qt::ISODate);
    if (fecha.isValid())
        TraeFestivo(fecha);
}

void TfrmFestivos::sbSeleccionaClick()
{
    // A pick in the selection dialog loads that row's date.
    Selecciona(ctx_, MiembroDeSeleccion::Festivos, QStringLiteral("ModificarFestivos"),
               [this](const Fila& f) { TraeFestivo(f[QStringLiteral("Fecha")].toDate()); }, sbSelecciona_);
}

void TfrmFestivos::btnAyudaClick()
{
    ctx_.Ayuda(QStringLiteral("Calendario de Días Festivos"));
}

bool TfrmFestivos::reancla()
{
    // Unticked: nothing is rebuilt, and it counts as success.
    if (!cbAplicar_->isChecked())
        return true;
    // No cancel button (empty text) and a range of 0..1 until the first callback sets the real
    // total; window-modal, with autoClose off so it stays until it goes out of scope on return.
    QProgressDialog avance(QStringLiteral("Actualizando los días de los empleados…"), QString(), 0, 1, this);
    avance.setWindowTitle(QStringLiteral("Chelvo"));
    avance.setWindowModality(Qt::WindowModal);
    avance.setAutoClose(false);
    try {
        // Rebuilds every employee from the server's date; each callback moves the bar, e.g. (40,
        // 200) shows 40 of 200.
        Reancla(ctx_.conexion(), ctx_.FechaServidor().date(), EmpleadosAReanclar::todos(), [&](int hechos, int total) {
            avance.setMaximum(total);
            avance.setValue(hechos);
        });
        return true;
    } catch (const ErrorBD& e) {
        Mensaje(TipoMensaje::Error, kErrorAlActualizar + e.mensaje(), {kAceptar}, ctx_.ventanaPrincipal());
        return false;
    }
}

bool TfrmFestivos::guardaLista(const std::vector<Festivo>& filas, const QString& oficial, int& guardados)
{
    guardados = 0;
    try {
        // No re-anchoring inside GuardaFestivos (aplicar false, so its date is unused); reancla
        // below does it with the checkbox and progress dialog. On an error guardados stays 0 even
        // if some rows were already written.
        guardados = GuardaFestivos(ctx_, filas, oficial, false, QDate());
    } catch (const ErrorBD& e) {
        Mensaje(TipoMensaje::Error, kErrorAlActualizar + e.mensaje(), {kAceptar}, ctx_.ventanaPrincipal());
        return false;
    }
    // Runs only once every row is saved; its result decides whether the count message is shown.
    return reancla();
}

void TfrmFestivos::btnGuardarClick()
{
    switch (tabs_->currentIndex()) {
    case kTabEspeciales: {
        const QString descripcion = edDescripcion_->text();
        // Only an empty text is refused; blanks pass.
        if (descripcion.isEmpty()) {
            Mensaje(TipoMensaje::Advertencia, kFaltaDescripcionFestivo, {kAceptar}, ctx_.ventanaPrincipal());
            return;
        }
        const QDate fecha = dtFecha_->date();
        bool anadido = false;
        try {
            anadido = GuardaFestivo(ctx_, fecha, descripcion, cbOficial_->currentText().left(1).toUpper());
        } catch (const ErrorBD& e) {
            Mensaje(TipoMensaje::Error, kErrorAlActualizar + e.mensaje(), {kAceptar}, ctx_.ventanaPrincipal());
            return;
        }
        // The label shows the saved date, which also lets Suprimir act on it.
        lblFecha_->setText(fechaLarga(fecha));
        // The added/modified message comes only after reancla succeeds; a failed reancla shows its
        // own error, but the row stays saved.
        if (!reancla())
            return;
        Mensaje(TipoMensaje::Informacion, anadido ? kRegistroAnadido : kRegistroModificado, {kAceptar},
                ctx_.ventanaPrincipal());
        return;
    }
    case kTabOficiales:
    case kTabNoOficiales: {
        const bool oficiales = tabs_->currentIndex() == kTabOficiales;
        int guardados = 0;
        // Oficiales saves every dated row of its grid as "S"; No Oficiales saves only the chosen
        // grid as "N", never the proposals.
        if (!guardaLista(filasDe(oficiales ? *pgOficiales_ : *pgElegidos_), oficiales ? QStringLiteral("S") : QStringLiteral("N"),
                         guardados))
            return;
        Mensaje(TipoMensaje::Informacion, MensajeDeFestivosGuardados(guardados, oficiales), {kAceptar},
                ctx_.ventanaPrincipal());
        return;
    }
    default:
        // Any other tab index saves nothing.
        return;
    }
}

void TfrmFestivos::btnSuprimirClick()
{
    // The label is filled only by a successful load or save, so only a date shown as existing can
    // be deleted.
    if (lblFecha_->text().isEmpty()) {
        Mensaje(TipoMensaje::Informacion, kSeleccioneSuprimir, {kAceptar}, ctx_.ventanaPrincipal());
        return;
    }
    const QDate fecha = dtFecha_->date();
    try {
        // Checked again because the row may have been removed by other means since it was loaded.
        if (!existeFestivo(ctx_.conexion(), fecha)) {
            Mensaje(TipoMensaje::Informacion, kFestivoSuprimido, {kAceptar}, ctx_.ventanaPrincipal());
            return;
        }
        // Anything but the exact "Si" answer cancels.
        if (Mensaje(TipoMensaje::Confirmacion, kSeguroDeSuprimir, {QStringLiteral("Si"), QStringLiteral("No")},
                    ctx_.ventanaPrincipal())
            != QStringLiteral("Si"))
            return;
        ctx_.RegistraBitacora(QStringLiteral("Festivos. Suprimió: ") + formatoFecha(fecha));
        Transaccion tr(ctx_.conexion());
        Consulta q(tr, QStringLiteral("Delete From Festivos Where Fecha=:Fecha "));
        q.param(QStringLiteral("Fecha"), fecha);
        q.ejecuta();
        tr.commit();
    } catch (const ErrorBD& e) {
        Mensaje(TipoMensaje::Error, kErrorAlActualizar + e.mensaje(), {kAceptar}, ctx_.ventanaPrincipal());
        return;
    }
    Mensaje(TipoMensaje::Informacion, kRegistroSuprimido, {kAceptar}, ctx_.ventanaPrincipal());
    // Back to the blank form, which clears the label, so the same date can't be deleted again
    // without reloading it.
    Nuevo();
}
