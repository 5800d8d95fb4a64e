// Open receipts of trucking, service and dispatch processes, on both engines:
// which charge slots count and in which bucket, the lists, the totals, the
// opening of a row's process and the workbook read back with openpyxl.
#include "support/ModuleTest.h"
#include "support/Python.h"
#include "support/StreamedExport.h"
#include "SessaoRelatorio.h"

#include "data/U_DM_Central.h"
#include "data/U_DM_Relat.h"
#include "platform/db/Connection.h"
#include "platform/db/Lookup.h"
#include "platform/db/Migrator.h"
#include "platform/db/Query.h"
#include "platform/db/Sql.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Screens.h"
#include "reports/U_RecAberto.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "trucking/TruckingScreens.h"
#include "data/U_DM_Truck.h"
#include "trucking/U_Truck.h"
#include "data/U_DM_Serv.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

db::Query& lista()
{
    return session().relat().qyRecAberto;
}

// Currencies: 1 local, 2 dollar, 3 euro, 4 and 5 without a flag.
enum Md { LOC = 1, USD = 2, EUR = 3, GBP = 4, ARS = 5 };

struct Cobranca {
    int slot;
    double valor;
    int moeda;
    const char* lado;
    bool recebida = false;
};

class RecAbertoTest : public testsupport::ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        ts.fixClock(QDateTime(QDate(2025, 6, 10), QTime(9, 0)));
        TF_Constantes& k = ts.session().constantes();
        k.EDataServ = u"10/06/2025"_s;
        // A branch user: these reports have no branch restriction.
        k.EFilialNome = u"SANTOS"_s;
        k.EFilialCod = u"1"_s;
        k.EUsuCodigo = u"10"_s;
        ts.grantRights({21});
        ts.session().settings().setValue(u"excel/open"_s, false);
        pasta = ts.folder() + u"/exports"_s;
        ts.session().settings().setValue(u"paths/export"_s, pasta);
        ts.session().SepDecimalWindows = u","_s;
        ts.session().SepMilharWindows = u"."_s;
        const struct {
            int codigo;
            const char* sigla;
            bool local, dolar, euro;
        } moedas[] = {{LOC, "R$", true, false, false},
                      {USD, "US$", false, true, false},
                      {EUR, "EUR", false, false, true},
                      {GBP, "GBP", false, false, false},
                      {ARS, "ARS", false, false, false}};
        for (const auto& m : moedas)
            conn().exec(u"INSERT INTO A_Moeda (Mo_Codigo, Mo_Sigla, Mo_Local, Mo_Dolar, Mo_Euro) "
                        u"VALUES (:c, :s, :l, :d, :e)"_s,
                        {{u"c"_s, m.codigo}, {u"s"_s, QString::fromUtf8(m.sigla)}, {u"l"_s, m.local},
                         {u"d"_s, m.dolar}, {u"e"_s, m.euro}});
        const struct {
            int codigo;
            const char* direcao;
        } masters[] = {{1, "imp"}, {2, "exp"}, {3, "nac"}, {4, "xyz"}};
        for (const auto& m : masters)
            conn().exec(u"INSERT INTO S_TruckMaster (Mat_Codigo, Mat_TipoParam, Mat_TipoExpImp, Mat_SaidaRealDt) "
                        u"VALUES (:c, 'truck', :d, :s)"_s,
                        {{u"c"_s, m.codigo}, {u"d"_s, QString::fromUtf8(m.direcao)},
                         {u"s"_s, QDate(2025, 4, m.codigo)}});
    }
    void TearDown() override
    {
        lista().close();
        ModuleTest::TearDown();
    }
    void processo(int codigo, const char* tipo, int master, const QString& status = {})
    {
        conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_Referencia, Sv_TipoParam, Sv_CodMaster, Sv_Data, "
                    u"Sv_Finaliza, Sv_ClienteFanta, Sv_Status) VALUES (:c, :r, :t, :m, :d, :f, :cl, :st)"_s,
                    {{u"c"_s, codigo}, {u"r"_s, u"P%1"_s.arg(codigo, 2, 10, QLatin1Char('0'))},
                     {u"t"_s, QString::fromUtf8(tipo)}, {u"m"_s, master}, {u"d"_s, QDate(2025, 5, 1 + codigo % 28)},
                     {u"f"_s, codigo % 2 ? QVariant(QDate(2025, 5, 30)) : QVariant()},
                     {u"cl"_s, u"CLIENTE %1"_s.arg(codigo)}, {u"st"_s, status.isEmpty() ? QVariant() : status}});
    }
    void cobrancas(int servico, std::initializer_list<Cobranca> lista)
    {
        conn().exec(u"INSERT INTO S_Adicional (Adc_Codigo, Adc_CodServ) VALUES (:c, :c)"_s, {{u"c"_s, servico}});
        for (const Cobranca& c : lista) {
            const QString n = QString::number(c.slot);
            conn().exec(u"UPDATE S_Adicional SET Adc_Tx"_s + n + u"VlrOri = :v, Adc_Tx"_s + n + u"Md = :m, Adc_Tx"_s
                            + n + u"Pgto = :p, Adc_Tx"_s + n + u"RecDt = :r WHERE Adc_Codigo = :c"_s,
                        {{u"v"_s, c.valor}, {u"m"_s, c.moeda},
                         {u"p"_s, *c.lado ? QVariant(QString::fromUtf8(c.lado)) : QVariant()},
                         {u"r"_s, c.recebida ? QVariant(QDate(2025, 6, 1)) : QVariant()}, {u"c"_s, servico}});
        }
    }
    // The trucking houses of the table of cases.
    void casas()
    {
        processo(1, "truck", 1); // import: only COLLECT counts
        cobrancas(1, {{1, 100, USD, "PREPAID"}, {2, 50, USD, "COLLECT"}});
        processo(2, "truck", 2); // export: only PREPAID; two buckets, one added twice
        cobrancas(2, {{1, 70, USD, "COLLECT"}, {2, 30, LOC, "PREPAID"}, {3, 20, EUR, "PREPAID"},
                      {14, 5.25, LOC, "PREPAID"}});
        processo(3, "truck", 3); // national: two other currencies; nothing, less, received
        cobrancas(3, {{1, 10, GBP, "PREPAID"}, {2, 15.5, ARS, "PREPAID"}, {3, 0, LOC, "PREPAID"},
                      {4, -5, LOC, "PREPAID"}, {5, 40, LOC, "PREPAID", true}});
        processo(4, "truck", 0); // no master: only the empty side
        cobrancas(4, {{1, 12, USD, "PREPAID"}, {2, 8, USD, ""}});
        processo(5, "truck", 4); // another direction: only the empty side
        cobrancas(5, {{1, 9, LOC, ""}, {2, 3, LOC, "PREPAID"}, {3, 4, LOC, "prepaid"}});
        processo(6, "truck", 2, u"CANCELADO"_s); // cancelled, still listed
        cobrancas(6, {{7, 1, USD, "PREPAID"}});
        processo(7, "truck", 2); // no charge row
        processo(8, "truck", 2); // every charge received
        cobrancas(8, {{1, 10, LOC, "PREPAID", true}});
        processo(9, "serv", 0); // another kind
        cobrancas(9, {{1, 10, LOC, "PREPAID"}});
    }
    static qint64 cents(double v) { return std::llround(v * 100); }
    // The list's rows: reference, then the four buckets in cents.
    QStringList linhas()
    {
        QStringList r;
        for (lista().first(); !lista().eof(); lista().next())
            r << u"%1 %2 %3 %4 %5"_s.arg(lista().fieldByName(u"Sv_Referencia"_s).asString())
                     .arg(cents(lista().fieldByName(u"Rea_VlrLOC"_s).asFloat()))
                     .arg(cents(lista().fieldByName(u"Rea_VlrUSD"_s).asFloat()))
                     .arg(cents(lista().fieldByName(u"Rea_VlrEUR"_s).asFloat()))
                     .arg(cents(lista().fieldByName(u"Rea_VlrOTH"_s).asFloat()));
        return r;
    }
    template <class Pre>
    std::unique_ptr<Pre> filtro()
    {
        auto f = std::make_unique<Pre>();
        f->FormShow();
        f->DateEdit1->setDateText(u"01/05/2025"_s);
        f->DateEdit2->setDateText(u"31/05/2025"_s);
        return f;
    }
    // Runs the search; `acao` acts on the list when it shows. Gives the
    // number of lists shown.
    template <class Lista, class Pre>
    int pesquisa(Pre& f, const std::function<void(Lista&)>& acao)
    {
        return testsupport::pesquisaLista<Lista>(ts, f, acao);
    }
    QStringList pesquisaTruck()
    {
        auto f = filtro<TF_RecAbertoTruckPre>();
        QStringList r;
        pesquisa<TF_RecAbertoTruck>(*f, [&](TF_RecAbertoTruck&) { r = linhas(); });
        return r;
    }
    QString pasta;
};

