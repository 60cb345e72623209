#pragma once

#include "attendance/ConsultaDeEmpleados.h"
#include "attendance/DiaDeTarjeta.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class ContextoDeVentana;
class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QSpinBox;
class ModeloConsulta;
class QMenu;
class QToolButton;
class TRejillaDeDatos;

// A data grid over one select with the list tools of the attendance
// windows beside it: the sort dialog (which runs the select again in the
// chosen order), the filter tools, the table print and the four exports
// under the list's title.
class TListaConHerramientas : public QWidget {
    Q_OBJECT
public:
    // The select for an order; the grid runs it when told to refresh.
    using Fuente = std::function<ConsultaSql(const ClausulaDeOrden&)>;

    TListaConHerramientas(ContextoDeVentana& ctx, const QString& titulo, QWidget* padre = nullptr);
    ~TListaConHerramientas() override;

    void setFuente(Fuente fuente) { fuente_ = std::move(fuente); }
    void setTitulo(const QString& titulo) { titulo_ = titulo; }
    const QString& titulo() const { return titulo_; }
    void setClausula(const ClausulaDeOrden& c) { clausula_ = c; }
    const ClausulaDeOrden& clausula() const { return clausula_; }
    // Called after each load (captions the dictionary lacks, footers).
    std::function<void(TRejillaDeDatos&)> alCargar;

    // Runs the select in the current order; false after an error, shown.
    bool Actualiza();
    void Limpia();

    void Ordenar();
    void Ordenar(const std::vector<NivelDeOrden>& niveles);
    void Filtro(bool activo);
    void Imprimir();
    void ExportarExcel();
    void ExportarHTML();
    void ExportarXML();
    void ExportarTXT();

    TRejillaDeDatos* cxGrid() const { return rejilla_; }
    ModeloConsulta* consulta() const { return consulta_.get(); }
    QWidget* herramientas() const { return herramientas_; }
    // The data rows, in the order the grid shows them.
    int filas() const;
    // The value of a column (by field name) of a data row as shown.
    Valor valor(int fila, const QString& campo) const;
    // The first column of every data row as shown.
    std::vector<int> claves() const;
    // The data row of the grid's current row; -1 without one.
    int filaActual() const;

private:
    ContextoDeVentana& ctx_;
    QString titulo_;
    Fuente fuente_;
    ClausulaDeOrden clausula_;
    std::unique_ptr<ModeloConsulta> consulta_;
    QWidget* herramientas_ = nullptr;
    QToolButton* sbFiltro_ = nullptr;
    TRejillaDeDatos* rejilla_ = nullptr;
};

// The largest employee key the filters take.
inline constexpr int kClaveMaxima = 999999999;

// The employee filter above the lists: "Nombre", the key range (labelled
// `etiquetaDeClaves`, the last key starting at `claveFinal`), "Orden" with
// `ordenes` and "Buscar". A window may insert more controls before "Buscar".
struct FiltroDeEmpleadosEnPantalla {
    QHBoxLayout* capa = nullptr;
    QLineEdit* edNombre = nullptr;
    QSpinBox* seClaveInicial = nullptr;
    QSpinBox* seClaveFinal = nullptr;
    QComboBox* cbOrden = nullptr;
    QPushButton* bbBuscar = nullptr;
};
FiltroDeEmpleadosEnPantalla CreaFiltroDeEmpleados(QWidget* padre, const QString& etiquetaDeClaves, int claveFinal,
                                                  const QStringList& ordenes);

// The "RFC", "CURP" and "Ref" buttons beside an employee key: each drops a
// list of the values of the employees the user may see, read when it opens;
// choosing one calls `alElegir`.
void AgregaListasDeBusqueda(QHBoxLayout* fila, QWidget* padre, ContextoDeVentana& ctx,
                            std::function<void(BusquedaDeEmpleado, const QString&)> alElegir);
