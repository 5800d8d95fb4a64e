// Master costs per period on the period report frame, on both engines: the
// masters each date kind, direction, option and branch finds, the filter's
// two checks, the list's currency check and right 21, and the workbook by
// line and by column read back with openpyxl.
#include "support/ModuleTest.h"
#include "support/Python.h"
#include "support/StreamedExport.h"

#include "platform/db/Connection.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/excel/Workbook.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Screens.h"
#include "periodo/RelatorioFrame.h"
#include "reports/U_TruckCustoRelat.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "data/U_DM_Truck.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <gtest/gtest.h>

#include <map>
#include <utility>

using namespace Qt::StringLiterals;
using relatorio::Escolha;

namespace {

db::Query& pesqCusto()
{
    return session().truck().qyPesq;
}

enum DataCusto { CustoInclusao = 0, CustoSaida = 1, CustoPagamento = 2 };

// A slot of a master's cost row.
struct SlotFixo {
    int n;
    const char* nome;
    double valor;
    int moeda;
    double reais;
    QDate pago;
};

class TruckCustoRelatTest : public testsupport::ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        ts.fixClock(QDateTime(QDate(2025, 6, 10), QTime(9, 0)));
        TF_Constantes& k = ts.session().constantes();
        k.EDataServ = u"10/06/2025"_s;
        k.EFilialNome = u"DIRETO"_s;
        k.EFilialCod = u"1"_s;
        k.EUsuCodigo = u"10"_s;
        ts.grantRights({21});
        ts.session().settings().setValue(u"excel/open"_s, false);
        // USD active and the dollar, BRL the local currency, EUR inactive.
        conn().exec(u"INSERT INTO A_Moeda (Mo_Codigo, Mo_Sigla, Mo_Inativo, Mo_Local, Mo_Dolar) VALUES "
                    u"(1, 'USD', :f, :f, :t), (2, 'BRL', :f, :t, :f), (3, 'EUR', :t, :f, :f)"_s,
                    {{u"f"_s, false}, {u"t"_s, true}});
        // M1 imp at port 1, M2 exp at port 2, M3 of no known direction at
        // port 3 without cost row nor result sheet, M4 nac at port 1; M9 a
        // master of another kind.
        const struct {
            int codigo, porto;
            const char* tipo;
            const char* modal;
            QDate saida;
        } masters[] = {
            {1, 1, "truck", "imp", QDate(2025, 5, 3)}, {2, 2, "truck", "exp", QDate()},
            {3, 3, "truck", "xyz", QDate(2025, 5, 4)}, {4, 1, "truck", "nac", QDate()},
            {9, 1, "serv", "imp", QDate()},
        };
        for (const auto& m : masters)
            conn().exec(u"INSERT INTO S_TruckMaster (Mat_Codigo, Mat_TipoParam, Mat_OriPortoCod, Mat_OriPortoNome, "
                        u"Mat_TipoExpImp, Mat_RefMaster, Mat_NrMaster, Mat_InclusaoDt, Mat_SaidaRealDt) "
                        u"VALUES (:c, :tp, :p, :n, :m, :r, :nr, :i, :s)"_s,
                        {{u"c"_s, m.codigo}, {u"tp"_s, QString::fromUtf8(m.tipo)}, {u"p"_s, m.porto},
                         {u"n"_s, u"PORTO %1"_s.arg(m.porto)}, {u"m"_s, QString::fromUtf8(m.modal)},
                         {u"r"_s, u"M%1"_s.arg(m.codigo)}, {u"nr"_s, u"DOC%1"_s.arg(m.codigo)},
                         {u"i"_s, QDate(2025, 5, m.codigo)},
                         {u"s"_s, m.saida.isValid() ? QVariant(m.saida) : QVariant()}});
        const struct {
            int master;
            std::vector<SlotFixo> fixos;
        } custos[] = {
            {1,
             {{1, "FRETE", 100, 1, 500, QDate(2025, 5, 10)}, {2, "PEDAGIO", 50, 3, 0, QDate(2025, 4, 10)}}},
            {2, {{14, "ARMAZEM", 70, 1, 350, QDate(2025, 5, 20)}}},
            {4,
             {{2, "DOIS", 10, 1, 0, QDate(2025, 5, 5)},
              {5, "CINCO", 20, 1, 0, QDate(2025, 6, 2)},
              {9, "NOVE", 30, 1, 0, QDate(2025, 5, 25)}}},
            {9, {{1, "OUTRO", 10, 1, 0, QDate(2025, 5, 10)}}},
        };
        int chave = 0;
        for (const auto& c : custos) {
            conn().exec(u"INSERT INTO S_CustoMaster (Cum_Codigo, Cum_CodMaster) VALUES (:k, :m)"_s,
                        {{u"k"_s, ++chave}, {u"m"_s, c.master}});
            for (const SlotFixo& s : c.fixos) {
                const QString p = u"Cum_Tx%1"_s.arg(s.n);
                conn().exec(u"UPDATE S_CustoMaster SET "_s + p + u"Nome = :n, "_s + p + u"VlrOri = :v, "_s + p
                                + u"Md = :md, "_s + p + u"Pgto = 'PREPAID', "_s + p + u"FoNom = 'FORN', "_s + p
                                + u"Reais = :r, "_s + p + u"PgtoDt = :d WHERE Cum_CodMaster = :m"_s,
                            {{u"n"_s, QString::fromUtf8(s.nome)}, {u"v"_s, s.valor}, {u"md"_s, s.moeda},
                             {u"r"_s, s.reais}, {u"d"_s, s.pago}, {u"m"_s, c.master}});
            }
        }
        // Open-ended rows: M1 one paid in May in the inactive currency and one
        // unpaid; M3 one paid in May.
        const struct {
            int codigo, master;
            const char* nome;
            double valor;
            int moeda;
            QDate pago;
        } novas[] = {
            {1, 1, "EXTRA", 30, 3, QDate(2025, 5, 12)},
            {2, 1, "SEGURO", 20, 1, QDate()},
            {3, 3, "AVULSO", 15, 1, QDate(2025, 5, 15)},
        };
        for (const auto& l : novas)
            conn().exec(u"INSERT INTO S_CustoMasterNew (Cmn_Codigo, Cmn_CodMaster, Cmn_Nome, Cmn_Valor, Cmn_Moeda, "
                        u"Cmn_PpCc, Cmn_ForneNome, Cmn_PgtoValor, Cmn_PgtoData) "
                        u"VALUES (:c, :m, :n, :v, :md, 'COLLECT', 'FX', :pv, :d)"_s,
                        {{u"c"_s, l.codigo}, {u"m"_s, l.master}, {u"n"_s, QString::fromUtf8(l.nome)},
                         {u"v"_s, l.valor}, {u"md"_s, l.moeda}, {u"pv"_s, l.pago.isValid() ? 40.0 : 0.0},
                         {u"d"_s, l.pago.isValid() ? QVariant(l.pago) : QVariant()}});
        conn().exec(u"INSERT INTO S_CostSheet (Cs_Codigo, Cs_CodMaster, Cs_Finaliza) VALUES (1, 1, :d)"_s,
                    {{u"d"_s, QDate(2025, 5, 30)}});
        conn().exec(u"INSERT INTO SenhaPorto (SP_Codigo, SP_CodSenha, SP_CodPorto) VALUES (1, 10, 3), (2, 11, 2)"_s);
    }
    void TearDown() override
    {
        pesqCusto().close();
        ModuleTest::TearDown();
    }
    static Escolha maio(int data = CustoInclusao)
    {
        Escolha e;
        e.data = data;
        e.de = QDate(2025, 5, 1);
        e.ate = QDate(2025, 5, 31);
        e.grupos = {3};
        return e;
    }
    QStringList refs(const Escolha& e)
    {
        relatorio::MontaPesquisa(relatorio::DescricaoCustoMaster(), e, pesqCusto());
        pesqCusto().open();
        QStringList r;
        for (pesqCusto().first(); !pesqCusto().eof(); pesqCusto().next())
            r << pesqCusto().fieldByName(u"Mat_RefMaster"_s).asString();
        pesqCusto().close();
        return r;
    }
    std::unique_ptr<TF_TruckCusto_RelatPre> filtro()
    {
        auto f = std::make_unique<TF_TruckCusto_RelatPre>();
        f->FormShow();
        return f;
    }
    int pesquisa(TF_TruckCusto_RelatPre& f, const std::function<void(TF_TruckCusto_Relat&)>& lista)
    {
        int listas = 0;
        ts.screens().add([&](QWidget& w) {
            ++listas;
            QCoreApplication::processEvents();
            lista(dynamic_cast<TF_TruckCusto_Relat&>(w));
            return 0;
        });
        f.SB_IniciarClick();
        return listas;
    }
};

