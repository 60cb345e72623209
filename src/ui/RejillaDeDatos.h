#pragma once

#include "db/Valor.h"
#include "ui/TiposDeCampo.h"

#include <QAbstractTableModel>
#include <QFrame>
#include <QPointer>
#include <QWidget>
#include <vector>

class ModeloConsulta;
class QHBoxLayout;
class QLabel;
class QMimeData;
class QTableView;
class QTableWidget;

// One column of a data grid: the field it shows and how.
struct ColumnaDeVista {
    QString campo;   // field name: dictionary key, XML element, TXT header; "" when unbound
    QString titulo;  // caption
    TipoCampo tipo = TipoCampo::Texto;
    unsigned longitud = 0;  // declared length of text fields
    QString formato;        // display format; "" keeps the kind's default
    int fuente = -1;        // column of the source model
    QString tabla;          // the table the column is read from unchanged; "" for expressions and aliases
};

enum class TipoResumen { Suma, Cuenta, Promedio, Minimo, Maximo };

struct Resumen {
    int columna = 0;
    TipoResumen tipo = TipoResumen::Suma;
    QString formato;  // sums and averages: "$###,###,##0.00"; "" takes the column's
};

// The rows a data grid shows over any source model: filtered, sorted and
// grouped (group rows carry their summaries). With none of those it passes
// the source straight through, fetching lazily, so a huge result opens at
// once; filtering, sorting, grouping and summaries read every row first.
class ModeloDeRejilla : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int RolEsGrupo = Qt::UserRole + 1;
    static constexpr int RolNivel = Qt::UserRole + 2;

    explicit ModeloDeRejilla(QObject* padre = nullptr);

    void setFuente(QAbstractItemModel* fuente, std::vector<ColumnaDeVista> columnas);
    QAbstractItemModel* fuente() const { return fuente_; }
    const std::vector<ColumnaDeVista>& columnas() const { return columnas_; }
    const ColumnaDeVista& columna(int i) const { return columnas_.at(static_cast<size_t>(i)); }
    // The column of the result's field `campo` (any case); -1 without one.
    int columnaDeCampo(const QString& campo) const;
    void setTitulo(int columna, const QString& titulo);
    void setFormato(int columna, const QString& formato);

    int rowCount(const QModelIndex& padre = {}) const override;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& indice, int rol = Qt::DisplayRole) const override;
    QVariant headerData(int seccion, Qt::Orientation orientacion, int rol = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& padre = {}) const override;
    void fetchMore(const QModelIndex& padre = {}) override;
    void sort(int columna, Qt::SortOrder orden = Qt::AscendingOrder) override;

    // Reads every source row still unread.
    void leeTodo();

    Valor valor(int filaFuente, int columna) const;
    QString texto(int filaFuente, int columna) const;

    // Keeps the rows whose display text in `columna` contains `texto`
    // (without regard to case); an empty text removes that filter.
    void filtra(int columna, const QString& texto);
    void quitaFiltros();
    QString filtro(int columna) const;

    void ordena(int columna, Qt::SortOrder orden);
    void quitaOrden();
    int columnaDeOrden() const { return ordenColumna_; }
    Qt::SortOrder orden() const { return orden_; }

    void agrupaPor(int columna);  // appended as the innermost level
    void desagrupa(int columna);
    void quitaAgrupacion();
    const QList<int>& agrupacion() const { return agrupacion_; }

    void agregaResumen(const Resumen& r);
    void agregaResumenDeGrupo(const Resumen& r);
    const std::vector<Resumen>& resumenes() const { return resumenes_; }
    // The footer text of a column ("" when it has no summary).
    QString textoDePie(int columna) const;

    bool esGrupo(int fila) const;
    // Source row of a view row; -1 for group rows.
    int filaFuente(int fila) const;
    // Last view row (exclusive) of the group starting at `fila`.
    int finDeGrupo(int fila) const;
    // Source rows of the data rows in view order.
    std::vector<int> filasDeDatos() const;

signals:
    void resumenesCambiados();

