/*
 * Builds yearly attendance statistics: a count of absences or late arrivals, or a sum of worked,
 * late or overtime minutes, grouped by month, fortnight or week for the whole company or one
 * department, position or branch. LeeEstadistica assembles the SQL from the filter and reads
 * (period, value) pairs, plus paid incidents for the counts, inside one read-only transaction.
 * TabulaEstadistica turns those pairs into one labelled row per period and a total row. The window
 * gathers the filter, runs both, fills the table and the bar chart, and offers copying, saving,
 * printing and a 3D and axes look from the chart's context menu.
 */
#include "app/Estadisticas.h"

#include "db/Consulta.h"
#include "ui/ContextoDeVentana.h"
#include "ui/DialogoArchivo.h"
#include "ui/Formatos.h"
#include "ui/GraficaDeBarras.h"
#include "ui/Mensaje.h"
#include "ui/Seleccion.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtCharts/QAbstractAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>

#include <algorithm>

namespace {

// Month abbreviations in calendar order; a month's label sits at index month minus one, matching
// the 1-based periods from expresionDePeriodo.
const char* const kMeses[] = {"Ene", "Feb", "Mar", "Abr", "May", "Jun", "Jul", "Ago", "Sep", "Oct", "Nov", "Dic"};

// Counts are shown as whole numbers with an incidents column; the other measures are minute sums
// shown as hours.
bool esConteo(MedidaDeEstadistica m)
{
    return m == MedidaDeEstadistica::Faltas || m == MedidaDeEstadistica::Retardos;
}

// "###,###,###", except that zero reads "0".
QString conteo(qint64 n)
{
    return formatoNumero(static_cast<double>(n), 0);
}

// The 1-based period of a row's date column, as the database computes it.
QString expresionDePeriodo(PeriodoDeEstadistica p, const QString& columna)
{
    switch (p) {
    case PeriodoDeEstadistica::Mensual: return QStringLiteral("Extract(Month From %1)").arg(columna);
    case PeriodoDeEstadistica::Quincenal:
        // Two periods per month, the first through day 15: for 20 March, (3 - 1) * 2 + 2 = 6,
        // which is "2a de Mar" in EtiquetasDePeriodo.
        return QStringLiteral("(Extract(Month From %1) - 1) * 2 + IIf(Extract(Day From %1) <= 15, 1, 2)").arg(columna);
    // Weeks are numbered by the database's Extract(Week); EtiquetasDePeriodo gives 54 slots and
    // TabulaEstadistica drops any number outside them.
    case PeriodoDeEstadistica::Semanal: return QStringLiteral("Extract(Week From %1)").arg(columna);
    }
    return {};
}

// The join that limits the rows to the scope's employees (the column comes
// from this list, never from the user).
QString joinDeAlcance(AlcanceDeEstadistica a, const QString& tabla)
{
    QString columna;
    switch (a) {
    case AlcanceDeEstadistica::General: return {};
    case AlcanceDeEstadistica::Departamento: columna = QStringLiteral("ClaveDepartamento"); break;
    case AlcanceDeEstadistica::Puesto: columna = QStringLiteral("ClavePuesto"); break;
    case AlcanceDeEstadistica::Sucursal: columna = QStringLiteral("ClaveSucursal"); break;
    }
    // Only this join introduces :Clave, which is why leeGrupos binds Clave only when the scope is
    // not General.
    return QStringLiteral(" Join Empleados E On E.ClaveEmpleado = %1.ClaveEmpleado And E.%2 = :Clave ")
        .arg(tabla, columna);
}

std::vector<ValorDePeriodo> leeGrupos(Transaccion& tr, const QString& sql, const FiltroDeEstadistica& f, bool fechas)
{
    Consulta q(tr, sql);
    const QDate desde(f.anio, 1, 1);
    // For the current year the upper bound is today rather than next 1 January; the queries
    // compare with <, so the bound is exclusive.
    const QDate hasta = std::min(QDate(f.anio + 1, 1, 1), f.hoy);
    // The Incidencias query compares plain dates and the Asistencia queries compare instants, so
    // fechas picks the form the bounds take.
    if (fechas) {
        q.param(QStringLiteral("Desde"), desde).param(QStringLiteral("Hasta"), hasta);
    } else {
        q.param(QStringLiteral("Desde"), instante(desde)).param(QStringLiteral("Hasta"), instante(hasta));
    }
    if (f.alcance != AlcanceDeEstadistica::General)
        q.param(QStringLiteral("Clave"), f.clave);
    std::vector<ValorDePeriodo> r;
    for (const Fila& fila : q.filas())
        r.push_back({fila[0].toInt(), fila[1].isNull() ? 0 : fila[1].toLongLong()});
    return r;
}

} // namespace

