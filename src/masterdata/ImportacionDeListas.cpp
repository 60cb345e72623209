/*
 * Turns grid rows of pasted employee or catalogue lists into database inserts or updates, and
 * refreshes the punch server's users from the employees with Status 0. Free helpers shape the grid
 * data as vectors of RenglonDeLista. TImportadorDeListas then walks the rows: tablaDe picks the
 * table and columns, existeClave and ultimaClave decide between Update and Insert and pick the
 * key, and each row runs in its own committed transaction. Both public runs check conDerechos
 * first. A row's ErrorBD or ErrorDeRenglon stops the run and is reported through
 * ResultadoDeImportacion.
 */
#include "masterdata/ImportacionDeListas.h"

#include "db/Consulta.h"
#include "db/ErrorBD.h"
#include "ui/ContextoDeVentana.h"
#include "ui/Conversiones.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

namespace {

// Where a catalogue list goes: column 2 into `larga`, column 3 into `corta`.
struct TablaDeLista {
    // Table name; this and the three column names below are spliced straight into SQL text, so
    // each must be a plain identifier.
    const char* tabla;
    const char* clave;
    const char* larga;
    const char* corta;
};

// The switch falls through to the employee mapping, so Empleados and any value outside the listed
// cases both get it.
TablaDeLista tablaDe(ListaDeImportacion lista)
{
    switch (lista) {
    case ListaDeImportacion::Departamentos:
        return {"Departamentos", "ClaveDepartamento", "DescripcionDepartamento", "DescripcionDepartamentoCorta"};
    case ListaDeImportacion::Puestos:
        return {"Puestos", "ClavePuesto", "DescripcionPuesto", "DescripcionPuestoCorta"};
    case ListaDeImportacion::Proyectos:
        return {"Proyectos", "ClaveProyecto", "DescripcionProyecto", "DescripcionProyectoCorta"};
    case ListaDeImportacion::Supervisores:
        return {"Supervisores", "ClaveSupervisor", "Nombre", "NombreCorto"};
    case ListaDeImportacion::Empleados:
        break;
    }
    // Employees are matched by RFC (short) and CURP (long).
    return {"Empleados", "ClaveEmpleado", "CURP", "RFC"};
}

// Entry i is the title of grid column i + 1, in the same order as ColumnaDeEmpleado.
const QStringList kTitulosDeEmpleados = {
    QStringLiteral("ClaveEmpleado"),     QStringLiteral("RFC"),
    QStringLiteral("CURP"),              QStringLiteral("Nombre"),
    QStringLiteral("ApellidoPaterno"),   QStringLiteral("ApellidoMaterno"),
    QStringLiteral("ClaveDepartamento"), QStringLiteral("ClavePuesto"),
    QStringLiteral("ClaveCalendario"),   QStringLiteral("Calle"),
    QStringLiteral("Colonia"),           QStringLiteral("Municipio"),
    QStringLiteral("TelefonoCasa"),      QStringLiteral("EMail"),
    QStringLiteral("FechaDeContratacion"), QStringLiteral("FechaDeNacimiento"),
    QStringLiteral("Sexo"),              QStringLiteral("ClaveProyecto"),
    QStringLiteral("Salario"),           QStringLiteral("Referencia"),
    QStringLiteral("Seguro Social"),     QString::fromUtf8("Relación"),
};

// Employee grid columns (1-based, as the person sees them).
enum ColumnaDeEmpleado {
    // Numbered from 1 so that celda and ponCelda subtract 1; cRelacion is 22, the number of
    // entries in kTitulosDeEmpleados.
    cClave = 1, cRFC, cCURP, cNombre, cPaterno, cMaterno, cDepartamento, cPuesto, cCalendario, cCalle, cColonia,
    cMunicipio, cTelefono, cEMail, cContratacion, cNacimiento, cSexo, cProyecto, cSalario, cReferencia, cSeguro,
    cRelacion
};

// QStringList::value gives an empty string past the row's end, so a column a short row lacks reads
// as blank.
QString celda(const RenglonDeLista& r, int columna)
{
    return r.value(columna - 1);
}

// Pads the row with empty cells before writing; e.g. a 2-cell row written at column 5 grows to 5
// cells.
void ponCelda(RenglonDeLista& r, int columna, const QString& texto)
{
    while (r.size() < columna)
        r << QString();
    r[columna - 1] = texto;
}

// The integer of a cell; 0 when it is not one.
int enteroDe(const QString& texto)
{
    bool ok = false;
    // Blanks around the number are ignored; "12a", empty text or a value beyond int all give 0,
    // which callers take as "no key".
    const int n = texto.trimmed().toInt(&ok);
    return ok ? n : 0;
}

// A row's failure that is not the database's.
struct ErrorDeRenglon {
    // Thrown for a bad date or salary; Importa reports it the same way as an ErrorBD.
    QString motivo;
};

// Throws ErrorDeRenglon naming the column and quoting the raw cell when FechaDeCelda gives an
// invalid date.
QDate fechaDeEmpleado(const RenglonDeLista& r, int columna, const char* nombre)
{
    const QDate f = FechaDeCelda(celda(r, columna));
    if (!f.isValid())
        throw ErrorDeRenglon{QStringLiteral("%1 «%2» no es una fecha válida")
                                 .arg(QString::fromLatin1(nombre), celda(r, columna))};
    return f;
}

} // namespace

