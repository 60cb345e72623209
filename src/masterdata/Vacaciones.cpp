/*
 * Implements the vacation calendar window: a grid model of day cells spanning two consecutive
 * years, the database reads and writes behind it, and the catalogue window that shows it.
 * RejillaDeVacaciones keeps each cell's date, state and tooltip. rehace rebuilds it in a fixed
 * order (Nuevo, then holidays, then stored vacation dates), and pinta and ActualizaFechas copy it
 * into the two tables. Marking and unmarking only change the model, which the catalogue core's
 * save hook writes for both displayed years and optionally applies to the employees using the
 * calendar.
 */
#include "masterdata/Vacaciones.h"

#include "db/ErrorBD.h"
#include "ui/Formatos.h"
#include "ui/Mensaje.h"
#include "ui/RejillaDeDatos.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QString kAceptar = QStringLiteral("Aceptar");
// Indexed by (fila - 1) % 12, so the rows of both years share the same month names.
const char* const kMeses[] = {"Ene", "Feb", "Mar", "Abr", "May", "Jun", "Jul", "Ago", "Sep", "Oct", "Nov", "Dic"};

bool esFinDeSemana(const QDate& d)
{
    // Qt numbers weekdays 1 (Monday) to 7 (Sunday), so 6 and 7 are Saturday and Sunday.
    return d.dayOfWeek() >= 6;
}

} // namespace

// --- RejillaDeVacaciones ---------------------------------------------------

void RejillaDeVacaciones::Nuevo(int anio)
{
    // Every cell is reset. Row 0 and column 0 are headers and stay as empty cells. Row f is month
    // (f - 1) % 12 + 1 of year anio + (f - 1) / 12, and column c is day c; for example, with anio
    // 2025 row 14 is February 2026.
    anio_ = anio;
    const QLocale espanol(QLocale::Spanish, QLocale::Mexico);
    for (int f = 0; f < kFilas; ++f) {
        for (int c = 0; c < kColumnas; ++c) {
            Celda& celda = celdas_[f][c];
            celda = Celda{};
            if (f == 0 || c == 0)
                continue;
            const int a = anio + (f - 1) / 12;
            const int mes = (f - 1) % 12 + 1;
            // Days a month lacks, such as 30 February, give an invalid QDate, and that cell stays
            // Vacio.
            const QDate d(a, mes, c);
            if (!d.isValid())
                continue;
            celda.fecha = d;
            celda.estado = esFinDeSemana(d) ? EstadoDeDia::FinDeSemana : EstadoDeDia::Laborable;
            // Tooltip is the Spanish weekday name; MarcaFestivos replaces it with the holiday's
            // description.
            celda.pista = espanol.toString(d, QStringLiteral("dddd"));
        }
    }
}

QString RejillaDeVacaciones::texto(int fila, int columna) const
{
    // Corner shows both years in two digits: 2025 gives "25-26", and 2099 gives "99-00".
    if (fila == 0 && columna == 0)
        return QStringLiteral("%1-%2").arg(anio_ % 100, 2, 10, QLatin1Char('0')).arg((anio_ + 1) % 100, 2, 10, QLatin1Char('0'));
    if (fila == 0)
        return QString::number(columna);
    if (columna == 0)
        return QString::fromLatin1(kMeses[(fila - 1) % 12]);
    return {};
}

QColor RejillaDeVacaciones::colorDeEncabezado(int fila) const
{
    if (fila == 0)
        return QColor(QStringLiteral("gainsboro"));
    // Rows up to 12 belong to the first year, so each year's month headers get their own colour.
    return fila <= 12 ? QColor(QStringLiteral("lightsteelblue")) : QColor(QStringLiteral("wheat"));
}

QDate RejillaDeVacaciones::fecha(int fila, int columna) const
{
    // Out-of-range cells read as invalid date, Vacio and empty tooltip rather than touching
    // celdas_.
    if (fila < 0 || fila >= kFilas || columna < 0 || columna >= kColumnas)
        return {};
    return celdas_[fila][columna].fecha;
}

EstadoDeDia RejillaDeVacaciones::estado(int fila, int columna) const
{
    if (fila < 0 || fila >= kFilas || columna < 0 || columna >= kColumnas)
        return EstadoDeDia::Vacio;
    return celdas_[fila][columna].estado;
}

QString RejillaDeVacaciones::pista(int fila, int columna) const
{
    if (fila < 0 || fila >= kFilas || columna < 0 || columna >= kColumnas)
        return {};
    return celdas_[fila][columna].pista;
}

