/*
 * The general and abbreviated employee catalog windows share one class and differ only by their
 * InformeDeEmpleados descriptor: columns, tab name, template keys, help title and design file.
 * parametros reads the bar and the session, ConsultaDeEmpleados turns that into SQL with named
 * parameters, and Ejecutar opens the query and adds a salary total. The print menu switches the
 * template key with cambiaClave before it prints, designs or restores, and plantillaIncorporada
 * picks one of three built-in layouts by that key. The helpers at the end compose those layouts
 * from text fields, a photo and shared summary bands.
 */
#include "reports/ReporteEmpleados.h"

#include "platform/Rutas.h"
#include "platform/Version.h"
#include "reports/Reportes.h"
#include "ui/ContextoDeVentana.h"
#include "ui/RejillaDeDatos.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

namespace {

// Turns a 0/1 flag column into 'Si'/'No', labelled with the alias or else the column name.
// siNo("HorarioAbierto") gives "Case When E.HorarioAbierto = 1 Then 'Si' Else 'No' End As
// HorarioAbierto". Any value but 1, null included, reads 'No'.
QString siNo(const char* columna, const char* alias = nullptr)
{
    return QStringLiteral("Case When E.%1 = 1 Then 'Si' Else 'No' End As %2")
        .arg(QString::fromLatin1(columna), QString::fromLatin1(alias ? alias : columna));
}

// Codes 0, 1 and 2 follow the order of the status combo, so the combo index passed as :Status
// selects the same label.
const QString kStatus = QStringLiteral(
    "Case E.Status When 0 Then 'Alta' When 1 Then 'Baja Temporal' When 2 Then 'Baja' Else 'No definido' End As Status");
// The alias is quoted because it contains a space.
const QString kEsSupervisor = QStringLiteral("Case When E.Supervisor = 1 Then 'Si' Else 'No' End As \"Es Supervisor\"");

QStringList columnasGenerales()
{
    // The table prefixes must match the aliases joined in ConsultaDeEmpleados.
    QStringList c = {
        "E.ClaveEmpleado", "E.Referencia", "E.RFC", "E.Nombre", "E.ApellidoPaterno", "E.ApellidoMaterno", kStatus,
        "E.Salario", "E.ClaveCalendario", "C.DescripcionCalendario", "E.ClaveDepartamento",
        "D.DescripcionDepartamento", "E.ClaveSucursal", "S.DescripcionSucursal", "E.ClavePuesto",
        "P.DescripcionPuesto", "E.FechaUltimaModificacion", "E.FechaDeContratacion", "E.FechaDeInicioDeLabores",
        // Only a leaving employee has an end of work.
        "Case When E.Status = 0 Then Null Else Cast(E.FechaDeFinDeLabores As Date) End As FechaDeFinDeLabores",
        "E.FechaAlta", "E.UserNameAlta", "E.CURP", "E.SeguroSocial", "E.Sexo", "E.Calle", "E.NumeroExterior",
        "E.NumeroInterior", "E.Colonia", "E.CP", "E.Localidad", "E.Municipio", "E.Entidad", "E.Ciudad",
        "E.ClaveEstado", "ES.Estado", "E.TelefonoCasa", "E.TelefonoTrabajo", "E.TelefonoCelular", "E.TelefonoOtro",
        "E.EMail"};
    // Each schedule and overtime flag is shown as Si/No under its own name.
    for (const char* b : {"HorarioAbierto", "HorarioEntradaAbierto", "TiempoExtraAntes", "TiempoExtraDespues",
                          "TiempoExtraEnCualquierDia", "TiempoExtraAutomatico", "HorarioGeneralComida"})
        c << siNo(b);
    // TieneFotoEmpleado gives a readable yes/no, and the raw FotoEmpleado column feeds the
    // templates' image object.
    c << "E.ClaveProyecto" << "PR.DescripcionProyecto" << kEsSupervisor << "E.ClaveEmpleadoSupervisor"
      << "SU.Nombre As Supervisor" << "E.TallaPantalon" << "E.TallaCamisa" << "E.TallaZapatos"
      << "E.ClaveCentroDeCosto" << "CC.DescripcionCentroDeCosto" << "CC.DescripcionCorta As CC"
      << "Case When E.FotoEmpleado Is Null Then 'No' Else 'Si' End As TieneFotoEmpleado" << "E.FotoEmpleado";
    return c;
}

QStringList columnasAbreviadas()
{
    // The subset includes FotoEmpleado and every field the abbreviated template prints.
    return {"E.ClaveEmpleado", "E.Nombre", "E.ApellidoPaterno", "E.ApellidoMaterno", "E.FotoEmpleado",
            "E.Referencia", "E.RFC", siNo("HorarioAbierto"), kStatus, "E.Salario", "P.DescripcionPuesto",
            "D.DescripcionDepartamento", "C.DescripcionCalendario", "S.DescripcionSucursal",
            "E.FechaUltimaModificacion", "E.FechaDeContratacion", "E.FechaDeInicioDeLabores",
            "PR.DescripcionProyecto", kEsSupervisor};
}

// Parses the text as a number and truncates it, so "12.7" gives 12. Empty or non-numeric text
// gives 0, which ConsultaDeEmpleados treats as no bound.
int entero(const QLineEdit* e) { return static_cast<int>(e->text().trimmed().toDouble()); }

} // namespace

