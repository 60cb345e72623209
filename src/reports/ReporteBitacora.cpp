/*
 * The activity-log report window. The constructor builds a two-row bar with a user name and a date
 * range, and pressing Enter in the user field runs Ejecutar. Ejecutar opens the Bitacora query
 * over whole days and orders it by log number unless the sort dialog set positions.
 * PlantillaBitacora builds the built-in printed layout from the page frame: a column header, one
 * data line per row and a count summary. registraVentanasDeReportes maps option numbers to window
 * factories and then adds the catalog and time reports.
 */
#include "reports/ReporteBitacora.h"

#include "ui/ContextoDeVentana.h"
#include "platform/Rutas.h"
#include "platform/Version.h"
#include "reports/ReporteAsistencia.h"
#include "reports/ReporteEmpleados.h"
#include "reports/ReportesDeCatalogos.h"
#include "reports/ReportesDeTiempo.h"
#include "reports/Reportes.h"

#include <QDateEdit>
#include <QLabel>
#include <QGridLayout>
#include <QLineEdit>

TfrmReporteBitacora::TfrmReporteBitacora(ContextoDeVentana& main, QWidget* padre)
    : TVentanaDeReporte(main.conexion(), main.sesion().NivelUsuario, clavesDeReporte::Bitacora, kTituloBitacora,
                        UsuarioDeReporte(main.sesion()), padre)
{
    setObjectName(QStringLiteral("tsReporteBitacora"));
    usaDiccionario(&main.diccionario());
    usaContexto(main, kTituloBitacora);
    // The default order. Ejecutar falls back to the same column whenever the current order is not
    // a list of select positions.
    fijaOrden(QStringLiteral("NumBitacora"));
    // Two rows, so the bar fits 1024 pixels beside the report's buttons.
    auto* form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("Usuario"), this), 0, 0);
    usuario_ = new QLineEdit(this);
    usuario_->setObjectName(QStringLiteral("edUserName"));
    form->addWidget(usuario_, 0, 1, 1, 3);
    inicio_ = EditorDeFecha(this, "dtFechaINI");
    fin_ = EditorDeFecha(this, "dtFechaFIN");
    form->addWidget(new QLabel(QStringLiteral("Del"), this), 1, 0);
    form->addWidget(inicio_, 1, 1);
    form->addWidget(new QLabel(QStringLiteral("al"), this), 1, 2);
    form->addWidget(fin_, 1, 3);
    panelDeParametros()->addLayout(form);
    connect(usuario_, &QLineEdit::returnPressed, this, &TfrmReporteBitacora::Ejecutar);
    // The grid menu's layout file is read from the program directory.
    construyeMenuDeRejilla(DirectorioPrograma() + QStringLiteral("ReporteBitacora.ini"));
}

void TfrmReporteBitacora::Ejecutar()
{
    // The range runs from just after midnight of the start date to the last millisecond of the end
    // date, so both chosen days count in full; 1 to 3 of a month spans three days.
    const QDateTime desde = instante(inicio_->date(), QTime(0, 0, 0, 1));
    const QDateTime hasta = instante(fin_->date(), QTime(23, 59, 59, 999));
    // The sort dialog's positions replace the default order.
    const QString orden = EsOrdenDePosiciones(ordenActual()) ? ordenActual() : QStringLiteral("NumBitacora");
    // The user filter is a prefix match. "ana " becomes "ANA%" and matches ANA and ANABEL, and an
    // empty field becomes "%". The order text is concatenated, but only positions or the fixed
    // column ever reach it.
    abreConsulta(QStringLiteral("Select NumBitacora,UserName,Fecha,Referencia From Bitacora Where Fecha Between :FechaINI and :FechaFIN "
                                "and Upper(UserName) Like :UserName Order By ") + orden,
                 {{QStringLiteral("FechaINI"), desde},
                  {QStringLiteral("FechaFIN"), hasta},
                  {QStringLiteral("UserName"), usuario_->text().trimmed().toUpper() + u'%'}});
    aplicaDisenoYCuenta(0);
}

Plantilla TfrmReporteBitacora::PlantillaBitacora()
{
    Plantilla p = MarcoDePagina(kTituloBitacora);
    const double w = p.anchoUtil();
    BandaDeReporte* encabezado = p.banda(TipoBanda::EncabezadoDePagina);
    // Each column puts its bold title in the page header at y 18 and its field in the data band at
    // y 0, with the same x and width so they line up. Referencia takes the rest of the useful
    // width; a width of 190 leaves it 88.
    struct Col { const char* titulo; const char* campo; double x, ancho; Qt::Alignment a; const char* formato; };
    const Col cols[] = {
        {"Num. Bitácora", "NumBitacora", 0, 26, Qt::AlignRight | Qt::AlignVCenter, ""},
        {"Usuario", "UserName", 30, 30, Qt::AlignLeft | Qt::AlignVCenter, ""},
        {"Fecha", "Fecha", 62, 38, Qt::AlignLeft | Qt::AlignVCenter, "dd/mm/yyyy hh:nn:ss"},
        {"Referencia", "Referencia", 102, w - 102, Qt::AlignLeft | Qt::AlignVCenter, ""},
    };
    // A height of 24 leaves room for the 5-high titles placed at y 18.
    encabezado->alto = 24;
    BandaDeReporte datos;
    datos.tipo = TipoBanda::DatosMaestros;
    datos.nombre = QStringLiteral("MasterData1");
    datos.alto = 5;
    for (const Col& c : cols) {
        ObjetoDeReporte t = textoDeReporte(QString::fromUtf8(c.titulo), QRectF(c.x, 18, c.ancho, 5), c.a);
        t.negrita = true;
        t.tamano = 9;
        encabezado->objetos.push_back(t);
        // A dataset field expression for the column, named after the field.
        ObjetoDeReporte d = textoDeReporte(QStringLiteral("[frxDBDataset.\"%1\"]").arg(QString::fromLatin1(c.campo)),
                                           QRectF(c.x, 0, c.ancho, 5), c.a);
        d.tamano = 9;
        d.formato = QString::fromLatin1(c.formato);
        d.nombre = QString::fromLatin1(c.campo);
        datos.objetos.push_back(d);
    }
    BandaDeReporte sumario;
    sumario.tipo = TipoBanda::Sumario;
    sumario.nombre = QStringLiteral("ReportSummary1");
    sumario.alto = 8;
    ObjetoDeReporte cuenta = textoDeReporte(QStringLiteral("Registros: [COUNT]"), QRectF(0, 2, 60, 5));
    cuenta.negrita = true;
    cuenta.tamano = 9;
    sumario.objetos.push_back(cuenta);
    // The data and summary bands go right after the frame's first band, and the frame's other
    // bands follow them.
    p.bandas.insert(p.bandas.begin() + 1, {datos, sumario});
    return p;
}

void registraVentanasDeReportes()
{
    // Each option number gets a factory that builds a new window on the caller's context.
    registraVentana(8, [](ContextoDeVentana& ctx) -> QWidget* { return new TfrmReporteAsistencia(ctx); });
    registraVentana(49, [](ContextoDeVentana& ctx) -> QWidget* { return new TfrmReporteBitacora(ctx); });
    registraVentana(2, [](ContextoDeVentana& ctx) -> QWidget* { return new TfrmReporteEmpleados(ctx); });
    registraVentana(3, [](ContextoDeVentana& ctx) -> QWidget* { return new TfrmReporteEmpleadosAbreviado(ctx); });
    registraListadosDeCatalogos();
    registraReportesDeTiempo();
}
