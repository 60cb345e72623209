/*
 * Proposes the starting data of a new company and writes it: fixed lists of departments, positions
 * and branches, six calendars, holidays by year, a login, and incident catalogs for payroll types
 * 0, 1 and 2. OpcionesDeAsistente::porOmision turns these proposals into options with every entry
 * included, and the caller may untick entries. llenaEmpresaNueva then inserts what remains inside
 * one transaction that is committed only after the last insert. Catalog keys are numbered 1, 2, …
 * over the inserted rows only. Calendars are built from the blocks of bloquesDeCalendario, whose
 * row order matches calendariosPropuestos.
 */
#include "schema/Asistente.h"

#include "db/Consulta.h"

#include <QTime>

#include <algorithm>

namespace {

// The literals here are UTF-8 text with accents, so they are decoded as UTF-8.
QString u8(const char* s)
{
    return QString::fromUtf8(s);
}

QStringList lista(std::initializer_list<const char*> textos)
{
    QStringList r;
    for (const char* t : textos)
        r << u8(t);
    return r;
}

// Years are inclusive: 2024 to 2025 gives both years' holidays, and desde above hasta gives none.
// Every proposal starts included.
std::vector<FestivoPropuesto> festivosDesde(int desde, int hasta, std::vector<Festivo> (*delAnio)(int))
{
    std::vector<FestivoPropuesto> r;
    for (int anio = desde; anio <= hasta; ++anio)
        for (const Festivo& f : delAnio(anio))
            r.push_back({f.fecha, f.descripcion, true});
    return r;
}

// One schedule block of a default calendar: seven days with its times.
struct Bloque {
    // Week of the rotation, starting at 1; DifDias counts days from the start of week 1.
    int semana;
    QTime entrada, salida, entradaComida, salidaComida;
    // Minutes to work per day; for example, 660 for 8:00 to 19:00.
    int minutosPorTrabajar;
    int minutosParaComida = 60;
    int toleranciaComida = 10;
    // Rest days among 1..7; they are written with Tipo 1.
    std::vector<int> descansos = {6, 7};
    // An invalid time, which is the default, makes rest days use `entrada`.
    QTime entradaDescanso = {};  // the rest days' entry when it differs
};

QTime t(int h, int m)
{
    return QTime(h, m);
}

// The schedules written for the six default calendars, by their row.
std::vector<Bloque> bloquesDeCalendario(int renglon)
{
    // Row numbers follow calendariosPropuestos; an unknown row has no blocks and so gets no detail
    // rows.
    switch (renglon) {
    case 0: return {{1, t(8, 0), t(19, 0), t(13, 0), t(14, 0), 660}};
    case 1: return {{1, t(6, 0), t(14, 0), t(12, 0), t(13, 0), 480}};
    case 2: return {{1, t(14, 0), t(21, 30), t(18, 0), t(19, 0), 450}};
    // Night shift: the exit time is earlier than the entry time, so the shift crosses midnight.
    case 3: return {{1, t(21, 30), t(6, 0), t(1, 0), t(2, 0), 510}};
    case 4:
        // Three blocks, for weeks 1 to 3, repeating the morning, evening and night schedules.
        return {{1, t(6, 0), t(14, 0), t(12, 0), t(13, 0), 480},
                {2, t(14, 0), t(21, 30), t(18, 0), t(19, 0), 450},
                {3, t(21, 30), t(6, 0), t(1, 0), t(2, 0), 510}};
    // One 24-hour block from 6:00 to 6:00 with no meal time and no meal tolerance. Only days 1 and
    // 3 are working days, and the rest days enter at 0:00.
    case 5: return {{1, t(6, 0), t(6, 0), t(0, 0), t(0, 0), 1440, 0, 0, {2, 4, 5, 6, 7}, t(0, 0)}};
    default: return {};
    }
}

IncidenciaPropuesta nueva(int clave, const QString& descripcion, const QString& corta)
{
    IncidenciaPropuesta i;
    i.clave = clave;
    i.descripcion = descripcion;
    i.corta = corta;
    return i;
}

void insertaCatalogo(Transaccion& tr, const QString& sql, const std::vector<RenglonDeCatalogo>& renglones)
{
    // The statement is prepared once and run once per kept row.
    Consulta q(tr, sql);
    int clave = 0;
    for (const RenglonDeCatalogo& r : renglones) {
        // Unticked and blank rows are skipped and use no key: rows "A", an excluded "B" and "C"
        // are stored as keys 1 and 2.
        if (!r.incluir || r.texto.trimmed().isEmpty())
            continue;
        q.param(QStringLiteral("Clave"), ++clave).param(QStringLiteral("Descripcion"), r.texto.trimmed()).ejecuta();
    }
}

} // namespace