const InformeDeEmpleados& InformeGeneralDeEmpleados()
{
    // A function-local static, built on first call and shared by every window of this kind. The
    // general report carries a second key for the by-project layout.
    static const InformeDeEmpleados i{QStringLiteral("TfrmReporteEmpleados"), QStringLiteral("tsReporteEmpleados"),
                                      columnasGenerales(), clavesDeReporte::ReporteEmpleados,
                                      clavesDeReporte::EmpleadosPorProyecto,
                                      QStringLiteral("Reporte de Empleados (General)"), kArchivoReporteEmpleados};
    return i;
}

const InformeDeEmpleados& InformeAbreviadoDeEmpleados()
{
    // A by-project key of 0 means there is no second template. construye then leaves the print
    // menu alone, and ImprimirPorProyecto does nothing.
    static const InformeDeEmpleados i{QStringLiteral("TfrmReporteEmpleadosAbreviado"),
                                      QStringLiteral("tsReporteEmpleadosAbreviado"), columnasAbreviadas(),
                                      clavesDeReporte::ReporteEmpleadosAbreviado, 0,
                                      QStringLiteral("Reporte de Empleados (Abreviado)"),
                                      kArchivoReporteEmpleadosAbreviado};
    return i;
}

ConsultaArmada ConsultaDeEmpleados(const InformeDeEmpleados& informe, const ParametrosDeEmpleados& p)
{
    ConsultaArmada c;
    // Every query filters by status and by a prefix of the full name. Null parts count as empty,
    // so "JUAN P" matches "JUAN PEREZ LOPEZ" but not "PEREZ JUAN".
    c.sql = QStringLiteral("Select ") + informe.columnas.join(QStringLiteral(", ")) +
            QStringLiteral(" From Empleados E"
                           " Left Join CalendarioMaestro C On C.ClaveCalendario = E.ClaveCalendario"
                           " Left Join Departamentos D On D.ClaveDepartamento = E.ClaveDepartamento"
                           " Left Join Sucursales S On S.ClaveSucursal = E.ClaveSucursal"
                           " Left Join Puestos P On P.ClavePuesto = E.ClavePuesto"
                           " Left Join Estados ES On ES.ClaveEstado = E.ClaveEstado"
                           " Left Join Proyectos PR On PR.ClaveProyecto = E.ClaveProyecto"
                           " Left Join Supervisores SU On SU.ClaveSupervisor = E.ClaveEmpleadoSupervisor"
                           " Left Join CentrosDeCosto CC On CC.ClaveCentroDeCosto = E.ClaveCentroDeCosto"
                           " Where E.Status = :Status"
                           " and Upper(Coalesce(E.Nombre, '') || ' ' || Coalesce(E.ApellidoPaterno, '') || ' ' ||"
                           " Coalesce(E.ApellidoMaterno, '')) Like :Nombre");
    c.parametros = {{QStringLiteral("Status"), p.estatus}, {QStringLiteral("Nombre"), p.nombre.toUpper() + u'%'}};
    // A user tied to a department or project in the session only sees those employees; 0 means no
    // restriction.
    if (p.departamentoUsuario > 0) {
        c.sql += QStringLiteral(" and E.ClaveDepartamento = :ClaveDepartamento");
        c.parametros.emplace_back(QStringLiteral("ClaveDepartamento"), p.departamentoUsuario);
    }
    if (p.proyectoUsuario > 0) {
        c.sql += QStringLiteral(" and E.ClaveProyecto = :ClaveProyecto");
        c.parametros.emplace_back(QStringLiteral("ClaveProyecto"), p.proyectoUsuario);
    }
    if (p.sexo == 1)
        c.sql += QStringLiteral(" and E.Sexo = 'F'");
    else if (p.sexo == 2)
        c.sql += QStringLiteral(" and E.Sexo = 'M'");
    // The key range applies only when both ends are positive and in order. With 10 to 5, or 0 to
    // 20, no key filter is added.
    if (p.claveINI > 0 && p.claveFIN > 0 && p.claveINI <= p.claveFIN) {
        c.sql += QStringLiteral(" and E.ClaveEmpleado Between :ClaveEmpleadoINI and :ClaveEmpleadoFIN");
        c.parametros.emplace_back(QStringLiteral("ClaveEmpleadoINI"), p.claveINI);
        c.parametros.emplace_back(QStringLiteral("ClaveEmpleadoFIN"), p.claveFIN);
    }
    // Select positions from the sort dialog, or the fixed project order.
    if (p.orden == kOrdenPorProyecto || EsOrdenDePosiciones(p.orden))
        c.sql += QStringLiteral(" Order By ") + p.orden;
    return c;
}

