// Client commissions per period, on both engines: the commissions each
// choice lists (a table over the period kinds, payment states, statuses and
// search options), the filter screen's checks and lookups, the list with its
// master opening and right 21, and the workbook read back with openpyxl.
#include "support/ModuleTest.h"
#include "support/Python.h"
#include "support/StreamedExport.h"

#include "data/U_DM_Relat.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Screens.h"
#include "reports/U_ComiCliRel.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "platform/ui/DBGrid.h"
#include "trucking/TruckingScreens.h"
#include "data/U_DM_Truck.h"
#include "trucking/U_Truck.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using comicli::Escolha;

namespace {

db::Query& comiCli()
{
    return session().relat().qyComiCli;
}

// Client A is 10, client B is 20.
struct SlotSemente {
    int slot, cliente;
    double valor;
    int moeda;
    const char* status;
    QDate pago;
};

class ComiCliRelTest : public testsupport::ModuleTest {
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
        ts.session().SepDecimalWindows = u","_s;
        ts.session().SepMilharWindows = u"."_s;
        conn().exec(u"INSERT INTO A_Moeda (Mo_Codigo, Mo_Sigla) VALUES (1, 'USD'), (2, 'EUR')"_s);
        conn().exec(u"INSERT INTO S_TruckMaster (Mat_Codigo, Mat_TipoParam, Mat_TipoExpImp, Mat_RefMaster, "
                    u"Mat_OriPortoCod, Mat_OriPortoNome, Mat_OriTermCod, Mat_OriTermNome) VALUES "
                    u"(1, 'truck', 'nac', 'M1', 1, 'SANTOS', 2, 'LIBRA'), (2, 'truck', 'nac', 'M2', 1, 'SANTOS', 2, 'LIBRA')"_s);
        // H4 is a service process; H5 is of April.
        const struct {
            int codigo, master, cliente, vendedor;
            const char* tipo;
            QDate data;
        } casas[] = {
            {1, 1, 30, 5, "truck", QDate(2025, 5, 3)},  {2, 2, 31, 6, "truck", QDate(2025, 5, 4)},
            {3, 1, 30, 5, "truck", QDate(2025, 5, 5)},  {4, 1, 30, 5, "serv", QDate(2025, 5, 6)},
            {5, 2, 31, 6, "truck", QDate(2025, 4, 20)},
        };
        for (const auto& h : casas)
            conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_Referencia, Sv_TipoParam, Sv_CodMaster, Sv_Data, "
                        u"Sv_ClienteCod, Sv_VendCod, Sv_ClienteRef, Sv_NrConhecimento) "
                        u"VALUES (:c, :r, :t, :m, :d, :cl, :v, :cr, :cn)"_s,
                        {{u"c"_s, h.codigo}, {u"r"_s, u"H%1"_s.arg(h.codigo)}, {u"t"_s, QString::fromUtf8(h.tipo)},
                         {u"m"_s, h.master}, {u"d"_s, h.data}, {u"cl"_s, h.cliente}, {u"v"_s, h.vendedor},
                         {u"cr"_s, u"REF-%1"_s.arg(h.codigo)}, {u"cn"_s, u"CN%1"_s.arg(h.codigo * 11)}});
        comissao(1, 1, {{1, 10, 100, 1, "STAND BY", {}}, {3, 20, 50, 2, "APROVADO", QDate(2025, 5, 15)}});
        // Slot 2's currency is not registered; slot 4 was paid in July.
        comissao(2, 2, {{2, 10, 30, 9, nullptr, QDate(2025, 5, 10)}, {4, 20, 40, 1, "APROVADO", QDate(2025, 7, 1)}});
        comissao(3, 3, {{1, 10, -5, 1, nullptr, {}}});
        comissao(4, 4, {{1, 10, 70, 1, nullptr, {}}});
        comissao(5, 5, {{1, 20, 60, 1, "STAND BY", QDate(2025, 5, 20)}});
    }
    void TearDown() override
    {
        comiCli().close();
        ModuleTest::TearDown();
    }
    void comissao(int codigo, int servico, std::initializer_list<SlotSemente> porSlot)
    {
        conn().exec(u"INSERT INTO S_ServComissao (Sc_Codigo, Sc_CodServico) VALUES (:c, :s)"_s,
                    {{u"c"_s, codigo}, {u"s"_s, servico}});
        for (const SlotSemente& s : porSlot) {
            const QString n = QString::number(s.slot);
            conn().exec(u"UPDATE S_ServComissao SET Sc_CliCod%1 = :cl, Sc_CliNome%1 = :nm, Sc_ValorOri%1 = :v, "
                        u"Sc_MdOri%1 = :md, Sc_Status%1 = :st, Sc_DtPgto%1 = :pg WHERE Sc_Codigo = :c"_s.arg(n),
                        {{u"cl"_s, s.cliente}, {u"nm"_s, s.cliente == 10 ? u"CLI A"_s : u"CLI B"_s}, {u"v"_s, s.valor},
                         {u"md"_s, s.moeda}, {u"st"_s, s.status ? QVariant(QString::fromUtf8(s.status)) : QVariant()},
                         {u"pg"_s, s.pago.isValid() ? QVariant(s.pago) : QVariant()}, {u"c"_s, codigo}});
        }
    }
    static Escolha maio()
    {
        Escolha e;
        e.de = QDate(2025, 5, 1);
        e.ate = QDate(2025, 5, 31);
        return e;
    }
    // The commissions `e` lists, as "house/slot", in the list's order.
    QStringList lista(const Escolha& e)
    {
        comicli::Monta(e);
        comiCli().close();
        comiCli().SQL = comicli::SqlLista();
        comiCli().open();
        QStringList r;
        for (comiCli().first(); !comiCli().eof(); comiCli().next())
            r << comiCli().fieldByName(u"Tp_Refer"_s).asString() + u"/"_s
                    + comiCli().fieldByName(u"Tp_Slot"_s).asString();
        comiCli().close();
        return r;
    }
    std::unique_ptr<TF_ComiCliRelPre> filtro()
    {
        auto f = std::make_unique<TF_ComiCliRelPre>();
        f->Ed_Tipo->setText(u"truck"_s);
        f->L_Tipo->setText(u"TRUCKING"_s);
        f->FormShow();
        f->DateEdit1->setDateText(u"01/05/2025"_s);
        f->DateEdit2->setDateText(u"31/05/2025"_s);
        return f;
    }
    // Runs the filter's search; `acao` acts on the list when it shows.
    int pesquisa(TF_ComiCliRelPre& f, const std::function<void(TF_ComiCliRel&)>& acao)
    {
        int listas = 0;
        ts.screens().add([&](QWidget& w) {
            ++listas;
            QCoreApplication::processEvents();
            acao(dynamic_cast<TF_ComiCliRel&>(w));
            return 0;
        });
        f.SB_IniciarClick();
        return listas;
    }
};

