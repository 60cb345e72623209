#pragma once

#include "db/Consulta.h"
#include "ui/Ordenar.h"
#include "ui/Seleccion.h"

#include <QDialog>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ContextoDeVentana;
struct Sesion;
class QWidget;

// Opens the member's modal selection dialog with its top-left corner just
// below `boton` (centred on `boton`'s window when `centrado`), in the
// caller's mode ("ModificarDepartamento", "Proyectos", …). A pick calls
// `entrega` with the chosen row when the member knows the mode; a mode it
// does not know delivers nothing. True when a row was delivered.
bool Selecciona(ContextoDeVentana& ctx, MiembroDeSeleccion miembro, const QString& modo,
                const EntregaDeSeleccion& entrega, QWidget* boton = nullptr, bool centrado = false);

// For tests: instead of showing the modal dialog, `Selecciona` asks this
// function which key the person picks (nothing: the dialog is closed
// without a pick) and delivers that row of the member's query as a pick
// would. An empty function restores the dialog.
using RespuestaDeSeleccion = std::function<std::optional<Valor>(MiembroDeSeleccion miembro, const QString& modo)>;
void fijaRespuestaDeSeleccion(RespuestaDeSeleccion respuesta);

// ---------------------------------------------------------------------------
// The dialog itself, for the windows that open it and for tests.

class ModeloConsulta;
class QAction;
class QLineEdit;
class QPushButton;
class QToolButton;
class TRejillaDeDatos;

// How one member lists its catalogue.
struct DefinicionDeSeleccion {
    QString nombre;        // object name, "TfrmSeleccionarDepartamentos"
    QString titulo;        // caption
    QString edicion;       // object name of the search edit
    QString ayuda;         // help topic
    QString exportacion;   // title of prints and exports
    QString clave;         // key column
    int ordenInicial = 1;  // select position of the default order column
    bool filtra = true;    // false: the search text is ignored
    QStringList modos;     // the caller modes it delivers to
};

const DefinicionDeSeleccion& definicionDe(MiembroDeSeleccion miembro);

// The member's select for this session, with the `:Filtro` parameter when
// the member filters, and the parameters it binds (the filter excepted).
struct ConsultaDeSeleccion {
    QString sql;
    std::vector<std::pair<QString, Valor>> parametros;
};
ConsultaDeSeleccion consultaDe(MiembroDeSeleccion miembro, const Sesion& sesion);

// "%" + the text in capitals + "%".
QString filtroDeBusqueda(const QString& texto);

// The searchable, sortable, exportable list of one catalogue.
class TfrmSeleccionar : public QDialog {
    Q_OBJECT
public:
    // Runs the query with an empty search, in the default order.
    TfrmSeleccionar(ContextoDeVentana& ctx, MiembroDeSeleccion miembro, const QString& modo = {},
                    EntregaDeSeleccion entrega = {}, QWidget* padre = nullptr);
    ~TfrmSeleccionar() override;

    MiembroDeSeleccion miembro() const { return miembro_; }
    const DefinicionDeSeleccion& definicion() const { return def_; }
    QLineEdit* edDescripcion() const { return edDescripcion_; }
    QPushButton* bbBuscar() const { return bbBuscar_; }
    QWidget* pnlHerramientas() const { return herramientas_; }
    QToolButton* sbFiltro() const { return sbFiltro_; }
    TRejillaDeDatos* rejilla() const { return rejilla_; }
    ModeloConsulta* consulta() const { return consulta_.get(); }
    const ClausulaDeOrden& clausula() const { return clausula_; }
    QAction* mnuElementosDelGrupo() const { return mnuElementos_; }
    // Rows the last query returned (every row read).
    int filas() const;

    // "Ejecutar Consulta" (also Enter in the search edit).
    void Buscar();
    // Opens the sort dialog; when accepted, its clause orders the query.
    void Ordenar();
    // Orders by these levels (none: database order) and queries again.
    void Ordenar(const std::vector<NivelDeOrden>& niveles);
    void Filtro(bool activo);
    void Imprimir();
    void ExportarExcel();
    void ExportarHTML();
    void ExportarXML();
    void ExportarTXT();
    void Sumario();
    void SumarioPorGrupo();
    void ElementosDelGrupo();
    void Ayuda();

    // The pick: the focused row, or a given view row. A group row or no row
    // does nothing; otherwise the row goes to the opener when the member
    // knows the caller's mode, and the dialog closes. True when delivered.
    bool Seleccionar();
    bool SeleccionaFila(int filaDeVista);
    bool entregado() const { return entregado_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void preparaRejilla();
    void rehaceResumenes();
    void habilitaHerramientas();

    ContextoDeVentana& ctx_;
    MiembroDeSeleccion miembro_;
    const DefinicionDeSeleccion& def_;
    QString modo_;
    EntregaDeSeleccion entrega_;
    ClausulaDeOrden clausula_;
    std::unique_ptr<ModeloConsulta> consulta_;
    bool entregado_ = false;
    bool sumario_ = true;  // "Sumario" and "Sumario por grupo" start on
    bool sumarioPorGrupo_ = true;
    bool elementosOcultos_ = false;

    QLineEdit* edDescripcion_;
    QPushButton* bbBuscar_;
    QWidget* herramientas_;
    QToolButton* sbFiltro_;
    TRejillaDeDatos* rejilla_;
    QAction* mnuElementos_;
};

inline const QString kMostrarElementos = QStringLiteral("Mostrar elementos del grupo");
inline const QString kOcultarElementos = QStringLiteral("Ocultar elementos del grupo");

// Where the dialog goes: its top-left corner just below the button, or
// centred on the button's window; always within `disponible`.
QRect lugarDeSeleccion(const QSize& medida, const QRect& boton, const QRect& ventana, bool centrado,
                       const QRect& disponible);
