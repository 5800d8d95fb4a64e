// The results per house on both engines: the apportionment and the
// conversion as plain arithmetic, the search the filter writes, the list
// (opening a master, right 21) and the workbook read back with openpyxl,
// with its note of missing rates.
#include "support/ModuleTest.h"
#include "support/Python.h"

#include "data/U_DM_Relat.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "periodo/LotesDaPassagem.h"
#include "platform/text/Rounding.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Screens.h"
#include "results/RateioHouse.h"
#include "results/U_ResultHouRelat.h"
#include "results/U_ResultHouRelatExcel.h"
#include "results/U_ResultHouRelatPre.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "data/U_DM_Truck.h"

#include <QBrush>
#include <QCheckBox>
#include <QHeaderView>
#include <QCoreApplication>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

db::Query& resultado()
{
    return session().relat().qyResult;
}

// The apportionment's cases: shares by cubage, a lone house bearing all, missing
// cubage among several houses, a house without cubage beside others, and a
// result of exactly 0 reading as profit.
TEST(RateioHouse, SharesOfTheMasterCost)
{
    const struct {
        double m;
        std::vector<double> cubagens;
        std::vector<double> partes;
        bool faltaM3;
    } casos[] = {
        {800, {2, 6}, {200, 600}, false},
        {1000, {0}, {1000}, false},
        {500, {0, 0}, {0, 0}, true},
        {900, {0, 3, 6}, {0, 300, 600}, false},
        {0, {2, 6}, {0, 0}, false},
    };
    for (const auto& c : casos) {
        double t = 0;
        for (double x : c.cubagens)
            t += x;
        const int n = int(c.cubagens.size());
        t = rateio::CubagemRateio(n, t);
        for (std::size_t i = 0; i < c.cubagens.size(); ++i) {
            const rateio::Parte p = rateio::Rateia(c.m, n, t, c.cubagens[i]);
            SCOPED_TRACE(c.m);
            EXPECT_TRUE(text::sameCents(p.valor, c.partes[i])) << p.valor;
            EXPECT_EQ(p.faltaM3, c.faltaM3);
            EXPECT_EQ(p.escrita, !c.faltaM3 && c.m != 0);
        }
    }
    // Missing cubage leaves the master cost out of the result.
    const rateio::Parte falta = rateio::Rateia(500, 2, 0, 0);
    EXPECT_TRUE(text::sameCents(rateio::ResultadoHouse(300, 100, 50, falta).valor, 150));
    const rateio::Resultado zero = rateio::ResultadoHouse(1000, 600, 0, rateio::Rateia(400, 1, 1, 0));
    EXPECT_TRUE(text::sameCents(zero.valor, 0));
    EXPECT_TRUE(zero.lucro);
    EXPECT_FALSE(rateio::ResultadoHouse(0, 0.01, 0, {}).lucro);
}

// A line in the result currency needs no rate; a currency missing from the
// sheet takes the daily rate; no result-currency rate zeroes every foreign
// line; the side filter zeroes the other side and every commission, and
// raises no missing rate.
TEST(RateioHouse, ConversionToTheResultCurrency)
{
    rateio::Taxas t;
    t.moedaResultado = 1;
    t.folha = {{1, 5.0}, {2, 6.0}};
    t.diarias = {{3, 2.5}, {2, 99.0}, {5, std::nan("")}, {6, -2.0}, {7, std::numeric_limits<double>::infinity()}, {8, 1e308}};
    const struct {
        int moeda;
        const char* lado;
        const char* filtro;
        double valor;
        double esperado;
        QList<int> falta;
    } casos[] = {
        {1, "PREPAID", "", 100, 100, {}},
        {2, "COLLECT", "", 100, 120, {}},       // sheet rate before the daily one
        {3, "COLLECT", "", 100, 50, {}},        // daily rate
        {4, "COLLECT", "", 100, 0, {4}},        // no rate at all
        {5, "COLLECT", "", 100, 0, {5}},        // NaN, negative and infinite rates are none
        {6, "COLLECT", "", 100, 0, {6}},
        {7, "COLLECT", "", 100, 0, {7}},
        {8, "COLLECT", "", 100, 0, {8}},        // beyond what an amount holds: none either
        {4, "COLLECT", "", 0, 0, {}},           // a zero line misses nothing
        {2, "PREPAID", "COLLECT", 100, 0, {}},  // the other side
        {4, "PREPAID", "COLLECT", 100, 0, {}},  // the side first, no missing rate
        {2, "", "COLLECT", 100, 0, {}},         // a commission under a side
        {2, "", "", 100, 120, {}},              // a commission without one
        {1, "COLLECT", "COLLECT", 100, 100, {}},
    };
    for (const auto& c : casos) {
        rateio::Taxas u = t;
        u.lado = QString::fromUtf8(c.filtro);
        rateio::FaltaTaxa falta;
        const double v = rateio::Converte(u, c.moeda, QString::fromUtf8(c.lado), c.valor, &falta);
        SCOPED_TRACE(c.moeda);
        EXPECT_TRUE(text::sameCents(v, c.esperado)) << v;
        EXPECT_EQ(falta.moedas, QSet<int>(c.falta.begin(), c.falta.end()));
    }
    // Without the result currency's own sheet rate every foreign line is 0.
    t.folha.remove(1);
    rateio::FaltaTaxa falta;
    EXPECT_EQ(rateio::Converte(t, 2, u"COLLECT"_s, 100, &falta), 0);
    EXPECT_EQ(rateio::Converte(t, 1, u"COLLECT"_s, 100, &falta), 100);
    EXPECT_EQ(falta.moedas, QSet<int>{1});
}

