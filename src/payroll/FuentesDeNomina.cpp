/*
 * Connects the payroll imports to their sources and copies rows into the company. ConexionOdbc
 * runs SQL on a named Qt ODBC connection and hands back the whole result as FilasLeidas;
 * TablaParadox reads a Paradox file record by record through pxlib, converting each value to a
 * QVariant. Both are walked as a FuenteDeNomina. ImportaRegistros maps each source row to a
 * RegistroDeImportacion, checks by key whether the company already has it, and updates or inserts
 * it in its own transaction. ImportaDeNomina supplies the fixed mappings of the four payroll
 * tables.
 */
#include "payroll/FuentesDeNomina.h"

#include "db/Consulta.h"
#include "db/ErrorBD.h"
#include "platform/Codificacion.h"

#include <QAtomicInt>
#include <QDateTime>
#include <QFile>
#include <QTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

extern "C" {
#include <paradox.h>
}

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// Wraps a value in braces when it holds ";", "{" or "=" or has blanks at either edge. For example
// "a;b" becomes "{a;b}" and " x" becomes "{ x}", while "abc" stays as it is.
QString valorOdbc(const QString& v)
{
    static const QString especiales = QStringLiteral(";{=");
    const bool llaves = std::any_of(v.begin(), v.end(), [](QChar c) { return especiales.contains(c); }) ||
                        v != v.trimmed();
    return llaves ? u'{' + v + u'}' : v;
}

} // namespace

QString CadenaOdbc(const DatosOdbc& d)
{
    // Parts are written in this order. An empty value still yields its key, so an empty server
    // gives "SERVER=".
    const std::pair<const char*, QString> partes[] = {{"DRIVER", d.driver},
                                                      {"SERVER", d.servidor},
                                                      {"DATABASE", d.baseDeDatos},
                                                      {"UID", d.usuario},
                                                      {"PWD", d.clave}};
    QStringList r;
    for (const auto& [nombre, valor] : partes) {
        // A "}" cannot be escaped inside braces, so the whole string is refused. The check runs
        // part by part and throws at the first offending value.
        if (valor.contains(u'}'))
            throw ErrorBD(kCaracterLlave);
        r << QString::fromLatin1(nombre) + u'=' + valorOdbc(valor);
    }
    // For FreeTDS-style drivers, matched case-insensitively by name, a fixed TDS_Version pair is
    // appended as the last part.
    if (d.driver.contains(QStringLiteral("FreeTDS"), Qt::CaseInsensitive) ||
        d.driver.contains(QStringLiteral("tdsodbc"), Qt::CaseInsensitive))
        r << QStringLiteral("TDS_Version=7.4");
    return r.join(u';');
}

// Values are checked in this order and only the first missing one is reported. Blank-only text
// counts as missing, and the password is never checked.
QString FaltaDatoOdbc(const DatosOdbc& d)
{
    if (d.servidor.trimmed().isEmpty())
        return kFaltaServidor;
    if (d.baseDeDatos.trimmed().isEmpty())
        return kFaltaBaseDeDatos;
    if (d.usuario.trimmed().isEmpty())
        return kFaltaUsuario;
    return {};
}

// actual starts at -1, so the first call moves to row 0; an empty result returns false at once.
bool FilasLeidas::siguiente() { return ++actual < int(filas.size()); }

// The name is upper-cased to match the stored names. The result is null for an unknown field and
// whenever the cursor is before the first or past the last row.
QVariant FilasLeidas::campo(const QString& nombre) const
{
    const int i = nombres.indexOf(nombre.toUpper());
    if (i < 0 || actual < 0 || actual >= int(filas.size()))
        return {};
    return filas[size_t(actual)][size_t(i)];
}

ConexionOdbc::ConexionOdbc()
{
    // Each object gets its own connection name from a process-wide atomic counter, so several
    // windows can hold separate QSqlDatabase connections.
    static QAtomicInt contador;
    nombre_ = QStringLiteral("nomina_odbc_%1").arg(contador.fetchAndAddRelaxed(1));
}