const QStringList& MedidasDeEstadistica()
{
    // This order is the combo box's, whose index Ejecutar casts straight to MedidaDeEstadistica,
    // and the order of the titles in TituloDeEstadistica; the three must stay aligned.
    static const QStringList l = {QStringLiteral("Faltas o Ausentismo"), QStringLiteral("Número de Retardos"),
                                  QStringLiteral("Horas de labor"), QStringLiteral("Tiempo acumulado en Retados"),
                                  QStringLiteral("TiempoExtra")};
    return l;
}

const QStringList& PeriodosDeEstadistica()
{
    // Same rule: the combo index is cast to PeriodoDeEstadistica.
    static const QStringList l = {QStringLiteral("Mensual"), QStringLiteral("Quincenal"), QStringLiteral("Semanal")};
    return l;
}

QStringList EtiquetasDePeriodo(PeriodoDeEstadistica p)
{
    QStringList r;
    switch (p) {
    case PeriodoDeEstadistica::Mensual:
        for (const char* m : kMeses)
            r << QString::fromLatin1(m);
        break;
    case PeriodoDeEstadistica::Quincenal:
        // Two labels per month, first and second fortnight, 24 in all.
        for (const char* m : kMeses)
            r << QStringLiteral("1a de ") + QString::fromLatin1(m) << QStringLiteral("2a de ") + QString::fromLatin1(m);
        break;
    case PeriodoDeEstadistica::Semanal:
        for (int i = 1; i <= 54; ++i)
            r << QString::number(i);
        break;
    }
    return r;
}

QString EncabezadoDePeriodo(PeriodoDeEstadistica p)
{
    switch (p) {
    case PeriodoDeEstadistica::Mensual: return QStringLiteral("Mes");
    case PeriodoDeEstadistica::Quincenal: return QStringLiteral("Quincena");
    case PeriodoDeEstadistica::Semanal: return QStringLiteral("Semana");
    }
    return {};
}

QString TituloDeEstadistica(MedidaDeEstadistica m, PeriodoDeEstadistica p)
{
    static const char* const medidas[] = {"Faltas ", "Número de retardos ", "Horas de labor ",
                                          "Tiempo acumulado en retados ", "Tiempo extra "};
    static const char* const periodos[] = {" (Mensual) ", " (Quincenal) ", " (Semanal) "};
    // Both arrays are indexed by the enum's value, so their order follows MedidasDeEstadistica and
    // PeriodosDeEstadistica.
    return QString::fromUtf8(medidas[static_cast<int>(m)]) + QString::fromLatin1(periodos[static_cast<int>(p)]);
}

QString HorasYMinutos(qint64 minutos)
{
    // The sign is handled apart so the minutes pad correctly: -75 gives "-1:15", 5 gives "0:05".
    const bool negativo = minutos < 0;
    const qint64 m = negativo ? -minutos : minutos;
    return (negativo ? QStringLiteral("-") : QString()) + QString::number(m / 60) + u':'
           + QStringLiteral("%1").arg(m % 60, 2, 10, QLatin1Char('0'));
}