// Each choice lists the commissions that pass it, in process order and
// slot 1 to 4 within a process.
TEST_F(ComiCliRelTest, EachChoiceListsItsCommissions)
{
    using namespace comicli;
    const struct {
        const char* nome;
        std::function<void(Escolha&)> muda;
        QStringList esperado;
    } casos[] = {
        // H3's only commission is negative: the house is picked, nothing listed.
        {"ambas, todos", [](Escolha&) {}, {u"H1/1"_s, u"H1/3"_s, u"H2/2"_s, u"H2/4"_s}},
        {"client of the commission", [](Escolha& e) { e.opcao = CliComissao; e.codigo = 10; },
         {u"H1/1"_s, u"H2/2"_s}},
        {"client of the process", [](Escolha& e) { e.opcao = CliProcesso; e.codigo = 31; },
         {u"H2/2"_s, u"H2/4"_s}},
        {"seller", [](Escolha& e) { e.opcao = Vendedor; e.codigo = 5; }, {u"H1/1"_s, u"H1/3"_s}},
        {"payment date", [](Escolha& e) { e.periodo = DataPagamento; }, {u"H1/3"_s, u"H2/2"_s, u"H5/1"_s}},
        {"open", [](Escolha& e) { e.pagamento = EmAberto; }, {u"H1/1"_s}},
        {"paid", [](Escolha& e) { e.pagamento = Pagas; }, {u"H1/3"_s, u"H2/2"_s, u"H2/4"_s}},
        {"stand by", [](Escolha& e) { e.situacao = StandBy; }, {u"H1/1"_s}},
        {"approved", [](Escolha& e) { e.situacao = Aprovado; }, {u"H1/3"_s, u"H2/4"_s}},
        {"blank status", [](Escolha& e) { e.situacao = Branco; }, {u"H2/2"_s}},
        // The whole reference: "REF-1" is not the start of "REF-10".
        {"client reference", [](Escolha& e) { e.opcao = RefCliente; e.texto = u"ref-1"_s; },
         {u"H1/1"_s, u"H1/3"_s}},
        {"waybill", [](Escolha& e) { e.opcao = Conhecimento; e.texto = u"CN22"_s; }, {u"H2/2"_s, u"H2/4"_s}},
        {"open, client reference with only a negative amount",
         [](Escolha& e) { e.pagamento = EmAberto; e.opcao = RefCliente; e.texto = u"REF-3"_s; }, {}},
    };
    conn().exec(u"UPDATE S_Servico SET Sv_ClienteRef = 'REF-10' WHERE Sv_Codigo = 2"_s);
    for (const auto& c : casos) {
        Escolha e = maio();
        c.muda(e);
        EXPECT_EQ(lista(e), c.esperado) << c.nome;
    }
}