// The table of cases: each slot counts only with a value above 0, no receipt
// and exactly its process's side, in the bucket of its currency; a second
// search gives the same rows.
TEST_F(RecAbertoTest, OpenSlotsPerSideAndBucket)
{
    casas();
    const QStringList esperado{u"P01 0 5000 0 0"_s, u"P02 3525 0 2000 0"_s, u"P03 0 0 0 2550"_s,
                               u"P04 0 800 0 0"_s,  u"P05 900 0 0 0"_s,     u"P06 0 100 0 0"_s};
    EXPECT_EQ(pesquisaTruck(), esperado);
    EXPECT_EQ(pesquisaTruck(), esperado);
    EXPECT_TRUE(ts.messages().shown().empty());
}

// By the master's actual departure: the houses of the masters that left in
// the period.
TEST_F(RecAbertoTest, ByMasterDeparture)
{
    casas();
    auto f = filtro<TF_RecAbertoTruckPre>();
    f->RG_Data->setItemIndex(2);
    f->DateEdit1->setDateText(u"01/04/2025"_s);
    f->DateEdit2->setDateText(u"02/04/2025"_s);
    QStringList r;
    pesquisa<TF_RecAbertoTruck>(*f, [&](TF_RecAbertoTruck&) { r = linhas(); });
    EXPECT_EQ(r, (QStringList{u"P01 0 5000 0 0"_s, u"P02 3525 0 2000 0"_s, u"P06 0 100 0 0"_s}));
}

