#pragma once

#include "reports/MotorDeReporte.h"
#include "reports/Plantilla.h"

#include <functional>

class Conexion;
class QWidget;

// The print, design and restore commands of one template key, for windows
// that are not report windows (the attendance card): the company's stored
// template when it has one, else the built-in layout.
class ImpresionConPlantilla {
public:
    ImpresionConPlantilla(const Conexion& cx, int clave, std::function<Plantilla()> incorporada);

    int clave() const { return clave_; }
    // The stored template, or the built-in one; a stored file this program
    // cannot read is never run: the built-in layout is used, with a warning.
    Plantilla carga(QWidget* padre) const;
    // The template laid out over `datos`.
    ReportePreparado Prepara(const DatosDeReporte& datos, QWidget* padre) const;
    // The template over `datos` in the preview.
    ReportePreparado Imprimir(const DatosDeReporte& datos, const QString& titulo, QWidget* padre) const;
    // Level 1 only: the designer over `datos`, then "¿Desea guardar los
    // cambios?"; "Si" stores the template. Returns true when it was stored.
    bool Disenar(int nivelUsuario, const DatosDeReporte& datos, QWidget* padre) const;
    // Level 1 only: drops the stored template.
    void Original(int nivelUsuario) const;

private:
    const Conexion& cx_;
    int clave_;
    std::function<Plantilla()> incorporada_;
};

// Stores `p` as the template of `clave` through its temporary file; the
// file's error is shown and nothing is stored when it cannot be written.
bool GuardaPlantillaDeUsuario(const Conexion& cx, int nivelUsuario, int clave, const Plantilla& p, QWidget* padre);

inline const QString kDeseaGuardar = QStringLiteral("¿Desea guardar los cambios?");
inline const QString kPlantillaNoValida =
    QStringLiteral("La plantilla guardada de este reporte no es válida; se usará la plantilla original.");

// The designer the print commands open; tests put in their own so nothing
// waits on a modal dialog. Empty: the real designer.
using DisenadorDePlantillas = std::function<void(Plantilla&, const DatosDeReporte&)>;
void fijaDisenadorDePlantillas(DisenadorDePlantillas d);
// Runs the designer in place (the test's, or the real one unless messages
// are being recorded).
void AbreDisenador(Plantilla& p, const DatosDeReporte& datos, QWidget* padre);
