#pragma once

#include "db/Conexion.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

class ContextoDeVentana;
class GraficaDeBarras;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QToolButton;

// ---------------------------------------------------------------------------
// The yearly tally of one attendance measure, per month, fortnight or week.

enum class MedidaDeEstadistica { Faltas, Retardos, HorasDeLabor, TiempoEnRetardos, TiempoExtra };
enum class PeriodoDeEstadistica { Mensual, Quincenal, Semanal };
enum class AlcanceDeEstadistica { General, Departamento, Puesto, Sucursal };

// The names of the measure and period lists, in their order.
const QStringList& MedidasDeEstadistica();
const QStringList& PeriodosDeEstadistica();

// The data row labels of a period: "Ene" …, "1a de Ene" …, "1" … "54".
QStringList EtiquetasDePeriodo(PeriodoDeEstadistica p);
// "Mes", "Quincena" or "Semana".
QString EncabezadoDePeriodo(PeriodoDeEstadistica p);
// "Faltas  (Mensual) " and the like.
QString TituloDeEstadistica(MedidaDeEstadistica m, PeriodoDeEstadistica p);
// Minutes as "7:05".
QString HorasYMinutos(qint64 minutos);

// One grouped row read from the database: the 1-based period and its value
// (a count, or minutes).
struct ValorDePeriodo {
    int periodo = 0;
    qint64 valor = 0;
};

struct LecturaDeEstadistica {
    std::vector<ValorDePeriodo> valores;
    std::vector<ValorDePeriodo> incidencias;  // measures 0 and 1 only
};

// One table row as shown, and the value its bar charts (the "Total" row
// charts nothing).
struct RenglonDeEstadistica {
    QString periodo, valor, fraccion, incidencias;
    double barra = 0;
};

struct TablaDeEstadistica {
    QString titulo;
    QString encabezado;                        // first column's header
    std::vector<RenglonDeEstadistica> renglones;  // the data rows, then "Total"
};

// The table and bar values from the rows read; periods without rows keep
// their zero, periods out of range are ignored.
TablaDeEstadistica TabulaEstadistica(MedidaDeEstadistica m, PeriodoDeEstadistica p, const LecturaDeEstadistica& l,
                                     bool quitarIncidencias);

struct FiltroDeEstadistica {
    MedidaDeEstadistica medida = MedidaDeEstadistica::Faltas;
    PeriodoDeEstadistica periodo = PeriodoDeEstadistica::Mensual;
    AlcanceDeEstadistica alcance = AlcanceDeEstadistica::General;
    int clave = 0;   // the department, position or branch
    int anio = 0;
    QDate hoy;       // rows of this day and later never count
};

// Reads the grouped rows of the measure in a read-only transaction. Throws ErrorBD.
LecturaDeEstadistica LeeEstadistica(const Conexion& cx, const FiltroDeEstadistica& f);

// The warning of a scope without key ("Seleccione un puesto"), or empty.
QString FaltaClaveDeAlcance(AlcanceDeEstadistica a, int clave);

// ---------------------------------------------------------------------------

class TfrmEstadisticas : public QWidget {
    Q_OBJECT
public:
    explicit TfrmEstadisticas(ContextoDeVentana& ctx, QWidget* padre = nullptr);

    QTabWidget* pcAlcance() const { return alcance_; }
    QLineEdit* edClave(AlcanceDeEstadistica a) const;
    QLabel* lbClave(AlcanceDeEstadistica a) const;
    QLabel* lbDescripcion(AlcanceDeEstadistica a) const;
    QSpinBox* seAnio() const { return anio_; }
    QComboBox* cbTipoIncidencia() const { return medida_; }
    QComboBox* cbPeriodo() const { return periodo_; }
    QCheckBox* cbQuitarIncidencias() const { return quitar_; }
    QPushButton* btnEjecutar() const { return ejecutar_; }
    QTableWidget* pgIncidencias() const { return tabla_; }
    GraficaDeBarras* grafica() const { return grafica_; }
    QAction* acTresD() const { return tresD_; }
    QAction* acEjes() const { return ejes_; }

    // "Today" for the tally; the server's date when not set.
    void fijaHoy(const QDate& hoy) { hoy_ = hoy; }

    // Looks up the key typed in the scope's edit and shows it.
    void BuscaClave(AlcanceDeEstadistica a);
    void Ejecutar();

    // The chart's context menu commands.
    void Copiar();
    bool GuardarComo(const QString& archivo);
    void Imprimir();
    void TresD(bool activo);
    void Ejes(bool activos);

private:
    struct Pestana {
        QLineEdit* clave = nullptr;
        QToolButton* buscar = nullptr;
        QLabel* lbClave = nullptr;
        QLabel* lbDescripcion = nullptr;
    };
    void creaPestana(AlcanceDeEstadistica a, const QString& titulo, const QString& sugerencia);
    void muestraClave(AlcanceDeEstadistica a, int clave, const QString& descripcion);
    void Selecciona(AlcanceDeEstadistica a);
    void pintaTabla(const TablaDeEstadistica& t);

    ContextoDeVentana& ctx_;
    QTabWidget* alcance_;
    Pestana pestanas_[4];
    QSpinBox* anio_;
    QComboBox* medida_;
    QComboBox* periodo_;
    QCheckBox* quitar_;
    QPushButton* ejecutar_;
    QTableWidget* tabla_;
    GraficaDeBarras* grafica_;
    QAction* tresD_;
    QAction* ejes_;
    QDate hoy_;
};
