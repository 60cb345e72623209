#pragma once

#include "db/Conexion.h"
#include "db/Valor.h"

#include <QHash>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

enum class TipoSentencia {
    Desconocido,
    Select,
    SelectParaActualizar,
    Insert,
    Update,
    Delete,
    Ddl,
    EjecutaProcedimiento,
    Generador,
    Otro
};

struct Columna {
    QString nombre;  // the alias as the statement names it (upper case unless quoted)
    QString campo;
    QString tabla;
    unsigned tipo = 0;
    int subtipo = 0;
    int escala = 0;
    unsigned longitud = 0;
    unsigned juegoDeCaracteres = 0;
    bool nulable = true;
};

struct Columnas {
    std::vector<Columna> lista;
    QHash<QString, int> indice;  // upper-cased name -> position
    int posicion(const QString& nombre) const;  // -1 when missing
};

// One row of a result set. Columns are found by position or by name,
// without regard to case.
class Fila {
public:
    Fila() = default;
    Fila(std::shared_ptr<const Columnas> columnas, std::vector<Valor> valores)
        : columnas_(std::move(columnas)), valores_(std::move(valores))
    {
    }

    int size() const { return static_cast<int>(valores_.size()); }
    const Valor& operator[](int i) const { return valores_.at(static_cast<size_t>(i)); }
    const Valor& operator[](const QString& nombre) const;
    bool contiene(const QString& nombre) const;
    const std::vector<Valor>& valores() const { return valores_; }
    const Columnas& columnas() const { return *columnas_; }

private:
    std::shared_ptr<const Columnas> columnas_;
    std::vector<Valor> valores_;
};

// A prepared statement. ":Name" parameters are parsed once; the same name
// used twice is bound once. Parsing can be switched off for PSQL text, whose
// ":variable" references belong to the server.
class Consulta {
public:
    enum Parametros { ConParametros, SinParametros };

    Consulta(Transaccion& tr, const QString& sql, Parametros modo = ConParametros);
    ~Consulta();
    Consulta(Consulta&&) noexcept;
    Consulta& operator=(Consulta&&) noexcept;

    TipoSentencia tipo() const;
    bool esSelect() const;
    // Names of the parameters, each once, in order of first use.
    const QStringList& parametros() const;
    const Columnas& columnas() const;

    Consulta& param(const QString& nombre, const Valor& v);
    Consulta& param(int indice, const Valor& v);
    void limpiaParametros();

    // Runs the statement. A select opens its cursor; an EXECUTE PROCEDURE
    // leaves its output values as the one row `siguiente` returns.
    void ejecuta();
    bool siguiente();
    const Fila& fila() const;
    // Runs and fetches every row.
    std::vector<Fila> filas();
    // Runs and returns the first row, if any; the cursor is closed.
    std::optional<Fila> primera();
    quint64 filasAfectadas() const;
    void cierra();
    bool abierta() const;

    // Later runs go to another transaction of the same connection.
    void usaTransaccion(Transaccion& tr);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
