/*
 * Shows a searchable pick list for each master catalog and hands the chosen row to a caller's
 * callback. A table of definitions, indexed by MiembroDeSeleccion, gives each catalog's caption,
 * search edit name, help topic, export title, key column, initial sort position, whether its SQL
 * takes a :Filtro parameter, and the modes allowed to receive a pick. consultaDe builds each
 * catalog's SQL. TfrmSeleccionar runs that SQL with the uppercased description as filter, binds it
 * to a data grid, and on Enter or double click passes the row to the callback when the mode is
 * listed. Selecciona is the entry point: while a process-wide answer function is set through
 * fijaRespuestaDeSeleccion, no dialog is shown and the row whose key matches that answer is
 * delivered directly.
 */
#include "masterdata/Seleccion.h"

#include "db/ErrorBD.h"
#include "db/ModeloConsulta.h"
#include "platform/Version.h"
#include "reports/Exportar.h"
#include "reports/ImpresionDeTabla.h"
#include "reports/MotorDeReporte.h"
#include "ui/ContextoDeVentana.h"
#include "ui/Mensaje.h"
#include "ui/PanelDeHerramientas.h"
#include "ui/Pantalla.h"
#include "ui/RejillaDeDatos.h"

#include <QAction>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A function-local static, shared by every call in the process; it stays as set by
// fijaRespuestaDeSeleccion, and Selecciona tests it before each pick.
RespuestaDeSeleccion& respuesta()
{
    static RespuestaDeSeleccion r;
    return r;
}

// Payroll modes, added to the allowed modes of departments, branches, positions and the attendance
// calendar.
const QStringList kModosDeNomina{QStringLiteral("NOI35"), QStringLiteral("NOI5"), QStringLiteral("NomiPAQ"),
                                 QStringLiteral("ContPAQiNominas")};

// Takes the first list by value, so it returns a new list with b appended and leaves the caller's
// lists untouched.
QStringList mas(QStringList a, const QStringList& b)
{
    a += b;
    return a;
}

// Converts each UTF-8 literal to QString. The values are passed in the positional order that the
// rest of the file reads back as nombre, titulo, edicion, ayuda, exportacion, clave, ordenInicial,
// filtra and modos.
DefinicionDeSeleccion define(const char* nombre, const char* titulo, const char* edicion, const char* ayuda,
                             const char* exportacion, const char* clave, int orden, bool filtra, QStringList modos)
{
    return {QString::fromUtf8(nombre), QString::fromUtf8(titulo),       QString::fromUtf8(edicion),
            QString::fromUtf8(ayuda),  QString::fromUtf8(exportacion), QString::fromUtf8(clave),
            orden,                     filtra,                          std::move(modos)};
}