// Catalogue grids have three columns, numeric key, description (name for supervisors) and
// alphanumeric key, which importaCatalogo reads as cells 1, 2 and 3.
QStringList TitulosDeLista(ListaDeImportacion lista)
{
    if (lista == ListaDeImportacion::Empleados)
        return kTitulosDeEmpleados;
    return {QString::fromUtf8("Clave Numérica"),
            lista == ListaDeImportacion::Supervisores ? QStringLiteral("Nombre") : QString::fromUtf8("Descripción"),
            QString::fromUtf8("Clave Alfanumérica")};
}

std::vector<RenglonDeLista> LeePegado(const QString& texto)
{
    QString t = texto;
    // Every kind of line end becomes \n before splitting.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n').replace(u'\'', u' ');
    // Only one trailing line end is dropped: "a\tb\n" gives one row, while "a\n\n" gives "a" and
    // then a row with one empty cell.
    if (t.endsWith(u'\n'))
        t.chop(1);
    std::vector<RenglonDeLista> r;
    // Empty text gives no rows, not one row with one empty cell.
    if (t.isEmpty())
        return r;
    for (const QString& linea : t.split(u'\n'))
        r.push_back(linea.split(u'\t'));
    return r;
}

void PegaRenglones(std::vector<RenglonDeLista>& renglones, int columnas, int fila, int columna,
                   const std::vector<RenglonDeLista>& pegados)
{
    // A negative start, or a start column at or past the grid's width, leaves the grid untouched.
    if (fila < 0 || columna < 0 || columna >= columnas)
        return;
    // e.g. pasting 3 rows at row 5 needs 8 rows; when more are needed, AjustaRenglones grows the
    // grid and pads every row to `columnas` cells.
    const size_t necesarios = size_t(fila) + pegados.size();
    if (renglones.size() < necesarios)
        AjustaRenglones(renglones, columnas, int(necesarios));
    for (size_t i = 0; i < pegados.size(); ++i) {
        RenglonDeLista& r = renglones[size_t(fila) + i];
        // The target row is expected to be `columnas` cells wide; cells past the pasted row's
        // length keep their old text.
        for (int c = 0; c < pegados[i].size() && columna + c < columnas; ++c)
            r[columna + c] = pegados[i][c];
    }
}

void AjustaRenglones(std::vector<RenglonDeLista>& renglones, int columnas, int n)
{
    // A negative n empties the grid. Shrinking drops rows from the end and growing adds empty
    // ones; each row is then padded or cut to `columnas` cells.
    renglones.resize(size_t(std::max(n, 0)));
    for (RenglonDeLista& r : renglones) {
        while (r.size() < columnas)
            r << QString();
        while (r.size() > columnas)
            r.removeLast();
    }
}

