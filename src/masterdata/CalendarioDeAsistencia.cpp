/*
 * Builds the attendance-calendar catalogue window on top of the generic catalogue skeleton. A
 * static description (table CalendarioMaestro, key ClaveCalendario, one description field) lets
 * the skeleton handle the key, the description, the list, saving and deleting. This window adds a
 * panel of general controls and a day grid whose model holds the days. The constructor hooks into
 * the core: alLimpiar resets the grid model, escribeDependientes writes the days (and optionally
 * re-anchors employees) in the same transaction as the master row, and suprimeDependientes deletes
 * the day rows. General controls push their values into the grid model, while muestraGenerales
 * copies the model back with signals blocked so nothing feeds back. TraeCalendario loads the
 * master row through the skeleton, then the days, and falls back to a fresh calendar whenever a
 * piece is missing or the database fails.
 */
#include "masterdata/CalendarioDeAsistencia.h"

#include "db/ErrorBD.h"
#include "masterdata/Reanclaje.h"
#include "masterdata/RejillaDeCalendario.h"
#include "ui/Mensaje.h"
#include "ui/RejillaDeDatos.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QSpinBox>
#include <QSplitter>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

const QString kAceptar = QStringLiteral("Aceptar");

// Builds the description once; miembroCalendarioDeAsistencia keeps the only instance.
MiembroDeCatalogo hazCalendario()
{
    MiembroDeCatalogo m;
    m.ventana = QStringLiteral("TfrmCalendarioDeAsistencia");
    m.entidad = QStringLiteral("Calendario");
    m.tabla = QStringLiteral("CalendarioMaestro");
    m.columnaClave = QStringLiteral("ClaveCalendario");
    m.claveCorta = false;
    m.etiquetaClave = QStringLiteral("Clave *");
    m.descripcion = {QStringLiteral("DescripcionCalendario"), QStringLiteral("edDescripcionCalendario"),
                     QStringLiteral("Descripción *")};
    m.seleccion = MiembroDeSeleccion::CalendarioDeAsistencia;
    m.modoDeSeleccion = QStringLiteral("ModificarCalendario");
    m.botonDeSeleccion = QStringLiteral("sbSeleccionaCalendario");
    m.pistaDeSeleccion = QStringLiteral("Seleccionar un Calendario de Asistencia del Cátalogo (Ctrl+B)");
    m.faltaDescripcion = kFaltaDescripcionCalendario;
    m.claveDuplicada = QStringLiteral(" ya esta asignada a otro Calendario");
    m.suprimido = kCalendarioSuprimido;
    m.prefijoBitacora = QStringLiteral("Calendario de Asistencia. ");
    m.tema = QStringLiteral("Calendario de Asistencia");
    // The window says itself what is missing.
    m.trae = [](ContextoDeVentana& ctx, int clave, Registro& r) {
        // Only the description is read here; the day rows are loaded separately by TraeCalendario
        // through leeCalendario.
        Transaccion tr(ctx.conexion(), ModoTransaccion::SoloLectura);
        Consulta q(tr, QStringLiteral("Select DescripcionCalendario From CalendarioMaestro "
                                      "Where ClaveCalendario=:ClaveCalendario"));
        q.param(QStringLiteral("ClaveCalendario"), clave);
        const auto f = q.primera();
        // No row: NucleoDeCatalogo::Trae then empties the values and applies siNoExiste below.
        if (!f)
            return false;
        // The record is replaced by a one-entry map; the core converts each entry to its field's
        // type, and any field missing from it gets that type's empty value.
        r = {{QStringLiteral("DescripcionCalendario"), (*f)[0].toString()}};
        return true;
    };
    // Clears both the typed key and the key label on a miss, so an empty lblClave is what
    // TraeCalendario tests to detect an unregistered key.
    m.siNoExiste = SiNoExiste::VaciaEtiquetaYClave;
    return m;
}

// Range starts at 0; callers that need a higher floor raise it afterwards, as seNumDias does.
QSpinBox* giro(QWidget* padre, const QString& nombre, int maximo, int valor)
{
    auto* se = new QSpinBox(padre);
    se->setObjectName(nombre);
    se->setRange(0, maximo);
    se->setValue(valor);
    se->setMinimumWidth(58);
    return se;
}