QStringList departamentosPropuestos()
{
    return lista({"Dirección", "Ventas", "Compras", "Almacén", "Producción", "Contabilidad", "Cobranza", "Vigilancia",
                  "Distribución y Embarque", "Sistemas", "Almacén de Materia Prima", "Almacén de Producto Terminado",
                  "Mantenimiento"});
}

QStringList puestosPropuestos()
{
    return lista({"Director General", "Director de Operaciones", "Director de Mercadotecnía", "Contantador General",
                  "Secretaria Bilingüe", "Secretaria", "Gerente de Ventas", "Gerente de Compras", "Gerente de Almacén",
                  "Gerente de Producción", "Jefe de Mantenimiento", "Gerente de Sistemas", "Vigilante",
                  "Ayudante General", "Almacenista", "Auxiliar de Contabilidad", "Oficial administrativo",
                  "Electricista", "Mecánico", "Tornero", "Chofer", "Operador de Montacargas", "Intendencia", "Peón",
                  "Jardinero", "Vigilante"});
}

QStringList sucursalesPropuestas()
{
    return lista({"Matriz", "Sucursal Norte", "Sucursal Sur", "Sucursal Poniente", "Sucursal Oriente",
                  "Sucursal Centro"});
}

const std::vector<CalendarioPropuesto>& calendariosPropuestos()
{
    static const std::vector<CalendarioPropuesto> c = {
        {u8("Horario Normal de Oficina"),
         u8("En este horario los empleados entran a las 8:30 hrs. y salen a las 19:00 hrs. de lunes a viernes y su "
            "horario de comida es de 14:00 hrs. a 15:00 hrs.")},
        {u8("Horario Diurno"),
         u8("En este horario los empleados entran a las 6:00 hrs. y salen a las 14:00 hrs. de lunes a sabado y su "
            "horario de comida es de 12:00 hrs. a 13:00 hrs.")},
        {u8("Horario Vespertino"),
         u8("En este horario los empleados entran a las 14:00 hrs. y salen a las 21:30 hrs. de lunes a sabado y su "
            "horario de comida es de 18:00 hrs. a 19:00 hrs.")},
        {u8("Horario Nocturno"),
         u8("En este horario los empleados entran a las 21:30 hrs. y salen a las 6:00 hrs. de lunes a sabado y su "
            "horario de comida es de 1:00 hrs. a 2:00 hrs.")},
        {u8("Roll de Turnos"),
         u8("En este horario los empleados entran de 6:00 a 14:00 hrs. la primera semana, de 14:00 a 21:00 hrs. la "
            "segunda semana y de 21:00 a 6:00 hrs. la tercer semana, y sus horarios de comida de una hora son a las "
            "12:00, 18:00 y 1:00 respectivamente.")},
        {u8("Vigilancia"), u8("Horario de 24 por 24")},
    };
    return c;
}

std::vector<FestivoPropuesto> festivosOficialesDesde(int desde, int hasta)
{
    return festivosDesde(desde, hasta, &festivosOficiales);
}

std::vector<FestivoPropuesto> festivosNoOficialesDesde(int desde, int hasta)
{
    return festivosDesde(desde, hasta, &festivosNoOficiales);
}

bool loginReservado(const QString& login)
{
    // Compared after trimming and lowering the case, so " Admin " is reserved too.
    static const QStringList reservados = {"user", "sysdba", "admin", "administrador", "normal", "supervisor"};
    return reservados.contains(login.trimmed().toLower());
}