// The values of a listed commission: currency by its code (empty when not
// registered), payment date only when paid, the house's master and waybill.
TEST_F(ComiCliRelTest, FlattenedValues)
{
    comicli::Monta(maio());
    comiCli().close();
    comiCli().SQL = comicli::SqlLista();
    comiCli().open();
    const auto campo = [](const char* f) { return comiCli().fieldByName(QLatin1String(f)); };
    EXPECT_EQ(campo("Tp_Moeda").asString(), u"USD"_s);
    EXPECT_TRUE(campo("Tp_Pgto").isNull());
    EXPECT_DOUBLE_EQ(campo("Tp_Valor").asFloat(), 100);
    EXPECT_EQ(campo("Tp_Status").asString(), u"STAND BY"_s);
    EXPECT_EQ(campo("Tp_CC_Nome").asString(), u"CLI A"_s);
    EXPECT_EQ(campo("Tp_CC_Codi").asInteger(), 10);
    comiCli().next();
    EXPECT_EQ(campo("Tp_Moeda").asString(), u"EUR"_s);
    EXPECT_EQ(campo("Tp_Pgto").asDate(), QDate(2025, 5, 15));
    comiCli().next();
    EXPECT_EQ(campo("Tp_Refer").asString(), u"H2"_s);
    EXPECT_TRUE(campo("Tp_Moeda").asString().isEmpty());
    EXPECT_EQ(campo("Tp_CodMaster").asInteger(), 2);
    EXPECT_EQ(campo("Tp_NrConhe").asString(), u"CN22"_s);
    EXPECT_EQ(campo("Tp_CodServ").asInteger(), 2);
    EXPECT_EQ(db::countRows(comiCli()), 4);
}

