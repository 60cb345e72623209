#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class ContextoDeVentana;

// Lists of employees and catalogues brought from another system, written
// into the company row by row, and the refresh of the punch server's users.
// No widgets: the import window and chelvo-admin share it.

// The menu item of the import option; its Guardar bit guards every write.
inline const QString kMenuImportarPavex = QStringLiteral("mnuImportarPavex");

enum class ListaDeImportacion { Empleados, Departamentos, Puestos, Proyectos, Supervisores };

// How a row without a numeric key finds the record it stands for: by the
// other system's alphanumeric key (the RFC for employees) or by its
// description (the CURP for employees).
enum class NoRepetir { ClaveAlfanumerica = 0, Descripcion = 1 };

// A grid row: cell i holds the grid's column i + 1 (column 0, the row
// number, is not kept).
using RenglonDeLista = QStringList;

// The grid's column titles of a list, column 1 first.
QStringList TitulosDeLista(ListaDeImportacion lista);

// Pasted text as grid rows: one row per line, cells split by tabs, every
// apostrophe turned into a blank; the line end after the last row does not
// make another row.
std::vector<RenglonDeLista> LeePegado(const QString& texto);

// Puts pasted rows into the grid from row `fila` and column `columna`
// (0-based, column 0 = the grid's column 1): rows are added as needed,
// cells past the last of `columnas` are dropped.
void PegaRenglones(std::vector<RenglonDeLista>& renglones, int columnas, int fila, int columna,
                   const std::vector<RenglonDeLista>& pegados);

// "Número de Registros": the grid keeps `n` data rows, each `columnas` wide.
void AjustaRenglones(std::vector<RenglonDeLista>& renglones, int columnas, int n);
// "Generar Claves": `n` rows whose column 1 reads 1 … n.
void GeneraClaves(std::vector<RenglonDeLista>& renglones, int columnas, int n);

// A date cell read by position: day in characters 1-2, month in 4-5, year
// in 7-10; a part that is not a number counts as day 1, month 1, year 1910.
// Invalid when those do not make a calendar date.
QDate FechaDeCelda(const QString& celda);

struct ResultadoDeImportacion {
    enum class Estado { Terminado, SinDerechos, Error };
    Estado estado = Estado::Terminado;
    QString status;       // the last progress text
    QString error;        // the message that stopped it
    int renglonDelError = 0;
    int incompatibles = 0;  // refresh: photos that were not JPEG images
};

// Each row's progress text, before the row is done.
using AvanceDeLista = std::function<void(const QString& status)>;

class TImportadorDeListas {
public:
    explicit TImportadorDeListas(ContextoDeVentana& ctx) : ctx_(ctx) {}

    // Writes every row of the list into the company, one commit per row.
    // A row without a numeric key gets the key used written into its
    // column 1 (and an empty employee salary becomes "0"). A database error
    // or an impossible date stops at its row; the rows before it stay.
    ResultadoDeImportacion Importa(ListaDeImportacion lista, std::vector<RenglonDeLista>& renglones, NoRepetir modo,
                                   const AvanceDeLista& avance = {});

    // Refreshes the punch server's user of every active employee: name,
    // department and, when the stored photo is a JPEG image, the photo.
    ResultadoDeImportacion ActualizaChelvoEnroll(const AvanceDeLista& avance = {});

    // Key look-ups: mode 0 by key, 1 by the short text (RFC), 2 by the long
    // text (CURP). The key of the first row found, 0 when none.
    int ExisteClaveDepartamento(int clave, const QString& corta, const QString& larga, int modo);
    int ExisteClavePuesto(int clave, const QString& corta, const QString& larga, int modo);
    int ExisteClaveProyecto(int clave, const QString& corta, const QString& larga, int modo);
    int ExisteClaveSupervisor(int clave, const QString& corta, const QString& larga, int modo);
    int ExisteClaveEmpleado(int clave, const QString& rfc, const QString& curp, int modo);
    // The highest key plus 1 (1 for an empty table).
    int UltimaClaveDepartamento();
    int UltimaClavePuesto();
    int UltimaClaveProyecto();
    int UltimaClaveSupervisor();
    int UltimaClaveEmpleado();

private:
    bool conDerechos() const;
    int existeClave(ListaDeImportacion lista, int clave, const QString& corta, const QString& larga, int modo);
    int ultimaClave(ListaDeImportacion lista);
    void importaCatalogo(ListaDeImportacion lista, RenglonDeLista& r, NoRepetir modo);
    void importaEmpleado(RenglonDeLista& r, NoRepetir modo);

    ContextoDeVentana& ctx_;
};

// "Error al actualizar los datos.\r\r" + "Renglón r: " + the reason.
QString MensajeDeErrorDeRenglon(int renglon, const QString& motivo);
