/*
 * A live board of today's attendance. Each refresh takes one instant from `ahora`, then fills four
 * count labels from one read-only transaction and reloads three lists whose queries read that same
 * instant. Before any refresh the counts and the lists share `momento_` as their only state, so
 * all of them describe the same moment. The first refresh happens when the window is first shown,
 * and the timer repeats it every `kIntervalo` milliseconds after that.
 */
#include "attendance/AsistenciaDelDia.h"

#include "attendance/ListaConHerramientas.h"
#include "db/Consulta.h"
#include "ui/ContextoDeVentana.h"
#include "ui/Formatos.h"
#include "ui/Mensaje.h"
#include "ui/RejillaDeDatos.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Both arrays are indexed in the same order as `etiquetas_` and as the `valores` array in
// Generales. Reordering one without the others would put a count under the wrong title.
const char* const kTitulosDeCuentas[] = {"Por asistir", "Ya llegaron", "No han llegado", "Ya no llegaron"};
const char* const kNombresDeCuentas[] = {"lblPorAsistir", "lblYaLlegaron", "lblNoHanLlegado", "lblYaNoLlegaron"};

// One tab of the board: which group it lists, the tab text, the title used by prints and exports,
// and the widget's object name.
struct ListaDelDia {
    GrupoDelDia grupo;
    const char* pestana;
    const char* titulo;  // of prints and exports
    const char* nombre;
};
// Each list is stored in `listas_` at the slot given by its GrupoDelDia value, so that value must
// fall in 0..2 for the three-slot array.
const ListaDelDia kListas[] = {
    {GrupoDelDia::YaLlegaron, "Ya llegaron", "Empleados que ya llegaron ", "tsYaLlegaron"},
    {GrupoDelDia::NoHanLlegado, "No han llegado", "Empleados que no han llegado ", "tsNoHanLlegado"},
    {GrupoDelDia::YaNoLlegaron, "Ya no llegaron", "Empleados que ya no llegaron ", "tsYaNoLlegaron"},
};

} // namespace

TfrmAsistenciaDelDia::TfrmAsistenciaDelDia(ContextoDeVentana& ctx, QWidget* padre) : QWidget(padre), ctx_(ctx)
{
    setObjectName(QStringLiteral("TfrmAsistenciaDelDia"));
    // The default clock is the server's time, not the local machine's, so every client counts
    // against the same now.
    ahora = [this] { return ctx_.FechaServidor(); };
    auto* capa = new QVBoxLayout(this);

    auto* cuentas = new QGroupBox(QStringLiteral("Asistencia del Día"), this);
    auto* rejilla = new QGridLayout(cuentas);
    QFont grande = font();
    // The count numbers use twice the window's point size, in bold.
    grande.setPointSize(grande.pointSize() * 2);
    grande.setBold(true);
    for (int i = 0; i < 4; ++i) {
        auto* titulo = new QLabel(QString::fromUtf8(kTitulosDeCuentas[i]), cuentas);
        titulo->setAlignment(Qt::AlignCenter);
        auto* n = new QLabel(QStringLiteral("0"), cuentas);
        n->setObjectName(QString::fromLatin1(kNombresDeCuentas[i]));
        n->setAlignment(Qt::AlignCenter);
        n->setFont(grande);
        n->setFrameShape(QFrame::StyledPanel);
        n->setMinimumWidth(120);
        rejilla->addWidget(titulo, 0, i);
        rejilla->addWidget(n, 1, i);
        etiquetas_[static_cast<size_t>(i)] = n;
    }
    lblHora_ = new QLabel(cuentas);
    lblHora_->setObjectName(QStringLiteral("lblHora"));
    lblHora_->setAlignment(Qt::AlignRight);
    rejilla->addWidget(lblHora_, 2, 0, 1, 4);
    capa->addWidget(cuentas);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("pcListas"));
    for (const ListaDelDia& l : kListas) {
        auto* lista = new TListaConHerramientas(ctx_, QString::fromUtf8(l.titulo), tabs_);
        lista->setObjectName(QString::fromLatin1(l.nombre));
        const GrupoDelDia grupo = l.grupo;
        // The source lambda reads `momento_` each time the list reloads, so a list reloads against
        // whatever instant Actualiza set last.
        lista->setFuente([this, grupo](const ClausulaDeOrden& orden) {
            return ConsultaDelDia(grupo, ctx_.sesion(), momento_, orden);
        });
        // Column 1 is titled, column 2 is shown as hours and minutes, and column 0 gets a count
        // summary as the list's total.
        lista->alCargar = [](TRejillaDeDatos& r) {
            r.modelo()->setTitulo(1, QStringLiteral("Nombre"));
            r.modelo()->setFormato(2, QStringLiteral("HH:mm"));
            r.agregaResumen(0, TipoResumen::Cuenta);
        };
        listas_[static_cast<size_t>(l.grupo)] = lista;
        tabs_->addTab(lista, QString::fromUtf8(l.pestana));
    }
    capa->addWidget(tabs_, 1);

    // The timer is only configured here; showEvent starts it, so a window that is never shown
    // never queries.
    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("Timer"));
    timer_->setInterval(kIntervalo);
    connect(timer_, &QTimer::timeout, this, &TfrmAsistenciaDelDia::TimerTimer);
}

void TfrmAsistenciaDelDia::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // The first reading when the window opens, then one a minute.
    if (!timer_->isActive()) {
        // Actualiza runs before the timer starts, so the labels are filled at once rather than a
        // minute later.
        Actualiza();
        timer_->start();
    }
}

TfrmAsistenciaDelDia::~TfrmAsistenciaDelDia() = default;

void TfrmAsistenciaDelDia::Actualiza()
{
    // `momento_` must be set before Generales and the lists run, because both read it.
    momento_ = ahora();
    lblHora_->setText(formatoFecha(momento_.date()) + QStringLiteral(" ") + formatoHora(momento_.time()));
    Generales();
    YaLlegaron();
    NoHanLlegado();
    NoLlegaron();
}

void TfrmAsistenciaDelDia::Generales()
{
    // On a database error the counts fall back to zero and an error message is shown. The labels
    // are still written, so they never keep the previous minute's numbers.
    try {
        Transaccion tr(ctx_.conexion(), ModoTransaccion::SoloLectura);
        cuentas_ = ::Generales(tr, ctx_.sesion(), momento_);
    } catch (const ErrorBD& e) {
        cuentas_ = {};
        Mensaje(TipoMensaje::Error, QStringLiteral("Error: ") + e.mensaje(), {QStringLiteral("Aceptar")}, this);
    }
    // The order here matches kTitulosDeCuentas and the label indexes 0..3.
    const int valores[] = {cuentas_.porAsistir, cuentas_.yaLlegaron, cuentas_.noHanLlegado, cuentas_.yaNoLlegaron};
    for (size_t i = 0; i < 4; ++i)
        etiquetas_[i]->setText(QString::number(valores[i]));
}

void TfrmAsistenciaDelDia::YaLlegaron() { lista(GrupoDelDia::YaLlegaron)->Actualiza(); }
void TfrmAsistenciaDelDia::NoHanLlegado() { lista(GrupoDelDia::NoHanLlegado)->Actualiza(); }
void TfrmAsistenciaDelDia::NoLlegaron() { lista(GrupoDelDia::YaNoLlegaron)->Actualiza(); }