TablaDeEstadistica TabulaEstadistica(MedidaDeEstadistica m, PeriodoDeEstadistica p, const LecturaDeEstadistica& l,
                                     bool quitarIncidencias)
{
    TablaDeEstadistica t;
    t.titulo = TituloDeEstadistica(m, p);
    t.encabezado = EncabezadoDePeriodo(p);
    const QStringList etiquetas = EtiquetasDePeriodo(p);
    // One slot per label: 12 monthly, 24 fortnightly, 54 weekly; values whose period falls outside
    // 1..n are skipped, and rows with the same period add up.
    const size_t n = static_cast<size_t>(etiquetas.size());
    std::vector<qint64> valores(n, 0);
    std::vector<qint64> incidencias(n, 0);
    std::vector<bool> conIncidencias(n, false);
    for (const ValorDePeriodo& v : l.valores)
        if (v.periodo >= 1 && static_cast<size_t>(v.periodo) <= n)
            valores[static_cast<size_t>(v.periodo - 1)] += v.valor;
    // Incidents are only read for counts, so for time measures the incidents column stays empty.
    if (esConteo(m))
        for (const ValorDePeriodo& v : l.incidencias)
            if (v.periodo >= 1 && static_cast<size_t>(v.periodo) <= n) {
                incidencias[static_cast<size_t>(v.periodo - 1)] += v.valor;
                // Marks periods that had an incidents row, so a period without one shows a blank
                // cell rather than 0.
                conIncidencias[static_cast<size_t>(v.periodo - 1)] = true;
            }

    qint64 total = 0, totalIncidencias = 0;
    for (size_t i = 0; i < n; ++i) {
        RenglonDeEstadistica r;
        r.periodo = etiquetas[static_cast<qsizetype>(i)];
        if (esConteo(m)) {
            r.valor = conteo(valores[i]);
            r.fraccion = QString::number(valores[i]);
            r.incidencias = conIncidencias[i] ? QString::number(incidencias[i]) : QString();
            // The bar may subtract paid incidents while the shown value keeps the full count: 10
            // absences with 3 paid incidents show 10 and draw 7 when quitarIncidencias is set.
            r.barra = static_cast<double>(valores[i] - (quitarIncidencias ? incidencias[i] : 0));
        } else {
            r.valor = HorasYMinutos(valores[i]);
            // Minutes become hours with two decimals: 90 minutes gives 1.50.
            r.fraccion = formatoNumero(static_cast<double>(valores[i]) / 60.0, 2);
            // The bar is parsed back from the shown fraction with its commas removed, so it equals
            // the rounded hours in the table.
            r.barra = QString(r.fraccion).remove(u',').toDouble();
        }
        total += valores[i];
        totalIncidencias += incidencias[i];
        t.renglones.push_back(r);
    }
    // The total row comes last; it has no bar and Ejecutar leaves it out of the chart. For counts
    // its incidents cell always shows a number, 0 included.
    RenglonDeEstadistica suma;
    suma.periodo = QStringLiteral("Total");
    if (esConteo(m)) {
        suma.valor = conteo(total);
        suma.fraccion = QString::number(total);
        suma.incidencias = QString::number(totalIncidencias);
    } else {
        suma.valor = HorasYMinutos(total);
        suma.fraccion = formatoNumero(static_cast<double>(total) / 60.0, 2);
    }
    t.renglones.push_back(suma);
    return t;
}