// Texts as long as the stored columns allow (a currency sign of six
// characters, a client name and reference of 61) are copied whole.
TEST_F(ComiCliRelTest, LongStoredTextsAreCopiedWhole)
{
    const QString longo(61, u'L');
    conn().exec(u"UPDATE A_Moeda SET Mo_Sigla = 'SIGLA6' WHERE Mo_Codigo = 1"_s);
    conn().exec(u"UPDATE S_Servico SET Sv_Referencia = :l, Sv_NrConhecimento = :l WHERE Sv_Codigo = 1"_s,
                {{u"l"_s, longo}});
    conn().exec(u"UPDATE S_ServComissao SET Sc_CliNome1 = :l, Sc_Status1 = :l WHERE Sc_Codigo = 1"_s, {{u"l"_s, longo}});
    comicli::Monta(maio());
    comiCli().close();
    comiCli().SQL = comicli::SqlLista();
    comiCli().open();
    const auto campo = [](const char* f) { return comiCli().fieldByName(QLatin1String(f)); };
    EXPECT_EQ(campo("Tp_Moeda").asString(), u"SIGLA6"_s);
    for (const char* c : {"Tp_Refer", "Tp_NrConhe", "Tp_CC_Nome", "Tp_Status"})
        EXPECT_EQ(campo(c).asString(), longo) << c;
}

// An empty value names the option; options 0 to 3 open their lookup at
// once, titled; 4 and 5 are typed; "Todos" puts "TODOS" back.
TEST_F(ComiCliRelTest, OptionsLookupsAndChecks)
{
    auto f = filtro();
    EXPECT_EQ(f->windowTitle(), u"Relatório - Comissão Cliente"_s);
    EXPECT_EQ(f->RG_Pesquisa->itemText(comicli::CliComissao), u"Cliente - Comissão"_s);
    QStringList titulos;
    for (int i = 0; i < 4; ++i)
        ts.screens().add([&](QWidget& w) {
            titulos << w.windowTitle();
            return 0;
        });
    for (int i : {comicli::CliProcesso, comicli::CliComissao, comicli::Vendedor, comicli::Customer}) {
        f->RG_Pesquisa->setItemIndex(i);
        f->RG_PesquisaClick();
        EXPECT_TRUE(f->SB_Chama->isEnabled());
        EXPECT_TRUE(f->Ed_Nome->isReadOnly());
    }
    EXPECT_EQ(titulos, (QStringList{u"Cliente"_s, u"Cliente"_s, u"Vendedor"_s, u"Customer"_s}));
    EXPECT_EQ(f->SB_Chama->text(), u"Customer"_s);
    ts.messages().clear();
    f->SB_IniciarClick();
    EXPECT_EQ(textos(), QStringList{u"Necessário Escolher Customer"_s});

    f->RG_Pesquisa->setItemIndex(comicli::RefCliente);
    f->RG_PesquisaClick();
    EXPECT_FALSE(f->Ed_Nome->isReadOnly());
    EXPECT_FALSE(f->SB_Chama->isEnabled());
    EXPECT_EQ(f->GB_Nome->title(), u"Ref. Cliente"_s);
    ts.messages().clear();
    f->SB_IniciarClick();
    EXPECT_EQ(textos(), QStringList{u"Necessário Escolher Ref. Cliente"_s});

    f->RG_Pesquisa->setItemIndex(comicli::Todos);
    f->RG_PesquisaClick();
    EXPECT_EQ(f->Ed_Nome->text(), u"TODOS"_s);
    // An invalid period stops before anything is queried.
    f->DateEdit2->clear();
    ts.messages().clear();
    EXPECT_EQ(pesquisa(*f, [](TF_ComiCliRel&) {}), 0);
    EXPECT_FALSE(textos().isEmpty());
}

// Nothing passing the slot tests: "Pesquisa em Branco." and no list.
TEST_F(ComiCliRelTest, BlankSearchShowsNoList)
{
    auto f = filtro();
    f->RG_Pesquisa->setItemIndex(comicli::RefCliente);
    f->RG_PesquisaClick();
    f->Ed_Nome->setText(u"REF-3"_s);
    f->RG_ComiPgto->setItemIndex(comicli::EmAberto);
    ts.messages().clear();
    EXPECT_EQ(pesquisa(*f, [](TF_ComiCliRel&) {}), 0);
    EXPECT_EQ(textos(), QStringList{u"Pesquisa em Branco."_s});
}

