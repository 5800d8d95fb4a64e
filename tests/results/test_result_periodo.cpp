// The trucking master results per period on both engines: the search the
// filter writes (its lines in order, every value bound), the branch
// restriction, the refusals, the list (count, opening a master, Ctrl+Delete,
// right 21) and the P/L batch into its workbook, read back with openpyxl.
#include "support/ModuleTest.h"
#include "support/Python.h"
#include "support/StreamedExport.h"

#include "platform/db/Connection.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/db/Sql.h"
#include "platform/excel/Workbook.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Screens.h"
#include "periodo/RelatorioFrame.h"
#include "results/ResultPeriodoPL.h"
#include "results/U_ResultPeriodo.h"
#include "results/U_Cost_ServRelatPre.h"
#include "results/U_ResultHouRelatPre.h"
#include "results/U_ResultPeriodoPre.h"
#include "results/U_ServCusto_RelatPre.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "data/U_DM_Truck.h"

#include <QApplication>
#include <QBrush>
#include <QHeaderView>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>
#include <type_traits>

using namespace Qt::StringLiterals;

namespace {

db::Query& pesq()
{
    return session().truck().qyPesq;
}

QStringList nomesParametros(db::Query& q)
{
    QStringList nomes;
    for (const db::Param& p : q.params())
        nomes << p.name;
    return nomes;
}

class ResultPeriodoTest : public testsupport::ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        ts.fixClock(QDateTime(QDate(2025, 6, 10), QTime(9, 0)));
        TF_Constantes& k = ts.session().constantes();
        k.EdLocSigla = u"R$"_s;
        k.EFilialNome = u"DIRETO"_s;
        k.EFilialCod = u"1"_s;
        k.EUsuCodigo = u"10"_s;
        ts.grantRights({21});
        settings().setValue(u"excel/open"_s, false);
        // Masters of three origin ports; 4 is a service master, never listed.
        struct M {
            int codigo;
            const char* tipo;
            const char* ref;
            QDate inclusao;
            QDate saida;
            int porto;
            const char* portoNome;
            const char* modal;
        } masters[] = {
            {1, "truck", "25/00001", QDate(2025, 5, 1), QDate(2025, 5, 3), 1, "SANTOS", "imp"},
            {2, "truck", "25/00002", QDate(2025, 5, 31), QDate(2025, 6, 2), 2, "ITAJAI", "exp"},
            {3, "truck", "25/00003", QDate(2025, 6, 1), QDate(), 3, "ARICA", "nac"},
            {4, "serv", "25/00004", QDate(2025, 5, 10), QDate(), 1, "SANTOS", "imp"},
        };
        for (const M& m : masters)
            conn().exec(u"INSERT INTO S_TruckMaster (Mat_Codigo, Mat_TipoParam, Mat_RefMaster, Mat_InclusaoDt, "
                        u"Mat_SaidaRealDt, Mat_OriPortoCod, Mat_OriPortoNome, Mat_TipoExpImp) "
                        u"VALUES (:c, :t, :r, :i, :s, :p, :n, :m)"_s,
                        {{u"c"_s, m.codigo}, {u"t"_s, QString::fromUtf8(m.tipo)}, {u"r"_s, QString::fromUtf8(m.ref)},
                         {u"i"_s, m.inclusao}, {u"s"_s, m.saida.isValid() ? QVariant(m.saida) : QVariant()},
                         {u"p"_s, m.porto}, {u"n"_s, QString::fromUtf8(m.portoNome)},
                         {u"m"_s, QString::fromUtf8(m.modal)}});
        conn().exec(u"INSERT INTO S_CostSheet (Cs_Codigo, Cs_CodMaster, Cs_Finaliza) VALUES (1, 1, :f)"_s,
                    {{u"f"_s, QDate(2025, 6, 5)}});
        conn().exec(u"INSERT INTO SenhaPorto (SP_Codigo, SP_CodSenha, SP_CodPorto) VALUES (1, 10, 3), (2, 11, 2)"_s);
    }
    void TearDown() override
    {
        pesq().close();
        ModuleTest::TearDown();
    }
    QSettings& settings() { return ts.session().settings(); }
    void moedas(bool local, bool dolar)
    {
        if (dolar)
            conn().exec(u"INSERT INTO A_Moeda (Mo_Codigo, Mo_Sigla, Mo_Dolar, Mo_Local) VALUES (1, 'US$', :v, :f)"_s,
                        {{u"v"_s, true}, {u"f"_s, false}});
        if (local)
            conn().exec(u"INSERT INTO A_Moeda (Mo_Codigo, Mo_Sigla, Mo_Dolar, Mo_Local) VALUES (3, 'R$', :f, :v)"_s,
                        {{u"v"_s, true}, {u"f"_s, false}});
    }
    // The references the search of `f` lists, in order.
    QStringList referencias(const FiltroResultado& f)
    {
        MontaPesquisaResultado(f, pesq());
        pesq().open();
        QStringList refs;
        for (pesq().first(); !pesq().eof(); pesq().next())
            refs << pesq().fieldByName(u"Mat_RefMaster"_s).asString() + (pesq().fieldByName(u"Cs_Codigo"_s).isNull() ? u"-"_s : u"+"_s);
        pesq().close();
        return refs;
    }
    // The filter with a search run through its button; `lista` acts on the list.
    void pesquisa(TF_ResultPeriodoPre& f, const std::function<void(TF_ResultPeriodo&)>& lista)
    {
        ts.screens().add([&](QWidget& w) {
            auto& l = dynamic_cast<TF_ResultPeriodo&>(w);
            QCoreApplication::processEvents();
            lista(l);
            return 0;
        });
        f.SB_IniciarClick();
    }
    std::unique_ptr<TF_ResultPeriodoPre> filtro(const QString& par = u"Mas"_s)
    {
        auto f = std::make_unique<TF_ResultPeriodoPre>();
        f->EdPar->setText(par);
        f->FormShow();
        return f;
    }
};

