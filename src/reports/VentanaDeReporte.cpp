/*
 * The base of the report windows. Its constructor lays out a top bar (parameters, run, print menu,
 * Excel, other exports, help), a data grid below it, and a side bar with filter and order.
 * abreConsulta loads a statement into a query model that the window owns and the grid shows. The
 * rows and the user go to printing and design through a template. That template starts as the
 * built-in one, and the stored one of the current key replaces it when readable. cambiaClave
 * resets it. The order and column dialogs are registered once for every window through
 * fijaDialogos. The free functions at the end build the key, date, time and name editors that the
 * derived windows use.
 */
#include "reports/VentanaDeReporte.h"

#include "db/ErrorBD.h"
#include "db/ModeloConsulta.h"
#include "reports/Disenador.h"
#include "reports/Exportar.h"
#include "reports/VistaPrevia.h"
#include "reports/Reportes.h"
#include "platform/Rutas.h"
#include "ui/ContextoDeVentana.h"
#include "ui/Diccionario.h"
#include "ui/Mensaje.h"
#include "ui/Ordenar.h"
#include "ui/RejillaDeDatos.h"

#include <QAction>
#include <QLabel>
#include <QTimeEdit>
#include <QLineEdit>
#include <QIntValidator>
#include <QDateEdit>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QRegularExpression>
#include <QTableView>
#include <QTableWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>


namespace {
// A function-local static: one dialog per process, shared by every window, empty until
// fijaDialogos sets it.
TVentanaDeReporte::DialogoDeOrden& ordenRegistrado()
{
    static TVentanaDeReporte::DialogoDeOrden d;
    return d;
}
TVentanaDeReporte::DialogoDeColumnas& columnasRegistrado()
{
    static TVentanaDeReporte::DialogoDeColumnas d;
    return d;
}
} // namespace

// Replaces both dialogs for all windows. The callers test each one for emptiness before calling
// it, so leaving one empty just makes its button or menu item do nothing.
void TVentanaDeReporte::fijaDialogos(DialogoDeOrden orden, DialogoDeColumnas columnas)
{
    ordenRegistrado() = std::move(orden);
    columnasRegistrado() = std::move(columnas);
}
const TVentanaDeReporte::DialogoDeOrden& TVentanaDeReporte::dialogoDeOrden() { return ordenRegistrado(); }
const TVentanaDeReporte::DialogoDeColumnas& TVentanaDeReporte::dialogoDeColumnas() { return columnasRegistrado(); }

// Setting the same key again keeps the template loaded for it. A different key empties it, so the
// next Imprimir or Disenar starts again from the built-in template and then the stored one.
void TVentanaDeReporte::cambiaClave(int clave)
{
    if (clave == clave_)
        return;
    clave_ = clave;
    plantilla_ = Plantilla();  // the built-in one of the new key, or its stored one
}