// Indexed by MiembroDeSeleccion.
const std::vector<DefinicionDeSeleccion>& definiciones()
{
    // Built once, on first use, by the lambda. definicionDe indexes this vector by the enum value,
    // so the push order must follow the order of MiembroDeSeleccion exactly.
    static const std::vector<DefinicionDeSeleccion> d = [] {
        using L = QStringList;
        const QString me = QStringLiteral("ModificarEmpleados");
        const QString es = QStringLiteral("Estadisticas");
        std::vector<DefinicionDeSeleccion> v;
        // The number after the key name is the initial sort position; TfrmSeleccionar turns it
        // into its first Order By clause through ClausulaDeOrden::dePosicion.
        v.push_back(define("TfrmSeleccionarDepartamentos", "Seleccionar Departamentos", "edDescripcionDepartamento",
                           "Catálogo de Departamentos", "Catálogo de Departamentos", "ClaveDepartamento", 4, true,
                           mas(L{QStringLiteral("ModificarDepartamento"), QStringLiteral("ModificarDepartamentoPadre"),
                                 me, es, QStringLiteral("Usuarios")},
                               kModosDeNomina)));
        v.push_back(define("TfrmSeleccionarSucursales", "Seleccionar Sucursales", "edDescripcionSucursal",
                           "Catálogo de Sucursales", "Catálogo de Sucursales", "ClaveSucursal", 3, true,
                           mas(L{me, es, QStringLiteral("ModificarSucursales")}, kModosDeNomina)));
        v.push_back(define("TfrmSeleccionarPuestos", "Seleccionar Puestos", "edDescripcionPuesto",
                           "Catálogo de Puestos", "Catálogo de Puestos", "ClavePuesto", 3, true,
                           mas(L{me, es, QStringLiteral("ModificarPuesto")}, kModosDeNomina)));
        v.push_back(define("TfrmSeleccionarCentrosDeCosto", "Seleccionar Centros de Costo",
                           "edDescripcionCentroDeCosto", "Catálogo de Centros de Costo",
                           "Catálogo de Centros de Costo", "ClaveCentroDeCosto", 2, true,
                           L{me, QStringLiteral("ModificarCentrosDeCosto")}));
        v.push_back(define("TfrmSeleccionarProyectos", "Seleccionar Proyectos", "edDescripcionProyecto",
                           "Catálogo de Proyectos", "Catálogo de Proyectos", "ClaveProyecto", 3, true,
                           L{me, QStringLiteral("ModificarProyectos"), QStringLiteral("Usuarios")}));
        v.push_back(define("TfrmSeleccionarSupervisores", "Seleccionar Supervisores", "edDescripcionSupervisor",
                           "Catálogo de Supervisores", "Catálogo de Supervisores", "ClaveSupervisor", 2, true,
                           L{QStringLiteral("Supervisores"), QStringLiteral("Empleados"), QStringLiteral("Proyectos")}));
        v.push_back(define("TfrmSeleccionarTipoTicket", "Seleccionar Tipos de Tickets", "edDescripcionTipoTicket",
                           "Catálogo de Tipos de Tickets", "Catálogo de Tipos de Tickets", "ClaveTipoTicket", 2, true,
                           L{QStringLiteral("TipoTicket")}));
        v.push_back(define("TfrmSeleccionarIncidencias", "Seleccionar Incidencias", "edDescripcionIncidencia",
                           "Catálogo de Incidencias", "Catálogo de Incidencias", "ClaveIncidencia", 1, true,
                           L{QStringLiteral("ModificarIncidencias"), QStringLiteral("AplicarIncidencias"),
                             QStringLiteral("TarjetaDeAsistencia")}));
        v.push_back(define("TfrmSeleccionarCalendarioDeAsistencia", "Seleccionar Calendario de Asistencia",
                           "edDescripcionCalendario", "Calendario de Asistencia", "Calendario de Asistencia",
                           "ClaveCalendario", 2, true,
                           mas(L{QStringLiteral("ModificarCalendario"), me}, kModosDeNomina)));
        v.push_back(define("TfrmSeleccionarVacaciones", "Seleccionar Calendario de Vacaciones",
                           "edDescripcionVacaciones", "Calendario de Vacaciones", "Catálogo de Vacaciones",
                           "ClaveVacaciones", 2, true, L{QStringLiteral("ModificarVacaciones"), QStringLiteral("Empleados")}));
        v.push_back(define("TfrmSeleccionarFestivos", "Seleccionar Festivos", "edDescripcionFestivo",
                           "Calendario de Días Festivos", "Catálogo de Días Festivos", "Fecha", 1, true,
                           L{QStringLiteral("ModificarFestivos")}));
        v.push_back(define("TfrmSeleccionarEmpleados", "Seleccionar Empleados", "edDescripcionEmpleado", "Empleados",
                           "Catálogo de Empleados", "ClaveEmpleado", 1, true,
                           L{me, QStringLiteral("ModificarEmpleadosSupervisor"), QStringLiteral("ChecadaManual"),
                             QStringLiteral("TarjetaDeAsistencia"), QStringLiteral("AplicarIncidencias")}));
        v.push_back(define("TfrmSeleccionarUsuarios", "Seleccionar Usuarios", "edDescripcionUsuario", "Usuarios",
                           "Catálogo de Usuarios", "Login", 1, true,
                           L{QStringLiteral("Usuarios"), QStringLiteral("Accesos")}));
        // filtra is false here and for terminals because their SQL has no :Filtro placeholder, so
        // neither Buscar nor entregaSinDialogo binds one.
        v.push_back(define("TfrmSeleccionarEstados", "Seleccionar Estados", "edDescripcionEstado", "Estados",
                           "Catálogo de Estados", "ClaveEstado", 2, false,
                           L{QStringLiteral("Configuracion"), QStringLiteral("ModificarEmpleado")}));
        // The terminal dialog's caption is the department one, as the system has it.
        v.push_back(define("TfrmSeleccionarEstaciones", "Seleccionar Departamentos", "edDescripcionEstacion",
                           "Catálogo de Terminales", "Catálogo de Terminales", "Estacion", 1, false,
                           L{QStringLiteral("Estaciones")}));
        v.push_back(define("TfrmSeleccionarConsultas", "Seleccionar Consultas", "edDescripcionConsulta",
                           "Consultas Personalizadas", "Catálogo de Consultas", "ClaveConsulta", 2, true,
                           L{QStringLiteral("ConsultasPersonalizadas")}));
        return v;
    }();
    return d;
}

// Builds a Yes/No column from a numeric flag. For example, siNo("E.Supervisor", "Supervisor")
// gives "Case When E.Supervisor <> 0 Then 'Si' Else 'No' End As Supervisor". A NULL flag fails the
// comparison and falls to 'No'.
QString siNo(const QString& columna, const QString& alias)
{
    return QStringLiteral("Case When %1 <> 0 Then 'Si' Else 'No' End As %2").arg(columna, alias);
}