private:
    struct Entrada {
        int fuente = -1;  // -1: group row
        int nivel = 0;
        int fin = 0;      // group rows: end of the group (exclusive)
        QString texto;    // group rows: caption, value and summaries
    };

    bool directo() const;
    void reconstruye();
    void agrupa(std::vector<int>::const_iterator desde, std::vector<int>::const_iterator hasta, int nivel);
    QString resumenDe(const Resumen& r, const std::vector<int>& filas) const;
    int compara(int a, int b, int columna) const;
    void alInsertarFuente(const QModelIndex& padre, int primera, int ultima);

    QPointer<QAbstractItemModel> fuente_;
    std::vector<ColumnaDeVista> columnas_;
    std::vector<QString> filtros_;
    int ordenColumna_ = -1;
    Qt::SortOrder orden_ = Qt::AscendingOrder;
    QList<int> agrupacion_;
    std::vector<Resumen> resumenes_;
    std::vector<Resumen> resumenesDeGrupo_;
    std::vector<Entrada> entradas_;
    std::vector<int> datos_;  // filtered and sorted source rows
    std::vector<QString> pie_;
    bool leyendoTodo_ = false;
};

// The box above the grid that takes a dragged column and groups by it.
class TCajaDeAgrupacion : public QFrame {
    Q_OBJECT
public:
    explicit TCajaDeAgrupacion(QWidget* padre = nullptr);
    void muestra(const QStringList& titulos);
    QLabel* leyenda() const { return leyenda_; }
    static QString tipoMime() { return QStringLiteral("application/x-chelvo-columna"); }
    // What a drop does: a dragged column groups the grid. False for other data.
    bool soltar(const QMimeData* datos);

signals:
    void columnaSoltada(int columna);
    void quitar(int posicion);

protected:
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    QLabel* leyenda_;
    QHBoxLayout* fichas_;
};

// The data grid of every list window: group-by box, table, footer.
class QMenu;

class TRejillaDeDatos : public QWidget {
    Q_OBJECT
public:
    explicit TRejillaDeDatos(QWidget* padre = nullptr);

    // The source is not owned; the window that made it keeps it.
    void setModelo(QAbstractItemModel* fuente, std::vector<ColumnaDeVista> columnas);
    // One column per result column, kinds from Firebird's metadata.
    void setConsulta(ModeloConsulta* consulta);
    static std::vector<ColumnaDeVista> columnasDe(const ModeloConsulta& consulta);

    ModeloDeRejilla* modelo() const { return modelo_; }
    QTableView* vista() const { return vista_; }
    TCajaDeAgrupacion* cajaDeAgrupacion() const { return caja_; }
    QTableWidget* pie() const { return pie_; }

    int columnas() const;
    const ColumnaDeVista& columna(int i) const;
    // Model columns in the order the person arranged them.
    std::vector<int> columnasEnOrden() const;
    void ocultaColumna(int columna, bool oculta = true);
    bool columnaVisible(int columna) const;
    int anchoDeColumna(int columna) const;

    // Rows whose text in the column contains `texto` (blank: no filter).
    void filtra(int columna, const QString& texto);
    // The "Filtro" button's state: the grouping box, sorting by a title and
    // the titles' right-click menu shown or hidden together.
    void muestraHerramientasDeFiltro(bool activo);
    // The right-click menu of a column title: filter, group, hide, summaries.
    QMenu* menuDeColumna(int columna);

    void agrupaPor(int columna);
    void desagrupa(int columna);
    void agregaResumen(int columna, TipoResumen tipo, const QString& formato = {});
    void agregaResumenDeGrupo(int columna, TipoResumen tipo, const QString& formato = {});
    QString textoDePie(int columna) const;
    // Collapses or expands the group whose row is `fila`.
    void alternaGrupo(int fila);

    // Column order, widths, visibility, grouping and sort, in one INI section.
    // A restored layout keeps its widths: the grid does not size them again.
    bool guardaDiseno(const QString& ruta, const QString& seccion) const;
    void restauraDiseno(const QString& ruta, const QString& seccion);

    // Each column as wide as its title and the texts of the rows read so far
    // (at most kAnchoMaximo pixels); the last column takes what remains of
    // the grid's width. Done by itself when a new result is first shown.
    void ajustaAnchos();
    static constexpr int kAnchoMaximo = 320;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void ajustaAnchosPendientes();

    void actualizaPie();
    void actualizaCaja();
    void aplicaSpans();
    bool eventFilter(QObject* o, QEvent* e) override;

    ModeloDeRejilla* modelo_;
    TCajaDeAgrupacion* caja_;
    QTableView* vista_;
    QTableWidget* pie_;
    int seccionArrastrada_ = -1;
    bool anchosPendientes_ = false;
    QPoint inicioArrastre_;
};
