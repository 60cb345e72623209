/*
 * Builds the "Reprocesos" window and runs the engine's reprocessing over the employees it lists.
 * The constructor lays out a toolbar, a reprocess type, a period, a calendar start and an employee
 * filter, and the list pulls its rows through a lambda that reads the filter widgets each time it
 * reloads. `btnGuardarClick` takes the list's keys, checks the dates, asks for confirmation, then
 * hands a `PeticionDeReproceso` to `Reprocesa`. Its callback drives a modal progress dialog and
 * reports a cancel. The outcome stays in `resultado_` for `ultimoResultado`, and `alCambiarTipo`
 * keeps the period and calendar groups in step with the chosen type.
 */
#include "attendance/GenerarCalendarios.h"

#include "attendance/ListaConHerramientas.h"
#include "ui/Mensaje.h"
#include "ui/RejillaDeDatos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kAceptar = QStringLiteral("Aceptar");

// Sets the object name so the button can be found by name with `findChild`. It puts the text
// beside the parent style's standard icon, flat until hovered.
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

TfrmGenerarCalendarios::TfrmGenerarCalendarios(ContextoDeVentana& ctx, QWidget* padre) : QWidget(padre), ctx_(ctx)
{
    setObjectName(QStringLiteral("TfrmGenerarCalendarios"));
    // Read once here to decide which types the combo offers and whether the shifted-schedules box
    // shows. `alCambiarTipo` and `btnGuardarClick` ask the session again.
    const bool sysdba = ctx_.sesion().esSysdba();
    auto* capa = new QVBoxLayout(this);

    auto* barra = new QHBoxLayout;
    auto* guardar = botonDeBarra(this, "btnGuardar", QStringLiteral("Procesar"),
                                 QStringLiteral("Reprocesar a los empleados de la lista (Ctrl+G)"),
                                 QStyle::SP_MediaPlay);
    guardar->setShortcut(QKeySequence(QStringLiteral("Ctrl+G")));
    auto* ayuda = botonDeBarra(this, "btnAyuda", QStringLiteral("Ayuda"), QStringLiteral("Ayuda (F1)"),
                               QStyle::SP_DialogHelpButton);
    ayuda->setShortcut(QKeySequence(Qt::Key_F1));
    connect(guardar, &QToolButton::clicked, this, &TfrmGenerarCalendarios::btnGuardarClick);
    connect(ayuda, &QToolButton::clicked, this, &TfrmGenerarCalendarios::btnAyudaClick);
    barra->addWidget(guardar);
    barra->addWidget(ayuda);
    barra->addStretch(1);
    capa->addLayout(barra);

    auto* opciones = new QHBoxLayout;
    auto* gbTipo = new QGroupBox(QStringLiteral("Tipo de Reproceso"), this);
    auto* capaTipo = new QVBoxLayout(gbTipo);
    cbTipo_ = new QComboBox(gbTipo);
    cbTipo_->setObjectName(QStringLiteral("cbTipo"));
    const QStringList& tipos = TiposDeReproceso();
    // Each item's data is its index in `TiposDeReproceso`, so `tipo()` stays right when items are
    // skipped. For a non-SYSDBA user the only item sits at combo index 0 but carries the data of
    // `ChecadasRecalculando`.
    for (int i = 0; i < tipos.size(); ++i)
        if (sysdba || i == static_cast<int>(TipoDeReproceso::ChecadasRecalculando))
            cbTipo_->addItem(tipos[i], i);
    capaTipo->addWidget(cbTipo_);
    capaTipo->addStretch(1);
    opciones->addWidget(gbTipo);

    gbPeriodo_ = new QGroupBox(QStringLiteral("Periodo"), this);
    gbPeriodo_->setObjectName(QStringLiteral("gbPeriodo"));
    auto* capaPeriodo = new QHBoxLayout(gbPeriodo_);
    const QDate hoy = ctx_.FechaServidor().date();
    dtDel_ = new QDateEdit(hoy, gbPeriodo_);
    dtDel_->setObjectName(QStringLiteral("dtDel"));
    dtAl_ = new QDateEdit(hoy, gbPeriodo_);
    dtAl_->setObjectName(QStringLiteral("dtAl"));
    for (QDateEdit* d : {dtDel_, dtAl_}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    }
    capaPeriodo->addWidget(new QLabel(QStringLiteral("Del"), gbPeriodo_));
    capaPeriodo->addWidget(dtDel_);
    capaPeriodo->addWidget(new QLabel(QStringLiteral("al"), gbPeriodo_));
    capaPeriodo->addWidget(dtAl_);
    opciones->addWidget(gbPeriodo_);

    gbCalendario_ = new QGroupBox(QStringLiteral("Inicio del calendario"), this);
    gbCalendario_->setObjectName(QStringLiteral("gbCalendario"));
    gbCalendario_->setToolTip(QStringLiteral("No aplica a empleados de horario abierto"));
    auto* capaCalendario = new QHBoxLayout(gbCalendario_);
    seDia_ = new QSpinBox(gbCalendario_);
    seDia_->setObjectName(QStringLiteral("seDia"));
    // 1–7 matches `QDate::dayOfWeek`, Monday = 1 … Sunday = 7. A Wednesday server date starts it
    // at 3.
    seDia_->setRange(1, 7);
    seDia_->setValue(hoy.dayOfWeek());
    seSemana_ = new QSpinBox(gbCalendario_);
    seSemana_->setObjectName(QStringLiteral("seSemana"));
    seSemana_->setRange(1, 99);
    capaCalendario->addWidget(new QLabel(QStringLiteral("La fecha inicial corresponde al día "), gbCalendario_));
    capaCalendario->addWidget(seDia_);
    capaCalendario->addWidget(new QLabel(QStringLiteral("y a la semana"), gbCalendario_));
    capaCalendario->addWidget(seSemana_);
    capaCalendario->addWidget(new QLabel(QStringLiteral("del calendario"), gbCalendario_));
    opciones->addStretch(1);
    capa->addLayout(opciones);
    auto* inicio = new QHBoxLayout;
    inicio->addWidget(gbCalendario_);
    inicio->addStretch(1);
    capa->addLayout(inicio);
    // The calendar day of the first date is its weekday unless told otherwise.
    connect(dtDel_, &QDateEdit::dateChanged, this, [this](const QDate& d) { seDia_->setValue(d.dayOfWeek()); });

    QStringList ordenes;
    for (const auto& [texto, niveles] : OrdenesDeEmpleados())
        ordenes << texto;
    const FiltroDeEmpleadosEnPantalla filtro = CreaFiltroDeEmpleados(this, QStringLiteral("Claves de"), 0, ordenes);
    edNombre_ = filtro.edNombre;
    seClaveInicial_ = filtro.seClaveInicial;
    seClaveFinal_ = filtro.seClaveFinal;
    cbOrden_ = filtro.cbOrden;
    cbDesplazados_ = new QCheckBox(QStringLiteral("Empleados con Horarios Desplazados"), this);
    cbDesplazados_->setObjectName(QStringLiteral("cbDesplazados"));
    cbDesplazados_->setVisible(sysdba);
    // Puts the checkbox just before the search button in the filter's row.
    filtro.capa->insertWidget(filtro.capa->indexOf(filtro.bbBuscar), cbDesplazados_);
    connect(filtro.bbBuscar, &QPushButton::clicked, this, &TfrmGenerarCalendarios::bbBuscarClick);
    capa->addLayout(filtro.capa);

    lista_ = new TListaConHerramientas(ctx_, QStringLiteral("Empleados (Reprocesos)"), this);
    lista_->setObjectName(QStringLiteral("lstEmpleados"));
    lista_->setClausula(ClausulaDeOrden::dePosiciones(OrdenesDeEmpleados().front().second));
    // Runs on every reload, so edits to the name, key range or checkbox apply only after a search.
    // Inactive employees are listed too, and the shifted filter applies only to a SYSDBA with the
    // box checked.
    lista_->setFuente([this](const ClausulaDeOrden& orden) {
        FiltroDeEmpleados f;
        f.nombre = edNombre_->text();
        f.claveInicial = seClaveInicial_->value();
        f.claveFinal = seClaveFinal_->value();
        f.soloActivos = false;
        f.rango = RangoDeClaves::ConAmbosExtremos;
        f.desplazados = ctx_.sesion().esSysdba() && cbDesplazados_->isChecked();
        return ConsultaDeEmpleados(ctx_.sesion(), f, orden);
    });
    // Adds a count summary on column 0 after each load.
    lista_->alCargar = [](TRejillaDeDatos& r) { r.agregaResumen(0, TipoResumen::Cuenta); };
    capa->addWidget(lista_, 1);

    connect(cbTipo_, &QComboBox::currentIndexChanged, this, &TfrmGenerarCalendarios::alCambiarTipo);
    // Qt only signals when the index changes. When the chosen type is already selected, as with
    // the single non-SYSDBA item, the direct `alCambiarTipo` call sets the groups' visibility.
    setTipo(TipoDeReproceso::ChecadasRecalculando);
    alCambiarTipo();
    // Clears auto-default on every push button existing now, so Enter in a field does not press
    // one when the window sits in a dialog.
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setAutoDefault(false);
}