// Keys compare by value whatever kind the caller used (15 and the SMALLINT 15).
bool mismaClave(const Valor& a, const Valor& b)
{
    using T = Valor::Tipo;
    // Two nulls are equal; a null never equals a value.
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    // Any two numeric kinds are compared as decimals, so an Entero 15 equals a Decimal 15.00.
    auto numero = [](T t) { return t == T::Entero || t == T::Decimal || t == T::Real; };
    if (numero(a.tipo()) && numero(b.tipo()))
        return a.toDecimal() == b.toDecimal();
    auto fecha = [](T t) { return t == T::Fecha || t == T::FechaHora; };
    // If either side is a date or a timestamp, both sides are compared through toDate().
    if (fecha(a.tipo()) || fecha(b.tipo()))
        return a.toDate() == b.toDate();
    // Anything else is compared as trimmed text, so a padded 'ABC  ' key matches 'ABC'.
    return a.toString().trimmed() == b.toString().trimmed();
}

// The Order By clause goes at the very end, after every Where condition that consultaDe appended.
QString sqlOrdenado(const ConsultaDeSeleccion& c, const ClausulaDeOrden& orden)
{
    return orden.vacia() ? c.sql : c.sql + QStringLiteral(" Order By ") + orden.texto();
}

} // namespace

// at() throws std::out_of_range for a member beyond the table instead of reading past it.
const DefinicionDeSeleccion& definicionDe(MiembroDeSeleccion miembro)
{
    return definiciones().at(static_cast<size_t>(miembro));
}

// Uppercases the text and wraps it for a Like. For example, "ana" gives "%ANA%". Empty text gives
// "%%", which matches every non-null value; the like helper below turns null columns into ''
// first.
QString filtroDeBusqueda(const QString& texto)
{
    return QStringLiteral("%") + texto.toUpper() + QStringLiteral("%");
}

