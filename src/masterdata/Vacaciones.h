#pragma once

#include "masterdata/Catalogo.h"
#include "masterdata/Reanclaje.h"
#include "schema/Demo.h"

#include <QColor>
#include <QDate>
#include <QString>
#include <array>
#include <optional>
#include <utility>
#include <vector>

class QCheckBox;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableWidget;

// The state of one day cell of the two-year grid; its colour shows it.
enum class EstadoDeDia {
    Vacio,                // beyond the month's last day
    Laborable,            // silver
    FinDeSemana,          // gray
    Vacacion,             // lime
    VacacionFinDeSemana,  // teal
    Festivo,              // red: a holiday of the first year
    FestivoSiguiente,     // green: a holiday of the second year
};

// Two consecutive years as 25 rows by 32 columns without a screen: row 0
// and column 0 are headers, rows 1..12 the months of the chosen year,
// rows 13..24 those of the next, columns 1..31 the days.
class RejillaDeVacaciones {
public:
    static constexpr int kFilas = 25;
    static constexpr int kColumnas = 32;

    explicit RejillaDeVacaciones(int anio = 2000) { Nuevo(anio); }

    // Every day back to silver or gray, for `anio` and the next year.
    void Nuevo(int anio);
    int anio() const { return anio_; }

    // Header texts: "24-25" in the corner, "Ene".."Dic" down, "1".."31" across;
    // day cells are blank.
    QString texto(int fila, int columna) const;
    // The month headers of the two years differ.
    QColor colorDeEncabezado(int fila) const;

    QDate fecha(int fila, int columna) const;
    EstadoDeDia estado(int fila, int columna) const;
    // The weekday ("lunes"), or the holiday's description.
    QString pista(int fila, int columna) const;
    QColor color(int fila, int columna) const { return colorDe(estado(fila, columna)); }
    static QColor colorDe(EstadoDeDia estado);

    // The cell of a date of the two years.
    std::optional<std::pair<int, int>> celda(const QDate& fecha) const;

    // Holidays of the two years turn red or green, with their description.
    void MarcaFestivos(const std::vector<Festivo>& festivos);
    // A stored vacation date: holidays keep their colour.
    void MarcaVacacion(const QDate& fecha);
    // The rectangle between two cells, both included; headers are skipped.
    void Marcar(int fila1, int columna1, int fila2, int columna2);
    void Desmarcar(int fila1, int columna1, int fila2, int columna2);

    // Vacation dates, month by month and day by day.
    std::vector<QDate> Fechas() const;

private:
    struct Celda {
        QDate fecha;
        EstadoDeDia estado = EstadoDeDia::Vacio;
        QString pista;
    };
    template <typename F>
    void recorre(int fila1, int columna1, int fila2, int columna2, F cambia);

    int anio_ = 2000;
    std::array<std::array<Celda, kColumnas>, kFilas> celdas_;
};

// The dates of a calendar in `anio` and the next year, in date order.
std::vector<QDate> FechasDeVacaciones(Transaccion& tr, int clave, int anio);
// Every holiday, in date order.
std::vector<Festivo> TodosLosFestivos(Transaccion& tr);
// Replaces the calendar's dates of `anio` and the next year by `fechas`
// (other years stay) and stamps the master row with the time of the save.
void GuardaFechasDeVacaciones(Transaccion& tr, int clave, int anio, const std::vector<QDate>& fechas);

const MiembroDeCatalogo& miembroVacaciones();

inline const QString kAplicarATodosLosEmpleados = QStringLiteral("Aplicar los cambios a todos los empleados");
inline const QString kVacacionesSuprimido = QStringLiteral("El Calendario de Vacaciones ha sido suprimido por otro medio");

// The vacation calendar editor on the catalogue skeleton: the two-year grid,
// the list of its dates and the re-anchoring of its employees on save.
class TfrmVacaciones : public TfrmCatalogo {
    Q_OBJECT
public:
    explicit TfrmVacaciones(ContextoDeVentana& ctx, QWidget* padre = nullptr);

    // TraeCalendario.
    void Trae(int clave) override;
    void TraeCalendario(int clave) { Trae(clave); }
    void Entrega(const Fila& fila) override;

    // The selected cells of the grid.
    void btnMarcarClick();
    void btnDesmarcarClick();
    // The year spin moved.
    void CambiaAnio();

    const RejillaDeVacaciones& rejilla() const { return rejilla_; }
    QSpinBox* seAnio() const { return seAnio_; }
    QTableWidget* sgCalendario() const { return sgCalendario_; }
    QTableWidget* sgFechas() const { return sgFechas_; }
    QCheckBox* cbAplicarCambiosAEmpleados() const { return cbAplicar_; }
    QProgressBar* pbAvance() const { return pbAvance_; }

protected:
    void leeControles() override;

private:
    void construye();
    // The grid for the chosen year with its holidays, and the calendar's
    // dates when one is loaded.
    void rehace(bool conFechas);
    void pinta();
    void ActualizaFechas();
    void marca(bool marcar);

    RejillaDeVacaciones rejilla_;
    QSpinBox* seAnio_ = nullptr;
    QPushButton* btnMarcar_ = nullptr;
    QPushButton* btnDesmarcar_ = nullptr;
    QCheckBox* cbAplicar_ = nullptr;
    QTableWidget* sgCalendario_ = nullptr;
    QTableWidget* sgFechas_ = nullptr;
    QProgressBar* pbAvance_ = nullptr;
};
