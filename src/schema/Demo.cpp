/*
 * Loads a demonstration company in three steps, which must run in this order with the same hoy on
 * a freshly created company. llenaEmpresaDemo writes fixed catalogues, schedules, holidays,
 * incidents and employees in one transaction. generaDiasDemo has the P_INIT_DIA procedure generate
 * each scheduled employee's days, starting on the first of last month. registraHistoriaDemo reads
 * those days back and records punches, incidents, a discharge and log rows for them. Variation
 * comes from dispersion, keyed by employee and day index. The file also provides the yearly lists
 * of official and unofficial holidays.
 */
#include "schema/Demo.h"

#include "db/Consulta.h"
#include "schema/PatronDeChecadas.h"

#include <QStringList>
#include <QTime>
#include <algorithm>
#include <iterator>
#include <map>
#include <set>

namespace {

QString u8(const char* s)
{
    return QString::fromUtf8(s);
}

// Amounts are parsed from text into Decimal, so no binary floating-point rounding enters the
// salaries. A malformed literal throws instead of inserting zero.
Decimal pesos(const char* texto)
{
    const std::optional<Decimal> d = Decimal::deTexto(QString::fromLatin1(texto));
    if (!d)
        throw ErrorBD(QStringLiteral("Importe inválido en los datos de demostración: %1").arg(QString::fromLatin1(texto)));
    return *d;
}

// The n-th given weekday (1 = Monday … 7 = Sunday) of a month; the first
// of the month when the month has fewer.
QDate enesimoDia(int anio, int mes, int diaDeLaSemana, int n)
{
    // The search walks the month day by day. When the month starts on a Thursday, the first Monday
    // is the 5th and the third Monday is the 19th. Asking for a fifth Monday in a month with four
    // returns the 1st.
    const QDate primero(anio, mes, 1);
    int vistos = 0;
    for (QDate d = primero; d.month() == mes; d = d.addDays(1))
        if (d.dayOfWeek() == diaDeLaSemana && ++vistos == n)
            return d;
    return primero;
}

struct Departamento {
    int clave;
    const char* descripcion;
    const char* corta;
};

// Keys run 1 to 5 in order. Employees refer to them through Persona::departamento, and key 4 is
// what the code treats as plant staff.
const Departamento kDepartamentos[] = {
    {1, "Dirección General", "Dirección"},
    {2, "Administración", "Administración"},
    {3, "Recursos Humanos", "RR. HH."},
    {4, "Producción", "Producción"},
    {5, "Ventas", "Ventas"},
};

struct Puesto {
    int clave;
    const char* descripcion;
    const char* corta;
    const char* salarioDiario;
};

// Keys must stay consecutive from 1 in this order, because employees index kPuestos[puesto - 1].
// Key 4 marks supervisors.
const Puesto kPuestos[] = {
    {1, "Director General", "Director", "2850.0000"},
    {2, "Contador General", "Contador", "980.5000"},
    {3, "Auxiliar Administrativo", "Auxiliar", "425.6000"},
    {4, "Supervisor de Producción", "Supervisor", "540.7500"},
    {5, "Ebanista", "Ebanista", "315.0400"},
    {6, "Ayudante General", "Ayudante", "278.8000"},
    {7, "Agente de Ventas", "Vendedor", "412.3000"},
};

// One week of one schedule. The exit is entry plus minutos, and the meal is fixed at one hour from
// comida.
struct Calendario {
    int clave;
    const char* descripcion;
    int entrada;    // minutes after midnight
    int comida;     // meal start, minutes after midnight
    int minutos;    // entry to exit, meal included
    int diasLabor;  // days 1 … diasLabor work, the rest of the week rest
};

// The wizard's first four schedules, with the hours and working days its
// descriptions promise.
const Calendario kCalendarios[] = {
    {1, "Horario Normal de Oficina", 8 * 60 + 30, 14 * 60, 630, 5},
    {2, "Horario Diurno", 6 * 60, 12 * 60, 480, 6},
    {3, "Horario Vespertino", 14 * 60, 18 * 60, 450, 6},
    {4, "Horario Nocturno", 21 * 60 + 30, 1 * 60, 510, 6},
};

// Fijo punches against its calendar. Abierto has no calendar. ControlDeAsistencia has a calendar
// for its days but free times.
enum class Horario { Fijo, Abierto, ControlDeAsistencia };

// A fictional employee. calendario is a key of kCalendarios, or 0 for no calendar.
struct Persona {
    const char* nombre;
    const char* paterno;
    const char* materno;
    char sexo;  // M male, F female
    int departamento;
    int puesto;
    int calendario;
    int contratacion[3];  // year, month, day
    int nacimiento[3];
    Horario horario = Horario::Fijo;  // Abierto: no calendar (calendario 0)
};

// Position plus one becomes ClaveEmpleado, so inserting or reordering rows shifts every kCon…/kDe…
// constant below. There are 29 rows.
const Persona kEmpleados[] = {
    {"Alejandro", "Gutiérrez", "Peña", 'M', 1, 1, 1, {1992, 3, 16}, {1961, 7, 22}},
    {"Guadalupe", "Ramírez", "Ochoa", 'F', 1, 3, 1, {2003, 8, 4}, {1978, 12, 12}},
    {"Patricia", "Hernández", "Ávila", 'F', 2, 2, 1, {1998, 1, 12}, {1970, 5, 3}},
    {"Ricardo", "Núñez", "Castañeda", 'M', 2, 3, 1, {2012, 6, 18}, {1985, 9, 27}},
    {"Mónica", "Sánchez", "Villaseñor", 'F', 2, 3, 1, {2019, 2, 11}, {1993, 2, 14}},
    {"Héctor", "Domínguez", "Rosales", 'M', 2, 3, 1, {2021, 10, 4}, {1996, 11, 30}},
    {"Verónica", "López", "Ibarra", 'F', 3, 3, 1, {2008, 5, 5}, {1982, 4, 9}},
    {"Arturo", "Mendoza", "Zúñiga", 'M', 3, 3, 1, {2016, 9, 19}, {1989, 6, 21}},
    {"José", "Martínez", "Orozco", 'M', 4, 4, 2, {2001, 4, 23}, {1972, 1, 15}},
    {"Martín", "Jiménez", "Pérez", 'M', 4, 4, 3, {2010, 7, 12}, {1980, 10, 8}},
    {"Raúl", "González", "Muñoz", 'M', 4, 5, 2, {1995, 11, 6}, {1966, 3, 19}},
    {"Jesús", "Vázquez", "Medina", 'M', 4, 5, 2, {2005, 2, 28}, {1975, 8, 25}},
    {"Ángel", "Cervantes", "Ruiz", 'M', 4, 5, 2, {2014, 3, 10}, {1990, 12, 1}},
    {"Fernando", "Díaz", "Navarro", 'M', 4, 5, 3, {2017, 1, 16}, {1992, 7, 7}},
    {"Juana", "Flores", "Quiñones", 'F', 4, 5, 2, {2011, 8, 22}, {1983, 5, 30}},
    {"Joaquín", "Robles", "Salazar", 'M', 4, 6, 2, {2022, 3, 7}, {2001, 9, 14}},
    {"Efraín", "Cárdenas", "Moreno", 'M', 4, 6, 2, {2023, 1, 9}, {2003, 2, 2}},
    {"Óscar", "Aguilar", "Tapia", 'M', 4, 6, 3, {2020, 6, 15}, {1998, 4, 17}},
    {"Leticia", "Morales", "Guzmán", 'F', 4, 6, 2, {2018, 11, 26}, {1994, 10, 23}},
    {"Tomás", "Ríos", "Delgado", 'M', 4, 6, 3, {2023, 7, 3}, {2004, 6, 11}},
    {"Adriana", "Estrada", "Méndez", 'F', 5, 7, 1, {2009, 10, 19}, {1981, 1, 28}},
    {"Sergio", "Castillo", "Fuentes", 'M', 5, 7, 1, {2013, 4, 8}, {1987, 11, 5}},
    {"Sofía", "Peña", "Valdés", 'F', 5, 7, 1, {2019, 9, 2}, {1995, 3, 26}},
    {"Andrés", "Rangel", "Márquez", 'M', 5, 7, 1, {2015, 5, 25}, {1988, 8, 18}},
    {"Lucía", "Torres", "Beltrán", 'F', 5, 3, 1, {2022, 8, 15}, {1999, 12, 20}},
    {"Ramón", "Ortega", "Lara", 'M', 4, 6, 4, {2019, 4, 1}, {1984, 2, 10}},
    {"Claudia", "Navarro", "Solís", 'F', 5, 7, 0, {2020, 1, 13}, {1990, 6, 5}, Horario::Abierto},
    {"Gerardo", "Salinas", "Cruz", 'M', 2, 3, 1, {2017, 8, 7}, {1986, 3, 3}, Horario::ControlDeAsistencia},
    {"Daniel", "Ibáñez", "Rojas", 'M', 4, 5, 2, {2021, 5, 17}, {1997, 9, 9}},
};

// The people whose recent history tells something (keys are positions in
// kEmpleados, from 1).
const int kConPermiso = 3;          // a paid day off
// Receives ClaveVacaciones 1, which gives this employee the vacation week written by
// llenaEmpresaDemo.
const int kDeVacaciones = 7;        // a vacation week
// The only employee inserted with TiempoExtraAutomatico 0.
const int kExtraSinAutorizar = 11;  // overtime waits for authorisation
const int kConIncapacidad = 12;     // three days of sick leave
// Its late days come from the retardos list, not from dispersion.
const int kRetardos = 16;           // three late entries in a week: an automatic absence
// The missed day gets no incident. The employee simply has no punches that day.
const int kFaltista = 20;           // misses a day without notice
// Sits on schedule 4, whose exit falls on the next date.
const int kNocturno = 26;           // night shift: exit on the next date
const int kHorarioAbierto = 27;     // open schedule
const int kControlDeAsistencia = 28;  // open schedule under attendance control
// Its punches stop 20 days after the start of the history, and its status is changed in
// registraHistoriaDemo.
const int kDadoDeBaja = 29;         // discharged in the middle of last month

// Incident catalogue as the wizard writes it for CONTPAQi Nóminas and NomiPAQ,
// and the automatic absence it adds for every company.
struct TipoDeIncidencia {
    int clave;
    const char* descripcion;
    const char* corta;
    int sancion, afectarDia, conGoce, entrarTarde, salirTemprano;
};

// Columns after the short name are sancion, afectarDia, conGoce, entrarTarde and salirTemprano, as
// 0/1 flags. The keys are written as they stand, and 100 is not consecutive with the others.
const TipoDeIncidencia kIncidencias[] = {
    {1, "Permiso para llegar tarde sin goce de sueldo", "PRS", 0, 0, 0, 1, 0},
    {2, "Permiso para llegar tarde con goce de sueldo", "PRC", 0, 0, 1, 1, 0},
    {3, "Permiso para salir antes sin goce de sueldo", "PSS", 0, 0, 0, 0, 1},
    {4, "Permiso para salir antes con goce de sueldo", "PSC", 0, 0, 1, 0, 1},
    {5, "Permiso para faltar sin goce de sueldo", "PFS", 0, 1, 0, 0, 0},
    {6, "Permiso para faltar con goce de sueldo", "PFC", 0, 1, 1, 0, 0},
    {7, "Permiso para llegar tarde y salir temprado sin sueldo", "PRSS", 0, 0, 0, 1, 1},
    {8, "Permiso para llegar tarde y salir temprado con sueldo", "PRSC", 0, 0, 1, 1, 1},
    {9, "Accidente de Trabajo", "AT", 0, 1, 1, 0, 0},
    {10, "Accidente de Trayecto", "AY", 0, 1, 1, 0, 0},
    {11, "Incapacidad", "IS", 0, 1, 1, 0, 0},
    {12, "Incapacidad pagada por la empresa", "IC", 0, 1, 1, 0, 0},
    {13, "Incapacidad por maternidad", "IM", 0, 1, 1, 0, 0},
    {14, "Sanción o Castigo", "CA", 1, 1, 0, 0, 0},
    {15, "Faltas injustificadas", "FINJ", 0, 1, 0, 0, 0},
    {100, "Falta por retardos", "FXR", 1, 1, 0, 0, 0},
};
// Keys in kIncidencias: 6 is the paid day off and 11 is the sick leave applied in
// registraHistoriaDemo.
const int kPermiso = 6;
const int kIncapacidad = 11;


struct Domicilio {
    const char* calle;
    const char* colonia;
    const char* cp;
};

// There are eight addresses, taken in turn by employee key modulo 8.
const Domicilio kDomicilios[] = {
    {"Av. Vallarta", "Americana", "44160"},
    {"Av. Chapultepec", "Ladrón de Guevara", "44600"},
    {"Calle Morelos", "Centro", "44100"},
    {"Av. Revolución", "Oblatos", "44700"},
    {"Calle Hidalgo", "Santa Teresita", "44600"},
    {"Av. López Mateos", "Chapalita", "45040"},
    {"Calle Independencia", "San Juan de Dios", "44360"},
    {"Av. Américas", "Providencia", "44630"},
};

const int kJalisco = 15;  // ClaveEstado of the seeded Estados rows

// Upper case A–Z only, as RFC and CURP letters are written: accents
// dropped, Ñ as X.
QString letrasDeClave(const QString& s)
{
    QString r;
    for (const QChar c : s.toUpper()) {
        if (c == u'Ñ') {
            r += u'X';
            continue;
        }
        const QChar base = QString(c).normalized(QString::NormalizationForm_D).at(0);
        if (base >= u'A' && base <= u'Z')
            r += base;
    }
    return r;
}

bool esVocal(QChar c)
{
    return QStringLiteral("AEIOU").contains(c);
}

// Skips position 0 and returns the first later vowel (or consonant) in the upper-case letters, or
// 'X' when there is none. "GONZALEZ" gives O for a vowel and N for a consonant.
QChar primeraInterna(const QString& s, bool vocal)
{
    for (int i = 1; i < s.size(); ++i)
        if (esVocal(s[i]) == vocal)
            return s[i];
    return u'X';
}

// The four name letters that open both RFC and CURP.
QString letrasDeNombre(const Persona& p)
{
    const QString pa = letrasDeClave(u8(p.paterno));
    const QString ma = letrasDeClave(u8(p.materno));
    const QString no = letrasDeClave(u8(p.nombre));
    // The letters are the first letter of the paternal surname, its first inner vowel, the first
    // letter of the maternal surname (X when it has none) and the first letter of the given name.
    // A paternal surname or given name with no A–Z letters would make at(0) fail.
    return QString(pa.at(0)) + primeraInterna(pa, true) + (ma.isEmpty() ? QChar(u'X') : ma.at(0)) + no.at(0);
}

QString rfcDe(const Persona& p, const QDate& nacimiento, int indice)
{
    // Plausible, unique homoclave; the real one comes from the tax office.
    static const char kAlfabeto[] = "123456789ABCDEFGHIJKLMNPQRSTUVWXYZ";
    // n is 34: the alphabet excludes 0 and O, and the array's trailing NUL is not counted.
    const int n = int(sizeof(kAlfabeto)) - 1;
    const int h = static_cast<int>(qHash(u8(p.nombre) + u8(p.paterno) + u8(p.materno)) % 100000u);
    // Thirteen characters: four name letters, the birth date as yyMMdd, two alphabet characters
    // derived from the name hash h (0–99999) and from indice, and the last digit of indice.
    return letrasDeNombre(p) + nacimiento.toString(QStringLiteral("yyMMdd")) + QChar::fromLatin1(kAlfabeto[h % n]) +
           QChar::fromLatin1(kAlfabeto[(h / n + indice) % n]) + QChar(u'0' + indice % 10);
}

QString curpDe(const Persona& p, const QDate& nacimiento, int indice)
{
    // Eighteen characters: the four name letters, yyMMdd, H or M for sex ('F' maps to M), the
    // literal JC, the first inner consonant of each name part, 0 for births before 2000 or A from
    // 2000, and the last digit of indice.
    return letrasDeNombre(p) + nacimiento.toString(QStringLiteral("yyMMdd")) + QChar(p.sexo == 'F' ? u'M' : u'H') +
           QStringLiteral("JC") + primeraInterna(letrasDeClave(u8(p.paterno)), false) +
           primeraInterna(letrasDeClave(u8(p.materno)), false) + primeraInterna(letrasDeClave(u8(p.nombre)), false) +
           QChar(nacimiento.year() < 2000 ? u'0' : u'A') + QChar(u'0' + indice % 10);
}

// Eleven digits: sub-delegation, year of registration, year of birth, a
// serial and the Luhn check digit the IMSS number carries.
QString seguroSocialDe(const QDate& contratacion, const QDate& nacimiento, int indice)
{
    // The serial is (indice·373 mod 9000) + 1000, which is always four digits. The % binds before
    // the +.
    const QString base = QStringLiteral("04%1%2%3")
                             .arg(contratacion.year() % 100, 2, 10, QLatin1Char('0'))
                             .arg(nacimiento.year() % 100, 2, 10, QLatin1Char('0'))
                             .arg(1000 + indice * 373 % 9000, 4, 10, QLatin1Char('0'));
    int suma = 0;
    // Luhn walks from the rightmost digit and doubles positions 0, 2, 4, …. Worked example: hired
    // in 2019, born in 1993, indice 5 gives base 0419932865, whose weighted digits sum to 49, so
    // the check digit is 1 and the result is 04199328651.
    for (int i = 0; i < base.size(); ++i) {
        int d = base[base.size() - 1 - i].digitValue();
        if (i % 2 == 0) {
            d *= 2;
            if (d > 9)
                d -= 9;
        }
        suma += d;
    }
    return base + QString::number((10 - suma % 10) % 10);
}

QDate fecha(const int (&f)[3])
{
    return QDate(f[0], f[1], f[2]);
}

QTime hora(int minutos)
{
    // Minutes past midnight as a time of day. QTime::addSecs wraps, so 1800 gives 06:00.
    return QTime(0, 0).addSecs(minutos * 60);
}

// The history runs from the first of last month to yesterday.
QDate inicioDeHistoria(const QDate& hoy)
{
    // The 15th of a month gives the 1st of the month before, and any January date gives December 1
    // of the previous year.
    return QDate(hoy.year(), hoy.month(), 1).addMonths(-1);
}

QDate lunesDesde(const QDate& d)
{
    // (8 − dayOfWeek) % 7 days forward: a Monday stays put, a Tuesday moves 6 days and a Sunday
    // moves 1.
    return d.addDays((8 - d.dayOfWeek()) % 7);
}

// Monday to Friday of the third week of last month.
std::vector<QDate> diasDeVacaciones(const QDate& hoy)
{
    // The first Monday on or after the 15th of last month, then that day and the four days after
    // it.
    const QDate lunes = lunesDesde(inicioDeHistoria(hoy).addDays(14));
    std::vector<QDate> r;
    for (int i = 0; i < 5; ++i)
        r.push_back(lunes.addDays(i));
    return r;
}

qint64 cuenta(Transaccion& tr, const QString& tabla)
{
    // The table name is appended to the SQL text as is. It is only called with the fixed names in
    // llenaEmpresaDemo.
    return Consulta(tr, QStringLiteral("Select Count(*) From ") + tabla).primera().value()[0].toLongLong();
}

} // namespace