// Returns the SQL and any extra named parameters for one catalog. The :Filtro parameter is never
// added here; Buscar and entregaSinDialogo bind it when the definition says filtra.
ConsultaDeSeleccion consultaDe(MiembroDeSeleccion miembro, const Sesion& sesion)
{
    ConsultaDeSeleccion c;
    // Uppercases the column and turns null into '', so rows with no description still match an
    // empty search.
    auto like = [](const QString& columna) {
        return QStringLiteral("Upper(Coalesce(%1, '')) Like :Filtro").arg(columna);
    };
    switch (miembro) {
    case MiembroDeSeleccion::Departamentos:
        // The "> 0" condition leaves out rows whose key is zero or negative. The same rule applies
        // to branches, positions, cost centers, projects and supervisors.
        c.sql = QStringLiteral("Select ClavePadre, ClaveDepartamento, DescripcionDepartamentoCorta, "
                               "DescripcionDepartamento, CuentaContable From Departamentos "
                               "Where ClaveDepartamento > 0 And ") + like(QStringLiteral("DescripcionDepartamento"));
        break;
    case MiembroDeSeleccion::Sucursales:
        c.sql = QStringLiteral("Select ClaveSucursal, DescripcionSucursalCorta, DescripcionSucursal From Sucursales "
                               "Where ClaveSucursal > 0 And ") + like(QStringLiteral("DescripcionSucursal"));
        break;
    case MiembroDeSeleccion::Puestos:
        c.sql = QStringLiteral("Select ClavePuesto, DescripcionPuestoCorta, DescripcionPuesto, SalarioDiario "
                               "From Puestos Where ClavePuesto > 0 And ") + like(QStringLiteral("DescripcionPuesto"));
        break;
    case MiembroDeSeleccion::CentrosDeCosto:
        c.sql = QStringLiteral("Select ClaveCentroDeCosto, DescripcionCentroDeCosto, DescripcionCorta, CuentaContable "
                               "From CentrosDeCosto Where ClaveCentroDeCosto > 0 And ") +
                like(QStringLiteral("DescripcionCentroDeCosto"));
        break;
    case MiembroDeSeleccion::Proyectos:
        c.sql = QStringLiteral("Select ClaveProyecto, DescripcionProyectoCorta, DescripcionProyecto From Proyectos "
                               "Where ClaveProyecto > 0 And ") + like(QStringLiteral("DescripcionProyecto"));
        break;
    case MiembroDeSeleccion::Supervisores:
        c.sql = QStringLiteral("Select ClaveSupervisor, Nombre, NombreCorto From Supervisores "
                               "Where ClaveSupervisor > 0 And ") + like(QStringLiteral("Nombre"));
        break;
    case MiembroDeSeleccion::TipoTicket:
        c.sql = QStringLiteral("Select * From TipoTicket Where ") + like(QStringLiteral("DescripcionTipoTicket"));
        break;
    case MiembroDeSeleccion::Incidencias: {
        // The column list depends on the session's payroll type. Type 0 adds five payroll columns
        // between the descriptions and the common flags. In the IMSS column, any value other than
        // 'A' shows as 'Incapacidad'.
        QStringList columnas{QStringLiteral("ClaveIncidencia"), QStringLiteral("DescripcionIncidencia"),
                             QStringLiteral("DescripcionCorta")};
        // The payroll columns only mean something to NOI 5.
        if (sesion.TipoNominaActual == 0)
            columnas << siNo(QStringLiteral("EsFalta"), QStringLiteral("\"Es Falta\""))
                     << QStringLiteral("Dia7 As \"7o. Día\"") << QStringLiteral("PTU") << QStringLiteral("INFONAVIT")
                     << QStringLiteral("Case When IMSS = 'A' Then 'Ausentismo' Else 'Incapacidad' End As IMSS");
        columnas << siNo(QStringLiteral("AfectarDia"), QStringLiteral("AfectarDia"))
                 << siNo(QStringLiteral("ConGoceDeSueldo"), QStringLiteral("ConGoceDeSueldo"))
                 << siNo(QStringLiteral("EntrarTarde"), QStringLiteral("EntrarTarde"))
                 << siNo(QStringLiteral("SalirTemprano"), QStringLiteral("SalirTemprano"))
                 << siNo(QStringLiteral("Sancion"), QStringLiteral("Sancion"));
        // The selected columns are joined with commas, then the table and the description filter
        // are added.
        c.sql = QStringLiteral("Select ") + columnas.join(QStringLiteral(", ")) +
                QStringLiteral(" From CatalogoIncidencias Where ") + like(QStringLiteral("DescripcionIncidencia"));
        break;
    }
    case MiembroDeSeleccion::CalendarioDeAsistencia:
        c.sql = QStringLiteral("Select ClaveCalendario, DescripcionCalendario, Fecha From CalendarioMaestro Where ") +
                like(QStringLiteral("DescripcionCalendario"));
        break;
    case MiembroDeSeleccion::Vacaciones:
        c.sql = QStringLiteral("Select ClaveVacaciones, DescripcionVacaciones, Fecha From VacacionesMaestro Where ") +
                like(QStringLiteral("DescripcionVacaciones"));
        break;
    case MiembroDeSeleccion::Festivos:
        c.sql = QStringLiteral("Select Fecha, DescripcionFestivo, Oficial From Festivos Where ") +
                like(QStringLiteral("DescripcionFestivo"));
        break;
    case MiembroDeSeleccion::Empleados:
        // The search runs over "Nombre ApellidoPaterno ApellidoMaterno", joined with single spaces
        // and with nulls as ''. "PEREZ" finds the name in any part; "JUAN PEREZ" matches only when
        // those words are adjacent in that order.
        c.sql = QStringLiteral(
                    "Select E.ClaveEmpleado, E.Referencia, E.Nombre, E.ApellidoPaterno, E.ApellidoMaterno, "
                    "E.ClavePuesto, P.DescripcionPuesto, E.ClaveDepartamento, D.DescripcionDepartamento, "
                    "E.ClaveProyecto, R.DescripcionProyecto, ") +
                siNo(QStringLiteral("E.Supervisor"), QStringLiteral("Supervisor")) +
                QStringLiteral(" From Empleados E "
                               "Left Join Puestos P On P.ClavePuesto = E.ClavePuesto "
                               "Left Join Departamentos D On D.ClaveDepartamento = E.ClaveDepartamento "
                               "Left Join Proyectos R On R.ClaveProyecto = E.ClaveProyecto "
                               "Where Upper(Coalesce(E.Nombre, '') || ' ' || Coalesce(E.ApellidoPaterno, '') || ' ' "
                               "|| Coalesce(E.ApellidoMaterno, '')) Like :Filtro");
        // A user tied to a department or project sees only its employees.
        if (sesion.DepartamentoUsuario != 0) {
            // The restriction is appended after the Like, so it is ANDed with the search; the
            // department and project restrictions can both apply at once.
            c.sql += QStringLiteral(" And E.ClaveDepartamento = :DepartamentoUsuario");
            // The value travels in c.parametros, bound by name next to the Filtro that the caller
            // adds.
            c.parametros.emplace_back(QStringLiteral("DepartamentoUsuario"), sesion.DepartamentoUsuario);
        }
        if (sesion.ProyectoUsuario != 0) {
            c.sql += QStringLiteral(" And E.ClaveProyecto = :ProyectoUsuario");
            c.parametros.emplace_back(QStringLiteral("ProyectoUsuario"), sesion.ProyectoUsuario);
        }
        break;
    case MiembroDeSeleccion::Usuarios:
        // A Nivel of 0 shows as 'Normal'; any other value shows as 'Administrador'.
        c.sql = QStringLiteral("Select Login, Case When Nivel = 0 Then 'Normal' Else 'Administrador' End As Nivel, "
                               "Nombre, ApellidoPaterno, ApellidoMaterno, FechaAlta, FechaUltimoAcceso "
                               "From Usuarios Where Upper(Coalesce(Nombre, '') || ' ' || Coalesce(ApellidoPaterno, '') "
                               "|| ' ' || Coalesce(ApellidoMaterno, '')) Like :Filtro");
        break;
    case MiembroDeSeleccion::Estados:
        // No Where clause: the whole table is listed, matching filtra being false in the
        // definition.
        c.sql = QStringLiteral("Select ClaveEstado, Estado, EstadoAbreviado From Estados");
        break;
    case MiembroDeSeleccion::Estaciones:
        c.sql = QStringLiteral("Select Estacion, Descripcion, IP, Modelo, Serial From ASTerminales");
        break;
    case MiembroDeSeleccion::Consultas:
        c.sql = QStringLiteral("Select ClaveConsulta, DescripcionConsulta, Fecha, UserName From Consultas "
                               "Where Upper(DescripcionConsulta) Like :Filtro");
        break;
    }
    return c;
}

