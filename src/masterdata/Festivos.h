#pragma once

#include "masterdata/Reanclaje.h"
#include "schema/Demo.h"
#include "ui/ContextoDeVentana.h"

#include <QDate>
#include <QString>
#include <QWidget>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QToolButton;

// Holidays without a screen, shared by the window and chelvo-admin.

// Stores one holiday by its date: the activity-log entry first, then an
// update when the date exists, else an insert, committed by itself.
// True when it was added. Throws ErrorBD.
bool GuardaFestivo(ContextoDeVentana& ctx, const QDate& fecha, const QString& descripcion, const QString& oficial);

// Stores every row with a date as `oficial` ("S" or "N"), each by itself;
// then, when `aplicar`, re-anchors every employee as of `hoy` in one
// transaction. Returns how many were stored. Throws ErrorBD: the holidays
// stored before the failure stay.
int GuardaFestivos(ContextoDeVentana& ctx, const std::vector<Festivo>& filas, const QString& oficial, bool aplicar,
                   const QDate& hoy, const AvanceDeReanclaje& avance = {});

// "Un día Oficial ha sido registrado", "8 días Oficiales han sido registrados",
// and the same for the non-official ones.
QString MensajeDeFestivosGuardados(int cuantos, bool oficiales);

// The years the lists are offered for.
inline constexpr int kPrimerAnioDeFestivos = 1958;
inline constexpr int kUltimoAnioDeFestivos = 2200;

inline const QString kAplicarATodos = QStringLiteral("Aplicar los cambios a todos los empleados");
inline const QString kFaltaDescripcionFestivo = QStringLiteral("Falta la descripción del Día Festivo");
inline const QString kFechaNoRegistrada = QStringLiteral("Esta Fecha no ha sido registrada");
inline const QString kFestivoSuprimido = QStringLiteral("El Día Festivo ha sido suprimido por otro medio");

// The holiday window: single holidays by hand on "Especiales", and the
// official and customary lists of a year on the other two tabs.
class TfrmFestivos : public QWidget, public VentanaConClave {
    Q_OBJECT
public:
    static constexpr int kTabEspeciales = 0;
    static constexpr int kTabOficiales = 1;
    static constexpr int kTabNoOficiales = 2;

    explicit TfrmFestivos(ContextoDeVentana& ctx, QWidget* padre = nullptr);

    void Nuevo();
    void TraeFestivo(const QDate& fecha);
    void btnNuevoClick();
    void btnGuardarClick();
    void btnSuprimirClick();
    void btnAyudaClick();
    void Guardar() { btnGuardarClick(); }
    void Suprimir() { btnSuprimirClick(); }
    void sbSeleccionaClick();
    void muestraClave(const QString& clave) override;

    // The lists of a year.
    void ActualizaOficiales(int anio);
    void ActualizaNoOficiales(int anio);
    void SeleccionarTodo();
    void SeleccionarUno();
    void QuitarUno();
    void QuitarTodos();

    // The dated rows of a list grid.
    static std::vector<Festivo> filasDe(const QTableWidget& grid);

    QTabWidget* pcFestivos() const { return tabs_; }
    QDateEdit* dtFecha() const { return dtFecha_; }
    QLabel* lblFecha() const { return lblFecha_; }
    QLineEdit* edDescripcionFestivo() const { return edDescripcion_; }
    QComboBox* cbOficial() const { return cbOficial_; }
    QCheckBox* cbAplicarCambiosAEmpleados() const { return cbAplicar_; }
    QSpinBox* seAnioOficiales() const { return seOficiales_; }
    QSpinBox* seAnioNoOficiales() const { return seNoOficiales_; }
    QTableWidget* pgOficiales() const { return pgOficiales_; }
    QTableWidget* pgListaNoOficiales() const { return pgLista_; }
    QTableWidget* pgNoOficiales() const { return pgElegidos_; }

protected:
    // Enter in the date edit loads that date.
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void construye();
    // Re-anchoring with the progress dialog; false after an error.
    bool guardaLista(const std::vector<Festivo>& filas, const QString& oficial, int& guardados);
    bool reancla();
    static void ponFila(QTableWidget& grid, int fila, const Festivo* f);
    static void mueve(QTableWidget& de, QTableWidget& a, bool soloSeleccionadas);

    ContextoDeVentana& ctx_;
    QTabWidget* tabs_ = nullptr;
    QDateEdit* dtFecha_ = nullptr;
    QLabel* lblFecha_ = nullptr;
    QLineEdit* edDescripcion_ = nullptr;
    QComboBox* cbOficial_ = nullptr;
    QCheckBox* cbAplicar_ = nullptr;
    QSpinBox* seOficiales_ = nullptr;
    QSpinBox* seNoOficiales_ = nullptr;
    QTableWidget* pgOficiales_ = nullptr;
    QTableWidget* pgLista_ = nullptr;
    QTableWidget* pgElegidos_ = nullptr;
    QToolButton* sbSelecciona_ = nullptr;
};