QColor RejillaDeVacaciones::colorDe(EstadoDeDia estado)
{
    switch (estado) {
    case EstadoDeDia::Laborable:
        return QColor(QStringLiteral("silver"));
    case EstadoDeDia::FinDeSemana:
        return QColor(QStringLiteral("gray"));
    case EstadoDeDia::Vacacion:
        return QColor(QStringLiteral("lime"));
    case EstadoDeDia::VacacionFinDeSemana:
        return QColor(QStringLiteral("teal"));
    case EstadoDeDia::Festivo:
        return QColor(QStringLiteral("red"));
    case EstadoDeDia::FestivoSiguiente:
        return QColor(QStringLiteral("green"));
    case EstadoDeDia::Vacio:
        break;
    }
    // Vacio, and any other value, yields an invalid QColor.
    return {};
}

std::optional<std::pair<int, int>> RejillaDeVacaciones::celda(const QDate& fecha) const
{
    // Inverse of the mapping in Nuevo: with anio 2025, 15 March 2026 gives (12 + 3, 15) = (15,
    // 15). Dates outside the two years give nullopt.
    if (!fecha.isValid() || fecha.year() < anio_ || fecha.year() > anio_ + 1)
        return std::nullopt;
    return std::make_pair((fecha.year() - anio_) * 12 + fecha.month(), fecha.day());
}

void RejillaDeVacaciones::MarcaFestivos(const std::vector<Festivo>& festivos)
{
    for (const Festivo& f : festivos) {
        const auto c = celda(f.fecha);
        if (!c)
            continue;
        Celda& x = celdas_[c->first][c->second];
        // A holiday replaces whatever state the day had, weekends included, with a separate state
        // for the second year. Since Marcar only changes working and weekend days, holidays can
        // never become vacation days.
        x.estado = c->first <= 12 ? EstadoDeDia::Festivo : EstadoDeDia::FestivoSiguiente;
        x.pista = f.descripcion;
    }
}

void RejillaDeVacaciones::MarcaVacacion(const QDate& fecha)
{
    // Goes through Marcar for a single cell, so a stored date that falls on a holiday or outside
    // the two years is silently not marked.
    if (const auto c = celda(fecha))
        Marcar(c->first, c->second, c->first, c->second);
}

template <typename F>
void RejillaDeVacaciones::recorre(int fila1, int columna1, int fila2, int columna2, F cambia)
{
    // Corners may come in either order and are clamped to rows and columns from 1, so the headers
    // are never changed; for example, (0, 5, 3, 2) covers rows 1 to 3 and columns 2 to 5.
    const int f1 = std::max(1, std::min(fila1, fila2));
    const int f2 = std::min(kFilas - 1, std::max(fila1, fila2));
    const int c1 = std::max(1, std::min(columna1, columna2));
    const int c2 = std::min(kColumnas - 1, std::max(columna1, columna2));
    for (int f = f1; f <= f2; ++f)
        for (int c = c1; c <= c2; ++c)
            cambia(celdas_[f][c].estado);
}

void RejillaDeVacaciones::Marcar(int fila1, int columna1, int fila2, int columna2)
{
    // Holidays and empty cells stay as they are.
    recorre(fila1, columna1, fila2, columna2, [](EstadoDeDia& e) {
        // Keeping weekend vacations as a separate state lets Desmarcar restore the exact earlier
        // state.
        if (e == EstadoDeDia::Laborable)
            e = EstadoDeDia::Vacacion;
        else if (e == EstadoDeDia::FinDeSemana)
            e = EstadoDeDia::VacacionFinDeSemana;
    });
}

void RejillaDeVacaciones::Desmarcar(int fila1, int columna1, int fila2, int columna2)
{
    // Exact inverse of Marcar; holidays and other states are left alone.
    recorre(fila1, columna1, fila2, columna2, [](EstadoDeDia& e) {
        if (e == EstadoDeDia::Vacacion)
            e = EstadoDeDia::Laborable;
        else if (e == EstadoDeDia::VacacionFinDeSemana)
            e = EstadoDeDia::FinDeSemana;
    });
}

std::vector<QDate> RejillaDeVacaciones::Fechas() const
{
    std::vector<QDate> r;
    // Rows run through the months in order and columns through the days, so the dates come out
    // sorted.
    for (int f = 1; f < kFilas; ++f)
        for (int c = 1; c < kColumnas; ++c) {
            const EstadoDeDia e = celdas_[f][c].estado;
            if (e == EstadoDeDia::Vacacion || e == EstadoDeDia::VacacionFinDeSemana)
                r.push_back(celdas_[f][c].fecha);
        }
    return r;
}