void GeneraClaves(std::vector<RenglonDeLista>& renglones, int columnas, int n)
{
    // Only cell 0 of each row is overwritten, so other cells are kept; e.g. n = 3 gives keys 1, 2,
    // 3. Cell 0 exists only when `columnas` is at least 1.
    AjustaRenglones(renglones, columnas, n);
    for (int i = 0; i < n; ++i)
        renglones[size_t(i)][0] = QString::number(i + 1);
}

QDate FechaDeCelda(const QString& celda)
{
    // A slice that is missing or not a number takes the default, e.g. "" gives 1 Jan 1910 and
    // "15/07" gives 15 Jul 1910; the separator characters are never checked.
    auto parte = [&](int desde, int largo, int siNo) {
        bool ok = false;
        const int n = celda.mid(desde, largo).toInt(&ok);
        return ok ? n : siNo;
    };
    return QDate(parte(6, 4, 1910), parte(3, 2, 1), parte(0, 2, 1));
}

QString MensajeDeErrorDeRenglon(int renglon, const QString& motivo)
{
    // The heading and the row are separated by two carriage returns, as in the other error texts
    // here.
    return QStringLiteral("Error al actualizar los datos.\r\r") + QString::fromUtf8("Renglón ") +
        QString::number(renglon) + QStringLiteral(": ") + motivo;
}

bool TImportadorDeListas::conDerechos() const
{
    // The session's sysdba passes without the menu rights being read.
    return ctx_.sesion().esSysdba() || ctx_.TraeAcceso(kMenuImportarPavex).Guardar;
}

int TImportadorDeListas::existeClave(ListaDeImportacion lista, int clave, const QString& corta, const QString& larga,
                                     int modo)
{
    const TablaDeLista t = tablaDe(lista);
    // Mode 0 compares the key column, 1 the short column, and 2 or any other value the long
    // column.
    const QString columna = QString::fromLatin1(modo == 0 ? t.clave : modo == 1 ? t.corta : t.larga);
    Transaccion tr(ctx_.conexion(), ModoTransaccion::SoloLectura);
    // With First 1 and Order By the key, the lowest matching key is returned when several rows
    // share the text.
    Consulta q(tr, QStringLiteral("Select First 1 %1 From %2 Where %3 = :Valor Order By %1")
                       .arg(QString::fromLatin1(t.clave), QString::fromLatin1(t.tabla), columna));
    // The bound value follows the same mode choice as the column.
    if (modo == 0)
        q.param(QStringLiteral("Valor"), clave);
    else
        q.param(QStringLiteral("Valor"), modo == 1 ? corta : larga);
    // No matching row gives 0, which every caller takes as "not found".
    if (auto f = q.primera())
        return (*f)[0].toInt();
    return 0;
}

int TImportadorDeListas::ultimaClave(ListaDeImportacion lista)
{
    const TablaDeLista t = tablaDe(lista);
    Transaccion tr(ctx_.conexion(), ModoTransaccion::SoloLectura);
    Consulta q(tr, QStringLiteral("Select Max(%1) From %2").arg(QString::fromLatin1(t.clave), QString::fromLatin1(t.tabla)));
    auto f = q.primera();
    // Max is Null on an empty table and counts as 0, so the first key is 1; e.g. stored keys up to
    // 7 give 8.
    return (f && !(*f)[0].isNull() ? (*f)[0].toInt() : 0) + 1;
}