// A branch user sees every branch's commissions; the list shows its labels
// and count, opens the master in the trucking editor whose save succeeds
// while the list keeps its rows, swallows Ctrl+Delete, and needs right 21
// for its export.
TEST_F(ComiCliRelTest, ListOpensTheMasterAndGuardsTheExport)
{
    registraTelasTruck();
    ts.session().constantes().EFilialNome = u"SANTOS"_s;
    auto f = filtro();
    EXPECT_EQ(pesquisa(*f,
                       [&](TF_ComiCliRel& l) {
                           EXPECT_EQ(l.windowTitle(), u"Relatório - Comissão Cliente - Ambas"_s);
                           EXPECT_EQ(l.L_Qt->text(), u"4"_s);
                           EXPECT_EQ(l.GB_Quant->title(), u"Todas"_s);
                           EXPECT_EQ(l.Label3->text(), u"Pesquisa Todos"_s);
                           EXPECT_EQ(l.Label2->text(), u"Data Processo"_s);
                           EXPECT_EQ(l.L_De->text(), u"01/05/2025"_s);
                           comiCli().next();
                           comiCli().next(); // H2, master 2
                           int aberto = 0;
                           ts.screens().add<TF_Truck>([&](TF_Truck& t) {
                               aberto = session().truck().qyMaster.fieldByName(u"Mat_Codigo"_s).asInteger();
                               t.SB_Editar->click();
                               t.SB_Gravar->click();
                               return 0;
                           });
                           ts.messages().clear();
                           l.SB_AbrirProcessoClick();
                           EXPECT_EQ(aberto, 2);
                           // The editor's save stamped the master.
                           EXPECT_FALSE(conn()
                                            .scalar(u"SELECT Mat_UsuData FROM S_TruckMaster WHERE Mat_Codigo = 2"_s)
                                            .isNull());
                           EXPECT_TRUE(textos().isEmpty()) << textos().join(u"|"_s).toStdString();
                           EXPECT_EQ(comiCli().fieldByName(u"Tp_Refer"_s).asString(), u"H2"_s);
                           int linhas = 0;
                           for (comiCli().first(); !comiCli().eof(); comiCli().next())
                               ++linhas;
                           EXPECT_EQ(linhas, 4);
                           QKeyEvent ctrlDel(QEvent::KeyPress, Qt::Key_Delete, Qt::ControlModifier);
                           QApplication::sendEvent(l.DBGrid1, &ctrlDel);
                           EXPECT_EQ(count(conn(), u"S_ServComissao"_s), 5);

                           TF_Indisponivel::clearRecords();
                           const ScopedScreen opcoes(u"TF_ComiCliRelExcel"_s, ScreenFactory());
                           l.SB_ExcelClick();
                           ASSERT_EQ(TF_Indisponivel::records().size(), 1);
                           const ScreenParams& p = TF_Indisponivel::records().front().params;
                           EXPECT_EQ(screenParam(p, u"L_Qt"_s), u"4"_s);
                           EXPECT_EQ(screenParam(p, u"Caption"_s), l.windowTitle() + u" - Excel"_s);
                           ts.grantRights({});
                           ts.messages().clear();
                           l.SB_ExcelClick();
                           EXPECT_EQ(textos(), QStringList{u"Necessário autorização. (21)"_s});
                           EXPECT_EQ(TF_Indisponivel::records().size(), 1);
                       }),
              1);
    EXPECT_FALSE(comiCli().active());
}