// --- Reads and writes ------------------------------------------------------

std::vector<QDate> FechasDeVacaciones(Transaccion& tr, int clave, int anio)
{
    // Reads both years anio and anio + 1, the span the grid shows.
    Consulta q(tr, QStringLiteral("Select * From VacacionesDetalle Where Extract(Year from Fecha) Between :YearINI and "
                                  ":YearFIN and ClaveVacaciones=:ClaveVacaciones Order By Fecha "));
    q.param(QStringLiteral("YearINI"), anio).param(QStringLiteral("YearFIN"), anio + 1).param(QStringLiteral("ClaveVacaciones"), clave);
    std::vector<QDate> r;
    for (const Fila& f : q.filas())
        r.push_back(f[QStringLiteral("Fecha")].toDate());
    return r;
}

std::vector<Festivo> TodosLosFestivos(Transaccion& tr)
{
    Consulta q(tr, QStringLiteral("Select * From Festivos Order By Fecha "));
    std::vector<Festivo> r;
    for (const Fila& f : q.filas())
        r.push_back({f[QStringLiteral("Fecha")].toDate(), f[QStringLiteral("DescripcionFestivo")].toString()});
    return r;
}

void GuardaFechasDeVacaciones(Transaccion& tr, int clave, int anio, const std::vector<QDate>& fechas)
{
    // All three statements run in the caller's transaction: stamp the master row, delete the
    // details for the two years, then insert the current set. Details in other years survive, and
    // an empty fechas just clears the span.
    Consulta sello(tr, QStringLiteral("Update VacacionesMaestro Set Fecha='Now' Where ClaveVacaciones=:ClaveVacaciones "));
    sello.param(QStringLiteral("ClaveVacaciones"), clave);
    sello.ejecuta();
    Consulta borra(tr, QStringLiteral("Delete From VacacionesDetalle Where Extract(Year from Fecha) Between :YearINI and "
                                      ":YearFIN and ClaveVacaciones=:ClaveVacaciones "));
    borra.param(QStringLiteral("YearINI"), anio).param(QStringLiteral("YearFIN"), anio + 1).param(QStringLiteral("ClaveVacaciones"), clave);
    borra.ejecuta();
    Consulta agrega(tr, QStringLiteral("Insert Into VacacionesDetalle (ClaveVacaciones, Fecha) Values (:ClaveVacaciones, :Fecha)"));
    for (const QDate& d : fechas) {
        // The same statement is reused, with both parameters bound again for each date.
        agrega.param(QStringLiteral("ClaveVacaciones"), clave).param(QStringLiteral("Fecha"), d);
        agrega.ejecuta();
    }
}

// --- Member ----------------------------------------------------------------

namespace {

MiembroDeCatalogo hazVacaciones()
{
    MiembroDeCatalogo m;
    m.ventana = QStringLiteral("TfrmVacaciones");
    m.entidad = QStringLiteral("Vacaciones");
    m.tabla = QStringLiteral("VacacionesMaestro");
    m.columnaClave = QStringLiteral("ClaveVacaciones");
    m.claveCorta = false;
    m.etiquetaClave = QStringLiteral("Clave *");
    m.descripcion = {QStringLiteral("DescripcionVacaciones"), QStringLiteral("edDescripcionVacaciones"),
                     QStringLiteral("Descripción *")};
    m.seleccion = MiembroDeSeleccion::Vacaciones;
    m.modoDeSeleccion = QStringLiteral("ModificarVacaciones");
    m.botonDeSeleccion = QStringLiteral("sbSeleccionaVacaciones");
    m.pistaDeSeleccion = QStringLiteral("Seleccionar un Calendario de Vacaciones del Cátalogo (Ctrl+B)");
    m.faltaDescripcion = QStringLiteral("Falta la descripción");
    m.claveDuplicada = QStringLiteral(" ya esta asignada a otro Calendario de Vacaciones");
    m.suprimido = kVacacionesSuprimido;
    m.prefijoBitacora = QStringLiteral("Calendario de Vacaciones. ");
    m.tema = QStringLiteral("Calendario de Vacaciones");
    // Loads only the description. It returns false when the key has no row, or after showing the
    // database error.
    m.trae = [](ContextoDeVentana& ctx, int clave, Registro& r) {
        try {
            Transaccion tr(ctx.conexion(), ModoTransaccion::SoloLectura);
            Consulta q(tr, QStringLiteral("Select * From VacacionesMaestro Where ClaveVacaciones=:ClaveVacaciones "));
            q.param(QStringLiteral("ClaveVacaciones"), clave);
            if (auto f = q.primera()) {
                r.insert(QStringLiteral("DescripcionVacaciones"), (*f)[QStringLiteral("DescripcionVacaciones")]);
                return true;
            }
        } catch (const ErrorBD& e) {
            Mensaje(TipoMensaje::Error, QStringLiteral("Error: ") + e.mensaje(), {kAceptar}, ctx.ventanaPrincipal());
        }
        return false;
    };
    // A missing key keeps what was typed; the window says so itself.
    m.siNoExiste = SiNoExiste::VaciaEtiqueta;
    return m;
}

} // namespace