// ---------------------------------------------------------------------------

TfrmSeleccionar::TfrmSeleccionar(ContextoDeVentana& ctx, MiembroDeSeleccion miembro, const QString& modo,
                                 EntregaDeSeleccion entrega, QWidget* padre)
    : QDialog(padre), ctx_(ctx), miembro_(miembro), def_(definicionDe(miembro)), modo_(modo),
      entrega_(std::move(entrega)), clausula_(ClausulaDeOrden::dePosicion(def_.ordenInicial))
{
    // The dialog and its search edit take their object names from the definition, so each
    // catalog's dialog has its own names.
    setObjectName(def_.nombre);
    setWindowTitle(def_.titulo);
    auto* capa = new QVBoxLayout(this);

    auto* arriba = new QHBoxLayout;
    auto* etiqueta = new QLabel(QStringLiteral("Descripción"), this);
    edDescripcion_ = new QLineEdit(this);
    edDescripcion_->setObjectName(def_.edicion);
    etiqueta->setBuddy(edDescripcion_);
    bbBuscar_ = new QPushButton(QStringLiteral("Ejecutar Consulta"), this);
    bbBuscar_->setObjectName(QStringLiteral("bbBuscar"));
    auto* ayuda = new QPushButton(QStringLiteral("Ayuda"), this);
    ayuda->setObjectName(QStringLiteral("btnAyuda"));
    arriba->addWidget(etiqueta);
    arriba->addWidget(edDescripcion_, 1);
    arriba->addWidget(bbBuscar_);
    arriba->addWidget(ayuda);
    capa->addLayout(arriba);

    auto* cuerpo = new QHBoxLayout;
    // The tool panel is built from this dialog's actions. Its menu gets the summary toggles below
    // and is also used as the grid's context menu.
    const PanelDeHerramientas panel = CreaPanelDeHerramientas(this, AccionesDe(this));
    herramientas_ = panel.panel;
    sbFiltro_ = panel.filtro;
    QMenu* menu = panel.menu;
    menu->addSeparator();
    // Checkable, and starting from the current flag. Triggering it calls Sumario, which flips
    // sumario_ and rebuilds the summaries.
    QAction* sumario = menu->addAction(QStringLiteral("Sumario"), this, &TfrmSeleccionar::Sumario);
    sumario->setCheckable(true);
    sumario->setChecked(sumario_);
    QAction* porGrupo = menu->addAction(QStringLiteral("Sumario por grupo"), this, &TfrmSeleccionar::SumarioPorGrupo);
    porGrupo->setCheckable(true);
    porGrupo->setChecked(sumarioPorGrupo_);
    // Its text swaps between kMostrarElementos and kOcultarElementos as ElementosDelGrupo toggles.
    mnuElementos_ = menu->addAction(kMostrarElementos, this, &TfrmSeleccionar::ElementosDelGrupo);

    cuerpo->addWidget(herramientas_);

    rejilla_ = new TRejillaDeDatos(this);
    rejilla_->setObjectName(QStringLiteral("cxGrid"));
    cuerpo->addWidget(rejilla_, 1);
    capa->addLayout(cuerpo, 1);

    // Enter belongs to the search edit and the grid, never to a default button.
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setAutoDefault(false);
    connect(edDescripcion_, &QLineEdit::returnPressed, this, &TfrmSeleccionar::Buscar);
    connect(bbBuscar_, &QPushButton::clicked, this, &TfrmSeleccionar::Buscar);
    connect(ayuda, &QPushButton::clicked, this, &TfrmSeleccionar::Ayuda);
    // Whole rows, one at a time, never edited. The event filter installed next turns Enter on this
    // view into a selection.
    QTableView* vista = rejilla_->vista();
    vista->setSelectionBehavior(QAbstractItemView::SelectRows);
    vista->setSelectionMode(QAbstractItemView::SingleSelection);
    vista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vista->installEventFilter(this);
    vista->setContextMenuPolicy(Qt::CustomContextMenu);
    // The view-local point is mapped through the viewport to global coordinates, so the menu opens
    // under the cursor.
    connect(vista, &QWidget::customContextMenuRequested, this,
            [menu, vista](const QPoint& p) { menu->popup(vista->viewport()->mapToGlobal(p)); });
    // The row is a view row; SeleccionaFila maps it to the query and refuses group rows.
    connect(vista, &QTableView::doubleClicked, this, [this](const QModelIndex& i) { SeleccionaFila(i.row()); });

    // Filter tools start hidden, and the first search runs before exec, so the dialog opens
    // already filled.
    Filtro(false);
    resize(720, 440);
    Buscar();
}

