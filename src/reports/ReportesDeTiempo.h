#pragma once

#include "reports/VentanaDeReporte.h"
#include "ui/ContextoDeVentana.h"

#include <QDate>
#include <QDateTime>
#include <QList>

class QCheckBox;
class QComboBox;
class QTimeEdit;
class QDateEdit;
class QLineEdit;
class QListWidget;

// What the time and incident reports filter on.
struct ParametrosDeTiempo {
    QString nombre;                  // prefix of the full name, any case
    int claveINI = 0, claveFIN = 0;  // both above 0 and in order, or no key filter
    QDate desde = QDate::currentDate(), hasta = QDate::currentDate();
    // Times of day of the period's ends (the punch report's own).
    QTime horaINI = QTime(0, 0, 0, 1), horaFIN = QTime(23, 59, 59, 999);
    int tipoChecada = -1;            // punch type; -1 "Todos"
    int departamentoUsuario = 0;     // the user's binding; 0: none
    int proyectoUsuario = 0;
    QString orden;                   // the member's default, or select positions
    // Punctuality: checked ranges 1..7 and events 1..4, as listed on screen.
    QList<int> rangos = QList<int>() << 1 << 2 << 3;
    QList<int> eventos = QList<int>() << 1;
    bool descontarRetardos = true;   // worked time and its summary
    bool bitacora = false;           // incidents: the log instead of the applied ones
};

// A statement, or the message that stops it.
struct ConsultaDeTiempo {
    ConsultaArmada consulta;
    QString error;
};

// One column of a built-in template.
struct ColumnaDeTiempo {
    const char* titulo;
    const char* campo;
    double ancho;  // millimetres
    const char* formato = "";
};

// One time or incident report: its window, template, order, titles, help
// topic and statement.
struct InformeDeTiempo {
    int opcion = 0;
    QString ventana;    // "TfrmReportePuntualidad"
    QString pestana;    // "tsReportePuntualidad"
    int plantilla = 0;  // template key
    QString orden;      // default order
    QString titulo;     // export title and page header
    QString ayuda;      // help topic
    ConsultaDeTiempo (*consulta)(const ParametrosDeTiempo&) = nullptr;
    std::vector<ColumnaDeTiempo> columnas;  // of the built-in template
    bool conRangos = false;      // punctuality's ranges and events
    bool conDescontar = false;   // "Descontar Retardos"
    bool conBitacora = false;    // "Bitácora"
    bool conMenuDeRejilla = false;
    int columnaDeCuenta = -1;    // the column counted in the footer
    bool conChecadas = false;    // times of day, punch type and the DAT file
};

// The members, in option order.
const std::vector<InformeDeTiempo>& InformesDeTiempo();
// The member of an option; null for any other option.
const InformeDeTiempo* InformeDeTiempoDeOpcion(int opcion);

// The statements, one per member.
ConsultaDeTiempo ConsultaPuntualidad(const ParametrosDeTiempo& p);
ConsultaDeTiempo ConsultaTiempoExtra(const ParametrosDeTiempo& p);
ConsultaDeTiempo ConsultaTiempoLaborado(const ParametrosDeTiempo& p);
ConsultaDeTiempo ConsultaIncidencias(const ParametrosDeTiempo& p);
ConsultaDeTiempo ConsultaResumenIncidencias(const ParametrosDeTiempo& p);
ConsultaDeTiempo ConsultaResumenPuntualidad(const ParametrosDeTiempo& p);
ConsultaDeTiempo ConsultaResumenTiempoExtra(const ParametrosDeTiempo& p);
ConsultaDeTiempo ConsultaResumenTiempoLaborado(const ParametrosDeTiempo& p);
ConsultaDeTiempo ConsultaTickets(const ParametrosDeTiempo& p);
ConsultaDeTiempo ConsultaChecadas(const ParametrosDeTiempo& p);

// One punch of the DAT file "Uno interno".
struct ChecadaDat {
    int clave = 0;
    int estacion = 0;
    QDateTime fecha;
    int origen = 0;
};

// The punches of a punch report's rows (ClaveEmpleado, Estacion, Fecha, NumOrigen).
std::vector<ChecadaDat> ChecadasDat(const DatosDeReporte& d);

// Appends one line per punch, "%15d%5d%s%1d" with the time as
// ddmmyyyyhhnnss, Windows-1252 and CR LF; "" or the error's text.
QString EscribeDat(const std::vector<ChecadaDat>& filas, const QString& ruta);

// The DAT file a run at `ahora` (the server's clock) writes in `carpeta`:
// "yymmddhhnnss_Checadas.dat".
QString ArchivoDat(const QString& carpeta, const QDateTime& ahora);

// The built-in template of a member: the page frame, landscape, one line per row.
Plantilla PlantillaDeTiempo(const InformeDeTiempo& informe);

// A time or incident report window, configured by its member.
class TfrmReporteDeTiempo : public TVentanaDeReporte, public VentanaConClave {
    Q_OBJECT
public:
    TfrmReporteDeTiempo(ContextoDeVentana& ctx, const InformeDeTiempo& informe, QWidget* padre = nullptr);