// Shows hours and minutes only, in 24-hour form.
QTimeEdit* hora(QWidget* padre, const QString& nombre, const QTime& valor)
{
    auto* t = new QTimeEdit(valor, padre);
    t->setObjectName(nombre);
    t->setDisplayFormat(QStringLiteral("HH:mm"));
    t->setMinimumWidth(72);
    return t;
}

} // namespace

const MiembroDeCatalogo& miembroCalendarioDeAsistencia()
{
    // Function-local static, built on first call and kept for the whole run, so references held by
    // the skeleton stay valid.
    static const MiembroDeCatalogo m = hazCalendario();
    return m;
}

QString MensajeCalendarioNoRegistrado(int clave)
{
    return QStringLiteral("La clave %1 no ha sido registrada").arg(clave);
}

QString MensajeCalendarioSinDias(int clave)
{
    return QStringLiteral("Error: La clave %1 no tiene días asignados").arg(clave);
}

TfrmCalendarioDeAsistencia::TfrmCalendarioDeAsistencia(ContextoDeVentana& ctx, QWidget* padre)
    : TfrmCatalogo(ctx, miembroCalendarioDeAsistencia(), padre)
{
    // Must run before the two lines below, which read the controls it creates.
    construyePanel();
    // The times the window starts with come back with every Nuevo.
    iniciales_.entrada = dtEntradaGeneral_->time();
    iniciales_.comida = dtEntradaComida_->time();

    // The hooks are set after the base constructor has already run its Nuevo, so the closing Nuevo
    // below is the first one that resets the grid and the general controls.
    nucleo().alLimpiar = [this] { limpia(); };
    // Runs inside the save's transaction, after the master insert or update; an ErrorBD thrown
    // here skips that transaction's commit.
    nucleo().escribeDependientes = [this](Transaccion& tr, int clave) {
        Consulta(tr, QStringLiteral("Update CalendarioMaestro Set Fecha='Now' Where ClaveCalendario=:ClaveCalendario"))
            .param(QStringLiteral("ClaveCalendario"), clave)
            .ejecuta();
        // The days are written from the grid model as it stands, after leeControles has ended any
        // edit in progress.
        escribeDetalle(tr, clave, grid_->modelo());
        // Re-anchoring uses the same transaction, so the employees change only when the whole save
        // commits.
        if (cbAplicar_->isChecked())
            reancla(tr, clave);
    };
    // Runs after the master row has been deleted, in the same transaction.
    nucleo().suprimeDependientes = [](Transaccion& tr, int clave) {
        Consulta(tr, QStringLiteral("Delete From CalendarioDetalle Where ClaveCalendario=:ClaveCalendario"))
            .param(QStringLiteral("ClaveCalendario"), clave)
            .ejecuta();
    };
    Nuevo();
}