// rejilla_ is a child widget, deleted only by the QWidget base destructor. That runs after
// consulta_ has been destroyed, so without the unbinding in this body the grid would briefly hold
// a pointer to a freed model.
TfrmSeleccionar::~TfrmSeleccionar()
{
    // The grid goes before the query it shows.
    rejilla_->setConsulta(nullptr);
}

// Zero before any successful search and after a failed one.
int TfrmSeleccionar::filas() const
{
    return consulta_ ? consulta_->rowCount() : 0;
}

void TfrmSeleccionar::Buscar()
{
    // The SQL is rebuilt on each search from the current session, so department and project
    // restrictions follow it.
    const ConsultaDeSeleccion c = consultaDe(miembro_, ctx_.sesion());
    ModeloConsulta::Parametros parametros = c.parametros;
    if (def_.filtra)
        parametros.emplace_back(QStringLiteral("Filtro"), filtroDeBusqueda(edDescripcion_->text()));
    try {
        // All rows are read before binding. A database error at this point leaves the previous
        // query and grid untouched until the catch clears them.
        auto nueva = std::make_unique<ModeloConsulta>(ctx_.conexion(), sqlOrdenado(c, clausula_), parametros);
        nueva->leeTodo();
        // Grouping is kept by column index, so it is carried over only when the new result has the
        // same number of columns, as after a re-sort.
        const bool mismasColumnas = consulta_ && consulta_->columnCount() == nueva->columnCount();
        const QList<int> grupos = mismasColumnas ? rejilla_->modelo()->agrupacion() : QList<int>{};
        // The grid is bound to the new model before the assignment below destroys the old one, so
        // it never points at a freed model.
        rejilla_->setConsulta(nueva.get());
        consulta_ = std::move(nueva);
        preparaRejilla();
        for (int g : grupos)
            rejilla_->agrupaPor(g);
    } catch (const ErrorBD& e) {
        // After a failure the grid shows nothing and filas() is 0, which disables the tools below.
        rejilla_->setConsulta(nullptr);
        consulta_.reset();
        Mensaje(TipoMensaje::Error, QStringLiteral("Error: ") + e.mensaje(), {QStringLiteral("Aceptar")}, this);
    }
    // A fresh binding shows every row, so the group-hiding state and its menu text are reset to
    // match.
    elementosOcultos_ = false;
    mnuElementos_->setText(kMostrarElementos);
    habilitaHerramientas();
    // The first row becomes current, so Enter picks it without a click.
    if (filas() > 0)
        rejilla_->vista()->setCurrentIndex(rejilla_->modelo()->index(0, 0));
}

// Applies the session's dictionary to the grid, then adds count summaries on the key column. A
// result without that column gets no summaries.
void TfrmSeleccionar::preparaRejilla()
{
    ctx_.diccionario().AplicaAVista(*rejilla_);
    const int clave = consulta_->columnas().posicion(def_.clave);
    if (clave < 0)
        return;
    if (sumario_)
        rejilla_->agregaResumen(clave, TipoResumen::Cuenta, QStringLiteral("######"));
    if (sumarioPorGrupo_)
        rejilla_->agregaResumenDeGrupo(clave, TipoResumen::Cuenta, QStringLiteral("######"));
}

// The tools are only usable when the result has rows.
void TfrmSeleccionar::habilitaHerramientas()
{
    herramientas_->setEnabled(filas() > 0);
}