const MiembroDeCatalogo& miembroVacaciones()
{
    // Built once on the first call; every window shares the same member.
    static const MiembroDeCatalogo m = hazVacaciones();
    return m;
}

// --- TfrmVacaciones --------------------------------------------------------

TfrmVacaciones::TfrmVacaciones(ContextoDeVentana& ctx, QWidget* padre) : TfrmCatalogo(ctx, miembroVacaciones(), padre)
{
    construye();

    // Clearing resets the progress bar and shows a calendar with holidays only.
    nucleo().alLimpiar = [this] {
        pbAvance_->setValue(0);
        rehace(false);
    };
    // Runs inside the save transaction. It first writes the dates of the two displayed years,
    // then, when the check box is on, applies the calendar from the server's date to every
    // employee that uses it, reporting progress.
    nucleo().escribeDependientes = [this](Transaccion& tr, int clave) {
        GuardaFechasDeVacaciones(tr, clave, rejilla_.anio(), rejilla_.Fechas());
        if (!cbAplicar_->isChecked())
            return;
        const QDate hoy = ctx_.FechaServidor().date();
        Reancla(tr, hoy, EmpleadosAReanclar::deVacaciones(clave), [this](int hechos, int total) {
            // At least 1, so a zero total still leaves the bar a valid range.
            pbAvance_->setMaximum(std::max(1, total));
            pbAvance_->setValue(hechos);
        });
    };
    nucleo().suprimeDependientes = [](Transaccion& tr, int clave) {
        // Unlike the save hook, deletion removes detail rows of every year.
        Consulta q(tr, QStringLiteral("Delete From VacacionesDetalle Where ClaveVacaciones=:ClaveVacaciones "));
        q.param(QStringLiteral("ClaveVacaciones"), clave);
        q.ejecuta();
    };
    Nuevo();
}