TfrmReporteEmpleados::TfrmReporteEmpleados(ContextoDeVentana& ctx, QWidget* padre)
    : TfrmReporteEmpleados(ctx, InformeGeneralDeEmpleados(), padre)
{
}

TfrmReporteEmpleadosAbreviado::TfrmReporteEmpleadosAbreviado(ContextoDeVentana& ctx, QWidget* padre)
    : TfrmReporteEmpleados(ctx, InformeAbreviadoDeEmpleados(), padre)
{
}

// Both public constructors end here with their descriptor. The window title is the shared catalog
// title, and the template key starts at the descriptor's main template.
TfrmReporteEmpleados::TfrmReporteEmpleados(ContextoDeVentana& ctx, const InformeDeEmpleados& informe, QWidget* padre)
    : TVentanaDeReporte(ctx.conexion(), ctx.sesion().NivelUsuario, informe.plantilla, kTituloCatalogoDeEmpleados,
                        UsuarioDeReporte(ctx.sesion()), padre),
      informe_(informe), ctx_(ctx)
{
    setObjectName(informe.pestana);
    usaDiccionario(&ctx.diccionario());
    usaContexto(ctx, informe.ayuda);
    // Position 1 is ClaveEmpleado in both column lists.
    fijaOrden(QStringLiteral("1"));
    fijaSalto({1, QStringLiteral("mnuEmpleados"), QStringLiteral("NGS"), 0, false, QStringLiteral("ClaveEmpleado")});
    construye(ctx);
    // Each descriptor has its own grid layout file in the program directory.
    construyeMenuDeRejilla(DirectorioPrograma() + informe.archivoDeDiseno);
}

