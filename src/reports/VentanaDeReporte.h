#pragma once

#include "db/Valor.h"
#include "reports/ImpresionConPlantilla.h"
#include "reports/MotorDeReporte.h"
#include "reports/Plantilla.h"

#include <QHash>
#include <QWidget>
#include <functional>
#include <optional>
#include <memory>

class Conexion;
class ContextoDeVentana;
class ModeloConsulta;
class QAction;
class QGridLayout;
class QLayout;
class QTimeEdit;
class QDateEdit;
class QLineEdit;
class QMenu;
class QHBoxLayout;
class QPushButton;
class QToolButton;
class TRejillaDeDatos;
class TVMDiccionario;

// A report's statement and the values of its parameters.
struct ConsultaArmada {
    QString sql;
    std::vector<std::pair<QString, Valor>> parametros;
};

// The window a row of a report opens: an option, loaded on the row's key
// (or its date), with the buttons of `letras` guarded by the rights of the
// option's menu item.
struct SaltoDeDetalle {
    int opcion = 0;
    QString menu;
    QString letras;
    int columnaClave = 0;
    bool porFecha = false;  // the key is a date, handed over as AAAA-MM-DD
    // When given, the key is the result's column of this name (any case),
    // wherever the statement puts it; `columnaClave` otherwise.
    QString campoClave;
};

// Whether an order clause is made only of select-list positions (and
// " Desc"): the only kind a person's choice may put in a statement.
bool EsOrdenDePosiciones(const QString& clausula);

// The skeleton of every report window: a parameter panel, "Ejecutar
// Consulta", a read-only grid, the print button with "Imprimir", "Diseñar"
// and "Original" (the last two only for level 1), the exports, the side bar
// ("Filtro", "Ordenar", "Ayuda") and the jump from a row to its window.
class TVentanaDeReporte : public QWidget {
    Q_OBJECT
public:
    TVentanaDeReporte(const Conexion& cx, int nivelUsuario, int clave, const QString& titulo,
                      QHash<QString, QString> usuario, QWidget* padre = nullptr);
    ~TVentanaDeReporte() override;

    int clave() const { return clave_; }
    // The export title: what the exports and the table print head with.
    const QString& titulo() const { return titulo_; }
    const Plantilla& plantilla() const { return plantilla_; }
    TRejillaDeDatos* rejilla() const { return rejilla_; }
    QPushButton* bbBuscar() const { return buscar_; }
    QToolButton* btnImprimir() const { return imprimir_; }
    QAction* mnuImprimir() const { return mnuImprimir_; }
    QAction* mnuDisenarReporte() const { return mnuDisenar_; }
    QAction* mnuReporteOriginal() const { return mnuOriginal_; }
    // "Archivo": hidden unless a window offers it; enabled only for level 1.
    QAction* mnuArchivo() const { return mnuArchivo_; }
    // The drop-down "Opciones Varias": the grid exports, then a window's own
    // special exports.
    QMenu* menuOpcionesVarias() const { return opcionesVarias_; }
    // The last report prepared for the preview (tests read its pages).
    const ReportePreparado& ultimoReporte() const { return ultimo_; }

    virtual void Ejecutar() = 0;
    virtual void Imprimir();
    void Disenar();
    void Original();
    void ExportarExcel();

    // Side bar, enabled only while the last query brought rows.
    QWidget* barraLateral() const { return barraLateral_; }
    QToolButton* sbFiltro() const { return filtro_; }
    QPushButton* btnOrdenar() const { return ordenar_; }
    QPushButton* btnAyuda() const { return ayuda_; }
    // The sort dialog's clause (select positions only) replaces the order
    // and the query runs again; anything else is ignored.
    virtual void Ordenar(const QString& clausula);
    const QString& ordenActual() const { return orden_; }
    void Ayuda();
    // Double-click or Enter on a focused row.
    virtual void AbreDetalle();

    // The grid's context menu, for the windows that build it.
    void GuardarConfiguracionDeColumnas();
    void MostrarTodasLasColumnas();
    void Sumario(bool visible);
    bool mostrandoTodas() const { return mostrarTodas_; }
    QAction* mnuSumario() const { return sumario_; }
    QAction* mnuSumarioPorGrupo() const { return sumarioPorGrupo_; }

    // The window's result set as frxDBDataset, every row read.
    DatosDeReporte datosActuales() const;
    // What the template in use prints and designs on: the result set, or a
    // window's own summary of it for a template that accumulates rows.
    virtual DatosDeReporte datosDeImpresion() const { return datosActuales(); }

    // Titles and formats of the grid come from this dictionary when given.
    void usaDiccionario(const TVMDiccionario* d) { diccionario_ = d; }

    // Replaces the modal designer (tests): edits the template, returns when closed.
    using Disenador = DisenadorDePlantillas;
    static void fijaDisenador(Disenador d) { fijaDisenadorDePlantillas(std::move(d)); }

