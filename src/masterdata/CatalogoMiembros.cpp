/*
 * Describes the simple catalogues (departments, branches, positions, cost centres, projects,
 * supervisors and ticket types) as MiembroDeCatalogo values: table, key column, description, extra
 * fields, messages and a look-up function. Each value is built once, on first use, and handed out
 * by reference, so the generic TfrmCatalogo window can run any of them. Departments and projects
 * also get their own window classes. The department window adds a parent-department edit with a
 * search button and a label. The project window adds a supervisor grid, which its dependent-row
 * hooks write to and delete from SupervisorProyecto. creaCatalogo turns a window name into the
 * matching window.
 */
#include "masterdata/CatalogoMiembros.h"

#include "db/ErrorBD.h"
#include "ui/ContextoDeVentana.h"
#include "ui/Diccionario.h"
#include "ui/Mensaje.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

namespace {

// The only button label used by every message box in this file.
const QString kAceptar = QStringLiteral("Aceptar");

using Tipo = TipoDeCampoDeCatalogo;

// The member's columns of a row read by the window itself.
void llenaRegistro(const MiembroDeCatalogo& m, const Fila& f, Registro& r)
{
    // Only the description column and the columns listed in campos are copied, so a column missing
    // from the member's description never reaches the record, even though the query selects every
    // column.
    r.insert(m.descripcion.columna, f[m.descripcion.columna]);
    for (const CampoDeCatalogo& c : m.campos)
        r.insert(c.columna, f[c.columna]);
}

// A member's own look-up: "Select * From <table> Where <key>=:<key>".
bool traePropio(ContextoDeVentana& ctx, const MiembroDeCatalogo& m, int clave, Registro& r)
{
    // Any ErrorBD from opening the transaction, building the query or fetching is shown as an
    // error box, and the function then returns false. A database failure therefore looks the same
    // to the caller as a key that is not registered.
    try {
        Transaccion tr(ctx.conexion(), ModoTransaccion::SoloLectura);
        // The table and key column names go into the SQL text through arg, and only the key value
        // is bound. arg replaces both %2 markers, so for supervisors the text is "Select * From
        // Supervisores Where ClaveSupervisor=:ClaveSupervisor".
        Consulta q(tr, QStringLiteral("Select * From %1 Where %2=:%2").arg(m.tabla, m.columnaClave));
        q.param(m.columnaClave, clave);
        // Only the first row is used; the key column is expected to identify one row.
        if (auto f = q.primera()) {
            llenaRegistro(m, *f, r);
            return true;
        }
    } catch (const ErrorBD& e) {
        Mensaje(TipoMensaje::Error, QStringLiteral("Error: ") + e.mensaje(), {kAceptar}, ctx.ventanaPrincipal());
    }
    return false;
}

MiembroDeCatalogo hazDepartamentos()
{
    MiembroDeCatalogo m;
    m.ventana = QStringLiteral("TfrmDepartamentos");
    m.entidad = QStringLiteral("Departamento");
    m.tabla = QStringLiteral("Departamentos");
    m.columnaClave = QStringLiteral("ClaveDepartamento");
    m.etiquetaClave = QStringLiteral("Clave Departamento *");
    // Column, edit object name and label, in that order, as in every field triple below.
    m.descripcion = {QStringLiteral("DescripcionDepartamento"), QStringLiteral("edDescripcionDepartamento"),
                     QStringLiteral("Descripción Departamento *")};
    m.campos = {{QStringLiteral("DescripcionDepartamentoCorta"), QStringLiteral("edDescripcionCorta"), QStringLiteral("Descripción Corta")},
                {QStringLiteral("CuentaContable"), QStringLiteral("edCuentaContable"), QStringLiteral("Cuenta Contable")},
                {QStringLiteral("ClavePadre"), QStringLiteral("edClavePadre"), QStringLiteral("Clave Departamento Padre"), Tipo::Entero}};
    m.seleccion = MiembroDeSeleccion::Departamentos;
    m.modoDeSeleccion = QStringLiteral("ModificarDepartamento");
    m.botonDeSeleccion = QStringLiteral("sbSeleccionaDepartamentos");
    m.pistaDeSeleccion = QStringLiteral("Seleccionar un Departamento (Ctrl+B)");
    m.faltaDescripcion = QStringLiteral("Falta la descripción del Departamento");
    m.claveDuplicada = QStringLiteral(" ya esta asignada a otro departamento");
    m.suprimido = QStringLiteral("El Departamento ha sido suprimido por otro medio");
    m.prefijoBitacora = QStringLiteral("Departamentos. ");
    m.tema = QStringLiteral("Catálogo de Departamentos");
    // The record is filled even when the department is not found, from a default-constructed
    // TDepartamento. Its keys must match the column names given in descripcion and campos.
    m.trae = [](ContextoDeVentana& ctx, int clave, Registro& r) {
        TDepartamento d;
        const bool hay = ctx.TraeDepartamento(clave, d);
        r = {{QStringLiteral("DescripcionDepartamento"), d.DescripcionDepartamento},
             {QStringLiteral("DescripcionDepartamentoCorta"), d.DescripcionDepartamentoCorta},
             {QStringLiteral("CuentaContable"), d.CuentaContable},
             {QStringLiteral("ClavePadre"), d.ClavePadre}};
        return hay;
    };
    return m;
}

MiembroDeCatalogo hazSucursales()
{
    MiembroDeCatalogo m;
    m.ventana = QStringLiteral("TfrmSucursales");
    m.entidad = QStringLiteral("Sucursal");
    m.tabla = QStringLiteral("Sucursales");
    m.columnaClave = QStringLiteral("ClaveSucursal");
    m.etiquetaClave = QStringLiteral("Clave Sucursal *");
    m.descripcion = {QStringLiteral("DescripcionSucursal"), QStringLiteral("edDescripcionSucursal"),
                     QStringLiteral("Descripción Sucursal *")};
    m.campos = {{QStringLiteral("DescripcionSucursalCorta"), QStringLiteral("edDescripcionCorta"), QStringLiteral("Descripción Corta")}};
    m.seleccion = MiembroDeSeleccion::Sucursales;
    m.modoDeSeleccion = QStringLiteral("ModificarSucursales");
    m.botonDeSeleccion = QStringLiteral("sbSeleccionaSucursales");
    m.pistaDeSeleccion = QStringLiteral("Seleccionar una Sucursal (Ctrl+B)");
    m.faltaDescripcion = QStringLiteral("Falta la descripción de la Sucursal");
    m.claveDuplicada = QStringLiteral(" ya esta asignada a otra Sucursal");
    m.suprimido = QStringLiteral("La Sucursal ha sido suprimida por otro medio");
    m.prefijoBitacora = QStringLiteral("Sucursales. ");
    m.tema = QStringLiteral("Catálogo de Sucursales");
    m.trae = [](ContextoDeVentana& ctx, int clave, Registro& r) {
        TSucursal s;
        const bool hay = ctx.TraeSucursal(clave, s);
        r = {{QStringLiteral("DescripcionSucursal"), s.DescripcionSucursal},
             {QStringLiteral("DescripcionSucursalCorta"), s.DescripcionSucursalCorta}};
        return hay;
    };
    return m;
}

MiembroDeCatalogo hazPuestos()
{
    MiembroDeCatalogo m;
    m.ventana = QStringLiteral("TfrmPuestos");
    m.entidad = QStringLiteral("Puesto");
    m.tabla = QStringLiteral("Puestos");
    m.columnaClave = QStringLiteral("ClavePuesto");
    m.etiquetaClave = QStringLiteral("Clave Puesto *");
    m.descripcion = {QStringLiteral("DescripcionPuesto"), QStringLiteral("edDescripcionPuesto"), QStringLiteral("Descripción Puesto *")};
    m.campos = {{QStringLiteral("DescripcionPuestoCorta"), QStringLiteral("edDescripcionCorta"), QStringLiteral("Descripción Corta")},
                {QStringLiteral("SalarioDiario"), QStringLiteral("edSalarioDiario"), QStringLiteral("Salario Diario"), Tipo::Moneda}};
    m.seleccion = MiembroDeSeleccion::Puestos;
    m.modoDeSeleccion = QStringLiteral("ModificarPuesto");
    m.botonDeSeleccion = QStringLiteral("sbSeleccionaPuestos");
    m.pistaDeSeleccion = QStringLiteral("Seleccionar un Puesto (Ctrl+B)");
    m.faltaDescripcion = QStringLiteral("Falta la descripción del Puesto");
    m.claveDuplicada = QStringLiteral(" ya esta asignada a otro puesto");
    m.suprimido = QStringLiteral("El Puesto ha sido suprimido por otro medio");
    m.prefijoBitacora = QStringLiteral("Puestos. ");
    m.tema = QStringLiteral("Catálogo de Puestos");
    m.trae = [](ContextoDeVentana& ctx, int clave, Registro& r) {
        TPuesto p;
        const bool hay = ctx.TraePuesto(clave, p);
        r = {{QStringLiteral("DescripcionPuesto"), p.DescripcionPuesto},
             {QStringLiteral("DescripcionPuestoCorta"), p.DescripcionPuestoCorta},
             {QStringLiteral("SalarioDiario"), p.SalarioDiario}};
        return hay;
    };
    return m;
}

MiembroDeCatalogo hazCentrosDeCosto()
{
    MiembroDeCatalogo m;
    m.ventana = QStringLiteral("TfrmCentrosDeCosto");
    m.entidad = QStringLiteral("CentroDeCosto");
    m.tabla = QStringLiteral("CentrosDeCosto");
    m.columnaClave = QStringLiteral("ClaveCentroDeCosto");
    m.etiquetaClave = QStringLiteral("Clave Centro de Costo *");
    m.descripcion = {QStringLiteral("DescripcionCentroDeCosto"), QStringLiteral("edDescripcionCentroDeCosto"),
                     QStringLiteral("Descripción Centro de Costo *")};
    m.campos = {{QStringLiteral("DescripcionCorta"), QStringLiteral("edDescripcionCorta"), QStringLiteral("Descripción Corta")},
                {QStringLiteral("CuentaContable"), QStringLiteral("edCuentaContable"), QStringLiteral("Cuenta Contable")}};
    m.seleccion = MiembroDeSeleccion::CentrosDeCosto;
    m.modoDeSeleccion = QStringLiteral("ModificarCentrosDeCosto");
    m.botonDeSeleccion = QStringLiteral("sbSeleccionaCentrosDeCosto");
    // With teclasDeFuncion set, the hint names F4 instead of Ctrl+B, as it also does for projects.
    m.pistaDeSeleccion = QStringLiteral("Seleccionar un Centro de Costo (F4)");
    m.faltaDescripcion = QStringLiteral("Falta la descripción del Centro de Costo");
    m.claveDuplicada = QStringLiteral(" ya esta asignada a otro Centro de Costo");
    m.suprimido = QStringLiteral("El Centro de Costo ha sido suprimido por otro medio");
    m.prefijoBitacora = QStringLiteral("Centro de Costo. ");
    m.tema = QStringLiteral("Catálogo de Centros de Costo");
    m.teclasDeFuncion = true;
    m.trae = [](ContextoDeVentana& ctx, int clave, Registro& r) {
        TCentroDeCosto c;
        const bool hay = ctx.TraeCentroDeCosto(clave, c);
        r = {{QStringLiteral("DescripcionCentroDeCosto"), c.DescripcionCentroDeCosto},
             {QStringLiteral("DescripcionCorta"), c.DescripcionCorta},
             {QStringLiteral("CuentaContable"), c.CuentaContable}};
        return hay;
    };
    return m;
}

MiembroDeCatalogo hazProyectos()
{
    MiembroDeCatalogo m;
    m.ventana = QStringLiteral("TfrmProyectos");
    m.entidad = QStringLiteral("Proyecto");
    m.tabla = QStringLiteral("Proyectos");
    m.columnaClave = QStringLiteral("ClaveProyecto");
    // Projects and supervisors are the only members here that set claveCorta to false.
    m.claveCorta = false;
    m.etiquetaClave = QStringLiteral("Clave Proyecto *");
    m.descripcion = {QStringLiteral("DescripcionProyecto"), QStringLiteral("edDescripcionProyecto"), QStringLiteral("Descripción Proyecto *")};
    m.campos = {{QStringLiteral("DescripcionProyectoCorta"), QStringLiteral("edDescripcionCorta"), QStringLiteral("Descripción Corta")}};
    m.seleccion = MiembroDeSeleccion::Proyectos;
    m.modoDeSeleccion = QStringLiteral("ModificarProyectos");
    m.botonDeSeleccion = QStringLiteral("sbSeleccionaProyectos");
    m.pistaDeSeleccion = QStringLiteral("Seleccionar un Proyecto del catálogo (Ctrl+B)");
    m.faltaDescripcion = QStringLiteral("Falta la descripción del Proyecto");
    m.claveDuplicada = QStringLiteral(" ya esta asignada a otro Proyecto");
    m.suprimido = QStringLiteral("El Proyecto ha sido suprimido por otro medio");
    m.prefijoBitacora = QStringLiteral("Proyecto. ");
    // Removals log under a plural prefix while other entries use the singular one.
    m.prefijoBitacoraBaja = QStringLiteral("Proyectos. ");
    m.tema = QStringLiteral("Catálogo de Proyectos");
    m.teclasDeFuncion = true;
    m.atajoDeSeleccion = false;  // F4 picks a supervisor here
    m.trae = [](ContextoDeVentana& ctx, int clave, Registro& r) {
        // The member is looked up through miembroProyectos() only when the lambda runs, after that
        // function's static has finished initialising. Calling it while hazProyectos is still
        // building the value would re-enter that initialisation.
        if (traePropio(ctx, miembroProyectos(), clave, r))
            return true;
        // Shown whenever traePropio returns false, so after a database error the user sees both
        // the error box and this notice.
        Mensaje(TipoMensaje::Informacion, QStringLiteral("El proyecto %1 no ha sido registrado").arg(clave), {kAceptar},
                ctx.ventanaPrincipal());
        return false;
    };
    m.siNoExiste = SiNoExiste::VaciaEtiquetaYClave;
    return m;
}

MiembroDeCatalogo hazSupervisores()
{
    MiembroDeCatalogo m;
    m.ventana = QStringLiteral("TfrmSupervisores");
    m.entidad = QStringLiteral("Supervisor");
    m.tabla = QStringLiteral("Supervisores");
    m.columnaClave = QStringLiteral("ClaveSupervisor");
    m.claveCorta = false;
    m.etiquetaClave = QStringLiteral("Clave Supervisor *");
    // Supervisors use Nombre as their description column, and "Nombre Corto" stands in for the
    // short description.
    m.descripcion = {QStringLiteral("Nombre"), QStringLiteral("edNombre"), QStringLiteral("Nombre *")};
    m.campos = {{QStringLiteral("NombreCorto"), QStringLiteral("edNombreCorto"), QStringLiteral("Nombre Corto")}};
    m.seleccion = MiembroDeSeleccion::Supervisores;
    m.modoDeSeleccion = QStringLiteral("Supervisores");
    m.botonDeSeleccion = QStringLiteral("sbSeleccionaSupervisores");
    m.pistaDeSeleccion = QStringLiteral("Seleccionar un Supervisor (Ctrl+B)");
    m.faltaDescripcion = QStringLiteral("Falta el Nombre");
    m.claveDuplicada = QStringLiteral(" ya esta asignada a otro Supervisor");
    m.suprimido = QStringLiteral("El Supervisor ha sido suprimido por otro medio");
    m.prefijoBitacora = QStringLiteral("Supervisores. ");
    m.tema = QStringLiteral("Catálogo de Supervisores");
    m.trae = [](ContextoDeVentana& ctx, int clave, Registro& r) {
        if (traePropio(ctx, miembroSupervisores(), clave, r))
            return true;
        Mensaje(TipoMensaje::Informacion, QStringLiteral("La clave del Supervisor %1 no ha sido registrada").arg(clave),
                {kAceptar}, ctx.ventanaPrincipal());
        return false;
    };
    m.siNoExiste = SiNoExiste::VaciaEtiqueta;
    return m;
}

MiembroDeCatalogo hazTipoTicket()
{
    MiembroDeCatalogo m;
    m.ventana = QStringLiteral("TfrmTipoTicket");
    m.entidad = QStringLiteral("TipoTicket");
    m.tabla = QStringLiteral("TipoTicket");
    m.columnaClave = QStringLiteral("ClaveTipoTicket");
    m.etiquetaClave = QStringLiteral("Clave *");
    m.descripcion = {QStringLiteral("DescripcionTipoTicket"), QStringLiteral("edDescripcionTipoTicket"), QStringLiteral("Descripción *")};
    m.seleccion = MiembroDeSeleccion::TipoTicket;
    m.modoDeSeleccion = QStringLiteral("TipoTicket");
    m.botonDeSeleccion = QStringLiteral("sbSeleccionaTipoTicket");
    m.pistaDeSeleccion = QStringLiteral("Seleccionar un Tipo de Ticket (Ctrl+B)");
    m.faltaDescripcion = QStringLiteral("Falta la descripción del Tipo de Ticket");
    m.claveDuplicada = QStringLiteral(" ya esta asignada a otro Tipo de Ticket");
    m.suprimido = QStringLiteral("El Tipo de Ticket ha sido suprimido por otro medio");
    m.prefijoBitacora = QStringLiteral("Catálogo Tickets. ");
    m.tema = QStringLiteral("Catálogo de Tipos de Ticket");
    // Silent when the key is not found.
    m.trae = [](ContextoDeVentana& ctx, int clave, Registro& r) { return traePropio(ctx, miembroTipoTicket(), clave, r); };
    m.siNoExiste = SiNoExiste::VaciaEtiquetaYClave;
    return m;
}

// The supervisor key cell is edited through a numeric edit.
class EditorDeClave : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The validator accepts 0 up to INT_MAX, so neither a minus sign nor letters can be typed. The
    // validator is parented to the edit and goes away with it.
    QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* ed = new QLineEdit(padre);
        ed->setObjectName(QStringLiteral("edClaveSupervisor"));
        ed->setValidator(new QIntValidator(0, std::numeric_limits<int>::max(), ed));
        ed->setAlignment(Qt::AlignCenter);
        return ed;
    }
};

} // namespace

