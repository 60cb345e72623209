/*
 * Tests the activity-log report window end to end. A fixture logs into the main window and seeds
 * three log rows. Each test opens the window through its menu option, runs the query with Ejecutar
 * and renders it with Imprimir, then reads the printed page's texts. Designer changes go in
 * through a static hook on TVentanaDeReporte, which TearDown clears, and saved designs are read
 * straight from the Reportes table. RegistroDeMensajes captures message boxes and also supplies
 * scripted answers, so tests check both dialog text and that no message appeared.
 */
#include "app/Main.h"
#include "app/Password.h"
#include "reports/ReporteBitacora.h"
#include "db/Consulta.h"
#include "reports/Exportar.h"
#include "reports/Reportes.h"
#include "reports/VistaPrevia.h"
#include "support/BaseDePrueba.h"
#include "ui/Mensaje.h"
#include "ui/RejillaDeDatos.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QFile>
#include <QTabWidget>
#include <QLineEdit>
#include <QTemporaryDir>

#include "Acceso.h"

namespace {

// The main window logged in as SYSDBA, with three activity-log rows today.
class ReporteBitacora : public PruebaConEmpresa {
protected:
    void SetUp() override
    {
        PruebaConEmpresa::SetUp();
        cx.cierra();
        main = std::make_unique<TMainForm>();
        // Points the program directory at a throwaway folder, with a trailing slash so file names
        // can be appended directly.
        main->sesion().DirectorioPrograma = carpeta.path() + u'/';
        ASSERT_NE(entra(*main, ruta, QStringLiteral("SYSDBA")), nullptr);
        // Login must leave no messages, otherwise later checks that expect an empty message log
        // would fail for the wrong reason.
        ASSERT_TRUE(mensajes.mensajes().isEmpty()) << mensajes.ultimo().texto.toStdString();
        // Each row is committed in its own transaction. Rows get numbers 100, 101 and 102 and
        // times 09:00, 09:01 and 09:02 today. Only the second row has a user other than SYSDBA,
        // which the prefix filter check relies on.
        const char* referencias[] = {"Departamentos. Añadió: 5", "Puestos. Modificó: 2", "Empleados. Suprimió: 9"};
        int n = 0;
        for (const char* r : referencias) {
            Transaccion tr(main->conexion());
            Consulta q(tr, QStringLiteral("Insert Into Bitacora (NumBitacora, UserName, Fecha, Referencia, Opcion, SubOpcion) "
                                          "Values (:N, :U, :F, :R, 0, 0)"));
            q.param(QStringLiteral("N"), 100 + n).param(QStringLiteral("U"), n == 1 ? "ana" : "SYSDBA");
            q.param(QStringLiteral("F"), instante(QDate::currentDate(), QTime(9, n))).param(QStringLiteral("R"), QString::fromUtf8(r));
            q.ejecuta();
            tr.commit();
            ++n;
        }
    }

    void TearDown() override
    {
        // The designer hook is static, so destroying the window would not reset it; clearing it
        // here keeps a title injected by one test out of the next.
        TVentanaDeReporte::fijaDisenador({});
        main.reset();
        PruebaConEmpresa::TearDown();
    }

    TfrmReporteBitacora* abre()
    {
        main->abreOpcion(49);
        // qobject_cast yields null if the option's window is some other type, which callers catch
        // with ASSERT_NE.
        return qobject_cast<TfrmReporteBitacora*>(main->ventanaDeOpcion(49));
    }

    std::vector<QByteArray> guardadas()
    {
        // Reads every stored design blob for key -18; an empty result means nothing was saved.
        Transaccion tr(main->conexion(), ModoTransaccion::SoloLectura);
        std::vector<QByteArray> r;
        for (const Fila& f : Consulta(tr, QStringLiteral("Select Reporte From Reportes Where ClaveReporte = -18")).filas())
            r.push_back(f[0].toByteArray());
        return r;
    }

    // Prints and gives the title box of the first page.
    static QString tituloImpreso(TfrmReporteBitacora& w)
    {
        w.Imprimir();
        return w.ultimoReporte().textos(0).value(0);
    }