class ComiCliRelExcelTest : public ComiCliRelTest {
protected:
    // The list of the May commissions opened, and its Excel options.
    void abreMaio(TF_ComiCliRelExcel& x)
    {
        comicli::Monta(maio());
        comiCli().close();
        comiCli().SQL = comicli::SqlLista();
        comiCli().open();
        x.setWindowTitle(u"Comissão Cliente - Excel"_s);
        x.Label5->setText(u"01/05/2025"_s);
        x.Label6->setText(u"31/05/2025"_s);
        x.L_Qt->setText(u"4"_s);
    }
    // The export of the May commissions with the boxes `marca` ticks.
    QString exporta(const std::function<void(TF_ComiCliRelExcel&)>& marca)
    {
        TF_ComiCliRelExcel x;
        abreMaio(x);
        marca(x);
        x.SB_ExcelClick();
        EXPECT_TRUE(x.SB_Excel->isEnabled());
        return x.ArquivoExcel;
    }
};

// No box: the head, "." in A3 and in A of one row per commission.
TEST_F(ComiCliRelExcelTest, HeadAndSeparatorsOnly)
{
    const QString arquivo = exporta([](TF_ComiCliRelExcel&) {});
    ASSERT_FALSE(arquivo.isEmpty());
    const QJsonObject dump = testsupport::workbookDump(arquivo);
    const QJsonObject cel = dump.value(u"cells"_s).toObject();
    const auto v = [&](const char* a) { return cel.value(QLatin1String(a)).toObject().value(u"value"_s).toVariant(); };
    EXPECT_EQ(v("A1").toString(), u"Comissão Cliente - Excel - De: 01/05/2025  Até: 31/05/2025"_s);
    EXPECT_TRUE(cel.value(u"A1"_s).toObject().value(u"bold"_s).toBool());
    EXPECT_EQ(cel.value(u"A1"_s).toObject().value(u"colour"_s).toString().toUpper(), u"FF0000"_s);
    EXPECT_EQ(v("A3").toString(), u"."_s);
    EXPECT_EQ(cel.value(u"A3"_s).toObject().value(u"colour"_s).toString().toUpper(), u"0000FF"_s);
    for (const char* a : {"A4", "A5", "A6", "A7"})
        EXPECT_EQ(v(a).toString(), u"."_s) << a;
    EXPECT_TRUE(v("A8").isNull());
    EXPECT_TRUE(v("B4").isNull());
}

// "Valor" alone: the amount with two decimals and the currency as text.
TEST_F(ComiCliRelExcelTest, ValueAndCurrency)
{
    const QString arquivo = exporta([](TF_ComiCliRelExcel& x) { x.CB_Valor->setChecked(true); });
    const QJsonObject cel = testsupport::workbookDump(arquivo).value(u"cells"_s).toObject();
    const auto c = [&](const char* a) { return cel.value(QLatin1String(a)).toObject(); };
    EXPECT_EQ(c("B3").value(u"value"_s).toString(), u"Valor"_s);
    EXPECT_EQ(c("C3").value(u"value"_s).toString(), u"$"_s);
    EXPECT_TRUE(c("D3").value(u"value"_s).isNull() || c("D3").isEmpty());
    EXPECT_DOUBLE_EQ(c("B4").value(u"value"_s).toDouble(), 100);
    EXPECT_TRUE(c("B4").value(u"format"_s).toString().endsWith(u"0.00"_s)) << c("B4").value(u"format"_s).toString().toStdString();
    EXPECT_EQ(c("C4").value(u"value"_s).toString(), u"USD"_s);
    EXPECT_EQ(c("C4").value(u"format"_s).toString(), u"@"_s);
    EXPECT_TRUE(c("D4").isEmpty());
}