// Each accessor keeps a function-local static built on the first call. C++ makes that
// initialisation thread-safe, and the returned reference stays valid for the rest of the program.
const MiembroDeCatalogo& miembroDepartamentos()
{
    static const MiembroDeCatalogo m = hazDepartamentos();
    return m;
}
const MiembroDeCatalogo& miembroSucursales()
{
    static const MiembroDeCatalogo m = hazSucursales();
    return m;
}
const MiembroDeCatalogo& miembroPuestos()
{
    static const MiembroDeCatalogo m = hazPuestos();
    return m;
}
const MiembroDeCatalogo& miembroCentrosDeCosto()
{
    static const MiembroDeCatalogo m = hazCentrosDeCosto();
    return m;
}
const MiembroDeCatalogo& miembroProyectos()
{
    static const MiembroDeCatalogo m = hazProyectos();
    return m;
}
const MiembroDeCatalogo& miembroSupervisores()
{
    static const MiembroDeCatalogo m = hazSupervisores();
    return m;
}
const MiembroDeCatalogo& miembroTipoTicket()
{
    static const MiembroDeCatalogo m = hazTipoTicket();
    return m;
}

// --- TfrmDepartamentos -----------------------------------------------------

TfrmDepartamentos::TfrmDepartamentos(ContextoDeVentana& ctx, QWidget* padre)
    : TfrmCatalogo(ctx, miembroDepartamentos(), padre)
{
    edClavePadre_ = edCampo(QStringLiteral("ClavePadre"));
    // The parent edit gets its search button and the parent's description.
    QGridLayout* g = rejillaDeCampos();
    // Only the row and column are reused, and the span is dropped, so the replacement row layout
    // takes a single grid cell.
    int fila = 0, columna = 0, filas = 0, columnas = 0;
    g->getItemPosition(g->indexOf(edClavePadre_), &fila, &columna, &filas, &columnas);
    // Removing the edit from the layout keeps it as a child of the window, so it can be placed
    // again inside the row layout.
    g->removeWidget(edClavePadre_);
    auto* linea = new QHBoxLayout;
    linea->addWidget(edClavePadre_);
    auto* sb = new QToolButton(this);
    sb->setObjectName(QStringLiteral("sbSeleccionaDepartamentoPadre"));
    sb->setToolTip(QStringLiteral("Seleccionar un Departamento padre"));
    sb->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    connect(sb, &QToolButton::clicked, this, &TfrmDepartamentos::sbSeleccionaPadreClick);
    linea->addWidget(sb);
    lblPadre_ = new QLabel(this);
    lblPadre_->setObjectName(QStringLiteral("lblDescripcionDepartamentoPadre"));
    // The stretch of 1 gives the parent's description all the spare width beside the edit and
    // button.
    linea->addWidget(lblPadre_, 1);
    g->addLayout(linea, fila, columna);
    // Text that is not a number gives toInt() 0, which TraeDepartamentoPadre ignores.
    connect(edClavePadre_, &QLineEdit::returnPressed, this, [this] { TraeDepartamentoPadre(edClavePadre_->text().toInt()); });
    // Assigning the hook replaces any earlier one, so the label is the only extra thing this
    // window clears.
    nucleo().alLimpiar = [this] { lblPadre_->clear(); };
}