int TImportadorDeListas::ExisteClaveDepartamento(int clave, const QString& corta, const QString& larga, int modo)
{
    return existeClave(ListaDeImportacion::Departamentos, clave, corta, larga, modo);
}
int TImportadorDeListas::ExisteClavePuesto(int clave, const QString& corta, const QString& larga, int modo)
{
    return existeClave(ListaDeImportacion::Puestos, clave, corta, larga, modo);
}
int TImportadorDeListas::ExisteClaveProyecto(int clave, const QString& corta, const QString& larga, int modo)
{
    return existeClave(ListaDeImportacion::Proyectos, clave, corta, larga, modo);
}
int TImportadorDeListas::ExisteClaveSupervisor(int clave, const QString& corta, const QString& larga, int modo)
{
    return existeClave(ListaDeImportacion::Supervisores, clave, corta, larga, modo);
}
int TImportadorDeListas::ExisteClaveEmpleado(int clave, const QString& rfc, const QString& curp, int modo)
{
    return existeClave(ListaDeImportacion::Empleados, clave, rfc, curp, modo);
}
int TImportadorDeListas::UltimaClaveDepartamento() { return ultimaClave(ListaDeImportacion::Departamentos); }
int TImportadorDeListas::UltimaClavePuesto() { return ultimaClave(ListaDeImportacion::Puestos); }
int TImportadorDeListas::UltimaClaveProyecto() { return ultimaClave(ListaDeImportacion::Proyectos); }
int TImportadorDeListas::UltimaClaveSupervisor() { return ultimaClave(ListaDeImportacion::Supervisores); }
int TImportadorDeListas::UltimaClaveEmpleado() { return ultimaClave(ListaDeImportacion::Empleados); }

void TImportadorDeListas::importaCatalogo(ListaDeImportacion lista, RenglonDeLista& r, NoRepetir modo)
{
    // Cell 2 is the description and cell 3 the alphanumeric key; a row with a blank description is
    // skipped without error.
    const QString larga = celda(r, 2);
    const QString corta = celda(r, 3);
    if (larga.trimmed().isEmpty())
        return;
    int clave = enteroDe(celda(r, 1));
    bool existe = false;
    // A positive key in cell 1 is used as given; the lookup only decides between Update and
    // Insert.
    if (clave > 0) {
        existe = existeClave(lista, clave, corta, larga, 0) != 0;
    } else {
        // When matching by alphanumeric key, a row without one cannot be matched and is skipped;
        // when matching by description, the description is known not to be blank here.
        if (modo == NoRepetir::ClaveAlfanumerica && corta.trimmed().isEmpty())
            return;
        // ClaveAlfanumerica searches the short column (mode 1) and Descripcion the long one (mode
        // 2); with no match the next free key is used.
        clave = existeClave(lista, 0, corta, larga, modo == NoRepetir::ClaveAlfanumerica ? 1 : 2);
        existe = clave != 0;
        if (!existe)
            clave = ultimaClave(lista);
    }
    const TablaDeLista t = tablaDe(lista);
    const QString sql = existe
        ? QStringLiteral("Update %1 Set %3 = :Larga, %4 = :Corta Where %2 = :Clave")
        : QStringLiteral("Insert Into %1 (%2, %3, %4) Values (:Clave, :Larga, :Corta)");
    // Each row has its own write transaction and commit, so rows already written stay when a later
    // row fails.
    Transaccion tr(ctx_.conexion());
    Consulta q(tr, sql.arg(QString::fromLatin1(t.tabla), QString::fromLatin1(t.clave), QString::fromLatin1(t.larga),
                           QString::fromLatin1(t.corta)));
    q.param(QStringLiteral("Clave"), clave).param(QStringLiteral("Larga"), larga).param(QStringLiteral("Corta"), corta);
    q.ejecuta();
    tr.commit();
    // Only a row that had no numeric key gets the key written back, so the grid shows the key that
    // was stored.
    if (enteroDe(celda(r, 1)) <= 0)
        ponCelda(r, 1, QString::number(clave));
}