QString loginPropuesto(const QString& nombreDelSistema)
{
    const QString n = nombreDelSistema.trimmed();
    // A name is accepted only if it has 1 to 20 characters, all ASCII letters. "Nomina" is kept,
    // while "Ana Lopez" (space), "Nómina" (accent) or "admin" (reserved) fall back to the fixed
    // login.
    bool letras = !n.isEmpty() && n.size() <= 20;
    for (const QChar c : n)
        if (!((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')))
            letras = false;
    if (!letras || loginReservado(n))
        return QStringLiteral("Chelvo");
    return n;
}

std::vector<IncidenciaPropuesta> incidenciasDeNomina(int tipoNomina)
{
    std::vector<IncidenciaPropuesta> r;
    if (tipoNomina == 0) {
        struct N5 {
            const char* d;
            const char* banderas;  // Dia7 PTU INFONAVIT IMSS
        };
        static const N5 filas[] = {
            {"Incapacidad", "NSNI"},          {"Ausentismo", "SSSA"},          {"Tipo de falta 3", "NSSI"},
            {"Tipo de falta 4", "SSNA"},      {"Tipo de falta 5", "NNSI"},     {"Tipo de falta 6", "SNSA"},
            {"Tipo de falta 7", "NNNI"},      {"Tipo de falta 8", "SNNA"},     {"Ausent. sin 7o. dia", "NSSA"},
            {"Tipo de falta 10", "SSSI"},     {"Tipo de falta 11", "NSNA"},    {"Tipo de falta 12", "SSNI"},
            {"Tipo de falta 13", "NNSA"},     {"Tipo de falta 14", "SNSI"},    {"Tipo de falta 15", "NNNA"},
            {"Tipo de falta 16", "SNNI"},     {"Incap. temporal R.T.", "NSNI"}, {"Incap. perm. parc. R.T.", "SSNI"},
            {"Incap. perm. total R.T.", "NSNI"},
        };
        int clave = 0;
        // Keys follow the table order from 1, and type 0 rows get no short description. Every row
        // affects the day and counts as an absence. The four flag letters go to Dia7, PTU,
        // INFONAVIT and IMSS in that order, so "Ausentismo" with "SSSA" gets S, S, S and A.
        for (const N5& f : filas) {
            IncidenciaPropuesta i = nueva(++clave, u8(f.d), {});
            i.afectarDia = 1;
            i.esFalta = 1;
            i.dia7 = QString(QLatin1Char(f.banderas[0]));
            i.ptu = QString(QLatin1Char(f.banderas[1]));
            i.infonavit = QString(QLatin1Char(f.banderas[2]));
            i.imss = QString(QLatin1Char(f.banderas[3]));
            r.push_back(i);
        }
    } else if (tipoNomina == 1) {
        struct N35 {
            const char* d;
            const char* c;
            int sancion, goce;
        };
        static const N35 filas[] = {
            {"Accidente de Trabajo", "AT", 0, 1},     {"Accidente de Trayecto", "AY", 0, 1},
            {"Sanción o Castigo", "CA", 1, 0},        {"Incapacidad", "1", 0, 1},
            {"Ausentismo", "2", 0, 0},                {"Tipo de falta 3", "3", 0, 0},
            {"Tipo de falta 4", "4", 0, 1},           {"Tipo de falta 5", "5", 0, 0},
            {"Tipo de falta 6", "6", 0, 1},           {"Tipo de falta 7", "7", 0, 0},
            {"Tipo de falta 8", "8", 0, 1},           {"Ausent. sin 7o. día", "9", 0, 0},
            {"Tipo de falta 10", "0", 0, 1},          {"Tipo de falta 11", "j", 0, 0},
            {"Tipo de falta 12", "k", 0, 1},          {"Tipo de falta 13", "l", 0, 0},
            {"Tipo de falta 14", "m", 0, 1},          {"Tipo de falta 15", "n", 0, 0},
            {"Tipo de falta 16", "o", 0, 1},          {"Incap. temporal R.T.", "p", 0, 1},
            {"Incap. perm. parc. R.T.", "q", 0, 1},   {"Incap. perm. total. R.T.", "r", 0, 1},
        };
        int clave = 0;
        // 22 rows keyed 1 to 22, each with a short code and the sancion and conGoce values; the
        // other fields keep IncidenciaPropuesta's defaults.
        for (const N35& f : filas) {
            IncidenciaPropuesta i = nueva(++clave, u8(f.d), u8(f.c));
            i.sancion = f.sancion;
            i.conGoce = f.goce;
            r.push_back(i);
        }
    } else if (tipoNomina == 2) {
        struct CP {
            const char* d;
            const char* c;
            int sancion, afectar, goce, tarde, temprano;
        };
        static const CP filas[] = {
            {"Permiso para llegar tarde sin goce de sueldo", "PRS", 0, 0, 0, 1, 0},
            {"Permiso para llegar tarde con goce de sueldo", "PRC", 0, 0, 1, 1, 0},
            {"Permiso para salir antes sin goce de sueldo", "PSS", 0, 0, 0, 0, 1},
            {"Permiso para salir antes con goce de sueldo", "PSC", 0, 0, 1, 0, 1},
            {"Permiso para faltar sin goce de sueldo", "PFS", 0, 1, 0, 0, 0},
            {"Permiso para faltar con goce de sueldo", "PFC", 0, 1, 1, 0, 0},
            {"Permiso para llegar tarde y salir temprado sin sueldo", "PRSS", 0, 0, 0, 1, 1},
            {"Permiso para llegar tarde y salir temprado con sueldo", "PRSC", 0, 0, 1, 1, 1},
            {"Accidente de Trabajo", "AT", 0, 1, 1, 0, 0},
            {"Accidente de Trayecto", "AY", 0, 1, 1, 0, 0},
            {"Incapacidad", "IS", 0, 1, 1, 0, 0},
            {"Incapacidad pagada por la empresa", "IC", 0, 1, 1, 0, 0},
            {"Incapacidad por maternidad", "IM", 0, 1, 1, 0, 0},
            {"Sanción o Castigo", "CA", 1, 1, 0, 0, 0},
            {"Faltas injustificadas", "FINJ", 0, 1, 0, 0, 0},
        };
        int clave = 0;
        // 15 rows keyed 1 to 15 in table order, each with a short code and five 0/1 values copied
        // into sancion, afectarDia, conGoce, entrarTarde and salirTemprano.
        for (const CP& f : filas) {
            IncidenciaPropuesta i = nueva(++clave, u8(f.d), u8(f.c));
            i.sancion = f.sancion;
            i.afectarDia = f.afectar;
            i.conGoce = f.goce;
            i.entrarTarde = f.tarde;
            i.salirTemprano = f.temprano;
            r.push_back(i);
        }
    }
    // Any other payroll type gives an empty list.
    return r;
}

OpcionesDeAsistente OpcionesDeAsistente::porOmision(const QDate& hoy)
{
    OpcionesDeAsistente o;
    for (const QString& d : departamentosPropuestos())
        o.departamentos.push_back({d, true});
    for (const QString& p : puestosPropuestos())
        o.puestos.push_back({p, true});
    for (const QString& s : sucursalesPropuestas())
        o.sucursales.push_back({s, true});
    // One flag per proposed calendar, all true, in calendariosPropuestos order.
    o.calendarios.assign(calendariosPropuestos().size(), true);
    // Holidays are proposed only for the year of `hoy`.
    o.festivos = festivosOficialesDesde(hoy.year(), hoy.year());
    o.festivosNoOficiales = festivosNoOficialesDesde(hoy.year(), hoy.year());
    return o;
}

void llenaEmpresaNueva(const Conexion& cx, const OpcionesDeAsistente& o)
{
    // Checked before the transaction opens, so an invalid type writes nothing.
    if (o.tipoNomina < 0 || o.tipoNomina > 2)
        throw ErrorBD(QStringLiteral("El sistema de nómina debe ser 0, 1 o 2"));
    Transaccion tr(cx);
    // Each catalog is skipped as a whole by its sin… flag; otherwise its kept rows get keys from
    // 1.
    if (!o.sinDepartamentos)
        insertaCatalogo(tr, QStringLiteral("Insert Into Departamentos (ClaveDepartamento, DescripcionDepartamento) "
                                           "Values (:Clave, :Descripcion)"),
                        o.departamentos);
    if (!o.sinPuestos)
        insertaCatalogo(tr, QStringLiteral("Insert Into Puestos (ClavePuesto, DescripcionPuesto) Values (:Clave, :Descripcion)"),
                        o.puestos);
    if (!o.sinSucursales)
        insertaCatalogo(tr, QStringLiteral("Insert Into Sucursales (ClaveSucursal, DescripcionSucursal) "
                                           "Values (:Clave, :Descripcion)"),
                        o.sucursales);
    if (!o.sinCentrosDeCosto)
        insertaCatalogo(tr, QStringLiteral("Insert Into CentrosDeCosto (ClaveCentroDeCosto, DescripcionCentroDeCosto) "
                                           "Values (:Clave, :Descripcion)"),
                        o.centrosDeCosto);
    {
        Consulta q(tr, QStringLiteral("Insert Into Festivos (Fecha, DescripcionFestivo, Oficial) "
                                      "Values (:Fecha, :Descripcion, :Oficial)"));
        // Official holidays are stored with Oficial "S" and the others with "N". Unticked rows and
        // invalid dates are skipped. No flag skips this block.
        for (const auto& [filas, oficial] : {std::pair{&o.festivos, "S"}, std::pair{&o.festivosNoOficiales, "N"}})
            for (const FestivoPropuesto& f : *filas)
                if (f.incluir && f.fecha.isValid())
                    q.param(QStringLiteral("Fecha"), f.fecha)
                        .param(QStringLiteral("Descripcion"), f.descripcion)
                        .param(QStringLiteral("Oficial"), QString::fromLatin1(oficial))
                        .ejecuta();
    }
    if (!o.sinCalendarios) {
        Consulta maestro(tr, QStringLiteral("Insert Into CalendarioMaestro (ClaveCalendario, DescripcionCalendario) "
                                            "Values (:Clave, :Descripcion)"));
        Consulta detalle(tr, QStringLiteral(
                                 "Insert Into CalendarioDetalle (ClaveCalendario, NumDia, NumDiaComida, DifDias, Tipo, "
                                 "Semana, Fecha, Entrada, Salida, EntradaComida, SalidaComida, EntradaTolerancia, "
                                 "SalidaTolerancia, EntradaComidaTolerancia, SalidaComidaTolerancia, MinutosPorTrabajar, "
                                 "MinutosParaComida) Values (:Clave, :Dia, :Dia, :DifDias, :Tipo, :Semana, "
                                 "Current_Timestamp, :Entrada, :Salida, :EntradaComida, :SalidaComida, 20, 10, :TolComida, "
                                 ":TolComida, :PorTrabajar, :ParaComida)"));
        const auto& propuestos = calendariosPropuestos();
        int clave = 0;
        for (size_t renglon = 0; renglon < propuestos.size(); ++renglon) {
            // A calendar missing from o.calendarios counts as included; only an explicit false
            // skips it.
            if (renglon < o.calendarios.size() && !o.calendarios[renglon])
                continue;
            // Keys count only kept calendars: if "Horario Diurno" is unticked, "Horario
            // Vespertino" gets key 2.
            ++clave;
            maestro.param(QStringLiteral("Clave"), clave)
                .param(QStringLiteral("Descripcion"), propuestos[renglon].nombre)
                .ejecuta();
            for (const Bloque& b : bloquesDeCalendario(static_cast<int>(renglon))) {
                // Seven detail rows per block, so "Roll de Turnos" writes 21 rows and each other
                // calendar writes 7.
                for (int dia = 1; dia <= 7; ++dia) {
                    const bool descanso = std::find(b.descansos.begin(), b.descansos.end(), dia) != b.descansos.end();
                    // DifDias numbers days across the rotation: week 3, day 2 gives (3 − 1) × 7 +
                    // 2 = 16. :Dia fills both NumDia and NumDiaComida, and the entry and exit
                    // tolerances are fixed at 20 and 10 in the statement.
                    detalle.param(QStringLiteral("Clave"), clave)
                        .param(QStringLiteral("Dia"), dia)
                        .param(QStringLiteral("DifDias"), (b.semana - 1) * 7 + dia)
                        .param(QStringLiteral("Tipo"), descanso ? 1 : 0)
                        .param(QStringLiteral("Semana"), b.semana)
                        .param(QStringLiteral("Entrada"), descanso && b.entradaDescanso.isValid() ? b.entradaDescanso : b.entrada)
                        .param(QStringLiteral("Salida"), b.salida)
                        .param(QStringLiteral("EntradaComida"), b.entradaComida)
                        .param(QStringLiteral("SalidaComida"), b.salidaComida)
                        .param(QStringLiteral("TolComida"), b.toleranciaComida)
                        .param(QStringLiteral("PorTrabajar"), b.minutosPorTrabajar)
                        .param(QStringLiteral("ParaComida"), b.minutosParaComida)
                        .ejecuta();
                }
            }
        }
    }
    {
        // Two saved queries for SYSDBA, keys 1 and 2, which differ only in whether FotoEmpleado is
        // Not Null or Null.
        Consulta q(tr, QStringLiteral("Insert Into Consultas (ClaveConsulta, DescripcionConsulta, UserName, SQL) "
                                      "Values (:Clave, :Descripcion, 'SYSDBA', :SQL)"));
        const QString campos = QStringLiteral("Select ClaveEmpleado, Nombre, ApellidoPaterno, ApellidoMaterno From Empleados "
                                              "Where FotoEmpleado Is ");
        q.param(QStringLiteral("Clave"), 1)
            .param(QStringLiteral("Descripcion"), u8("¿Quien ha registrado su foto?"))
            .param(QStringLiteral("SQL"), campos + QStringLiteral("Not Null"))
            .ejecuta();
        q.param(QStringLiteral("Clave"), 2)
            .param(QStringLiteral("Descripcion"), u8("¿Quien no ha registrado su foto?"))
            .param(QStringLiteral("SQL"), campos + QStringLiteral("Null"))
            .ejecuta();
    }
    {
        // Incident 100 is written for every payroll type. The lists below use keys from 1 up to at
        // most 22, so they never reach 100.
        Consulta q(tr, QStringLiteral(
                           "Insert Into CatalogoIncidencias (ClaveIncidencia, DescripcionIncidencia, DescripcionCorta, "
                           "Fecha, Sancion, AfectarDia, ConGoceDeSueldo, EntrarTarde, SalirTemprano) "
                           "Values (100, 'Falta por retardos', 'FXR', Current_Timestamp, 1, 1, 0, 0, 0)"));
        q.ejecuta();
    }
    // Type 0 fills the Dia7, PTU, INFONAVIT and IMSS columns, with AfectarDia and EsFalta fixed at
    // 1. Types 1 and 2, the only others the check above lets through, use the short-code,
    // sanction, pay and late/early columns.
    if (o.tipoNomina == 0) {
        Consulta q(tr, QStringLiteral("Insert Into CatalogoIncidencias (ClaveIncidencia, DescripcionIncidencia, AfectarDia, "
                                      "EsFalta, Dia7, PTU, INFONAVIT, IMSS) Values (:Clave, :Descripcion, 1, 1, :Dia7, "
                                      ":PTU, :INFONAVIT, :IMSS)"));
        for (const IncidenciaPropuesta& i : incidenciasDeNomina(0))
            q.param(QStringLiteral("Clave"), i.clave)
                .param(QStringLiteral("Descripcion"), i.descripcion)
                .param(QStringLiteral("Dia7"), i.dia7)
                .param(QStringLiteral("PTU"), i.ptu)
                .param(QStringLiteral("INFONAVIT"), i.infonavit)
                .param(QStringLiteral("IMSS"), i.imss)
                .ejecuta();
    } else {
        Consulta q(tr, QStringLiteral(
                           "Insert Into CatalogoIncidencias (ClaveIncidencia, DescripcionIncidencia, DescripcionCorta, "
                           "Fecha, Sancion, AfectarDia, ConGoceDeSueldo, EntrarTarde, SalirTemprano) Values (:Clave, "
                           ":Descripcion, :Corta, Current_Timestamp, :Sancion, :AfectarDia, :Goce, :Tarde, :Temprano)"));
        for (const IncidenciaPropuesta& i : incidenciasDeNomina(o.tipoNomina))
            q.param(QStringLiteral("Clave"), i.clave)
                .param(QStringLiteral("Descripcion"), i.descripcion)
                .param(QStringLiteral("Corta"), i.corta)
                .param(QStringLiteral("Sancion"), i.sancion)
                .param(QStringLiteral("AfectarDia"), i.afectarDia)
                .param(QStringLiteral("Goce"), i.conGoce)
                .param(QStringLiteral("Tarde"), i.entrarTarde)
                .param(QStringLiteral("Temprano"), i.salirTemprano)
                .ejecuta();
    }
    // Nothing is committed until every catalog, holiday, calendar, query and incident row has been
    // inserted.
    tr.commit();
}