void TfrmReporteEmpleados::construye(ContextoDeVentana& ctx)
{
    auto* panel = new QWidget(this);
    auto* form = new QGridLayout(panel);
    form->setContentsMargins(0, 0, 0, 0);
    nombre_ = new QLineEdit(this);
    nombre_->setObjectName(QStringLiteral("edNombre"));
    nombre_->setMinimumWidth(100);
    status_ = new QComboBox(this);
    status_->setObjectName(QStringLiteral("cbStatus"));
    status_->addItems({QStringLiteral("Alta"), QStringLiteral("Baja Temporal"), QStringLiteral("Baja")});
    sexo_ = new QComboBox(this);
    sexo_->setObjectName(QStringLiteral("cbSexo"));
    sexo_->addItems({QStringLiteral("Todos"), QStringLiteral("Femenino"), QStringLiteral("Masculino")});
    claveINI_ = EditorDeClave(this, "edClaveEmpleadoINI");
    claveFIN_ = EditorDeClave(this, "edClaveEmpleadoFIN");
    auto* rango = new QHBoxLayout;
    rango->addWidget(claveINI_);
    rango->addWidget(new QLabel(QStringLiteral("a"), this));
    rango->addWidget(claveFIN_);
    rango->addStretch(1);
    form->addWidget(new QLabel(QStringLiteral("Nombre"), this), 0, 0);
    form->addWidget(nombre_, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("Clave de"), this), 1, 0);
    form->addLayout(rango, 1, 1);
    form->addWidget(new QLabel(QStringLiteral("Estatus"), this), 0, 2);
    form->addWidget(status_, 0, 3);
    form->addWidget(new QLabel(QStringLiteral("Sexo"), this), 1, 2);
    form->addWidget(sexo_, 1, 3);
    // Index 0 puts the employee fields ahead of whatever the base class already placed in the bar.
    panelDeParametros()->insertWidget(0, panel);
    for (QLineEdit* e : {nombre_, claveINI_, claveFIN_})
        connect(e, &QLineEdit::returnPressed, this, &TfrmReporteEmpleados::Ejecutar);

    // The print button's menu: one submenu per template when there are two.
    if (informe_.plantillaPorProyecto == 0)
        return;
    // The base print actions are hidden, not removed, and the two template submenus are added
    // after them.
    QMenu* menu = btnImprimir()->menu();
    for (QAction* a : menu->actions())
        a->setVisible(false);
    // Only user level 1 may design a template or restore the original; any level may print.
    const bool administrador = ctx.sesion().NivelUsuario == 1;
    const struct { const char* titulo; int clave; } plantillas[] = {
        {"Empleados", informe_.plantilla}, {"Por Proyecto", informe_.plantillaPorProyecto}};
    for (const auto& pl : plantillas) {
        QMenu* sub = menu->addMenu(QString::fromUtf8(pl.titulo));
        // The key is copied per iteration so each lambda keeps its own template.
        const int clave = pl.clave;
        if (clave == informe_.plantillaPorProyecto)
            sub->addAction(QStringLiteral("Imprimir"), this, &TfrmReporteEmpleados::ImprimirPorProyecto);
        else
            sub->addAction(QStringLiteral("Imprimir"), this, [this, clave] { ImprimirPlantilla(clave); });
        QAction* disenar = sub->addAction(QStringLiteral("Diseñar"), this, [this, clave] { DisenarPlantilla(clave); });
        QAction* original = sub->addAction(QStringLiteral("Original"), this, [this, clave] { OriginalPlantilla(clave); });
        disenar->setEnabled(administrador);
        original->setEnabled(administrador);
    }
    // Old click connections are dropped so that clicking the button prints only the main template,
    // while the arrow still opens the menu.
    disconnect(btnImprimir(), &QToolButton::clicked, nullptr, nullptr);
    connect(btnImprimir(), &QToolButton::clicked, this, [this] { ImprimirPlantilla(informe_.plantilla); });
}

ParametrosDeEmpleados TfrmReporteEmpleados::parametros() const
{
    ParametrosDeEmpleados p;
    p.nombre = nombre_->text().trimmed();
    // The combo indexes are the codes the query expects: status 0–2 and sex 0 all, 1 F, 2 M.
    p.estatus = status_->currentIndex();
    p.sexo = sexo_->currentIndex();
    p.claveINI = entero(claveINI_);
    p.claveFIN = entero(claveFIN_);
    p.departamentoUsuario = ctx_.sesion().DepartamentoUsuario;
    p.proyectoUsuario = ctx_.sesion().ProyectoUsuario;
    p.orden = ordenActual();
    return p;
}

void TfrmReporteEmpleados::Ejecutar()
{
    const ConsultaArmada c = ConsultaDeEmpleados(informe_, parametros());
    abreConsulta(c.sql, c.parametros);
    ModeloDeRejilla* m = rejilla()->modelo();
    // An empty result model (no columns) stops before the layout and the totals are applied.
    if (m->columnCount() == 0)
        return;
    aplicaDisenoYCuenta(0);
    // The salary column gets a currency sum in the grid footer when the result has it.
    if (const int salario = m->columnaDeCampo(QStringLiteral("Salario")); salario >= 0)
        rejilla()->agregaResumen(salario, TipoResumen::Suma, QStringLiteral("$###,###,##0.00"));
}

void TfrmReporteEmpleados::muestraClave(const QString& clave)
{
    // Fills the name or key range from the key, then runs the query.
    MuestraClaveEnRango(clave, nombre_, claveINI_, claveFIN_);
    Ejecutar();
}

void TfrmReporteEmpleados::ImprimirPlantilla(int clave)
{
    // The template key is changed before the base print runs, so plantillaIncorporada and the
    // design file resolve to this template.
    cambiaClave(clave);
    TVentanaDeReporte::Imprimir();
}

void TfrmReporteEmpleados::DisenarPlantilla(int clave)
{
    cambiaClave(clave);
    Disenar();
}

void TfrmReporteEmpleados::OriginalPlantilla(int clave)
{
    cambiaClave(clave);
    Original();
}