class ResultHouseTest : public testsupport::ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        ts.fixClock(QDateTime(QDate(2025, 6, 10), QTime(9, 0)));
        ts.grantRights({21});
        ts.session().settings().setValue(u"excel/open"_s, false);
        conn().exec(u"INSERT INTO A_Moeda (Mo_Codigo, Mo_Sigla) VALUES (1, 'US$'), (2, 'EUR'), (3, 'R$'), (4, 'ARS')"_s);
        conn().exec(u"INSERT INTO Vendedor (Ve_Codigo, Ve_Fantasia, Ve_TipoComissao) VALUES (7, 'JOSE', 'JO'), "
                    u"(8, 'MARIA', 'MA')"_s);
        // 1: two houses of two sellers, a closed sheet in US$; 2: no house;
        // 3: houses and no sheet; 4: another month.
        const struct {
            int codigo;
            const char* ref;
            QDate inclusao;
            const char* carga;
            const char* tipo;
        } masters[] = {
            {1, "25/00001", QDate(2025, 5, 1), "FCL", "nac"},
            {2, "25/00002", QDate(2025, 5, 31), "LCL", "imp"},
            {3, "25/00003", QDate(2025, 5, 15), "LCL", "exp"},
            {4, "25/00004", QDate(2025, 6, 1), "LCL", "imp"},
        };
        for (const auto& m : masters)
            conn().exec(u"INSERT INTO S_TruckMaster (Mat_Codigo, Mat_TipoParam, Mat_RefMaster, Mat_InclusaoDt, "
                        u"Mat_Carga, Mat_TipoExpImp, Mat_OriPortoNome) VALUES (:c, 'truck', :r, :i, :g, :t, 'SANTOS')"_s,
                        {{u"c"_s, m.codigo}, {u"r"_s, QString::fromUtf8(m.ref)}, {u"i"_s, m.inclusao},
                         {u"g"_s, QString::fromUtf8(m.carga)}, {u"t"_s, QString::fromUtf8(m.tipo)}});
        conn().exec(u"INSERT INTO S_CostSheet (Cs_Codigo, Cs_CodMaster, Cs_Finaliza, Cs_ResultMoeda) "
                    u"VALUES (1, 1, :f, 1)"_s,
                    {{u"f"_s, QDate(2025, 6, 5)}});
        conn().exec(u"INSERT INTO S_CostSheetTaxa (CsTx_Codigo, CsTx_CodResult, CsTx_Moeda, CsTx_Taxa) "
                    u"VALUES (1, 1, 1, 5), (2, 1, 3, 1)"_s);
        conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_CodMaster, Sv_TipoParam, Sv_Referencia, Sv_VendCod, "
                    u"Sv_VendNome, Sv_Cubagem) VALUES (11, 1, 'truck', 'H-11', 7, 'JOSE', 2), "
                    u"(12, 1, 'truck', 'H-12', 8, 'MARIA', 6), (31, 3, 'truck', 'H-31', 7, 'JOSE', 1)"_s);
        // Master cost 800 US$; house 11: revenue 1500 R$ (300 US$); house
        // 12: revenue 100 in ARS, which has no rate anywhere.
        conn().exec(u"INSERT INTO S_CustoMaster (Cum_Codigo, Cum_CodMaster, Cum_Tx1VlrOri, Cum_Tx1Md, Cum_Tx1Pgto) "
                    u"VALUES (1, 1, 800, 1, 'PREPAID')"_s);
        conn().exec(u"INSERT INTO S_Adicional (Adc_Codigo, Adc_CodServ, Adc_Tx1VlrOri, Adc_Tx1Md, Adc_Tx1Pgto) "
                    u"VALUES (1, 11, 1500, 3, 'COLLECT')"_s);
        conn().exec(u"INSERT INTO S_AdicionalNew (Adn_Codigo, Adn_CodServ, Adn_Valor, Adn_Moeda, Adn_PpCc) "
                    u"VALUES (1, 12, 100, 4, 'COLLECT')"_s);
    }
    void TearDown() override
    {
        resultado().close();
        ModuleTest::TearDown();
    }
    std::unique_ptr<TF_ResultHouRelatPre> filtro()
    {
        auto f = std::make_unique<TF_ResultHouRelatPre>();
        f->FormShow();
        f->DateEdit1->setDateText(u"01/05/2025"_s);
        f->DateEdit2->setDateText(u"31/05/2025"_s);
        f->RG_Ordenar->setItemIndex(FiltroHouse::Referencia);
        return f;
    }
    void pesquisa(TF_ResultHouRelatPre& f, const std::function<void(TF_ResultHouRelat&)>& lista)
    {
        ts.screens().add([&](QWidget& w) {
            QCoreApplication::processEvents();
            lista(dynamic_cast<TF_ResultHouRelat&>(w));
            return 0;
        });
        f.SB_IniciarClick();
    }
    QStringList referencias(const FiltroHouse& f)
    {
        MontaPesquisaHouse(f, resultado());
        resultado().open();
        QStringList refs;
        for (resultado().first(); !resultado().eof(); resultado().next())
            refs << resultado().fieldByName(u"Mat_RefMaster"_s).asString();
        resultado().close();
        return refs;
    }
    // Runs the export of every master of May with `prepara` on its screen;
    // answers the saved workbook's cells.
    QJsonObject exporta(const std::function<void(TF_ResultHouRelatExcel&)>& prepara, TF_ResultHouRelatPre* f0 = nullptr)
    {
        auto f = f0 ? nullptr : filtro();
        TF_ResultHouRelatPre& ff = f0 ? *f0 : *f;
        QString arquivo;
        pesquisa(ff, [&](TF_ResultHouRelat& l) {
            ts.screens().add([&](QWidget& w) {
                auto& e = dynamic_cast<TF_ResultHouRelatExcel&>(w);
                e.FormShow();
                prepara(e);
                e.SB_ExcelClick();
                arquivo = e.ArquivoExcel;
                consultas = e.Consultas;
                EXPECT_TRUE(e.SB_Excel->isEnabled());
                EXPECT_EQ(e.ProgressBar1->value(), 0);
                return 0;
            });
            l.SB_ExcelClick();
            EXPECT_EQ(l.DBGrid1->dataSource(), &session().relat().DS_Result);
        });
        ultimo = arquivo;
        if (arquivo.isEmpty())
            return {};
        return testsupport::workbookDump(arquivo).value(u"cells"_s).toObject();
    }
    QString ultimo; // the last workbook saved
    int consultas = 0; // the statements its export ran besides the list's pass
    static QVariant v(const QJsonObject& c, const char* a)
    {
        return c.value(QLatin1String(a)).toObject().value(u"value"_s).toVariant();
    }
};