std::vector<Festivo> festivosOficiales(int anio)
{
    // From 2006 on, three holidays move to Mondays. In 2006 itself, only February and November
    // move, and March stays on the 21st.
    const bool lunes = anio > 2005;
    std::vector<Festivo> r;
    r.push_back({QDate(anio, 1, 1), u8("Inicio de año")});
    r.push_back({lunes ? enesimoDia(anio, 2, Qt::Monday, 1) : QDate(anio, 2, 5), u8("Día de la Constitución")});
    r.push_back({lunes && anio != 2006 ? enesimoDia(anio, 3, Qt::Monday, 3) : QDate(anio, 3, 21),
                 u8("Natalicio de Don Benito Juárez (Inicia la Primavera)")});
    r.push_back({QDate(anio, 5, 1), u8("Día del Trabajo")});
    r.push_back({QDate(anio, 9, 16), u8("Inicio del Movimiento de Independencia")});
    r.push_back({lunes ? enesimoDia(anio, 11, Qt::Monday, 3) : QDate(anio, 11, 20),
                 u8("Inicio de la Revolución Mexicana")});
    // Added only in years that are a multiple of six after 1958, such as 1964; any other year has
    // no December 1 entry.
    if ((anio - 1958) % 6 == 0)
        r.push_back({QDate(anio, 12, 1), u8("Transmisión del Poder Ejecutivo Federal")});
    r.push_back({QDate(anio, 12, 25), u8("Navidad")});
    return r;
}