void TfrmCalendarioDeAsistencia::construyePanel()
{
    auto* generales = new QGroupBox(this);
    generales->setObjectName(QStringLiteral("gbGenerales"));
    auto* columnas = new QVBoxLayout(generales);
    auto* capa = new QHBoxLayout;
    columnas->addLayout(capa);

    auto* dias = new QVBoxLayout;
    dias->addWidget(new QLabel(QStringLiteral("Núm. Días"), generales));
    // Starts at 7 days; the minimum of 1 below replaces giro's 0, so a calendar always has at
    // least one day.
    seNumDias_ = giro(generales, QStringLiteral("seNumDias"), ModeloDeCalendario::kMaximoDeDias, 7);
    seNumDias_->setMinimum(1);
    // A typed count takes effect when it is complete: on the way to "14" the
    // "1" would drop every day but the first, and rebuild them plain.
    seNumDias_->setKeyboardTracking(false);
    dias->addWidget(seNumDias_);
    dias->addStretch();
    capa->addLayout(dias);

    auto* entrada = new QGroupBox(QStringLiteral("Entrada"), generales);
    auto* ge = new QGridLayout(entrada);
    ge->addWidget(new QLabel(QStringLiteral("General"), entrada), 0, 0);
    // 08:00 and 13:00 become iniciales_, the entry times every Nuevo restores.
    dtEntradaGeneral_ = hora(entrada, QStringLiteral("dtEntradaGeneral"), QTime(8, 0));
    ge->addWidget(dtEntradaGeneral_, 1, 0);
    ge->addWidget(new QLabel(QStringLiteral("Comida"), entrada), 0, 1);
    dtEntradaComida_ = hora(entrada, QStringLiteral("dtEntradaComida"), QTime(13, 0));
    ge->addWidget(dtEntradaComida_, 1, 1);
    capa->addWidget(entrada);

    auto* horas = new QGroupBox(QStringLiteral("Número de Horas"), generales);
    auto* gh = new QGridLayout(horas);
    gh->addWidget(new QLabel(QStringLiteral("Labor"), horas), 0, 0, 1, 2);
    // Labor hours go from 0 to 72, starting at 11; lunch hours go from 0 to 4, starting at 1.
    seHorasLabor_ = giro(horas, QStringLiteral("seHorasLabor"), 72, 11);
    seMinutosLabor_ = giro(horas, QStringLiteral("seMinutosLabor"), 59, 0);
    gh->addWidget(seHorasLabor_, 1, 0);
    gh->addWidget(seMinutosLabor_, 1, 1);
    gh->addWidget(new QLabel(QStringLiteral("Comida"), horas), 0, 2, 1, 2);
    seHorasComida_ = giro(horas, QStringLiteral("seHorasComida"), 4, 1);
    seMinutosComida_ = giro(horas, QStringLiteral("seMinutosComida"), 59, 0);
    gh->addWidget(seHorasComida_, 1, 2);
    gh->addWidget(seMinutosComida_, 1, 3);
    capa->addWidget(horas);

    cbAplicar_ = new QCheckBox(kAplicarCambiosAEmpleados, generales);
    cbAplicar_->setObjectName(QStringLiteral("cbAplicarCambiosAEmpleados"));
    cbAplicar_->setToolTip(QStringLiteral("Aplica los cambios a todos los empleados que tengan asignado este calendario"));
    // Checked by default, so a save re-anchors employees unless the person unticks it.
    cbAplicar_->setChecked(true);
    capa->addStretch();
    columnas->addWidget(cbAplicar_);

    grid_ = new TRejillaDeCalendario(this);
    // Grid width is the frame on both sides plus 20 plus every column width. For example, a frame
    // of 1 and columns totalling 500 give 522, and anchoDeRejilla_ becomes 542.
    int ancho = 2 * grid_->frameWidth() + 20;
    for (int c = 0; c < grid_->columnCount(); ++c)
        ancho += grid_->columnWidth(c);
    // Indices 0 and 1 put the panel and the grid above the skeleton's trailing stretch; the
    // stretch factor of 1 gives the grid the spare height.
    panelInferior()->insertWidget(0, generales);
    panelInferior()->insertWidget(1, grid_, 1);
    // The grid needs the width more than the list beside it.
    if (auto* divisor = findChild<QSplitter*>(QString(), Qt::FindDirectChildrenOnly))
    {
        divisor->setStretchFactor(0, 1);
        divisor->setStretchFactor(1, 0);
        // The list's grouping legend wraps instead of holding the list wide.
        if (auto* leyenda = lista()->findChild<QLabel*>(QStringLiteral("lblAgrupar")))
            leyenda->setWordWrap(true);
        // Set only when the splitter is found; otherwise divisor_ stays null and showEvent leaves
        // the sizes alone.
        divisor_ = divisor;
        anchoDeRejilla_ = ancho + 20;
    }

    // Not guarded by focus, which is why muestraGenerales blocks this control's signals before
    // setting it.
    connect(seNumDias_, &QSpinBox::valueChanged, this, &TfrmCalendarioDeAsistencia::seNumDiasChange);
    // A general control changed by the person goes into every working day.
    const auto general = [this](QWidget* control, ColumnaDeCalendario columna, const QVariant& valor) {
        // Changes the person did not make in the focused control are ignored, so the model is
        // never rewritten by a control being filled in from code.
        if (!control->hasFocus())
            return;
        grid_->modelo().cambiaGeneral(columna, valor);
        grid_->muestraModelo();
    };
    connect(dtEntradaGeneral_, &QTimeEdit::timeChanged, this,
            [this, general](const QTime& t) { general(dtEntradaGeneral_, ColumnaDeCalendario::Entrada, t); });
    connect(dtEntradaComida_, &QTimeEdit::timeChanged, this,
            [this, general](const QTime& t) { general(dtEntradaComida_, ColumnaDeCalendario::EntradaComida, t); });
    connect(seHorasLabor_, &QSpinBox::valueChanged, this, [this, general](int v) { general(seHorasLabor_, ColumnaDeCalendario::Horas, v); });
    connect(seMinutosLabor_, &QSpinBox::valueChanged, this,
            [this, general](int v) { general(seMinutosLabor_, ColumnaDeCalendario::Minutos, v); });
    connect(seHorasComida_, &QSpinBox::valueChanged, this,
            [this, general](int v) { general(seHorasComida_, ColumnaDeCalendario::HorasComida, v); });
    connect(seMinutosComida_, &QSpinBox::valueChanged, this,
            [this, general](int v) { general(seMinutosComida_, ColumnaDeCalendario::MinutosComida, v); });

    // A number typed into a duration goes to the days when it is complete
    // (Enter, or leaving the control): on the way to "10" hours the "1"
    // would be no longer than the lunch, and every working day would lose
    // its lunch. The arrows still change the days at once.
    const std::pair<QSpinBox*, ColumnaDeCalendario> duraciones[] = {
        {seHorasLabor_, ColumnaDeCalendario::Horas},
        {seMinutosLabor_, ColumnaDeCalendario::Minutos},
        {seHorasComida_, ColumnaDeCalendario::HorasComida},
        {seMinutosComida_, ColumnaDeCalendario::MinutosComida},
    };
    for (const auto& [se, columna] : duraciones) {
        se->setKeyboardTracking(false);
        connect(se, &QSpinBox::editingFinished, this, [this, se = se, columna = columna] {
            const GeneralesDeCalendario& g = grid_->modelo().generales();
            // Maps the column to the matching general; any column other than the first three reads
            // minutosComida.
            const int actual = columna == ColumnaDeCalendario::Horas     ? g.horasLabor
                               : columna == ColumnaDeCalendario::Minutos ? g.minutosLabor
                               : columna == ColumnaDeCalendario::HorasComida ? g.horasComida
                                                                             : g.minutosComida;
            // If the value already reached the model through valueChanged, nothing is applied
            // twice.
            if (se->value() == actual)
                return;
            grid_->modelo().cambiaGeneral(columna, se->value());
            grid_->muestraModelo();
        });
    }
}