// The chosen order becomes the server-side Order By and the search runs again; the rows are not
// sorted inside the grid.
void TfrmSeleccionar::Ordenar()
{
    if (!consulta_)
        return;
    TfrmOrdenarEx dlg(*rejilla_, this);
    if (dlg.exec() == QDialog::Accepted) {
        clausula_ = dlg.clausula();
        Buscar();
    }
}

// Same as the dialog version, with the levels given directly by the caller.
void TfrmSeleccionar::Ordenar(const std::vector<NivelDeOrden>& niveles)
{
    clausula_ = ClausulaDeOrden::dePosiciones(niveles);
    Buscar();
}

// Shows or hides the grid's filter tools and keeps the panel's toggle button in step; the button
// is changed only when it disagrees.
void TfrmSeleccionar::Filtro(bool activo)
{
    rejilla_->muestraHerramientasDeFiltro(activo);
    if (sbFiltro_->isChecked() != activo)
        sbFiltro_->setChecked(activo);
}

// Prints the grid under the export title, with a header built from the session's company, server,
// user and the program version.
void TfrmSeleccionar::Imprimir()
{
    const Sesion& s = ctx_.sesion();
    ImprimeTabla(*rejilla_, def_.exportacion,
                 datosDeUsuario(s.EmpresaActual.RFC, s.EmpresaActual.RazonSocial, QString::fromLatin1(kVersionChelvo),
                                s.ServidorActual, s.UsuarioActual),
                 this);
}

// Each export uses the definition's export title.
void TfrmSeleccionar::ExportarExcel() { ExportaExcel(*rejilla_, def_.exportacion); }
void TfrmSeleccionar::ExportarHTML() { ExportaHTML(*rejilla_, def_.exportacion); }
void TfrmSeleccionar::ExportarXML() { ExportaXML(*rejilla_, def_.exportacion); }
void TfrmSeleccionar::ExportarTXT() { ExportaTXT(*rejilla_, def_.exportacion); }

// Flips the flag, then rebuilds all summaries, since summaries cannot be removed one by one.
void TfrmSeleccionar::Sumario()
{
    sumario_ = !sumario_;
    rehaceResumenes();
}

void TfrmSeleccionar::SumarioPorGrupo()
{
    sumarioPorGrupo_ = !sumarioPorGrupo_;
    rehaceResumenes();
}

// Rebinding the same model clears every summary and grouping. Groups are saved first and
// re-applied, and preparaRejilla adds back only the summaries whose flag is on. For example,
// turning Sumario off while the group summary is on leaves only the group count.
void TfrmSeleccionar::rehaceResumenes()
{
    if (!consulta_)
        return;
    // The grid has no way to drop one summary: bind again, keeping the groups.
    const QList<int> grupos = rejilla_->modelo()->agrupacion();
    rejilla_->setConsulta(consulta_.get());
    preparaRejilla();
    for (int g : grupos)
        rejilla_->agrupaPor(g);
}

// When hiding, every row except level-0 group rows is hidden, which collapses the view to its
// outermost groups; the next call shows all rows again. Without grouping, hiding leaves no visible
// row.
void TfrmSeleccionar::ElementosDelGrupo()
{
    elementosOcultos_ = !elementosOcultos_;
    ModeloDeRejilla* m = rejilla_->modelo();
    QTableView* v = rejilla_->vista();
    for (int f = 0; f < m->rowCount(); ++f) {
        const bool exterior = m->esGrupo(f) && m->data(m->index(f, 0), ModeloDeRejilla::RolNivel).toInt() == 0;
        v->setRowHidden(f, elementosOcultos_ && !exterior);
    }
    mnuElementos_->setText(elementosOcultos_ ? kOcultarElementos : kMostrarElementos);
}

void TfrmSeleccionar::Ayuda()
{
    ctx_.Ayuda(def_.ayuda);
}

// With no current row, as on an empty result, nothing is picked and false is returned.
bool TfrmSeleccionar::Seleccionar()
{
    const QModelIndex i = rejilla_->vista()->currentIndex();
    if (!i.isValid())
        return false;
    return SeleccionaFila(i.row());
}

// Group rows and out-of-range rows are refused. A data row is mapped through filaFuente, because
// grouping reorders rows and inserts group rows. The dialog is accepted even when the mode is not
// allowed; the result then reports that nothing was delivered.
bool TfrmSeleccionar::SeleccionaFila(int filaDeVista)
{
    ModeloDeRejilla* m = rejilla_->modelo();
    if (!consulta_ || filaDeVista < 0 || filaDeVista >= m->rowCount() || m->esGrupo(filaDeVista))
        return false;
    const int fuente = m->filaFuente(filaDeVista);
    if (fuente < 0 || fuente >= consulta_->rowCount())
        return false;
    const Fila fila = consulta_->fila(fuente);
    if (entrega_ && def_.modos.contains(modo_)) {
        entrega_(fila);
        entregado_ = true;
    }
    accept();
    return entregado_;
}

