// Goods per period on the period report frame, on both engines: one row per
// goods item (a house without items gives one), the free-text client
// reference without a period, the house's and the master's date kinds, the
// list through the filter screen, right 21, and the workbook read back with
// openpyxl.
#include "support/ModuleTest.h"
#include "support/Python.h"
#include "SessaoRelatorio.h"

#include "platform/db/Connection.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/excel/Workbook.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Screens.h"
#include "reports/U_MercadoriaPeriodo.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "data/U_DM_Truck.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using relatorio::Escolha;

namespace {

db::Query& pesqMerc()
{
    return session().truck().qyPesq;
}

enum DataMerc { MInclusao = 0, MCarregamento = 1, MCtrc = 4 };
enum OpMerc { MPeriodo = 0, MRefCliente = 7 };

class MercadoriaPeriodoTest : public testsupport::ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        testsupport::preparaSessaoRelatorio(ts);
        // Master 1 loads in May and has two destinations (the larger key
        // written first); master 2 loads in April.
        conn().exec(u"INSERT INTO S_TruckMaster (Mat_Codigo, Mat_TipoParam, Mat_OriPortoCod, Mat_OriPortoNome, "
                    u"Mat_RefMaster, Mat_CarregDt) VALUES (1, 'truck', 1, 'SANTOS', 'M1', :a), "
                    u"(2, 'truck', 2, 'ITAJAI', 'M2', :b)"_s,
                    {{u"a"_s, QDate(2025, 5, 20)}, {u"b"_s, QDate(2025, 4, 20)}});
        conn().exec(u"INSERT INTO S_TruckDestino (Det_Codigo, Det_CodMaster, Det_PortoDesCod, Det_PortoDesNome, "
                    u"Det_TermDesNome) VALUES (9, 1, 8, 'MONTEVIDEO', 'T9'), (3, 1, 7, 'BUENOS AIRES', 'T3')"_s);
        // H1 (three items) and H2 (none) of master 1 in May; H3 of master 2
        // in May; H4 of master 2 in April. H1 and H4 have references "AB...".
        const struct {
            int codigo, master, dia, mes;
            const char* ref;
        } casas[] = {{1, 1, 5, 5, "AB1"}, {2, 1, 6, 5, "XY"}, {3, 2, 7, 5, "ZZ"}, {4, 2, 7, 4, "ABX"}};
        for (const auto& h : casas)
            conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_Referencia, Sv_TipoParam, Sv_CodMaster, Sv_Data, "
                        u"Sv_ClienteRef, Sv_ClienteFanta, Sv_PlacaVei_1) VALUES (:c, :r, 'truck', :m, :d, :cr, :cl, 'PL1')"_s,
                        {{u"c"_s, h.codigo}, {u"r"_s, u"H%1"_s.arg(h.codigo)}, {u"m"_s, h.master},
                         {u"d"_s, QDate(2025, h.mes, h.dia)}, {u"cr"_s, QString::fromLatin1(h.ref)},
                         {u"cl"_s, u"CLIENTE %1"_s.arg(h.codigo)}});
        const struct {
            int codigo, casa;
            double volume, peso;
            const char* fatura;
        } itens[] = {{1, 1, 0, 0, "NF-1"}, {2, 1, 4, 12.5, "NF-2"}, {3, 1, 2, 3.25, "NF-3"}, {4, 3, 1, 1, "NF-4"},
                     {5, 4, 1, 1, "NF-5"}};
        for (const auto& i : itens)
            conn().exec(u"INSERT INTO S_TruckItens (Itt_Codigo, Itt_CodHouse, Itt_Volume, Itt_PesoBruto, Itt_Fatura, "
                        u"Itt_Especie, Itt_MarcasNr) VALUES (:c, :h, :v, :p, :f, 'CX', :m)"_s,
                        {{u"c"_s, i.codigo}, {u"h"_s, i.casa}, {u"v"_s, i.volume}, {u"p"_s, i.peso},
                         {u"f"_s, QString::fromLatin1(i.fatura)}, {u"m"_s, u"MN%1"_s.arg(i.codigo)}});
        // H3's road waybill is of March.
        conn().exec(u"INSERT INTO S_TruckConheHouNac (Tchn_Codigo, Tchn_CodHouse, Tchn_C_Data, Tchn_CTRC_Nr) "
                    u"VALUES (1, 3, :d, 4321)"_s,
                    {{u"d"_s, QDate(2025, 3, 15)}});
    }
    void TearDown() override
    {
        pesqMerc().close();
        ModuleTest::TearDown();
    }
    static Escolha periodo(int data, int mes)
    {
        Escolha e;
        e.data = data;
        e.de = QDate(2025, mes, 1);
        e.ate = QDate(2025, mes, 28);
        e.ordem = 2; // by client
        return e;
    }
    // "reference invoice" of each row the export of the open list writes, in order.
    static QStringList faturasExportadas()
    {
        TF_MercadoriaPeriodoExcel x;
        x.FormShow();
        x.CB_RefHouse->setChecked(true);
        x.CB_Fatura->setChecked(true);
        excel::Workbook book;
        x.MontaPlanilha(book.activeSheet());
        const excel::Sheet& s = book.activeSheet();
        QStringList exportadas;
        for (int linha = 5; linha <= s.lastRow(); ++linha)
            exportadas << s.value(linha, 2).toString() + u" "_s + s.value(linha, 3).toString();
        return exportadas;
    }
    // "reference:item code" of every row `e` lists, sorted.
    QStringList linhas(const Escolha& e)
    {
        relatorio::MontaPesquisa(relatorio::DescricaoMercadorias(), e, pesqMerc());
        pesqMerc().open();
        QStringList r;
        for (pesqMerc().first(); !pesqMerc().eof(); pesqMerc().next())
            r << pesqMerc().fieldByName(u"Sv_Referencia"_s).asString() + u":"_s
                    + pesqMerc().fieldByName(u"Itt_Codigo"_s).asString();
        pesqMerc().close();
        r.sort();
        return r;
    }
};