// A currency flagged both dollar and local counts as local; with no euro
// flag, a slot of currency 0 lands in the euro bucket (the last missing one).
TEST_F(RecAbertoTest, BaseCodesOverlapAndMissingFlags)
{
    conn().exec(u"UPDATE A_Moeda SET Mo_Local = :t WHERE Mo_Codigo = :c"_s, {{u"t"_s, true}, {u"c"_s, USD}});
    conn().exec(u"UPDATE A_Moeda SET Mo_Local = :f WHERE Mo_Codigo = :c"_s, {{u"f"_s, false}, {u"c"_s, LOC}});
    conn().exec(u"UPDATE A_Moeda SET Mo_Euro = :f"_s, {{u"f"_s, false}});
    processo(2, "truck", 2);
    cobrancas(2, {{1, 7, USD, "PREPAID"}, {2, 3, 0, "PREPAID"}, {3, 2, LOC, "PREPAID"}});
    auto f = filtro<TF_RecAbertoTruckPre>();
    pesquisa<TF_RecAbertoTruck>(*f, [&](TF_RecAbertoTruck& l) {
        EXPECT_EQ(linhas(), QStringList{u"P02 700 0 300 200"_s});
        EXPECT_EQ(l.TituloColuna(4), u"US$"_s);
        EXPECT_EQ(l.TituloColuna(5), u"US$"_s);
        EXPECT_EQ(l.TituloColuna(6), QString());
        EXPECT_EQ(l.TituloColuna(7), u"OTH $"_s);
    });
}

// No process in the period, or processes without an open charge: "Pesquisa
// em Branco." and no list.
TEST_F(RecAbertoTest, NothingOpenShowsNoList)
{
    auto f = filtro<TF_RecAbertoTruckPre>();
    EXPECT_EQ((pesquisa<TF_RecAbertoTruck>(*f, [](TF_RecAbertoTruck&) {})), 0);
    EXPECT_EQ(textos(), QStringList{u"Pesquisa em Branco."_s});
    ts.messages().clear();
    processo(8, "truck", 2);
    cobrancas(8, {{1, 10, LOC, "PREPAID", true}});
    EXPECT_EQ((pesquisa<TF_RecAbertoTruck>(*f, [](TF_RecAbertoTruck&) {})), 0);
    EXPECT_EQ(textos(), QStringList{u"Pesquisa em Branco."_s});
    EXPECT_TRUE(db::tempTableExists(conn(), recaberto::LayoutRecAberto()));
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM tmp_RecAberto"_s).toInt(), 0);
}

