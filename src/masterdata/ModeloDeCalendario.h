#pragma once

#include "db/Conexion.h"

#include <QString>
#include <QVariant>
#include <QTime>
#include <optional>
#include <vector>

inline const QString kLabor = QStringLiteral("Labor");
inline const QString kDescanso = QStringLiteral("Descanso");

// One day of an attendance calendar as the editor's grid shows it. Days of
// the week run 1 = Monday … 7 = Sunday; times keep hours and minutes only.
struct DiaDeCalendario {
    QString tipo;  // kLabor, kDescanso, or empty while not initialised
    int dia = 1;
    QTime entrada;
    int horas = 0;
    int minutos = 0;
    int toleranciaEntrada = 0;
    int diaSalida = 1;  // derived
    QTime salida;       // derived
    int toleranciaSalida = 0;
    int diaEntradaComida = 1;
    QTime entradaComida;
    int horasComida = 0;
    int minutosComida = 0;
    int toleranciaEntradaComida = 0;
    int diaSalidaComida = 1;  // derived
    QTime salidaComida;       // derived
    int toleranciaSalidaComida = 0;
    double horasEfectivas = 0;  // derived

    int minutosPorTrabajar() const { return horas * 60 + minutos; }
    int minutosParaComida() const { return horasComida * 60 + minutosComida; }
};

// One `CalendarioDetalle` row.
struct DetalleDeCalendario {
    int difDias = 1;
    int numDia = 1;
    int numDiaComida = 1;
    int tipo = 0;  // 0 "Labor", 1 "Descanso"
    int semana = 1;
    QTime entrada;
    QTime salida;
    QTime entradaComida;
    QTime salidaComida;
    int toleranciaEntrada = 0;
    int toleranciaSalida = 0;
    int toleranciaEntradaComida = 0;
    int toleranciaSalidaComida = 0;
    int minutosPorTrabajar = 0;
    int minutosParaComida = 0;
};

// The general controls above the grid: what a new "Labor" day gets.
struct GeneralesDeCalendario {
    QTime entrada = QTime(8, 0);
    QTime comida = QTime(13, 0);
    int horasLabor = 11;
    int minutosLabor = 0;
    int horasComida = 1;
    int minutosComida = 0;
};

// The grid columns a paste or a general control can change.
enum class ColumnaDeCalendario {
    Entrada,
    Horas,
    Minutos,
    ToleranciaEntrada,
    ToleranciaSalida,
    EntradaComida,
    HorasComida,
    MinutosComida,
    ToleranciaEntradaComida,
    ToleranciaSalidaComida,
};

// An attendance calendar being edited, without widgets: the day-count
// rule, row initialisation, the derived exit, lunch end and effective
// hours, the week numbering and the stored form.
class ModeloDeCalendario {
public:
    static constexpr int kMaximoDeDias = 365;

    explicit ModeloDeCalendario(GeneralesDeCalendario iniciales = {});

    // Seven days from the initial general values: Monday to Friday "Labor",
    // the weekend "Descanso".
    void nuevo();
    // 1 … 365 days: rows past the count go, existing rows keep their content,
    // new rows are initialised.
    void fijaNumDias(int n);
    int numDias() const { return static_cast<int>(dias_.size()); }

    // A row back to the general values, of the given type (by its day of the
    // week when empty), as leaving the type cell does.
    void iniciaFila(int fila, const QString& tipo = {});

    // A general control changed by the person: copied into every "Labor"
    // row. Only Entrada, EntradaComida, Horas, Minutos, HorasComida and
    // MinutosComida are general.
    void cambiaGeneral(ColumnaDeCalendario columna, const QVariant& valor);
    const GeneralesDeCalendario& generales() const { return generales_; }

    // A value pasted into a cell, cut to what the column takes (hours 72,
    // minutes 59, tolerances 180); times are set as given.
    void pega(int fila, ColumnaDeCalendario columna, const QVariant& valor);

    // Exit, lunch end, their days and the effective hours of every row.
    void recalcula();

    // The week of each row: 1 at the start, one more at every Monday that
    // follows a Sunday.
    std::vector<int> semanas() const;

    const std::vector<DiaDeCalendario>& dias() const { return dias_; }
    DiaDeCalendario& dia(int fila) { return dias_.at(static_cast<size_t>(fila)); }

    // Loads the stored days (in DifDias order); the general controls take
    // the first day's values. Work outside 1 … 4320 minutes loads as 11 h
    // 0 min, lunch outside 1 … 240 as 0 h 0 min.
    void cargaDetalle(const std::vector<DetalleDeCalendario>& guardados);
    // The days as they are stored, in grid order.
    std::vector<DetalleDeCalendario> detalle() const;

private:
    GeneralesDeCalendario iniciales_;
    GeneralesDeCalendario generales_;
    std::vector<DiaDeCalendario> dias_;
};

// The calendar's stored days, or nothing when it has none.
std::optional<ModeloDeCalendario> leeCalendario(Transaccion& tr, int clave);

// Replaces the calendar's detail rows by the model's days, in grid order,
// inside the caller's transaction.
void escribeDetalle(Transaccion& tr, int clave, const ModeloDeCalendario& modelo);