// Each choice gives its lines in order (kind, period, option, direction,
// branch, order) with its values bound, never spliced.
TEST_F(ResultPeriodoTest, SearchLinesFollowTheChoicesInOrder)
{
    const struct {
        FiltroResultado f;
        QStringList linhas; // after the four fixed lines
        QStringList parametros;
    } casos[] = {
        {{FiltroResultado::Inclusao, QDate(2025, 5, 1), QDate(2025, 5, 31)},
         {u"and Mat_InclusaoDt >= :DataI"_s, u"and Mat_InclusaoDt <= :DataF"_s, u"Order by Mat_RefMaster, Mat_Codigo, Cs_Codigo"_s},
         {u"ppTp"_s, u"DataI"_s, u"DataF"_s}},
        {{FiltroResultado::SaidaEfetiva, QDate(2025, 5, 1), QDate(2025, 5, 31), FiltroResultado::Origem, 7, u"imp"_s},
         {u"and Mat_SaidaRealDt >= :DataI"_s, u"and Mat_SaidaRealDt <= :DataF"_s, u"and Mat_OriPortoCod = :ppOp"_s,
          u"and Mat_TipoExpImp = :pp1"_s, u"Order by Mat_RefMaster, Mat_Codigo, Cs_Codigo"_s},
         {u"ppTp"_s, u"DataI"_s, u"DataF"_s, u"ppOp"_s, u"pp1"_s}},
        {{FiltroResultado::Todas, {}, {}, FiltroResultado::Terminal, 5, u"exp"_s, false, 1, 10,
          FiltroResultado::OrigemNome},
         {u"and Mat_OriTermCod = :ppOp"_s, u"and Mat_TipoExpImp = :pp1"_s, u"and (Mat_OriPortoCod = :ppD1"_s,
          u"  or Mat_OriPortoCod IN"_s, u"(SELECT SP_CodPorto from SenhaPorto"_s, u"  where SP_CodSenha = :ppSen))"_s,
          u"Order by Mat_OriPortoNome, Mat_Codigo, Cs_Codigo"_s},
         {u"ppTp"_s, u"ppOp"_s, u"pp1"_s, u"ppD1"_s, u"ppSen"_s}},
        {{FiltroResultado::Todas, {}, {}, FiltroResultado::Transportadora, 9, u"nac"_s},
         {u"and Mat_OriTranspCod = :ppOp"_s, u"and Mat_TipoExpImp = :pp1"_s, u"Order by Mat_RefMaster, Mat_Codigo, Cs_Codigo"_s},
         {u"ppTp"_s, u"ppOp"_s, u"pp1"_s}},
    };
    for (const auto& c : casos) {
        db::Query& q = pesq();
        MontaPesquisaResultado(c.f, q);
        const QStringList fixas{u"SELECT * from S_TruckMaster"_s, u"LEFT OUTER JOIN S_CostSheet"_s,
                                u"ON Mat_Codigo = Cs_CodMaster"_s, u"WHERE Mat_TipoParam = :ppTp"_s};
        EXPECT_EQ(q.SQL, fixas + c.linhas);
        EXPECT_EQ(nomesParametros(q), c.parametros);
        EXPECT_EQ(q.paramByName(u"ppTp"_s).value.toString(), u"truck"_s);
        // Every statement runs on the engine.
        q.open();
        q.close();
    }
}

// A date kind without lines searches every date: the frame writes neither
// period lines nor period values for it.
TEST_F(ResultPeriodoTest, AKindWithoutLinesSearchesEveryDate)
{
    relatorio::Descricao d;
    d.tipo = u"truck"_s;
    d.base = {u"SELECT * from S_TruckMaster"_s, u"WHERE Mat_TipoParam = :Tp"_s};
    d.datas = {{u"Inclusão"_s, {u"and Mat_InclusaoDt >= :DataI"_s, u"and Mat_InclusaoDt <= :DataF"_s}},
               {u"ALL"_s, {}}};
    d.opcoes = {{u"Período"_s, relatorio::Cadastro::Nenhum, {}, {}}};
    relatorio::Escolha e;
    e.data = 1;
    relatorio::MontaPesquisa(d, e, pesq());
    EXPECT_EQ(pesq().SQL, d.base);
    EXPECT_EQ(nomesParametros(pesq()), QStringList{u"Tp"_s});
    pesq().open();
    EXPECT_EQ(db::countRows(pesq()), 3);
    pesq().close();
}

// The period is inclusive of its end day, a master without a sheet is listed
// with empty sheet columns, the origin order is by name alone, and the
// branch restriction is one closed condition.
TEST_F(ResultPeriodoTest, PeriodSheetOrderAndBranch)
{
    FiltroResultado f{FiltroResultado::Inclusao, QDate(2025, 5, 1), QDate(2025, 5, 31)};
    EXPECT_EQ(referencias(f), (QStringList{u"25/00001+"_s, u"25/00002-"_s}));
    f.data = FiltroResultado::SaidaEfetiva;
    f.ate = QDate(2025, 6, 2);
    EXPECT_EQ(referencias(f), (QStringList{u"25/00001+"_s, u"25/00002-"_s}));
    f.data = FiltroResultado::Todas;
    f.ordem = FiltroResultado::OrigemNome;
    EXPECT_EQ(referencias(f), (QStringList{u"25/00003-"_s, u"25/00002-"_s, u"25/00001+"_s}));
    // Outside "DIRETO": the branch port 1 and the user's listed port 3.
    f.direto = false;
    f.filial = 1;
    f.usuario = 10;
    EXPECT_EQ(referencias(f), (QStringList{u"25/00003-"_s, u"25/00001+"_s}));
    f.modal = u"imp"_s;
    EXPECT_EQ(referencias(f), (QStringList{u"25/00001+"_s}));
}