// Each choice gives its lines with every value bound; the seller filter
// lists a master once; a period of one day finds that day; the financial
// close never finds a master without a sheet.
TEST_F(ResultHouseTest, SearchChoices)
{
    FiltroHouse f{FiltroHouse::Inclusao, QDate(2025, 5, 1), QDate(2025, 5, 31)};
    f.ordem = FiltroHouse::Referencia;
    EXPECT_EQ(referencias(f), (QStringList{u"25/00001"_s, u"25/00002"_s, u"25/00003"_s}));
    EXPECT_EQ(resultado().SQL.last(), u"Order by Mat_RefMaster, Mat_Codigo, Cs_Codigo"_s);
    f.de = f.ate = QDate(2025, 5, 31);
    EXPECT_EQ(referencias(f), QStringList{u"25/00002"_s});
    f.de = QDate(2025, 5, 1);
    f.ate = QDate(2025, 6, 30);
    f.data = FiltroHouse::FinalizaFinanceira;
    EXPECT_EQ(referencias(f), QStringList{u"25/00001"_s});
    f.data = FiltroHouse::Inclusao;
    f.opcao = FiltroHouse::Vendedor;
    f.codigo = 7;
    EXPECT_EQ(referencias(f), (QStringList{u"25/00001"_s, u"25/00003"_s}));
    EXPECT_EQ(resultado().paramByName(u"pp1"_s).value.typeId(), QMetaType::Int);
    f.opcao = FiltroHouse::Origem;
    f.codigo = 0;
    EXPECT_TRUE(referencias(f).isEmpty());
    EXPECT_EQ(resultado().paramByName(u"pp1"_s).value.typeId(), QMetaType::Int);
    f.opcao = FiltroHouse::Periodo;
    f.carga = u"FCL"_s;
    EXPECT_EQ(referencias(f), QStringList{u"25/00001"_s});
}