LecturaDeEstadistica LeeEstadistica(const Conexion& cx, const FiltroDeEstadistica& f)
{
    // Every read of one run shares this read-only transaction.
    Transaccion tr(cx, ModoTransaccion::SoloLectura);
    LecturaDeEstadistica l;
    const QString periodoA = expresionDePeriodo(f.periodo, QStringLiteral("A.Entrada"));
    const QString fechasA = QStringLiteral(" Where A.Entrada >= :Desde And A.Entrada < :Hasta ");
    const QString alcanceA = joinDeAlcance(f.alcance, QStringLiteral("A"));
    // Time measures only add up rows whose entry and exit statuses are both 'S'.
    const QString completos = QStringLiteral(" And A.StatusEntrada = 'S' And A.StatusSalida = 'S' ");
    QString condicion, valor;
    switch (f.medida) {
    case MedidaDeEstadistica::Faltas:
        valor = QStringLiteral("Count(*)");
        condicion = QStringLiteral(" And A.TipoDia = 1 And A.StatusEntrada = 'N' ");
        break;
    case MedidaDeEstadistica::Retardos:
        valor = QStringLiteral("Count(*)");
        // A late arrival is a row with TipoDia 1 and entry status 'S' whose RetardoEntrada exceeds
        // its EntradaTolerancia.
        condicion = QStringLiteral(" And A.TipoDia = 1 And A.StatusEntrada = 'S' "
                                   "And A.RetardoEntrada > A.EntradaTolerancia ");
        break;
    case MedidaDeEstadistica::HorasDeLabor:
        valor = QStringLiteral("Sum(Coalesce(A.MinutosTrabajados, 0) - Coalesce(A.MinutosDeComida, 0))");
        condicion = completos;
        break;
    case MedidaDeEstadistica::TiempoEnRetardos:
        // Negative delays contribute zero instead of reducing the total.
        valor = QStringLiteral("Sum(IIf(A.RetardoEntrada > 0, A.RetardoEntrada, 0))");
        condicion = completos;
        break;
    case MedidaDeEstadistica::TiempoExtra:
        valor = QStringLiteral("Sum(Coalesce(A.TiempoExtraAutorizado, 0))");
        condicion = completos;
        break;
    }
    // Groups by the period ordinal, giving at most one row per period.
    l.valores = leeGrupos(tr,
                          QStringLiteral("Select ") + periodoA + QStringLiteral(" As Periodo, ") + valor
                              + QStringLiteral(" As Valor From Asistencia A") + alcanceA + fechasA + condicion
                              + QStringLiteral(" Group By 1 Order By 1"),
                          f, false);
    // Only the counts go on to read incidents.
    if (!esConteo(f.medida))
        return l;

    const bool faltas = f.medida == MedidaDeEstadistica::Faltas;
    // The two branches read incidents from different sources: weekly reuses the attendance rows
    // with the same period expression and condition, the others read the Incidencias register by
    // its own date with date-typed bounds.
    if (f.periodo == PeriodoDeEstadistica::Semanal) {
        // The counted rows that carry an incident without sanction.
        l.incidencias = leeGrupos(
            tr,
            QStringLiteral("Select ") + periodoA + QStringLiteral(" As Periodo, Count(*) As Valor From Asistencia A "
                                                                  "Join CatalogoIncidencias C On C.ClaveIncidencia = "
                                                                  "A.ClaveIncidencia")
                + alcanceA + fechasA + condicion + QStringLiteral(" And A.ClaveIncidencia > 0 And C.Sancion = 0 ")
                + (faltas ? QString() : QStringLiteral(" And C.EntrarTarde > 0 "))
                + QStringLiteral(" Group By 1 Order By 1"),
            f, false);
    } else {
        // Paid incidents of the register.
        l.incidencias = leeGrupos(
            tr,
            QStringLiteral("Select ") + expresionDePeriodo(f.periodo, QStringLiteral("I.FechaIncidencia"))
                + QStringLiteral(" As Periodo, Count(*) As Valor From Incidencias I "
                                 "Join CatalogoIncidencias C On C.ClaveIncidencia = I.ClaveIncidencia")
                + joinDeAlcance(f.alcance, QStringLiteral("I"))
                + QStringLiteral(" Where I.FechaIncidencia >= :Desde And I.FechaIncidencia < :Hasta "
                                 "And I.ClaveIncidencia > 0 And C.ConGoceDeSueldo = 1 And C.Sancion = 0 And ")
                + (faltas ? QStringLiteral("C.AfectarDia > 0") : QStringLiteral("C.EntrarTarde > 0"))
                + QStringLiteral(" Group By 1 Order By 1"),
            f, true);
    }
    return l;
}

QString FaltaClaveDeAlcance(AlcanceDeEstadistica a, int clave)
{
    // A nonzero key always passes; zero passes only for General.
    if (clave != 0)
        return {};
    switch (a) {
    case AlcanceDeEstadistica::General: return {};
    case AlcanceDeEstadistica::Departamento: return QStringLiteral("Seleccione un departamento");
    case AlcanceDeEstadistica::Puesto: return QStringLiteral("Seleccione un puesto");
    case AlcanceDeEstadistica::Sucursal: return QStringLiteral("Seleccione una Sucursal");
    }
    return {};
}

// ---------------------------------------------------------------------------