void TfrmVacaciones::construye()
{
    // The calendar's own dates take the place of the catalogue's list.
    lista()->hide();

    auto* controles = new QHBoxLayout;
    controles->addWidget(new QLabel(QStringLiteral("Año"), this));
    seAnio_ = new QSpinBox(this);
    seAnio_->setObjectName(QStringLiteral("seAnio"));
    seAnio_->setRange(1958, 2200);
    // The first year shown is the server's current year.
    seAnio_->setValue(ctx_.FechaServidor().date().year());
    controles->addWidget(seAnio_);
    btnMarcar_ = new QPushButton(QStringLiteral("Agregar los días seleccionados"), this);
    btnMarcar_->setObjectName(QStringLiteral("btnMarcar"));
    connect(btnMarcar_, &QPushButton::clicked, this, &TfrmVacaciones::btnMarcarClick);
    controles->addWidget(btnMarcar_);
    btnDesmarcar_ = new QPushButton(QStringLiteral("Quitar los días seleccionados"), this);
    btnDesmarcar_->setObjectName(QStringLiteral("btnDesmarcar"));
    connect(btnDesmarcar_, &QPushButton::clicked, this, &TfrmVacaciones::btnDesmarcarClick);
    controles->addWidget(btnDesmarcar_);
    controles->addSpacing(12);
    cbAplicar_ = new QCheckBox(kAplicarATodosLosEmpleados, this);
    cbAplicar_->setObjectName(QStringLiteral("cbAplicarCambiosAEmpleados"));
    cbAplicar_->setToolTip(QStringLiteral("Aplica los cambios a todos los empleados que tengan asignado este calendario"));
    // On by default, so saves apply to employees unless the person unchecks it.
    cbAplicar_->setChecked(true);
    controles->addWidget(cbAplicar_);
    controles->addStretch();

    sgCalendario_ = new QTableWidget(RejillaDeVacaciones::kFilas, RejillaDeVacaciones::kColumnas, this);
    sgCalendario_->setObjectName(QStringLiteral("sgCalendario"));
    sgCalendario_->horizontalHeader()->hide();
    sgCalendario_->verticalHeader()->hide();
    sgCalendario_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // One rectangle per selection, which marca turns into Marcar or Desmarcar calls.
    sgCalendario_->setSelectionMode(QAbstractItemView::ContiguousSelection);
    sgCalendario_->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    sgCalendario_->verticalHeader()->setMinimumSectionSize(14);
    sgCalendario_->horizontalHeader()->setMinimumSectionSize(16);
    sgCalendario_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    sgCalendario_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    sgCalendario_->setColumnWidth(0, 44);
    sgCalendario_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sgCalendario_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Minimum width is the 44-pixel month column plus 31 day columns of 17 pixels, that is 571,
    // with at least 16 pixels per row.
    sgCalendario_->setMinimumSize(44 + 31 * 17, RejillaDeVacaciones::kFilas * 16);
    QFont chica = sgCalendario_->font();
    // Only point-sized fonts are shrunk; a pixel-sized font reports a point size of -1.
    if (chica.pointSizeF() > 0) {
        chica.setPointSizeF(chica.pointSizeF() * 0.85);
        sgCalendario_->setFont(chica);
    }

    sgFechas_ = new QTableWidget(0, 2, this);
    sgFechas_->setObjectName(QStringLiteral("sgFechas"));
    sgFechas_->verticalHeader()->hide();
    sgFechas_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgFechas_->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgFechas_->verticalHeader()->setDefaultSectionSize(20);
    sgFechas_->setColumnWidth(0, 36);
    sgFechas_->horizontalHeader()->setStretchLastSection(true);
    // Wide enough for the longest long date ("miércoles, 30 de septiembre de 2026").
    sgFechas_->setMinimumWidth(310);
    sgFechas_->setMaximumWidth(340);

    // Legend.
    auto* leyenda = new QGridLayout;
    // Colours come from colorDe, so the legend matches the grid.
    const std::pair<const char*, EstadoDeDia> colores[] = {{"Días festivos", EstadoDeDia::Festivo},
                                                           {"Sabados y Domingos", EstadoDeDia::FinDeSemana},
                                                           {"Laborables", EstadoDeDia::Laborable},
                                                           {"Vacaciones", EstadoDeDia::Vacacion}};
    int r = 0;
    for (const auto& [texto, estado] : colores) {
        auto* muestra = new QLabel(this);
        muestra->setFixedSize(16, 16);
        muestra->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid black;")
                                   .arg(RejillaDeVacaciones::colorDe(estado).name()));
        leyenda->addWidget(muestra, r, 0);
        leyenda->addWidget(new QLabel(QString::fromUtf8(texto), this), r, 1);
        ++r;
    }
    leyenda->setColumnStretch(1, 1);

    auto* derecha = new QVBoxLayout;
    derecha->addWidget(sgFechas_, 1);
    derecha->addLayout(leyenda);

    auto* cuerpo = new QHBoxLayout;
    cuerpo->addWidget(sgCalendario_, 1);
    cuerpo->addLayout(derecha);

    pbAvance_ = new QProgressBar(this);
    pbAvance_->setObjectName(QStringLiteral("pbAvance"));
    pbAvance_->setRange(0, 1);
    pbAvance_->setValue(0);
    pbAvance_->setMaximumHeight(14);
    pbAvance_->setTextVisible(false);

    QVBoxLayout* panel = panelInferior();
    panel->insertLayout(0, controles);
    panel->insertLayout(1, cuerpo, 1);
    panel->insertWidget(2, pbAvance_);

    // Connected last, so setting the initial year above does not call CambiaAnio before the tables
    // exist.
    connect(seAnio_, &QSpinBox::valueChanged, this, &TfrmVacaciones::CambiaAnio);
}

void TfrmVacaciones::leeControles()
{
    TfrmCatalogo::leeControles();
    // A new calendar without a key takes the next free one.
    if (nucleo().agregando && nucleo().claveEditada == 0)
        nucleo().claveEditada = UltimaClave();
}