// The filter's captions, options and checks.
TEST_F(RecAbertoTest, FilterCaptionsAndChecks)
{
    auto f = filtro<TF_RecAbertoTruckPre>();
    EXPECT_EQ(f->windowTitle(), u"Recibos em Aberto - Trucking"_s);
    EXPECT_EQ(f->RG_Opcao->itemIndex(), 3);
    EXPECT_EQ(f->RG_Ordenar->itemIndex(), 1);
    ts.session().constantes().EdExterior = u"True"_s;
    f->FormShow();
    EXPECT_EQ(f->windowTitle(), u"Nota Fiscal não Emitida - Trucking"_s);
    // A typed reference start keeps the period.
    processo(1, "truck", 1);
    cobrancas(1, {{1, 5, LOC, "COLLECT"}});
    processo(12, "truck", 1);
    cobrancas(12, {{1, 6, LOC, "COLLECT"}});
    f->RG_Opcao->setItemIndex(0);
    f->RG_OpcaoClick();
    EXPECT_FALSE(f->EdNome->isReadOnly());
    EXPECT_TRUE(f->DateEdit1->isEnabled());
    f->EdNome->setText(u"P1"_s);
    QStringList r;
    pesquisa<TF_RecAbertoTruck>(*f, [&](TF_RecAbertoTruck& l) {
        r = linhas();
        EXPECT_EQ(l.LabFiltro->text(), u"Inclusão - Referência: P1"_s);
    });
    EXPECT_EQ(r, QStringList{u"P12 600 0 0 0"_s});
    // "Cliente" without a client.
    f->RG_Opcao->setItemIndex(2);
    f->EdNome->clear();
    ts.messages().clear();
    EXPECT_EQ((pesquisa<TF_RecAbertoTruck>(*f, [](TF_RecAbertoTruck&) {})), 0);
    EXPECT_EQ(textos(), QStringList{u"Necessário Cliente"_s});

    auto s = filtro<TF_RecAbertoServPre>();
    EXPECT_EQ(s->windowTitle(), u"Nota Fiscal não Emitida - Serviço / Despacho"_s);
    EXPECT_EQ(s->RG_Tipo->itemIndex(), 2);
    s->L_Tipo->setText(u"desp"_s);
    ts.session().constantes().EdExterior = u"False"_s;
    s->FormShow();
    EXPECT_EQ(s->windowTitle(), u"Recibos em Aberto - Despacho"_s);
    EXPECT_EQ(s->RG_Tipo->itemIndex(), 0);
    EXPECT_EQ(s->RG_Opcao->itemIndex(), 7);
    // "Status" asks for its start.
    s->RG_Opcao->setItemIndex(6);
    s->RG_OpcaoClick();
    ts.messages().clear();
    EXPECT_EQ((pesquisa<TF_RecAbertoServ>(*s, [](TF_RecAbertoServ&) {})), 0);
    EXPECT_EQ(textos(), QStringList{u"Necessário Status"_s});
}

// Opened in English, each filter shows the option group's caption (its last
// option's) in English from the start, as every other text.
TEST_F(RecAbertoTest, TheOptionGroupIsCaptionedInTheUsersLanguage)
{
    ts.session().constantes().EdTraducao = u"2"_s;
    AplicaIdioma();
    TF_RecAbertoTruckPre t;
    t.show();
    EXPECT_EQ(t.GB_Nome->title(), u"All"_s);
    TF_RecAbertoServPre s;
    s.show();
    EXPECT_EQ(s.GB_Nome->title(), u"Period"_s);
    ts.session().constantes().EdTraducao = u"1"_s;
    AplicaIdioma();
    EXPECT_EQ(t.GB_Nome->title(), u"Todos"_s) << "and back in Portuguese";
}

