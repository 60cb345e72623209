/*
 * Turns attendance query rows into payroll export files: DUROD text, two DIZI fixed-format text
 * variants with a ticket DBF, and an xlsx pre-payroll workbook. RenglonesDeAsistencia maps columns
 * by name into RenglonAsistencia records, and each writer then walks those records in order.
 * Several writers group only adjacent rows with the same ClaveEmpleado (and, for DIZI Almendral,
 * the same entry date). The text writers return bytes that GuardaBytes stores through QSaveFile.
 * The DBF and workbook writers create their files themselves and report failure as a message,
 * where an empty QString means success.
 */
#include "reports/ArchivosDeAsistencia.h"

#include "db/Consulta.h"
#include "platform/ArchivoIni.h"
#include "platform/Codificacion.h"
#include "ui/Conversiones.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <shapefil.h>
#include <xlsxwriter.h>

#include <cstdio>

namespace {

const QString kSeccionClaves = QStringLiteral("Claves");

// Case-insensitive column lookup; it returns -1 when the column is absent.
int posicionDe(const QStringList& campos, const char* nombre)
{
    const QString n = QString::fromLatin1(nombre);
    for (int i = 0; i < campos.size(); ++i)
        if (campos[i].compare(n, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Status texts are compared after trimming, so a padded "S " still counts.
bool presente(const QString& status) { return status.trimmed() == u"S"; }
bool faltante(const QString& status) { return status.trimmed() == u"N"; }

// Whole minutes from b to a; the seconds of the remainder are dropped.
int minutosEntre(const QDateTime& a, const QDateTime& b)
{
    // Integer division truncates toward zero: 125 seconds gives 2, and -125 seconds gives -2.
    return static_cast<int>((a.toSecsSinceEpoch() - b.toSecsSinceEpoch()) / 60);
}

QString fechaDMY(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

} // namespace

std::vector<RenglonAsistencia> RenglonesDeAsistencia(const QStringList& campos,
                                                     const std::vector<std::vector<Valor>>& filas)
{
    // Positions are resolved once from the header, so the query's column order does not matter.
    auto pos = [&](const char* n) { return posicionDe(campos, n); };
    const int pClave = pos("ClaveEmpleado"), pNombre = pos("Nombre"), pStatus = pos("StatusAsistencia"),
              pEntrada = pos("Entrada"), pSalida = pos("Salida"), pRegE = pos("RegistroEntrada"),
              pRegS = pos("RegistroSalida"), pStE = pos("StatusEntrada"), pStS = pos("StatusSalida"),
              pTipoDia = pos("TipoDia"), pInc = pos("ClaveIncidencia"), pDescInc = pos("DescripcionIncidencia"),
              pCorta = pos("DescripcionCorta"), pAfectar = pos("AfectarDia"), pTarde = pos("EntrarTarde"),
              pTemprano = pos("SalirTemprano"), pGoce = pos("ConGoceDeSueldo"), pSancion = pos("Sancion"),
              pMinTrab = pos("MinutosTrabajados"), pMinPor = pos("MinutosPorTrabajar"),
              pExtra = pos("TiempoExtraAutorizado"), pRetardo = pos("RetardoEntrada"),
              pLimite = pos("LimiteParaChecar"), pRef = pos("Referencia"), pSucursal = pos("DescripcionSucursal");
    std::vector<RenglonAsistencia> r;
    r.reserve(filas.size());
    for (const std::vector<Valor>& f : filas) {
        // A position of -1, or one past the end of a short row, yields a default-constructed Valor
        // instead of indexing out of range.
        auto v = [&](int p) -> Valor { return p >= 0 && p < static_cast<int>(f.size()) ? f[static_cast<size_t>(p)] : Valor(); };
        RenglonAsistencia x;
        x.ClaveEmpleado = v(pClave).toInt();
        x.Nombre = v(pNombre).toString();
        x.StatusAsistencia = v(pStatus).toString();
        x.Entrada = v(pEntrada).toDateTime();
        x.Salida = v(pSalida).toDateTime();
        x.RegistroEntrada = v(pRegE).toDateTime();
        x.RegistroSalida = v(pRegS).toDateTime();
        x.StatusEntrada = v(pStE).toString();
        x.StatusSalida = v(pStS).toString();
        x.TipoDia = v(pTipoDia).toInt();
        x.ClaveIncidencia = v(pInc).toInt();
        x.DescripcionIncidencia = v(pDescInc).toString();
        x.DescripcionCorta = v(pCorta).toString();
        x.AfectarDia = v(pAfectar).toInt();
        x.EntrarTarde = v(pTarde).toInt();
        x.SalirTemprano = v(pTemprano).toInt();
        x.ConGoceDeSueldo = v(pGoce).toInt();
        x.Sancion = v(pSancion).toInt();
        x.MinutosTrabajados = v(pMinTrab).toInt();
        x.MinutosPorTrabajar = v(pMinPor).toInt();
        x.TiempoExtraAutorizado = v(pExtra).toInt();
        x.RetardoEntrada = v(pRetardo).toInt();
        x.LimiteParaChecar = v(pLimite).toInt();
        x.Referencia = v(pRef).toString();
        x.DescripcionSucursal = v(pSucursal).toString();
        r.push_back(std::move(x));
    }
    return r;
}

// --- DUROD ------------------------------------------------------------------

ClavesDurod LeeClavesDurod(const QString& rutaIni)
{
    // Each key falls back to its default when the Claves section lacks it. The Sunday premium
    // defaults to 0, which EscribeDurod treats as no Sunday line.
    const ArchivoIni ini(rutaIni);
    ClavesDurod c;
    c.ClaveFalta = ini.leeEntero(kSeccionClaves, QStringLiteral("ClaveFalta"), 1);
    c.ClaveDescansoTrabajado = ini.leeEntero(kSeccionClaves, QStringLiteral("ClaveDescansoTrabajado"), 2);
    c.ClaveFestivoTrabajado = ini.leeEntero(kSeccionClaves, QStringLiteral("ClaveFestivoTrabajado"), 3);
    c.ClaveVacacionesTrabajadas = ini.leeEntero(kSeccionClaves, QStringLiteral("ClaveVacacionesTrabajadas"), 4);
    c.ClavePrimaDominicalDUROD = ini.leeEntero(kSeccionClaves, QStringLiteral("ClavePrimaDominicalDUROD"), 0);
    return c;
}

bool GuardaClavesDurod(const QString& rutaIni, const ClavesDurod& c)
{
    ArchivoIni ini(rutaIni);
    // All five keys are set in memory before a single guarda, whose result is returned.
    ini.escribeEntero(kSeccionClaves, QStringLiteral("ClaveFalta"), c.ClaveFalta);
    ini.escribeEntero(kSeccionClaves, QStringLiteral("ClaveDescansoTrabajado"), c.ClaveDescansoTrabajado);
    ini.escribeEntero(kSeccionClaves, QStringLiteral("ClaveFestivoTrabajado"), c.ClaveFestivoTrabajado);
    ini.escribeEntero(kSeccionClaves, QStringLiteral("ClaveVacacionesTrabajadas"), c.ClaveVacacionesTrabajadas);
    ini.escribeEntero(kSeccionClaves, QStringLiteral("ClavePrimaDominicalDUROD"), c.ClavePrimaDominicalDUROD);
    return ini.guarda();
}

QChar LetraDeNomina(int item)
{
    // Item 2 and any value not listed fall to 'Q'.
    switch (item) {
    case 0: return u'C';
    case 1: return u'S';
    case 3: return u'M';
    default: return u'Q';
    }
}

int DiasCompletos(const QDate& inicio, const QDate& fin)
{
    // From 00:00:00.001 of the start to 23:59:59.999 of the end.
    const qint64 ms = inicio.daysTo(fin) * 86400000LL + 86399998LL;
    // Same start and end give 86399998 ms, so 0 days; ends 13 days apart give
    // 13*86400000+86399998, so 13. A 14-day range therefore yields 13. For a start 7 days after
    // the end, -518400002 truncates to -6 and the absolute value turns it into 6.
    const qint64 dias = ms / 86400000LL;  // toward zero
    return static_cast<int>(dias < 0 ? -dias : dias);
}

QString ValidaPeriodoDurod(QChar tipo, const QDate& inicio, const QDate& fin)
{
    const int dias = DiasCompletos(inicio, fin);
    // C needs a 14-day span and S a 7-day span, counted inclusively, because DiasCompletos gives
    // 13 and 6 for them.
    if (tipo == u'C')
        return dias == 13 ? QString() : kSeleccioneRango14;
    if (tipo == u'S')
        return dias == 6 ? QString() : kSeleccioneRango7;
    // Q checks only day numbers. A start on the 1st must end on the 15th, and a start on the 16th
    // must end on the last day of the start month. The end date's month is not compared.
    if (tipo == u'Q') {
        if (inicio.day() != 1 && inicio.day() != 16)
            return kQuincenaEmpezar + QString::number(inicio.day());
        if (inicio.day() == 1 && fin.day() != 15)
            return kQuincenaTerminar15;
        if (inicio.day() == 16 && fin.day() != inicio.daysInMonth())
            return kQuincenaTerminarDia;
        return {};
    }
    // M requires the 1st through the last day of the start month. Any other tipo passes with an
    // empty message.
    if (tipo == u'M')
        return inicio.day() == 1 && fin.day() == inicio.daysInMonth() ? QString() : kErrorRangoMensual;
    return {};
}

QString NombreDurod(const QDate& fin, const QString& sucursal, QChar tipo)
{
    QString s = sucursal.trimmed();
    // Slashes in the branch name become underscores so it cannot add folders to the path. For
    // example, sucursal " A/B " with tipo 'Q' gives "<yyyyMMdd>_A_B_Q.txt".
    s.replace(u'/', u'_').replace(u'\\', u'_');
    return fin.toString(QStringLiteral("yyyyMMdd")) + u'_' + s + u'_' + tipo + QStringLiteral(".txt");
}

QByteArray EscribeDurod(const std::vector<RenglonAsistencia>& renglones, const QDate& inicio, const QDate& fin,
                        QChar tipo, const ClavesDurod& claves)
{
    QString t;
    // Every line ends in CR LF. The whole text is converted to Windows-1252 at the end, so
    // unmappable characters become '?'.
    auto linea = [&t](const QString& s) { t += s + QStringLiteral("\r\n"); };
    linea(QStringLiteral("CAB|") + fechaDMY(inicio) + u'|' + fechaDMY(fin) + u'|' + tipo + u'|');
    for (const RenglonAsistencia& r : renglones) {
        // A non-blank Referencia identifies the employee; otherwise the numeric ClaveEmpleado is
        // used.
        const QString id = r.Referencia.trimmed().isEmpty() ? QString::number(r.ClaveEmpleado) : r.Referencia.trimmed();
        const QString dia = fechaDMY(r.Entrada.date());
        auto det = [&](int codigo) {
            linea(QStringLiteral("DET|") + id + u'|' + QString::number(codigo) + u'|' + dia + QStringLiteral("|100|"));
        };
        const bool ambas = presente(r.StatusEntrada) && presente(r.StatusSalida);
        // On a working day (TipoDia 1), an incidence is exported unless it is paid with a Sancion
        // below 1. A missing check with no incidence becomes ClaveFalta. The two tests never both
        // fire, since one needs ClaveIncidencia > 0 and the other needs 0.
        if (r.TipoDia == 1 && r.ClaveIncidencia > 0 && !(r.Sancion < 1 && r.ConGoceDeSueldo != 0))
            det(r.ClaveIncidencia);
        if (r.TipoDia == 1 && (faltante(r.StatusEntrada) || faltante(r.StatusSalida)) && r.ClaveIncidencia == 0)
            det(claves.ClaveFalta);
        // For TipoDia 2, 3 and 4, a row with both checks and no incidence earns that day's worked
        // code, and any incidence is exported as is. A row with a missing check and no incidence
        // writes nothing.
        auto diaVario = [&](int tipoDia, int codigoTrabajado) {
            if (r.TipoDia != tipoDia)
                return;
            if (r.ClaveIncidencia < 1 && ambas)
                det(codigoTrabajado);
            else if (r.ClaveIncidencia >= 1)
                det(r.ClaveIncidencia);
        };
        diaVario(2, claves.ClaveDescansoTrabajado);
        diaVario(3, claves.ClaveVacacionesTrabajadas);
        diaVario(4, claves.ClaveFestivoTrabajado);
        // This test ignores TipoDia, so a worked Sunday rest day can produce both a worked-rest
        // line and a Sunday premium line.
        if (r.Entrada.date().dayOfWeek() == Qt::Sunday && claves.ClavePrimaDominicalDUROD > 0 && ambas)
            det(claves.ClavePrimaDominicalDUROD);
    }
    linea(QStringLiteral("#EOF"));
    return aWindows1252(t);
}

// --- DIZI -------------------------------------------------------------------

namespace {

QByteArray conFormato(const char* formato, int empleado, const QDate& dia, int concepto, int cantidad)
{
    // formato must take an int, a C string, then two ints. snprintf truncates anything longer than
    // the 96-byte buffer, and CR LF is appended afterwards.
    char buf[96];
    const QByteArray d = dia.toString(QStringLiteral("yyyyMMdd")).toLatin1();
    std::snprintf(buf, sizeof buf, formato, empleado, d.constData(), concepto, cantidad);
    return QByteArray(buf) + "\r\n";
}

// "0000." followed by the minutes, at least two digits.
QByteArray LineaDiziMinutos(int empleado, const QDate& dia, int concepto, int minutos)
{
    // Example: employee 42, concept 148 and 5 minutes give "000000042 <yyyyMMdd>000000148"
    // followed by "0000.05"; 125 minutes give "0000.125".
    return conFormato("%0.9d %s000000%0.3d0000.%0.2d", empleado, dia, concepto, minutos);
}

bool esStatus(const RenglonAsistencia& r, const char* texto)
{
    return r.StatusAsistencia.trimmed() == QString::fromUtf8(texto);
}

} // namespace

QByteArray LineaDizi(int empleado, const QDate& dia, int concepto, int cantidad)
{
    // Same layout with the quantity as seven zero-padded digits, so 8 becomes "0000008".
    return conFormato("%0.9d %s000000%0.3d%0.7d", empleado, dia, concepto, cantidad);
}

QByteArray EscribeDiziAlmendral(const std::vector<RenglonAsistencia>& renglones)
{
    QByteArray t;
    // Exports one row on its own, in this order: missing hours, authorized overtime in whole
    // hours, an absence without incidence as 8, and incidence 109 as 8.
    auto unRenglon = [&t](const RenglonAsistencia& r) {
        const QDate dia = r.Entrada.date();
        const int porTrabajar = r.MinutosPorTrabajar / 60;
        // Both sides are truncated to whole hours before comparing. 479 minutes worked against 480
        // due gives 7 < 8 and writes the line, while 510 against 510 compares 8 with 8 and writes
        // nothing.
        if (esStatus(r, "Asistencia") && r.MinutosTrabajados / 60 < porTrabajar)
            t += LineaDizi(r.ClaveEmpleado, dia, 120, porTrabajar);
        if (r.TiempoExtraAutorizado > 0)
            t += LineaDizi(r.ClaveEmpleado, dia, 11, r.TiempoExtraAutorizado / 60);
        if (esStatus(r, "Falta") && r.ClaveIncidencia == 0)
            t += LineaDizi(r.ClaveEmpleado, dia, 108, 8);
        if (r.ClaveIncidencia == 109)
            t += LineaDizi(r.ClaveEmpleado, dia, 109, 8);
    };
    size_t i = 0;
    // Adjacent rows with the same employee and entry date form a run. A run of exactly two is
    // exported as one split day; runs of one, or of three or more, are exported row by row.
    while (i < renglones.size()) {
        size_t j = i + 1;
        while (j < renglones.size() && renglones[j].ClaveEmpleado == renglones[i].ClaveEmpleado &&
               renglones[j].Entrada.date() == renglones[i].Entrada.date())
            ++j;
        if (j - i == 2) {
            const RenglonAsistencia& a = renglones[i];
            const RenglonAsistencia& b = renglones[i + 1];
            const QDate dia = a.Entrada.date();
            const int clave = a.ClaveEmpleado;
            // In a pair, concept 120 is written only when one row is "Asistencia" and the other
            // "Falta". It uses the attending row's MinutosPorTrabajar in whole hours.
            if (esStatus(a, "Asistencia") && esStatus(b, "Falta"))
                t += LineaDizi(clave, dia, 120, a.MinutosPorTrabajar / 60);
            else if (esStatus(b, "Asistencia") && esStatus(a, "Falta"))
                t += LineaDizi(clave, dia, 120, b.MinutosPorTrabajar / 60);
            // The pair's overtime is summed before truncating, so 40 + 30 minutes gives 1 hour,
            // where separate rows would give 0 each.
            const int extra = a.TiempoExtraAutorizado + b.TiempoExtraAutorizado;
            if (extra > 0)
                t += LineaDizi(clave, dia, 11, extra / 60);
            // An absence line is written once, and only when both rows are absences without
            // incidence. A 109 line is written once if either row has it.
            if (esStatus(a, "Falta") && esStatus(b, "Falta") && a.ClaveIncidencia == 0 && b.ClaveIncidencia == 0)
                t += LineaDizi(clave, dia, 108, 8);
            if (a.ClaveIncidencia == 109 || b.ClaveIncidencia == 109)
                t += LineaDizi(clave, dia, 109, 8);
        } else {
            for (size_t k = i; k < j; ++k)
                unRenglon(renglones[k]);
        }
        i = j;
    }
    return t;
}

QByteArray EscribeDiziRenva(const std::vector<RenglonAsistencia>& renglones)
{
    QByteArray t;
    // actual and cuenta109 carry state across rows. cuenta109 counts the current employee's rows
    // with incidence 109 and is written as a single 109 line by cierra.
    int actual = 0;
    int cuenta109 = 0;
    bool hayActual = false;
    auto cierra = [&](const QDate& dia) {
        if (hayActual && cuenta109 > 0)
            t += LineaDizi(actual, dia, 109, cuenta109);
        cuenta109 = 0;
    };
    for (const RenglonAsistencia& r : renglones) {
        // A change of ClaveEmpleado flushes the previous employee's 109 count before this row is
        // counted.
        if (hayActual && r.ClaveEmpleado != actual)
            cierra(r.Entrada.date());
        actual = r.ClaveEmpleado;
        hayActual = true;
        const QDate dia = r.Entrada.date();
        // A late entry within LimiteParaChecar and without incidence exports its delay in minutes
        // under concept 148.
        if (esStatus(r, "Asistencia con Retardo") && r.RetardoEntrada <= r.LimiteParaChecar && r.ClaveIncidencia == 0)
            t += LineaDiziMinutos(r.ClaveEmpleado, dia, 148, r.RetardoEntrada);
        // On a working day, an entry check at or after the scheduled entry plus LimiteParaChecar
        // minutes exports the whole delay from the scheduled time. With entry 09:00, limit 10 and
        // check 09:12, the line carries 12 minutes.
        if (r.TipoDia == 1 && presente(r.StatusEntrada) &&
            r.RegistroEntrada >= r.Entrada.addSecs(qint64(r.LimiteParaChecar) * 60))
            t += LineaDiziMinutos(r.ClaveEmpleado, dia, 120, minutosEntre(r.RegistroEntrada, r.Entrada));
        // An exit check before the scheduled exit exports the minutes left early under concept
        // 149.
        if (r.TipoDia == 1 && presente(r.StatusSalida) && r.Salida > r.RegistroSalida)
            t += LineaDiziMinutos(r.ClaveEmpleado, dia, 149, minutosEntre(r.Salida, r.RegistroSalida));
        // Only overtime of 30 minutes or more is exported. A remainder under 30 drops to whole
        // hours: 80 minutes gives "0000001". A remainder of 30 or more writes the hours plus
        // ".30": 95 minutes gives "0001.30".
        if (r.TiempoExtraAutorizado > 29) {
            const int horas = r.TiempoExtraAutorizado / 60;
            if (r.TiempoExtraAutorizado % 60 < 30)
                t += LineaDizi(r.ClaveEmpleado, dia, 11, horas);
            else
                t += conFormato("%0.9d %s000000%0.3d%0.4d.30", r.ClaveEmpleado, dia, 11, horas);
        }
        if (esStatus(r, "Falta") && r.ClaveIncidencia == 0)
            t += LineaDizi(r.ClaveEmpleado, dia, 108, 8);
        if (r.ClaveIncidencia == 109)
            ++cuenta109;
    }
    // Flushes the last employee's count; with no rows nothing is written.
    if (!renglones.empty())
        cierra(renglones.back().Entrada.date());
    return t;
}

std::vector<std::pair<int, int>> TicketsDelPeriodo(const Conexion& cx, const QDate& inicio, const QDate& fin)
{
    // Counts tickets per employee over the whole period in read-only mode. The range runs from
    // 00:00:00.001 of the start to 23:59:59.999 of the end.
    Transaccion tr(cx, ModoTransaccion::SoloLectura);
    Consulta q(tr, QStringLiteral("Select ClaveEmpleado, Count(*) As NumTickets From Tickets Where  "
                                  "FechaEmisionTicket Between :FechaINI and :FechaFIN Group By ClaveEmpleado "
                                  "Order By ClaveEmpleado"));
    q.param(QStringLiteral("FechaINI"), instante(inicio, QTime(0, 0, 0, 1)));
    q.param(QStringLiteral("FechaFIN"), instante(fin, QTime(23, 59, 59, 999)));
    std::vector<std::pair<int, int>> r;
    for (const Fila& f : q.filas())
        r.emplace_back(f[0].toInt(), f[1].toInt());
    return r;
}

QString RutaDbfDeDizi(const QString& rutaTxt)
{
    const QFileInfo fi(rutaTxt);
    // The DBF sits beside the text file and keeps all but the last suffix, so "a.b.txt" becomes
    // "a.b.dbf".
    return fi.dir().filePath(fi.completeBaseName() + QStringLiteral(".dbf"));
}

QString EscribeDbfDeTickets(const QString& rutaDbf, const std::vector<std::pair<int, int>>& tickets)
{
    // Any existing file is removed first. Each ticket count then becomes one record with the
    // employee, the fixed concept 180 and the count.
    QFile::remove(rutaDbf);
    DBFHandle h = DBFCreate(QFile::encodeName(rutaDbf).constData());
    if (!h)
        return QStringLiteral("No se pudo crear el archivo %1").arg(rutaDbf);
    bool ok = DBFAddField(h, "CODIGO", FTInteger, 10, 0) >= 0 && DBFAddField(h, "CONCEPTO", FTInteger, 10, 0) >= 0 &&
              DBFAddField(h, "IMPORTE", FTInteger, 10, 0) >= 0;
    int registro = 0;
    for (const auto& [empleado, cuenta] : tickets) {
        // After the first failed field or write the loop stops, and the handle is closed before
        // the partial file is deleted.
        if (!ok)
            break;
        ok = DBFWriteIntegerAttribute(h, registro, 0, empleado) && DBFWriteIntegerAttribute(h, registro, 1, 180) &&
             DBFWriteIntegerAttribute(h, registro, 2, cuenta);
        ++registro;
    }
    DBFClose(h);
    if (!ok) {
        QFile::remove(rutaDbf);
        return QStringLiteral("No se pudo escribir el archivo %1").arg(rutaDbf);
    }
    return {};
}

// --- Pre-payroll workbook ---------------------------------------------------

QString ValidaPrenomina(const std::vector<RenglonAsistencia>& renglones, const QDate& inicio, const QDate& fin)
{
    // An empty input is rejected before the range is checked, and no workbook is started.
    if (renglones.empty())
        return kNoHayRegistros;
    // fin < inicio is tested separately because DiasCompletos returns an absolute value. An end 7
    // days before the start also gives 6.
    if (DiasCompletos(inicio, fin) != 6 || fin < inicio)
        return kSeleccioneRango7;
    return {};
}

namespace {

QString fechaConMes(const QDate& d)
{
    // Example: the 5th of March is written "05/mar/" followed by the year.
    static const char* const meses[] = {"ene", "feb", "mar", "abr", "may", "jun",
                                        "jul", "ago", "sep", "oct", "nov", "dic"};
    return QStringLiteral("%1/%2/%3")
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(QString::fromLatin1(meses[d.month() - 1]))
        .arg(d.year());
}

// Excel column letters of a zero-based column.
QString letraDeColumna(int c)
{
    QString s;
    // Bijective base 26: column 0 gives "A", 25 gives "Z", 26 gives "AA", and 23 (colX) gives "X".
    ++c;
    while (c > 0) {
        const int r = (c - 1) % 26;
        s.prepend(QChar(u'A' + r));
        c = (c - 1) / 26;
    }
    return s;
}

struct Totales {
    int minutos = 0, trabajados = 0, descansosTrabajados = 0, descansos = 0, faltas = 0, vacaciones = 0;
};

} // namespace

QString EscribePrenomina(const QString& ruta, const std::vector<RenglonAsistencia>& renglones, const QDate& inicio,
                         const QDate& fin, const QString& sucursal)
{
    // A validation failure returns its message without creating the file.
    const QString problema = ValidaPrenomina(renglones, inicio, fin);
    if (!problema.isEmpty())
        return problema;
    const QByteArray nombreArchivo = QFile::encodeName(ruta);
    lxw_workbook* wb = workbook_new(nombreArchivo.constData());
    if (!wb)
        return QStringLiteral("No se pudo crear el archivo %1").arg(ruta);
    const QByteArray hoja = kHojaPrenomina.toUtf8();
    lxw_worksheet* ws = workbook_add_worksheet(wb, hoja.constData());
    auto u8 = [](const QString& s) { return s.toUtf8(); };

    // Each call adds a new format owned by the workbook, which is freed with it by workbook_close.
    auto formato = [&](const char* fuente, int tamano, bool negrita, bool centrado, bool borde) {
        lxw_format* f = workbook_add_format(wb);
        format_set_font_name(f, fuente);
        format_set_font_size(f, tamano);
        if (negrita)
            format_set_bold(f);
        if (centrado) {
            format_set_align(f, LXW_ALIGN_CENTER);
            format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
        }
        if (borde)
            format_set_border(f, LXW_BORDER_THIN);
        return f;
    };
    lxw_format* fTitulo = formato("Arial", 14, true, true, false);
    lxw_format* fPeriodo = formato("Arial", 13, true, true, false);
    auto encabezado = [&](int tamano, bool negrita) {
        lxw_format* f = formato("Arial", tamano, negrita, true, true);
        format_set_bg_color(f, 0xA6CAF0);  // the BGR colour 15780518
        format_set_text_wrap(f);
        return f;
    };
    lxw_format* fNombre = encabezado(12, true);
    lxw_format* fDia = encabezado(10, true);
    lxw_format* fSub = encabezado(10, false);
    lxw_format* fTotal = encabezado(10, true);
    lxw_format* fDato = formato("Calibri", 8, false, false, true);
    lxw_format* fDatoC = formato("Calibri", 8, false, true, true);
    lxw_format* fEtiqueta = formato("Calibri", 8, true, false, false);
    format_set_align(fEtiqueta, LXW_ALIGN_RIGHT);
    lxw_format* fPorcentaje = formato("Calibri", 8, false, true, true);
    format_set_num_format(fPorcentaje, "0%");
    lxw_format* fDecimal = formato("Calibri", 8, false, true, true);
    format_set_num_format(fDecimal, "0.00");
    lxw_format* fEditable = formato("Calibri", 8, true, true, true);
    format_set_unlocked(fEditable);

    // Columns A and B hold key and name. Each of the seven days takes three columns starting at 2
    // + d*3, so the days end at column W, and the six totals fill X through AC, the 28 used by the
    // title merges.
    const int colX = 23;  // X
    worksheet_set_row(ws, 0, 26, nullptr);
    worksheet_set_row(ws, 1, 26, nullptr);
    worksheet_merge_range(ws, 0, 0, 0, 28, u8(QStringLiteral("Reporte de Prenómina ") + sucursal).constData(), fTitulo);
    worksheet_merge_range(ws, 1, 0, 1, 28,
                          u8(QStringLiteral("Del ") + fechaConMes(inicio) + QStringLiteral(" al ") + fechaConMes(fin))
                              .constData(),
                          fPeriodo);
    worksheet_set_column(ws, 1, 1, 28, nullptr);
    worksheet_set_column(ws, colX, colX + 5, 12, nullptr);
    worksheet_merge_range(ws, 2, 0, 3, 0, "", fNombre);
    worksheet_merge_range(ws, 2, 1, 3, 1, "Nombre", fNombre);
    // The day headers come from inicio alone; ValidaPrenomina has already required a seven-day
    // range.
    for (int d = 0; d < 7; ++d) {
        const QDate dia = inicio.addDays(d);
        const int c = 2 + d * 3;
        worksheet_merge_range(ws, 2, c, 2, c + 2,
                              u8(NombreDelDia(dia.dayOfWeek()) + u' ' + QString::number(dia.day())).constData(), fDia);
        worksheet_write_string(ws, 3, c, "Entrada", fSub);
        worksheet_write_string(ws, 3, c + 1, "Salida", fSub);
        worksheet_write_string(ws, 3, c + 2, "Horas", fSub);
    }
    const char* const titulos[] = {"T. Horas", "Días Trab.", "Desc. Trab.", "Desc.", "Falt.", "Vac."};
    for (int k = 0; k < 6; ++k)
        worksheet_merge_range(ws, 2, colX + k, 3, colX + k, titulos[k], fTotal);

    const int primera = 4;
    // fila starts one above the first data row and advances as each employee starts, so after the
    // loop it holds the last employee's row.
    int fila = primera - 1;
    Totales emp, todos;
    auto escribeTotales = [&]() {
        worksheet_write_string(ws, fila, colX, u8(MinutosAHora(emp.minutos)).constData(), fDatoC);
        const int v[] = {emp.trabajados, emp.descansosTrabajados, emp.descansos, emp.faltas, emp.vacaciones};
        for (int k = 0; k < 5; ++k)
            worksheet_write_number(ws, fila, colX + 1 + k, v[k], fDatoC);
        todos.minutos += emp.minutos;
        todos.trabajados += emp.trabajados;
        todos.descansosTrabajados += emp.descansosTrabajados;
        todos.descansos += emp.descansos;
        todos.faltas += emp.faltas;
        todos.vacaciones += emp.vacaciones;
        emp = Totales();
    };
    bool hay = false;
    int actual = 0;
    for (const RenglonAsistencia& r : renglones) {
        // Grouping is by adjacency, so a ClaveEmpleado that appears again later starts another
        // sheet row.
        if (!hay || r.ClaveEmpleado != actual) {
            if (hay)
                escribeTotales();
            ++fila;
            actual = r.ClaveEmpleado;
            hay = true;
            worksheet_write_number(ws, fila, 0, r.ClaveEmpleado, fDato);
            worksheet_write_string(ws, fila, 1, u8(r.Nombre.trimmed()).constData(), fDato);
            // Pre-fills the day cells with bordered blanks so that days without a row still show
            // the grid.
            for (int c = 2; c < colX; ++c)
                worksheet_write_blank(ws, fila, c, fDato);
        }
        const qint64 desfase = inicio.daysTo(r.Entrada.date());
        // Rows dated outside the seven days still open an employee row but are otherwise skipped.
        if (desfase < 0 || desfase > 6)
            continue;
        const int c = 2 + static_cast<int>(desfase) * 3;
        auto texto = [&](const QString& s) { worksheet_merge_range(ws, fila, c, fila, c + 1, u8(s).constData(), fDato); };
        auto horas = [&](int minutos) { worksheet_write_string(ws, fila, c + 2, u8(MinutosAHora(minutos)).constData(), fDatoC); };
        auto trabajado = [&]() {
            horas(r.MinutosTrabajados);
            emp.minutos += r.MinutosTrabajados;
            ++emp.trabajados;
        };
        // Any entry status other than "S" counts as missing here, unlike the "N" test used by the
        // DUROD export.
        const bool e = presente(r.StatusEntrada), s = presente(r.StatusSalida);
        const bool eN = !e, sN = !s;
        const int inc = r.ClaveIncidencia;
        const QString incidencia = QString::number(inc) + u' ' + r.DescripcionIncidencia.trimmed();
        const QString corta = r.DescripcionCorta.trimmed();
        // Pay counts only with ConGoceDeSueldo set and a Sancion other than exactly 1.
        const bool conGoce = r.ConGoceDeSueldo != 0 && r.Sancion != 1;
        // Incidence 4 is tested before the day type, so it counts as vacation on any kind of day.
        if (inc == 4) {
            if (e && s) {
                texto(QStringLiteral("Vacaciones trabajadas"));
                horas(r.MinutosTrabajados);
            } else {
                texto(incidencia);
                worksheet_write_number(ws, fila, c + 2, 0, fDatoC);
            }
            ++emp.vacaciones;
        } else if (r.TipoDia == 1) {
            if (e && s) {
                worksheet_write_string(ws, fila, c, u8(r.RegistroEntrada.toString(QStringLiteral("HH:mm"))).constData(), fDatoC);
                worksheet_write_string(ws, fila, c + 1, u8(r.RegistroSalida.toString(QStringLiteral("HH:mm"))).constData(), fDatoC);
                trabajado();
            } else if (inc == 0) {
                texto(QStringLiteral("Falta injustificada"));
                ++emp.faltas;
            } else if (conGoce && r.AfectarDia == 0 && eN && sN) {
                texto(QStringLiteral("Falta mal justificada (") + corta + u')');
                ++emp.faltas;
            } else if (conGoce && r.AfectarDia == 1) {
                texto(QStringLiteral("Falta justificada (") + corta + u')');
                trabajado();
            } else if (conGoce && r.EntrarTarde == 1) {
                if (eN && s) {
                    texto(corta);
                    trabajado();
                } else if (e && sN) {
                    texto(QStringLiteral("Falta mal justificada (") + corta + u')');
                    ++emp.faltas;
                }
            } else if (conGoce && r.SalirTemprano == 1) {
                if (e && sN) {
                    texto(corta);
                    trabajado();
                } else if (eN && s) {
                    texto(QStringLiteral("Falta mal justificada (") + corta + u')');
                    ++emp.faltas;
                }
            } else if (!conGoce) {
                texto(incidencia);
                ++emp.faltas;
            }
        } else if (r.TipoDia == 2) {
            // On a rest day, an incidence without checks is shown without counting, and both
            // checks count as a worked rest. No incidence with a missing check counts as a rest.
            if (inc != 0 && eN && sN) {
                texto(incidencia);
            } else if (e && s) {
                texto(QStringLiteral("Descanso trabajado"));
                horas(r.MinutosTrabajados);
                ++emp.descansosTrabajados;
            } else if (inc == 0) {
                texto(QStringLiteral("Descanso"));
                ++emp.descansos;
            }
        } else if (r.TipoDia == 3) {
            if (inc != 0 && eN && sN) {
                texto(incidencia);
            } else if (e && s) {
                texto(QStringLiteral("Vacaciones trabajadas"));
                horas(r.MinutosTrabajados);
            }
        } else if (r.TipoDia == 4) {
            if (e && s) {
                texto(QStringLiteral("Festivo trabajado"));
                horas(r.MinutosTrabajados);
            }
        }
    }
    // Closes the last employee; the input is non-empty after validation, so such a row exists.
    escribeTotales();
    const int ultima = fila;

    // Totals of every employee, named for the formulas below.
    const int filaTotales = ultima + 1;
    worksheet_write_string(ws, filaTotales, colX, u8(MinutosAHora(todos.minutos)).constData(), fTotal);
    const int sumas[] = {todos.trabajados, todos.descansosTrabajados, todos.descansos, todos.faltas, todos.vacaciones};
    for (int k = 0; k < 5; ++k)
        worksheet_write_number(ws, filaTotales, colX + 1 + k, sumas[k], fTotal);
    const char* const nombres[] = {"TotalHorasTrabajadas", "TotalDiasTrabajados", "TotalDescansosTrabajados",
                                   "TotalDescansos", "TotalFaltas", "TotalVacaciones"};
    // Defined names point at absolute cells such as "='<sheet>'!$X$n". Here n is filaTotales + 1,
    // because Excel rows start at 1, and the quotes allow a sheet name with spaces.
    const QString prefijo = QStringLiteral("='") + kHojaPrenomina + QStringLiteral("'!$");
    for (int k = 0; k < 6; ++k)
        workbook_define_name(wb, nombres[k],
                             u8(prefijo + letraDeColumna(colX + k) + QStringLiteral("$") + QString::number(filaTotales + 1))
                                 .constData());
    const int colS = 18;
    const int filaEmpleados = filaTotales + 1;
    worksheet_write_string(ws, filaEmpleados, colS - 1, "Total de Empleados:", fEtiqueta);
    // The formula counts the data rows from primera+1 to ultima+1 in Excel numbering. The count
    // computed here is stored as its cached result.
    worksheet_write_formula_num(ws, filaEmpleados, colS,
                                u8(QStringLiteral("=ROWS(A%1:A%2)").arg(primera + 1).arg(ultima + 1)).constData(), fDatoC,
                                ultima - primera + 1);
    workbook_define_name(wb, "TotalDeEmpleados",
                         u8(prefijo + QStringLiteral("S$") + QString::number(filaEmpleados + 1)).constData());
    const int filaDias = filaEmpleados + 1;
    worksheet_write_string(ws, filaDias, colS - 1, "Días por Semana:", fEtiqueta);
    // Days per week is an unlocked cell holding 6, and the report formulas read it through the
    // DiasPorSemana name.
    worksheet_write_number(ws, filaDias, colS, 6, fEditable);
    workbook_define_name(wb, "DiasPorSemana", u8(prefijo + QStringLiteral("S$") + QString::number(filaDias + 1)).constData());
    const int filaInforme = filaDias + 1;
    worksheet_write_string(ws, filaInforme, colS - 1, "INFORME EN DÍAS:", fEtiqueta);
    // The first formula embeds total hours computed here, truncated to whole hours.
    // TotalHorasTrabajadas holds text from MinutosAHora, which these formulas cannot divide.
    const QString formulas[] = {
        QStringLiteral("=(%1/TotalDeEmpleados)/DiasPorSemana").arg(todos.minutos / 60),
        QStringLiteral("=TotalDiasTrabajados/(TotalDeEmpleados * DiasPorSemana)"),
        QStringLiteral("=TotalDescansosTrabajados/TotalDeEmpleados"),
        QStringLiteral("=TotalDescansos/TotalDeEmpleados"),
        QStringLiteral("=TotalFaltas/(TotalDeEmpleados * DiasPorSemana)"),
        QStringLiteral("=TotalVacaciones/(TotalDeEmpleados * DiasPorSemana)"),
    };
    // Ratios against employee-days use the percent format; per-employee averages use two decimals.
    const bool razon[] = {false, true, false, false, true, true};
    for (int k = 0; k < 6; ++k)
        worksheet_write_formula(ws, filaInforme, colX + k, u8(formulas[k]).constData(), razon[k] ? fPorcentaje : fDecimal);

    // workbook_close writes the file and frees the workbook. On failure the partial file is
    // removed and the library's message is returned.
    const lxw_error e = workbook_close(wb);
    if (e != LXW_NO_ERROR) {
        QFile::remove(ruta);
        return QStringLiteral("Error: ") + QString::fromUtf8(lxw_strerror(e));
    }
    return {};
}

QString GuardaBytes(const QString& ruta, const QByteArray& bytes)
{
    // QSaveFile replaces ruta only on commit, so a failed write leaves any previous file as it
    // was. The error text is returned, and it is empty on success.
    QSaveFile f(ruta);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        return f.errorString();
    return {};
}
