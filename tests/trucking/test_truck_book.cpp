// The master's book: its refusals, the sheet read back from the saved file
// (frame, destination blocks, goods lines, totals, finish), and what the
// export leaves on the screen and in the editor's house list; on both engines.
#include "support/ModuleTest.h"
#include "support/Python.h"

#include "company/U_Endereco.h"
#include "data/U_DM_Serv.h"
#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "session/U_Constantes.h"
#include "data/U_DM_Truck.h"
#include "trucking/U_TruckBook.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonDocument>
#include <QProgressBar>
#include <QSettings>
#include <QToolButton>
#include <gtest/gtest.h>

#include <array>

using namespace Qt::StringLiterals;

namespace {


// Master 7 has three destinations: 71 with houses 101 and 102, 72 with house 103, and 73 with
// none. Master 8 has one destination without a terminal and no house. The cell addresses expected
// in the tests follow from these rows, so a change to them moves the expected rows of the book.
class TruckBookTest : public testsupport::ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        // A Monday of March: "março" keeps its ç in lower case.
        ts.fixClock(QDateTime(QDate(2026, 3, 2), QTime(10, 0)));
        ts.grantRights({21});
        TF_Constantes& c = ts.session().constantes();
        c.ECidade = u"santos"_s;
        c.EAssinatura = u"Maria Souza"_s;
        exportFolder = ts.folder() + u"/export"_s;
        ts.session().settings().setValue(u"paths/export"_s, exportFolder);
        ts.session().settings().setValue(u"excel/open"_s, false);