    const InformeDeTiempo& informe() const { return informe_; }
    QLineEdit* edNombre() const { return nombre_; }
    QLineEdit* edClaveEmpleadoINI() const { return claveINI_; }
    QLineEdit* edClaveEmpleadoFIN() const { return claveFIN_; }
    QDateEdit* dtFechaINI() const { return fechaINI_; }
    QDateEdit* dtFechaFIN() const { return fechaFIN_; }
    QListWidget* clbRango() const { return rangos_; }
    QListWidget* cblTipoAsistencia() const { return eventos_; }
    QCheckBox* cbDescontarRetardos() const { return descontar_; }
    QCheckBox* cbBitacora() const { return bitacora_; }
    QTimeEdit* dtHoraINI() const { return horaINI_; }
    QTimeEdit* dtHoraFIN() const { return horaFIN_; }
    QComboBox* cbTipoChecada() const { return tipoChecada_; }
    // "Exportar a DAT (Uno interno)": the rows into the program folder's
    // "Checadas" folder; the file's name, or "" when nothing was written.
    QString ExportarDat();
    // "Instituto Corvena": the punches by employee and time (order "2,4"),
    // printed on that customer's card, a built-in layout never stored.
    void InstitutoCorvena();

    ParametrosDeTiempo parametros() const;
    void Ejecutar() override;
    // An employee key shows that employee (captura --clave).
    void muestraClave(const QString& clave) override;

protected:
    Plantilla plantillaIncorporada() const override { return PlantillaDeTiempo(informe_); }

private:
    const InformeDeTiempo& informe_;
    ContextoDeVentana& ctx_;
    QLineEdit* nombre_;
    QLineEdit* claveINI_;
    QLineEdit* claveFIN_;
    QDateEdit* fechaINI_;
    QDateEdit* fechaFIN_;
    QListWidget* rangos_ = nullptr;
    QListWidget* eventos_ = nullptr;
    QCheckBox* descontar_ = nullptr;
    QCheckBox* bitacora_ = nullptr;
    QTimeEdit* horaINI_ = nullptr;
    QTimeEdit* horaFIN_ = nullptr;
    QComboBox* tipoChecada_ = nullptr;
};

// What the incomplete-days report filters on.
struct ParametrosDeDiasIncompletos {
    int empleado = 0;  // above 0: only that employee
    QDate desde = QDate::currentDate(), hasta = QDate::currentDate();
    int tipo = 2;      // 1 "Falta la Entrada", 2 "Falta la Salida", 3 "Falta el Inicio de Comida", 4 "Falta el Final de Comida"
    int departamentoUsuario = 0;
    int proyectoUsuario = 0;
    QString orden = QStringLiteral("1,3");
};

ConsultaArmada ConsultaDiasIncompletos(const ParametrosDeDiasIncompletos& p);
// The punches of one employee on one day, in time order.
ConsultaArmada ConsultaChecadasDelDia(int empleado, const QDate& dia);

class ModeloConsulta;

// "Días Incompletos": work days missing one punch of a pair, and the day's
// punches of the current row in a second grid.
class TfrmReporteDiasIncompletos : public TVentanaDeReporte {
    Q_OBJECT
public:
    explicit TfrmReporteDiasIncompletos(ContextoDeVentana& ctx, QWidget* padre = nullptr);
    ~TfrmReporteDiasIncompletos() override;

    QLineEdit* edClaveEmpleado() const { return empleado_; }
    QDateEdit* dtFechaINI() const { return fechaINI_; }
    QDateEdit* dtFechaFIN() const { return fechaFIN_; }
    // "Tipo": item 0 "Falta la Entrada" … 3 "Falta el Final de Comida".
    QComboBox* cbTipo() const { return tipo_; }
    TRejillaDeDatos* rejillaDeChecadas() const { return checadas_; }

    ParametrosDeDiasIncompletos parametros() const;
    void Ejecutar() override;
    // The table print of the grid, titled as the report.
    void Imprimir() override;

protected:
    Plantilla plantillaIncorporada() const override;

private:
    void muestraChecadas();

    ContextoDeVentana& ctx_;
    QLineEdit* empleado_;
    QDateEdit* fechaINI_;
    QDateEdit* fechaFIN_;
    QComboBox* tipo_;
    TRejillaDeDatos* checadas_;
    std::unique_ptr<ModeloConsulta> modeloChecadas_;
};

inline const QString kTituloDiasIncompletos = QStringLiteral("Reporte de Días Incompletos");

// Registers the members with the option table.
void registraReportesDeTiempo();

inline const QString kSeleccioneUnRango = QStringLiteral("Seleccione un rango");
inline const QString kSinTiposDeChecada = QStringLiteral("Error: Se han suprido los tipos de checada");
inline const QString kSeleccioneChecadas = QStringLiteral("Seleccione un conjunto de checadas");
inline const QString kSeleccioneTipoDeRegistro = QStringLiteral("Seleccione a que tipo de Registro se refiere");