// Each date kind, direction, option and the branch restriction find their
// masters; the payment kind reads the fourteen slots only.
TEST_F(TruckCustoRelatTest, SearchFindsItsMasters)
{
    const auto com = [](Escolha e, const std::function<void(Escolha&)>& muda) {
        muda(e);
        return e;
    };
    const struct {
        const char* caso;
        Escolha e;
        QStringList esperado;
    } casos[] = {
        {"inclusion, no cost row listed", maio(), {u"M1"_s, u"M2"_s, u"M3"_s, u"M4"_s}},
        {"departure", maio(CustoSaida), {u"M1"_s, u"M3"_s}},
        {"payment in May", maio(CustoPagamento), {u"M1"_s, u"M2"_s, u"M4"_s}},
        {"payment of slot 14 only, not an open-ended row",
         com(maio(CustoPagamento), [](Escolha& e) { e.de = QDate(2025, 5, 13); e.ate = QDate(2025, 5, 20); }),
         {u"M2"_s}},
        {"IMP", com(maio(), [](Escolha& e) { e.grupos = {0}; }), {u"M1"_s}},
        {"EXP", com(maio(), [](Escolha& e) { e.grupos = {1}; }), {u"M2"_s}},
        {"NAC", com(maio(), [](Escolha& e) { e.grupos = {2}; }), {u"M4"_s}},
        {"origin", com(maio(), [](Escolha& e) { e.opcao = 1; e.codigo = 1; }), {u"M1"_s, u"M4"_s}},
        {"branch: own and granted ports",
         com(maio(), [](Escolha& e) { e.direto = false; e.filial = 1; e.usuario = 10; }),
         {u"M1"_s, u"M3"_s, u"M4"_s}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(refs(c.e), c.esperado) << c.caso;
    // The payment kind is one closed OR over the slots' dates.
    relatorio::MontaPesquisa(relatorio::DescricaoCustoMaster(), maio(CustoPagamento), pesqCusto());
    EXPECT_TRUE(pesqCusto().SQL.contains(u"or (Cum_Tx14PgtoDt is not null"_s));
    EXPECT_FALSE(pesqCusto().SQL.join(u"\n"_s).contains(u"Cmn_"_s));
}

// The payment kind reads the cost rows first: its rows carry the same
// columns, in the same order, and the same values of the master, its cost row
// and its result sheet (or none) as the inclusion kind's.
TEST_F(TruckCustoRelatTest, PaymentRowsMatchInclusionRows)
{
    const auto linhas = [&](int data) {
        relatorio::MontaPesquisa(relatorio::DescricaoCustoMaster(), maio(data), pesqCusto());
        pesqCusto().open();
        QStringList nomes;
        for (const db::FieldDef& f : pesqCusto().fieldDefs())
            nomes << f.name.toLower();
        std::map<QString, QStringList> porMaster;
        for (pesqCusto().first(); !pesqCusto().eof(); pesqCusto().next()) {
            QStringList valores;
            for (int k = 0; k < pesqCusto().fieldCount(); ++k)
                valores << pesqCusto().field(k).asString();
            porMaster[pesqCusto().fieldByName(u"Mat_RefMaster"_s).asString()] = valores;
        }
        pesqCusto().close();
        return std::make_pair(nomes, porMaster);
    };
    const auto inclusao = linhas(CustoInclusao);
    const auto pagamento = linhas(CustoPagamento);
    EXPECT_EQ(pagamento.first, inclusao.first);
    ASSERT_EQ(pagamento.second.size(), 3u);
    for (const auto& [ref, valores] : pagamento.second)
        EXPECT_EQ(valores, inclusao.second.at(ref)) << qPrintable(ref);
    // M1 with its result sheet, M2 without one.
    const int fin = int(inclusao.first.indexOf(u"cs_finaliza"_s));
    ASSERT_GE(fin, 0);
    EXPECT_EQ(pagamento.second.at(u"M1"_s).at(fin), u"30/05/2025"_s);
    EXPECT_EQ(pagamento.second.at(u"M2"_s).at(fin), QString());
}

// An invalid period with "Origem" and no origin shows both messages and
// runs no query.
TEST_F(TruckCustoRelatTest, BothChecksRun)
{
    auto f = filtro();
    EXPECT_EQ(f->windowTitle(), u"Relatório Custos - Truck"_s);
    ts.screens().add([](QWidget&) { return 0; }); // the lookup, cancelled
    f->RG_Opcao->setItemIndex(1);
    f->RG_OpcaoClick();
    f->DateEdit1->setDateText(u"31/05/2025"_s);
    f->DateEdit2->setDateText(u"01/05/2025"_s);
    ts.messages().clear();
    f->SB_IniciarClick();
    EXPECT_EQ(textos(), (QStringList{u"Data Inicial maior que Data Final."_s, u"Necessário Origem"_s}));
    EXPECT_FALSE(pesqCusto().active());
}

// The list: its texts, an empty "Finaliza (FIN)" without result sheet, the
// currency check, the options with CB_Opcao only after a payment search,
// and right 21.
TEST_F(TruckCustoRelatTest, ListCurrencyCheckAndRight21)
{
    auto f = filtro();
    f->DateEdit1->setDateText(u"01/05/2025"_s);
    f->DateEdit2->setDateText(u"31/05/2025"_s);
    EXPECT_EQ(pesquisa(*f, [&](TF_TruckCusto_Relat& l) {
                  EXPECT_EQ(l.windowTitle(), u"Relatório Custos - Truck"_s);
                  EXPECT_EQ(l.L_pp1->text(), u"Data: Inclusão"_s);
                  EXPECT_EQ(l.L_pp2->text(), u"Opção: Período"_s);
                  EXPECT_EQ(l.L_Qte->text(), u"4"_s);
                  EXPECT_EQ(l.Ed_Data->text(), u"0"_s);
                  EXPECT_EQ(l.SB_Master->text(), u"Master"_s);
                  // M3 is the third row: no result sheet, an empty cell.
                  const QAbstractItemModel* m = l.DBGrid1->model();
                  EXPECT_EQ(m->data(m->index(0, 5)).toString(), u"30/05/2025"_s);
                  EXPECT_TRUE(m->data(m->index(2, 5)).toString().isEmpty());
                  EXPECT_EQ(m->headerData(5, Qt::Horizontal).toString(), u"Finaliza (FIN)"_s);

                  // Both currencies: the options open, CB_Opcao disabled.
                  int opcoes = 0;
                  ts.screens().add([&](QWidget& w) {
                      auto& x = dynamic_cast<TF_TruckCusto_RelatExcel&>(w);
                      ++opcoes;
                      EXPECT_FALSE(x.CB_Opcao->isEnabled());
                      EXPECT_EQ(x.L_Qte->text(), u"4"_s);
                      EXPECT_EQ(x.Ed_pp1->text(), u"Data: Inclusão"_s);
                      EXPECT_FALSE(l.SB_Excel->isEnabled());
                      return 0;
                  });
                  l.SB_ExcelClick();
                  EXPECT_EQ(opcoes, 1);
                  EXPECT_TRUE(l.SB_Excel->isEnabled());

                  // No local currency: the message, nothing disabled, no options.
                  conn().exec(u"UPDATE A_Moeda SET Mo_Local = :f"_s, {{u"f"_s, false}});
                  ts.messages().clear();
                  l.SB_ExcelClick();
                  EXPECT_EQ(textos(), QStringList{u"Necessário Cadastrar Moeda Nacional"_s});
                  EXPECT_TRUE(l.SB_Excel->isEnabled());
                  EXPECT_TRUE(pesqCusto().active());
                  conn().exec(u"UPDATE A_Moeda SET Mo_Local = :t WHERE Mo_Codigo = 2"_s, {{u"t"_s, true}});
                  conn().exec(u"UPDATE A_Moeda SET Mo_Dolar = :f"_s, {{u"f"_s, false}});
                  ts.messages().clear();
                  l.SB_ExcelClick();
                  EXPECT_EQ(textos(), QStringList{u"Necessário Cadastrar Moeda USD"_s});

                  // Without right 21 the export is refused first.
                  ts.grantRights({});
                  ts.messages().clear();
                  l.SB_ExcelClick();
                  EXPECT_EQ(textos(), QStringList{u"Necessário autorização. (21)"_s});
              }),
              1);
    // After a payment search the options open with CB_Opcao enabled.
    ts.grantRights({21});
    conn().exec(u"UPDATE A_Moeda SET Mo_Dolar = :t WHERE Mo_Codigo = 1"_s, {{u"t"_s, true}});
    f->RG_Data->setItemIndex(CustoPagamento);
    pesquisa(*f, [&](TF_TruckCusto_Relat& l) {
        EXPECT_EQ(l.Ed_Data->text(), u"2"_s);
        bool habilitado = false;
        ts.screens().add([&](QWidget& w) {
            habilitado = dynamic_cast<TF_TruckCusto_RelatExcel&>(w).CB_Opcao->isEnabled();
            return 0;
        });
        l.SB_ExcelClick();
        EXPECT_TRUE(habilitado);
    });
}

// The open-ended rows of the masters come for each batch of the export's
// pass over the list, one statement a batch, and only for its masters.
TEST_F(TruckCustoRelatTest, OpenRowsComeForEachBatchOfThePass)
{
    const testsupport::LoteDeDois lote;
    relatorio::MontaPesquisa(relatorio::DescricaoCustoMaster(), maio(), pesqCusto());
    pesqCusto().open();
    db::ListPass q(pesqCusto());
    conceitos::Abertos a = custoMaster::LeLinhasAbertas();
    QStringList lidas;
    for (q.first(); !q.eof(); q.next()) {
        QStringList nomes;
        if (const std::vector<conceitos::Conceito>* l = a.linha(q))
            for (const conceitos::Conceito& c : *l)
                nomes << c.nome + u'/' + c.sigla;
        lidas << q.fieldByName(u"Mat_RefMaster"_s).asString() + u':' + nomes.join(u',');
    }
    EXPECT_EQ(lidas, (QStringList{u"M1:EXTRA/EUR,SEGURO/USD"_s, u"M2:"_s, u"M3:AVULSO/USD"_s, u"M4:"_s}));
    EXPECT_EQ(a.lidas(), 2);
}

// Masters tied in the list's order (two sharing a reference, four an
// origin), written out of their keys' order: the list on screen, its count
// and its workbook hold the same masters in one order, their keys ending
// it, on either engine.
TEST_F(TruckCustoRelatTest, TiedMastersComeInOneOrderInTheListItsCountAndItsWorkbook)
{
    for (const int codigo : {12, 13, 11})
        conn().exec(u"INSERT INTO S_TruckMaster (Mat_Codigo, Mat_TipoParam, Mat_OriPortoCod, Mat_OriPortoNome, "
                    u"Mat_TipoExpImp, Mat_RefMaster, Mat_NrMaster, Mat_InclusaoDt) "
                    u"VALUES (:c, 'truck', 2, 'PORTO 2', 'imp', :r, :nr, :i)"_s,
                    {{u"c"_s, codigo}, {u"r"_s, codigo == 13 ? u"25/00018"_s : u"25/00011"_s},
                     {u"nr"_s, u"DOC%1"_s.arg(codigo)}, {u"i"_s, QDate(2025, 5, 20)}});
    const struct {
        int ordem;
        QStringList documentos;
    } casos[] = {
        {0, {u"DOC11"_s, u"DOC12"_s, u"DOC13"_s, u"DOC1"_s, u"DOC2"_s, u"DOC3"_s, u"DOC4"_s}},
        {1, {u"DOC1"_s, u"DOC4"_s, u"DOC2"_s, u"DOC11"_s, u"DOC12"_s, u"DOC13"_s, u"DOC3"_s}},
    };
    auto f = filtro();
    f->DateEdit1->setDateText(u"01/05/2025"_s);
    f->DateEdit2->setDateText(u"31/05/2025"_s);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ordem);
        f->RG_Ordenar->setItemIndex(c.ordem);
        QStringList naLista, naPlanilha;
        QString contadas;
        pesquisa(*f, [&](TF_TruckCusto_Relat& l) {
            contadas = l.L_Qte->text();
            for (pesqCusto().first(); !pesqCusto().eof(); pesqCusto().next())
                naLista << pesqCusto().fieldByName(u"Mat_NrMaster"_s).asString();
            ts.screens().add([&](QWidget& w) {
                auto& x = dynamic_cast<TF_TruckCusto_RelatExcel&>(w);
                x.CB_DocNr->setChecked(true);
                x.SB_ExcelClick();
                if (x.ArquivoExcel.isEmpty())
                    return 0;
                const QJsonObject cells = testsupport::workbookDump(x.ArquivoExcel).value(u"cells"_s).toObject();
                // Row 5 on, "Documento" after "Ref. Master".
                for (int linha = 5; cells.contains(u"C%1"_s.arg(linha)); ++linha)
                    naPlanilha << cells.value(u"C%1"_s.arg(linha)).toObject().value(u"value"_s).toString();
                return 0;
            });
            l.SB_ExcelClick();
        });
        EXPECT_EQ(naLista, c.documentos);
        EXPECT_EQ(contadas, QString::number(c.documentos.size()));
        EXPECT_EQ(naPlanilha, c.documentos);
    }
}