// One row per item, a house without items once; the free-text reference
// ignores the period; the house's kinds and the waybill select every item of
// a matching house, the master's kinds every item of its houses.
TEST_F(MercadoriaPeriodoTest, RowsPerItemAndDateKinds)
{
    const struct {
        const char* caso;
        Escolha e;
        QStringList esperado;
    } casos[] = {
        {"inclusion in May", periodo(MInclusao, 5), {u"H1:1"_s, u"H1:2"_s, u"H1:3"_s, u"H2:"_s, u"H3:4"_s}},
        {"loading in May (master 1)", periodo(MCarregamento, 5), {u"H1:1"_s, u"H1:2"_s, u"H1:3"_s, u"H2:"_s}},
        {"loading in April (master 2)", periodo(MCarregamento, 4), {u"H3:4"_s, u"H4:5"_s}},
        {"waybill in March", periodo(MCtrc, 3), {u"H3:4"_s}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(linhas(c.e), c.esperado) << c.caso;
    Escolha ref = periodo(MInclusao, 1);
    ref.opcao = MRefCliente;
    ref.texto = u"ab"_s;
    EXPECT_EQ(linhas(ref), (QStringList{u"H1:1"_s, u"H1:2"_s, u"H1:3"_s, u"H4:5"_s}));
}

// The master's and the charges' columns come with every item row, once per
// item, through the house's kind and through the master's (keys of a
// sub-select); a house without a charges row keeps its rows.
TEST_F(MercadoriaPeriodoTest, MasterAndChargesWithEachItem)
{
    conn().exec(u"INSERT INTO S_Adicional (Adc_Codigo, Adc_CodServ) VALUES (7, 1)"_s);
    for (const int data : {int(MInclusao), int(MCarregamento)}) {
        relatorio::MontaPesquisa(relatorio::DescricaoMercadorias(), periodo(data, 5), pesqMerc());
        db::Query& q = pesqMerc();
        q.open();
        QStringList r;
        for (q.first(); !q.eof(); q.next())
            r << q.fieldByName(u"Sv_Referencia"_s).asString() + u":"_s + q.fieldByName(u"Itt_Codigo"_s).asString()
                    + u":"_s + q.fieldByName(u"Mat_RefMaster"_s).asString() + u":"_s
                    + q.fieldByName(u"Adc_Codigo"_s).asString();
        q.close();
        r.sort();
        QStringList esperado{u"H1:1:M1:7"_s, u"H1:2:M1:7"_s, u"H1:3:M1:7"_s, u"H2::M1:"_s};
        if (data == MInclusao)
            esperado << u"H3:4:M2:"_s;
        EXPECT_EQ(r, esperado) << data;
    }
}

// Through the screens: the captions, the count box "Item" with three rows of
// one house repeating its columns, an empty volume for a house without items,
// and the export refused without right 21.
TEST_F(MercadoriaPeriodoTest, ListThroughTheFilter)
{
    TF_MercadoriaPeriodoPre f;
    f.FormShow();
    EXPECT_EQ(f.windowTitle(), u"Relatório - Mercadoria"_s);
    EXPECT_EQ(f.RG_Data->count(), 9);
    EXPECT_EQ(f.RG_Opcao->count(), 10);
    EXPECT_EQ(f.RG_Ordenar->count(), 5);
    f.DateEdit1->setDateText(u"01/05/2025"_s);
    f.DateEdit2->setDateText(u"31/05/2025"_s);
    f.RG_Ordenar->setItemIndex(2);
    int listas = 0;
    ts.screens().add([&](QWidget& w) {
        ++listas;
        auto& l = dynamic_cast<TF_MercadoriaPeriodo&>(w);
        QCoreApplication::processEvents();
        EXPECT_EQ(l.windowTitle(), u"Mercadoria - Relatório"_s);
        EXPECT_EQ(l.GB_Qte->title(), u"Item"_s);
        EXPECT_EQ(l.L_Qte->text(), u"5"_s);
        db::Query& q = pesqMerc();
        int deH1 = 0;
        for (q.first(); !q.eof(); q.next()) {
            if (q.fieldByName(u"Sv_Codigo"_s).asInteger() == 1) {
                ++deH1;
                EXPECT_EQ(q.fieldByName(u"Mat_RefMaster"_s).asString(), u"M1"_s);
                EXPECT_EQ(q.fieldByName(u"Sv_ClienteFanta"_s).asString(), u"CLIENTE 1"_s);
            }
            if (q.fieldByName(u"Sv_Codigo"_s).asInteger() == 2) {
                EXPECT_TRUE(q.fieldByName(u"Itt_Volume"_s).isNull());
                EXPECT_TRUE(q.fieldByName(u"Itt_PesoBruto"_s).isNull());
            }
        }
        EXPECT_EQ(deH1, 3);
        ts.grantRights({});
        ts.messages().clear();
        l.SB_ExcelClick();
        EXPECT_EQ(textos(), QStringList{u"Necessário autorização. (21)"_s});
        return 0;
    });
    f.SB_IniciarClick();
    EXPECT_EQ(listas, 1);
    EXPECT_FALSE(pesqMerc().active());
}

// A house's rows, one per charges row and item, come by the charges row's
// key and then the item's in every order, in the list, its count and its
// workbook alike, however they were stored.
TEST_F(MercadoriaPeriodoTest, AHousesRowsComeByTheirKeysInTheListAndItsExport)
{
    // H2: two charges rows and three items, each stored out of key order.
    conn().exec(u"INSERT INTO S_Adicional (Adc_Codigo, Adc_CodServ) VALUES (9, 2)"_s);
    conn().exec(u"INSERT INTO S_Adicional (Adc_Codigo, Adc_CodServ) VALUES (8, 2)"_s);
    for (const int item : {30, 10, 20})
        conn().exec(u"INSERT INTO S_TruckItens (Itt_Codigo, Itt_CodHouse, Itt_Fatura) VALUES (:c, 2, :f)"_s,
                    {{u"c"_s, item}, {u"f"_s, u"NF-%1"_s.arg(item)}});
    const QStringList esperadas = {u"8:10"_s, u"8:20"_s, u"8:30"_s, u"9:10"_s, u"9:20"_s, u"9:30"_s};
    for (const int ordem : {0, 1, 2, 3, 4}) {
        SCOPED_TRACE(ordem);
        Escolha e = periodo(MInclusao, 5);
        e.ordem = ordem;
        relatorio::MontaPesquisa(relatorio::DescricaoMercadorias(), e, pesqMerc());
        db::Query& q = pesqMerc();
        q.open();
        QStringList lista, daCasa;
        for (q.first(); !q.eof(); q.next()) {
            lista << q.fieldByName(u"Sv_Referencia"_s).asString() + u" "_s + q.fieldByName(u"Itt_Fatura"_s).asString();
            if (q.fieldByName(u"Sv_Codigo"_s).asInteger() == 2)
                daCasa << q.fieldByName(u"Adc_Codigo"_s).asString() + u":"_s + q.fieldByName(u"Itt_Codigo"_s).asString();
        }
        EXPECT_EQ(daCasa, esperadas);
        EXPECT_EQ(db::countRows(q), lista.size());
        EXPECT_EQ(faturasExportadas(), lista);
        q.close();
    }
}

// Over a long period every order's first page is read apart, on
// PostgreSQL too (whose own base the list keeps), and the list on screen,
// its count and its workbook hold the rows of the list's own statement in
// its order: the goods of a key naming no master or destination row last by
// origin and by destination, a house's rows by its charges row and item; by
// the house's entry and by the master's loading, with a first page shorter
// than a page and with a longer one.
TEST_F(MercadoriaPeriodoTest, ALongPeriodsFirstPageKeepsTheListsRowsInEveryOrder)
{
    // H4 names a master that is not there, H3 a destination; H2 is at
    // destination 3.
    conn().exec(u"UPDATE S_Servico SET Sv_CodMaster = 9004 WHERE Sv_Codigo = 4"_s);
    conn().exec(u"UPDATE S_Servico SET Sv_CodDestino = 8003 WHERE Sv_Codigo = 3"_s);
    conn().exec(u"UPDATE S_Servico SET Sv_CodDestino = 3 WHERE Sv_Codigo = 2"_s);
    // Each order's houses of a key naming no row (none for the others).
    QSet<QString> soltas[] = {{u"H4"_s}, {u"H3"_s}, {}, {}, {}};
    const auto confere = [&](int casas, int carregadas) {
        for (const int data : {int(MInclusao), int(MCarregamento)})
            for (int ordem = 0; ordem < int(relatorio::DescricaoMercadorias().ordens.size()); ++ordem) {
                SCOPED_TRACE(data * 10 + ordem);
                Escolha e = periodo(data, 1);
                e.ate = QDate(2025, 12, 31);
                e.ordem = ordem;
                db::Query& q = pesqMerc();
                // Each row of the open list as "reference:charges row:item",
                // or as the workbook writes it, "reference invoice".
                const auto le = [&q](bool chaves) {
                    QStringList r;
                    for (q.first(); !q.eof(); q.next()) {
                        const QString ref = q.fieldByName(u"Sv_Referencia"_s).asString();
                        r << (chaves ? ref + u":"_s + q.fieldByName(u"Adc_Codigo"_s).asString() + u":"_s
                                           + q.fieldByName(u"Itt_Codigo"_s).asString()
                                     : ref + u" "_s + q.fieldByName(u"Itt_Fatura"_s).asString());
                    }
                    return r;
                };
                // The list's own statement alone gives its rows and order.
                relatorio::MontaPesquisa(relatorio::DescricaoMercadorias(), e, q);
                EXPECT_FALSE(q.firstRows().isEmpty()) << "a first page of its own";
                q.setFirstRows({});
                q.open();
                const QStringList esperadas = le(true);
                q.close();
                QSet<QString> lidas;
                for (const QString& linha : esperadas)
                    lidas << linha.section(u':', 0, 0);
                EXPECT_EQ(lidas.size(), data == MInclusao ? casas : carregadas);
                // The rows of a key naming no row are the last ones.
                qsizetype ultimas = 0;
                for (const QString& linha : esperadas)
                    ultimas += soltas[ordem].contains(linha.section(u':', 0, 0));
                for (qsizetype i = esperadas.size() - ultimas; i < esperadas.size(); ++i)
                    EXPECT_TRUE(soltas[ordem].contains(esperadas[i].section(u':', 0, 0))) << i;

                relatorio::MontaPesquisa(relatorio::DescricaoMercadorias(), e, q);
                q.open();
                EXPECT_EQ(le(true), esperadas) << "the list on screen";
                EXPECT_EQ(db::countRows(q), esperadas.size());
                EXPECT_EQ(faturasExportadas(), le(false)) << "the workbook";
                q.close();
            }
    };
    // H1..H4; by loading H4 is not there (its master is not there).
    confere(4, 3);
    // 300 houses more over the year: a tenth without a master code, a tenth
    // with code 0, a tenth naming a master that is not there; a seventh
    // without a destination code, a seventh naming one that is not there;
    // clients, sellers and customers repeating, some missing; a third
    // without items, a third with two (the larger key stored first); a
    // fourth with two charges rows (the same).
    conn().exec(u"WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 299) "
                u"INSERT INTO S_Servico (Sv_Codigo, Sv_Referencia, Sv_TipoParam, Sv_CodMaster, Sv_CodDestino, "
                u"Sv_Data, Sv_ClienteFanta, Sv_VendNome, Sv_CustNome) "
                u"SELECT 1000 + i, 'T' || (1000 + i), 'truck', "
                u"CASE i % 10 WHEN 0 THEN NULL WHEN 1 THEN 0 WHEN 2 THEN 9000 + i ELSE 1 + i % 2 END, "
                u"CASE i % 7 WHEN 0 THEN NULL WHEN 1 THEN 8000 + i ELSE 3 + 6 * (i % 2) END, "
                u":d, "
                u"CASE WHEN i % 9 = 0 THEN NULL ELSE 'C' || (i % 13) END, 'V' || (i % 4), "
                u"CASE WHEN i % 5 = 0 THEN NULL ELSE 'U' || (i % 3) END FROM n"_s,
                {{u"d"_s, QDate(2025, 2, 10)}});
    conn().exec(u"UPDATE S_Servico SET Sv_Data = :d WHERE Sv_Codigo >= 1000 AND Sv_Codigo % 2 = 1"_s,
                {{u"d"_s, QDate(2025, 10, 20)}});
    // The larger keys first.
    conn().exec(u"INSERT INTO S_TruckItens (Itt_Codigo, Itt_CodHouse, Itt_Fatura) "
                u"SELECT 5001 + 2 * Sv_Codigo, Sv_Codigo, 'NF-' || (5001 + 2 * Sv_Codigo) "
                u"FROM S_Servico WHERE Sv_Codigo >= 1000 AND Sv_Codigo % 3 = 2"_s);
    conn().exec(u"INSERT INTO S_TruckItens (Itt_Codigo, Itt_CodHouse, Itt_Fatura) "
                u"SELECT 5000 + 2 * Sv_Codigo, Sv_Codigo, 'NF-' || (5000 + 2 * Sv_Codigo) "
                u"FROM S_Servico WHERE Sv_Codigo >= 1000 AND Sv_Codigo % 3 <> 0"_s);
    for (const QString& de : {u"5001"_s, u"5000"_s})
        conn().exec(u"INSERT INTO S_Adicional (Adc_Codigo, Adc_CodServ) SELECT "_s + de
                    + u" + 2 * Sv_Codigo, Sv_Codigo FROM S_Servico WHERE Sv_Codigo >= 1000 AND Sv_Codigo % 4 = 0"_s);
    for (int i = 0; i < 300; ++i) {
        if (i % 10 == 2)
            soltas[0] << u"T%1"_s.arg(1000 + i);
        if (i % 7 == 1)
            soltas[1] << u"T%1"_s.arg(1000 + i);
    }
    confere(304, 213);
}

class MercadoriaPeriodoExcelTest : public MercadoriaPeriodoTest {
protected:
    // The May rows by client: H1 items 1, 2, 3 (rows 5-7), H2 (row 8), H3 (row 9).
    QJsonObject exporta(const std::function<void(TF_MercadoriaPeriodoExcel&)>& marca)
    {
        Escolha e = periodo(MInclusao, 5);
        relatorio::MontaPesquisa(relatorio::DescricaoMercadorias(), e, pesqMerc());
        pesqMerc().SQL.last() = u"Order by Sv_ClienteFanta, Itt_Codigo"_s;
        pesqMerc().open();
        TF_MercadoriaPeriodoExcel x;
        x.setWindowTitle(u"Mercadoria - Relatório"_s);
        x.FormShow();
        x.Label5->setText(u"01/05/2025"_s);
        x.Label6->setText(u"31/05/2025"_s);
        x.Label2->setText(u"5"_s);
        marca(x);
        x.SB_ExcelClick();
        EXPECT_FALSE(x.ArquivoExcel.isEmpty());
        return testsupport::workbookDump(x.ArquivoExcel);
    }
};

TEST_F(MercadoriaPeriodoExcelTest, TodosTicksTheFirstNineteen)
{
    TF_MercadoriaPeriodoExcel x;
    ASSERT_EQ(x.Caixas().size(), 22u);
    x.CB_TodosCampos->setChecked(true);
    x.CB_TodosCamposClick();
    int marcadas = 0;
    for (QCheckBox* c : x.Caixas())
        marcadas += c->isChecked();
    EXPECT_EQ(marcadas, 19);
    EXPECT_TRUE(x.CB_Item->isChecked());
    EXPECT_TRUE(x.CB_Motorista->isChecked());
    for (QCheckBox* c : {x.CB_Carrega, x.CB_PrevSaida, x.CB_Saida})
        EXPECT_FALSE(c->isChecked());
}

// The invoice alone; marks and numbers alone; the title word "Houses".
TEST_F(MercadoriaPeriodoExcelTest, SingleColumns)
{
    QJsonObject dump = exporta([](TF_MercadoriaPeriodoExcel& x) { x.CB_Fatura->setChecked(true); });
    QJsonObject cel = dump.value(u"cells"_s).toObject();
    const auto v = [&](const char* a) { return cel.value(QLatin1String(a)).toObject().value(u"value"_s).toVariant(); };
    EXPECT_EQ(v("B1").toString(), u"Mercadoria - Relatório - De: 01/05/2025 Até: 31/05/2025 - Houses 5"_s);
    EXPECT_EQ(v("A4").toString(), u"."_s);
    EXPECT_EQ(v("B4").toString(), u"Nota Fiscal"_s);
    EXPECT_TRUE(v("C4").isNull());
    EXPECT_EQ(v("B5").toString(), u"NF-1"_s);
    EXPECT_EQ(v("B7").toString(), u"NF-3"_s);
    EXPECT_EQ(v("B9").toString(), u"NF-4"_s);

    dump = exporta([](TF_MercadoriaPeriodoExcel& x) { x.CB_MarcasNr->setChecked(true); });
    cel = dump.value(u"cells"_s).toObject();
    EXPECT_EQ(v("B4").toString(), u"Especie"_s);
    EXPECT_EQ(v("C4").toString(), u"Marcas e Numeros"_s);
    EXPECT_TRUE(v("D4").isNull());
    EXPECT_EQ(v("B6").toString(), u"CX"_s);
    EXPECT_EQ(v("C6").toString(), u"MN2"_s);
    EXPECT_TRUE(v("D6").isNull());
}

// Volume 0 is written, weight 0 is not; three items repeat their house's
// columns; the destination is the master's row of the smaller key; the
// waybill number comes with the rows.
TEST_F(MercadoriaPeriodoExcelTest, CellsOfTheItems)
{
    const QJsonObject cel = exporta([](TF_MercadoriaPeriodoExcel& x) {
        for (QCheckBox* c : {x.CB_RefHouse, x.CB_Destino, x.CB_TermDes, x.CB_CTRC, x.CB_Volume, x.CB_PesoBruto,
                             x.CB_Placas})
            c->setChecked(true);
    }).value(u"cells"_s).toObject();
    const auto c = [&](const QString& a) { return cel.value(a).toObject(); };
    const auto v = [&](const QString& a) { return c(a).value(u"value"_s).toVariant(); };
    // B ref, C destination, D terminal, E waybill, F volume, G weight, H-K plates.
    EXPECT_EQ(v(u"F4"_s).toString(), u"Volume"_s);
    EXPECT_EQ(v(u"H4"_s).toString(), u"Placa 1"_s);
    EXPECT_DOUBLE_EQ(v(u"F5"_s).toDouble(), 0);
    EXPECT_FALSE(v(u"F5"_s).isNull());
    EXPECT_TRUE(v(u"G5"_s).isNull());
    EXPECT_DOUBLE_EQ(v(u"G6"_s).toDouble(), 12.5);
    for (const char* linha : {"5", "6", "7"}) {
        EXPECT_EQ(v(u"B"_s + QLatin1String(linha)).toString(), u"H1"_s) << linha;
        EXPECT_EQ(v(u"C"_s + QLatin1String(linha)).toString(), u"BUENOS AIRES"_s) << linha;
        EXPECT_EQ(v(u"D"_s + QLatin1String(linha)).toString(), u"T3"_s) << linha;
        EXPECT_EQ(v(u"H"_s + QLatin1String(linha)).toString(), u"PL1"_s) << linha;
    }
    EXPECT_EQ(v(u"E9"_s).toString(), u"4321"_s);
    EXPECT_TRUE(v(u"E5"_s).isNull());
    EXPECT_TRUE(v(u"C9"_s).isNull() || v(u"C9"_s).toString().isEmpty());
}

} // namespace