void TImportadorDeListas::importaEmpleado(RenglonDeLista& r, NoRepetir modo)
{
    // A row without a name is skipped silently, before its dates or salary are checked.
    if (celda(r, cNombre).trimmed().isEmpty())
        return;
    int clave = enteroDe(celda(r, cClave));
    // Both dates are parsed before any database lookup; an invalid one throws ErrorDeRenglon.
    const QDate contratacion = fechaDeEmpleado(r, cContratacion, "FechaDeContratacion");
    const QDate nacimiento = fechaDeEmpleado(r, cNacimiento, "FechaDeNacimiento");
    // An empty salary is written back as "0", so the grid shows what was stored.
    if (celda(r, cSalario).trimmed().isEmpty())
        ponCelda(r, cSalario, QStringLiteral("0"));
    // The text is read as a double by TextoANumero and printed with 4 decimals, e.g. 1500.5
    // becomes "1500.5000", before Decimal::deTexto parses it; a failed parse stops the row.
    const double numero = TextoANumero(celda(r, cSalario).trimmed());
    const std::optional<Decimal> salario = Decimal::deTexto(QString::number(numero, 'f', 4));
    if (!salario)
        throw ErrorDeRenglon{QStringLiteral("Salario «%1» no es un importe válido").arg(celda(r, cSalario))};

    bool existe = false;
    if (clave > 0) {
        existe = ExisteClaveEmpleado(clave, {}, {}, 0) != 0;
    } else {
        // RFC goes with ClaveAlfanumerica and CURP with Descripcion, matching lookup modes 1 and
        // 2.
        const int columna = modo == NoRepetir::ClaveAlfanumerica ? cRFC : cCURP;
        // Nobody is identified by an empty RFC or CURP.
        if (celda(r, columna).trimmed().isEmpty())
            return;
        clave = modo == NoRepetir::ClaveAlfanumerica ? ExisteClaveEmpleado(0, celda(r, cRFC), {}, 1)
                                                     : ExisteClaveEmpleado(0, {}, celda(r, cCURP), 2);
        existe = clave != 0;
        if (!existe)
            clave = UltimaClaveEmpleado();
    }
    // Each name is both a column and its bind parameter, so the Update and Insert lists are both
    // built from this one string; the names must match the param() calls below.
    const QString columnas = QStringLiteral(
        "Referencia, SeguroSocial, TipoRelacion, RFC, CURP, Nombre, ApellidoPaterno, ApellidoMaterno, "
        "ClaveDepartamento, ClavePuesto, ClaveCalendario, Calle, Colonia, Municipio, TelefonoCasa, EMail, "
        "FechaDeContratacion, FechaDeNacimiento, Sexo, ClaveProyecto, Salario, TipoSalario");
    QString sql;
    if (existe) {
        QStringList asignaciones;
        // e.g. "RFC" becomes "RFC = :RFC".
        for (const QString& c : columnas.split(QStringLiteral(", ")))
            asignaciones << c + QStringLiteral(" = :") + c;
        sql = QStringLiteral("Update Empleados Set ") + asignaciones.join(QStringLiteral(", ")) +
            QStringLiteral(" Where ClaveEmpleado = :ClaveEmpleado");
    } else {
        // A new employee is inserted with Status 0, the status ActualizaChelvoEnroll selects.
        sql = QStringLiteral("Insert Into Empleados (ClaveEmpleado, Status, ") + columnas +
            QStringLiteral(") Values (:ClaveEmpleado, 0, :") + QString(columnas).replace(QStringLiteral(", "), QStringLiteral(", :")) +
            QStringLiteral(")");
    }
    Transaccion tr(ctx_.conexion());
    Consulta q(tr, sql);
    // The numeric columns go through enteroDe, so a blank or non-numeric department, position,
    // calendar, project or relation is stored as 0; TipoSalario is always 4.
    q.param(QStringLiteral("ClaveEmpleado"), clave)
        .param(QStringLiteral("Referencia"), celda(r, cReferencia))
        .param(QStringLiteral("SeguroSocial"), celda(r, cSeguro))
        .param(QStringLiteral("TipoRelacion"), enteroDe(celda(r, cRelacion)))
        .param(QStringLiteral("RFC"), celda(r, cRFC))
        .param(QStringLiteral("CURP"), celda(r, cCURP))
        .param(QStringLiteral("Nombre"), celda(r, cNombre))
        .param(QStringLiteral("ApellidoPaterno"), celda(r, cPaterno))
        .param(QStringLiteral("ApellidoMaterno"), celda(r, cMaterno))
        .param(QStringLiteral("ClaveDepartamento"), enteroDe(celda(r, cDepartamento)))
        .param(QStringLiteral("ClavePuesto"), enteroDe(celda(r, cPuesto)))
        .param(QStringLiteral("ClaveCalendario"), enteroDe(celda(r, cCalendario)))
        .param(QStringLiteral("Calle"), celda(r, cCalle))
        .param(QStringLiteral("Colonia"), celda(r, cColonia))
        .param(QStringLiteral("Municipio"), celda(r, cMunicipio))
        .param(QStringLiteral("TelefonoCasa"), celda(r, cTelefono))
        .param(QStringLiteral("EMail"), celda(r, cEMail))
        .param(QStringLiteral("FechaDeContratacion"), instante(contratacion))
        .param(QStringLiteral("FechaDeNacimiento"), instante(nacimiento))
        .param(QStringLiteral("Sexo"), celda(r, cSexo))
        .param(QStringLiteral("ClaveProyecto"), enteroDe(celda(r, cProyecto)))
        .param(QStringLiteral("Salario"), salario->conEscala(4))
        .param(QStringLiteral("TipoSalario"), 4);
    q.ejecuta();
    tr.commit();
    // As with catalogues, the key is written back only when the row had none.
    if (enteroDe(celda(r, cClave)) <= 0)
        ponCelda(r, cClave, QString::number(clave));
}