QLineEdit* TfrmCalendarioDeAsistencia::edDescripcionCalendario() const
{
    return edCampo(QStringLiteral("DescripcionCalendario"));
}

ModeloDeCalendario& TfrmCalendarioDeAsistencia::modelo()
{
    return grid_->modelo();
}

void TfrmCalendarioDeAsistencia::showEvent(QShowEvent* e)
{
    TfrmCatalogo::showEvent(e);
    // The grid needs the width more than the list beside it.
    if (divisor_ && divisor_->sizes().value(0) < anchoDeRejilla_) {
        const int total = divisor_->width();
        divisor_->setSizes({std::min(anchoDeRejilla_, total - 160), 160});
    }
}

void TfrmCalendarioDeAsistencia::muestraGenerales()
{
    const GeneralesDeCalendario& g = grid_->modelo().generales();
    // The blockers stop setValue and setTime from emitting, so loading values into the controls
    // neither rebuilds the days nor rewrites the model.
    const QSignalBlocker b1(seNumDias_), b2(dtEntradaGeneral_), b3(dtEntradaComida_), b4(seHorasLabor_),
        b5(seMinutosLabor_), b6(seHorasComida_), b7(seMinutosComida_);
    seNumDias_->setValue(grid_->modelo().numDias());
    dtEntradaGeneral_->setTime(g.entrada);
    dtEntradaComida_->setTime(g.comida);
    seHorasLabor_->setValue(g.horasLabor);
    seMinutosLabor_->setValue(g.minutosLabor);
    seHorasComida_->setValue(g.horasComida);
    seMinutosComida_->setValue(g.minutosComida);
}