// The edition's seller preset, which the user can change; the refusals in
// their order.
TEST_F(ResultHouseTest, SellerPresetAndRefusals)
{
    TF_Constantes& k = ts.session().constantes();
    k.EdTemp = u"TruckVESKBOLIVIA"_s;
    k.EVendCod = u"8"_s;
    k.EVendNome = u"MARIA"_s;
    auto f = filtro();
    EXPECT_EQ(f->RG_Filtro->itemIndex(), FiltroHouse::Vendedor);
    EXPECT_EQ(f->Ed_Cod->text(), u"8"_s);
    EXPECT_EQ(f->Ed_Nome->text(), u"MARIA"_s);
    EXPECT_EQ(f->RG_Valores->itemText(2), u"Todos"_s);
    EXPECT_EQ(f->RG_Valores->itemIndex(), 2);
    f->RG_Filtro->setItemIndex(FiltroHouse::Periodo);
    f->RG_FiltroClick();
    EXPECT_EQ(f->Ed_Nome->text(), u"PERÍODO"_s); // the name is upper case
    EXPECT_FALSE(f->SB_Chama->isEnabled());
    k.EVendCod.clear();
    EXPECT_EQ(filtro()->RG_Filtro->itemIndex(), FiltroHouse::Periodo);

    f->DateEdit1->clear();
    f->SB_IniciarClick();
    f->DateEdit1->setDateText(u"01/05/2025"_s);
    f->DateEdit2->clear();
    f->SB_IniciarClick();
    f->DateEdit2->setDateText(u"01/04/2025"_s);
    f->SB_IniciarClick();
    f->DateEdit2->setDateText(u"31/05/2025"_s);
    ts.screens().add([](QWidget&) { return 0; }); // the carrier lookup, cancelled
    f->RG_Filtro->setItemIndex(FiltroHouse::Transportadora);
    f->RG_FiltroClick();
    f->SB_IniciarClick();
    EXPECT_EQ(textos(), (QStringList{u"Data Inicial Inválida."_s, u"Data Final Inválida."_s,
                                     u"Data Inicial maior que Data Final."_s, u"Necessário Escolher Transportadora"_s}));
    EXPECT_FALSE(resultado().active());
}