    static void cambiaTitulo(const QString& titulo)
    {
        // Installs a designer hook that overwrites the first object of the page-header band, whose
        // text tituloImpreso then reads as the page's first text.
        TVentanaDeReporte::fijaDisenador([titulo](Plantilla& p, const DatosDeReporte&) {
            p.banda(TipoBanda::EncabezadoDePagina)->objetos[0].texto = titulo;
        });
    }

    QTemporaryDir carpeta;
    std::unique_ptr<TMainForm> main;
    RegistroDeMensajes mensajes;
};

// With no filter, one page holds all three rows, the record count and the page number. The
// timestamp check uses the second row, 09:01, in dd/MM/yyyy form.
TEST_F(ReporteBitacora, laOpcion49ImprimeLaBitacoraConSuPlantilla)
{
    TfrmReporteBitacora* w = abre();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->mnuDisenarReporte()->isEnabled());
    EXPECT_TRUE(w->mnuReporteOriginal()->isEnabled());
    w->Ejecutar();
    w->Imprimir();
    ASSERT_EQ(w->ultimoReporte().totalDePaginas(), 1);
    const QStringList t = w->ultimoReporte().textos(0);
    EXPECT_EQ(t.value(0), QStringLiteral("Reporte de Bitácora"));
    for (const char* esperado : {"Departamentos. Añadió: 5", "Puestos. Modificó: 2", "Empleados. Suprimió: 9", "Registros: 3",
                                 "Pág.: 1 de 1", "Chelvo 2.0"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(esperado))) << esperado;
    EXPECT_TRUE(t.contains(QStringLiteral("%1 09:01:00").arg(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")))))
        << t.join(u'|').toStdString();

    // The user-name prefix filters, whatever its case.
    w->edUserName()->setText(QStringLiteral("An"));
    // "An" matches exactly one row only if filtering is by prefix and ignores case, since the
    // other two rows belong to SYSDBA.
    w->Ejecutar();
    w->Imprimir();
    EXPECT_TRUE(w->ultimoReporte().textos(0).contains(QStringLiteral("Registros: 1")));
    EXPECT_TRUE(mensajes.mensajes().isEmpty()) << mensajes.ultimo().texto.toStdString();
}

// The grid's titles are the activity log's own dictionary rows, though
// other tables (Consultas) have the same field names.
TEST_F(ReporteBitacora, titulosDeLaBitacoraEnLaRejilla)
{
    TfrmReporteBitacora* w = abre();
    ASSERT_NE(w, nullptr);
    w->Ejecutar();
    const ModeloDeRejilla* m = w->rejilla()->modelo();
    QStringList titulos;
    for (int c = 0; c < m->columnCount(); ++c)
        titulos << m->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titulos, (QStringList{"Num. Bitácora", "Usuario", "Fecha", "Referencia"}));
    // The count of the number column in the footer, and the grid's menu.
    EXPECT_EQ(w->rejilla()->textoDePie(0), QStringLiteral("3"));
    ASSERT_NE(w->mnuSumario(), nullptr);
    ASSERT_NE(w->mnuSumarioPorGrupo(), nullptr);
    // By field alone, the first row in the dictionary's order (field, then table).
    EXPECT_EQ(main->diccionario().Busca(QStringLiteral("USERNAME")).Tabla, QStringLiteral("Bitacora"));
    EXPECT_EQ(main->diccionario().Busca(QStringLiteral("fecha")).Tabla, QStringLiteral("Bitacora"));

    // Nothing found still exports every title.
    w->edUserName()->setText(QStringLiteral("NADIE"));
    // The filter NADIE matches no row, so the HTML export holds headers only; EscribeHTML returns
    // an empty string on success.
    w->Ejecutar();
    QTemporaryDir salida;
    const QString html = salida.filePath(QStringLiteral("vacio.html"));
    ASSERT_EQ(EscribeHTML(*w->rejilla(), kTituloBitacora, html, QDateTime::currentDateTimeUtc()), QString());
    QFile f(html);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray texto = f.readAll();
    for (const char* t : {"Num. Bit\xE1" "cora", "Usuario", "Fecha", "Referencia"})
        EXPECT_TRUE(texto.contains(QByteArray("<FONT SIZE=3>") + t + "</FONT></TH>")) << t;
}

// Answering No leaves Reportes empty, yet the window keeps the designed title. Answering Si stores
// one blob that LeePlantilla parses back with the new title, and a fresh window opened after
// closing the tab prints it.
TEST_F(ReporteBitacora, disenarPreguntaYSoloSiGuarda)
{
    TfrmReporteBitacora* w = abre();
    w->Ejecutar();
    cambiaTitulo(QStringLiteral("Bitácora de Muebles"));
    // The answer must be queued before Disenar, because the save question is asked inside that
    // call.
    mensajes.responde({QStringLiteral("No")});
    w->Disenar();
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("¿Desea guardar los cambios?"));
    EXPECT_EQ(mensajes.ultimo().botones, (QStringList{"Si", "No"}));
    EXPECT_TRUE(guardadas().empty());
    // The window keeps what was designed for the rest of its life.
    EXPECT_EQ(tituloImpreso(*w), QStringLiteral("Bitácora de Muebles"));

    mensajes.responde({QStringLiteral("Si")});
    w->Disenar();
    ASSERT_EQ(guardadas().size(), 1u);
    const std::optional<Plantilla> guardada = LeePlantilla(guardadas()[0]);
    ASSERT_TRUE(guardada);
    EXPECT_EQ(guardada->bandas.front().objetos[0].texto, QStringLiteral("Bitácora de Muebles"));

    // A newly opened window prints the stored design.
    main->cierraTab(main->sPageControl()->indexOf(w));
    TfrmReporteBitacora* otra = abre();
    // Ensures a new window was built rather than the closed one being handed back.
    ASSERT_NE(otra, w);
    otra->Ejecutar();
    EXPECT_EQ(tituloImpreso(*otra), QStringLiteral("Bitácora de Muebles"));
}

TEST_F(ReporteBitacora, originalBorraPeroLaVentanaAbiertaConservaSuPlantilla)
{
    TfrmReporteBitacora* w = abre();
    cambiaTitulo(QStringLiteral("Diseño propio"));
    mensajes.responde({QStringLiteral("Si")});
    w->Disenar();
    ASSERT_EQ(guardadas().size(), 1u);
    // Original deletes the stored design, but the open window keeps the one it already holds; only
    // a window opened after closing falls back to the built-in title.
    w->Original();
    EXPECT_TRUE(guardadas().empty());
    EXPECT_EQ(tituloImpreso(*w), QStringLiteral("Diseño propio"));
    main->cierraTab(main->sPageControl()->indexOf(w));
    EXPECT_EQ(tituloImpreso(*abre()), QStringLiteral("Reporte de Bitácora"));
}

TEST_F(ReporteBitacora, unaPlantillaAjenaSeAvisaYSeUsaLaOriginal)
{
    Plantilla mia = TfrmReporteBitacora::PlantillaBitacora();
    // Neither blob is a valid design for this window, so each case must raise one warning with
    // kPlantillaNoValida and print the built-in title.
    const std::pair<QByteArray, QString> casos[] = {
        {QByteArray("<?xml version=\"1.0\"?><TfrxReport Version=\"4.7\"><Script>Halt</Script></TfrxReport>"),
         QStringLiteral("Reporte de Bitácora")},
        {QByteArray("\x89PNG\r\n\x1a\n", 8), QStringLiteral("Reporte de Bitácora")},
    };
    for (const auto& [blob, titulo] : casos) {
        {
            Transaccion tr(main->conexion());
            // Deleting every Reportes row first leaves exactly one blob under the key, so each
            // case reads only its own.
            Consulta(tr, QStringLiteral("Delete From Reportes")).ejecuta();
            Consulta q(tr, QStringLiteral("Insert Into Reportes (ClaveReporte, Reporte) Values (-18, :R)"));
            q.param(QStringLiteral("R"), blob).ejecuta();
            tr.commit();
        }
        mensajes.limpia();
        // Built directly rather than through the menu, so the window reads the freshly stored blob
        // and is destroyed at the end of each iteration.
        TfrmReporteBitacora w(*main);
        w.Ejecutar();
        EXPECT_EQ(tituloImpreso(w), titulo);
        EXPECT_EQ(mensajes.ultimo().texto, kPlantillaNoValida);
        EXPECT_EQ(mensajes.ultimo().tipo, TipoMensaje::Advertencia);
    }
}

TEST_F(ReporteBitacora, nivelNormalImprimePeroNoDisena)
{
    // Level 0 disables the design and restore menus. Calling Disenar and Original directly must
    // still do nothing: no prompt, no stored design, and the hook's title is ignored.
    main->sesion().NivelUsuario = 0;
    TfrmReporteBitacora w(*main);
    EXPECT_TRUE(w.mnuImprimir()->isEnabled());
    EXPECT_FALSE(w.mnuDisenarReporte()->isEnabled());
    EXPECT_FALSE(w.mnuReporteOriginal()->isEnabled());
    cambiaTitulo(QStringLiteral("no"));
    w.Disenar();
    w.Original();
    EXPECT_TRUE(mensajes.mensajes().isEmpty());
    EXPECT_TRUE(guardadas().empty());
    w.Ejecutar();
    EXPECT_EQ(tituloImpreso(w), QStringLiteral("Reporte de Bitácora"));
}

TEST_F(ReporteBitacora, vistaPreviaAl100PorCiento)
{
    TfrmReporteBitacora* w = abre();
    w->Ejecutar();
    w->Imprimir();
    // The preview opens at 100% zoom and reports a single page; setZoom is checked to take 2.0 and
    // then returns to 1.0.
    TfrmVistaPrevia v(w->ultimoReporte(), kTituloBitacora);
    v.resize(900, 700);
    EXPECT_DOUBLE_EQ(v.zoom(), 1.0);
    EXPECT_EQ(v.lblPagina()->text(), QStringLiteral("Página 1 de 1"));
    v.setZoom(2.0);
    EXPECT_DOUBLE_EQ(v.zoom(), 2.0);
    v.setZoom(1.0);
    // Screenshots are written only when CHELVO_CAPTURAS names a folder; otherwise nothing is shown
    // or saved.
    const QString png = qEnvironmentVariable("CHELVO_CAPTURAS");
    if (!png.isEmpty()) {
        v.show();
        v.grab().save(png + QStringLiteral("/vista-previa.png"));
        w->resize(1000, 600);
        w->grab().save(png + QStringLiteral("/reporte-bitacora.png"));
    }
}

} // namespace