void TfrmReporteEmpleados::OrdenarPorProyecto()
{
    // The fixed project order passes ConsultaDeEmpleados' order check, and reloading applies it.
    fijaOrden(kOrdenPorProyecto);
    Ejecutar();
}

void TfrmReporteEmpleados::ImprimirPorProyecto()
{
    // The abbreviated report has no by-project template.
    if (informe_.plantillaPorProyecto == 0)
        return;
    OrdenarPorProyecto();
    ImprimirPlantilla(informe_.plantillaPorProyecto);
}

Plantilla TfrmReporteEmpleados::plantillaIncorporada() const
{
    // The key chooses the layout: abbreviated, by-project or general.
    if (clave() == clavesDeReporte::ReporteEmpleadosAbreviado)
        return PlantillaAbreviada();
    return PlantillaEmpleados(clave() == clavesDeReporte::EmpleadosPorProyecto);
}

namespace {

// A 4.5-high text object at x, y with the given width, in 8-point plain text by default.
ObjetoDeReporte campo(const QString& texto, double x, double y, double ancho, int tamano = 8, bool negrita = false,
                      const char* formato = "")
{
    ObjetoDeReporte o = textoDeReporte(texto, QRectF(x, y, ancho, 4.5));
    o.tamano = tamano;
    o.negrita = negrita;
    o.formato = QString::fromLatin1(formato);
    return o;
}

// A dataset field expression; f("RFC") gives [frxDBDataset."RFC"].
QString f(const char* nombre) { return QStringLiteral("[frxDBDataset.\"%1\"]").arg(QString::fromLatin1(nombre)); }

// An image object bound to the FotoEmpleado column.
ObjetoDeReporte foto(const QRectF& rect)
{
    ObjetoDeReporte o;
    o.tipo = TipoObjeto::Imagen;
    o.nombre = QStringLiteral("Foto");
    o.campo = QStringLiteral("FotoEmpleado");
    o.rect = rect;
    return o;
}

BandaDeReporte banda(TipoBanda tipo, const char* nombre, double alto)
{
    BandaDeReporte b;
    b.tipo = tipo;
    b.nombre = QString::fromLatin1(nombre);
    b.alto = alto;
    return b;
}

// Employee count plus salary total, with the total right-aligned. It serves as both the group
// footer and the report summary.
BandaDeReporte sumarioDeEmpleados(const char* nombre, TipoBanda tipo)
{
    BandaDeReporte s = banda(tipo, nombre, 8);
    s.objetos = {campo(QStringLiteral("Empleados: [COUNT]"), 0, 2, 60, 9, true),
                 campo(QStringLiteral("Total de salarios: [SUM(<frxDBDataset.\"Salario\">)]"), 100, 2, 90, 9, true,
                       "$###,###,##0.00")};
    s.objetos.back().alineacion = Qt::AlignRight | Qt::AlignVCenter;
    return s;
}

} // namespace

