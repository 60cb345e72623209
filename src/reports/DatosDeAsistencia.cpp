/*
 * Builds the general attendance query from the screen's parameters, runs it into a DatosDeReporte
 * of field names and value rows, and describes the printed layouts as Plantilla objects made of
 * bands and positioned text, image and line objects. ConsultaDeAsistencia produces SQL and named
 * parameters, and DatosDeConsulta executes them. The layout functions then reference result
 * columns through "[frxDBDataset.\"Name\"]" expressions that the report engine evaluates row by
 * row. For the overtime layout, AcumulaTiempoExtra first reshapes the rows into one per employee
 * and day, and PlantillaDeTiempoExtra prints exactly those six fields. Layouts built on
 * MarcoDePagina insert their own bands at position 1, after the frame's first band.
 */
#include "reports/DatosDeAsistencia.h"

#include "db/ModeloConsulta.h"
#include "platform/Version.h"

#include <QRegularExpression>

namespace {

// Minutes worked as the report counts them: with "Descontar Retardos" a late
// arrival beyond tolerance counts the minutes net of lateness.
QString minutosElegidos(bool descontar)
{
    // Example: with discounting on, a row with RetardoEntrada 12 and EntradaTolerancia 10 uses
    // MinutosDescontandoRetardos, while a row with RetardoEntrada 5 keeps
    // MinutosSinDescontarRetardos.
    if (!descontar)
        return QStringLiteral("MinutosSinDescontarRetardos");
    return QStringLiteral("Case When RetardoEntrada > EntradaTolerancia Then MinutosDescontandoRetardos "
                          "Else MinutosSinDescontarRetardos End");
}

// The select list in output order. Entries starting with "@" are placeholders that
// ConsultaDeAsistencia replaces with computed expressions aliased to the bare name, so every
// position stays fixed. This matters because the Order By text and TitulosDeAsistencia both refer
// to 0-based positions in this list. MinutosTrabajados appears twice, raw at 22 and computed at
// 26, so inserting or removing an entry shifts those references.
const char* const kColumnas[] = {
    "ClaveEmpleado", "Nombre", "@StatusAsistencia", "Entrada", "@HorasTrabajadas", "HorasDeComida", "HorasExtra",
    "RegistroEntrada", "RegistroSalida", "RegistroEntradaComida", "RegistroSalidaComida", "@RetardoEntrada",
    "EntradaTolerancia", "NumRetardo", "DescripcionTipoDia", "ClaveIncidencia", "DescripcionIncidencia", "AfectarDia",
    "EntrarTarde", "SalirTemprano", "DescripcionCorta", "Salida", "MinutosTrabajados", "EntradaComida", "SalidaComida",
    "HorarioAbierto", "@MinutosTrabajados", "MinutosDeComida", "MinutosPorTrabajar", "MinutosParaComida",
    "MinutosTrabajadosSinComida", "MinutosDeReceso", "InicioReceso", "FinReceso", "Referencia", "ClavePuesto",
    "DescripcionPuesto", "ClaveDepartamento", "DescripcionDepartamentoCorta", "DescripcionDepartamento",
    "ClaveCalendario", "DescripcionCalendario", "ClaveSucursal", "DescripcionSucursal", "ClaveCentroDeCosto",
    "DescripcionCentroDeCosto", "StatusEntrada", "StatusSalida", "StatusEntradaComida", "StatusSalidaComida",
    "SalidaTolerancia", "EntradaComidaTolerancia", "SalidaComidaTolerancia", "NumAsistencia", "TiempoExtraAntes",
    "TiempoExtraDespues", "TiempoExtraAutorizado", "MinutosExtra", "TiempoExtraAutomatico", "TipoDia", "NumDia",
    "TipoNomina", "MinutosEntreChecadas", "Status", "DescontarComida", "LimiteParaChecar", "MinutosSalirTemprano",
    "ConGoceDeSueldo", "Sancion", "RFC", "CURP", "SeguroSocial", "FotoEmpleado",
};


} // namespace