// Through the screen: a "DIRETO" user sees every origin, another user only
// the branch's and their own ports; the list gets the texts and the count.
TEST_F(ResultPeriodoTest, TheScreenRestrictsToTheBranchAndHandsTheCount)
{
    for (const bool direto : {true, false}) {
        SCOPED_TRACE(direto);
        ts.session().constantes().EFilialNome = direto ? u"DIRETO"_s : u"SANTOS"_s;
        auto f = filtro();
        f->RG_Data->setItemIndex(FiltroResultado::Todas);
        f->RG_DataClick();
        int linhas = 0;
        pesquisa(*f, [&](TF_ResultPeriodo& l) {
            linhas = l.EdQte->text().toInt();
            EXPECT_EQ(l.L_Qte->text(), QString::number(linhas));
            EXPECT_EQ(l.L_pp1->text(), u"Data: ALL"_s);
            EXPECT_EQ(l.L_pp2->text(), u"Opção: Período"_s);
            EXPECT_EQ(l.windowTitle(), u"Result - Relatório - Master"_s);
            // The titles in bold navy.
            EXPECT_TRUE(l.DBGrid1->horizontalHeader()->font().bold());
            EXPECT_EQ(l.DBGrid1->model()->headerData(0, Qt::Horizontal, Qt::ForegroundRole).value<QBrush>().color(),
                      QColor(Qt::darkBlue));
        });
        EXPECT_EQ(linhas, direto ? 3 : 2);
        EXPECT_FALSE(pesq().active());
    }
}

// "ALL" skips the period check even with empty dates; a reversed period and
// a missing origin both speak; no master: "Pesquisa em Branco." and no list.
TEST_F(ResultPeriodoTest, RefusalsAndAnEmptySearch)
{
    auto f = filtro();
    EXPECT_TRUE(f->DateEdit1->isEnabled());
    f->DateEdit1->setDateText(u"31/05/2025"_s);
    f->DateEdit2->setDateText(u"01/05/2025"_s);
    // "Origem" opens its lookup at once; it is cancelled.
    ts.screens().add([](QWidget&) { return 0; });
    f->RG_Opcao->setItemIndex(FiltroResultado::Origem);
    f->RG_OpcaoClick();
    EXPECT_TRUE(f->Ed_Nome->text().isEmpty());
    EXPECT_EQ(f->GB_Nome->title(), u"Origem"_s);
    f->SB_IniciarClick();
    EXPECT_EQ(textos(), (QStringList{u"Data Inicial maior que Data Final."_s, u"Necessário Origem"_s}));

    f->RG_Opcao->setItemIndex(FiltroResultado::Periodo);
    f->RG_OpcaoClick();
    f->RG_Data->setItemIndex(FiltroResultado::Todas);
    f->RG_DataClick();
    EXPECT_TRUE(f->DateEdit1->dateText().isEmpty());
    EXPECT_FALSE(f->DateEdit1->isEnabled());
    EXPECT_FALSE(f->CheckBox1->isEnabled());
    f->RG_Modal->setItemIndex(2); // NAC
    f->RG_Ordenar->setItemIndex(1);
    int listas = 0;
    pesquisa(*f, [&](TF_ResultPeriodo&) { ++listas; });
    EXPECT_EQ(listas, 1);
    conn().exec(u"DELETE FROM S_TruckMaster WHERE Mat_TipoExpImp = 'nac'"_s);
    ts.messages().clear();
    f->SB_IniciarClick(); // the script has no list to answer
    EXPECT_EQ(textos(), QStringList{u"Pesquisa em Branco."_s});
}

// An empty search of a user outside "DIRETO" says the search was of the
// user's branch alone, naming it; a "DIRETO" user is told the plain words.
TEST_F(ResultPeriodoTest, AnEmptySearchOfABranchUserNamesTheBranch)
{
    const struct {
        const char* filial;
        const char* codigo;
        const char* de; // empty: every date
        const char* aviso;
    } casos[] = {
        {"DIRETO", "1", "01/01/2024", "Pesquisa em Branco."},
        {"RECIFE", "50", "", "Pesquisa em Branco.\r\rSomente são pesquisados os registros da filial do usuário: RECIFE"},
        {"", "", "", "Pesquisa em Branco.\r\rSomente são pesquisados os registros da filial do usuário: (sem filial)"},
    };
    TF_Constantes& k = ts.session().constantes();
    k.EUsuCodigo = u"99"_s; // no port listed for the user
    for (const auto& c : casos) {
        SCOPED_TRACE(c.filial);
        k.EFilialNome = QString::fromUtf8(c.filial);
        k.EFilialCod = QString::fromUtf8(c.codigo);
        auto f = filtro();
        if (*c.de) {
            f->DateEdit1->setDateText(QString::fromUtf8(c.de));
            f->DateEdit2->setDateText(QString::fromUtf8(c.de));
        } else {
            f->RG_Data->setItemIndex(FiltroResultado::Todas);
            f->RG_DataClick();
        }
        ts.messages().clear();
        f->SB_IniciarClick(); // the script has no list to answer
        EXPECT_EQ(textos(), QStringList{QString::fromUtf8(c.aviso)});
        EXPECT_FALSE(pesq().active());
    }
}