std::vector<Festivo> festivosNoOficiales(int anio)
{
    // Fixed day-and-month dates, except the second Sunday of June. November 1 and 2 both carry the
    // same description.
    return {
        {QDate(anio, 1, 6), u8("Día de Reyes")},
        {QDate(anio, 2, 2), u8("Día de la Candelaria")},
        {QDate(anio, 2, 14), u8("Día del amor y la amistad")},
        {QDate(anio, 2, 24), u8("Día de la bandera")},
        {QDate(anio, 3, 18), u8("Expropiación Petrolera")},
        {QDate(anio, 4, 30), u8("Día del niño")},
        {QDate(anio, 5, 5), u8("Batalla de Puebla")},
        {QDate(anio, 5, 10), u8("Día de la Madre")},
        {QDate(anio, 5, 15), u8("Día del Maestro")},
        {enesimoDia(anio, 6, Qt::Sunday, 2), u8("Día del Padre")},
        {QDate(anio, 10, 12), u8("Descubrimiento de América")},
        {QDate(anio, 11, 1), u8("Día de Muertos")},
        {QDate(anio, 11, 2), u8("Día de Muertos")},
        {QDate(anio, 12, 12), u8("Día de la Virgen de Guadalupe")},
    };
}

// Refuses an invalid hoy before opening the transaction. Every row written afterwards commits
// together at the end.
void llenaEmpresaDemo(const Conexion& cx, const QDate& hoy)
{
    if (!hoy.isValid())
        throw ErrorBD(QStringLiteral("Fecha inválida para la empresa de demostración"));

    // Whatever fails, the destructor rolls back every row written here.
    Transaccion tr(cx);

    // Keys 1, 2, 3 … would collide with (or silently mix into) data a
    // company already has.
    for (const char* tabla : {"Departamentos", "Puestos", "Sucursales", "CentrosDeCosto", "CalendarioMaestro",
                              "Festivos", "Empleados", "ASUsuarios", "VacacionesMaestro", "CatalogoIncidencias"}) {
        // Any row in any of these ten tables stops the load before anything is written.
        if (cuenta(tr, QString::fromLatin1(tabla)) > 0)
            throw ErrorBD(QStringLiteral("La tabla %1 ya tiene registros; los datos de demostración solo se cargan "
                                         "en una empresa nueva")
                              .arg(QString::fromLatin1(tabla)));
    }

    {
        Consulta q(tr, QStringLiteral("Insert Into Departamentos (ClaveDepartamento, DescripcionDepartamento, "
                                      "DescripcionDepartamentoCorta) Values (:Clave, :Descripcion, :Corta)"));
        for (const Departamento& d : kDepartamentos)
            q.param(QStringLiteral("Clave"), d.clave)
                .param(QStringLiteral("Descripcion"), u8(d.descripcion))
                .param(QStringLiteral("Corta"), u8(d.corta))
                .ejecuta();
    }
    {
        Consulta q(tr, QStringLiteral("Insert Into Puestos (ClavePuesto, DescripcionPuesto, DescripcionPuestoCorta, "
                                      "SalarioDiario) Values (:Clave, :Descripcion, :Corta, :Salario)"));
        for (const Puesto& p : kPuestos)
            q.param(QStringLiteral("Clave"), p.clave)
                .param(QStringLiteral("Descripcion"), u8(p.descripcion))
                .param(QStringLiteral("Corta"), u8(p.corta))
                .param(QStringLiteral("Salario"), pesos(p.salarioDiario))
                .ejecuta();
    }
    Consulta(tr, QStringLiteral("Insert Into Sucursales (ClaveSucursal, DescripcionSucursalCorta, DescripcionSucursal) "
                                "Values (1, 'Matriz', 'Matriz Guadalajara')"))
        .ejecuta();
    Consulta(tr, QStringLiteral("Insert Into CentrosDeCosto (ClaveCentroDeCosto, DescripcionCorta, "
                                "DescripcionCentroDeCosto) Values (1, 'Planta', 'Planta y Oficinas Guadalajara')"))
        .ejecuta();

    {
        Consulta maestro(tr, QStringLiteral("Insert Into CalendarioMaestro (ClaveCalendario, DescripcionCalendario) "
                                            "Values (:Clave, :Descripcion)"));
        // NumDia, NumDiaComida and DifDias all take the same day number, and each schedule has a
        // single week (Semana 1). The tolerances and the 60-minute meal are the same for all four
        // schedules.
        Consulta detalle(tr, QStringLiteral(
                                 "Insert Into CalendarioDetalle (ClaveCalendario, NumDia, NumDiaComida, DifDias, Tipo, "
                                 "Semana, Entrada, Salida, EntradaComida, SalidaComida, EntradaTolerancia, "
                                 "SalidaTolerancia, EntradaComidaTolerancia, SalidaComidaTolerancia, "
                                 "MinutosPorTrabajar, MinutosParaComida) "
                                 "Values (:Clave, :Dia, :Dia, :Dia, :Tipo, 1, :Entrada, :Salida, :EntradaComida, "
                                 ":SalidaComida, 20, 10, 10, 10, :Minutos, 60)"));
        for (const Calendario& c : kCalendarios) {
            maestro.param(QStringLiteral("Clave"), c.clave)
                .param(QStringLiteral("Descripcion"), u8(c.descripcion))
                .ejecuta();
            // Rest days keep the working day's times, as the wizard writes them.
            for (int dia = 1; dia <= 7; ++dia)
                detalle.param(QStringLiteral("Clave"), c.clave)
                    .param(QStringLiteral("Dia"), dia)
                    .param(QStringLiteral("Tipo"), dia <= c.diasLabor ? 0 : 1)
                    .param(QStringLiteral("Entrada"), hora(c.entrada))
                    .param(QStringLiteral("Salida"), hora(c.entrada + c.minutos))
                    .param(QStringLiteral("EntradaComida"), hora(c.comida))
                    .param(QStringLiteral("SalidaComida"), hora(c.comida + 60))
                    .param(QStringLiteral("Minutos"), c.minutos)
                    .ejecuta();
        }
    }

    {
        Consulta q(tr, QStringLiteral("Insert Into Festivos (Fecha, DescripcionFestivo, Oficial) "
                                      "Values (:Fecha, :Descripcion, 'S')"));
        // Only hoy's year is written. A history that reaches back into December of last year
        // therefore has no holidays for that year.
        for (const Festivo& f : festivosOficiales(hoy.year()))
            q.param(QStringLiteral("Fecha"), f.fecha).param(QStringLiteral("Descripcion"), f.descripcion).ejecuta();
    }

    const QDate inicio = inicioDeHistoria(hoy);
    {
        // Vacation plan key 1 is dated at the start of the history. Its five days are the week
        // from diasDeVacaciones.
        Consulta q(tr, QStringLiteral("Insert Into VacacionesMaestro (ClaveVacaciones, Fecha, DescripcionVacaciones) "
                                      "Values (1, :Fecha, :Descripcion)"));
        q.param(QStringLiteral("Fecha"), inicio)
            .param(QStringLiteral("Descripcion"), QStringLiteral("Vacaciones %1").arg(inicio.year()))
            .ejecuta();
        Consulta dia(tr, QStringLiteral("Insert Into VacacionesDetalle (ClaveVacaciones, Fecha) Values (1, :Fecha)"));
        for (const QDate& d : diasDeVacaciones(hoy))
            dia.param(QStringLiteral("Fecha"), d).ejecuta();
    }
    {
        Consulta q(tr, QStringLiteral("Insert Into CatalogoIncidencias (ClaveIncidencia, DescripcionIncidencia, "
                                      "DescripcionCorta, Fecha, Sancion, AfectarDia, ConGoceDeSueldo, EntrarTarde, "
                                      "SalirTemprano) Values (:Clave, :Descripcion, :Corta, :Fecha, :Sancion, :Dia, "
                                      ":Goce, :Tarde, :Temprano)"));
        // Every incident type is dated at the start of the history.
        for (const TipoDeIncidencia& i : kIncidencias)
            q.param(QStringLiteral("Clave"), i.clave)
                .param(QStringLiteral("Descripcion"), u8(i.descripcion))
                .param(QStringLiteral("Corta"), u8(i.corta))
                .param(QStringLiteral("Fecha"), instante(inicio))
                .param(QStringLiteral("Sancion"), i.sancion)
                .param(QStringLiteral("Dia"), i.afectarDia)
                .param(QStringLiteral("Goce"), i.conGoce)
                .param(QStringLiteral("Tarde"), i.entrarTarde)
                .param(QStringLiteral("Temprano"), i.salirTemprano)
                .ejecuta();
    }
    // Lateness counted by the week, three late entries make an absence, and
    // the activity log on.
    Consulta(tr, QStringLiteral("Update Empresa Set ControlDeRetardos = 1, Retardos = 3, PeriodoRetardos = 7, "
                                "Bitacora = 1 Where ClaveEmpresa = 1"))
        .ejecuta();

    Consulta empleado(tr, QStringLiteral(
                              "Insert Into Empleados (ClaveEmpleado, Status, TipoNomina, TipoContrato, TipoRelacion, "
                              "UserNameAlta, UserNameUltimaModificacion, FechaDeContratacion, FechaDeNacimiento, "
                              "FechaDeInicioDeLabores, ClaveDepartamento, ClavePuesto, ClaveCentroDeCosto, "
                              "ClaveSucursal, ClaveCalendario, RFC, CURP, SeguroSocial, Salario, Nombre, "
                              "ApellidoPaterno, ApellidoMaterno, Sexo, Calle, NumeroExterior, Colonia, CP, "
                              "Municipio, Entidad, Ciudad, ClaveEstado, TelefonoCelular, EntradaComida, "
                              "SalidaComida, FechaCalendario, Supervisor, HorarioAbierto, ControlDeAsistencia, "
                              "ClaveVacaciones, TiempoExtraAutomatico) "
                              "Values (:Clave, 0, :TipoNomina, 0, :TipoRelacion, Substring(Current_User From 1 For 20), "
                              "Substring(Current_User From 1 For 20), :Contratacion, :Nacimiento, :Contratacion, "
                              ":Departamento, :Puesto, 1, 1, :Calendario, :RFC, :CURP, :SeguroSocial, :Salario, "
                              ":Nombre, :Paterno, :Materno, :Sexo, :Calle, :Numero, :Colonia, :CP, 'Guadalajara', "
                              "'Jalisco', 'Guadalajara', :Estado, :Celular, :EntradaComida, :SalidaComida, "
                              ":FechaCalendario, :Supervisor, :Abierto, :Control, :Vacaciones, :ExtraAutomatico)"));
    Consulta usuario(tr, QStringLiteral("Insert Into ASUsuarios (ID, Nombre, ClaveDepartamento) "
                                        "Values (:ID, :Nombre, :ClaveDepartamento)"));
    int indice = 0;
    for (const Persona& p : kEmpleados) {
        // Keys follow table order from 1, which is what the kCon…/kDe… constants count on.
        const int clave = ++indice;
        const QDate contratacion = fecha(p.contratacion);
        const QDate nacimiento = fecha(p.nacimiento);
        // An employee without a calendar gets the 14:00 meal that schedule 1 uses.
        const int comida = p.calendario > 0 ? kCalendarios[p.calendario - 1].comida : 14 * 60;
        const Puesto& puesto = kPuestos[p.puesto - 1];
        // clave 8 wraps to the first address and clave 1 takes the second.
        const Domicilio& casa = kDomicilios[clave % std::size(kDomicilios)];
        const bool planta = p.departamento == 4;
        // Worked examples for key 1: house number 100 + 137 = 237, and mobile "33" + (10000000 +
        // 3617893) = 3313617893, always ten digits. Department 4 decides both TipoNomina and
        // TipoRelacion.
        empleado.param(QStringLiteral("Clave"), clave)
            // Plant workers are unionised and paid weekly; office staff fortnightly.
            .param(QStringLiteral("TipoNomina"), planta ? 0 : 1)
            .param(QStringLiteral("TipoRelacion"), planta ? 0 : 1)
            .param(QStringLiteral("Contratacion"), instante(contratacion))
            .param(QStringLiteral("Nacimiento"), instante(nacimiento))
            .param(QStringLiteral("Departamento"), p.departamento)
            .param(QStringLiteral("Puesto"), p.puesto)
            .param(QStringLiteral("Calendario"), p.calendario)
            .param(QStringLiteral("RFC"), rfcDe(p, nacimiento, clave))
            .param(QStringLiteral("CURP"), curpDe(p, nacimiento, clave))
            .param(QStringLiteral("SeguroSocial"), seguroSocialDe(contratacion, nacimiento, clave))
            .param(QStringLiteral("Salario"), pesos(puesto.salarioDiario))
            .param(QStringLiteral("Nombre"), u8(p.nombre))
            .param(QStringLiteral("Paterno"), u8(p.paterno))
            .param(QStringLiteral("Materno"), u8(p.materno))
            .param(QStringLiteral("Sexo"), QString(QChar::fromLatin1(p.sexo)))
            .param(QStringLiteral("Calle"), u8(casa.calle))
            .param(QStringLiteral("Numero"), QString::number(100 + clave * 137 % 2400))
            .param(QStringLiteral("Colonia"), u8(casa.colonia))
            .param(QStringLiteral("CP"), QString::fromLatin1(casa.cp))
            .param(QStringLiteral("Estado"), kJalisco)
            .param(QStringLiteral("Celular"), QStringLiteral("33%1").arg(10000000 + clave * 3617893 % 90000000))
            .param(QStringLiteral("EntradaComida"), hora(comida))
            .param(QStringLiteral("SalidaComida"), hora(comida + 60))
            // "Never generated": the engine starts the calendar on the day it first runs.
            .param(QStringLiteral("FechaCalendario"), instanteVacio())
            .param(QStringLiteral("Supervisor"), p.puesto == 4 ? 1 : 0)
            .param(QStringLiteral("Abierto"), p.horario == Horario::Abierto ? 1 : 0)
            .param(QStringLiteral("Control"), p.horario == Horario::ControlDeAsistencia ? 1 : 0)
            .param(QStringLiteral("Vacaciones"), clave == kDeVacaciones ? 1 : 0)
            .param(QStringLiteral("ExtraAutomatico"), clave == kExtraSinAutorizar ? 0 : 1)
            .ejecuta();

        // The terminals' copy, as the employee window keeps it.
        const QString nombreCompleto = QStringList{u8(p.nombre), u8(p.paterno), u8(p.materno)}.join(u' ').left(100);
        // The ASUsuarios row shares the employee's key and department. The full name is joined
        // with spaces and cut to 100 characters.
        usuario.param(QStringLiteral("ID"), clave)
            .param(QStringLiteral("Nombre"), nombreCompleto)
            .param(QStringLiteral("ClaveDepartamento"), p.departamento)
            .ejecuta();
    }

    // Commits catalogues, employees and the Empresa settings together.
    tr.commit();
}