void TfrmDepartamentos::Trae(int clave)
{
    // The parent key is read back from its edit after the base load has run.
    TfrmCatalogo::Trae(clave);
    // The label is cleared first, so a parent key of 0, or one that is not found, leaves it empty
    // and not showing the previous department's parent.
    lblPadre_->clear();
    const int padre = edClavePadre_->text().toInt();
    TDepartamento d;
    if (padre > 0 && ctx_.TraeDepartamento(padre, d))
        lblPadre_->setText(d.DescripcionDepartamento);
}

void TfrmDepartamentos::Entrega(const Fila& fila)
{
    // Unlike Trae, this goes through TraeDepartamentoPadre, which also rewrites the edit with the
    // parsed number.
    TfrmCatalogo::Entrega(fila);
    lblPadre_->clear();
    TraeDepartamentoPadre(edClavePadre_->text().toInt());
}

void TfrmDepartamentos::TraeDepartamentoPadre(int clave)
{
    // A key of 0 leaves the label as it is, which is why Entrega clears it before calling here.
    if (clave == 0)
        return;
    TDepartamento d;
    if (ctx_.TraeDepartamento(clave, d)) {
        // The edit is rewritten with the parsed number, so "007" becomes "7". When the parent is
        // not found, only the label is cleared and the edit keeps what was typed.
        edClavePadre_->setText(QString::number(clave));
        lblPadre_->setText(d.DescripcionDepartamento);
    } else {
        lblPadre_->clear();
    }
}