// The count reads with the thousands separator; opening a master leaves the
// list on its row; Ctrl+Delete deletes nothing; without right 21 the Excel
// button refuses in both modes.
TEST_F(ResultPeriodoTest, ListOpensAMasterAndGuardsItsButtons)
{
    for (int i = 0; i < 1234; ++i)
        conn().exec(u"INSERT INTO S_TruckMaster (Mat_Codigo, Mat_TipoParam, Mat_RefMaster) VALUES (:c, 'truck', :r)"_s,
                    {{u"c"_s, 100 + i}, {u"r"_s, u"24/%1"_s.arg(i, 5, 10, QLatin1Char('0'))}});
    const ScopedScreen truck(u"TF_Truck"_s, ScreenFactory());
    auto f = filtro();
    f->RG_Data->setItemIndex(FiltroResultado::Todas);
    pesquisa(*f, [&](TF_ResultPeriodo& l) {
        EXPECT_EQ(l.L_Qte->text(), u"1.237"_s);
        pesq().next();
        pesq().next();
        const QString ref = pesq().fieldByName(u"Mat_RefMaster"_s).asString();
        int aberto = 0;
        ts.screens().add([&](QWidget&) {
            aberto = session().truck().qyMaster.fieldByName(u"Mat_RefMaster"_s).asString() == ref;
            return 0;
        });
        l.SB_MasterClick();
        EXPECT_EQ(aberto, 1);
        EXPECT_FALSE(session().truck().qyMaster.active());
        EXPECT_EQ(pesq().fieldByName(u"Mat_RefMaster"_s).asString(), ref);

        QKeyEvent ctrlDel(QEvent::KeyPress, Qt::Key_Delete, Qt::ControlModifier);
        QApplication::sendEvent(l.DBGrid1, &ctrlDel);
        EXPECT_EQ(count(conn(), u"S_TruckMaster"_s), 1238);

        ts.grantRights({});
        for (const QString& modo : {u"Mas"_s, u"PL"_s}) {
            ts.messages().clear();
            l.EdPar->setText(modo);
            l.SB_ExcelClick();
            EXPECT_EQ(textos(), QStringList{u"Necessário autorização. (21)"_s});
        }
    });
}

// "PL" without a local currency or a dollar stops before any workbook; "Mas"
// hands the list over to the Excel options by name.
TEST_F(ResultPeriodoTest, CurrencyChecksAndTheMasterModeHandOver)
{
    const ScopedScreen opcoes(u"TF_ResultPeriodoExcel"_s, ScreenFactory());
    for (const auto& [local, dolar, msg] : {std::tuple{false, true, u"Necessário Cadastrar Moeda Nacional"_s},
                                            std::tuple{true, false, u"Necessário Cadastrar Moeda USD"_s}}) {
        conn().exec(u"DELETE FROM A_Moeda"_s);
        moedas(local, dolar);
        const QString esperado = msg;
        auto f = filtro(u"PL"_s);
        f->RG_Data->setItemIndex(FiltroResultado::Todas);
        pesquisa(*f, [&](TF_ResultPeriodo& l) {
            EXPECT_TRUE(l.SB_Excel->text().isEmpty());
            ts.messages().clear();
            l.SB_ExcelClick();
            EXPECT_EQ(textos(), QStringList{esperado});
            EXPECT_TRUE(l.ArquivoExcel.isEmpty());
        });
    }
    TF_Indisponivel::clearRecords();
    auto f = filtro(u"Mas"_s);
    f->RG_Data->setItemIndex(FiltroResultado::Todas);
    pesquisa(*f, [&](TF_ResultPeriodo& l) {
        ts.screens().add([&](QWidget&) {
            EXPECT_FALSE(l.SB_Excel->isEnabled());
            return 0;
        });
        l.SB_ExcelClick();
        EXPECT_TRUE(l.SB_Excel->isEnabled());
    });
    ASSERT_EQ(TF_Indisponivel::records().size(), 1);
    EXPECT_EQ(screenParam(TF_Indisponivel::records().front().params, u"L_Qte"_s), u"3"_s);
}