// The list opens a master in the editor and reopens on fresh data; without
// right 21 the export refuses; no counted box: "Necessário Opção".
TEST_F(ResultHouseTest, ListOpensAMasterAndGuardsTheExport)
{
    const ScopedScreen truck(u"TF_Truck"_s, ScreenFactory());
    auto f = filtro();
    pesquisa(*f, [&](TF_ResultHouRelat& l) {
        EXPECT_EQ(l.EdQte->text(), u"3"_s);
        EXPECT_TRUE(l.DBGrid1->horizontalHeader()->font().bold()) << "titles in bold navy";
        EXPECT_EQ(l.DBGrid1->model()->headerData(0, Qt::Horizontal, Qt::ForegroundRole).value<QBrush>().color(),
                  QColor(Qt::darkBlue));
        EXPECT_EQ(l.L_pp1->text(), u"Período PERÍODO"_s);
        resultado().next();
        QString aberto;
        ts.screens().add([&](QWidget&) {
            aberto = session().truck().qyMaster.fieldByName(u"Mat_RefMaster"_s).asString();
            conn().exec(u"UPDATE S_TruckMaster SET Mat_OriPortoNome = 'ITAJAI' WHERE Mat_Codigo = 2"_s);
            return 0;
        });
        l.SB_AbrirProcessoClick();
        EXPECT_EQ(aberto, u"25/00002"_s);
        EXPECT_FALSE(session().truck().qyMaster.active());
        EXPECT_EQ(resultado().recNo(), 0);
        bool fresco = false;
        for (resultado().first(); !resultado().eof(); resultado().next())
            fresco |= resultado().fieldByName(u"Mat_OriPortoNome"_s).asString() == u"ITAJAI"_s;
        EXPECT_TRUE(fresco);

        ts.screens().add([&](QWidget& w) {
            auto& e = dynamic_cast<TF_ResultHouRelatExcel&>(w);
            EXPECT_EQ(e.L_Qt->text(), u"3"_s);
            EXPECT_EQ(e.Ed_Tit1->text(), u"De: - 01/05/2025    Até: - 31/05/2025"_s);
            e.CB_Customer->setChecked(true);
            e.CB_Filial->setChecked(true);
            ts.messages().clear();
            e.SB_ExcelClick();
            EXPECT_EQ(textos(), QStringList{u"Necessário Opção"_s});
            EXPECT_TRUE(e.ArquivoExcel.isEmpty());
            return 0;
        });
        l.SB_ExcelClick();
        ts.grantRights({});
        ts.messages().clear();
        l.SB_ExcelClick();
        EXPECT_EQ(textos(), QStringList{u"Necessário autorização. (21)"_s});
    });
}

// The workbook: shares, the missing-rate note naming ARS once, a master
// without houses, a master without a sheet, "FTL" in Argentina.
TEST_F(ResultHouseTest, WorkbookReadBack)
{
    ts.session().constantes().EdLocPais = u"Argentina"_s;
    const QJsonObject c = exporta([](TF_ResultHouRelatExcel& e) {
        e.CB_RefHouse->setChecked(true);
        e.CB_RefMaster->setChecked(true);
    });
    ASSERT_FALSE(c.isEmpty());
    // A . | Ref. House | Ref. Master | Carga | H | Receita | Custo | Comissão | Master Custo | Result | Moeda | P/L
    EXPECT_EQ(v(c, "A5").toString(), u"."_s);
    EXPECT_EQ(v(c, "B5").toString(), u"Ref. House"_s);
    EXPECT_EQ(v(c, "D5").toString(), u"Carga"_s);
    EXPECT_EQ(v(c, "L5").toString(), u"P/L"_s);
    EXPECT_EQ(v(c, "B6").toString(), u"H-11"_s);
    EXPECT_EQ(v(c, "D6").toString(), u"FTL"_s);
    EXPECT_EQ(v(c, "E6").toInt(), 2);
    EXPECT_TRUE(text::sameCents(v(c, "F6").toDouble(), 300));
    EXPECT_TRUE(text::sameCents(v(c, "I6").toDouble(), 200));
    EXPECT_TRUE(text::sameCents(v(c, "J6").toDouble(), 100));
    EXPECT_EQ(v(c, "K6").toString(), u"US$"_s);
    EXPECT_EQ(v(c, "L6").toString(), u"Lucro"_s);
    EXPECT_TRUE(v(c, "F7").isNull()); // the ARS line counts 0
    EXPECT_TRUE(text::sameCents(v(c, "I7").toDouble(), 600));
    EXPECT_EQ(v(c, "L7").toString(), u"Prejuizo"_s);
    EXPECT_EQ(v(c, "A8").toInt(), 3);
    EXPECT_EQ(v(c, "B8").toString(), u"Não tem HOUSE para Master 25/00002"_s);
    EXPECT_EQ(v(c, "A9").toInt(), 4);
    EXPECT_EQ(v(c, "B9").toString(), u"Não tem RESULT para Master 25/00003"_s);
    EXPECT_TRUE(v(c, "C9").isNull());
    EXPECT_TRUE(v(c, "L9").isNull());
    const QJsonArray merges = testsupport::mergedRanges(ultimo);
    EXPECT_TRUE(merges.contains(u"B8:G8"_s));
    EXPECT_TRUE(merges.contains(u"B9:G9"_s));
    EXPECT_EQ(textos(), QStringList{u"Falta Taxa: ARS"_s});

    // A currency the registry does not know is named by its code.
    conn().exec(u"INSERT INTO S_AdicionalNew (Adn_Codigo, Adn_CodServ, Adn_Valor, Adn_Moeda, Adn_PpCc) "
                u"VALUES (2, 12, 50, 9, 'COLLECT')"_s);
    ts.messages().clear();
    ASSERT_FALSE(exporta([](TF_ResultHouRelatExcel& e) { e.CB_RefHouse->setChecked(true); }).isEmpty());
    EXPECT_EQ(textos(), QStringList{u"Falta Taxa: ARS, 9"_s});
    conn().exec(u"DELETE FROM S_AdicionalNew WHERE Adn_Codigo = 2"_s);

    // A charge stored without a currency has no rate to look for: the note
    // says that its currency is missing.
    conn().exec(u"INSERT INTO S_AdicionalNew (Adn_Codigo, Adn_CodServ, Adn_Valor, Adn_Moeda, Adn_PpCc) "
                u"VALUES (2, 12, 50, NULL, 'COLLECT')"_s);
    ts.messages().clear();
    ASSERT_FALSE(exporta([](TF_ResultHouRelatExcel& e) { e.CB_RefHouse->setChecked(true); }).isEmpty());
    EXPECT_EQ(textos(), QStringList{u"Falta Taxa: ARS\rFalta Moeda: há cobranças gravadas sem moeda."_s});
    conn().exec(u"DELETE FROM S_AdicionalNew WHERE Adn_Codigo = 2"_s);

    // With every rate found, no note.
    conn().exec(u"INSERT INTO A_TaxasDet (TxDt_Codigo, TxDt_Moeda, TxDt_Taxa) VALUES (1, 4, 0.5), (2, 4, 0)"_s);
    ts.messages().clear();
    const QJsonObject d = exporta([](TF_ResultHouRelatExcel& e) { e.CB_RefHouse->setChecked(true); });
    EXPECT_TRUE(text::sameCents(v(d, "D7").toDouble(), 10)); // 100 x 0.5 / 5
    EXPECT_TRUE(textos().isEmpty()) << textos().join(u'|').toStdString();
}