void TfrmCalendarioDeAsistencia::limpia()
{
    // Called from the skeleton's constructor too, before the panel exists.
    if (!grid_)
        return;
    // A fresh model built from iniciales_ replaces whatever calendar was showing.
    grid_->ponModelo(ModeloDeCalendario(iniciales_));
    muestraGenerales();
}

void TfrmCalendarioDeAsistencia::Nuevo()
{
    // Goes through the skeleton, whose core calls alLimpiar, and so limpia.
    TfrmCatalogo::Nuevo();
}

void TfrmCalendarioDeAsistencia::btnNuevoClick()
{
    TfrmCatalogo::btnNuevoClick();
}

void TfrmCalendarioDeAsistencia::seNumDiasChange(int n)
{
    // Only the day count changes; the generals stay as they are.
    grid_->modelo().fijaNumDias(n);
    grid_->muestraModelo();
}

void TfrmCalendarioDeAsistencia::leeControles()
{
    // The toolbar buttons do not take the focus: a number still being typed
    // or a cell still being edited is taken as it stands.
    for (QSpinBox* se : {seNumDias_, seHorasLabor_, seMinutosLabor_, seHorasComida_, seMinutosComida_})
        if (se && se->hasFocus())
            se->interpretText();
    if (grid_)
        grid_->terminaEdicion();
    TfrmCatalogo::leeControles();
    // A new calendar left at key 0 takes the next free key.
    if (nucleo().agregando && nucleo().claveEditada == 0)
        nucleo().claveEditada = UltimaClave();
}

void TfrmCalendarioDeAsistencia::TraeCalendario(int clave)
{
    // Clears the previous calendar first; the skeleton's Trae then reads the controls and loads
    // only the master row.
    Nuevo();
    TfrmCatalogo::Trae(clave);
    // An empty label means the trae hook found no row, so the key was cleared.
    if (lblClave()->text().isEmpty()) {
        Mensaje(TipoMensaje::Informacion, MensajeCalendarioNoRegistrado(clave), {kAceptar}, ctx_.ventanaPrincipal());
        Nuevo();
        return;
    }
    try {
        Transaccion tr(ctx_.conexion(), ModoTransaccion::SoloLectura);
        std::optional<ModeloDeCalendario> leido = leeCalendario(tr, clave);
        // A master row without days is treated as unusable and the window starts fresh.
        if (!leido) {
            Mensaje(TipoMensaje::Informacion, MensajeCalendarioSinDias(clave), {kAceptar}, ctx_.ventanaPrincipal());
            Nuevo();
            return;
        }
        // A loaded calendar is modified, not added.
        nucleo().agregando = false;
        grid_->ponModelo(*leido);
        // Recalculates the loaded days before they are shown and before the general controls are
        // filled in.
        grid_->modelo().recalcula();
        grid_->muestraModelo();
        muestraGenerales();
    } catch (const ErrorBD& e) {
        Mensaje(TipoMensaje::Error, QStringLiteral("Error: ") + e.mensaje(), {kAceptar}, ctx_.ventanaPrincipal());
        Nuevo();
    }
}

void TfrmCalendarioDeAsistencia::Entrega(const Fila& fila)
{
    // Reloads by key through TraeCalendario rather than the skeleton's Entrega, so the days come
    // too.
    TraeCalendario(fila[QStringLiteral("ClaveCalendario")].toInt());
}

void TfrmCalendarioDeAsistencia::reancla(Transaccion& tr, int clave)
{
    // The server's date, not the local clock, is the reference day for re-anchoring.
    const QDate hoy = ctx_.FechaServidor().date();
    // An empty cancel text gives a dialog with no cancel button. The 1..1 range is reset by the
    // first progress report.
    QProgressDialog avance(QStringLiteral("Actualizando los días de los empleados…"), QString(), 1, 1, this);
    avance.setWindowTitle(QStringLiteral("Chelvo"));
    avance.setWindowModality(Qt::WindowModal);
    // Kept open until the dialog is destroyed when this method returns.
    avance.setAutoClose(false);
    Reancla(tr, hoy, EmpleadosAReanclar::delCalendario(clave), [&](int hechos, int total) {
        // A maximum of at least 1 keeps the range valid when there are no employees: a total of 0
        // gives the range 1..1 while showing 0 done.
        avance.setMaximum(std::max(1, total));
        avance.setValue(hechos);
    });
}
