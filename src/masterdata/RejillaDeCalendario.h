#pragma once

#include "masterdata/ModeloDeCalendario.h"

#include <QTableWidget>
#include <array>

// The attendance-calendar grid over a ModeloDeCalendario: two header rows,
// one row per day (row r holds position r - 1), columns found by the hint of
// their second header cell. Derived cells are grey and read-only; every edit
// and paste goes through the model, which keeps the derived values and the
// paste limits.
class TRejillaDeCalendario : public QTableWidget {
    Q_OBJECT
public:
    static constexpr int kFilasDeEncabezado = 2;

    // What each column holds; its grid column is found by its hint.
    enum Campo {
        Tipo, Dia, Entrada, Horas, Minutos, ToleranciaEntrada, DiaSalida, Salida, ToleranciaSalida,
        DiaEntradaComida, EntradaComida, HorasComida, MinutosComida, ToleranciaEntradaComida,
        DiaSalidaComida, SalidaComida, ToleranciaSalidaComida, HorasEfectivas, kCampos
    };

    explicit TRejillaDeCalendario(QWidget* padre = nullptr);

    ModeloDeCalendario& modelo() { return modelo_; }
    const ModeloDeCalendario& modelo() const { return modelo_; }
    // A new model (a loaded calendar, or a fresh one) shown whole.
    void ponModelo(const ModeloDeCalendario& modelo);
    // Rows and cells from the model.
    void muestraModelo();

    // The grid column of a field (found by its hint).
    int columna(Campo campo) const { return columnas_[campo]; }
    static bool esDerivado(Campo campo);
    // The field of a grid column; kCampos for column 0 or an unknown one.
    Campo campoDe(int columna) const;

    // Shown but never changed (the employee window's view).
    void setSoloLectura(bool solo);
    bool soloLectura() const { return soloLectura_; }

    // A value typed or picked into a day's cell (`fila` is the day's index,
    // 0 based): the type re-initialises the row, anything else recomputes
    // the derived values. False when the cell takes no input.
    bool escribe(int fila, int columna, const QString& texto);
    // A pasted value, limited by the model. False when refused.
    bool pega(int fila, int columna, const QString& texto);
    // The value in a cell's open editor goes into the day, and the editor
    // closes: what a save must see when its button was pressed mid-edit.
    void terminaEdicion();
    // Cutting is never allowed: the cells always hold a value.
    bool corta(int fila, int columna) { Q_UNUSED(fila) Q_UNUSED(columna) return false; }

signals:
    // The model changed through the grid.
    void cambio();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void construyeEncabezados();
    void ponCelda(int fila, int columna, const QString& texto, bool editable);

    ModeloDeCalendario modelo_;
    std::array<int, kCampos> columnas_{};
    bool cargando_ = false;
    bool soloLectura_ = false;
};