// The seller filter lists only the seller's houses while N counts all; "nac"
// in English; only COLLECT zeroes the prepaid master cost.
TEST_F(ResultHouseTest, SellerFilterEnglishAndCollectOnly)
{
    ts.session().constantes().EdTraducao = u"2"_s;
    auto f = filtro();
    f->Ed_Cod->setText(u"8"_s);
    f->Ed_Nome->setText(u"MARIA"_s);
    f->RG_Filtro->setItemIndex(FiltroHouse::Vendedor);
    f->RG_Valores->setItemIndex(0);
    const QJsonObject c = exporta([](TF_ResultHouRelatExcel& e) { e.CB_Viagem->setChecked(true); }, f.get());
    ASSERT_FALSE(c.isEmpty());
    EXPECT_EQ(v(c, "B6").toString(), u"Internal / Nacional"_s);
    EXPECT_EQ(v(c, "C6").toInt(), 2);
    // Master 1 lists only MARIA's house; the other stays in N.
    EXPECT_TRUE(v(c, "G6").isNull()); // the prepaid master cost counts 0
    EXPECT_TRUE(v(c, "A7").isNull()); // master 3 has no house of this seller
}

// What the masters' house rows need (their houses, amounts and the sheets'
// rates) is read for each batch of the export's rows, not for the whole list
// first: in batches of one master those statements run for each master, and
// the workbook is the same cell for cell.
TEST_F(ResultHouseTest, HousesAndAmountsAreReadBatchByBatch)
{
    const auto todas = [](TF_ResultHouRelatExcel& e) {
        e.CB_Todos->setChecked(true);
        e.CB_TodosClick();
    };
    exporta(todas);
    ASSERT_FALSE(ultimo.isEmpty());
    const QStringList inteira = testsupport::workbookLines(ultimo);
    const int deUmaVez = consultas;
    struct Lote {
        int antes = relatorio::LotesDaPassagem::lote;
        Lote() { relatorio::LotesDaPassagem::lote = 1; }
        ~Lote() { relatorio::LotesDaPassagem::lote = antes; }
    } umMaster;
    exporta(todas);
    ASSERT_FALSE(ultimo.isEmpty());
    // The day's rates are read once; the rest for each of the three masters
    // (a master without houses asks nothing of its houses' lines).
    EXPECT_GT(consultas - 1, 2 * (deUmaVez - 1));
    EXPECT_EQ(testsupport::workbookLines(ultimo), inteira);
}

} // namespace

