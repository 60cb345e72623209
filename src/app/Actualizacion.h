#pragma once

#include "db/Conexion.h"
#include "db/Valor.h"
#include "schema/Esquema.h"

#include <QString>
#include <QStringList>

// What part A leaves in the session.
struct DatosDeLaEmpresa {
    QString Version;
    int EntradaSalidaManual = 0;
    int Bitacora = 0;
    Decimal ValorTicketComida;
};

// Brings a company database made by an older version up to the current
// schema. Every addition is guarded by an existence test, so running a step
// again changes nothing; each statement is committed by itself and the first
// failure stops the sequence (ErrorBD).
class Actualizacion {
public:
    explicit Actualizacion(const Conexion& cx);

    // Every login, any user: employee and company columns.
    DatosDeLaEmpresa parteA();
    // A SYSDBA login whose program version differs from the database's:
    // tables, columns, indexes, the engine and the view; the version last.
    void parteB(const QString& versionPrograma);

    // The stored procedures and the view of a database that has none yet,
    // granted to both roles and every program login.
    void instalaMotor();

    // Every index of the schema a table of this database lacks (unique ones
    // wait for ActualizaIndicesUnicos, which folds duplicates first).
    void ActualizaIndices();

    // Drops the view, the engine's procedures (in an order their calls
    // allow) and every other procedure of our own.
    void DropProcedimientos();

    // Statements that changed something (for tests: a current database runs none).
    int sentenciasEjecutadas() const { return sentencias_; }
    // What the upgrade did to the data, one Spanish line each (the
    // duplicate punches it folded); empty when it touched no row.
    const QStringList& informe() const { return informe_; }
    // Rows removed by folding duplicates before an index became unique.
    int filasFusionadas() const { return fusionadas_; }

    // The small operations the steps use.
    void CreaEstructura(const QString& sql, bool sinParametros = false);
    void AddField(const QString& tabla, const QString& columna, int n, int codigo);
    bool existeTabla(const QString& tabla);
    bool existeColumna(const QString& tabla, const QString& columna);
    int anchoDeColumna(const QString& tabla, const QString& columna);  // characters; 0 when not text
    bool esSmallint(const QString& tabla, const QString& columna);
    bool existeGenerador(const QString& nombre);
    bool existeIndice(const QString& nombre);
    bool ExisteProcedure(const QString& nombre);
    bool ExisteTrigger(const QString& nombre);
    bool ExisteView(const QString& nombre);

private:
    int cuenta(const QString& sql, const QString& nombre = {}, const QString& otro = {});
    void agregaDiccionario(const QString& tabla, const QString& campo, const QString& titulo,
                           const QString& descripcion, const QString& alineacion);
    void agregaTipoChecada(int tipo, const QString& descripcion);
    // Grants a new object to both roles and to every program login.
    void concedeATodos(const QString& privilegios, const QString& objeto, int tipo = 0);
    void creaGenerador(const QString& nombre);
    QStringList procedimientosPropios();
    void creaTabla(const QString& nombre, const QStringList& sinColumnas = {},
                   const QList<QPair<QString, QString>>& tiposDistintos = {});
    void ActualizaGenerators();
    void ActualizaVarios();
    void ActualizaClavesCortas();
    void DropFunciones();
    void ActualizaView();
    void ActualizaProcedimientos();
    void ActualizaIndicesUnicos();
    int fundeDuplicados(const IndiceEsquema& indice, const QString& llave);
    bool esIndiceUnico(const QString& nombre);
    void ActualizaVersion(const QString& version);
    void ActualizaTipoChecada();

    Conexion cx_;
    int sentencias_ = 0;
    int fusionadas_ = 0;
    QStringList informe_;
};

// The column text AddField adds for a type code of the data-access layer.
QString columnaDeCodigo(int n, int codigo);