TVentanaDeReporte::TVentanaDeReporte(const Conexion& cx, int nivelUsuario, int clave, const QString& titulo,
                                     QHash<QString, QString> usuario, QWidget* padre)
    : QWidget(padre), cx_(cx), titulo_(titulo), nivel_(nivelUsuario), clave_(clave), usuario_(std::move(usuario))
{
    // The top row is layout item 0 and the grid comes after it; ponBajoLaBarra inserts rows
    // between them.
    auto* capa = new QVBoxLayout(this);
    auto* arriba = new QHBoxLayout;
    parametros_ = new QHBoxLayout;
    arriba->addLayout(parametros_);
    buscar_ = new QPushButton(QStringLiteral("Ejecutar Consulta"), this);
    buscar_->setObjectName(QStringLiteral("bbBuscar"));
    arriba->addWidget(buscar_);
    arriba->addStretch(1);
    imprimir_ = new QToolButton(this);
    imprimir_->setObjectName(QStringLiteral("btnImprimir"));
    imprimir_->setText(QStringLiteral("Imprimir"));
    imprimir_->setToolTip(QStringLiteral("Imprimir"));
    imprimir_->setPopupMode(QToolButton::MenuButtonPopup);
    auto* menu = new QMenu(imprimir_);
    mnuImprimir_ = menu->addAction(QStringLiteral("Imprimir"), this, &TVentanaDeReporte::Imprimir);
    mnuDisenar_ = menu->addAction(QStringLiteral("Diseñar"), this, &TVentanaDeReporte::Disenar);
    mnuOriginal_ = menu->addAction(QStringLiteral("Original"), this, &TVentanaDeReporte::Original);
    mnuImprimir_->setObjectName(QStringLiteral("mnuImprimir"));
    mnuDisenar_->setObjectName(QStringLiteral("mnuDisenarReporte"));
    mnuOriginal_->setObjectName(QStringLiteral("mnuReporteOriginal"));
    // "Archivo" is hidden here. Like "Diseñar" and "Original", it is enabled only for user level
    // 1, and Disenar and Original check the level again themselves.
    mnuArchivo_ = menu->addAction(QStringLiteral("Archivo"));
    mnuArchivo_->setObjectName(QStringLiteral("mnuArchivo"));
    mnuArchivo_->setVisible(false);
    mnuArchivo_->setEnabled(nivelUsuario == 1);
    mnuDisenar_->setEnabled(nivelUsuario == 1);
    mnuOriginal_->setEnabled(nivelUsuario == 1);
    imprimir_->setMenu(menu);
    // Clicking the button itself prints, the same as its first menu item.
    connect(imprimir_, &QToolButton::clicked, this, &TVentanaDeReporte::Imprimir);
    arriba->addWidget(imprimir_);
    auto* excel = new QPushButton(QStringLiteral("Exportar a Excel"), this);
    excel->setObjectName(QStringLiteral("btnExportaExcel"));
    connect(excel, &QPushButton::clicked, this, &TVentanaDeReporte::ExportarExcel);
    arriba->addWidget(excel);
    auto* opciones = new QToolButton(this);
    opciones->setObjectName(QStringLiteral("btnOpcionesVarias"));
    opciones->setText(QStringLiteral("Opciones Varias"));
    opciones->setPopupMode(QToolButton::InstantPopup);
    auto* exportar = new QMenu(opciones);
    // These handlers use rejilla_, which is created further down. They only run on a click, after
    // the constructor has finished.
    exportar->addAction(QStringLiteral("Exportar a HTML"), this, [this] { ExportaHTML(*rejilla_, titulo_); })
        ->setObjectName(QStringLiteral("mnuExportaHTML"));
    exportar->addAction(QStringLiteral("Exportar a XML"), this, [this] { ExportaXML(*rejilla_, titulo_); })
        ->setObjectName(QStringLiteral("mnuExportaXML"));
    exportar->addAction(QStringLiteral("Exportar a TXT"), this, [this] { ExportaTXT(*rejilla_, titulo_); })
        ->setObjectName(QStringLiteral("mnuExportaTXT"));
    opciones->setMenu(exportar);
    opcionesVarias_ = exportar;
    arriba->addWidget(opciones);
    // Help is there with or without rows.
    ayuda_ = new QPushButton(QStringLiteral("Ayuda"), this);
    ayuda_->setObjectName(QStringLiteral("btnAyuda"));
    connect(ayuda_, &QPushButton::clicked, this, &TVentanaDeReporte::Ayuda);
    arriba->addWidget(ayuda_);
    capa->addLayout(arriba);
    rejilla_ = new TRejillaDeDatos(this);
    capa->addWidget(rejilla_, 1);
    // Runs through Ejecutar, which each derived window overrides with its own statement.
    connect(buscar_, &QPushButton::clicked, this, [this] { Ejecutar(); });
    // Must follow the grid and the parameters layout: the side bar is placed in parametros_ and
    // wires its filter button to rejilla_.
    construyeBarraLateral();
    connect(rejilla_->vista(), &QAbstractItemView::doubleClicked, this, [this] { AbreDetalle(); });
    // Lets eventFilter catch Enter on the grid, the keyboard twin of the double click.
    rejilla_->vista()->installEventFilter(this);
}

// Accepts only column positions, each optionally followed by Desc, separated by commas, in any
// case. For example, "2, 4 desc" matches, while "Nombre", "2;4" and a blank clause do not, because
// at least one digit is required.
bool EsOrdenDePosiciones(const QString& clausula)
{
    static const QRegularExpression soloPosiciones(QStringLiteral("^\\s*\\d+(\\s+Desc)?(\\s*,\\s*\\d+(\\s+Desc)?)*\\s*$"),
                                                   QRegularExpression::CaseInsensitiveOption);
    return soloPosiciones.match(clausula).hasMatch();
}