// The P/L batch over three masters of mixed directions, read back: the
// heads and their merges, a positive result blue, a negative one red, a zero
// one empty and red, the clients and sellers, a settled master's open and
// forecast cells empty, the side of the first master in the heads.
TEST_F(ResultPeriodoTest, PLWorkbookReadBack)
{
    moedas(true, true);
    conn().exec(u"INSERT INTO Cliente (Cl_Codigo, Cl_Fanta, Cl_CGC) VALUES (1, 'ACME', '11.111'), (2, 'BETA', '22.222')"_s);
    conn().exec(u"INSERT INTO Vendedor (Ve_Codigo, Ve_Fantasia) VALUES (7, 'JOSE'), (8, 'MARIA')"_s);
    conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_CodMaster, Sv_ClienteCod, Sv_VendCod) VALUES "
                u"(21, 1, 1, 7), (22, 1, 1, 8), (31, 2, 1, 7), (32, 2, 2, 7), (33, 2, 1, 7), (34, 2, 1, 7), (35, 2, 1, 7)"_s);
    // Master 1 (import): a collect charge received in full; master 2
    // (export): a prepaid cost paid in full; master 3: nothing.
    conn().exec(u"INSERT INTO S_Adicional (Adc_Codigo, Adc_CodServ, Adc_Tx1VlrOri, Adc_Tx1Md, Adc_Tx1Pgto, "
                u"Adc_Tx1Reais) VALUES (1, 21, 1500, 3, 'COLLECT', 1500)"_s);
    conn().exec(u"INSERT INTO S_Custo (Cus_Codigo, Cus_CodServ, Cus_Tx1VlrOri, Cus_Tx1Md, Cus_Tx1Pgto, Cus_Tx1Reais) "
                u"VALUES (1, 31, 100, 3, 'PREPAID', 100)"_s);
    // Master 2's commission carries a value paid on the empty date: the
    // commission's screen shows it unpaid, so it is open here.
    conn().exec(u"INSERT INTO S_ServComissao (Sc_Codigo, Sc_CodServico, Sc_ValorOri1, Sc_MdOri1, Sc_VlrPgto1, "
                u"Sc_DtPgto1) VALUES (1, 31, 40, 3, 40, :d)"_s,
                {{u"d"_s, db::emptyDate()}});
    auto f = filtro(u"PL"_s);
    f->RG_Data->setItemIndex(FiltroResultado::Todas);
    QString arquivo;
    pesquisa(*f, [&](TF_ResultPeriodo& l) {
        l.SB_ExcelClick();
        arquivo = l.ArquivoExcel;
        EXPECT_EQ(l.ProgressBar1->value(), 0);
        EXPECT_TRUE(l.SB_Excel->isEnabled());
        EXPECT_EQ(l.DBGrid1->dataSource(), &session().truck().DS_Pesq);
    });
    ASSERT_FALSE(arquivo.isEmpty());
    const QJsonObject cel = testsupport::workbookDump(arquivo).value(u"cells"_s).toObject();
    const auto v = [&](const char* a) { return cel.value(QLatin1String(a)).toObject().value(u"value"_s).toVariant(); };
    const auto cor = [&](const char* a) { return cel.value(QLatin1String(a)).toObject().value(u"colour"_s).toString(); };
    EXPECT_EQ(v("D5").toString(), u"HOUSE - CC"_s);
    EXPECT_EQ(v("K5").toString(), u"MASTER - CC"_s);
    EXPECT_EQ(v("D6").toString(), u"ORIGINAL"_s);
    EXPECT_EQ(v("D7").toString(), u"R$"_s);
    EXPECT_EQ(v("J5").toString(), u"."_s);
    EXPECT_EQ(v("A8").toString(), u"25/00001"_s);
    EXPECT_EQ(v("C8").toString(), u"05/06/2025"_s);
    EXPECT_EQ(v("B8").toString(), u"03/05/2025"_s);
    EXPECT_DOUBLE_EQ(v("AH8").toDouble(), 1500);
    EXPECT_EQ(cor("AH8").toUpper(), u"0000FF"_s);
    EXPECT_TRUE(v("AJ8").isNull());
    EXPECT_TRUE(v("AK8").isNull());
    EXPECT_EQ(v("AM8").toString(), u"Importação"_s);
    EXPECT_EQ(v("AN8").toString(), u"ACME"_s);
    EXPECT_EQ(v("AO8").toString(), u"11.111"_s);
    EXPECT_EQ(v("AP8").toString(), u"Vendedor (Diferente)"_s);
    EXPECT_DOUBLE_EQ(v("W9").toDouble(), 40);
    EXPECT_DOUBLE_EQ(v("Z9").toDouble(), 40);
    EXPECT_TRUE(v("AG9").isNull());
    EXPECT_EQ(v("AI9").toString(), u"Parcial"_s);
    EXPECT_DOUBLE_EQ(v("AH9").toDouble(), -100);
    EXPECT_EQ(cor("AH9").toUpper(), u"FF0000"_s);
    EXPECT_EQ(v("AN9").toString(), u"Cliente  (Diferente) - 5 (houses)"_s);
    EXPECT_TRUE(v("AO9").toString().isEmpty());
    EXPECT_EQ(v("AP9").toString(), u"JOSE"_s);
    EXPECT_TRUE(v("C9").isNull());
    EXPECT_TRUE(v("AH10").isNull());
    EXPECT_EQ(cor("AH10").toUpper(), u"FF0000"_s);
    const QJsonArray merges = testsupport::mergedRanges(arquivo);
    for (const char* m : {"A1:I1", "A2:I2", "A3:I3", "D5:I5", "D6:F6", "G6:I6", "K5:P5", "K6:M6", "N6:P6", "R5:U5",
                          "R6:S6", "T6:U6", "W5:AB5", "W6:Y6", "Z6:AB6"})
        EXPECT_TRUE(merges.contains(QLatin1String(m))) << m;
}

// A batch that fails in its middle says so and gives the button, the grid
// and the bar back.
TEST_F(ResultPeriodoTest, AFailedBatchGivesTheListBack)
{
    moedas(true, true);
    auto f = filtro(u"PL"_s);
    f->RG_Data->setItemIndex(FiltroResultado::Todas);
    // The masters' rows are read for each batch of the list: in batches of
    // two, the second batch's reads find no commission table.
    const testsupport::LoteDeDois lote;
    pesquisa(*f, [&](TF_ResultPeriodo& l) {
        QObject::connect(l.ProgressBar1, &QProgressBar::valueChanged, [&](int n) {
            if (n == 3)
                conn().exec(u"ALTER TABLE S_ServComissao RENAME TO S_ServComissaoFora"_s);
        });
        ts.messages().clear();
        l.SB_ExcelClick();
        EXPECT_EQ(textos().size(), 1);
        EXPECT_TRUE(l.ArquivoExcel.isEmpty());
        EXPECT_EQ(l.ProgressBar1->value(), 0);
        EXPECT_TRUE(l.SB_Excel->isEnabled());
        EXPECT_EQ(l.DBGrid1->dataSource(), &session().truck().DS_Pesq);
    });
}

