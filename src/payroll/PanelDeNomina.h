#pragma once

// The pieces the payroll windows build their export and import tabs from:
// the small edits, the period, the rounding group, the double and triple
// overtime boxes, the save dialog of a payroll file and the rows shown in
// the grids beside an import.

#include "payroll/FuentesDeNomina.h"
#include "payroll/Nomina.h"
#include "ui/DialogoArchivo.h"
#include "ui/RejillaEditable.h"

#include <QGroupBox>
#include <QString>

class QBoxLayout;
class QButtonGroup;
class QCheckBox;
class QDateEdit;
class QFormLayout;
class QLabel;
class QLineEdit;
class QTableWidget;

// A date edit "dd/MM/yyyy" with its calendar.
QDateEdit* CreaFecha(const char* nombre);
// A line edit, at most `ancho` pixels wide when `ancho` is above 0.
QLineEdit* CreaEdicion(const char* nombre, int ancho = 0);
QCheckBox* CreaCasilla(const char* nombre, const QString& texto, bool marcada = false);

// The period of an export tab, "Del:" and "Al:" on its form: changing the
// start sets the end to the same day.
struct TPeriodoDeNomina {
    QDateEdit* inicio;
    QDateEdit* fin;
};
TPeriodoDeNomina AgregaPeriodo(QFormLayout& forma, const char* nombreInicio, const char* nombreFin);

// The rounding of overtime hours: "Horas completas", "Medias horas",
// "Parte fraccionaria" (ids 0, 1, 2 of its button group).
class TGrupoDeRedondeo : public QGroupBox {
    Q_OBJECT
public:
    explicit TGrupoDeRedondeo(const QString& titulo, QWidget* padre = nullptr);

    Redondeo redondeo() const;
    void setRedondeo(Redondeo r);
    QButtonGroup* botones() const { return botones_; }

private:
    QButtonGroup* botones_;
};

// The movement grid of an export tab with the label of the written file
// under it, added beside the tab's settings.
struct TRejillaDeMovimientos {
    TRejillaEditable* rejilla;
    QLabel* archivo;
};
TRejillaDeMovimientos AgregaRejillaDeMovimientos(QBoxLayout& lo, std::vector<TRejillaEditable::Columna> columnas);

// The double and triple overtime boxes: checking triples checks doubles,
// unchecking doubles unchecks triples.
void EnlazaDoblesYTriples(QCheckBox* dobles, QCheckBox* triples);
// Puts a pair of settings in the boxes (triples only together with doubles).
void PonDoblesYTriples(QCheckBox* dobles, QCheckBox* triples, bool exportaDobles, bool exportaTriples);

// The save dialog of a payroll file: the chosen name, or empty when the
// dialog was cancelled or the name left blank ("Seleccione un Nombre de
// Archivo" is then shown).
QString PideArchivoDeNomina(QWidget* ventana, const PeticionDeArchivo& peticion);
// Asks for the name and writes the whole file; says "Se generó el Archivo de
// datos:" and the name, or the error. The name, or empty when nothing was
// written.
QString GuardaArchivoDeNomina(QWidget* ventana, const PeticionDeArchivo& peticion, const QByteArray& bytes);

// A grid filled with the rows of a payroll source (read to its end).
void MuestraFuente(QTableWidget& rejilla, FuenteDeNomina& fuente);
// A grid filled with the company's rows of a select. Throws ErrorBD.
void MuestraFilasDeLaEmpresa(QTableWidget& rejilla, const Conexion& cx, const QString& sql);