Plantilla TfrmReporteEmpleados::PlantillaEmpleados(bool porProyecto)
{
    Plantilla p = MarcoDePagina(porProyecto ? QStringLiteral("Catálogo de Empleados por Proyecto") : kTituloCatalogoDeEmpleados);
    // Each employee takes a 32-high band: text rows at y 1 to 24, the photo at x 168 to 190, and a
    // rule at 30.5.
    BandaDeReporte datos = banda(TipoBanda::DatosMaestros, "MasterData1", 32);
    const QString nombre = f("ClaveEmpleado") + u' ' + f("Nombre") + u' ' + f("ApellidoPaterno") + u' ' +
                           f("ApellidoMaterno");
    datos.objetos = {
        campo(nombre, 0, 1, 160, 10, true),
        campo(QStringLiteral("Referencia: ") + f("Referencia"), 0, 6, 55),
        campo(QStringLiteral("RFC: ") + f("RFC"), 55, 6, 50),
        campo(QStringLiteral("CURP: ") + f("CURP"), 105, 6, 60),
        campo(QStringLiteral("Departamento: ") + f("ClaveDepartamento") + u' ' + f("DescripcionDepartamento"), 0, 10.5, 85),
        campo(QStringLiteral("Puesto: ") + f("ClavePuesto") + u' ' + f("DescripcionPuesto"), 85, 10.5, 80),
        campo(QStringLiteral("Calendario: ") + f("ClaveCalendario") + u' ' + f("DescripcionCalendario"), 0, 15, 85),
        campo(QStringLiteral("Sucursal: ") + f("ClaveSucursal") + u' ' + f("DescripcionSucursal"), 85, 15, 80),
        campo(QStringLiteral("Contratación: ") + f("FechaDeContratacion"), 0, 19.5, 55, 8, false, "dd/mm/yyyy"),
        campo(QStringLiteral("Inicio de labores: ") + f("FechaDeInicioDeLabores"), 55, 19.5, 55, 8, false, "dd/mm/yyyy"),
        campo(QStringLiteral("Fin de labores: ") + f("FechaDeFinDeLabores"), 110, 19.5, 55, 8, false, "dd/mm/yyyy"),
        campo(QStringLiteral("Estatus: ") + f("Status"), 0, 24, 55),
        campo(QStringLiteral("Salario: ") + f("Salario"), 55, 24, 55, 8, false, "$###,###,##0.00"),
        campo(QStringLiteral("Proyecto: ") + f("ClaveProyecto") + u' ' + f("DescripcionProyecto"), 110, 24, 55),
        foto(QRectF(168, 1, 22, 27)),
    };
    ObjetoDeReporte linea;
    linea.tipo = TipoObjeto::Linea;
    linea.rect = QRectF(0, 30.5, p.anchoUtil(), 0);
    datos.objetos.push_back(linea);
    std::vector<BandaDeReporte> bandas;
    // The group header breaks each time ClaveProyecto changes, so it needs rows sorted by project.
    // Its footer totals each group before the report total.
    if (porProyecto) {
        BandaDeReporte grupo = banda(TipoBanda::EncabezadoDeGrupo, "GroupHeader1", 8);
        grupo.condicion = f("ClaveProyecto");
        grupo.objetos = {campo(QStringLiteral("Proyecto: ") + f("ClaveProyecto") + u' ' + f("DescripcionProyecto"), 0, 2,
                               150, 10, true)};
        bandas.push_back(grupo);
    }
    bandas.push_back(datos);
    if (porProyecto)
        bandas.push_back(sumarioDeEmpleados("GroupFooter1", TipoBanda::PieDeGrupo));
    bandas.push_back(sumarioDeEmpleados("ReportSummary1", TipoBanda::Sumario));
    // The resulting order is group header, data, group footer and summary, all placed after the
    // frame's first band.
    p.bandas.insert(p.bandas.begin() + 1, bandas.begin(), bandas.end());
    return p;
}

Plantilla TfrmReporteEmpleados::PlantillaAbreviada()
{
    Plantilla p = MarcoDePagina(kTituloCatalogoDeEmpleados);
    BandaDeReporte* encabezado = p.banda(TipoBanda::EncabezadoDePagina);
    // Column titles sit at the old header height and the header grows by 6; a header of 24 puts
    // titles at y 24 and ends at 30.
    const double alto = encabezado->alto;
    encabezado->alto += 6;
    const struct { const char* titulo; double x, ancho; } titulos[] = {
        {"Clave", 16, 14}, {"Nombre", 30, 52}, {"Puesto", 82, 36}, {"Departamento", 118, 40}, {"Salario", 158, 32}};
    for (const auto& t : titulos)
        encabezado->objetos.push_back(campo(QString::fromUtf8(t.titulo), t.x, alto, t.ancho, 8, true));
    BandaDeReporte datos = banda(TipoBanda::DatosMaestros, "MasterData1", 14);
    datos.objetos = {
        foto(QRectF(0, 1, 11, 12)),
        campo(f("ClaveEmpleado"), 16, 1, 14),
        campo(f("Nombre") + u' ' + f("ApellidoPaterno") + u' ' + f("ApellidoMaterno"), 30, 1, 52),
        campo(f("DescripcionPuesto"), 82, 1, 36),
        campo(f("DescripcionDepartamento"), 118, 1, 40),
        campo(f("Salario"), 158, 1, 32, 8, false, "$###,###,##0.00"),
        campo(QStringLiteral("RFC: ") + f("RFC") + QStringLiteral("   Estatus: ") + f("Status"), 30, 6, 88, 7),
        campo(QStringLiteral("Sucursal: ") + f("DescripcionSucursal"), 118, 6, 72, 7),
    };
    datos.objetos.back().alineacion = Qt::AlignLeft | Qt::AlignVCenter;
    // The abbreviated list has no groups, only the report summary after the data band.
    p.bandas.insert(p.bandas.begin() + 1, {datos, sumarioDeEmpleados("ReportSummary1", TipoBanda::Sumario)});
    return p;
}