// The P/L batch reads the close dates and the houses of its masters for
// each batch of its pass over the list, one statement each a batch: by
// origin, master 3 and 2 in the first batch, master 1 in the second, each
// row answered with its own master's.
TEST_F(ResultPeriodoTest, CloseDatesAndHousesComeForEachBatchOfThePass)
{
    const testsupport::LoteDeDois lote;
    conn().exec(u"INSERT INTO S_CostSheet (Cs_Codigo, Cs_CodMaster, Cs_Finaliza) VALUES (3, 3, :f)"_s,
                {{u"f"_s, QDate(2025, 6, 7)}});
    conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_CodMaster, Sv_ClienteCod, Sv_VendCod) VALUES "
                u"(21, 1, 1, 7), (22, 1, 2, 7), (31, 2, 1, 8), (41, 4, 2, 8)"_s);
    FiltroResultado f{FiltroResultado::Todas, QDate(2025, 5, 1), QDate(2025, 6, 2)};
    f.ordem = FiltroResultado::OrigemNome;
    MontaPesquisaResultado(f, pesq());
    pesq().open();
    db::ListPass q(pesq());
    plperiodo::Finalizacoes finalizacoes = plperiodo::LeFinalizacoes();
    plperiodo::Casas casas = plperiodo::LeCasas();
    QStringList lidas;
    for (q.first(); !q.eof(); q.next()) {
        const QDate* d = finalizacoes.linha(q);
        QStringList dela;
        if (const std::vector<plperiodo::Casa>* c = casas.linha(q))
            for (const plperiodo::Casa& casa : *c)
                dela << QString::number(casa.cliente) + u'/' + QString::number(casa.vendedor);
        lidas << q.fieldByName(u"Mat_RefMaster"_s).asString() + u' ' + (d ? db::dateSetText(*d) : u"-"_s) + u' '
                + dela.join(u',');
    }
    EXPECT_EQ(lidas, (QStringList{u"25/00003 07/06/2025 "_s, u"25/00002 - 1/8"_s, u"25/00001 05/06/2025 1/7,2/7"_s}));
    EXPECT_EQ(finalizacoes.lidas(), 2);
    EXPECT_EQ(casas.lidas(), 2);
}