void TfrmVacaciones::rehace(bool conFechas)
{
    // The order matters: holidays go in before the stored dates, so those dates cannot override
    // them. An empty or non-numeric key label reads as 0, and then no stored dates are loaded. On
    // a database error the message is shown and the grid is still painted.
    rejilla_.Nuevo(seAnio_->value());
    try {
        Transaccion tr(ctx_.conexion(), ModoTransaccion::SoloLectura);
        rejilla_.MarcaFestivos(TodosLosFestivos(tr));
        const int clave = lblClave()->text().toInt();
        if (conFechas && clave != 0) {
            for (const QDate& d : FechasDeVacaciones(tr, clave, rejilla_.anio()))
                rejilla_.MarcaVacacion(d);
        }
    } catch (const ErrorBD& e) {
        Mensaje(TipoMensaje::Error, QStringLiteral("Error: ") + e.mensaje(), {kAceptar}, ctx_.ventanaPrincipal());
    }
    pinta();
    ActualizaFechas();
}

void TfrmVacaciones::pinta()
{
    // Every item is recreated on each paint, and the selection is dropped so an old range is not
    // marked again.
    sgCalendario_->clearSelection();
    for (int f = 0; f < RejillaDeVacaciones::kFilas; ++f) {
        for (int c = 0; c < RejillaDeVacaciones::kColumnas; ++c) {
            auto* it = new QTableWidgetItem(rejilla_.texto(f, c));
            it->setTextAlignment(Qt::AlignCenter);
            if (f == 0 || c == 0) {
                // Header cells are enabled but not selectable, and days a month lacks get no
                // flags, so a selection can only cover real days.
                it->setFlags(Qt::ItemIsEnabled);
                it->setBackground(rejilla_.colorDeEncabezado(f));
            } else if (rejilla_.estado(f, c) == EstadoDeDia::Vacio) {
                it->setFlags(Qt::NoItemFlags);
            } else {
                it->setBackground(rejilla_.color(f, c));
                it->setToolTip(rejilla_.pista(f, c));
                // The cell's date is kept in UserRole.
                it->setData(Qt::UserRole, rejilla_.fecha(f, c));
            }
            sgCalendario_->setItem(f, c, it);
        }
    }
}

void TfrmVacaciones::ActualizaFechas()
{
    // The first column's header shows the count, and each row is numbered from 1, with the long
    // date as text and the date itself in UserRole.
    const std::vector<QDate> fechas = rejilla_.Fechas();
    const int n = static_cast<int>(fechas.size());
    sgFechas_->clearContents();
    sgFechas_->setRowCount(n);
    sgFechas_->setHorizontalHeaderLabels({QString::number(n), QStringLiteral("Fechas")});
    for (int i = 0; i < n; ++i) {
        auto* numero = new QTableWidgetItem(QString::number(i + 1));
        numero->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        sgFechas_->setItem(i, 0, numero);
        auto* fecha = new QTableWidgetItem(fechaLarga(fechas[static_cast<size_t>(i)]));
        fecha->setData(Qt::UserRole, fechas[static_cast<size_t>(i)]);
        sgFechas_->setItem(i, 1, fecha);
    }
}

void TfrmVacaciones::marca(bool marcar)
{
    for (const QTableWidgetSelectionRange& r : sgCalendario_->selectedRanges()) {
        if (marcar)
            rejilla_.Marcar(r.topRow(), r.leftColumn(), r.bottomRow(), r.rightColumn());
        else
            rejilla_.Desmarcar(r.topRow(), r.leftColumn(), r.bottomRow(), r.rightColumn());
    }
    pinta();
    ActualizaFechas();
}

void TfrmVacaciones::btnMarcarClick()
{
    marca(true);
}

void TfrmVacaciones::btnDesmarcarClick()
{
    marca(false);
}

void TfrmVacaciones::CambiaAnio()
{
    // Unsaved marks go: a loaded calendar is read again for the new years.
    rehace(!lblClave()->text().isEmpty());
}

void TfrmVacaciones::Trae(int clave)
{
    // With SiNoExiste::VaciaEtiqueta, an unknown key leaves the key label empty. That is how the
    // missing key is detected here, and rehace then loads no stored dates.
    TfrmCatalogo::Trae(clave);
    if (lblClave()->text().isEmpty()) {
        Mensaje(TipoMensaje::Informacion, QStringLiteral("La clave %1 no ha sido registrada").arg(clave), {kAceptar},
                ctx_.ventanaPrincipal());
        pbAvance_->setValue(0);
    }
    rehace(true);
}

void TfrmVacaciones::Entrega(const Fila& fila)
{
    // A pick from the selection dialog loads the chosen calendar by its key.
    Trae(fila[QStringLiteral("ClaveVacaciones")].toInt());
}
