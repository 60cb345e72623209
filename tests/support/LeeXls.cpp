/*
 * Helpers for spreadsheet export tests. LeeXls runs an embedded Python script with xlrd on a .xls
 * file and returns its sheet names, cells, column widths and page settings as JSON.
 * XlsACsvConLibreOffice converts the file to CSV text with a headless soffice, or gives nothing
 * when soffice is not on the path. Both report process failures through GoogleTest expectations,
 * not exceptions.
 */
#include "LeeXls.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QJsonDocument>
#include <QProcess>

namespace {

// Each non-empty cell of the first sheet is keyed by its A1 name, with its value, type, format
// string and bold flag. Column widths are divided by 256. The script then walks the raw Workbook
// stream: four header bytes of type and length, then the data. It reads page records only from the
// second record of type 0x0809 onward, and stops at type 0x000A.
const char* kGuion = R"(
import json, struct, sys, xlrd
from xlrd import compdoc
ruta = sys.argv[1]
libro = xlrd.open_workbook(ruta, formatting_info=True)
hoja = libro.sheet_by_index(0)
celdas = {}
for f in range(hoja.nrows):
    for c in range(hoja.ncols):
        celda = hoja.cell(f, c)
        if celda.ctype == xlrd.XL_CELL_EMPTY:
            continue
        xf = libro.xf_list[celda.xf_index]
        nombre = xlrd.formula.cellname(f, c)
        celdas[nombre] = {
            "valor": celda.value,
            "tipo": "numero" if celda.ctype == xlrd.XL_CELL_NUMBER else "texto",
            "formato": libro.format_map[xf.format_key].format_str,
            "negrita": bool(libro.font_list[xf.font_index].bold),
        }
anchos = {xlrd.formula.colname(c): i.width / 256.0 for c, i in hoja.colinfo_map.items()}
with open(ruta, "rb") as a:
    flujo = compdoc.CompDoc(a.read()).get_named_stream("Workbook")
pagina = {}
pos = 0
hojas_vistas = 0
while pos + 4 <= len(flujo):
    tipo, largo = struct.unpack_from("<HH", flujo, pos)
    datos = flujo[pos + 4:pos + 4 + largo]
    pos += 4 + largo
    if tipo == 0x0809:
        hojas_vistas += 1
    if hojas_vistas < 2:
        continue
    if tipo == 0x002B: pagina["cuadricula"] = struct.unpack("<H", datos)[0]
    elif tipo == 0x0083: pagina["centrado"] = struct.unpack("<H", datos)[0]
    elif tipo == 0x0026: pagina["izquierdo"] = struct.unpack("<d", datos)[0]
    elif tipo == 0x0027: pagina["derecho"] = struct.unpack("<d", datos)[0]
    elif tipo == 0x0028: pagina["superior"] = struct.unpack("<d", datos)[0]
    elif tipo == 0x0029: pagina["inferior"] = struct.unpack("<d", datos)[0]
    elif tipo == 0x00A1:
        papel, escala, _, _, _, opciones = struct.unpack_from("<6H", datos)
        encabezado, pie = struct.unpack_from("<dd", datos, 16)
        pagina.update(papel=papel, escala=escala, horizontal=not (opciones & 2),
                      encabezado=encabezado, pie=pie)
    elif tipo == 0x000A:
        break
print(json.dumps({"hojas": libro.sheet_names(), "celdas": celdas, "anchos": anchos, "pagina": pagina}))
)";

} // namespace

QJsonObject LeeXls(const QString& ruta)
{
    QProcess p;
    // Debian's own interpreter carries python3-xlrd even when another one comes first.
    p.start(QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                   : QStringLiteral("python3"),
            {QStringLiteral("-c"), QString::fromUtf8(kGuion), ruta});
    // Waits at most a minute. Output that is not a JSON object gives an empty QJsonObject.
    p.waitForFinished(60000);
    const QByteArray salida = p.readAllStandardOutput();
    // Standard error is attached to the failure message, so an xlrd error or a missing module
    // shows in the report.
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
    return QJsonDocument::fromJson(salida).object();
}

std::optional<QString> XlsACsvConLibreOffice(const QString& ruta)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    // Returning nullopt lets a caller skip the comparison where no office install is present.
    if (soffice.isEmpty())
        return std::nullopt;
    QTemporaryDir dir;
    QProcess p;
    // A profile of its own, so a running office or another test never interferes.
    p.start(soffice, {QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("perfil")),
                      QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"),
                      QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76"), QStringLiteral("--outdir"),
                      dir.path(), ruta});
    // The CSV keeps the input's base name in the temporary folder, which is removed when dir goes
    // out of scope after the read.
    p.waitForFinished(180000);
    QFile f(dir.filePath(QFileInfo(ruta).completeBaseName() + QStringLiteral(".csv")));
    // If conversion failed, the open fails and the expectation records standard error. An empty
    // string is still returned, not nullopt.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << p.readAllStandardError().constData();
    return QString::fromUtf8(f.readAll());
}