TfrmGenerarCalendarios::~TfrmGenerarCalendarios() = default;

TipoDeReproceso TfrmGenerarCalendarios::tipo() const
{
    return static_cast<TipoDeReproceso>(cbTipo_->currentData().toInt());
}

void TfrmGenerarCalendarios::setTipo(TipoDeReproceso t)
{
    // `findData` gives −1 for a type the combo does not offer, and then the selection is left as
    // it is.
    const int i = cbTipo_->findData(static_cast<int>(t));
    if (i >= 0)
        cbTipo_->setCurrentIndex(i);
}

void TfrmGenerarCalendarios::alCambiarTipo()
{
    // A non-SYSDBA user can only pick `ChecadasRecalculando`, which uses both groups. For SYSDBA
    // the calendar shows only for that type, and the period hides only for `Incidencias`.
    if (!ctx_.sesion().esSysdba()) {
        gbPeriodo_->setVisible(true);
        gbCalendario_->setVisible(true);
        return;
    }
    gbCalendario_->setVisible(tipo() == TipoDeReproceso::ChecadasRecalculando);
    gbPeriodo_->setVisible(tipo() != TipoDeReproceso::Incidencias);
}

void TfrmGenerarCalendarios::bbBuscarClick()
{
    // The index is −1 when the order combo is empty; otherwise the chosen order's column positions
    // become the list's clause before it reloads.
    const int i = cbOrden_->currentIndex();
    if (i >= 0 && i < static_cast<int>(OrdenesDeEmpleados().size()))
        lista_->setClausula(ClausulaDeOrden::dePosiciones(OrdenesDeEmpleados()[static_cast<size_t>(i)].second));
    lista_->Actualiza();
}