// A list of a thousand masters or more shows its count grouped ("1.002"):
// the export counts by the number, so a list longer than a sheet (its four
// rows of head included) is refused before anything is written, in words
// that name the count and the limit; a list that just fits is written.
TEST_F(TruckCustoRelatTest, AListLongerThanASheetIsRefusedByItsCountBeforeAnythingIsWritten)
{
    testsupport::LimiteDePlanilha planilha(ts.folder());
    const struct {
        int limite;
        const char* texto; // nullptr: written
    } casos[] = {
        {1005, "A lista tem 1.002 linhas; uma planilha comporta 1.005, títulos incluídos. Nada foi exportado."},
        {1006, nullptr},
    };
    auto f = filtro();
    f->DateEdit1->setDateText(u"01/05/2025"_s);
    f->DateEdit2->setDateText(u"31/05/2025"_s);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.limite);
        planilha.limita(c.limite);
        QString arquivo;
        pesquisa(*f, [&](TF_TruckCusto_Relat& l) {
            // The count as the list of 1,002 masters shows it.
            l.L_Qte->setText(u"1.002"_s);
            l.EdQte->setText(u"1002"_s);
            ts.screens().add([&](QWidget& w) {
                auto& x = dynamic_cast<TF_TruckCusto_RelatExcel&>(w);
                EXPECT_EQ(x.L_Qte->text(), u"1.002"_s);
                x.SB_ExcelClick();
                arquivo = x.ArquivoExcel;
                return 0;
            });
            ts.messages().clear();
            l.SB_ExcelClick();
        });
        if (!c.texto) {
            EXPECT_FALSE(arquivo.isEmpty());
            EXPECT_TRUE(textos().isEmpty());
            continue;
        }
        EXPECT_EQ(textos(), QStringList{QString::fromUtf8(c.texto)});
        EXPECT_TRUE(arquivo.isEmpty());
        EXPECT_TRUE(planilha.nadaGravado());
    }
}