ConexionOdbc::~ConexionOdbc()
{
    cierra();
}

void ConexionOdbc::abre(const QString& cadena)
{
    // Reopening first drops any earlier connection under the same name.
    cierra();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), nombre_);
        db.setDatabaseName(cadena);
        if (!db.open()) {
            const QString error = db.lastError().text();
            // The handle is released before removeDatabase, since Qt expects no live copies when a
            // connection is removed. On success the block's end releases it and the connection
            // stays registered.
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(nombre_);
            // A driver that gives no text still yields a readable message.
            throw ErrorBD(error.isEmpty() ? QStringLiteral("No se pudo conectar") : error);
        }
    }
}

void ConexionOdbc::cierra()
{
    if (!QSqlDatabase::contains(nombre_))
        return;
    {
        // false keeps database() from trying to open the connection. The scope ends the handle
        // before the name is removed.
        QSqlDatabase db = QSqlDatabase::database(nombre_, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(nombre_);
}

bool ConexionOdbc::abierta() const
{
    // contains is tested first, so database() is never asked for an unregistered name.
    return QSqlDatabase::contains(nombre_) && QSqlDatabase::database(nombre_, false).isOpen();
}

std::unique_ptr<FuenteDeNomina> ConexionOdbc::consulta(const QString& sql) const
{
    if (!abierta())
        throw ErrorBD(kSinConexion);
    QSqlQuery q(QSqlDatabase::database(nombre_, false));
    // All rows are copied out in one pass, so forward-only is enough. The query is then done with
    // before the result is returned.
    q.setForwardOnly(true);
    if (!q.exec(sql))
        throw ErrorBD(q.lastError().text());
    auto r = std::make_unique<FilasLeidas>();
    const QSqlRecord registro = q.record();
    // Field names are upper-cased here so FilasLeidas::campo can look them up in any case. A
    // result with no rows still carries its names.
    for (int i = 0; i < registro.count(); ++i)
        r->nombres << registro.fieldName(i).toUpper();
    while (q.next()) {
        std::vector<QVariant> fila;
        for (int i = 0; i < registro.count(); ++i)
            fila.push_back(q.value(i));
        r->filas.push_back(std::move(fila));
    }
    return r;
}

void ConexionOdbc::ejecuta(const QString& sql) const
{
    if (!abierta())
        throw ErrorBD(kSinConexion);
    QSqlQuery q(QSqlDatabase::database(nombre_, false));
    if (!q.exec(sql))
        throw ErrorBD(q.lastError().text());
}

// ---- Paradox ----------------------------------------------------------

namespace {

// pxlib error callback: stores the message in the QString passed as user data.
void errorParadox(pxdoc_t*, int, const char* msg, void* datos)
{
    if (datos)
        *static_cast<QString*>(datos) = QString::fromLocal8Bit(msg);
}

// Shared by every TablaParadox. abre clears it before each open, so the text reported on failure
// belongs to that open.
QString errorDeParadox;

pxdoc_t* doc(void* p)
{
    return static_cast<pxdoc_t*>(p);
}

QDate fechaParadox(long dias)
{
    int a = 0, m = 0, d = 0;
    // The Paradox day count is shifted by a fixed offset before pxlib turns it into year, month
    // and day.
    PX_SdnToGregorian(dias + 1721425, &a, &m, &d);
    return QDate(a, m, d);
}

QVariant valorParadox(const pxval_t* v)
{
    if (!v || v->isnull)
        return {};
    // pxlib hands an empty long, date or counter back as the lowest long
    // instead of flagging it as null.
    if ((v->type == pxfLong || v->type == pxfDate || v->type == pxfAutoInc) && v->value.lval == -2147483647L - 1)
        return {};
    switch (v->type) {
    case pxfAlpha:
        // Text fields are decoded as Windows-1252 and trimmed.
        return deWindows1252(QByteArray(v->value.str.val, v->value.str.len)).trimmed();
    case pxfDate:
        return fechaParadox(v->value.lval);
    case pxfShort:
    case pxfLong:
    case pxfAutoInc:
    case pxfLogical:
        // Short, logical and counter values all come back as qlonglong.
        return qlonglong(v->value.lval);
    case pxfTime:
        return QTime::fromMSecsSinceStartOfDay(int(v->value.lval));
    case pxfTimestamp: {
        // Timestamps are milliseconds. For example dval = 2·86400000 + 3600000 gives dias 2 and ms
        // 3600000, that is 01:00 on day 2, read as UTC.
        const double dias = std::floor(v->value.dval / 86400000.0);
        const int ms = int(v->value.dval - dias * 86400000.0);
        return QDateTime(fechaParadox(long(dias)), QTime::fromMSecsSinceStartOfDay(ms), Qt::UTC);
    }
    case pxfNumber:
    case pxfCurrency:
        return v->value.dval;
    default:
        // BCD values come back as Latin-1 text. Any other type yields null.
        if (v->type == pxfBCD && v->value.str.val)
            return QString::fromLatin1(v->value.str.val);
        return {};
    }
}

} // namespace

TablaParadox::TablaParadox()
{
    // pxlib is booted only for the first object constructed in the process.
    static bool iniciado = false;
    if (!iniciado) {
        PX_boot();
        iniciado = true;
    }
}

TablaParadox::~TablaParadox()
{
    cierra();
}

void TablaParadox::abre(const QString& ruta)
{
    cierra();
    // Cleared so an earlier table's message cannot leak into this open's error.
    errorDeParadox.clear();
    pxdoc_t* p = PX_new3(errorParadox, nullptr, nullptr, nullptr, &errorDeParadox);
    if (!p)
        throw ErrorBD(QStringLiteral("No se pudo abrir la tabla %1").arg(ruta));
    if (PX_open_file(p, QFile::encodeName(ruta).constData()) < 0) {
        // On failure the document is deleted and the object stays closed, since cierra ran first.
        PX_delete(p);
        throw ErrorBD(QStringLiteral("No se pudo abrir la tabla %1: %2").arg(ruta, errorDeParadox));
    }
    doc_ = p;
    ruta_ = ruta;
    const int n = PX_get_num_fields(p);
    pxfield_t* f = PX_get_fields(p);
    for (int i = 0; i < n; ++i)
        campos_ << deWindows1252(QByteArray(f[i].px_fname)).toUpper();
    actual_ = -1;
}

void TablaParadox::cierra()
{
    if (doc_) {
        // Close before delete. Afterwards every member is reset, so abierta is false and registros
        // is 0.
        PX_close(doc(doc_));
        PX_delete(doc(doc_));
    }
    doc_ = nullptr;
    ruta_.clear();
    campos_.clear();
    fila_.clear();
    actual_ = -1;
}

int TablaParadox::registros() const
{
    return doc_ ? PX_get_num_records(doc(doc_)) : 0;
}

bool TablaParadox::siguiente()
{
    // Cleared first, so a call that returns false leaves campo null for every field.
    fila_.clear();
    if (!doc_)
        return false;
    pxdoc_t* p = doc(doc_);
    while (++actual_ < registros()) {
        pxval_t** valores = PX_retrieve_record(p, actual_);
        // Records pxlib cannot retrieve are skipped, not treated as the end.
        if (!valores)
            continue;
        const int n = PX_get_num_fields(p);
        for (int i = 0; i < n; ++i) {
            fila_.push_back(valorParadox(valores[i]));
            // pxlib allocates each value, and the strings of text and BCD values, so all of them
            // are freed with the document's own allocator once converted. fila_ keeps only the
            // converted copies.
            if (valores[i]) {
                if (!valores[i]->isnull && (valores[i]->type == pxfAlpha || valores[i]->type == pxfBCD))
                    p->free(p, valores[i]->value.str.val);
                p->free(p, valores[i]);
            }
        }
        p->free(p, valores);
        return true;
    }
    return false;
}

QVariant TablaParadox::campo(const QString& nombre) const
{
    const int i = campos_.indexOf(nombre.toUpper());
    // Null for an unknown name or when no record has been read.
    return i < 0 || size_t(i) >= fila_.size() ? QVariant() : fila_[size_t(i)];
}

QString FiltroDeArchivoDeTabla(const QString& patron)
{
    return QStringLiteral("%1 (%1)").arg(patron);
}

// ---- imports ----------------------------------------------------------

namespace {

QString texto(const FuenteDeNomina& f, const char* nombre)
{
    // A null field becomes empty text.
    return f.campo(QString::fromLatin1(nombre)).toString().trimmed();
}

int entero(const FuenteDeNomina& f, const char* nombre)
{
    const QVariant v = f.campo(QString::fromLatin1(nombre));
    // Text is trimmed before conversion, so " 12 " gives 12. Text that is not a number, or a null
    // field, gives 0.
    if (v.typeId() == QMetaType::QString)
        return v.toString().trimmed().toInt();
    return v.toInt();
}

Valor fecha(const FuenteDeNomina& f, const char* nombre)
{
    const QVariant v = f.campo(QString::fromLatin1(nombre));
    QDateTime t;
    if (v.typeId() == QMetaType::QDate)
        t = instante(v.toDate());
    else if (v.typeId() == QMetaType::QDateTime)
        t = instante(v.toDateTime().date(), v.toDateTime().time());
    else if (!v.toString().trimmed().isEmpty()) {
        const QString s = v.toString().trimmed();
        // Text is tried first as an ISO date-time in its first 19 characters, such as
        // "yyyy-MM-ddTHH:mm:ss.zzz" cut before the dot. Otherwise its first 10 characters are read
        // as an ISO date.
        const QDateTime d = QDateTime::fromString(s.left(19), Qt::ISODate);
        t = d.isValid() ? instante(d.date(), d.time()) : instante(QDate::fromString(s.left(10), Qt::ISODate));
    }
    // Anything that yields no valid instant, including empty text, gives a null Valor.
    return t.isValid() && t.date().isValid() ? Valor(t) : Valor();
}

using Registro = RegistroDeImportacion;

// Each mapping puts the key column first, because ImportaRegistros binds columnas.front() as the
// key of its existence check.
Registro registro(TipoDeImportacion tipo, const FuenteDeNomina& f)
{
    switch (tipo) {
    case TipoDeImportacion::Empleados: {
        // One phone field fills both the home and work columns. FechaAlta likewise fills both the
        // hire and contract dates.
        const QString telefono = texto(f, "Telefono");
        return {QStringLiteral("Empleados"),
                QStringLiteral("ClaveEmpleado"),
                {{QStringLiteral("ClaveEmpleado"), entero(f, "IdEmpleado")},
                 {QStringLiteral("Referencia"), texto(f, "CodigoEmpleado").left(20)},
                 {QStringLiteral("ClaveDepartamento"), entero(f, "IdDepartamento")},
                 {QStringLiteral("ClavePuesto"), entero(f, "IdPuesto")},
                 {QStringLiteral("RFC"), texto(f, "RFC")},
                 {QStringLiteral("CURP"), texto(f, "CURPI")},
                 {QStringLiteral("SeguroSocial"), texto(f, "NumeroSeguroSocial")},
                 {QStringLiteral("FechaAlta"), fecha(f, "FechaAlta")},
                 {QStringLiteral("FechaDeContratacion"), fecha(f, "FechaAlta")},
                 {QStringLiteral("FechaDeNacimiento"), fecha(f, "FechaNacimiento")},
                 {QStringLiteral("Nombre"), texto(f, "Nombre")},
                 {QStringLiteral("ApellidoPaterno"), texto(f, "ApellidoPaterno")},
                 {QStringLiteral("ApellidoMaterno"), texto(f, "ApellidoMaterno")},
                 {QStringLiteral("Sexo"), texto(f, "Sexo")},
                 {QStringLiteral("Calle"), texto(f, "Direccion")},
                 {QStringLiteral("CP"), texto(f, "CodigoPostal")},
                 {QStringLiteral("TelefonoCasa"), telefono},
                 {QStringLiteral("TelefonoTrabajo"), telefono},
                 {QStringLiteral("Colonia"), QString()},
                 {QStringLiteral("Municipio"), QString()},
                 {QStringLiteral("Localidad"), QString()},
                 {QStringLiteral("EMail"), QString()}}};
    }
    case TipoDeImportacion::Departamentos:
        return {QStringLiteral("Departamentos"),
                QStringLiteral("ClaveDepartamento"),
                {{QStringLiteral("ClaveDepartamento"), entero(f, "IDDepartamento")},
                 {QStringLiteral("DescripcionDepartamento"), texto(f, "Descripcion")},
                 {QStringLiteral("CuentaContable"), texto(f, "CuentaCW")}}};
    case TipoDeImportacion::Puestos:
        return {QStringLiteral("Puestos"),
                QStringLiteral("ClavePuesto"),
                {{QStringLiteral("ClavePuesto"), entero(f, "IDPuesto")},
                 {QStringLiteral("DescripcionPuesto"), texto(f, "Descripcion")}}};
    case TipoDeImportacion::Incidencias: {
        const QString mnemonico = texto(f, "Mnemonico");
        // "D" (any case) marks a day incident: AfectarDia is 1 and EntrarTarde 0, and the reverse
        // for any other type.
        const bool dia = texto(f, "TipoIncidencia").compare(QStringLiteral("D"), Qt::CaseInsensitive) == 0;
        return {QStringLiteral("CatalogoIncidencias"),
                QStringLiteral("ClaveIncidencia"),
                {{QStringLiteral("ClaveIncidencia"), entero(f, "IdTipoIncidencia")},
                 {QStringLiteral("DescripcionIncidencia"), texto(f, "Descripcion")},
                 {QStringLiteral("DescripcionCorta"), mnemonico},
                 {QStringLiteral("Fecha"), QDateTime::currentDateTime()},
                 {QStringLiteral("Sancion"), mnemonico == u"CAST" ? 1 : 0},
                 {QStringLiteral("AfectarDia"), dia ? 1 : 0},
                 {QStringLiteral("ConGoceDeSueldo"), entero(f, "DerechoSueldo") != 0 ? 1 : 0},
                 {QStringLiteral("EntrarTarde"), dia ? 0 : 1},
                 {QStringLiteral("SalirTemprano"), 0}}};
    }
    }
    // Reached only for a value outside the four enumerators.
    return {};
}

} // namespace

ResultadoDeImportacion ImportaDeNomina(const Conexion& cx, TipoDeImportacion tipo, FuenteDeNomina& fuente,
                                       const std::function<bool(const FuenteDeNomina&)>& acepta,
                                       const std::function<void(int)>& avance)
{
    // The one-argument filter is adapted to the two-argument form and ignores existe. An empty
    // filter stays empty, so every row passes.
    return ImportaRegistros(
        cx, fuente, [tipo](const FuenteDeNomina& f) { return registro(tipo, f); },
        acepta ? std::function<bool(const FuenteDeNomina&, bool)>(
                     [&acepta](const FuenteDeNomina& f, bool) { return acepta(f); })
               : std::function<bool(const FuenteDeNomina&, bool)>(),
        avance);
}

QString CampoTexto(const FuenteDeNomina& f, const QString& nombre)
{
    // The helpers take the field name as Latin-1 bytes.
    return texto(f, nombre.toLatin1().constData());
}

int CampoEntero(const FuenteDeNomina& f, const QString& nombre)
{
    return entero(f, nombre.toLatin1().constData());
}

Valor CampoFecha(const FuenteDeNomina& f, const QString& nombre)
{
    return fecha(f, nombre.toLatin1().constData());
}

ResultadoDeImportacion ImportaRegistros(const Conexion& cx, FuenteDeNomina& fuente, const MapeoDeNomina& mapeo,
                                        const std::function<bool(const FuenteDeNomina&, bool existe)>& acepta,
                                        const std::function<void(int)>& avance,
                                        const std::function<void(const RegistroDeImportacion&)>& alInsertar)
{
    ResultadoDeImportacion r;
    int leidos = 0;
    while (fuente.siguiente()) {
        // The count covers every row read, including rows later skipped or failed.
        if (avance)
            avance(++leidos);
        try {
            const Registro reg = mapeo(fuente);
            Transaccion tr(cx);
            bool existe = false;
            {
                // Count(*) tells whether the key is already in the company table, read inside the
                // row's own transaction.
                Consulta q(tr, QStringLiteral("Select Count(*) AS Existe From %1 Where %2=:%2 ").arg(reg.tabla, reg.llave));
                q.param(reg.llave, reg.columnas.front().second);
                if (auto f = q.primera())
                    existe = (*f)[0].toInt() > 0;
            }
            // A rejected row leaves its transaction without commit and is not counted.
            if (acepta && !acepta(fuente, existe))
                continue;
            // A date the payroll table leaves empty keeps the company's.
            QStringList nombres;
            for (const auto& [nombre, valor] : reg.columnas)
                if (!(valor.isNull() && nombre.startsWith(u"Fecha")))
                    nombres << nombre;
            QString sql;
            if (existe) {
                QStringList asignaciones;
                // Update sets every kept column but the first (the key), which instead selects the
                // row.
                for (const QString& n : nombres.mid(1))
                    asignaciones << n + QStringLiteral("=:") + n;
                sql = QStringLiteral("Update %1 Set %2 Where %3=:%3").arg(reg.tabla, asignaciones.join(u','), reg.llave);
            } else {
                // Placeholders are joined with ",:" after a leading ":", so names [A,B] give
                // "Insert Into T (A,B) Values (:A,:B)".
                sql = QStringLiteral("Insert Into %1 (%2) Values (:%3)")
                          .arg(reg.tabla, nombres.join(u','), nombres.join(QStringLiteral(",:")));
            }
            Consulta q(tr, sql);
            // Only the kept columns are bound, matching the placeholders built above.
            for (const auto& [nombre, valor] : reg.columnas)
                if (nombres.contains(nombre))
                    q.param(nombre, valor);
            q.ejecuta();
            tr.commit();
            // Runs after the commit, so if it throws the row stays in the company but is not
            // counted, and the walk stops.
            if (!existe && alInsertar)
                alInsertar(reg);
            ++r.registros;
        } catch (const ErrorBD& e) {
            // The error also stops the walk, so rows committed before it stay.
            r.error = QStringLiteral("Error al actualizar los datos.\r\r") + e.mensaje();
            break;
        }
    }
    return r;
}

QString NombreDeTabla(TipoDeImportacion tipo)
{
    switch (tipo) {
    case TipoDeImportacion::Empleados:
        return QStringLiteral("NOM10001");
    case TipoDeImportacion::Departamentos:
        return QStringLiteral("NOM10003");
    case TipoDeImportacion::Puestos:
        return QStringLiteral("NOM10006");
    case TipoDeImportacion::Incidencias:
        return QStringLiteral("NOM10022");
    }
    return {};
}

QString SentenciaDeTabla(TipoDeImportacion tipo)
{
    // Employees are read only when causabaja is empty. The other tables are read whole.
    if (tipo == TipoDeImportacion::Empleados)
        return QStringLiteral("Select * From NOM10001 Where causabaja = '' ");
    return QStringLiteral("Select * From %1 ").arg(NombreDeTabla(tipo));
}
