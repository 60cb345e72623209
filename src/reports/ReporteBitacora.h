#pragma once

#include "reports/VentanaDeReporte.h"

class QDateEdit;
class QLineEdit;
class ContextoDeVentana;

// "Reporte Bitacora": the activity log between two dates, by user-name
// prefix, printed with template -18.
class TfrmReporteBitacora : public TVentanaDeReporte {
    Q_OBJECT
public:
    explicit TfrmReporteBitacora(ContextoDeVentana& ctx, QWidget* padre = nullptr);

    QLineEdit* edUserName() const { return usuario_; }
    QDateEdit* dtFechaINI() const { return inicio_; }
    QDateEdit* dtFechaFIN() const { return fin_; }

    void Ejecutar() override;

    // The built-in template: the page frame and one line per log row.
    static Plantilla PlantillaBitacora();

protected:
    Plantilla plantillaIncorporada() const override { return PlantillaBitacora(); }

private:
    QLineEdit* usuario_;
    QDateEdit* inicio_;
    QDateEdit* fin_;
};

// Registers the report windows of this folder with the option table.
void registraVentanasDeReportes();

inline const QString kTituloBitacora = QStringLiteral("Reporte de Bitácora");