class TruckCustoExcelTest : public TruckCustoRelatTest {
protected:
    QJsonObject cells;
    QJsonObject dump;
    void exporta(const Escolha& e, const std::function<void(TF_TruckCusto_RelatExcel&)>& marca,
                 const QString& de = u"01/05/2025"_s, const QString& ate = u"31/05/2025"_s)
    {
        relatorio::MontaPesquisa(relatorio::DescricaoCustoMaster(), e, pesqCusto());
        pesqCusto().open();
        TF_TruckCusto_RelatExcel x;
        x.setWindowTitle(u"Relatório Custos - Truck"_s);
        x.FormShow();
        x.L_De->setText(de);
        x.L_Ate->setText(ate);
        x.L_Qte->setText(QString::number(db::countRows(pesqCusto())));
        x.Ed_pp1->setText(u"Data: Inclusão"_s);
        x.Ed_pp2->setText(u"Opção: Período"_s);
        marca(x);
        x.SB_ExcelClick();
        EXPECT_TRUE(x.SB_Excel->isEnabled());
        ASSERT_FALSE(x.ArquivoExcel.isEmpty());
        dump = testsupport::workbookDump(x.ArquivoExcel);
        cells = dump.value(u"cells"_s).toObject();
        pesqCusto().close();
    }
    QVariant v(int linha, int coluna) const
    {
        return cells.value(excel::columnName(coluna) + QString::number(linha)).toObject().value(u"value"_s).toVariant();
    }
    QString t(int linha, int coluna) const { return v(linha, coluna).toString(); }
    static int grupo(int k) { return 4 + 8 * k; } // after A, "Ref. Master" and the separator
};