void generaDiasDemo(const Conexion& cx, const QDate& hoy)
{
    // One transaction, so if one employee's generation fails, no days stay for anyone.
    Transaccion tr(cx);
    const QDate inicio = inicioDeHistoria(hoy);
    // From the first of last month to hoy, plus 31 days. A hoy on the 15th after a 30-day month
    // gives 44 + 31 = 75 days.
    const int dias = static_cast<int>(inicio.daysTo(hoy)) + 31;
    // Every employee, including those without a calendar, is pointed at the history's first day
    // and its weekday before generation starts.
    Consulta puntero(tr, QStringLiteral("Update Empleados Set FechaCalendario = :Fecha, NumDia = :Dia, Semana = 1"));
    puntero.param(QStringLiteral("Fecha"), instante(inicio)).param(QStringLiteral("Dia"), inicio.dayOfWeek()).ejecuta();
    std::vector<int> claves;
    // An open schedule has no calendar: its punches make its rows.
    for (const Fila& f : Consulta(tr, QStringLiteral("Select ClaveEmpleado From Empleados Where ClaveCalendario > 0 "
                                                     "Order By ClaveEmpleado"))
                             .filas())
        claves.push_back(f[0].toInt());
    Consulta genera(tr, QStringLiteral("Select DIASAGREGADOS, AVISO From P_INIT_DIA(:Empleado, :Dias)"));
    for (int clave : claves) {
        // P_INIT_DIA reports the number of days added. Zero is treated as failure, and its AVISO
        // text becomes the error.
        const Fila f = genera.param(QStringLiteral("Empleado"), clave).param(QStringLiteral("Dias"), dias).primera().value();
        if (f[0].toInt() == 0)
            throw ErrorBD(f[1].toString());
    }
    tr.commit();
}