    // The sort and column dialogs live with the selection dialogs; their
    // folder hands them in. The sort dialog gives an order clause made of
    // select-list positions, or nothing when cancelled.
    using DialogoDeOrden = std::function<std::optional<QString>(TRejillaDeDatos&, QWidget*)>;
    using DialogoDeColumnas = std::function<void(TRejillaDeDatos&, QWidget*)>;
    static void fijaDialogos(DialogoDeOrden orden, DialogoDeColumnas columnas);
    static const DialogoDeOrden& dialogoDeOrden();
    static const DialogoDeColumnas& dialogoDeColumnas();

protected:
    virtual Plantilla plantillaIncorporada() const = 0;
    // The help topic of "Ayuda" and the context that opens it and the jump.
    void usaContexto(ContextoDeVentana& ctx, const QString& temaDeAyuda);
    void fijaSalto(const SaltoDeDetalle& salto) { salto_ = salto; }
    // The order a window starts with, or one of its own commands sets.
    void fijaOrden(const QString& orden) { orden_ = orden; }
    // A row of parameters under the bar, for what does not fit beside it at
    // 1024 pixels; rows stay in the order they are added.
    void ponBajoLaBarra(QLayout* fila);
    // "Sumario", "Sumario por grupo", "Mostrar/Ocultar elementos del grupo",
    // "Guardar configuración de columnas", "Mostrar todas las comlumnas" and
    // "Seleccionar Columnas"; the layout is kept in `archivoDeDiseno`.
    void construyeMenuDeRejilla(const QString& archivoDeDiseno);
    // After a query: the saved layout (unless "Mostrar todas las comlumnas"),
    // and the count "######" of the key column in the footer and, when
    // "Sumario por grupo" is on, in the group footers.
    void aplicaDisenoYCuenta(int columnaClave);
    // The source row of the focused row; -1 without one, or on a group row.
    int filaEnfocada() const;
    // Keeps the report prepared by a window's own print.
    void guardaUltimo(ReportePreparado r) { ultimo_ = std::move(r); }
    const QHash<QString, QString>& usuarioDeReporte() const { return usuario_; }
    ContextoDeVentana* contexto() const { return ctx_; }
    bool eventFilter(QObject* o, QEvent* e) override;
    QHBoxLayout* panelDeParametros() const { return parametros_; }
    void abreConsulta(const QString& sql, const std::vector<std::pair<QString, Valor>>& parametros);
    // Windows with several templates print the one of the chosen key.
    void cambiaClave(int clave);
    // frxUserDataSet of this window (extra fields such as the period).
    QHash<QString, QString>& datosDeUsuarioDeVentana() { return usuario_; }
    const Conexion& cx_;
    QString titulo_;

private:
    void cargaGuardada();
    void construyeBarraLateral();
    ContextoDeVentana* ctx_ = nullptr;
    QString temaDeAyuda_;
    SaltoDeDetalle salto_;
    QString orden_;
    QString archivoDeDiseno_;
    bool mostrarTodas_ = false;
    QWidget* barraLateral_ = nullptr;
    QToolButton* filtro_ = nullptr;
    QPushButton* ordenar_ = nullptr;
    QPushButton* ayuda_ = nullptr;
    QAction* sumario_ = nullptr;
    QAction* sumarioPorGrupo_ = nullptr;
    QAction* elementosDelGrupo_ = nullptr;
    const TVMDiccionario* diccionario_ = nullptr;
    int nivel_;
    int clave_;
    QHash<QString, QString> usuario_;
    Plantilla plantilla_;
    ReportePreparado ultimo_;
    std::unique_ptr<ModeloConsulta> modelo_;
    TRejillaDeDatos* rejilla_;
    QHBoxLayout* parametros_;
    QPushButton* buscar_;
    QToolButton* imprimir_;
    QAction* mnuImprimir_;
    QAction* mnuDisenar_;
    QAction* mnuOriginal_;
    QAction* mnuArchivo_;
    QMenu* opcionesVarias_ = nullptr;
    int filasBajoLaBarra_ = 0;
};


// The parameter edits the report windows share: an employee key ("0", whole
// numbers only, `ancho` pixels at most) and a date (today, calendar pop-up,
// dd/MM/yyyy, wide enough for the whole date beside its arrow).
QLineEdit* EditorDeClave(QWidget* padre, const char* nombre, int ancho = 70);
QDateEdit* EditorDeFecha(QWidget* padre, const char* nombre);
// "Nombre" and "Clave del … al" beside "Del … al" on two rows: the employee
// and period parameters most report windows open with, made into the given
// pointers.
QGridLayout* ParametrosDeEmpleadoYPeriodo(QWidget* padre, QLineEdit*& nombre, QLineEdit*& claveINI,
                                          QLineEdit*& claveFIN, QDateEdit*& fechaINI, QDateEdit*& fechaFIN,
                                          int anchoDeClave = 70);
// "Hora del" `dtHoraINI` "al" `dtHoraFIN` (the whole day at first, HH:mm:ss)
// as the start of a row; the edits are returned in `ini` and `fin`.
QHBoxLayout* FilaDeHoras(QWidget* padre, QTimeEdit*& ini, QTimeEdit*& fin);
// An employee key shows that employee (its key as both ends of the range); any
// other text is a name prefix.
void MuestraClaveEnRango(const QString& clave, QLineEdit* nombre, QLineEdit* claveINI, QLineEdit* claveFIN);