ResultadoDeImportacion TImportadorDeListas::Importa(ListaDeImportacion lista, std::vector<RenglonDeLista>& renglones,
                                                    NoRepetir modo, const AvanceDeLista& avance)
{
    // The result starts as Terminado; status keeps the last "i/n" text, so an empty list leaves it
    // empty.
    ResultadoDeImportacion res;
    if (!conDerechos()) {
        res.estado = ResultadoDeImportacion::Estado::SinDerechos;
        return res;
    }
    const int n = int(renglones.size());
    for (int i = 0; i < n; ++i) {
        // Progress is reported before the row is written, e.g. "3/10" while row 3 is being
        // written.
        res.status = QString::number(i + 1) + QStringLiteral("/") + QString::number(n);
        if (avance)
            avance(res.status);
        try {
            if (lista == ListaDeImportacion::Empleados)
                importaEmpleado(renglones[size_t(i)], modo);
            else
                importaCatalogo(lista, renglones[size_t(i)], modo);
        } catch (const ErrorBD& e) {
            // The row number in the result and in the message is 1-based; the rows before it are
            // already committed.
            res.estado = ResultadoDeImportacion::Estado::Error;
            res.renglonDelError = i + 1;
            res.error = MensajeDeErrorDeRenglon(i + 1, e.mensaje());
            return res;
        } catch (const ErrorDeRenglon& e) {
            // A date or salary error is reported exactly like a database error.
            res.estado = ResultadoDeImportacion::Estado::Error;
            res.renglonDelError = i + 1;
            res.error = MensajeDeErrorDeRenglon(i + 1, e.motivo);
            return res;
        }
    }
    return res;
}