namespace {

struct Renglon {
    QDateTime fecha;
    QString referencia;
};

// The working days of an employee's generated rows before today.
struct DiaLaborable {
    QDate fecha;
    HorarioDelDia horario;
};

// Converts minutes to seconds. The offsets below add a seconds value to the result, so every
// offset is in seconds.
int minutos(int m) { return m * 60; }

// The punches of one scheduled working day, varied by employee and day.
std::vector<ChecadaPlaneada> checadasDeUnDia(int empleado, const Persona& p, int i, const HorarioDelDia& h,
                                             bool tarde, bool conComida)
{
    Desvio d;
    // One extra 0–59 seconds is shared by all four punches of the day, so the day's times differ
    // by whole minutes plus the same seconds.
    const int segundos = dispersion(empleado, i, 1, 60);
    // On time: up to a quarter of an hour early or five minutes late (tolerance 20).
    d.entrada = tarde ? minutos(22 + dispersion(empleado, i, 2, 29)) + segundos
                      : minutos(dispersion(empleado, i, 2, 21) - 15) + segundos;
    d.inicioComida = minutos(dispersion(empleado, i, 3, 14) - 5) + segundos;
    d.finComida = minutos(dispersion(empleado, i, 4, 17) - 8) + segundos;
    d.salida = minutos(dispersion(empleado, i, 5, 8)) + segundos;
    // Plant staff stay on now and then to finish an order.
    if (p.departamento == 4 && dispersion(empleado, i, 6, 6) == 0)
        d.salida = minutos(60 + dispersion(empleado, i, 7, 91)) + segundos;
    return checadasDelDia(empleado, h, d, conComida);
}

// Whole-day incident applied as the apply-incidents window does, one call per date.
void aplicaIncidencia(const Conexion& cx, int empleado, const std::vector<QDate>& fechas, int incidencia,
                      const QString& folio, const QString& observaciones)
{
    // One transaction per date, so dates already applied stay committed if a later one fails. Each
    // call uses 00:00:00.001 of its date.
    for (const QDate& f : fechas) {
        Transaccion tr(cx);
        const Fila r = Consulta(tr, QStringLiteral("Select MENSAJE From P_APLICA_INCIDENCIAS(:Empleado, :Fecha, "
                                                   ":Incidencia, 0, 0, :Folio, :Observaciones, 1)"))
                           .param(QStringLiteral("Empleado"), empleado)
                           .param(QStringLiteral("Fecha"), instante(f, QTime(0, 0, 0, 1)))
                           .param(QStringLiteral("Incidencia"), incidencia)
                           .param(QStringLiteral("Folio"), folio)
                           .param(QStringLiteral("Observaciones"), observaciones)
                           .primera()
                           .value();
        // Any MENSAJE other than 1 stops the load, and the message includes the returned code.
        if (r[0].toInt() != 1)
            throw ErrorBD(QStringLiteral("La incidencia %1 del empleado %2 del %3 no se aplicó (%4)")
                              .arg(incidencia)
                              .arg(empleado)
                              .arg(f.toString(QStringLiteral("dd/MM/yyyy")))
                              .arg(r[0].toInt()));
        tr.commit();
    }
}

} // namespace