// Services and dispatch: only PREPAID counts, "Ambos" lists both kinds and
// "Processo" opens each with its own kind; the broker is a client code
// compared with Sv_DespCod; "Periodo" needs no value.
TEST_F(RecAbertoTest, ServiceAndDispatch)
{
    casas();
    processo(21, "serv", 0);
    cobrancas(21, {{1, 11, USD, "PREPAID"}, {2, 99, USD, "COLLECT"}});
    processo(22, "desp", 0);
    cobrancas(22, {{1, 22, LOC, "PREPAID"}, {2, 1, LOC, ""}});
    processo(23, "desp", 0);
    cobrancas(23, {{1, 99, LOC, "COLLECT"}});
    conn().exec(u"UPDATE S_Servico SET Sv_DespCod = 77 WHERE Sv_Codigo = 22"_s);
    conn().exec(u"UPDATE S_Servico SET Sv_ClienteCod = 77 WHERE Sv_Codigo = 21"_s);

    auto s = filtro<TF_RecAbertoServPre>();
    QStringList tipos;
    pesquisa<TF_RecAbertoServ>(*s, [&](TF_RecAbertoServ& l) {
        EXPECT_EQ(linhas(), (QStringList{u"P09 1000 0 0 0"_s, u"P21 0 1100 0 0"_s, u"P22 2200 0 0 0"_s}));
        EXPECT_EQ(l.L_Qte->text(), u"3"_s);
        EXPECT_EQ(l.windowTitle(), u"Recibos em Aberto - Serviço / Despacho"_s);
        for (lista().first(); !lista().eof(); lista().next()) {
            ts.screens().add([&](QWidget&) {
                tipos << session().serv().qyServ.fieldByName(u"Sv_TipoParam"_s).asString();
                return 0;
            });
            l.SB_BookClick();
        }
    });
    EXPECT_EQ(tipos, (QStringList{u"serv"_s, u"serv"_s, u"desp"_s}));

    s->RG_Opcao->setItemIndex(4); // Despachante, as the lookup answers
    s->EdCod->setText(u"77"_s);
    s->EdNome->setText(u"DESPACHANTE"_s);
    QStringList r;
    pesquisa<TF_RecAbertoServ>(*s, [&](TF_RecAbertoServ&) { r = linhas(); });
    EXPECT_EQ(r, QStringList{u"P22 2200 0 0 0"_s});
    s->RG_Tipo->setItemIndex(1); // Serviço: the broker's process is a dispatch
    ts.messages().clear();
    EXPECT_EQ((pesquisa<TF_RecAbertoServ>(*s, [](TF_RecAbertoServ&) {})), 0);
    EXPECT_EQ(textos(), QStringList{u"Pesquisa em Branco."_s});
}