// By line without the option: fourteen slot groups always, the open-ended
// rows under the first " New" group; an inactive slot currency is empty
// while an open-ended row in it shows its code.
TEST_F(TruckCustoExcelTest, ByLineWithoutOption)
{
    exporta(maio(), [](TF_TruckCusto_RelatExcel&) {});
    EXPECT_EQ(t(1, 2), u"Relatório Custos - Truck - De: 01/05/2025  Até: 31/05/2025 - Master 4"_s);
    EXPECT_EQ(t(2, 2), u"Data: Inclusão - Opção: Período"_s);
    EXPECT_EQ(t(4, 1), u"."_s);
    EXPECT_EQ(t(4, 2), u"Ref. Master"_s);
    EXPECT_EQ(t(4, 3), u"."_s);
    const QStringList titulos{u"Conceito 1"_s, u"Valor Ori"_s, u"Md"_s, u"Pgto"_s, u"Fornecedor 1"_s,
                              u"Valor Pago"_s, u"Pgto 1"_s, u"."_s};
    for (int i = 0; i < titulos.size(); ++i)
        EXPECT_EQ(t(4, grupo(0) + i), titulos.at(i));
    EXPECT_EQ(t(4, grupo(13)), u"Conceito 14"_s);
    EXPECT_EQ(t(4, grupo(14)), u"Conceito  New"_s);
    EXPECT_EQ(t(4, grupo(16) + 4), u"Fornecedor  New"_s);
    EXPECT_TRUE(v(4, grupo(17)).isNull());
    // M1 on row 5: slot 1 whole, slot 2 in the inactive EUR.
    EXPECT_EQ(t(5, 2), u"M1"_s);
    EXPECT_EQ(cells.value(u"B5"_s).toObject().value(u"format"_s).toString(), u"@"_s);
    EXPECT_EQ(t(5, grupo(0)), u"FRETE"_s);
    EXPECT_DOUBLE_EQ(v(5, grupo(0) + 1).toDouble(), 100);
    EXPECT_EQ(t(5, grupo(0) + 2), u"USD"_s);
    EXPECT_EQ(t(5, grupo(0) + 3), u"PREPAID"_s);
    EXPECT_EQ(t(5, grupo(0) + 4), u"FORN"_s);
    EXPECT_DOUBLE_EQ(v(5, grupo(0) + 5).toDouble(), 500);
    EXPECT_EQ(t(5, grupo(0) + 6), u"10/05/2025"_s);
    EXPECT_EQ(t(5, grupo(1)), u"PEDAGIO"_s);
    EXPECT_TRUE(t(5, grupo(1) + 2).isEmpty());
    // Slots 3 to 14 empty: the open-ended rows start under the first " New".
    EXPECT_EQ(t(5, grupo(14)), u"EXTRA"_s);
    EXPECT_EQ(t(5, grupo(14) + 2), u"EUR"_s);
    EXPECT_TRUE(t(5, grupo(14) + 6).startsWith(u"2025-05-12"_s));
    EXPECT_EQ(t(5, grupo(15)), u"SEGURO"_s);
    // M2's slot 14 under its own titles; M3 without cost row: only its open-ended row.
    EXPECT_EQ(t(6, grupo(13)), u"ARMAZEM"_s);
    EXPECT_EQ(t(7, grupo(0)), QString());
    EXPECT_EQ(t(7, grupo(14)), u"AVULSO"_s);
}