void TfrmGenerarCalendarios::btnGuardarClick()
{
    // Cleared first so that an early return leaves no earlier run in `ultimoResultado`.
    resultado_ = {};
    const std::vector<int> empleados = lista_->claves();
    if (empleados.empty()) {
        Mensaje(TipoMensaje::Informacion, kSeleccioneGrupo, {kAceptar}, this);
        return;
    }
    // Others than SYSDBA only ever have this choice, and are always asked.
    const TipoDeReproceso t = ctx_.sesion().esSysdba() ? tipo() : TipoDeReproceso::ChecadasRecalculando;
    // The incident repair does not use the period it hides.
    if (t != TipoDeReproceso::Incidencias && dtDel_->date() > dtAl_->date()) {
        Mensaje(TipoMensaje::Informacion, kVerifiqueFechas, {kAceptar}, this);
        return;
    }
    if (t == TipoDeReproceso::ChecadasRecalculando
        && Mensaje(TipoMensaje::Confirmacion, kTituloCuidado + QStringLiteral("\r\r") + kAvisoIrreversible,
                   {QStringLiteral("Si"), QStringLiteral("No")}, this) != QStringLiteral("Si"))
        return;

    // Dates, day and week are sent whatever the type, even when their groups are hidden.
    PeticionDeReproceso p{.empleados = empleados, .tipo = t, .desde = dtDel_->date(), .hasta = dtAl_->date(),
                          .numDia = seDia_->value(), .semana = seSemana_->value()};
    // One step per employee. With a 500 ms minimum duration a short run never shows the dialog,
    // and window modality blocks only this window while it runs.
    QProgressDialog progreso(QStringLiteral("Reprocesando..."), QStringLiteral("Cancelar"), 0,
                             static_cast<int>(empleados.size()), this);
    progreso.setObjectName(QStringLiteral("pbProgreso"));
    progreso.setWindowTitle(QStringLiteral("Chelvo"));
    progreso.setWindowModality(Qt::WindowModal);
    progreso.setMinimumDuration(500);
    progreso.setValue(0);
    // `processEvents` lets a click on "Cancelar" register between employees. `alAvanzar` runs
    // before the cancel test, so a cancel pressed inside it is seen at this same employee, and the
    // callback then returns false.
    resultado_ = Reprocesa(ctx_, p, [&](int hechos, const EmpleadoReprocesado& e) {
        progreso.setValue(hechos);
        progreso.setLabelText(QStringLiteral("Empleado %1").arg(e.empleado));
        QCoreApplication::processEvents();
        if (alAvanzar)
            alAvanzar(hechos);
        return !progreso.wasCanceled();
    });
    // Hides the progress dialog before any message appears over it.
    progreso.reset();
    // An error tied to an employee key is reported in preference to a general error text. "Fin"
    // follows in every case, including after an error or a cancel.
    if (resultado_.empleadoConError != 0)
        Mensaje(TipoMensaje::Error, MensajeDeErrorDeReproceso(resultado_.empleadoConError, resultado_.error),
                {kAceptar}, this);
    else if (!resultado_.error.isEmpty())
        Mensaje(TipoMensaje::Error, QStringLiteral("Error al actualizar los datos\r\r") + resultado_.error, {kAceptar},
                this);
    Mensaje(TipoMensaje::Informacion, kFin, {kAceptar}, this);
}

void TfrmGenerarCalendarios::muestraClave(const QString& clave)
{
    // Trimmed, case-insensitive match. A non-SYSDBA user always gets the box unchecked, and the
    // list reloads at once with the current filter.
    cbDesplazados_->setChecked(clave.trimmed().toLower() == u"desplazados" && ctx_.sesion().esSysdba());
    bbBuscarClick();
}

void TfrmGenerarCalendarios::btnAyudaClick()
{
    ctx_.Ayuda(QStringLiteral("Generar Calendarios"));
}