namespace {

// The whole sheet of WorkbookEveryColumnCellByCell as
// testsupport::workbookLines gives it.
const QStringList kCelulasHouse = uR"(B1|'Resultado por House (Rateio)'|General|bold|colour=FF0000
B2|'De: - 01/05/2025    Até: - 31/05/2025'|General|bold|colour=FF0000
B3|'Período PERÍODO / Inclusão'|General|bold|colour=FF0000
A5|'.'|General
B5|'Ref. House'|General|bold|colour=0000FF
C5|'Cliente'|General|bold|colour=0000FF
D5|'Exportador'|General|bold|colour=0000FF
E5|'Importador'|General|bold|colour=0000FF
F5|'Viagem'|General|bold|colour=0000FF
G5|'Finalização Operacional'|General|bold|colour=0000FF
H5|'Destino'|General|bold|colour=0000FF
I5|'Terminal'|General|bold|colour=0000FF
J5|'Conhecimento'|General|bold|colour=0000FF
K5|'Peso'|General|bold|colour=0000FF
L5|'Cubagem'|General|bold|colour=0000FF
M5|'Ref. Master'|General|bold|colour=0000FF
N5|'Carga'|General|bold|colour=0000FF
O5|'Data Inclusão'|General|bold|colour=0000FF
P5|'Origem'|General|bold|colour=0000FF
Q5|'Terminal'|General|bold|colour=0000FF
R5|'Agente'|General|bold|colour=0000FF
S5|'Transportadora'|General|bold|colour=0000FF
T5|'Vendedor (House)'|General|bold|colour=0000FF
U5|'Sigla'|General|bold|colour=0000FF
V5|'Vendedor (Cliente)'|General|bold|colour=0000FF
W5|'Customer'|General|bold|colour=0000FF
X5|'Finalização Financeira'|General|bold|colour=0000FF
Y5|'Data Carregamento'|General|bold|colour=0000FF
Z5|'Previsão de Saída'|General|bold|colour=0000FF
AA5|'Saida Efetiva'|General|bold|colour=0000FF
AB5|'Routing'|General|bold|colour=0000FF
AC5|'Integração'|General|bold|colour=0000FF
AD5|'Integração'|General|bold|colour=0000FF
AE5|'Filial'|General|bold|colour=0000FF
AF5|'H'|General|bold|colour=0000FF
AG5|'House Receita'|General|bold|colour=0000FF
AH5|'House Custo'|General|bold|colour=0000FF
AI5|'House Comissão'|General|bold|colour=0000FF
AJ5|'Master Custo'|General|bold|colour=0000FF
AK5|'Result Final'|General|bold|colour=0000FF
AL5|'Moeda'|General|bold|colour=0000FF
AM5|'P/L'|General|bold|colour=0000FF
AN5:DZ5||General|bold|colour=0000FF
A6|1|General
B6|'H-11'|@
C6|'CLI'|@
D6|'EXP'|@
E6|'IMP'|@
F6|'Interno / Nacional'|@
G6|'2025-05-09T00:00:00'|dd/mm/yyyy|align=center
H6|'LIMA'|@
I6|'T2'|@
J6|'CRT-1'|@
K6|1234.5678|General
L6|2|General
M6|'25/00001'|@
N6|'FCL'|General|align=center
O6|'2025-05-01T00:00:00'|dd/mm/yyyy|align=center
P6|'SANTOS'|@
Q6|'T1'|@
R6|'AG'|@
S6|'TRANS'|@
T6|'JOSE'|@
U6|'JO'|@
V6|'BIA'|@
W6|'ANA'|@
X6|'2025-06-05T00:00:00'|dd/mm/yyyy|align=center
Y6|'2025-05-02T00:00:00'|dd/mm/yyyy|align=center
Z6|'2025-05-03T00:00:00'|dd/mm/yyyy|align=center
AA6||dd/mm/yyyy|align=center
AB6|'COT-1'|@
AC6|'S'|General|align=center
AD6|'INT-1'|@
AE6|'SP'|@
AF6|2|###,###,##0|align=center
AG6|300|General
AJ6|200|General
AK6|100|General
AL6|'US$'|General|align=center
AM6|'Lucro'|@|colour=0000FF
A7|2|General
B7|'H-12'|@
C7:E7||@
F7|'Interno / Nacional'|@
G7|'2025-05-09T00:00:00'|dd/mm/yyyy|align=center
H7:J7||@
L7|6|General
M7|'25/00001'|@
N7|'FCL'|General|align=center
O7|'2025-05-01T00:00:00'|dd/mm/yyyy|align=center
P7|'SANTOS'|@
Q7|'T1'|@
R7|'AG'|@
S7|'TRANS'|@
T7|'MARIA'|@
U7|'MA'|@
V7:W7||@
X7|'2025-06-05T00:00:00'|dd/mm/yyyy|align=center
Y7|'2025-05-02T00:00:00'|dd/mm/yyyy|align=center
Z7|'2025-05-03T00:00:00'|dd/mm/yyyy|align=center
AA7||dd/mm/yyyy|align=center
AB7||@
AC7||General|align=center
AD7:AE7||@
AF7|2|###,###,##0|align=center
AJ7|600|General
AK7|-600|General
AL7|'US$'|General|align=center
AM7|'Prejuizo'|@|colour=FF0000
A8|3|General
B8|'Não tem HOUSE para Master 25/00002'|@
A9|4|General
B9|'Não tem RESULT para Master 25/00003'|@
widths A=2.42578 AA=13.1406 AB=8.42578 AC=11 AD=11 AE=5.71094 AF=2.71094 AG=14.1406 AH=12.5703 AI=15.8555 AJ=13.1406 AK=12 AL=7.28516 AM=7.71094 B=11 C=7.71094 D=11.2852 E=11.4258 F=15.4258 G=22.5703 H=8.28516 I=9.28516 J=14.1406 K=10 L=9.71094 M=11.7109 N=6.57031 O=13.5703 P=7.85547 Q=9.28516 R=7.71094 S=15.2852 T=17.5703 U=5.85547 V=18.2852 W=10 X=21.1406 Y=18.8555 Z=17.2852
maxrow=9)"_s.split(u'\n');