ConsultaArmada ConsultaDeAsistencia(const ParametrosDeAsistencia& p)
{
    // The chosen minutes expression is pasted into several places and is always wrapped in
    // parentheses, so the CASE form works as a single operand.
    const QString m = minutosElegidos(p.descontarRetardos);
    QStringList select;
    for (const char* c : kColumnas) {
        const QString n = QString::fromLatin1(c);
        // Example for HorasTrabajadas: 125 minutes gives hours 2 and Mod 5, printed without a
        // leading zero on the minutes. Any negative value prints '00:00', and RetardoEntrada only
        // counts when StatusEntrada is 'S'.
        if (n == u"@StatusAsistencia")
            select << QStringLiteral("Trim(StatusAsistencia) As StatusAsistencia");
        else if (n == u"@HorasTrabajadas")
            select << QStringLiteral("Cast(Case When (%1) < 0 Then '00:00' Else Cast(Cast((%1) / 60 As Integer) As Char(2)) "
                                     "|| ':' || Cast(Mod((%1), 60) As Char(2)) End As VarChar(15)) As HorasTrabajadas")
                          .arg(m);
        else if (n == u"@RetardoEntrada")
            select << QStringLiteral("Case When StatusEntrada = 'S' Then RetardoEntrada Else 0 End As RetardoEntrada");
        else if (n == u"@MinutosTrabajados")
            select << QStringLiteral("Case When (%1) < 0 Then 0 Else (%1) End As MinutosTrabajados").arg(m);
        else
            select << n;
    }
    ConsultaArmada c;
    // Nombre is a prefix match on the upper-cased name, so "gar" is bound as "GAR%". Entrada must
    // fall between the two bound dates, inclusive.
    c.sql = QStringLiteral("Select ") + select.join(QStringLiteral(", ")) +
            QStringLiteral(" From V_GENERAL_DE_ASISTENCIA Where Entrada Between :FechaINI and :FechaFIN "
                           "and Upper(Nombre) Like :Nombre");
    c.parametros = {{QStringLiteral("FechaINI"), p.desde},
                    {QStringLiteral("FechaFIN"), p.hasta},
                    {QStringLiteral("Nombre"), p.nombre.toUpper() + u'%'}};
    // A negative estatus skips the status filter. For the department and project filters, zero or
    // a negative value skips them.
    if (p.estatus >= 0) {
        c.sql += QStringLiteral(" and StatusValue = :StatusValue");
        c.parametros.emplace_back(QStringLiteral("StatusValue"), p.estatus);
    }
    if (p.departamentoUsuario > 0) {
        c.sql += QStringLiteral(" and ClaveDepartamento = :ClaveDepartamento");
        c.parametros.emplace_back(QStringLiteral("ClaveDepartamento"), p.departamentoUsuario);
    }
    if (p.proyectoUsuario > 0) {
        c.sql += QStringLiteral(" and ClaveProyecto = :ClaveProyecto");
        c.parametros.emplace_back(QStringLiteral("ClaveProyecto"), p.proyectoUsuario);
    }
    // Unless incluirDiasVarios is set, only rows with TipoDia 1 are returned.
    if (!p.incluirDiasVarios)
        c.sql += QStringLiteral(" and TipoDia = 1");
    // The employee range is applied only when both keys are positive and in order. A reversed
    // range such as 50..10 is dropped entirely rather than swapped.
    if (p.claveINI > 0 && p.claveFIN > 0 && p.claveINI <= p.claveFIN) {
        c.sql += QStringLiteral(" and ClaveEmpleado Between :ClaveEmpleadoINI and :ClaveEmpleadoFIN");
        c.parametros.emplace_back(QStringLiteral("ClaveEmpleadoINI"), p.claveINI);
        c.parametros.emplace_back(QStringLiteral("ClaveEmpleadoFIN"), p.claveFIN);
    }
    // The order only ever holds select-list positions and "Desc".
    static const QRegularExpression soloPosiciones(QStringLiteral("^\\s*\\d+(\\s+Desc)?(\\s*,\\s*\\d+(\\s+Desc)?)*\\s*$"),
                                                   QRegularExpression::CaseInsensitiveOption);
    // The order text is appended verbatim, so it is accepted only when it matches the pattern. For
    // example, "3, 2 Desc" passes, but "Nombre" fails and leaves the result unordered.
    if (!p.orden.trimmed().isEmpty() && soloPosiciones.match(p.orden).hasMatch())
        c.sql += QStringLiteral(" Order By ") + p.orden;
    return c;
}