// The list: the count of processes, the totals of its four columns, the
// trucking editor on the house's master while the list keeps its rows, a
// house whose master is gone, Ctrl+Delete swallowed.
TEST_F(RecAbertoTest, ListCountTotalsAndProcesso)
{
    casas();
    registraTelasTruck();
    auto f = filtro<TF_RecAbertoTruckPre>();
    pesquisa<TF_RecAbertoTruck>(*f, [&](TF_RecAbertoTruck& l) {
        EXPECT_EQ(l.L_Qte->text(), u"6"_s);
        EXPECT_EQ(l.Label5->text(), u"01/05/2025"_s);
        EXPECT_EQ(l.Label6->text(), u"31/05/2025"_s);
        EXPECT_EQ(l.windowTitle(), u"Recibos em Aberto - Trucking"_s);
        QStringList somas, grupos;
        ts.screens().add<TF_RecAbertoTruckTotal>([&](TF_RecAbertoTruckTotal& t) {
            somas << t.pVrLOC->text() << t.pVrUSD->text() << t.pVrEUR->text() << t.pVrOTH->text();
            grupos << t.GB_LOC->title() << t.GB_USD->title() << t.GB_EUR->title() << t.GB_OTH->title();
            EXPECT_EQ(t.L_Qte->text(), u"6"_s);
            return 0;
        });
        l.SB_TotaisClick();
        EXPECT_EQ(somas, (QStringList{u"44,25 "_s, u"59,00 "_s, u"20,00 "_s, u"25,50 "_s}));
        EXPECT_EQ(grupos, (QStringList{u"R$"_s, u"US$"_s, u"EUR"_s, u"OTH $"_s}));

        // P02 opens master 2, with no inclusion; the editor saves while the
        // list stays.
        lista().first();
        lista().next();
        int aberto = 0;
        bool incluir = true;
        ts.screens().add<TF_Truck>([&](TF_Truck& editor) {
            aberto = session().truck().qyMaster.fieldByName(u"Mat_Codigo"_s).asInteger();
            incluir = editor.SB_Incluir->isEnabled();
            db::Transaction t(conn());
            conn().exec(u"UPDATE S_Servico SET Sv_ClienteFanta = 'SALVO' WHERE Sv_Codigo = 2"_s);
            t.commit();
            return 0;
        });
        l.SB_BookClick();
        EXPECT_EQ(aberto, 2);
        EXPECT_FALSE(incluir);
        EXPECT_EQ(lista().fieldByName(u"Sv_Referencia"_s).asString(), u"P02"_s);
        EXPECT_EQ(linhas().size(), 6);
        // P04 has no master.
        lista().first();
        while (lista().fieldByName(u"Sv_Referencia"_s).asString() != u"P04"_s)
            lista().next();
        ts.messages().clear();
        l.SB_BookClick();
        EXPECT_EQ(textos(), QStringList{u"Pesquisa em Branco."_s});
        QKeyEvent ctrlDel(QEvent::KeyPress, Qt::Key_Delete, Qt::ControlModifier);
        QApplication::sendEvent(l.DBGrid1, &ctrlDel);
        EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM tmp_RecAberto"_s).toInt(), 6);
    });
    EXPECT_EQ(conn().scalar(u"SELECT Sv_ClienteFanta FROM S_Servico WHERE Sv_Codigo = 2"_s).toString(), u"SALVO"_s);
}

// Processes of one client, that client written on them last to first, and
// the list's table rewritten between the list and its workbook so its rows
// lie the other way: the list on screen, its count and its workbook hold
// them in one order, their keys ending it, on either engine.
TEST_F(RecAbertoTest, TiedProcessesComeInOneOrderInTheListItsCountAndItsWorkbook)
{
    casas();
    for (int codigo = 9; codigo >= 1; --codigo)
        conn().exec(u"UPDATE S_Servico SET Sv_ClienteFanta = 'MESMO' WHERE Sv_Codigo = :c"_s, {{u"c"_s, codigo}});
    const QStringList esperadas{u"P01"_s, u"P02"_s, u"P03"_s, u"P04"_s, u"P05"_s, u"P06"_s};
    auto f = filtro<TF_RecAbertoTruckPre>();
    f->RG_Ordenar->setItemIndex(0);
    QStringList naLista, naPlanilha;
    QString contadas;
    EXPECT_EQ(pesquisa<TF_RecAbertoTruck>(*f,
                                          [&](TF_RecAbertoTruck& l) {
                                              contadas = l.L_Qte->text();
                                              for (lista().first(); !lista().eof(); lista().next())
                                                  naLista << lista().fieldByName(u"Sv_Referencia"_s).asString();
                                              testsupport::regravaDoMaiorAoMenor(conn(), u"tmp_RecAberto"_s,
                                                                                 u"Rea_CodServ"_s);
                                              l.SB_ExcelClick();
                                              ASSERT_FALSE(l.ArquivoExcel.isEmpty());
                                              const QJsonObject cel = testsupport::workbookDump(l.ArquivoExcel)
                                                                          .value(u"cells"_s)
                                                                          .toObject();
                                              // From row 6, the reference in B.
                                              for (int linha = 6; cel.contains(u"B%1"_s.arg(linha)); ++linha)
                                                  naPlanilha << cel.value(u"B%1"_s.arg(linha))
                                                                    .toObject()
                                                                    .value(u"value"_s)
                                                                    .toString();
                                          }),
              1);
    EXPECT_EQ(naLista, esperadas);
    EXPECT_EQ(contadas, QString::number(esperadas.size()));
    EXPECT_EQ(naPlanilha, esperadas);
}