TfrmEstadisticas::TfrmEstadisticas(ContextoDeVentana& ctx, QWidget* padre) : QWidget(padre), ctx_(ctx)
{
    setObjectName(QStringLiteral("TfrmEstadisticas"));
    setWindowTitle(QStringLiteral("Estadísticas"));

    // Tabs go General, Departamento, Puesto, Sucursal: Ejecutar casts the current tab index to
    // AlcanceDeEstadistica and pestanas_ is indexed by that value, so the tabs must be added in
    // the enum's order.
    alcance_ = new QTabWidget;
    alcance_->addTab(new QWidget, QStringLiteral("General"));
    creaPestana(AlcanceDeEstadistica::Departamento, QStringLiteral("Por departamento"),
                QStringLiteral("Seleccionar un Departamento (Ctrl+B)"));
    creaPestana(AlcanceDeEstadistica::Puesto, QStringLiteral("Por Puesto"),
                QStringLiteral("Seleccionar un Puesto (Ctrl+B)"));
    creaPestana(AlcanceDeEstadistica::Sucursal, QStringLiteral("Por Sucursal"),
                QStringLiteral("Seleccionar una Sucursal (Ctrl+B)"));
    alcance_->setMaximumHeight(90);

    anio_ = new QSpinBox;
    anio_->setObjectName(QStringLiteral("seAnio"));
    anio_->setRange(1958, 2200);
    // Defaults to the local current year; the range's end still uses the server date in Ejecutar.
    anio_->setValue(QDate::currentDate().year());
    medida_ = new QComboBox;
    medida_->setObjectName(QStringLiteral("cbTipoIncidencia"));
    medida_->addItems(MedidasDeEstadistica());
    periodo_ = new QComboBox;
    periodo_->setObjectName(QStringLiteral("cbPeriodo"));
    periodo_->addItems(PeriodosDeEstadistica());
    quitar_ = new QCheckBox(QStringLiteral("Quitar incidencias con goce de sueldo"));
    quitar_->setObjectName(QStringLiteral("cbQuitarIncidencias"));
    quitar_->setToolTip(
        QStringLiteral("Activado, se descontarán de las faltas o retardos las incidencias con goce de sueldo"));
    ejecutar_ = new QPushButton(QStringLiteral("Ejecutar"));
    ejecutar_->setObjectName(QStringLiteral("btnEjecutar"));
    auto* ayuda = new QPushButton(QStringLiteral("Ayuda"));

    auto* opciones = new QGridLayout;
    opciones->addWidget(new QLabel(QStringLiteral("Año")), 0, 0);
    opciones->addWidget(anio_, 0, 1);
    opciones->addWidget(medida_, 0, 2);
    opciones->addWidget(periodo_, 0, 3);
    opciones->addWidget(ejecutar_, 0, 4);
    opciones->addWidget(ayuda, 0, 5);
    opciones->addWidget(quitar_, 1, 0, 1, 4);
    opciones->setColumnStretch(6, 1);

    // Read-only; four columns for period, value, fraction and incidents, the first header replaced
    // on each run.
    tabla_ = new QTableWidget(0, 4);
    tabla_->setObjectName(QStringLiteral("pgIncidencias"));
    tabla_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabla_->verticalHeader()->hide();
    tabla_->horizontalHeader()->setStretchLastSection(true);
    tabla_->setHorizontalHeaderLabels(
        {QStringLiteral("Mes"), QStringLiteral("Valor"), QStringLiteral("Fracción"), QStringLiteral("Incidencias")});
    tabla_->setMinimumWidth(330);
    tabla_->setMaximumWidth(380);
    grafica_ = new GraficaDeBarras;
    grafica_->setObjectName(QStringLiteral("Grafica"));

    auto* menu = new QMenu(this);
    connect(menu->addAction(QStringLiteral("Copiar")), &QAction::triggered, this, &TfrmEstadisticas::Copiar);
    // Saves only when the dialog yields a file.
    connect(menu->addAction(QStringLiteral("Guardar como...")), &QAction::triggered, this, [this] {
        if (auto archivo = PideArchivoParaGuardar(
                this, {QStringLiteral("bmp"), QStringLiteral("Grafica.bmp"), QStringLiteral("Bitmaps (*.bmp)")}))
            GuardarComo(*archivo);
    });
    connect(menu->addAction(QStringLiteral("Imprimir")), &QAction::triggered, this, &TfrmEstadisticas::Imprimir);
    // Both toggles are re-applied by Ejecutar after each run.
    tresD_ = menu->addAction(QStringLiteral("3D"));
    tresD_->setCheckable(true);
    connect(tresD_, &QAction::toggled, this, &TfrmEstadisticas::TresD);
    ejes_ = menu->addAction(QStringLiteral("Ejes"));
    ejes_->setCheckable(true);
    ejes_->setChecked(true);
    connect(ejes_, &QAction::toggled, this, &TfrmEstadisticas::Ejes);
    grafica_->vista()->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu opens where the chart view was right-clicked, mapped to screen coordinates.
    connect(grafica_->vista(), &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint& p) { menu->popup(grafica_->vista()->mapToGlobal(p)); });

    auto* cuerpo = new QHBoxLayout;
    cuerpo->addWidget(tabla_);
    cuerpo->addWidget(grafica_, 1);
    auto* capa = new QVBoxLayout(this);
    capa->addWidget(alcance_);
    capa->addLayout(opciones);
    capa->addLayout(cuerpo, 1);

    connect(ejecutar_, &QPushButton::clicked, this, &TfrmEstadisticas::Ejecutar);
    connect(ayuda, &QPushButton::clicked, this, [this] { ctx_.Ayuda(QStringLiteral("Estadísticas")); });
    resize(900, 560);
}

