/*
 * Describes the ten catalogue and calendar listings as one table of ListadoDeCatalogo records,
 * built once and looked up by menu option. ConsultaDeListado turns a record and the typed text
 * into a parameterised statement. TfrmReporteCatalogo shows that statement in the report window's
 * grid and prints the grid directly, without stored templates. registraListadosDeCatalogos
 * registers one window factory per record. Each factory looks its record up again by option when
 * it runs, so records are read only from the static table.
 */
#include "reports/ReportesDeCatalogos.h"

#include "platform/Version.h"
#include "reports/ImpresionDeTabla.h"
#include "ui/ContextoDeVentana.h"
#include "ui/RejillaDeDatos.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

namespace {

const QString kCatalogos = QStringLiteral("Reportes de Catálogos del Sistema");
const QString kCalendarios = QStringLiteral("Reportes de Calendarios del Sistema");

// Builds the row-to-catalogue jump of a listing. It opens the catalogue of menu `menu` using the
// key in `columna`, and `porFecha` is passed through for listings keyed by date.
SaltoDeDetalle salto(int opcion, const char* menu, int columna = 0, bool porFecha = false)
{
    return {opcion, QString::fromLatin1(menu), QStringLiteral("NGS"), columna, porFecha, QString()};
}

// Each initialiser follows the member order of ListadoDeCatalogo: option, class, tab, caption,
// statement, parameter, upper-case flag, default order, count column, title, help topic and jump.
std::vector<ListadoDeCatalogo> construyeListados()
{
    const QString descripcion = QStringLiteral("Descripción");
    std::vector<ListadoDeCatalogo> l;
    l.push_back({20, "TfrmReporteCalendarioDeAsistencia", "tsReporteCalendarioDeAsistencia", descripcion,
                 "Select ClaveCalendario, DescripcionCalendario, Fecha From CalendarioMaestro "
                 "Where DescripcionCalendario Like :DescripcionCalendario ",
                 "DescripcionCalendario", false, "DescripcionCalendario", 0, "Calendario de Asistencia", kCalendarios,
                 salto(17, "mnuCalendarioDeAsistencia")});
    l.push_back({21, "TfrmReporteCalendarioVacaciones", "tsReporteCalendarioVacaciones", descripcion,
                 "Select ClaveVacaciones, DescripcionVacaciones, Fecha From VacacionesMaestro "
                 "Where DescripcionVacaciones Like :DescripcionVacaciones ",
                 "DescripcionVacaciones", false, "DescripcionVacaciones", 0, "Catálogo de Vacaciones", kCalendarios,
                 salto(18, "mnuCalendarioDeVacaciones")});
    // Holidays are keyed by date, so they are ordered by Fecha and their jump is built with
    // porFecha set.
    l.push_back({22, "TfrmReporteCalendarioFestivos", "tsReporteCalendarioFestivos", descripcion,
                 "Select Fecha, DescripcionFestivo,Oficial From Festivos Where DescripcionFestivo Like :DescripcionFestivo ",
                 "DescripcionFestivo", false, "Fecha", 0, "Catálogo de Días Festivos", kCalendarios,
                 salto(19, "mnuCalendarioDeDiasFestivos", 0, true)});
    // ClaveDepartamento is the second column, so the count column and the jump column are both 1
    // here. In the other listings the key is the first column.
    l.push_back({31, "TfrmReporteDepartamentos", "tsReporteDepartamentos", descripcion,
                 "Select ClavePadre, ClaveDepartamento, DescripcionDepartamentoCorta, DescripcionDepartamento, "
                 "CuentaContable From Departamentos Where ClaveDepartamento>0 and DescripcionDepartamento Like "
                 ":DescripcionDepartamento ",
                 "DescripcionDepartamento", false, "DescripcionDepartamento", 1, "Catálogo de Departamentos", kCatalogos,
                 salto(23, "mnuCatalogoDeDepartamentos", 1)});
    l.push_back({32, "TfrmReportePuestos", "tsReportePuestos", descripcion,
                 "Select ClavePuesto, DescripcionPuestoCorta, DescripcionPuesto, SalarioDiario From Puestos "
                 "Where ClavePuesto>0 and DescripcionPuesto Like :DescripcionPuesto ",
                 "DescripcionPuesto", false, "DescripcionPuesto", 0, "Catálogo de Puestos", kCatalogos,
                 salto(24, "mnuCatalogoDePuestos")});
    l.push_back({33, "TfrmReporteSucursales", "tsReporteSucursales", descripcion,
                 "Select ClaveSucursal, DescripcionSucursalCorta, DescripcionSucursal, case when NumAct = 0 then "
                 "'Nunca' else UltimaActualizacion end as \"Fecha de última actualización\", NumAct as \"Número de "
                 "actualizaciones\" From Sucursales Where ClaveSucursal>0 and DescripcionSucursal Like "
                 ":DescripcionSucursal ",
                 "DescripcionSucursal", false, "DescripcionSucursal", 0, "Catálogo de Sucursales", kCatalogos,
                 salto(25, "mnuCatalogoDeSucursales")});
    l.push_back({34, "TfrmReporteCatalogoDeIncidencias", "tsReporteCatalogoDeIncidencias", descripcion,
                 "Select ClaveIncidencia, DescripcionIncidencia, DescripcionCorta, "
                 "Case When EsFalta = 1 Then 'Si' Else 'No' End As \"Es Falta\", Dia7 As \"7o. Día\", PTU, INFONAVIT, "
                 "Case When IMSS = 'A' Then 'Ausentismo' Else 'Incapacidad' End As IMSS, "
                 "Case When AfectarDia = 1 Then 'Si' Else 'No' End As AfectarDia, "
                 "Case When ConGoceDeSueldo = 1 Then 'Si' Else 'No' End As ConGoceDeSueldo, "
                 "Case When EntrarTarde = 1 Then 'Si' Else 'No' End As EntrarTarde, "
                 "Case When SalirTemprano = 1 Then 'Si' Else 'No' End As SalirTemprano, "
                 "Case When Sancion = 1 Then 'Si' Else 'No' End As Sancion "
                 "From CatalogoIncidencias Where DescripcionIncidencia Like :DescripcionIncidencia ",
                 "DescripcionIncidencia", false, "ClaveIncidencia", 0, "Catálogo de Incidencias", kCatalogos,
                 salto(26, "mnuCatalogoDeIncidencias")});
    l.push_back({35, "TfrmReporteCentrosDeCosto", "tsReporteCentrosDeCosto", descripcion,
                 "Select ClaveCentroDeCosto, DescripcionCentroDeCosto, DescripcionCorta, CuentaContable From "
                 "CentrosDeCosto Where ClaveCentroDeCosto>0 and DescripcionCentroDeCosto Like :DescripcionCentroDeCosto ",
                 "DescripcionCentroDeCosto", false, "DescripcionCentroDeCosto", 0, "Catálogo de Centros de Costo",
                 kCatalogos, salto(27, "mnuCatalogoCentrosDeCostos")});
    l.push_back({36, "TfrmReporteProyectos", "tsReporteProyectos", descripcion,
                 "Select ClaveProyecto, DescripcionProyectoCorta, DescripcionProyecto From Proyectos "
                 "Where ClaveProyecto>0 and DescripcionProyecto Like :DescripcionProyecto ",
                 "DescripcionProyecto", false, "DescripcionProyecto", 0, "Catálogo de Proyectos", kCatalogos,
                 salto(28, "mnuCatalogoDeProyectos")});
    // The typed text is upper-cased too, or a lower-case text would never
    // match the upper-cased names.
    l.push_back({37, "TfrmReporteSupervisores", "tsReporteSupervisores", QStringLiteral("Nombre"),
                 "Select ClaveSupervisor, Nombre, NombreCorto From Supervisores Where ClaveSupervisor>0 and "
                 "Upper(Nombre) Like :Nombre ",
                 "Nombre", true, "Nombre", 0, "Catálogo de Supervisores", "Catálogo de Supervisores",
                 salto(29, "mnuCatalogoDeSupervisores")});
    return l;
}

} // namespace