// By line with the option: only the lines paid in the period, packed.
TEST_F(TruckCustoExcelTest, ByLinePaidInPeriod)
{
    exporta(maio(CustoPagamento), [](TF_TruckCusto_RelatExcel& x) {
        x.CB_Opcao->setEnabled(true);
        x.CB_Opcao->setChecked(true);
    });
    // M1, M2, M4 on rows 5 to 7. M1: slot 1, then its paid open-ended row.
    EXPECT_EQ(t(5, grupo(0)), u"FRETE"_s);
    EXPECT_EQ(t(5, grupo(1)), u"EXTRA"_s);
    EXPECT_TRUE(v(5, grupo(2)).isNull());
    EXPECT_EQ(t(6, grupo(0)), u"ARMAZEM"_s);
    // M4: slot 2 under suffix 1, slot 9 under suffix 2, slot 5 (June) not written.
    EXPECT_EQ(t(7, 2), u"M4"_s);
    EXPECT_EQ(t(7, grupo(0)), u"DOIS"_s);
    EXPECT_EQ(t(7, grupo(1)), u"NOVE"_s);
    EXPECT_TRUE(v(7, grupo(2)).isNull());
}

// By column: one row per line with a value, the master cells on the first.
TEST_F(TruckCustoExcelTest, ByColumn)
{
    exporta(maio(), [](TF_TruckCusto_RelatExcel& x) { x.RG_Tipo->setItemIndex(1); });
    EXPECT_EQ(t(4, grupo(0)), u"Conceito "_s);
    EXPECT_EQ(t(4, grupo(0) + 7), u"."_s);
    EXPECT_TRUE(v(4, grupo(1)).isNull());
    // M1: two slots and two open-ended rows, rows 5 to 8.
    const QStringList m1{u"FRETE"_s, u"PEDAGIO"_s, u"EXTRA"_s, u"SEGURO"_s};
    for (int i = 0; i < m1.size(); ++i) {
        EXPECT_EQ(t(5 + i, grupo(0)), m1.at(i));
        EXPECT_EQ(t(5 + i, 2).isEmpty(), i > 0);
    }
    EXPECT_EQ(t(9, 2), u"M2"_s);
    EXPECT_EQ(t(10, 2), u"M3"_s);
    EXPECT_EQ(t(10, grupo(0)), u"AVULSO"_s);
    // M4's three used slots give three rows, its cells on the first only.
    EXPECT_EQ(t(11, 2), u"M4"_s);
    EXPECT_EQ(t(11, grupo(0)), u"DOIS"_s);
    EXPECT_EQ(t(12, grupo(0)), u"CINCO"_s);
    EXPECT_EQ(t(13, grupo(0)), u"NOVE"_s);
    EXPECT_TRUE(t(12, 2).isEmpty());
    EXPECT_TRUE(t(13, 2).isEmpty());
    EXPECT_TRUE(v(14, grupo(0)).isNull());
}