void registraHistoriaDemo(const Conexion& cx, const QDate& hoy)
{
    // The discharge date is 20 days after the first of last month.
    const QDate inicio = inicioDeHistoria(hoy);
    const QDateTime fin = instante(hoy);
    const QDate baja = inicio.addDays(20);

    std::map<int, std::vector<DiaLaborable>> laborables;
    std::set<QDate> festivos;
    {
        Transaccion tr(cx, ModoTransaccion::SoloLectura);
        // Reads the generated working days (TipoDia 1) from the start of the history up to, but
        // not including, midnight of hoy, together with every holiday.
        Consulta q(tr, QStringLiteral("Select ClaveEmpleado, Entrada, EntradaComida, SalidaComida, Salida "
                                      "From Asistencia Where TipoDia = 1 And Entrada >= :Desde And Entrada < :Hasta "
                                      "Order By ClaveEmpleado, Entrada"));
        q.param(QStringLiteral("Desde"), instante(inicio)).param(QStringLiteral("Hasta"), fin).ejecuta();
        while (q.siguiente()) {
            const Fila& f = q.fila();
            laborables[f[0].toInt()].push_back({f[1].toDateTime().date(),
                                                {f[1].toDateTime(), f[2].toDateTime(), f[3].toDateTime(),
                                                 f[4].toDateTime()}});
        }
        for (const Fila& f : Consulta(tr, QStringLiteral("Select Fecha From Festivos")).filas())
            festivos.insert(f[0].toDate());
    }

    // Dates on which someone is away with an incident, or simply missing.
    auto primerosLaborables = [&](int empleado, const QDate& desde, size_t n) {
        std::vector<QDate> r;
        for (const DiaLaborable& d : laborables[empleado])
            if (d.fecha >= desde && r.size() < n)
                r.push_back(d.fecha);
        return r;
    };
    // The offsets count from the 1st: the paid day off is from the 18th, the sick leave from the
    // 22nd and the missed day from the 11th.
    const std::vector<QDate> permiso = primerosLaborables(kConPermiso, inicio.addDays(17), 1);
    const std::vector<QDate> incapacidad = primerosLaborables(kConIncapacidad, inicio.addDays(21), 3);
    const std::vector<QDate> falta = primerosLaborables(kFaltista, inicio.addDays(10), 1);
    // The late week: the first three working days from the second Monday.
    const std::vector<QDate> retardos = primerosLaborables(kRetardos, lunesDesde(inicio.addDays(7)), 3);
    auto contiene = [](const std::vector<QDate>& v, const QDate& d) { return std::find(v.begin(), v.end(), d) != v.end(); };

    std::vector<ChecadaPlaneada> plan;
    for (int clave = 1; clave <= static_cast<int>(std::size(kEmpleados)); ++clave) {
        const Persona& p = kEmpleados[clave - 1];
        std::vector<ChecadaPlaneada> delEmpleado;
        if (p.horario == Horario::Abierto) {
            // Visits clients on weekdays, coming and going at no fixed time.
            for (QDate d = inicio; instante(d) < fin; d = d.addDays(1)) {
                const int i = static_cast<int>(inicio.daysTo(d));
                // Skips weekends, holidays and about one weekday in thirty. Entry falls 10 minutes
                // early to 40 minutes late around 09:00, and exit 30 minutes early to 60 minutes
                // late around the 17:30 end.
                if (d.dayOfWeek() > 5 || festivos.count(d) || dispersion(clave, i, 8, 30) == 0)
                    continue;
                const HorarioDelDia h = horarioDelDia(d, QTime(9, 0), 510, QTime(14, 0), 60);
                const Desvio desvio{minutos(dispersion(clave, i, 2, 51) - 10), 0, 0,
                                    minutos(dispersion(clave, i, 5, 91) - 30)};
                for (const ChecadaPlaneada& c : checadasDelDia(clave, h, desvio, false))
                    delEmpleado.push_back(c);
            }
        } else {
            for (const DiaLaborable& dia : laborables[clave]) {
                const int i = static_cast<int>(inicio.daysTo(dia.fecha));
                // Other employees are late only on some Tuesdays and Thursdays, about one in six
                // of those days.
                const bool tarde = clave == kRetardos ? contiene(retardos, dia.fecha)
                                                      : (dia.fecha.dayOfWeek() == 2 || dia.fecha.dayOfWeek() == 4) &&
                                                            dispersion(clave, i, 9, 6) == 0;
                // Days with an incident, the missed day, days from the discharge on, and about one
                // in 45 other non-late days give no punches.
                const bool ausente = (clave == kConPermiso && contiene(permiso, dia.fecha)) ||
                                     (clave == kConIncapacidad && contiene(incapacidad, dia.fecha)) ||
                                     (clave == kFaltista && contiene(falta, dia.fecha)) ||
                                     (clave == kDadoDeBaja && dia.fecha >= baja) ||
                                     (!tarde && dispersion(clave, i, 10, 45) == 0);
                if (ausente)
                    continue;
                // Uses the calendar's day but free times: entry from 20 minutes early to 40
                // minutes late, and exit from 90 minutes early to 30 minutes late.
                if (p.horario == Horario::ControlDeAsistencia) {
                    // The calendar gives the days; he comes and goes as the work asks.
                    const Desvio desvio{minutos(dispersion(clave, i, 2, 61) - 20), 0, 0,
                                        minutos(dispersion(clave, i, 5, 121) - 90)};
                    for (const ChecadaPlaneada& c : checadasDelDia(clave, dia.horario, desvio, false))
                        delEmpleado.push_back(c);
                    continue;
                }
                for (const ChecadaPlaneada& c : checadasDeUnDia(clave, p, i, dia.horario, tarde, true))
                    delEmpleado.push_back(c);
            }
        }
        // Last night's shift is still at work.
        for (const ChecadaPlaneada& c : delEmpleado)
            if (c.hora < fin)
                plan.push_back(c);
    }
    // Typed in the manual-punch window: origin 1, its terminal number.
    registraChecadas(cx, plan, TransaccionPor::Empleado, 1, -1000);

    // The administrator's side: incidents, a discharge, and what the log kept of it all.
    std::vector<Renglon> bitacora;
    // Each stored punch gets a log row at its own time.
    for (const ChecadaPlaneada& c : plan)
        bitacora.push_back({c.hora, QStringLiteral("Registro Manual de Asistencia. Empleado: %1").arg(c.empleado)});

    struct Aplicacion {
        int empleado;
        std::vector<QDate> fechas;
        int incidencia;
        QString folio, observaciones;
    };
    const Aplicacion aplicaciones[] = {
        {kConPermiso, permiso, kPermiso, QStringLiteral("P-0117"), u8("Trámite familiar, autorizado por su jefe")},
        {kConIncapacidad, incapacidad, kIncapacidad, QStringLiteral("IMSS-2231"),
         u8("Incapacidad por enfermedad general, 3 días")},
    };
    for (const Aplicacion& a : aplicaciones) {
        // Runs after the punches are stored, each date in its own transaction. One log row is
        // added per employee and incident.
        aplicaIncidencia(cx, a.empleado, a.fechas, a.incidencia, a.folio, a.observaciones);
        // One window run for the whole period, on its first morning.
        bitacora.push_back({instante(a.fechas.front(), QTime(10, 0)),
                            QStringLiteral("Aplicar Incidencias. Empleado:%1 Incidencia: %2").arg(a.empleado).arg(a.incidencia)});
    }

    // The discharge, the re-dating of incidents and the log rows commit together.
    Transaccion tr(cx);
    Consulta(tr, QStringLiteral("Update Empleados Set Status = 2, FechaDeFinDeLabores = :Baja Where ClaveEmpleado = :Clave"))
        .param(QStringLiteral("Baja"), instante(baja))
        .param(QStringLiteral("Clave"), kDadoDeBaja)
        .ejecuta();
    bitacora.push_back({instante(baja, QTime(12, 0)), QStringLiteral("Empleados. Modificó: %1").arg(kDadoDeBaja)});

    // The engine stamps incidents with the moment of the call; the demo
    // stamps them with the moment they stand for, so that two companies made
    // for the same day hold the same rows.
    Consulta(tr, QStringLiteral("Update Incidencias I Set FechaAplico = Coalesce((Select Min(A.RegistroEntrada) "
                                "From Asistencia A Where A.ClaveEmpleado = I.ClaveEmpleado And A.StatusEntrada = 'S' "
                                "And A.Entrada >= I.FechaIncidencia And A.Entrada < DateAdd(1 Day To I.FechaIncidencia)), "
                                "DateAdd(10 Hour To Cast(I.FechaIncidencia As TimeStamp)))"))
        .ejecuta();
    // Each log row takes the earliest FechaAplico of the incidents with the same employee,
    // incident and date, so it matches the update above.
    Consulta(tr, QStringLiteral("Update BitacoraIncidencias B Set FechaAplico = (Select Min(I.FechaAplico) From "
                                "Incidencias I Where I.ClaveEmpleado = B.ClaveEmpleado And I.ClaveIncidencia = "
                                "B.ClaveIncidencia And I.FechaIncidencia = B.FechaIncidencia)"))
        .ejecuta();

    // Sorted by time so that Gen_Id numbers the log in time order. The stable sort keeps rows with
    // equal times in the order they were added.
    std::stable_sort(bitacora.begin(), bitacora.end(),
                     [](const Renglon& a, const Renglon& b) { return a.fecha < b.fecha; });
    Consulta log(tr, QStringLiteral("Insert Into Bitacora (NumBitacora, UserName, Fecha, Referencia, Opcion, SubOpcion) "
                                    "Values (Gen_Id(NumBitacora, 1), Substring(Current_User From 1 For 20), :Fecha, "
                                    ":Referencia, 0, 0)"));
    for (const Renglon& r : bitacora)
        log.param(QStringLiteral("Fecha"), r.fecha).param(QStringLiteral("Referencia"), r.referencia).ejecuta();
    tr.commit();
}