void TfrmDepartamentos::sbSeleccionaPadreClick()
{
    // The picked row fills the edit and label directly, with no second database look-up. The
    // button passed last is found by the object name set in the constructor, so both names must
    // stay in step.
    Selecciona(ctx_, MiembroDeSeleccion::Departamentos, QStringLiteral("ModificarDepartamentoPadre"),
               [this](const Fila& f) {
                   edClavePadre_->setText(QString::number(f[QStringLiteral("ClaveDepartamento")].toInt()));
                   lblPadre_->setText(f[QStringLiteral("DescripcionDepartamento")].toString());
               },
               findChild<QToolButton*>(QStringLiteral("sbSeleccionaDepartamentoPadre")));
}

// --- TfrmProyectos ---------------------------------------------------------

TfrmProyectos::TfrmProyectos(ContextoDeVentana& ctx, QWidget* padre)
    : TfrmCatalogo(ctx, miembroProyectos(), padre)
{
    auto* caja = new QGroupBox(QStringLiteral("Supervisores  (F4 = Seleccionar Supervisor  F6 = Suprimir renglón)"), this);
    auto* capa = new QVBoxLayout(caja);
    // kRenglones + 1 rows: the headers are hidden, so row 0 holds the column titles as ordinary
    // items, and rows 1 to kRenglones hold supervisors.
    grid_ = new QTableWidget(kRenglones + 1, 3, caja);
    grid_->setObjectName(QStringLiteral("pgSupervisores"));
    grid_->setToolTip(QStringLiteral("Activar con Ctrl+I"));
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setDefaultSectionSize(22);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    // AnyKeyPressed lets typing in a key cell start editing at once.
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                           | QAbstractItemView::AnyKeyPressed);
    // The delegate is tied to column index 1, while colClave_ is found by name below, so
    // reordering the columns means changing both.
    grid_->setItemDelegateForColumn(1, new EditorDeClave(grid_));
    const struct {
        const char* titulo;
        const char* pista;
        int ancho;
    } columnas[] = {{"Rn", "", 36}, {"Clave Supervisor", "ClaveSupervisor", 120}, {"Nombre", "Nombre", 280}};
    for (int c = 0; c < 3; ++c) {
        auto* it = new QTableWidgetItem(QString::fromUtf8(columnas[c].titulo));
        it->setToolTip(QString::fromLatin1(columnas[c].pista));
        // Title cells are only enabled: they cannot be selected or edited.
        it->setFlags(Qt::ItemIsEnabled);
        it->setTextAlignment(Qt::AlignCenter);
        it->setBackground(palette().button());
        grid_->setItem(0, c, it);
        grid_->setColumnWidth(c, columnas[c].ancho);
    }
    colClave_ = TColumnName(*grid_).Columna(QStringLiteral("ClaveSupervisor"));
    colNombre_ = TColumnName(*grid_).Columna(QStringLiteral("Nombre"));
    // The minimum width is the three column widths (36 + 120 + 280 = 436) plus the scroll bar
    // width and both frame edges. With a 17-pixel bar and a 1-pixel frame that is 455, so the
    // columns fit and the horizontal bar can stay off.
    grid_->setMinimumSize(36 + 120 + 280 + grid_->verticalScrollBar()->sizeHint().width() + 2 * grid_->frameWidth(), 147);
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    capa->addWidget(grid_);
    panelInferior()->insertWidget(0, caja, 1);

    // Only user edits reach this handler, because ponRenglon and limpiaRejilla block signals while
    // they write. Without that block, TraeSupervisor's own writes would call it again. A key that
    // trims to no number gives 0 and empties the row.
    connect(grid_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
        if (it->column() == colClave_ && it->row() > 0)
            TraeSupervisor(it->row(), it->text().trimmed().toInt());
    });
    // The context menu offers the same row removal as F6.
    auto* suprimir = new QAction(QStringLiteral("Suprimir renglón"), grid_);
    connect(suprimir, &QAction::triggered, this, [this] { SuprimeRenglon(grid_->currentRow()); });
    grid_->addAction(suprimir);
    grid_->setContextMenuPolicy(Qt::ActionsContextMenu);

    const auto atajo = [this](const QKeySequence& k, const std::function<void()>& f) {
        auto* s = new QShortcut(k, this);
        // WidgetWithChildrenShortcut makes the keys fire only while focus is inside this window.
        s->setContext(Qt::WidgetWithChildrenShortcut);
        connect(s, &QShortcut::activated, this, f);
    };
    atajo(QKeySequence(Qt::Key_F4), [this] { SeleccionaSupervisor(); });
    atajo(QKeySequence(Qt::Key_F6), [this] { SuprimeRenglon(grid_->currentRow()); });
    atajo(QKeySequence(QStringLiteral("Ctrl+I")), [this] {
        grid_->setFocus();
        // The current row is kept at 1 or more, so the title row never becomes current; with no
        // current row (-1) the cursor goes to row 1.
        grid_->setCurrentCell(std::max(1, grid_->currentRow()), colClave_);
    });

    nucleo().alLimpiar = [this] { limpiaRejilla(); };
    // Saving first deletes every link of the project and then inserts one per grid row. Rows with
    // a key of 0 or less, or with an empty name, are skipped, so a key whose look-up failed is not
    // stored. The insert query is built once, and its parameters are rebound for each row.
    nucleo().escribeDependientes = [this](Transaccion& tr, int clave) {
        Consulta borra(tr, QStringLiteral("Delete From SupervisorProyecto Where ClaveProyecto=:ClaveProyecto"));
        borra.param(QStringLiteral("ClaveProyecto"), clave);
        borra.ejecuta();
        Consulta agrega(tr, QStringLiteral("Insert Into SupervisorProyecto (ClaveProyecto,ClaveSupervisor) "
                                           "Values (:ClaveProyecto,:ClaveSupervisor)"));
        for (int r = 1; r <= kRenglones; ++r) {
            // item() is taken as non-null because limpiaRejilla creates every cell, and the
            // constructor calls it before any save can happen.
            const int supervisor = grid_->item(r, colClave_)->text().trimmed().toInt();
            if (supervisor <= 0 || grid_->item(r, colNombre_)->text().trimmed().isEmpty())
                continue;
            agrega.param(QStringLiteral("ClaveProyecto"), clave).param(QStringLiteral("ClaveSupervisor"), supervisor);
            agrega.ejecuta();
        }
    };
    // Removing a project deletes its supervisor links through the transaction it is handed.
    nucleo().suprimeDependientes = [](Transaccion& tr, int clave) {
        Consulta q(tr, QStringLiteral("Delete From SupervisorProyecto Where ClaveProyecto=:ClaveProyecto"));
        q.param(QStringLiteral("ClaveProyecto"), clave);
        q.ejecuta();
    };
    // Must run before anything touches rows 1 to kRenglones, since the cells do not exist until
    // then.
    limpiaRejilla();
}

