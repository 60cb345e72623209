#pragma once

#include "reports/VentanaDeReporte.h"
#include "ui/ContextoDeVentana.h"

class ContextoDeVentana;
class QComboBox;
class QLineEdit;

// What the employee reports filter on.
struct ParametrosDeEmpleados {
    QString nombre;                  // prefix of the full name, any case
    int estatus = 0;                 // 0 "Alta", 1 "Baja Temporal", 2 "Baja"
    int sexo = 0;                    // 0 "Todos", 1 "Femenino", 2 "Masculino"
    int claveINI = 0, claveFIN = 0;  // both above 0 and in order, or no key filter
    int departamentoUsuario = 0;     // the user's binding; 0: none
    int proyectoUsuario = 0;
    QString orden = QStringLiteral("1");
};

// One employee report: its columns, its templates and where it keeps its
// grid layout.
struct InformeDeEmpleados {
    QString ventana;         // "TfrmReporteEmpleados"
    QString pestana;         // "tsReporteEmpleados"
    QStringList columnas;    // select list over Empleados E and its catalogues
    int plantilla = 0;       // template key of "Imprimir"
    int plantillaPorProyecto = 0;  // 0: no "Por Proyecto"
    QString ayuda;           // help topic
    QString archivoDeDiseno; // INI file of the grid layout, in the program folder
};

const InformeDeEmpleados& InformeGeneralDeEmpleados();
const InformeDeEmpleados& InformeAbreviadoDeEmpleados();

// The statement of an employee report.
ConsultaArmada ConsultaDeEmpleados(const InformeDeEmpleados& informe, const ParametrosDeEmpleados& p);

// The order "Por Proyecto" prints in.
inline const QString kOrdenPorProyecto = QStringLiteral("E.ClaveProyecto,E.ClaveEmpleado");

// "Reporte de Empleados": the staff list with its salaries and status,
// configured by one of the members above.
class TfrmReporteEmpleados : public TVentanaDeReporte, public VentanaConClave {
    Q_OBJECT
public:
    explicit TfrmReporteEmpleados(ContextoDeVentana& ctx, QWidget* padre = nullptr);

    const InformeDeEmpleados& informe() const { return informe_; }
    QLineEdit* edNombre() const { return nombre_; }
    QComboBox* cbStatus() const { return status_; }
    QComboBox* cbSexo() const { return sexo_; }
    QLineEdit* edClaveEmpleadoINI() const { return claveINI_; }
    QLineEdit* edClaveEmpleadoFIN() const { return claveFIN_; }

    ParametrosDeEmpleados parametros() const;
    void Ejecutar() override;
    // An employee key shows that employee; other text is a name prefix
    // (captura --clave).
    void muestraClave(const QString& clave) override;

    // Print commands of one template (the report's own, or "Por Proyecto").
    void ImprimirPlantilla(int clave);
    void DisenarPlantilla(int clave);
    void OriginalPlantilla(int clave);
    // Orders by project and key and runs the query again.
    void OrdenarPorProyecto();
    // "Por Proyecto" → "Imprimir": ordered by project, template -20.
    void ImprimirPorProyecto();

    static Plantilla PlantillaEmpleados(bool porProyecto);
    static Plantilla PlantillaAbreviada();

protected:
    TfrmReporteEmpleados(ContextoDeVentana& ctx, const InformeDeEmpleados& informe, QWidget* padre);
    Plantilla plantillaIncorporada() const override;

private:
    void construye(ContextoDeVentana& ctx);

    const InformeDeEmpleados& informe_;
    ContextoDeVentana& ctx_;
    QLineEdit* nombre_;
    QComboBox* status_;
    QComboBox* sexo_;
    QLineEdit* claveINI_;
    QLineEdit* claveFIN_;
};

// "Reporte Empleados (Abreviado)": fewer columns, template -3.
class TfrmReporteEmpleadosAbreviado : public TfrmReporteEmpleados {
    Q_OBJECT
public:
    explicit TfrmReporteEmpleadosAbreviado(ContextoDeVentana& ctx, QWidget* padre = nullptr);
};

inline const QString kTituloCatalogoDeEmpleados = QStringLiteral("Catálogo de Empleados");
inline const QString kArchivoReporteEmpleados = QStringLiteral("ReporteEmpleados.ini");
inline const QString kArchivoReporteEmpleadosAbreviado = QStringLiteral("ReporteEmpleadosAbreviado.ini");