const std::vector<ListadoDeCatalogo>& ListadosDeCatalogos()
{
    // A function-local static is built once, on first use. Pointers into the vector returned by
    // ListadoDeOpcion therefore stay valid for the rest of the program.
    static const std::vector<ListadoDeCatalogo> l = construyeListados();
    return l;
}

const ListadoDeCatalogo* ListadoDeOpcion(int opcion)
{
    // This is a linear search over the ten records, in table order. Options are unique in the
    // table, so the first match is the only match.
    for (const ListadoDeCatalogo& l : ListadosDeCatalogos())
        if (l.opcion == opcion)
            return &l;
    return nullptr;
}

ConsultaArmada ConsultaDeListado(const ListadoDeCatalogo& l, const QString& texto, const QString& orden)
{
    ConsultaArmada c;
    c.sql = l.sql;
    // The order is appended after the whole statement because every listing's SQL ends with its
    // Like filter. A blank order adds no Order By clause.
    if (!orden.trimmed().isEmpty())
        c.sql += QStringLiteral(" Order By ") + orden;
    // Listings flagged upper-case get a prefix match on the upper-cased text; the others get a
    // substring match on the text as typed. For example, "ana" becomes "ANA%" for supervisors and
    // "%ana%" for departments. An empty text matches every row.
    const QString valor = l.prefijoEnMayusculas ? texto.toUpper() + u'%' : u'%' + texto + u'%';
    c.parametros.emplace_back(l.parametro, valor);
    return c;
}