// The batch reads each kind of a master's P/L rows once for a batch of the
// list, not once a master, and works out every master as its own P/L detail
// does: its first slot row only, its open-ended costs, its houses' first
// slot rows and open-ended rows on either side, the invoices settled or
// open, the commissions, the daily rates and the Nota Fiscal figures. Cell
// for cell against each master's own calculation, in batches of four over
// fourteen masters.
TEST_F(ResultPeriodoTest, TheBatchReadsEachKindOfRowOncePerBatch)
{
    moedas(true, true);
    TF_Constantes& k = ts.session().constantes();
    k.EdExterior = u"True"_s;
    k.EdLocPais = u"Brasil"_s;
    conn().exec(u"INSERT INTO A_Moeda (Mo_Codigo, Mo_Sigla, Mo_Dolar, Mo_Local) VALUES (2, 'EUR', :f, :f)"_s,
                {{u"f"_s, false}});
    // The dollar's newest header is 2; the euro has only header 1.
    conn().exec(u"INSERT INTO A_TaxasDet (TxDt_Codigo, TxDt_CodTaxa, TxDt_Moeda, TxDt_Taxa) VALUES "
                u"(1, 1, 1, 5.0), (2, 1, 2, 6.13), (3, 2, 1, 5.27)"_s);
    for (int i = 10; i < 21; ++i) {
        const char* direcoes[] = {"imp", "exp", "nac"};
        const QString direcao = QString::fromUtf8(direcoes[i % 3]);
        const QString lado = direcao == u"imp"_s ? u"COLLECT"_s : u"PREPAID"_s;
        const QString outro = direcao == u"imp"_s ? u"PREPAID"_s : u"COLLECT"_s;
        const db::ParamList p{{u"c"_s, i},     {u"v"_s, 100.0 + i * 7.13}, {u"m"_s, i % 3 + 1},
                              {u"l"_s, lado},  {u"o"_s, outro},            {u"h"_s, i * 10 + 1},
                              {u"g"_s, i * 10 + 2}};
        conn().exec(u"INSERT INTO S_TruckMaster (Mat_Codigo, Mat_TipoParam, Mat_RefMaster, Mat_InclusaoDt, "
                    u"Mat_TipoExpImp) VALUES (:c, 'truck', :r, :d, :t)"_s,
                    {{u"c"_s, i}, {u"r"_s, u"25/%1"_s.arg(i)}, {u"d"_s, QDate(2025, 5, i)}, {u"t"_s, direcao}});
        conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_CodMaster) VALUES (:h, :c), (:g, :c)"_s, p);
        // Two slot rows of the master: only the first by its code counts.
        // Each house's first charge and cost slot row counts, on the
        // master's side; the other side's rows do not.
        const char16_t* linhas[] = {
            u"INSERT INTO S_CustoMaster (Cum_Codigo, Cum_CodMaster, Cum_Tx1VlrOri, Cum_Tx1Md, Cum_Tx1Pgto, Cum_Tx1Reais, "
            u"Cum_Tx2VlrOri, Cum_Tx2Md, Cum_Tx2Pgto) VALUES "
            u"(100 + :c, :c, :v, :m, :l, :v * 1.005, 3.333, 1, :l), (200 + :c, :c, 999, 3, :l, 0, 0, 0, :l)",
            u"INSERT INTO S_CustoMasterNew (Cmn_Codigo, Cmn_CodMaster, Cmn_Valor, Cmn_PgtoValor, Cmn_Moeda, Cmn_PpCc) "
            u"VALUES (100 + :c, :c, :v / 3, 0, :m, :l), (200 + :c, :c, 12.345, 12.345, 3, :l)",
            u"INSERT INTO S_Adicional (Adc_Codigo, Adc_CodServ, Adc_Tx1VlrOri, Adc_Tx1Md, Adc_Tx1Pgto, Adc_Tx1Reais) "
            u"VALUES (100 + :c, :h, :v * 2, :m, :l, :v * 2.1), (200 + :c, :h, 777, 3, :l, 0), "
            u"(300 + :c, :g, :v / 9, 2, :l, 0)",
            u"INSERT INTO S_AdicionalNew (Adn_Codigo, Adn_CodServ, Adn_Valor, Adn_PgReal, Adn_Moeda, Adn_PpCc) "
            u"VALUES (100 + :c, :g, :v / 7, 0, 2, :l), (200 + :c, :h, 55.5, 0, 1, :o)",
            u"INSERT INTO S_Custo (Cus_Codigo, Cus_CodServ, Cus_Tx1VlrOri, Cus_Tx1Md, Cus_Tx1Pgto, Cus_Tx1Reais) "
            u"VALUES (100 + :c, :g, :v / 4, 1, :l, 0), (200 + :c, :g, 888, 3, :l, 888)",
            u"INSERT INTO S_CustoNew (Csn_Codigo, Csn_CodServ, Csn_Valor, Csn_PgtoValor, Csn_Moeda, Csn_PpCc) "
            u"VALUES (100 + :c, :h, :v / 5, :v / 5 * 5.3, 1, :l), (200 + :c, :g, 8.5, 0, 2, :o)",
        };
        for (const char16_t* sql : linhas)
            conn().exec(QString::fromUtf16(sql), p);
        conn().exec(u"INSERT INTO S_InvoicePgto (Ipg_Codigo, Ipg_DtPagamento, Ipg_TaxaMoeda) VALUES (:c, :d, 5.1)"_s,
                    {{u"c"_s, i}, {u"d"_s, QDate(2025, 5, 20)}});
        conn().exec(u"INSERT INTO S_Invoice (Inv_Codigo, Inv_CodMaster, Inv_NumeroInvoice, Inv_InvoiceTot, Inv_Moeda, "
                    u"Inv_CodPgto) VALUES (100 + :c, :c, 'A', :v, 1, :c), (200 + :c, :c, 'B', 33.3, 2, 0)"_s,
                    p);
        conn().exec(u"INSERT INTO S_ServComissao (Sc_Codigo, Sc_CodServico, Sc_ValorOri1, Sc_MdOri1, Sc_VlrPgto1, "
                    u"Sc_DtPgto1, Sc_ValorOri2, Sc_MdOri2) VALUES (100 + :c, :h, :v / 10, 3, :v / 10, :d, 4.44, 1)"_s,
                    {{u"c"_s, i}, {u"h"_s, i * 10 + 1}, {u"v"_s, 100.0 + i * 7.13}, {u"d"_s, QDate(2025, 5, 21)}});
        // Every other master's houses have a Nota Fiscal paid in two parts.
        if (i % 2) {
            conn().exec(u"INSERT INTO S_Cobranca (Cob_Codigo, Cob_CodServico) VALUES (100 + :c, :h)"_s, p);
            conn().exec(u"INSERT INTO NFGeral (NF_Codigo, NF_CodServico, NF_Emissao, NF_SaldoPgto) "
                        u"VALUES (100 + :c, 100 + :c, :d, :s)"_s,
                        {{u"c"_s, i}, {u"d"_s, QDate(2025, 5, 22)}, {u"s"_s, i * 1.5}});
            conn().exec(u"INSERT INTO NFGeralPgto (NFPg_CodNF, NFPg_ValorPg_NF) VALUES (100 + :c, :v), "
                        u"(100 + :c, 0.35)"_s,
                        p);
        }
    }
    const testsupport::LoteDeDois dois;
    relatorio::ComplementosDaPassagem::lote = 4;
    auto f = filtro(u"PL"_s);
    f->RG_Data->setItemIndex(FiltroResultado::Todas);
    QString arquivo;
    quint64 lidas = 0;
    int masters = 0;
    excel::Workbook umAUm;
    pesquisa(*f, [&](TF_ResultPeriodo& l) {
        const quint64 antes = conn().statementCount();
        l.SB_ExcelClick();
        lidas = conn().statementCount() - antes;
        arquivo = l.ArquivoExcel;
        const MoedasPL moedasPL = PegaMoedasPL(conn());
        int linha = plperiodo::kPrimeiraLinha;
        for (pesq().first(); !pesq().eof(); pesq().next(), ++linha, ++masters)
            plperiodo::EscreveLinha(umAUm.activeSheet(), linha, 
                                    {{}, {}, {}, CalculaPLMaster(conn(), pesq().fieldByName(u"Mat_Codigo"_s).asInteger(),
                                                                 pesq().fieldByName(u"Mat_TipoExpImp"_s).asString(),
                                                                 moedasPL).totais, {}, {}});
    });
    ASSERT_FALSE(arquivo.isEmpty());
    ASSERT_EQ(masters, 14);
    // Four batches of four, each reading the close dates, the houses and the
    // eleven kinds of P/L rows, beside the currencies, the daily rates and
    // the file: one master at a time would take a dozen statements a master.
    EXPECT_LE(lidas, 70u) << lidas;

    // Both through a file, each cell's value as written.
    const QString outro = QFileInfo(arquivo).dir().filePath(u"um_a_um.xlsx"_s);
    umAUm.save(outro);
    const QJsonObject cel = testsupport::workbookDump(arquivo).value(u"cells"_s).toObject();
    const QJsonObject esperadas = testsupport::workbookDump(outro).value(u"cells"_s).toObject();
    int preenchidas = 0;
    for (int r = plperiodo::kPrimeiraLinha; r < plperiodo::kPrimeiraLinha + masters; ++r)
        for (int c = plperiodo::col("D"); c <= plperiodo::col("AK"); ++c) {
            const QString onde = excel::columnName(c) + QString::number(r);
            const QJsonValue esperada = esperadas.value(onde).toObject().value(u"value"_s);
            EXPECT_EQ(cel.value(onde).toObject().value(u"value"_s), esperada) << qPrintable(onde);
            preenchidas += esperada.isDouble();
        }
    // The figures are not mostly empty: the calculation had rows to work on.
    EXPECT_GT(preenchidas, 14 * 12) << preenchidas;
}