        exec(u"INSERT INTO S_TruckMaster (Mat_Codigo, Mat_RefMaster, Mat_NrMaster) VALUES (7, '26/00007', 'DOC7')"_s);
        exec(u"INSERT INTO S_TruckMaster (Mat_Codigo, Mat_RefMaster, Mat_NrMaster) VALUES (8, '26/00008', 'DOC8')"_s);
        exec(u"INSERT INTO A_Moeda (Mo_Codigo, Mo_Sigla, Mo_Inativo) VALUES (1, 'USD', :f), (2, 'EUR', :f), "
             u"(3, 'XXX', :t)"_s,
             {{u"f"_s, false}, {u"t"_s, true}});
        exec(u"INSERT INTO Cliente (Cl_Codigo, Cl_Cgc) VALUES (5, '12.345.678/0001-90')"_s);
        // TCP has a lower code than ALPHA, so the two orders can be told apart: the book's blocks
        // run by TCP, ALPHA, VAZIO, while the screen's list opens on ALPHA.
        destino(71, 7, u"TCP"_s);
        destino(72, 7, u"ALPHA"_s);
        destino(73, 7, u"VAZIO"_s);
        destino(81, 8, QString());
        house(101, 7, 71, u"ACME"_s, 5, u"LI-1"_s);
        house(102, 7, 71, u"BETA"_s, 0, QString());
        house(103, 7, 72, u"GAMA"_s, 0, QString());
        // Line 1 of house 101: every figure; freight 50.125 rounds to even.
        linha(1001, 101, u"1"_s, {10, 1000.5, 900, 2.5}, u"F1"_s, 100, 1, 150.125, 2, u"PECAS"_s);
        ncm(1001, {u"1111"_s});
        // Line 2: one weight only, no FOB, an inactive currency, three codes.
        linha(1002, 101, u"2"_s, {0, 0.0004, 0, 0}, QString(), 0, 0, 50, 3, u"PARAFUSOS"_s);
        ncm(1002, {u"3"_s, u"1"_s, u"2"_s});
        linha(1003, 103, u"1"_s, {5, 0, 0, 0}, u"F3"_s, 4, 1, 10, 1, u"CAIXAS"_s);
        abreMaster(7);
    }

    void exec(const QString& sql, const db::ParamList& p = {}) { conn().exec(sql, p); }
    void destino(int codigo, int master, const QString& terminal)
    {
        // A null QString is stored as SQL NULL, which is how destination 81 gets no terminal; an
        // empty but non-null string would be bound as it is.
        exec(u"INSERT INTO S_TruckDestino (Det_Codigo, Det_CodMaster, Det_TermDesNome) VALUES (:c, :m, :t)"_s,
             {{u"c"_s, codigo}, {u"m"_s, master}, {u"t"_s, terminal.isNull() ? QVariant() : QVariant(terminal)}});
    }
    void house(int codigo, int master, int destino, const QString& fanta, int cliente, const QString& li)
    {
        // Sv_Peso is 12.5 for each house, a figure that must not reach the book's totals: these
        // add up the goods lines, so G27 stays empty although house 103 has this value.
        exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_CodMaster, Sv_CodDestino, Sv_TipoParam, Sv_ClienteFanta, "
             u"Sv_ClienteCod, Sv_LI, Sv_Peso) VALUES (:c, :m, :d, 'truck', :f, :cl, :li, 12.5)"_s,
             {{u"c"_s, codigo}, {u"m"_s, master}, {u"d"_s, destino}, {u"f"_s, fanta}, {u"cl"_s, cliente},
              {u"li"_s, li}});
    }
    void linha(int codigo, int house, const QString& item, std::array<double, 4> carga, const QString& fatura,
               double fob, int moedaFob, double cif, int moedaCif, const QString& descricao)
    {
        exec(u"INSERT INTO S_TruckItens (Itt_Codigo, Itt_CodHouse, Itt_Item, Itt_Volume, Itt_PesoBruto, "
             u"Itt_PesoLiquido, Itt_Cubagem, Itt_Fatura, Itt_ValorFOB, Itt_MoedaFOB, Itt_ValorCIF, Itt_MoedaCIF, "
             u"Itt_Descricao) VALUES (:c, :h, :i, :v, :b, :l, :cu, :f, :fob, :mf, :cif, :mc, :d)"_s,
             {{u"c"_s, codigo}, {u"h"_s, house}, {u"i"_s, item}, {u"v"_s, carga[0]}, {u"b"_s, carga[1]},
              {u"l"_s, carga[2]}, {u"cu"_s, carga[3]}, {u"f"_s, fatura}, {u"fob"_s, fob}, {u"mf"_s, moedaFob},
              {u"cif"_s, cif}, {u"mc"_s, moedaCif}, {u"d"_s, descricao}});
    }
    void ncm(int item, const QStringList& codigos)
    {
        // The counter outlives the fixture and goes on rising through the tests of one process, so
        // keys never clash, but no test can count on a particular Nct_Codigo.
        static int chave = 0;
        for (const QString& c : codigos)
            exec(u"INSERT INTO S_TruckNCM (Nct_Codigo, Nct_CodItem, Nct_NCM) VALUES (:k, :i, :n)"_s,
                 {{u"k"_s, ++chave}, {u"i"_s, item}, {u"n"_s, c}});
    }
    void abreMaster(int codigo)
    {
        reopen(ts.session().truck().qyMaster, u"select * from S_TruckMaster where Mat_Codigo = %1"_s.arg(codigo));
    }
    // The editor's house list, as it keeps it, on its second house.
    db::Query& listaDoEditor(int master)
    {
        // This is the session's own query, not a copy, so a test that keeps the reference sees
        // what the export did to it. For master 7 the cursor rests on house 102; a list merely
        // reopened would stand on 101, so the position shows whether it was really given back.
        db::Query& q = ts.session().serv().qyServ;
        q.close();
        q.SQL = QStringList{u"SELECT * from S_Servico"_s, u"where Sv_CodMaster = :pp1"_s, u"Order by Sv_Codigo"_s};
        q.paramByName(u"pp1"_s).setAsInteger(master);
        q.open();
        q.next();
        return q;
    }
    int arquivosExportados() const
    {
        // A folder that does not exist lists as empty, so the count is 0 even when no export has
        // created it.
        return int(QDir(exportFolder).entryList({u"*.xlsx"_s}, QDir::Files).size());
    }

    QString exportFolder;
};

QJsonValue valor(const QJsonObject& book, const char* cell)
{
    // A missing cell does not stop the test here: each step on an absent key gives an empty
    // object, and the result is an Undefined value that compares unequal to any expected text.
    return book[u"cells"_s].toObject()[QLatin1String(cell)].toObject()[u"value"_s];
}

QJsonObject celula(const QJsonObject& book, const char* cell)
{
    return book[u"cells"_s].toObject()[QLatin1String(cell)].toObject();
}