// The filter tools start hidden and the whole bar starts disabled. abreConsulta enables it only
// when a query returns rows.
void TVentanaDeReporte::construyeBarraLateral()
{
    barraLateral_ = new QWidget(this);
    barraLateral_->setObjectName(QStringLiteral("pnlBarraLateral"));
    auto* lateral = new QHBoxLayout(barraLateral_);
    lateral->setContentsMargins(0, 0, 0, 0);
    filtro_ = new QToolButton(barraLateral_);
    filtro_->setObjectName(QStringLiteral("sbFiltro"));
    filtro_->setText(QStringLiteral("Filtro"));
    filtro_->setCheckable(true);
    filtro_->setToolTip(kHintFiltro);
    rejilla_->muestraHerramientasDeFiltro(false);
    connect(filtro_, &QToolButton::toggled, rejilla_, &TRejillaDeDatos::muestraHerramientasDeFiltro);
    ordenar_ = new QPushButton(QStringLiteral("Ordenar"), barraLateral_);
    ordenar_->setObjectName(QStringLiteral("btnOrdenar"));
    connect(ordenar_, &QPushButton::clicked, this, [this] {
        // The dialog yields a clause or nothing. Nothing, or an unregistered dialog, leaves the
        // order and the rows as they are.
        if (const auto& d = dialogoDeOrden())
            if (const auto c = d(*rejilla_, this))
                Ordenar(*c);
    });
    lateral->addWidget(filtro_);
    lateral->addWidget(ordenar_);
    parametros_->addWidget(barraLateral_);
    barraLateral_->setEnabled(false);

}

void TVentanaDeReporte::usaContexto(ContextoDeVentana& ctx, const QString& temaDeAyuda)
{
    ctx_ = &ctx;
    temaDeAyuda_ = temaDeAyuda;
}

void TVentanaDeReporte::Ayuda()
{
    if (ctx_)
        ctx_->Ayuda(temaDeAyuda_);
}

// A clause that is not a list of positions is dropped silently, and the previous order and rows
// stay.
void TVentanaDeReporte::Ordenar(const QString& clausula)
{
    if (!EsOrdenDePosiciones(clausula))
        return;
    orden_ = clausula;
    Ejecutar();
}

// Gives -1 for no current cell or a group header row. Otherwise it gives the query model's row
// behind the grid row, which differs from the grid row once groups or order rearrange it.
int TVentanaDeReporte::filaEnfocada() const
{
    const QModelIndex i = rejilla_->vista()->currentIndex();
    ModeloDeRejilla* m = rejilla_->modelo();
    if (!i.isValid() || m->esGrupo(i.row()))
        return -1;
    return m->filaFuente(i.row());
}

// Opens the jump target of the focused data row. It needs a context and a jump option above 0, and
// the user must be allowed to open the target's menu.
void TVentanaDeReporte::AbreDetalle()
{
    const int f = filaEnfocada();
    if (f < 0 || !ctx_ || salto_.opcion <= 0)
        return;
    const TAcceso acceso = ctx_->TraeAcceso(salto_.menu);
    if (!acceso.Abrir) {
        ctx_->SinAcceso();
        return;
    }
    ModeloDeRejilla* m = rejilla_->modelo();
    // A field name, when given, wins over the fixed column index. An unknown field gives a
    // negative column and stops the jump.
    const int columna = salto_.campoClave.isEmpty() ? salto_.columnaClave : m->columnaDeCampo(salto_.campoClave);
    if (columna < 0)
        return;
    const Valor clave = m->valor(f, columna);
    QWidget* w = ctx_->abreOpcion(salto_.opcion);
    if (!w)
        return;
    // Only windows that take a key get one. Others still open, and their buttons get the rights
    // below.
    if (auto* v = dynamic_cast<VentanaConClave*>(w)) {
        if (salto_.porFecha) {
            // Date jumps pass the day as yyyy-MM-dd. A date-time value drops its time part first.
            const QDate dia = clave.tipo() == Valor::Tipo::Fecha ? clave.toDate() : clave.toDateTime().date();
            v->muestraClave(dia.toString(QStringLiteral("yyyy-MM-dd")));
        } else {
            v->muestraClave(QString::number(clave.toInt()));
        }
    }
    aplicaDerechosABotones(*ctx_, *w, salto_.letras, acceso);
}