void TfrmProyectos::ponRenglon(int fila, const QString& clave, const QString& nombre)
{
    // The blocker stops itemChanged while both cells are written and lifts when it goes out of
    // scope.
    const QSignalBlocker bloqueo(grid_);
    grid_->item(fila, colClave_)->setText(clave);
    grid_->item(fila, colNombre_)->setText(nombre);
}

void TfrmProyectos::limpiaRejilla()
{
    const QSignalBlocker bloqueo(grid_);
    for (int r = 1; r <= kRenglones; ++r) {
        for (int c = 0; c < 3; ++c) {
            // setItem drops the old item, so each clear builds new cells. Column 0 shows the row
            // number.
            auto* it = new QTableWidgetItem(c == 0 ? QString::number(r) : QString());
            it->setTextAlignment(c == colNombre_ ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
            // Only the key cell keeps editable flags; the row number and name cells can be
            // selected but not edited.
            if (c != colClave_)
                it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            grid_->setItem(r, c, it);
        }
    }
}

void TfrmProyectos::Trae(int clave)
{
    // Nuevo runs before the base load, so the screen starts from a blank state before this
    // project's data is shown.
    Nuevo();
    TfrmCatalogo::Trae(clave);
    // An empty key label after the base load is taken to mean no project was loaded, and the
    // supervisor query is skipped.
    if (lblClave()->text().isEmpty())
        return;
    try {
        Transaccion tr(ctx_.conexion(), ModoTransaccion::SoloLectura);
        // The left join keeps links whose supervisor row is gone. Their name comes back empty, so
        // the save hook skips them and such links are not written back. Rows are ordered by key.
        Consulta q(tr, QStringLiteral("Select SP.ClaveSupervisor,S.Nombre From SupervisorProyecto SP "
                                      "Left Outer Join Supervisores S ON (SP.ClaveSupervisor=S.ClaveSupervisor) "
                                      "Where ClaveProyecto=:ClaveProyecto Order By SP.ClaveSupervisor"));
        q.param(QStringLiteral("ClaveProyecto"), clave);
        q.ejecuta();
        int r = 0;
        // At most kRenglones links are shown; any later rows of the query are not read.
        while (q.siguiente() && r < kRenglones) {
            ++r;
            ponRenglon(r, QString::number(q.fila()[0].toInt()), q.fila()[1].toString());
        }
        if (r == 0)
            Mensaje(TipoMensaje::Informacion, QStringLiteral("El proyecto %1 no tiene Supervisores").arg(clave), {kAceptar},
                    ctx_.ventanaPrincipal());
    } catch (const ErrorBD& e) {
        Mensaje(TipoMensaje::Error, QStringLiteral("Error: ") + e.mensaje(), {kAceptar}, ctx_.ventanaPrincipal());
    }
}

void TfrmProyectos::Entrega(const Fila& fila)
{
    // A picked row is routed through Trae by its key, so the supervisor grid loads as well.
    Trae(fila[QStringLiteral("ClaveProyecto")].toInt());
}

void TfrmProyectos::TraeSupervisor(int fila, int clave)
{
    // The title row (0) and rows past the grid are ignored.
    if (fila < 1 || fila > kRenglones)
        return;
    // A key of 0 means the user cleared the cell, so the row is emptied without a query.
    if (clave == 0) {
        ponRenglon(fila, QString(), QString());
        return;
    }
    try {
        Transaccion tr(ctx_.conexion(), ModoTransaccion::SoloLectura);
        Consulta q(tr, QStringLiteral("Select ClaveSupervisor,Nombre From Supervisores Where ClaveSupervisor=:ClaveSupervisor"));
        q.param(QStringLiteral("ClaveSupervisor"), clave);
        if (auto f = q.primera()) {
            // The key is rewritten in its parsed form, and the cursor moves to the next row's key
            // cell, except on the last row.
            ponRenglon(fila, QString::number(clave), (*f)[1].toString());
            if (fila < kRenglones)
                grid_->setCurrentCell(fila + 1, colClave_);
            return;
        }
    } catch (const ErrorBD& e) {
        Mensaje(TipoMensaje::Error, QStringLiteral("Error: ") + e.mensaje(), {kAceptar}, ctx_.ventanaPrincipal());
        // On a database error the typed key stays and the name cell is left as it was.
        return;
    }
    Mensaje(TipoMensaje::Informacion, QStringLiteral("La clave %1 no ha sido registrada").arg(clave), {kAceptar},
            ctx_.ventanaPrincipal());
    ponRenglon(fila, QString(), QString());
}

void TfrmProyectos::SeleccionaSupervisor()
{
    // The callback captures this row, so the pick lands where the cursor was when F4 was pressed,
    // never on the title row.
    const int fila = std::max(1, grid_->currentRow());
    Selecciona(ctx_, MiembroDeSeleccion::Supervisores, QStringLiteral("Proyectos"),
               [this, fila](const Fila& f) { TraeSupervisor(fila, f[QStringLiteral("ClaveSupervisor")].toInt()); }, this,
               true);
}

void TfrmProyectos::SuprimeRenglon(int fila)
{
    // The title row, no current row (-1) and the last row are rejected. Each later row is copied
    // one up, so removing row 2 copies 3 to 2, 4 to 3, and so on, leaving the last two rows equal.
    if (fila < 1 || fila >= kRenglones)
        return;
    // The last row keeps its content.
    for (int r = fila; r < kRenglones; ++r)
        ponRenglon(r, grid_->item(r + 1, colClave_)->text(), grid_->item(r + 1, colNombre_)->text());
}

// --- building --------------------------------------------------------------

QWidget* creaCatalogo(ContextoDeVentana& ctx, const QString& ventana)
{
    // The two window classes above are matched by name first. Every other member gets a plain
    // TfrmCatalogo. An unknown name returns nullptr, and the new window is created without a
    // parent.
    if (ventana == QLatin1String("TfrmDepartamentos"))
        return new TfrmDepartamentos(ctx);
    if (ventana == QLatin1String("TfrmProyectos"))
        return new TfrmProyectos(ctx);
    for (const MiembroDeCatalogo* m : {&miembroSucursales(), &miembroPuestos(), &miembroCentrosDeCosto(),
                                       &miembroSupervisores(), &miembroTipoTicket()}) {
        if (m->ventana == ventana)
            return new TfrmCatalogo(ctx, *m);
    }
    return nullptr;
}