// Without right 21, without houses, or with one house whose destination has
// no terminal (even when the current row has one), nothing is written.
TEST_F(TruckBookTest, RefusalsWriteNothing)
{
    struct Caso {
        const char* nome;
        int master;
        bool direito;
        const char* texto;
    };
    // Each case has a single reason to be refused: master 7 has houses but the right is taken
    // away, master 8 has the right but no house.
    const Caso casos[] = {
        {"no right", 7, false, "Necessário autorização"},
        {"no house", 8, true, "Necessário Terminal (HOUSE)"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ts.grantRights(c.direito ? std::initializer_list<int>{21} : std::initializer_list<int>{});
        abreMaster(c.master);
        TF_TruckBook f;
        f.show();
        f.SB_ExcelClick();
        EXPECT_TRUE(ts.messages().lastText().startsWith(QString::fromUtf8(c.texto))) << ts.messages().lastText().toStdString();
        EXPECT_TRUE(f.ArquivoExcel.isEmpty());
        EXPECT_TRUE(f.SB_Excel->isEnabled());
    }
    // A house of master 7 on master 8's destination without terminal.
    house(104, 7, 81, u"DELTA"_s, 0, QString());
    ts.grantRights({21});
    abreMaster(7);
    TF_TruckBook f;
    f.show();
    // The click starts from the last row and leaves the cursor on record 0, so the check goes
    // through the list instead of trusting the row the user stands on.
    f.qyBook.last();
    f.SB_ExcelClick();
    EXPECT_EQ(ts.messages().lastText(), u"Necessário Terminal (HOUSE)"_s);
    EXPECT_EQ(f.qyBook.recNo(), 0);
    // Counts for the whole test: neither the two cases above nor this last refusal may have left a
    // workbook.
    EXPECT_EQ(arquivosExportados(), 0);
}

// The screen: its caption and the list of the master's houses with their
// terminals.
TEST_F(TruckBookTest, ScreenListsTheMastersHouses)
{
    TF_TruckBook f;
    f.show();
    EXPECT_EQ(f.windowTitle(), u"Book DOC7"_s);
    EXPECT_EQ(f.GB_Master->title(), u"Processo Master"_s);
    // The rows are houses, not destinations: VAZIO, which has no house, does not appear, and the
    // count is still 3 because TCP has two.
    EXPECT_EQ(f.qyBook.recordCount(), 3);
    EXPECT_EQ(f.qyBook.fieldByName(u"Det_TermDesNome"_s).asString(), u"ALPHA"_s);
}

// The place-and-date line of the book: the words of the date in the user's
// language, in capitals; no place (and no comma) for a user without a city.
TEST_F(TruckBookTest, TheDateLineFollowsTheLanguageAndLeavesOutAnEmptyCity)
{
    // The two blanks after the day and the one at the end belong to the expected text; trimming
    // the line in the export would fail all three cases.
    const struct {
        const char* idioma;
        const char* cidade;
        const char* linha;
    } casos[] = {
        {"2", "SANTOS", "SANTOS, MONDAY, 2  OF MARCH OF 2026 "},
        {"3", "SANTOS", "SANTOS, LUNES, 2  DE MARZO DE 2026 "},
        {"1", "", "SEGUNDA-FEIRA, 2  DE MARÇO DE 2026 "},
    };
    for (const auto& c : casos) {
        // Language and city are set before the screen is made and the click comes last, so the
        // whole export runs under the values of its case.
        ts.session().constantes().EdTraducao = QString::fromLatin1(c.idioma);
        ts.session().constantes().ECidade = QString::fromLatin1(c.cidade);
        listaDoEditor(7);
        TF_TruckBook f;
        f.show();
        f.SB_ExcelClick();
        ASSERT_FALSE(f.ArquivoExcel.isEmpty()) << ts.messages().lastText().toStdString();
        const QJsonObject b = testsupport::workbookLook(f.ArquivoExcel);
        EXPECT_EQ(valor(b, "B9").toString(), QString::fromUtf8(c.linha)) << c.idioma;
    }
}

// The book read back from the saved file.
TEST_F(TruckBookTest, SavedBookReadsBack)
{
    // Kept until the end of the test, where the list must still have its 3 houses and stand on 102
    // after the export.
    db::Query& lista = listaDoEditor(7);
    TF_TruckBook f;
    f.show();
    f.SB_ExcelClick();
    ASSERT_FALSE(f.ArquivoExcel.isEmpty()) << ts.messages().lastText().toStdString();
    ASSERT_TRUE(QFile::exists(f.ArquivoExcel));
    const QJsonObject b = testsupport::workbookLook(f.ArquivoExcel);

    // The frame.
    const QJsonObject d1 = celula(b, "D1");
    EXPECT_EQ(d1[u"value"_s].toString(), ts.session().endereco.CabRazao);
    EXPECT_TRUE(d1[u"bold"_s].toBool());
    EXPECT_EQ(d1[u"size"_s].toDouble(), 14);
    EXPECT_EQ(celula(b, "L1")[u"borders"_s].toString(), u"b"_s);
    const QJsonObject h = b[u"heights"_s].toObject();
    // Rows 2 and 6 are thin spacers around the three heading lines, which have a fixed height of
    // their own.
    EXPECT_EQ(h[u"2"_s].toDouble(), 6);
    EXPECT_EQ(h[u"6"_s].toDouble(), 6);
    for (const char* r : {"3", "4", "5"})
        EXPECT_EQ(h[QLatin1String(r)].toDouble(), 9.75) << r;
    // The city is stored as "santos"; the export puts the whole line in capitals, not just the
    // words of the date.
    EXPECT_EQ(valor(b, "B9").toString(), QString::fromUtf8("SANTOS, SEGUNDA-FEIRA, 2  DE MARÇO DE 2026 "));
    EXPECT_EQ(valor(b, "J9").toString(), u"Book DOC7"_s);
    EXPECT_EQ(valor(b, "K11").toString(), u"Valor"_s);
    const char* const titulos[] = {"#", "Cliente", "C.N.P.J.", "L.I.", "Volume", "GW", "NW",
                                   "m3", "Fatura", "Frete", "FOB", "CIF", "Mercadoria", "NCM"};
    // The 14 titles run from column B to O: k = 0 gives B12, k = 9 gives K12 (Frete) and k = 13
    // gives O12. "Valor" in K11 thus stands above the first of the three money columns.
    for (int k = 0; k < 14; ++k) {
        const QString endereco = QChar(char16_t(u'B' + k)) + u"12"_s;
        const QJsonObject c = b[u"cells"_s].toObject()[endereco].toObject();
        EXPECT_EQ(c[u"value"_s].toString(), QString::fromUtf8(titulos[k])) << endereco.toStdString();
        EXPECT_TRUE(c[u"bold"_s].toBool());
        EXPECT_EQ(c[u"colour"_s].toString(), u"0000FF"_s);
        EXPECT_EQ(c[u"fill"_s].toString(), u"FFFF00"_s);
        EXPECT_TRUE(c[u"borders"_s].toString().contains(u'b')) << endereco.toStdString();
    }
    EXPECT_EQ(b[u"anchor"_s].toArray(), (QJsonArray{1, 1}));
    EXPECT_FALSE(b[u"grid"_s].toBool());
    // The file keeps a width with the spreadsheet's 5-pixel margin of a
    // 7-pixel digit; back in characters it is what the book set.
    const QJsonObject w = b[u"widths"_s].toObject();
    // Undoes the margin: a width set to 1 is kept as (1 * 7 + 5) / 7 = 1.714, and (1.714 * 7 - 5)
    // / 7 is 1 again. Columns C, F, G and H have only a lower bound, so wider ones pass as well.
    auto largura = [&w](const char* coluna) { return (w[QLatin1String(coluna)].toDouble() * 7 - 5) / 7; };
    EXPECT_NEAR(largura("A"), 1, 0.05);
    EXPECT_NEAR(largura("B"), 1.6, 0.05);
    EXPECT_GE(largura("C"), 24.99);
    for (const char* c : {"F", "G", "H"})
        EXPECT_GE(largura(c), 8.99) << c;

    // The first destination: header, house 1 with two goods lines, house 2
    // without, the total.
    const QJsonObject h14 = celula(b, "B14");
    EXPECT_EQ(h14[u"value"_s].toString(), u"TERMINAL: TCP"_s);
    EXPECT_EQ(h14[u"fill"_s].toString(), u"FFFF00"_s);
    EXPECT_EQ(h14[u"colour"_s].toString(), u"000080"_s);
    EXPECT_TRUE(h14[u"bold"_s].toBool());
    EXPECT_EQ(h14[u"align"_s].toString(), u"center"_s);
    // A block's header comes three rows after the previous total: the TCP total in row 21 puts
    // ALPHA in 24, and its total in 27 puts VAZIO in 30. The foot keeps the same step, 31 + 3 =
    // 34, with its texts two and four rows further down.
    const QJsonArray merged = b[u"merged"_s].toArray();
    EXPECT_TRUE(merged.contains(u"B14:O14"_s) && merged.contains(u"B24:O24"_s) && merged.contains(u"B30:O30"_s))
        << QJsonDocument(merged).toJson().toStdString();
    struct Esperado {
        const char* cell;
        QJsonValue value;
        const char* format; // nullptr: not checked
    };
    const Esperado esperados[] = {
        {"B15", u"1"_s, "@"},
        {"C15", u"ACME"_s, "@"},
        {"D15", u"12.345.678/0001-90"_s, "@"},
        {"E15", u"LI-1"_s, "@"},
        {"F15", 10, "###,###,##0"},
        {"G15", 1000.5, "###,###,##0.000"},
        {"H15", 900, "###,###,##0.000"},
        {"I15", 2.5, "###,###,##0.000"},
        {"J15", u"F1"_s, "@"},
        {"K15", u"EUR"_s, nullptr},
        {"L15", u"USD"_s, nullptr},
        {"M15", u"EUR"_s, nullptr},
        {"N15", u"PECAS"_s, nullptr},
        {"O15", u"1111"_s, nullptr},
        {"K16", 50.12, "###,###,##0.00"},
        {"L16", 100, "###,###,##0.00"},
        {"M16", 150.125, "###,###,##0.00"},
        {"O16", QJsonValue(), nullptr},
        // Line 2: zero cargo and FOB leave their cells empty; the inactive
        // currency leaves its symbol empty while the value is written.
        {"F17", QJsonValue(), nullptr},
        {"G17", 0.0004, nullptr},
        {"J17", QJsonValue(), "@"},
        {"K17", QJsonValue(), nullptr},
        {"L17", QJsonValue(), nullptr},
        {"M17", QJsonValue(), nullptr},
        {"K18", QJsonValue(), nullptr},
        {"M18", 50, nullptr},
        {"N17", u"PARAFUSOS"_s, nullptr},
        {"O17", u"1"_s, nullptr},
        {"O18", u"2"_s, nullptr},
        {"O19", u"3"_s, nullptr},
        {"B20", u"2"_s, "@"},
        {"C20", u"BETA"_s, nullptr},
        {"E20", QJsonValue(), "@"},
        {"F20", QJsonValue(), nullptr},
        {"B21", u"Total: TCP"_s, nullptr},
        {"F21", 10, "###,###,##0"},
        {"G21", 1000.5004, "###,###,##0.000"},
        {"H21", 900, nullptr},
        {"I21", 2.5, nullptr},
        // The second destination: the numbers run on.
        {"B24", u"TERMINAL: ALPHA"_s, nullptr},
        {"B25", u"3"_s, nullptr},
        {"F25", 5, nullptr},
        {"K25", u"USD"_s, nullptr},
        {"K26", 6, nullptr},
        {"B27", u"Total: ALPHA"_s, nullptr},
        {"F27", 5, nullptr},
        {"G27", QJsonValue(), nullptr},
        // A destination without houses: its header and a bare total.
        {"B30", u"TERMINAL: VAZIO"_s, nullptr},
        {"B31", u"Total: VAZIO"_s, nullptr},
        {"F31", QJsonValue(), nullptr},
        // The foot, from L = 34.
        {"B36", TF_Endereco().EditRazao, nullptr},
        {"B38", u"Maria Souza"_s, nullptr},
    };
    for (const Esperado& e : esperados) {
        const QJsonObject c = celula(b, e.cell);
        // Sums are not exact in binary, hence the tolerance. It is still tight enough to show that
        // the freight is rounded in the cell itself (50.12), while the CIF keeps 150.125 behind a
        // two-decimal format. A cell without a number reads as 0, which none of the expected
        // numbers is.
        if (e.value.isDouble()) {
            EXPECT_NEAR(c[u"value"_s].toDouble(), e.value.toDouble(), 1e-9) << e.cell;
        } else {
            // QJsonValue() is a JSON null, which differs from the Undefined of a missing key. An
            // empty cell therefore passes only if the reader lists it with a null value.
            EXPECT_EQ(c[u"value"_s], e.value) << e.cell;
        }
        if (e.format) {
            EXPECT_EQ(c[u"format"_s].toString(), QLatin1String(e.format)) << e.cell;
        }
    }
    EXPECT_EQ(celula(b, "K15")[u"align"_s].toString(), u"center"_s);
    EXPECT_EQ(celula(b, "G15")[u"align"_s].toString(), u"right"_s);
    EXPECT_EQ(celula(b, "C15")[u"size"_s].toDouble(), 8);
    EXPECT_TRUE(celula(b, "F21")[u"bold"_s].toBool());
    // O21 lies beyond the last summed column, so the line above the total must run across the full
    // width of the block.
    EXPECT_TRUE(celula(b, "O21")[u"borders"_s].toString().contains(u't'));

    // What the export leaves: the button, the bar, the list, the editor's houses.
    EXPECT_TRUE(f.SB_Excel->isEnabled());
    EXPECT_EQ(f.ProgressBar1->value(), 0);
    EXPECT_EQ(f.QtdeHouses, 3);
    // The grid must be tied to its data source again once the export is over, or the screen would
    // show no houses.
    EXPECT_EQ(f.DBGrid1->dataSource(), &f.DS_Book);
    EXPECT_EQ(lista.recordCount(), 3);
    EXPECT_EQ(lista.fieldByName(u"Sv_Codigo"_s).asInteger(), 102);
}

// A failed export says so once and gives back the button, the bar and the
// editor's houses; the next export from the same screen works.
TEST_F(TruckBookTest, FailedExportGivesEverythingBack)
{
    db::Query& lista = listaDoEditor(7);
    // A plain file stands where the export folder's parent should be, so the folder "bloqueio/sub"
    // cannot be created under any user or platform. Taking away write permission would not stop a
    // privileged user.
    QFile bloqueio(ts.folder() + u"/bloqueio"_s);
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();
    ts.session().settings().setValue(u"paths/export"_s, bloqueio.fileName() + u"/sub"_s);
    TF_TruckBook f;
    f.show();
    f.SB_ExcelClick();
    EXPECT_EQ(ts.messages().lastText(), u"Erro ao gerar EXCEL\rUm arquivo ocupa o nome da pasta.\r"_s + bloqueio.fileName() + u"/sub"_s);
    EXPECT_TRUE(f.ArquivoExcel.isEmpty());
    EXPECT_TRUE(f.SB_Excel->isEnabled());
    EXPECT_EQ(f.ProgressBar1->value(), 0);
    EXPECT_TRUE(lista.active());
    // House 102 is the second row, so the failed export must restore the position as well as leave
    // the list open.
    EXPECT_EQ(lista.fieldByName(u"Sv_Codigo"_s).asInteger(), 102);
    EXPECT_EQ(lista.recordCount(), 3);

    // The screen was made while the bad path was set and is not made again, so the export has to
    // read the folder at each click.
    ts.session().settings().setValue(u"paths/export"_s, exportFolder);
    f.SB_ExcelClick();
    EXPECT_FALSE(f.ArquivoExcel.isEmpty());
    f.SB_ExcelClick();
    // Two successful clicks under a fixed clock leave two files: the second export must find a
    // name of its own and not overwrite the first, and the failed one adds nothing.
    EXPECT_EQ(arquivosExportados(), 2);
}

// The editor's button refuses a master being edited or not saved, and
// otherwise shows the screen.
TEST_F(TruckBookTest, EditorButtonNeedsASavedMasterBrowsing)
{
    QWidget editor;
    db::Query& m = ts.session().truck().qyMaster;
    m.edit();
    EXPECT_FALSE(AbreBookMaster(editor));
    EXPECT_EQ(ts.messages().lastText(), u"Tabela no Modo Editar ou Incluir."_s);
    // Ends the edit, so that the next refusal can come only from the empty query and not from the
    // state of the table.
    m.cancel();
    // No master has code 0, so the query is open but stands on no record.
    reopen(m, u"select * from S_TruckMaster where Mat_Codigo = 0"_s);
    EXPECT_FALSE(AbreBookMaster(editor));
    EXPECT_EQ(ts.messages().lastText(), u"Não tem Registro selecionado"_s);
    abreMaster(7);
    bool mostrou = false;
    // The handler receives the screen that AbreBookMaster opens. Its checks would be skipped
    // silently if no screen came up, which is why mostrou is tested afterwards.
    ts.screens().add<TF_TruckBook>([&](TF_TruckBook& f) {
        mostrou = true;
        EXPECT_EQ(f.parentWidget(), &editor);
        EXPECT_EQ(f.qyBook.recordCount(), 3);
        return 0;
    });
    EXPECT_TRUE(AbreBookMaster(editor));
    EXPECT_TRUE(mostrou);
    QToolButton* b = BotaoBookMaster(editor, &editor);
    EXPECT_EQ(b->objectName(), u"SB_ExcelBook"_s);
    EXPECT_EQ(b->text(), u"Book"_s);
}

} // namespace