void TfrmEstadisticas::creaPestana(AlcanceDeEstadistica a, const QString& titulo, const QString& sugerencia)
{
    // The slot is chosen by the scope's value; the edit, button and labels kept there are what
    // edClave, lbClave and lbDescripcion return.
    Pestana& p = pestanas_[static_cast<int>(a)];
    auto* hoja = new QWidget;
    p.clave = new QLineEdit;
    p.clave->setMaximumWidth(80);
    p.buscar = new QToolButton;
    p.buscar->setText(QStringLiteral("..."));
    p.buscar->setToolTip(sugerencia);
    p.buscar->setShortcut(QKeySequence(QStringLiteral("Ctrl+B")));
    p.lbClave = new QLabel;
    p.lbClave->setMinimumWidth(50);
    p.lbDescripcion = new QLabel;
    auto* capa = new QHBoxLayout(hoja);
    capa->addWidget(new QLabel(QStringLiteral("Clave")));
    capa->addWidget(p.clave);
    capa->addWidget(p.buscar);
    capa->addWidget(p.lbClave);
    capa->addWidget(p.lbDescripcion, 1);
    alcance_->addTab(hoja, titulo);
    // Enter in the key field looks it up; the button opens the selection list.
    connect(p.clave, &QLineEdit::returnPressed, this, [this, a] { BuscaClave(a); });
    connect(p.buscar, &QToolButton::clicked, this, [this, a] { Selecciona(a); });
}

QLineEdit* TfrmEstadisticas::edClave(AlcanceDeEstadistica a) const { return pestanas_[static_cast<int>(a)].clave; }
QLabel* TfrmEstadisticas::lbClave(AlcanceDeEstadistica a) const { return pestanas_[static_cast<int>(a)].lbClave; }
QLabel* TfrmEstadisticas::lbDescripcion(AlcanceDeEstadistica a) const
{
    return pestanas_[static_cast<int>(a)].lbDescripcion;
}

void TfrmEstadisticas::muestraClave(AlcanceDeEstadistica a, int clave, const QString& descripcion)
{
    // lbClave holds the confirmed key that Ejecutar reads, not the text typed in the edit.
    Pestana& p = pestanas_[static_cast<int>(a)];
    p.lbClave->setText(QString::number(clave));
    p.lbDescripcion->setText(descripcion);
}

void TfrmEstadisticas::BuscaClave(AlcanceDeEstadistica a)
{
    // Text that is not a number reads as 0.
    const int clave = edClave(a)->text().trimmed().toInt();
    switch (a) {
    case AlcanceDeEstadistica::General: return;
    case AlcanceDeEstadistica::Departamento: {
        TDepartamento r;
        // The labels show the key and description of the record the context fills in, not the
        // typed text.
        ctx_.TraeDepartamento(clave, r);
        muestraClave(a, r.ClaveDepartamento, r.DescripcionDepartamento);
        return;
    }
    case AlcanceDeEstadistica::Puesto: {
        TPuesto r;
        ctx_.TraePuesto(clave, r);
        muestraClave(a, r.ClavePuesto, r.DescripcionPuesto);
        return;
    }
    case AlcanceDeEstadistica::Sucursal: {
        TSucursal r;
        ctx_.TraeSucursal(clave, r);
        muestraClave(a, r.ClaveSucursal, r.DescripcionSucursal);
        return;
    }
    }
}