bool TVentanaDeReporte::eventFilter(QObject* o, QEvent* e)
{
    if (o == rejilla_->vista() && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        // Return and Enter are consumed here, so the grid never handles them itself. Every other
        // key passes through.
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            AbreDetalle();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

// Adds the grid's right-click actions. Both summary toggles start checked, matching a visible
// footer and group counts.
void TVentanaDeReporte::construyeMenuDeRejilla(const QString& archivoDeDiseno)
{
    archivoDeDiseno_ = archivoDeDiseno;
    QTableView* vista = rejilla_->vista();
    vista->setContextMenuPolicy(Qt::ActionsContextMenu);
    sumario_ = new QAction(QStringLiteral("Sumario"), vista);
    sumario_->setCheckable(true);
    sumario_->setChecked(true);
    connect(sumario_, &QAction::toggled, this, &TVentanaDeReporte::Sumario);
    sumarioPorGrupo_ = new QAction(QStringLiteral("Sumario por grupo"), vista);
    sumarioPorGrupo_->setCheckable(true);
    sumarioPorGrupo_->setChecked(true);
    connect(sumarioPorGrupo_, &QAction::toggled, this, [this] {
        // Reruns only when the grid has columns, that is, once a query has loaded.
        if (rejilla_->modelo()->columnCount() > 0)
            Ejecutar();
    });
    elementosDelGrupo_ = new QAction(QStringLiteral("Ocultar elementos del grupo"), vista);
    connect(elementosDelGrupo_, &QAction::triggered, this, [this] {
        // The action's text holds the state: "Ocultar…" means this click collapses. After
        // toggling, the text flips to the opposite word.
        const bool ocultar = elementosDelGrupo_->text().startsWith(u"Ocultar");
        ModeloDeRejilla* m = rejilla_->modelo();
        // Groups start expanded; each toggle turns every one the same way.
        for (int f = m->rowCount() - 1; f >= 0; --f)
            if (m->esGrupo(f))
                rejilla_->alternaGrupo(f);
        elementosDelGrupo_->setText(ocultar ? QStringLiteral("Mostrar elementos del grupo")
                                            : QStringLiteral("Ocultar elementos del grupo"));
    });
    auto* guardar = new QAction(QStringLiteral("Guardar configuración de columnas"), vista);
    connect(guardar, &QAction::triggered, this, &TVentanaDeReporte::GuardarConfiguracionDeColumnas);
    auto* todas = new QAction(QStringLiteral("Mostrar todas las comlumnas"), vista);
    connect(todas, &QAction::triggered, this, &TVentanaDeReporte::MostrarTodasLasColumnas);
    auto* columnas = new QAction(QStringLiteral("Seleccionar Columnas"), vista);
    connect(columnas, &QAction::triggered, this, [this] {
        if (const auto& d = dialogoDeColumnas())
            d(*rejilla_, this);
    });
    vista->addActions({sumario_, sumarioPorGrupo_, elementosDelGrupo_, guardar, todas, columnas});
}

// Does nothing before a query has loaded. It restores the saved column layout unless "show all" is
// in force or the file is missing. It then counts columnaClave in the footer, and in the group
// footers too when "Sumario por grupo" is checked or that menu was never built. An out-of-range
// column skips both counts.
void TVentanaDeReporte::aplicaDisenoYCuenta(int columnaClave)
{
    ModeloDeRejilla* m = rejilla_->modelo();
    if (m->columnCount() == 0)
        return;
    if (!archivoDeDiseno_.isEmpty() && !mostrarTodas_ && QFileInfo::exists(archivoDeDiseno_))
        rejilla_->restauraDiseno(archivoDeDiseno_, QStringLiteral("Reporte"));
    if (columnaClave < 0 || columnaClave >= m->columnCount())
        return;
    rejilla_->agregaResumen(columnaClave, TipoResumen::Cuenta, QStringLiteral("######"));
    if (!sumarioPorGrupo_ || sumarioPorGrupo_->isChecked())
        rejilla_->agregaResumenDeGrupo(columnaClave, TipoResumen::Cuenta, QStringLiteral("######"));
    if (sumario_)
        Sumario(sumario_->isChecked());
}

// Saving ends "show all", so later runs restore the layout just saved.
void TVentanaDeReporte::GuardarConfiguracionDeColumnas()
{
    if (archivoDeDiseno_.isEmpty())
        return;
    rejilla_->guardaDiseno(archivoDeDiseno_, QStringLiteral("Reporte"));
    mostrarTodas_ = false;
}

void TVentanaDeReporte::MostrarTodasLasColumnas()
{
    // Stays in force across runs until the layout is saved again, so each rerun skips the stored
    // layout.
    mostrarTodas_ = true;
    Ejecutar();
}

void TVentanaDeReporte::Sumario(bool visible) { rejilla_->pie()->setVisible(visible); }

TVentanaDeReporte::~TVentanaDeReporte() = default;

// The new model is built and handed to the grid before the old one is released, so the grid never
// points at a destroyed model. If ErrorBD is thrown, the side bar is disabled and the message is
// shown.
void TVentanaDeReporte::abreConsulta(const QString& sql, const std::vector<std::pair<QString, Valor>>& parametros)
{
    try {
        auto nuevo = std::make_unique<ModeloConsulta>(cx_, sql, parametros);
        rejilla_->setConsulta(nuevo.get());
        modelo_ = std::move(nuevo);
        if (diccionario_)
            diccionario_->AplicaAVista(*rejilla_);
        barraLateral_->setEnabled(rejilla_->modelo()->rowCount() > 0);
    } catch (const ErrorBD& e) {
        barraLateral_->setEnabled(false);
        Mensaje(TipoMensaje::Error, QStringLiteral("Error: ") + e.mensaje(), {QStringLiteral("Aceptar")}, this);
    }
}

// The user map always goes in. Without a query only the user does. leeTodo fetches every row
// first, so the rows listed come from the whole result rather than only the fetched part. The
// field names come from the query columns, and the row values are taken in the grid model's
// filasDeDatos order, by their indices into the query model.
DatosDeReporte TVentanaDeReporte::datosActuales() const
{
    DatosDeReporte d;
    d.usuario = usuario_;
    if (!modelo_)
        return d;
    modelo_->leeTodo();
    for (const Columna& c : modelo_->columnas().lista)
        d.campos << c.nombre;
    ModeloDeRejilla* m = rejilla_->modelo();
    for (int fila : m->filasDeDatos())
        d.filas.push_back(modelo_->fila(fila).valores());
    return d;
}

// A key with no stored report leaves plantilla_ untouched. A stored file that cannot be opened or
// parsed brings a warning and falls back to the built-in template.
void TVentanaDeReporte::cargaGuardada()
{
    const QString archivo = TraeReporte(cx_, CarpetaDeReportes(), clave_);
    if (archivo.isEmpty())
        return;  // keeps the built-in one, or the last one loaded here
    QFile f(archivo);
    std::optional<Plantilla> leida;
    if (f.open(QIODevice::ReadOnly))
        leida = LeePlantilla(f.readAll());
    if (leida) {
        plantilla_ = *leida;
    } else {
        // Another program's file, or a damaged one: never executed, replaced.
        Mensaje(TipoMensaje::Advertencia, kPlantillaNoValida, {QStringLiteral("Aceptar")}, this);
        plantilla_ = plantillaIncorporada();
    }
}

void TVentanaDeReporte::Imprimir()
{
    // An empty template is first filled with the built-in one, so the stored one can override it
    // and is the fallback when no stored report exists.
    if (plantilla_.bandas.empty())
        plantilla_ = plantillaIncorporada();
    cargaGuardada();
    // The prepared report is kept in ultimo_ as well as shown.
    ultimo_ = PreparaReporte(plantilla_, datosDeImpresion());
    MuestraVistaPrevia(ultimo_, titulo_, this);
}

void TVentanaDeReporte::Disenar()
{
    // Level 1 only, the same rule that enables the menu item.
    if (nivel_ != 1)
        return;
    if (plantilla_.bandas.empty())
        plantilla_ = plantillaIncorporada();
    cargaGuardada();
    AbreDisenador(plantilla_, datosDeImpresion(), this);
    // Anything but "Si" leaves the stored report as it was.
    if (Mensaje(TipoMensaje::Confirmacion, kDeseaGuardar, {QStringLiteral("Si"), QStringLiteral("No")}, this) !=
        QStringLiteral("Si"))
        return;
    GuardaPlantillaDeUsuario(cx_, nivel_, clave_, plantilla_, this);
}

void TVentanaDeReporte::Original()
{
    if (nivel_ != 1)
        return;
    ActualizaReporte(cx_, nivel_, clave_, QString());
}

void TVentanaDeReporte::ExportarExcel()
{
    ExportaExcel(*rejilla_, titulo_);
}

// Index 0 is the top bar. The first call inserts at 1 and the second at 2, so the rows stack under
// the bar in call order, above the grid.
void TVentanaDeReporte::ponBajoLaBarra(QLayout* fila)
{
    static_cast<QVBoxLayout*>(layout())->insertLayout(1 + filasBajoLaBarra_++, fila);
}

// Starts at "0" and accepts whole numbers from 0 up to the largest int.
QLineEdit* EditorDeClave(QWidget* padre, const char* nombre, int ancho)
{
    auto* e = new QLineEdit(QStringLiteral("0"), padre);
    e->setObjectName(QString::fromLatin1(nombre));
    e->setValidator(new QIntValidator(0, 2147483647, e));
    e->setMaximumWidth(ancho);
    return e;
}

QHBoxLayout* FilaDeHoras(QWidget* padre, QTimeEdit*& ini, QTimeEdit*& fin)
{
    // The same period ends as ParametrosDeTiempo's horaINI and horaFIN defaults.
    ini = new QTimeEdit(QTime(0, 0, 0, 1), padre);
    ini->setObjectName(QStringLiteral("dtHoraINI"));
    fin = new QTimeEdit(QTime(23, 59, 59, 999), padre);
    fin->setObjectName(QStringLiteral("dtHoraFIN"));
    auto* fila = new QHBoxLayout;
    fila->addWidget(new QLabel(QStringLiteral("Hora del"), padre));
    // The "al" label goes between the two editors, before the end time.
    for (QTimeEdit* t : {ini, fin}) {
        t->setDisplayFormat(QStringLiteral("HH:mm:ss"));
        if (t == fin)
            fila->addWidget(new QLabel(QStringLiteral("al"), padre));
        fila->addWidget(t);
    }
    fila->addSpacing(12);
    return fila;
}

QDateEdit* EditorDeFecha(QWidget* padre, const char* nombre)
{
    // Starts on today's date with a calendar popup. The extra 12 pixels widen it beyond its size
    // hint.
    auto* d = new QDateEdit(QDate::currentDate(), padre);
    d->setObjectName(QString::fromLatin1(nombre));
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setMinimumWidth(d->sizeHint().width() + 12);
    return d;
}

QGridLayout* ParametrosDeEmpleadoYPeriodo(QWidget* padre, QLineEdit*& nombre, QLineEdit*& claveINI,
                                          QLineEdit*& claveFIN, QDateEdit*& fechaINI, QDateEdit*& fechaFIN,
                                          int anchoDeClave)
{
    nombre = new QLineEdit(padre);
    nombre->setObjectName(QStringLiteral("edNombre"));
    nombre->setMinimumWidth(110);
    claveINI = EditorDeClave(padre, "edClaveEmpleadoINI", anchoDeClave);
    claveFIN = EditorDeClave(padre, "edClaveEmpleadoFIN", anchoDeClave);
    fechaINI = EditorDeFecha(padre, "dtFechaINI");
    fechaFIN = EditorDeFecha(padre, "dtFechaFIN");
    // Row 0 holds the name across columns 1–3 and the start date. Row 1 holds the key range and
    // the end date, each labeled at column 4.
    auto* form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("Nombre"), padre), 0, 0);
    form->addWidget(nombre, 0, 1, 1, 3);
    form->addWidget(new QLabel(QStringLiteral("Clave del"), padre), 1, 0);
    form->addWidget(claveINI, 1, 1);
    form->addWidget(new QLabel(QStringLiteral("al"), padre), 1, 2);
    form->addWidget(claveFIN, 1, 3);
    form->addWidget(new QLabel(QStringLiteral("Del"), padre), 0, 4);
    form->addWidget(fechaINI, 0, 5);
    form->addWidget(new QLabel(QStringLiteral("al"), padre), 1, 4);
    form->addWidget(fechaFIN, 1, 5);
    return form;
}

// Text above 0 sets both keys to that number and clears the name; " 15 " gives 15 and 15. Zero or
// a negative number gives "0" in both, also with the name cleared. Any other text gives "0" in
// both and goes into the name; "abc" gives 0, 0 and "abc".
void MuestraClaveEnRango(const QString& clave, QLineEdit* nombre, QLineEdit* claveINI, QLineEdit* claveFIN)
{
    bool ok = false;
    const int n = clave.trimmed().toInt(&ok);
    const QString rango = ok && n > 0 ? QString::number(n) : QStringLiteral("0");
    claveINI->setText(rango);
    claveFIN->setText(rango);
    nombre->setText(ok ? QString() : clave.trimmed());
}