// Every box in the sheet's order; a client without financial data leaves
// the beneficiaries empty but keeps its "."; unpaid leaves "Pagamento"
// empty and formatted as text.
TEST_F(ComiCliRelExcelTest, EveryColumnAndBeneficiaries)
{
    conn().exec(u"INSERT INTO CliFinanceiro (ClFi_Codigo, ClFi_CodCli, ClFi_Bene1, ClFi_Bene4) "
                u"VALUES (7, 20, 'JOSE', 'ANA')"_s);
    const QString arquivo = exporta([](TF_ComiCliRelExcel& x) {
        for (QCheckBox* c : {x.CB_House, x.CB_Status, x.CB_Valor, x.CB_Paga, x.CB_Comi, x.CB_Conhe, x.CB_Benef})
            c->setChecked(true);
    });
    const QJsonObject cel = testsupport::workbookDump(arquivo).value(u"cells"_s).toObject();
    const auto c = [&](const QString& a) { return cel.value(a).toObject(); };
    const auto v = [&](const QString& a) { return c(a).value(u"value"_s).toVariant(); };
    QStringList titulos;
    for (char col = 'A'; col <= 'M'; ++col)
        titulos << v(QString(QLatin1Char(col)) + u"3"_s).toString();
    EXPECT_EQ(titulos, (QStringList{u"."_s, u"House"_s, u"Valor"_s, u"$"_s, u"Status"_s, u"Pagamento"_s,
                                    u"Comissão"_s, u"Conhecimento"_s, u"."_s, u"# 1"_s, u"# 2"_s, u"# 3"_s,
                                    u"# 4"_s}));
    // Row 4: H1 slot 1, client A, unpaid, no financial data.
    EXPECT_EQ(v(u"B4"_s).toString(), u"H1"_s);
    EXPECT_TRUE(v(u"F4"_s).isNull());
    EXPECT_EQ(c(u"F4"_s).value(u"format"_s).toString(), u"@"_s);
    EXPECT_EQ(v(u"I4"_s).toString(), u"."_s);
    for (const char* a : {"J4", "K4", "L4", "M4"})
        EXPECT_TRUE(v(QLatin1String(a)).isNull()) << a;
    // Row 5: H1 slot 3, client B, paid on 15/05/2025.
    EXPECT_EQ(v(u"E5"_s).toString(), u"APROVADO"_s);
    EXPECT_EQ(v(u"F5"_s).toString(), u"15/05/2025"_s);
    EXPECT_EQ(v(u"G5"_s).toString(), u"CLI B"_s);
    EXPECT_EQ(v(u"H5"_s).toString(), u"CN11"_s);
    EXPECT_EQ(v(u"J5"_s).toString(), u"JOSE"_s);
    EXPECT_TRUE(v(u"K5"_s).isNull());
    EXPECT_EQ(v(u"M5"_s).toString(), u"ANA"_s);
}

// Without right 21 nothing is written.
TEST_F(ComiCliRelExcelTest, ExportNeedsRight21)
{
    ts.grantRights({});
    ts.messages().clear();
    EXPECT_TRUE(exporta([](TF_ComiCliRelExcel&) {}).isEmpty());
    EXPECT_EQ(textos(), QStringList{u"Necessário autorização. (21)"_s});
}

// The workbook streamed as the button writes it is its whole save cell for
// cell, with every box: the beneficiaries read a batch of two commissions at
// a time, a client's in two batches and a client with two financial rows
// giving its first one's.
TEST_F(ComiCliRelExcelTest, StreamedWorkbookIsTheWholeSave)
{
    conn().exec(u"INSERT INTO CliFinanceiro (ClFi_Codigo, ClFi_CodCli, ClFi_Bene1, ClFi_Bene4) "
                u"VALUES (7, 20, 'JOSE', 'ANA'), (8, 20, 'OUTRO', 'OUTRA'), (9, 10, 'LUIS', NULL)"_s);
    TF_ComiCliRelExcel x;
    abreMaio(x);
    for (QCheckBox* c : {x.CB_House, x.CB_Status, x.CB_Valor, x.CB_Paga, x.CB_Comi, x.CB_Conhe, x.CB_Benef})
        c->setChecked(true);
    testsupport::expectStreamedIsWhole([&](excel::Sheet& s) { x.MontaPlanilha(s); });
    comiCli().close();
}

} // namespace