// By column with the option: a master with nothing paid in the period keeps
// only its master cells and the next one follows on the next row.
TEST_F(TruckCustoExcelTest, ByColumnPaidInPeriod)
{
    exporta(
        maio(),
        [](TF_TruckCusto_RelatExcel& x) {
            x.RG_Tipo->setItemIndex(1);
            x.CB_Opcao->setChecked(true);
        },
        u"01/05/2025"_s, u"11/05/2025"_s);
    EXPECT_EQ(t(5, 2), u"M1"_s);
    EXPECT_EQ(t(5, grupo(0)), u"FRETE"_s);
    EXPECT_EQ(t(6, 2), u"M2"_s);
    EXPECT_TRUE(v(6, grupo(0)).isNull());
    EXPECT_EQ(t(7, 2), u"M3"_s);
    EXPECT_TRUE(v(7, grupo(0)).isNull());
    EXPECT_EQ(t(8, 2), u"M4"_s);
    EXPECT_EQ(t(8, grupo(0)), u"DOIS"_s);
    EXPECT_TRUE(v(9, grupo(0)).isNull());
}

// "Modalidade" in words and empty for an unknown direction; with no box
// ticked a row is the empty A and the separator; "Todos" ticks all eleven.
TEST_F(TruckCustoExcelTest, MasterBoxes)
{
    exporta(maio(), [](TF_TruckCusto_RelatExcel& x) {
        x.CB_RefMaster->setChecked(false);
        x.CB_Modal->setChecked(true);
    });
    EXPECT_EQ(t(4, 2), u"Modalidade"_s);
    EXPECT_EQ(t(5, 2), u"Importação"_s);
    EXPECT_EQ(t(6, 2), u"Exportação"_s);
    EXPECT_TRUE(t(7, 2).isEmpty());
    EXPECT_EQ(t(8, 2), u"Nacional"_s);

    exporta(maio(), [](TF_TruckCusto_RelatExcel& x) { x.CB_RefMaster->setChecked(false); });
    EXPECT_EQ(t(4, 1), u"."_s);
    EXPECT_EQ(t(4, 2), u"."_s);
    EXPECT_EQ(t(4, 3), u"Conceito 1"_s);
    EXPECT_TRUE(v(5, 1).isNull());
    EXPECT_TRUE(v(5, 2).isNull());
    EXPECT_EQ(t(5, 3), u"FRETE"_s);

    TF_TruckCusto_RelatExcel x;
    x.CB_Todos->setChecked(true);
    x.CB_TodosClick();
    for (QCheckBox* c : x.CaixasMaster())
        EXPECT_TRUE(c->isChecked());
}

// The workbook streamed as the button writes it is its whole save cell for
// cell, by line and by column, with every master box and the paid-only
// option, the open-ended rows read a batch of two masters at a time.
TEST_F(TruckCustoExcelTest, StreamedWorkbookIsTheWholeSave)
{
    for (const bool porLinha : {true, false}) {
        SCOPED_TRACE(porLinha);
        relatorio::MontaPesquisa(relatorio::DescricaoCustoMaster(), maio(CustoPagamento), pesqCusto());
        pesqCusto().open();
        TF_TruckCusto_RelatExcel x;
        x.setWindowTitle(u"Relatório Custos - Truck"_s);
        x.FormShow();
        x.L_De->setText(u"01/05/2025"_s);
        x.L_Ate->setText(u"31/05/2025"_s);
        x.L_Qte->setText(QString::number(db::countRows(pesqCusto())));
        x.RG_Tipo->setItemIndex(porLinha ? 0 : 1);
        x.CB_Todos->setChecked(true);
        x.CB_TodosClick();
        x.CB_Opcao->setChecked(!porLinha);
        testsupport::expectStreamedIsWhole([&](excel::Sheet& s) { x.MontaPlanilha(s); });
        pesqCusto().close();
    }
}

} // namespace