// Return and Enter on the grid are consumed and pick the current row; every other key and object
// goes to the default handling.
bool TfrmSeleccionar::eventFilter(QObject* o, QEvent* e)
{
    if (o == rejilla_->vista() && e->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            Seleccionar();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// ---------------------------------------------------------------------------

void fijaRespuestaDeSeleccion(RespuestaDeSeleccion r)
{
    // Replaces the shared answer for all later picks. A value that tests false makes Selecciona
    // show the dialog again.
    respuesta() = std::move(r);
}

// The size comes from medidaEnPantalla. The box is centered on the window or placed one pixel
// below the button's bottom-left, then clamped right and bottom first, so an oversized box keeps
// its left and top visible. For example, with a 1024 by 768 screen at 0,0, a button bottom-left of
// (900,700) and a 720 by 440 size, the box starts at (900,701), is moved left to 304 and up to
// 328, and ends at (1023,767).
QRect lugarDeSeleccion(const QSize& medida, const QRect& boton, const QRect& ventana, bool centrado,
                       const QRect& disponible)
{
    QRect r(QPoint(0, 0), medidaEnPantalla(medida, disponible));
    if (centrado)
        r.moveCenter(ventana.center());
    else
        r.moveTopLeft(boton.bottomLeft() + QPoint(0, 1));
    // Within the screen: pushed back from the right and bottom edges first.
    if (r.right() > disponible.right())
        r.moveRight(disponible.right());
    if (r.bottom() > disponible.bottom())
        r.moveBottom(disponible.bottom());
    if (r.left() < disponible.left())
        r.moveLeft(disponible.left());
    if (r.top() < disponible.top())
        r.moveTop(disponible.top());
    return r;
}

namespace {

// Answers a pick with no dialog. It asks the shared answer for a key and scans the catalog's rows
// for that key.
bool entregaSinDialogo(ContextoDeVentana& ctx, MiembroDeSeleccion miembro, const QString& modo,
                       const EntregaDeSeleccion& entrega)
{
    // No key from the answer means no pick: false, and nothing is delivered.
    const std::optional<Valor> clave = respuesta()(miembro, modo);
    if (!clave)
        return false;
    const DefinicionDeSeleccion& def = definicionDe(miembro);
    const ConsultaDeSeleccion c = consultaDe(miembro, ctx.sesion());
    // The same SQL as the dialog uses, run unsorted in a read-only transaction.
    Transaccion tr(ctx.conexion(), ModoTransaccion::SoloLectura);
    Consulta q(tr, c.sql);
    for (const auto& [nombre, valor] : c.parametros)
        q.param(nombre, valor);
    // The empty search "%%" is bound so that every row can be compared.
    if (def.filtra)
        q.param(QStringLiteral("Filtro"), filtroDeBusqueda(QString()));
    // The first row whose key column matches is used; keys compare by value through mismaClave.
    for (const Fila& f : q.filas()) {
        if (!mismaClave(f[def.clave], *clave))
            continue;
        // A match in a mode the catalog does not allow, or with no callback, counts as no pick, as
        // in the dialog.
        if (!entrega || !def.modos.contains(modo))
            return false;
        entrega(f);
        return true;
    }
    return false;
}

} // namespace

// Returns whether a row was delivered, not whether the dialog was accepted. Closing or picking in
// an unlisted mode gives false.
bool Selecciona(ContextoDeVentana& ctx, MiembroDeSeleccion miembro, const QString& modo,
                const EntregaDeSeleccion& entrega, QWidget* boton, bool centrado)
{
    if (respuesta())
        return entregaSinDialogo(ctx, miembro, modo, entrega);

    // Without a button the main window owns the dialog.
    QWidget* duena = boton ? boton->window() : ctx.ventanaPrincipal();
    TfrmSeleccionar dlg(ctx, miembro, modo, entrega, duena);
    if (boton) {
        // The button's screen is preferred, then the primary screen; with no screen at all a 1024
        // by 768 area is assumed.
        QScreen* pantalla = boton->screen() ? boton->screen() : QGuiApplication::primaryScreen();
        const QRect disponible = pantalla ? pantalla->availableGeometry() : QRect(0, 0, 1024, 768);
        const QRect deBoton(boton->mapToGlobal(QPoint(0, 0)), boton->size());
        dlg.setGeometry(lugarDeSeleccion(dlg.size(), deBoton, duena->frameGeometry(), centrado, disponible));
    } else {
        // Without a button there is no anchor, so the dialog's own size is fitted to the screen by
        // ajustaALaPantalla.
        ajustaALaPantalla(dlg, dlg.size());
    }
    // Modal: the callback, if any, has run by the time exec returns.
    dlg.exec();
    return dlg.entregado();
}