DatosDeReporte DatosDeConsulta(const Conexion& cx, const ConsultaArmada& c)
{
    // All rows are read first. The field names come from the model's columns in select order, and
    // each row's values are copied as one vector.
    ModeloConsulta modelo(cx, c.sql, c.parametros);
    modelo.leeTodo();
    DatosDeReporte d;
    for (const Columna& col : modelo.columnas().lista)
        d.campos << col.nombre;
    for (int i = 0; i < modelo.rowCount(); ++i)
        d.filas.push_back(modelo.fila(i).valores());
    return d;
}

// Keys are 0-based select positions: 13 is NumRetardo, and 31 to 33 are MinutosDeReceso,
// InicioReceso and FinReceso. Built once and returned by reference.
const std::vector<std::pair<int, QString>>& TitulosDeAsistencia()
{
    static const std::vector<std::pair<int, QString>> t = {
        {13, QStringLiteral("Núm. de Retardo")},
        {kColumnaMinutosEntreChecadas, QStringLiteral("Minutos entre checadas")},
        {31, QStringLiteral("Minutos de Receso")},
        {32, QStringLiteral("Inicio Receso")},
        {33, QStringLiteral("Fin Receso")},
    };
    return t;
}

namespace {

// Every text object is 4.5 high, matching the data bands' height, and uses size 8 unless a size is
// given. The formato string applies to the field's value.
ObjetoDeReporte campo(const char* texto, double x, double y, double ancho, int tamano = 8, bool negrita = false,
                      const char* formato = "")
{
    ObjetoDeReporte o = textoDeReporte(QString::fromUtf8(texto), QRectF(x, y, ancho, 4.5));
    o.tamano = tamano;
    o.negrita = negrita;
    o.formato = QString::fromLatin1(formato);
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

// "Chelvo [Version]" in the page header instead of the frame's fixed text.
void conVersion(Plantilla& p)
{
    // Only the object whose text is exactly "Chelvo 2.0" is rewritten, so a frame with different
    // text keeps it unchanged.
    for (ObjetoDeReporte& o : p.banda(TipoBanda::EncabezadoDePagina)->objetos)
        if (o.texto == u"Chelvo 2.0")
            o.texto = QStringLiteral("Chelvo [frxUserDataSet.\"Version\"]");
}

// A punch printed only when its status column says it is there.
ObjetoDeReporte checada(const char* campoHora, const char* campoStatus, double x, double y, double ancho)
{
    // The empty label is replaced by the field expression. The visibility condition hides the time
    // whenever the punch's status column is not 'S'.
    ObjetoDeReporte o = campo("", x, y, ancho, 8);
    o.texto = QStringLiteral("[frxDBDataset.\"%1\"]").arg(QString::fromLatin1(campoHora));
    o.formato = QStringLiteral("hh:nn");
    o.visibleSi = QStringLiteral("[frxDBDataset.\"%1\"] = 'S'").arg(QString::fromLatin1(campoStatus));
    return o;
}

std::vector<BandaDeReporte> bandasDeTarjeta(bool conFoto)
{
    // The header repeats each time ClaveEmpleado changes, giving one card per employee. With the
    // photo it grows from 16 to 26 so the 25-high image at x 165 fits, and the column titles move
    // from y 11 to y 21.
    BandaDeReporte grupo = banda(TipoBanda::EncabezadoDeGrupo, "GroupHeader1", conFoto ? 26 : 16);
    grupo.condicion = QStringLiteral("[frxDBDataset.\"ClaveEmpleado\"]");
    grupo.objetos = {
        campo("Departamento: [frxDBDataset.\"ClaveDepartamento\"] [frxDBDataset.\"DescripcionDepartamento\"]", 0, 1, 150, 9, true),
        campo("Empleado: [frxDBDataset.\"ClaveEmpleado\"] [frxDBDataset.\"Nombre\"]", 0, 5.5, 150, 9, true),
        campo("Referencia: [frxDBDataset.\"Referencia\"]", 0, 10, 150, 8),
    };
    if (conFoto) {
        ObjetoDeReporte foto;
        foto.tipo = TipoObjeto::Imagen;
        foto.nombre = QStringLiteral("Foto");
        foto.campo = QStringLiteral("FotoEmpleado");
        foto.rect = QRectF(165, 0, 22, 25);
        grupo.objetos.push_back(foto);
    }
    const double y = conFoto ? 21 : 11;
    const char* titulos[] = {"Fecha", "Entrada", "Inicia Comida", "Termina", "Salida", "Horas trabajadas",
                             "Horas de comida", "Horas extra", "Status"};
    const double xs[] = {0, 22, 40, 62, 80, 98, 124, 148, 166};
    // Each title's width is the gap to the next x. For example, "Fecha" gets 22 - 0 = 22, and the
    // last title, "Status", gets a fixed 24, ending at 190.
    for (int i = 0; i < 9; ++i)
        grupo.objetos.push_back(campo(titulos[i], xs[i], y, i == 8 ? 24 : xs[i + 1] - xs[i], 7, true));
    BandaDeReporte datos = banda(TipoBanda::DatosMaestros, "MasterData1", 4.5);
    datos.objetos = {
        campo("[frxDBDataset.\"Entrada\"]", 0, 0, 22, 8, false, "dd/mm/yyyy"),
        checada("RegistroEntrada", "StatusEntrada", 22, 0, 18),
        checada("RegistroEntradaComida", "StatusEntradaComida", 40, 0, 22),
        checada("RegistroSalidaComida", "StatusSalidaComida", 62, 0, 18),
        checada("RegistroSalida", "StatusSalida", 80, 0, 18),
        campo("[frxDBDataset.\"HorasTrabajadas\"]", 98, 0, 26),
        campo("[frxDBDataset.\"HorasDeComida\"]", 124, 0, 24),
        campo("[frxDBDataset.\"HorasExtra\"]", 148, 0, 18),
        campo("[frxDBDataset.\"StatusAsistencia\"] [frxDBDataset.\"DescripcionIncidencia\"]", 166, 0, 24, 7),
    };
    // The footer closes each card with a signature line from x 110 to 180 at y 10, with its
    // caption just below.
    BandaDeReporte pie = banda(TipoBanda::PieDeGrupo, "GroupFooter1", 18);
    ObjetoDeReporte linea;
    linea.tipo = TipoObjeto::Linea;
    linea.rect = QRectF(110, 10, 70, 0);
    pie.objetos = {linea, campo("Firma del empleado", 125, 11, 50, 8)};
    return {grupo, datos, pie};
}

} // namespace

Plantilla PlantillaNormalDeAsistencia()
{
    Plantilla p = MarcoDePagina(QStringLiteral("Reporte general de asistencia"));
    // Letter size in millimetres, set over the frame's default page size.
    p.ancho = 215.9;  // Letter
    p.alto = 279.4;
    conVersion(p);
    BandaDeReporte datos = banda(TipoBanda::DatosMaestros, "MasterData1", 40);
    datos.objetos = {
        campo("Empleado: [frxDBDataset.\"ClaveEmpleado\"] [frxDBDataset.\"Nombre\"] [frxDBDataset.\"Referencia\"]", 0, 1, 130, 9, true),
        campo("[frxDBDataset.\"Entrada\"]", 140, 1, 50, 9, true, "dddd dd/mm/yyyy"),
        campo("Departamento: [frxDBDataset.\"ClaveDepartamento\"] [frxDBDataset.\"DescripcionDepartamento\"]", 0, 6, 130),
        campo("Horario", 40, 11, 25, 8, true),
        campo("Checadas", 65, 11, 25, 8, true),
    };
    const struct { const char* evento; const char* horario; const char* checada; const char* status; } eventos[] = {
        {"Entrada", "Entrada", "RegistroEntrada", "StatusEntrada"},
        {"Entrada comida", "EntradaComida", "RegistroEntradaComida", "StatusEntradaComida"},
        {"Salida comida", "SalidaComida", "RegistroSalidaComida", "StatusSalidaComida"},
        {"Salida", "Salida", "RegistroSalida", "StatusSalida"},
    };
    double y = 15.5;
    for (const auto& e : eventos) {
        datos.objetos.push_back(campo(e.evento, 5, y, 35));
        ObjetoDeReporte h = campo("", 40, y, 25, 8, false, "hh:nn");
        h.texto = QStringLiteral("[frxDBDataset.\"%1\"]").arg(QString::fromLatin1(e.horario));
        datos.objetos.push_back(h);
        datos.objetos.push_back(checada(e.checada, e.status, 65, y, 25));
        y += 4.5;
    }
    datos.objetos.push_back(campo("Status: [frxDBDataset.\"StatusAsistencia\"]", 100, 15.5, 90));
    datos.objetos.push_back(campo("Horas trabajadas: [frxDBDataset.\"HorasTrabajadas\"]", 100, 20, 90));
    datos.objetos.push_back(campo("Horas de comida: [frxDBDataset.\"HorasDeComida\"]", 100, 24.5, 90));
    datos.objetos.push_back(campo("Horas extra: [frxDBDataset.\"HorasExtra\"]", 100, 29, 90));
    datos.objetos.push_back(
        campo("Incidencia: [frxDBDataset.\"ClaveIncidencia\"] [frxDBDataset.\"DescripcionIncidencia\"]", 0, 34, 190));
    // The single 40-high data band prints one block per result row. It is inserted after the
    // frame's first band so the rest of the frame follows it.
    p.bandas.insert(p.bandas.begin() + 1, datos);
    return p;
}

Plantilla PlantillaDeTarjetas(bool conFoto)
{
    Plantilla p = MarcoDePagina(QStringLiteral("Tarjeta de Asistencia"));
    conVersion(p);
    const std::vector<BandaDeReporte> b = bandasDeTarjeta(conFoto);
    p.bandas.insert(p.bandas.begin() + 1, b.begin(), b.end());
    return p;
}

Plantilla PlantillaDeTiempoExtra()
{
    Plantilla p = MarcoDePagina(QStringLiteral("Reporte general de tiempo extra"));
    conVersion(p);
    BandaDeReporte* enc = p.banda(TipoBanda::EncabezadoDePagina);
    const char* titulos[] = {"Nombre", "Clave Empleado", "Día", "Tiempo Laborado", "Tiempo Extra Continuo",
                             "Tiempo Extra Discontinuo"};
    const double xs[] = {0, 62, 84, 106, 134, 162};
    const double alto = enc->alto;
    // The titles are placed at the header's previous height, which then grows by 6, so they form a
    // row below the frame's existing header content.
    enc->alto += 6;
    for (int i = 0; i < 6; ++i)
        enc->objetos.push_back(campo(titulos[i], xs[i], alto, i == 5 ? 28 : xs[i + 1] - xs[i], 7, true));
    // One line per employee and date, the day's rows added up.
    BandaDeReporte datos = banda(TipoBanda::DatosMaestros, "MasterData1", 4.5);
    datos.objetos = {
        campo("[frxDBDataset.\"Nombre\"]", 0, 0, 62),
        campo("[frxDBDataset.\"ClaveEmpleado\"]", 62, 0, 22),
        campo("[frxDBDataset.\"Entrada\"]", 84, 0, 22, 8, false, "dd/mm/yyyy"),
        campo("[frxDBDataset.\"MinutosTrabajados\"]", 106, 0, 28),
        campo("[frxDBDataset.\"TiempoExtraContinuo\"]", 134, 0, 28),
        campo("[frxDBDataset.\"TiempoExtraDiscontinuo\"]", 162, 0, 28),
    };
    p.bandas.insert(p.bandas.begin() + 1, datos);
    return p;
}

// Built without MarcoDePagina, so the page has only these three bands. The title line lives in the
// group header, and the footer's "[COUNT]" gives the number of punches per employee.
Plantilla PlantillaDeChecadasCorvena()
{
    Plantilla p;
    p.titulo = QStringLiteral("Tarjeta de Asistencia");
    BandaDeReporte grupo = banda(TipoBanda::EncabezadoDeGrupo, "GroupHeader1", 22);
    grupo.condicion = QStringLiteral("[frxDBDataset.\"ClaveEmpleado\"]");
    grupo.objetos = {
        campo("Tarjeta de Asistencia", 0, 0, 190, 11, true),
        campo("Empleado: [frxDBDataset.\"ClaveEmpleado\"] [frxDBDataset.\"Nombre\"]", 0, 6, 130, 9, true),
        campo("Referencia: [frxDBDataset.\"Referencia\"]", 130, 6, 60),
        campo("Departamento: [frxDBDataset.\"ClaveDepartamento\"] [frxDBDataset.\"DescripcionDepartamento\"]", 0, 10.5, 130),
        campo("Puesto: [frxDBDataset.\"DescripcionPuesto\"]", 130, 10.5, 60),
    };
    const char* titulos[] = {"Día", "Hora", "Tipo de checada", "Origen", "Estación"};
    const double xs[] = {0, 28, 50, 110, 140};
    for (int i = 0; i < 5; ++i)
        grupo.objetos.push_back(campo(titulos[i], xs[i], 16.5, i == 4 ? 30 : xs[i + 1] - xs[i], 8, true));
    BandaDeReporte datos = banda(TipoBanda::DatosMaestros, "MasterData1", 4.5);
    datos.objetos = {
        campo("[frxDBDataset.\"Fecha\"]", 0, 0, 28, 8, false, "dd/mm/yyyy"),
        campo("[frxDBDataset.\"Fecha\"]", 28, 0, 22, 8, false, "hh:nn:ss"),
        campo("[frxDBDataset.\"TipoChecada\"] [frxDBDataset.\"DescripcionTipoChecada\"]", 50, 0, 60),
        campo("[frxDBDataset.\"Origen\"]", 110, 0, 30),
        campo("[frxDBDataset.\"Estacion\"]", 140, 0, 30),
    };
    BandaDeReporte pie = banda(TipoBanda::PieDeGrupo, "GroupFooter1", 18);
    ObjetoDeReporte linea;
    linea.tipo = TipoObjeto::Linea;
    linea.rect = QRectF(110, 10, 70, 0);
    pie.objetos = {campo("Checadas: [COUNT]", 0, 2, 60, 8, true), linea, campo("Firma del empleado", 125, 11, 50, 8)};
    p.bandas = {grupo, datos, pie};
    return p;
}

// Produces the six fields PlantillaDeTiempoExtra prints. A missing source column is read as a
// default-constructed Valor.
DatosDeReporte AcumulaTiempoExtra(const DatosDeReporte& d)
{
    DatosDeReporte r;
    r.usuario = d.usuario;
    r.campos = {QStringLiteral("Nombre"), QStringLiteral("ClaveEmpleado"), QStringLiteral("Entrada"),
                QStringLiteral("MinutosTrabajados"), QStringLiteral("TiempoExtraContinuo"),
                QStringLiteral("TiempoExtraDiscontinuo")};
    const int nombre = d.columna(QStringLiteral("Nombre"));
    const int clave = d.columna(QStringLiteral("ClaveEmpleado"));
    const int entrada = d.columna(QStringLiteral("Entrada"));
    const int minutos = d.columna(QStringLiteral("MinutosTrabajados"));
    const int extra = d.columna(QStringLiteral("MinutosExtra"));
    const int tipoDia = d.columna(QStringLiteral("TipoDia"));
    auto valor = [](const std::vector<Valor>& f, int i) { return i < 0 ? Valor() : f[static_cast<size_t>(i)]; };
    int claveActual = 0;
    QDate diaActual;
    for (const std::vector<Valor>& f : d.filas) {
        const int c = valor(f, clave).toInt();
        const QDate dia = valor(f, entrada).toDateTime().date();
        // Only consecutive rows merge. The same employee and day separated by another employee's
        // rows produce two output lines, so the input order decides the grouping.
        if (r.filas.empty() || c != claveActual || dia != diaActual) {
            // Entrada becomes the bare day, so every merged row shows one date. The three minute
            // totals start at zero.
            r.filas.push_back({valor(f, nombre), Valor(c), Valor(instante(dia)), Valor(0), Valor(0), Valor(0)});
            claveActual = c;
            diaActual = dia;
        }
        std::vector<Valor>& a = r.filas.back();
        a[3] = Valor(a[3].toInt() + valor(f, minutos).toInt());
        // Rows with TipoDia 100 add their MinutosExtra to the discontinuous column (5), and all
        // others add to the continuous column (4). Example: 30 extra on a TipoDia 1 row plus 20 on
        // a TipoDia 100 row gives 30 and 20.
        const int columnaExtra = valor(f, tipoDia).toInt() == 100 ? 5 : 4;
        a[static_cast<size_t>(columnaExtra)] =
            Valor(a[static_cast<size_t>(columnaExtra)].toInt() + valor(f, extra).toInt());
    }
    return r;
}

Plantilla PlantillaCorvena()
{
    // The customer's card: no letterhead, the rest as the cards without photo.
    Plantilla p;
    p.titulo = QStringLiteral("Tarjeta de Asistencia");
    // These are the same three bands as PlantillaDeTarjetas without the photo, but with no page
    // frame and no version text substitution.
    const std::vector<BandaDeReporte> b = bandasDeTarjeta(false);
    p.bandas.assign(b.begin(), b.end());
    return p;
}