// Every column ticked, as testsupport::workbookLines gives the sheet: each
// cell's value, format, font and alignment, and the columns' widths. A date
// left empty (the empty date stored) leaves its cell empty (AA6, AA7).
TEST_F(ResultHouseTest, WorkbookEveryColumnCellByCell)
{
    conn().exec(u"INSERT INTO S_TruckDestino (Det_Codigo, Det_PortoDesNome, Det_TermDesNome) VALUES (5, 'LIMA', 'T2')"_s);
    conn().exec(u"INSERT INTO Cliente (Cl_Codigo, Cl_VendImpoNome) VALUES (9, 'BIA')"_s);
    conn().exec(u"UPDATE S_TruckMaster SET Mat_OriTermNome = 'T1', Mat_OriTranspNome = 'TRANS', Mat_AgenteNome = 'AG', "
                u"Mat_CarregDt = :c, Mat_PrevSaidaDt = :p, Mat_SaidaRealDt = :e, Mat_FinalOperDt = :o "
                u"WHERE Mat_Codigo = 1"_s,
                {{u"c"_s, QDate(2025, 5, 2)}, {u"p"_s, QDate(2025, 5, 3)}, {u"e"_s, db::emptyDate()},
                 {u"o"_s, QDate(2025, 5, 9)}});
    conn().exec(u"UPDATE S_Servico SET Sv_ClienteFanta = 'CLI', Sv_ClienteCod = 9, Sv_ExportaNome = 'EXP', "
                u"Sv_ImportaNome = 'IMP', Sv_NrConhecimento = 'CRT-1', Sv_Peso = 1234.5678, Sv_CodDestino = 5, "
                u"Sv_CustNome = 'ANA', Sv_Transf_RefCota = 'COT-1', Sv_IntegraModal = 'S', Sv_IntegraRef = 'INT-1', "
                u"Sv_FilialNome = 'SP' WHERE Sv_Codigo = 11"_s);
    conn().exec(u"UPDATE Vendedor SET Ve_TipoComissao = 'JO' WHERE Ve_Codigo = 7"_s);
    exporta([](TF_ResultHouRelatExcel& e) {
        e.CB_Todos->setChecked(true);
        e.CB_TodosClick();
    });
    ASSERT_FALSE(ultimo.isEmpty());
    EXPECT_EQ(testsupport::workbookLines(ultimo), kCelulasHouse);
}

} // namespace