// The direct export: the three title lines, the headers, one row per list
// row with amounts only where not zero; right 21; a failed export gives the
// button and the grid back.
TEST_F(RecAbertoTest, DirectExport)
{
    casas();
    ts.session().constantes().EdExterior = u"True"_s;
    auto f = filtro<TF_RecAbertoTruckPre>();
    pesquisa<TF_RecAbertoTruck>(*f, [&](TF_RecAbertoTruck& l) {
        lista().last(); // the count is the list's, wherever it stands
        l.SB_ExcelClick();
        ASSERT_FALSE(l.ArquivoExcel.isEmpty()) << textos().join(u"|"_s).toStdString();
        EXPECT_TRUE(l.SB_Excel->isEnabled());
        EXPECT_EQ(lista().fieldByName(u"Sv_Referencia"_s).asString(), u"P01"_s);
        const QJsonObject cel = testsupport::workbookDump(l.ArquivoExcel).value(u"cells"_s).toObject();
        const auto v = [&](const char* a) { return cel.value(QLatin1String(a)).toObject().value(u"value"_s); };
        EXPECT_EQ(v("A1").toString(), u"Recibos em Aberto - Trucking"_s);
        EXPECT_EQ(v("A2").toString(), u"Inclusão - Todos: TODOS - Houses:   6"_s);
        EXPECT_EQ(v("A3").toString(), u"De: 01/05/2025  Ate: 31/05/2025"_s);
        EXPECT_EQ(cel.value(u"A1"_s).toObject().value(u"colour"_s).toString(), u"FF0000"_s);
        EXPECT_TRUE(cel.value(u"A5"_s).toObject().value(u"bold"_s).toBool());
        EXPECT_EQ(cel.value(u"E5"_s).toObject().value(u"colour"_s).toString(), u"0000FF"_s);
        EXPECT_EQ(cel.value(u"E5"_s).toObject().value(u"align"_s).toString(), u"right"_s);
        const QStringList cab{v("A5").toString(), v("B5").toString(), v("C5").toString(), v("D5").toString(),
                              v("E5").toString(), v("F5").toString(), v("G5").toString(), v("H5").toString()};
        EXPECT_EQ(cab, (QStringList{u"Inclusão"_s, u"Referência"_s, u"Cliente"_s, u"Finalização"_s, u"R$"_s,
                                    u"US$"_s, u"EUR"_s, u"OTH $"_s}));
        // Row 7 is P02: local and euro only, as two-decimal numbers.
        EXPECT_EQ(v("B7").toString(), u"P02"_s);
        EXPECT_EQ(v("A7").toString(), u"03/05/2025"_s);
        EXPECT_EQ(cel.value(u"A7"_s).toObject().value(u"format"_s).toString(), u"@"_s);
        EXPECT_FALSE(cel.contains(u"D7"_s) && !v("D7").isNull()); // no finalisation
        EXPECT_DOUBLE_EQ(v("E7").toDouble(), 35.25);
        EXPECT_EQ(cel.value(u"E7"_s).toObject().value(u"format"_s).toString(), u"###,##0.00"_s);
        EXPECT_TRUE(!cel.contains(u"F7"_s) || v("F7").isNull());
        EXPECT_DOUBLE_EQ(v("G7").toDouble(), 20);
        EXPECT_DOUBLE_EQ(v("H8").toDouble(), 25.5);
        EXPECT_EQ(v("B11").toString(), u"P06"_s);
        EXPECT_TRUE(!cel.contains(u"B12"_s) || v("B12").isNull());

        ts.grantRights({});
        ts.messages().clear();
        l.ArquivoExcel.clear();
        l.SB_ExcelClick();
        EXPECT_EQ(textos(), QStringList{u"Necessário autorização. (21)"_s});
        EXPECT_TRUE(l.ArquivoExcel.isEmpty());

        ts.grantRights({21});
        ts.messages().clear();
        // The export folder cannot be made: a file stands where it should be.
        QDir(pasta).removeRecursively();
        QFile bloqueio(pasta);
        ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
        bloqueio.close();
        l.SB_ExcelClick();
        EXPECT_EQ(textos(), QStringList{u"Erro ao gerar EXCEL\rUm arquivo ocupa o nome da pasta.\r"_s + pasta});
        EXPECT_TRUE(l.SB_Excel->isEnabled());
        EXPECT_EQ(l.DBGrid1->dataSource(), &session().relat().DS_RecAbeto);
    });
}

} // namespace