ResultadoDeImportacion TImportadorDeListas::ActualizaChelvoEnroll(const AvanceDeLista& avance)
{
    ResultadoDeImportacion res;
    if (!conDerechos()) {
        res.estado = ResultadoDeImportacion::Estado::SinDerechos;
        return res;
    }
    // Only what the refresh needs is read in this first pass; each photo is fetched later by key.
    struct Empleado {
        int clave = 0;
        QString nombre;
        int departamento = 0;
        bool conFoto = false;
    };
    std::vector<Empleado> empleados;
    try {
        Transaccion tr(ctx_.conexion(), ModoTransaccion::SoloLectura);
        // The photos are read one at a time below: all of them at once could
        // take more memory than the computer has.
        Consulta q(tr, QStringLiteral("Select ClaveEmpleado, Nombre, ApellidoMaterno, ApellidoPaterno, ClaveDepartamento, "
                                      "FotoEmpleado Is Not Null From Empleados Where Status = 0 "
                                      "Order By ClaveEmpleado"));
        // The name is Nombre, ApellidoPaterno and ApellidoMaterno (select columns 1, 3 and 2)
        // joined by blanks; conFoto comes from the Is Not Null test.
        for (const Fila& f : q.filas())
            empleados.push_back({f[0].toInt(),
                                 f[1].toString() + QStringLiteral(" ") + f[3].toString() + QStringLiteral(" ") +
                                     f[2].toString(),
                                 f[4].toInt(), f[5].toBool()});
    } catch (const ErrorBD& e) {
        // A failure while reading the list stops before any user is touched, and renglonDelError
        // stays 0.
        res.estado = ResultadoDeImportacion::Estado::Error;
        res.error = QStringLiteral("Error al actualizar los datos.\r\r") + e.mensaje();
        return res;
    }
    // The photos pass through a folder only this user can read.
    QTemporaryDir carpeta;
    const int total = int(empleados.size());
    for (int i = 0; i < total; ++i) {
        const Empleado& e = empleados[size_t(i)];
        QString ruta;
        try {
            // An employee without a stored photo is still refreshed, with an empty path.
            if (e.conFoto) {
                QByteArray foto;
                {
                    // A short read-only transaction per photo, closed before the file work starts.
                    Transaccion tr(ctx_.conexion(), ModoTransaccion::SoloLectura);
                    Consulta q(tr, QStringLiteral("Select FotoEmpleado From Empleados Where ClaveEmpleado = :Clave"));
                    q.param(QStringLiteral("Clave"), e.clave);
                    if (auto f = q.primera())
                        foto = (*f)[0].toByteArray();
                }
                // The file is named after the employee key, so each employee's file is distinct;
                // any leftover file with that name is removed first.
                ruta = carpeta.filePath(QStringLiteral("ftmp") + QString::number(e.clave) + QStringLiteral(".jpg"));
                QFile::remove(ruta);
                QImage imagen;
                // The stored bytes must decode as JPEG and be saved again. Any failure, or a
                // folder that could not be created, sends an empty path and counts the photo as
                // incompatible instead of stopping the run.
                if (!carpeta.isValid() || !imagen.loadFromData(foto, "JPEG") || !imagen.save(ruta, "JPG")) {
                    QFile::remove(ruta);
                    ruta.clear();
                    ++res.incompatibles;
                }
            }
            // Called for every employee, whether or not the photo could be used.
            ctx_.ActualizaASUsuario(e.clave, e.nombre, ruta, e.departamento);
        } catch (const ErrorBD& error) {
            // The failing employee's file is removed before returning; earlier employees' files
            // were already removed.
            if (!ruta.isEmpty())
                QFile::remove(ruta);
            res.estado = ResultadoDeImportacion::Estado::Error;
            res.renglonDelError = i + 1;
            res.error = QStringLiteral("Error al actualizar los datos.\r\r") + error.mensaje();
            return res;
        }
        // Each photo file is deleted as soon as its user has been updated.
        if (!ruta.trimmed().isEmpty() && QFileInfo::exists(ruta))
            QFile::remove(ruta);
        // Unlike Importa, progress is reported after each employee is done.
        res.status = QStringLiteral("Actualizando registro ") + QString::number(i + 1) + QStringLiteral(" de ") +
            QString::number(total);
        if (avance)
            avance(res.status);
    }
    // The final text always carries the number of incompatible photos, zero included.
    res.status = QStringLiteral("Fin del proceso, fotos incompatibles: ") + QString::number(res.incompatibles);
    if (avance)
        avance(res.status);
    return res;
}