TfrmReporteCatalogo::TfrmReporteCatalogo(ContextoDeVentana& ctx, const ListadoDeCatalogo& listado, QWidget* padre)
    : TVentanaDeReporte(ctx.conexion(), ctx.sesion().NivelUsuario, 0, listado.titulo, UsuarioDeReporte(ctx.sesion()), padre),
      listado_(listado)
{
    setObjectName(listado.pestana);
    usaDiccionario(&ctx.diccionario());
    usaContexto(ctx, listado.ayuda);
    fijaOrden(listado.orden);
    fijaSalto(listado.salto);
    // Printed from the grid itself: no stored templates to design.
    mnuDisenarReporte()->setVisible(false);
    mnuReporteOriginal()->setVisible(false);
    QHBoxLayout* p = panelDeParametros();
    // The caption and the text box go in front of whatever the base window already placed in the
    // parameter panel.
    p->insertWidget(0, new QLabel(listado.etiqueta, this));
    descripcion_ = new QLineEdit(this);
    descripcion_->setObjectName(QStringLiteral("edDescripcion"));
    descripcion_->setMinimumWidth(220);
    p->insertWidget(1, descripcion_);
    // Pressing Enter in the filter box runs the query, the same as the window's own run command.
    connect(descripcion_, &QLineEdit::returnPressed, this, &TfrmReporteCatalogo::Ejecutar);
}

void TfrmReporteCatalogo::Ejecutar()
{
    const ConsultaArmada c = ConsultaDeListado(listado_, descripcion_->text(), ordenActual());
    abreConsulta(c.sql, c.parametros);
    // The count is taken over the listing's key column, which for departments is the second
    // column.
    aplicaDisenoYCuenta(listado_.columnaClave);
}

void TfrmReporteCatalogo::muestraClave(const QString& texto)
{
    // The text fills the filter box before the run, so a later run from the window repeats the
    // same filter.
    descripcion_->setText(texto);
    Ejecutar();
}

// The built-in template is derived from the grid as it stands now, so it follows the grid's
// current columns.
Plantilla TfrmReporteCatalogo::plantillaIncorporada() const { return PlantillaDeTabla(*rejilla(), listado_.titulo); }

void TfrmReporteCatalogo::Imprimir()
{
    // A grid never shown (chelvo-admin) has not sized its columns to the texts yet.
    if (!rejilla()->isVisible())
        rejilla()->ajustaAnchos();
    // The printed result is kept as the window's last report.
    guardaUltimo(ImprimeTabla(*rejilla(), listado_.titulo, usuarioDeReporte(), this));
}

void registraListadosDeCatalogos()
{
    for (const ListadoDeCatalogo& l : ListadosDeCatalogos()) {
        const int opcion = l.opcion;
        // The option is captured by value. The lambda looks the record up again when the window is
        // created, and it always finds it because the option came from the same table.
        registraVentana(opcion, [opcion](ContextoDeVentana& ctx) -> QWidget* {
            return new TfrmReporteCatalogo(ctx, *ListadoDeOpcion(opcion));
        });
    }
}