// The default order is NumBitacora ascending, and Ordenar takes a clause of select-list positions.
// "3, 1" sorts by Fecha and then by number, which gives insertion order here because times rise
// with the number.
TEST_F(ReporteBitacora, ordenarCambiaElOrdenDeLaBitacora)
{
    TfrmReporteBitacora* w = abre();
    ASSERT_NE(w, nullptr);
    auto numeros = [&] {
        QStringList r;
        const ModeloDeRejilla* m = w->rejilla()->modelo();
        for (int f : m->filasDeDatos())
            r << m->valor(f, 0).toString();
        return r;
    };
    w->Ejecutar();
    EXPECT_EQ(w->ordenActual(), QStringLiteral("NumBitacora"));
    EXPECT_EQ(numeros(), (QStringList{"100", "101", "102"}));
    // The sort dialog's clause replaces the default and the query runs again.
    w->Ordenar(QStringLiteral("1 Desc"));
    EXPECT_EQ(numeros(), (QStringList{"102", "101", "100"}));
    w->Ordenar(QStringLiteral("3, 1"));
    EXPECT_EQ(numeros(), (QStringList{"100", "101", "102"}));
    // Anything but select-list positions never reaches the statement.
    w->Ordenar(QStringLiteral("1; Delete From Bitacora"));
    EXPECT_EQ(w->ordenActual(), QStringLiteral("3, 1"));
    EXPECT_TRUE(mensajes.mensajes().isEmpty()) << mensajes.ultimo().texto.toStdString();
}