void TfrmEstadisticas::Selecciona(AlcanceDeEstadistica a)
{
    MiembroDeSeleccion miembro = MiembroDeSeleccion::Departamentos;
    QString clave, descripcion;
    switch (a) {
    case AlcanceDeEstadistica::General: return;
    case AlcanceDeEstadistica::Departamento:
        clave = QStringLiteral("ClaveDepartamento");
        descripcion = QStringLiteral("DescripcionDepartamento");
        break;
    case AlcanceDeEstadistica::Puesto:
        miembro = MiembroDeSeleccion::Puestos;
        clave = QStringLiteral("ClavePuesto");
        descripcion = QStringLiteral("DescripcionPuesto");
        break;
    case AlcanceDeEstadistica::Sucursal:
        miembro = MiembroDeSeleccion::Sucursales;
        clave = QStringLiteral("ClaveSucursal");
        descripcion = QStringLiteral("DescripcionSucursal");
        break;
    }
    // The callback fills both the edit and the labels from the chosen row, reading the key and
    // description columns named for this scope.
    ctx_.Selecciona(
        miembro, QStringLiteral("Estadisticas"),
        [this, a, clave, descripcion](const Fila& f) {
            edClave(a)->setText(f[clave].toString());
            muestraClave(a, f[clave].toInt(), f[descripcion].toString());
        },
        pestanas_[static_cast<int>(a)].buscar);
}

void TfrmEstadisticas::Ejecutar()
{
    FiltroDeEstadistica f;
    // currentIndex is -1 on an empty tab widget; max turns that into 0, General.
    f.alcance = static_cast<AlcanceDeEstadistica>(std::max(alcance_->currentIndex(), 0));
    if (f.alcance != AlcanceDeEstadistica::General)
        f.clave = lbClave(f.alcance)->text().trimmed().toInt();
    const QString falta = FaltaClaveDeAlcance(f.alcance, f.clave);
    if (!falta.isEmpty()) {
        Mensaje(TipoMensaje::Advertencia, falta, {QStringLiteral("Aceptar")}, this);
        return;
    }
    // The chart is cleared before reading, so after a read error it stays empty while the table
    // keeps its previous contents.
    grafica_->limpia();
    f.medida = static_cast<MedidaDeEstadistica>(std::max(medida_->currentIndex(), 0));
    f.periodo = static_cast<PeriodoDeEstadistica>(std::max(periodo_->currentIndex(), 0));
    f.anio = anio_->value();
    // hoy_, when set, overrides the server date that ends the current year's range.
    f.hoy = hoy_.isValid() ? hoy_ : ctx_.FechaServidor().date();
    LecturaDeEstadistica l;
    try {
        l = LeeEstadistica(ctx_.conexion(), f);
    } catch (const ErrorBD& e) {
        Mensaje(TipoMensaje::Error, QStringLiteral("Error al leer los datos \r\r") + e.mensaje(),
                {QStringLiteral("Aceptar")}, this);
        return;
    }
    const TablaDeEstadistica t = TabulaEstadistica(f.medida, f.periodo, l, quitar_->isChecked());
    pintaTabla(t);
    QStringList etiquetas;
    std::vector<double> barras;
    // Every row but the last, the total, becomes a bar.
    for (size_t i = 0; i + 1 < t.renglones.size(); ++i) {
        etiquetas << t.renglones[i].periodo;
        barras.push_back(t.renglones[i].barra);
    }
    grafica_->pon(etiquetas, barras);
    grafica_->chart()->setTitle(t.titulo);
    // Re-applies the menu's current 3D and axes choices to the chart just filled.
    TresD(tresD_->isChecked());
    Ejes(ejes_->isChecked());
}