// The client and seller summary of a master's houses.
TEST_F(ResultPeriodoTest, HouseSummarySameClientDifferentClientsAndSellers)
{
    using plperiodo::Casa;
    EXPECT_EQ(plperiodo::ResumeCasas({}).cliente, QString());
    const Casa a{1, 7, u"11.111"_s, u"ACME"_s, u"JOSE"_s};
    const Casa b{2, 7, u"22.222"_s, u"BETA"_s, u"JOSE"_s};
    const Casa c{1, 8, u"11.111"_s, u"ACME"_s, u"MARIA"_s};
    const plperiodo::Resumo um = plperiodo::ResumeCasas({a, a});
    EXPECT_EQ(um.cliente, u"ACME"_s);
    EXPECT_EQ(um.cgc, u"11.111"_s);
    EXPECT_EQ(um.vendedor, u"JOSE"_s);
    const plperiodo::Resumo cinco = plperiodo::ResumeCasas({a, b, a, a, a});
    EXPECT_EQ(cinco.cliente, u"Cliente  (Diferente) - 5 (houses)"_s);
    EXPECT_TRUE(cinco.cgc.isEmpty());
    EXPECT_EQ(cinco.vendedor, u"JOSE"_s);
    EXPECT_EQ(plperiodo::ResumeCasas({a, c}).vendedor, u"Vendedor (Diferente)"_s);
    EXPECT_EQ(plperiodo::ResumeCasas({a, c}).cliente, u"ACME"_s);
}

// The lists of processes and masters order rows tied in their order by what
// makes each row unique (the process or master, then its sheet or cost row),
// on both engines, however the rows were stored and whatever their dates.
class ListasEmpatadasTest : public testsupport::ModuleTest {};

// A list's search of May in `ordem`, written by `monta`.
template <class Filtro>
std::function<void(db::Query&)> ListaDeMaio(void (*monta)(const Filtro&, db::Query&), typename Filtro::Ordem ordem)
{
    return [monta, ordem](db::Query& q) {
        Filtro f;
        f.de = QDate(2025, 5, 1);
        f.ate = QDate(2025, 5, 31);
        f.ordem = ordem;
        if constexpr (std::is_same_v<Filtro, FiltroServCusto>)
            f.tipo = u"serv"_s;
        monta(f, q);
    };
}

TEST_F(ListasEmpatadasTest, RowsTiedInTheOrderComeByWhatMakesThemUnique)
{
    // Three processes and three masters alike in every order's value, the
    // later key stored first and of the earlier date; 20 with two sheets
    // and two cost rows, the later key stored first.
    for (const int c : {30, 20, 10}) {
        const QDate d(2025, 5, 35 - c);
        conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_TipoParam, Sv_Referencia, Sv_Data, Sv_ClienteFanta, "
                    u"Sv_OrigemNome) VALUES (:c, 'serv', 'IGUAL', :d, 'MESMO', 'ORIGEM')"_s,
                    {{u"c"_s, c}, {u"d"_s, d}});
        conn().exec(u"INSERT INTO S_TruckMaster (Mat_Codigo, Mat_TipoParam, Mat_RefMaster, Mat_InclusaoDt, "
                    u"Mat_OriPortoNome) VALUES (:c, 'truck', 'IGUAL', :d, 'ORIGEM')"_s,
                    {{u"c"_s, c}, {u"d"_s, d}});
    }
    for (const int k : {9, 8}) {
        conn().exec(u"INSERT INTO S_Cost_Serv (Cs_Codigo, Cs_CodReser) VALUES (:k, 20)"_s, {{u"k"_s, k}});
        conn().exec(u"INSERT INTO S_Custo (Cus_Codigo, Cus_CodServ) VALUES (:k, 20)"_s, {{u"k"_s, k}});
        conn().exec(u"INSERT INTO S_CostSheet (Cs_Codigo, Cs_CodMaster) VALUES (:k, 20)"_s, {{u"k"_s, k}});
    }
    const struct {
        const char* lista;
        std::function<void(db::Query&)> monta;
        const char* chave;
        const char* segunda;
    } casos[] = {
        {"service results by number", ListaDeMaio(MontaPesquisaResultadoServ, FiltroResultadoServ::Numero),
         "Sv_Codigo", "Cs_Codigo"},
        {"service results by client", ListaDeMaio(MontaPesquisaResultadoServ, FiltroResultadoServ::ClienteNome),
         "Sv_Codigo", "Cs_Codigo"},
        {"cost lines by reference", ListaDeMaio(MontaPesquisaServCusto, FiltroServCusto::Referencia), "Sv_Codigo",
         "Cus_Codigo"},
        {"cost lines by origin", ListaDeMaio(MontaPesquisaServCusto, FiltroServCusto::OrigemNome), "Sv_Codigo",
         "Cus_Codigo"},
        {"master results by reference", ListaDeMaio(MontaPesquisaResultado, FiltroResultado::Referencia),
         "Mat_Codigo", "Cs_Codigo"},
        {"master results by origin", ListaDeMaio(MontaPesquisaResultado, FiltroResultado::OrigemNome), "Mat_Codigo",
         "Cs_Codigo"},
        {"results per house by master reference", ListaDeMaio(MontaPesquisaHouse, FiltroHouse::Referencia),
         "Mat_Codigo", "Cs_Codigo"},
        {"results per house by origin", ListaDeMaio(MontaPesquisaHouse, FiltroHouse::OrigemNome), "Mat_Codigo",
         "Cs_Codigo"},
    };
    const QStringList esperadas = {u"10:"_s, u"20:8"_s, u"20:9"_s, u"30:"_s};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.lista);
        db::Query q(&conn());
        c.monta(q);
        q.open();
        QStringList linhas;
        for (q.first(); !q.eof(); q.next())
            linhas << q.fieldByName(QLatin1String(c.chave)).asString() + u":"_s
                    + q.fieldByName(QLatin1String(c.segunda)).asString();
        EXPECT_EQ(linhas, esperadas);
        EXPECT_EQ(db::countRows(q), esperadas.size());
        q.close();
    }
}

} // namespace