void TfrmEstadisticas::pintaTabla(const TablaDeEstadistica& t)
{
    tabla_->clearContents();
    tabla_->setRowCount(static_cast<int>(t.renglones.size()));
    tabla_->setHorizontalHeaderLabels(
        {t.encabezado, QStringLiteral("Valor"), QStringLiteral("Fracción"), QStringLiteral("Incidencias")});
    // Fortnight labels vary in length, so that column is left aligned; other first columns are
    // centred and the values right aligned.
    const Qt::Alignment primera =
        t.encabezado == QLatin1String("Quincena") ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter;
    for (int i = 0; i < static_cast<int>(t.renglones.size()); ++i) {
        const RenglonDeEstadistica& r = t.renglones[static_cast<size_t>(i)];
        const QString textos[] = {r.periodo, r.valor, r.fraccion, r.incidencias};
        for (int c = 0; c < 4; ++c) {
            auto* celda = new QTableWidgetItem(textos[c]);
            celda->setTextAlignment(c == 0 ? primera : Qt::AlignRight | Qt::AlignVCenter);
            tabla_->setItem(i, c, celda);
        }
    }
    tabla_->resizeColumnsToContents();
}

void TfrmEstadisticas::Copiar()
{
    QApplication::clipboard()->setPixmap(grafica_->vista()->grab());
}

bool TfrmEstadisticas::GuardarComo(const QString& archivo)
{
    // Always written as BMP, whatever the file name's extension.
    if (grafica_->vista()->grab().save(archivo, "BMP"))
        return true;
    Mensaje(TipoMensaje::Error, QStringLiteral("No se pudo guardar la gráfica en ") + archivo,
            {QStringLiteral("Aceptar")}, this);
    return false;
}

void TfrmEstadisticas::Imprimir()
{
    QPrinter impresora;
    QPrintDialog dialogo(&impresora, this);
    // Nothing is printed if the dialog is cancelled.
    if (dialogo.exec() != QDialog::Accepted)
        return;
    QPainter p(&impresora);
    const QPixmap imagen = grafica_->vista()->grab();
    const QRect area = p.viewport();
    // The image is scaled to the printable area keeping its proportions; with the window set to
    // the image's own rectangle, drawing at (0,0) fills that scaled viewport. The page is finished
    // when the painter goes out of scope.
    const QSize tam = imagen.size().scaled(area.size(), Qt::KeepAspectRatio);
    p.setViewport(area.x(), area.y(), tam.width(), tam.height());
    p.setWindow(imagen.rect());
    p.drawPixmap(0, 0, imagen);
}

void TfrmEstadisticas::TresD(bool activo)
{
    // Qt Charts draws flat bars: the depth look is a shaded face and a
    // darker edge, as if lit from the left.
    for (QAbstractSeries* s : grafica_->chart()->series()) {
        auto* barras = qobject_cast<QBarSeries*>(s);
        if (!barras)
            continue;
        for (QBarSet* conjunto : barras->barSets()) {
            // The set's first colour is stored once in the "base" property, so any number of
            // toggles starts from it instead of darkening an already changed colour.
            if (!conjunto->property("base").isValid())
                conjunto->setProperty("base", conjunto->color());
            const QColor base = conjunto->property("base").value<QColor>();
            if (activo) {
                QLinearGradient degradado(0, 0, 1, 0);
                // In object mode the gradient spans each bar's own box, light at its left edge and
                // darker at its right.
                degradado.setCoordinateMode(QGradient::ObjectMode);
                degradado.setColorAt(0, base.lighter(150));
                degradado.setColorAt(0.6, base);
                degradado.setColorAt(1, base.darker(170));
                conjunto->setBrush(degradado);
                conjunto->setPen(QPen(base.darker(200), 2));
            } else {
                conjunto->setBrush(base);
                conjunto->setPen(QPen(base.darker(130), 1));
            }
        }
        // Bars are drawn wider in the 3D look.
        barras->setBarWidth(activo ? 0.65 : 0.5);
    }
}

void TfrmEstadisticas::Ejes(bool activos)
{
    // Hides or shows every axis the chart has.
    for (QAbstractAxis* eje : grafica_->chart()->axes())
        eje->setVisible(activos);
}
