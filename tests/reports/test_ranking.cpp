// The ranking on both engines: the month count and its checks, the groupings
// per process kind, the orders, the totals, the right to export and the
// month-by-month sheet read back with openpyxl.
#include "support/ModuleTest.h"
#include "support/Python.h"
#include "support/StreamedExport.h"

#include "app/U_MenuGeral.h"
#include "data/U_DM_Relat.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/excel/Workbook.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Screens.h"
#include "reports/U_HousePeriodo.h"
#include "reports/U_Ranking.h"
#include "session/Session.h"
#include "session/U_Constantes.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

db::Query& listagem()
{
    return session().relat().qyRank;
}

class RankingTest : public testsupport::ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        ts.fixClock(QDateTime(QDate(2026, 6, 10), QTime(9, 0)));
        TF_Constantes& k = ts.session().constantes();
        k.EDataServ = u"10/06/2026"_s;
        // A branch user: the ranking counts every branch's processes.
        k.EFilialNome = u"SANTOS"_s;
        k.EFilialCod = u"50"_s;
        ts.grantRights({21});
        ts.session().settings().setValue(u"excel/open"_s, false);
        ts.session().settings().setValue(u"paths/export"_s, ts.folder() + u"/exports"_s);
        ts.session().SepDecimalWindows = u","_s;
        ts.session().SepMilharWindows = u"."_s;
        registraTelasRelatorios();
    }
    void TearDown() override
    {
        listagem().close();
        ModuleTest::TearDown();
    }

    struct Processo {
        int codigo;
        const char* tipo;
        QDate data;
        QVariant cliente;
        int master;
        int destino;
        int vendedor;
        int origem;
        double peso;
        double cubagem;
        const char* filial;
    };

    // Clients 7 and 8 (and processes without a client); three masters whose
    // destinations 11 and 12 share the port 60; sellers 5 "ZECA" and 6 "ANA".
    void fixture()
    {
        conn().exec(u"INSERT INTO Portos (Po_Codigo, Po_Nome) VALUES (50, 'SANTOS'), (51, 'RECIFE'), "
                    u"(52, 'MANAUS'), (60, 'LISBOA')"_s);
        conn().exec(u"INSERT INTO Agente (Ag_Codigo, Ag_Fanta) VALUES (70, 'ZETA AGENT'), (71, 'ALFA AGENT')"_s);
        conn().exec(u"INSERT INTO Vendedor (Ve_Codigo, Ve_Fantasia) VALUES (5, 'ZECA'), (6, 'ANA')"_s);
        conn().exec(u"INSERT INTO Cliente (Cl_Codigo, Cl_Fanta, Cl_Nome, Cl_VendExpoNome, Cl_CustExpNome, "
                    u"Cl_VendImpoNome, Cl_CustImpNome) VALUES (7, 'ACME', 'ACME SA', 'VE', 'CE', 'VI', 'CI')"_s);
        conn().exec(u"INSERT INTO Cliente (Cl_Codigo, Cl_Fanta, Cl_Nome) VALUES (8, 'BETA', 'BETA SA')"_s);
        const int masters[][3] = {{1, 50, 70}, {2, 51, 71}, {3, 51, 71}};
        for (const auto& m : masters)
            conn().exec(u"INSERT INTO S_TruckMaster (Mat_Codigo, Mat_TipoParam, Mat_OriPortoCod, Mat_AgenteCod) "
                        u"VALUES (:c, 'truck', :o, :a)"_s,
                        {{u"c"_s, m[0]}, {u"o"_s, m[1]}, {u"a"_s, m[2]}});
        const struct {
            int codigo, master, porto;
            const char* nome;
        } destinos[] = {{11, 1, 60, "LISBOA"}, {12, 2, 60, "LISBOA"}, {13, 3, 52, "MANAUS"}};
        for (const auto& d : destinos)
            conn().exec(u"INSERT INTO S_TruckDestino (Det_Codigo, Det_CodMaster, Det_PortoDesCod, Det_PortoDesNome) "
                        u"VALUES (:c, :m, :p, :n)"_s,
                        {{u"c"_s, d.codigo}, {u"m"_s, d.master}, {u"p"_s, d.porto},
                         {u"n"_s, QString::fromUtf8(d.nome)}});
        const QVariant semCliente;
        const Processo processos[] = {
            {101, "truck", QDate(2026, 5, 3), 7, 1, 11, 5, 0, 1.5, 0.25, "SANTOS"},
            {102, "truck", QDate(2026, 5, 20), 7, 2, 12, 5, 0, 2.25, 0.5, "RECIFE"},
            {103, "truck", QDate(2026, 4, 10), 7, 3, 13, 6, 0, 1, 1, "RECIFE"},
            {104, "truck", QDate(2026, 5, 5), 8, 2, 12, 6, 0, 4, 0, "MANAUS"},
            {105, "truck", QDate(2026, 5, 6), semCliente, 1, 11, 5, 0, 1, 0, "SANTOS"},
            {108, "truck", QDate(2026, 4, 20), semCliente, 3, 13, 6, 0, 1, 0, "RECIFE"},
            // Outside April and May 2026, or of another kind: their dates
            // still make the first and last process of client 7.
            {106, "truck", QDate(2025, 1, 15), 7, 1, 11, 5, 0, 7, 0, "SANTOS"},
            {107, "desp", QDate(2026, 7, 20), 7, 0, 0, 5, 60, 0, 0, "SANTOS"},
            {201, "desp", QDate(2026, 5, 10), 8, 0, 0, 6, 50, 0, 0, "RECIFE"},
            {202, "desp", QDate(2026, 5, 11), 8, 0, 0, 6, 52, 0, 0, "SANTOS"},
            {203, "desp", QDate(2026, 5, 12), 8, 0, 0, 6, 52, 0, 0, "MANAUS"},
        };
        for (const Processo& p : processos)
            conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_TipoParam, Sv_Data, Sv_ClienteCod, Sv_CodMaster, "
                        u"Sv_CodDestino, Sv_VendCod, Sv_OrigemCod, Sv_Peso, Sv_Cubagem, Sv_FilialNome) "
                        u"VALUES (:c, :t, :d, :cl, :m, :de, :v, :o, :p, :cu, :f)"_s,
                        {{u"c"_s, p.codigo}, {u"t"_s, QString::fromUtf8(p.tipo)}, {u"d"_s, p.data},
                         {u"cl"_s, p.cliente}, {u"m"_s, p.master ? QVariant(p.master) : QVariant()},
                         {u"de"_s, p.destino ? QVariant(p.destino) : QVariant()}, {u"v"_s, p.vendedor},
                         {u"o"_s, p.origem ? QVariant(p.origem) : QVariant()}, {u"p"_s, p.peso},
                         {u"cu"_s, p.cubagem}, {u"f"_s, QString::fromUtf8(p.filial)}});
    }

    // A filter of kind `tipo` shown, its period set.
    std::unique_ptr<TF_RankingPre> filtro(const char* tipo, int mes1, int ano1, int mes2, int ano2)
    {
        auto f = std::make_unique<TF_RankingPre>();
        f->Ed_Pai->setText(QString::fromUtf8(tipo));
        f->FormShow();
        periodo(*f, mes1, ano1, mes2, ano2);
        return f;
    }
    static void periodo(TF_RankingPre& f, int mes1, int ano1, int mes2, int ano2)
    {
        f.CB_Inicio->setCurrentIndex(mes1 - 1);
        f.SE_Inicio->setValue(ano1);
        f.CB_Final->setCurrentIndex(mes2 - 1);
        f.SE_Final->setValue(ano2);
    }
    // The listing's rows, "count name".
    static QStringList linhas()
    {
        QStringList r;
        for (listagem().first(); !listagem().eof(); listagem().next())
            r << listagem().fieldByName(u"QteBL"_s).asString() + u" "_s + listagem().fieldByName(u"Nome"_s).asString();
        return r;
    }
    // Runs the search; `acao` acts on the grid when it shows. Gives the
    // number of grids shown.
    int pesquisa(TF_RankingPre& f, const std::function<void(TF_Ranking&)>& acao)
    {
        int grades = 0;
        ts.screens().add<TF_Ranking>([&](TF_Ranking& r) {
            ++grades;
            QCoreApplication::processEvents();
            acao(r);
            return 0;
        });
        f.SB_IniciarClick();
        return grades;
    }
    QStringList ranking(TF_RankingPre& f)
    {
        QStringList r;
        pesquisa(f, [&](TF_Ranking&) { r = linhas(); });
        return r;
    }
    // The saved sheet of a search's export.
    QJsonObject planilha(TF_RankingPre& f)
    {
        QString arquivo;
        pesquisa(f, [&](TF_Ranking& r) {
            r.SB_ExcelClick();
            arquivo = r.ArquivoExcel;
        });
        EXPECT_FALSE(arquivo.isEmpty());
        ultimoArquivo = arquivo;
        return arquivo.isEmpty() ? QJsonObject() : testsupport::workbookLook(arquivo);
    }
    // No table is left behind by a search.
    bool rankingExiste() { return conn().tryWork([&] { conn().scalar(u"SELECT COUNT(0) FROM tmp_Ranking"_s); }); }
    QString ultimoArquivo;
    static QJsonValue valor(const QJsonObject& look, const QString& celula)
    {
        return look[u"cells"_s].toObject()[celula].toObject()[u"value"_s];
    }
    static QString formato(const QJsonObject& look, const QString& celula)
    {
        return look[u"cells"_s].toObject()[celula].toObject()[u"format"_s].toString();
    }
};

// The month count of two month-year pairs and what the search makes of it.
TEST_F(RankingTest, MonthCountAndItsChecks)
{
    struct Caso {
        int m1, a1, m2, a2;
        int meses;
        const char* de;
        const char* ate;
        const char* mensagem; // null: the grid shows
    };
    const Caso casos[] = {
        {1, 2025, 12, 2026, 24, "01/01/2025", "31/12/2026", nullptr},
        {12, 2024, 12, 2026, 25, "01/12/2024", "31/12/2026", "Máximo 24 meses"},
        {2, 2024, 2, 2024, 1, "01/02/2024", "29/02/2024", nullptr},
        {7, 2025, 6, 2025, 0, "01/07/2025", "30/06/2025", "Parâmetro Inválido"},
        {12, 2026, 1, 2025, -22, "01/12/2026", "31/01/2025", "Parâmetro Inválido"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.de);
        EXPECT_EQ(ranking::CalculaMeses(c.m1, c.a1, c.m2, c.a2), c.meses);
        auto f = filtro("truck", c.m1, c.a1, c.m2, c.a2);
        EXPECT_EQ(f->pMes->text(), QString::number(c.meses));
        EXPECT_EQ(f->DateEdit1->dateText(), QString::fromUtf8(c.de));
        EXPECT_EQ(f->DateEdit2->dateText(), QString::fromUtf8(c.ate));
        ts.messages().clear();
        const int grades = pesquisa(*f, [](TF_Ranking&) {});
        EXPECT_EQ(grades, c.mensagem ? 0 : 1);
        EXPECT_EQ(textos(), c.mensagem ? QStringList{QString::fromUtf8(c.mensagem)} : QStringList());
    }
}

// A fresh filter shows the login month and year, one month, the years from
// 1995 to the login year (stepped, not typed) and its captions.
TEST_F(RankingTest, FreshFilter)
{
    auto f = std::make_unique<TF_RankingPre>();
    f->Ed_Pai->setText(u"truck"_s);
    f->FormShow();
    EXPECT_EQ(f->CB_Inicio->currentText(), u"JUNHO"_s);
    EXPECT_EQ(f->CB_Final->currentText(), u"JUNHO"_s);
    EXPECT_EQ(f->CB_Inicio->count(), 12);
    for (QSpinBox* se : {f->SE_Inicio, f->SE_Final}) {
        EXPECT_EQ(se->value(), 2026);
        EXPECT_EQ(se->minimum(), 1995);
        EXPECT_EQ(se->maximum(), 2026);
        EXPECT_TRUE(se->findChild<QLineEdit*>()->isReadOnly());
    }
    EXPECT_EQ(f->pMes->text(), u"1"_s);
    EXPECT_EQ(f->DateEdit1->dateText(), u"01/06/2026"_s);
    EXPECT_EQ(f->DateEdit2->dateText(), u"30/06/2026"_s);
    EXPECT_EQ(f->GB_Periodo->title(), u"Período Incluso"_s);
    EXPECT_EQ(f->Label1->text(), u"(Máximo 24 meses)"_s);
    EXPECT_EQ(f->RG_Ordenar->itemText(1), u"Cliente"_s);
    f->SE_Inicio->setValue(2025);
    EXPECT_EQ(f->pMes->text(), u"13"_s);
}

// Each grouping of each kind, by count (largest first) or by name, over
// every branch's processes.
TEST_F(RankingTest, GroupingsAndOrders)
{
    fixture();
    const struct {
        const char* tipo;
        int agrupa;
        int ordem;
        QStringList esperado;
    } casos[] = {
        {"truck", ranking::Cliente, 0, {u"3 ACME"_s, u"2 "_s, u"1 BETA"_s}},
        {"truck", ranking::Origem, 0, {u"4 RECIFE"_s, u"2 SANTOS"_s}},
        {"truck", ranking::Origem, 1, {u"4 RECIFE"_s, u"2 SANTOS"_s}},
        {"truck", ranking::Destino, 0, {u"4 LISBOA"_s, u"2 MANAUS"_s}},
        {"truck", ranking::Agente, 1, {u"4 ALFA AGENT"_s, u"2 ZETA AGENT"_s}},
        {"truck", ranking::Vendedor, 1, {u"3 ANA"_s, u"3 ZECA"_s}},
        {"desp", ranking::Origem, 0, {u"2 MANAUS"_s, u"1 SANTOS"_s}},
        {"desp", ranking::Cliente, 1, {u"3 BETA"_s}},
        {"serv", ranking::Cliente, 0, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + " " + std::to_string(c.agrupa) + " " + std::to_string(c.ordem));
        auto f = filtro(c.tipo, 4, 2026, 5, 2026);
        f->RG_Ranking->item(c.agrupa)->click();
        f->RG_Ordenar->setItemIndex(c.ordem);
        EXPECT_EQ(ranking(*f), c.esperado);
        EXPECT_FALSE(rankingExiste());
    }
    // Choosing the seller renames the second order.
    auto f = filtro("truck", 4, 2026, 5, 2026);
    f->RG_Ranking->item(ranking::Vendedor)->click();
    EXPECT_EQ(f->RG_Ordenar->itemText(1), u"Vendedor"_s);
    // A period without processes: the grid with no rows.
    periodo(*f, 1, 2020, 3, 2020);
    EXPECT_EQ(pesquisa(*f, [](TF_Ranking& r) { EXPECT_EQ(linhas(), QStringList()); EXPECT_EQ(r.SomaTotais().grupos, 0); }), 1);
    EXPECT_TRUE(textos().isEmpty());
}

// Groups tied in the list's order (two sellers of one count, two clients of
// one name), the ranking's table rewritten between the list and its
// workbook so its rows lie the other way: the list and its workbook hold
// them in one order, the group's code ending it, on either engine.
TEST_F(RankingTest, TiedGroupsComeInOneOrderInTheListAndItsWorkbook)
{
    fixture();
    conn().exec(u"UPDATE Cliente SET Cl_Fanta = 'ACME' WHERE Cl_Codigo = 8"_s);
    const struct {
        int agrupa;
        int ordem;
        QStringList esperado; // "count name"
    } casos[] = {
        {ranking::Vendedor, 0, {u"3 ZECA"_s, u"3 ANA"_s}},
        {ranking::Cliente, 1, {u"2 "_s, u"3 ACME"_s, u"1 ACME"_s}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.agrupa) + " " + std::to_string(c.ordem));
        auto f = filtro("truck", 4, 2026, 5, 2026);
        f->RG_Ranking->item(c.agrupa)->click();
        f->RG_Ordenar->setItemIndex(c.ordem);
        QStringList naLista;
        QString arquivo;
        EXPECT_EQ(pesquisa(*f,
                           [&](TF_Ranking& r) {
                               naLista = linhas();
                               testsupport::regravaDoMaiorAoMenor(conn(), u"tmp_Ranking"_s,
                                                                  ranking::ColunaGrupo(c.agrupa, u"truck"_s));
                               r.SB_ExcelClick();
                               arquivo = r.ArquivoExcel;
                           }),
                  1);
        EXPECT_EQ(naLista, c.esperado);
        ASSERT_FALSE(arquivo.isEmpty());
        const QJsonObject s = testsupport::workbookLook(arquivo);
        // From row 5: the name in A, the whole count in B.
        QStringList naPlanilha;
        for (int linha = 5; valor(s, u"B%1"_s.arg(linha)).isDouble(); ++linha)
            naPlanilha << QString::number(valor(s, u"B%1"_s.arg(linha)).toDouble()) + u' '
                    + valor(s, u"A%1"_s.arg(linha)).toString();
        EXPECT_EQ(naPlanilha, c.esperado);
    }
}

// The dispatcher's dispatch and service rankings offer neither destination
// nor agent, and their origin is the process's own.
TEST_F(RankingTest, DispatcherDisablesTruckingGroupings)
{
    fixture();
    TF_MenuGeral menu;
    const struct {
        std::function<void()> abre;
        const char* tipo;
        bool truck;
        QStringList origens; // the May ranking by origin
    } casos[] = {
        {[&] { menu.AbreRankingDesp(); }, "desp", false, {u"2 MANAUS"_s, u"1 SANTOS"_s}},
        {[&] { menu.AbreRankingServ(); }, "serv", false, {}},
        {[&] { menu.AbreRankingTruck(); }, "truck", true, {u"2 RECIFE"_s, u"2 SANTOS"_s}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo);
        QStringList r;
        ts.screens().add<TF_RankingPre>([&](TF_RankingPre& f) {
            EXPECT_EQ(f.Ed_Pai->text(), QString::fromUtf8(c.tipo));
            EXPECT_TRUE(f.RG_Ranking->item(ranking::Origem)->isEnabled());
            EXPECT_EQ(f.RG_Ranking->item(ranking::Destino)->isEnabled(), c.truck);
            EXPECT_EQ(f.RG_Ranking->item(ranking::Agente)->isEnabled(), c.truck);
            periodo(f, 5, 2026, 5, 2026);
            f.RG_Ranking->item(ranking::Origem)->click();
            f.RG_Ordenar->setItemIndex(1);
            r = ranking(f);
            return 0;
        });
        c.abre();
        EXPECT_EQ(r, c.origens);
    }
}

// The totals of the grid, and the export refused without right 21.
TEST_F(RankingTest, TotalsAndTheRightToExport)
{
    fixture();
    auto f = filtro("truck", 4, 2026, 5, 2026);
    pesquisa(*f, [&](TF_Ranking& r) {
        EXPECT_EQ(r.TituloGrupo(), u"Cliente"_s);
        EXPECT_EQ(r.L_De->text(), u"ABRIL/2026"_s);
        EXPECT_EQ(r.L_Ate->text(), u"MAIO/2026"_s);
        EXPECT_EQ(r.L_Meses->text(), u"2"_s);
        EXPECT_EQ(r.L_Rank->text(), u"Quantidade"_s);
        r.SB_TotaisClick();
        EXPECT_EQ(textos(), QStringList{u"Reservas:  6\r\rCliente:  3"_s});
        ts.messages().clear();
        ts.grantRights({});
        r.SB_ExcelClick();
        EXPECT_EQ(textos(), QStringList{u"Necessário autorização. (21)"_s});
        EXPECT_TRUE(r.ArquivoExcel.isEmpty());
        EXPECT_TRUE(r.SB_Excel->isEnabled());
    });
}

// A one-month ranking by client: one month column E, the client columns F
// to I, the whole count in B, the first and last process of any kind and
// date, and the group without a client counted with empty dates and months.
TEST_F(RankingTest, OneMonthSheetByClient)
{
    fixture();
    auto f = filtro("truck", 5, 2026, 5, 2026);
    const QJsonObject s = planilha(*f);
    EXPECT_EQ(valor(s, u"A1"_s).toString(), u"Ranking - De: MAIO/2026 Ate: MAIO/2026"_s);
    EXPECT_EQ(valor(s, u"A2"_s).toString(), u"Quantidade"_s);
    EXPECT_EQ(valor(s, u"B3"_s).toString(), u"TOT"_s);
    EXPECT_EQ(valor(s, u"C3"_s).toString(), u"CLIENTE"_s);
    EXPECT_EQ(testsupport::mergedRanges(ultimoArquivo), QJsonArray{u"C3:D3"_s});
    const QStringList cabecalho{u"CLIENTE"_s, u"HOU"_s, u"First HOU"_s, u"Last HOU"_s, u"05/2026"_s,
                                u"Cli-Vend (Exp)"_s, u"Cli-Cust (Exp)"_s, u"Cli-Vend (Imp)"_s, u"Cli-Cust (Imp)"_s};
    for (int i = 0; i < cabecalho.size(); ++i)
        EXPECT_EQ(valor(s, QChar(u'A' + i) + u"4"_s).toString(), cabecalho[i]);
    EXPECT_TRUE(valor(s, u"J4"_s).isNull());
    // ACME 2, BETA 1 and no client 1, in that order by count.
    EXPECT_EQ(valor(s, u"A5"_s).toString(), u"ACME"_s);
    EXPECT_EQ(valor(s, u"B5"_s).toDouble(), 2);
    EXPECT_EQ(valor(s, u"C5"_s).toString(), u"15/01/2025"_s);
    EXPECT_EQ(valor(s, u"D5"_s).toString(), u"20/07/2026"_s);
    EXPECT_EQ(valor(s, u"E5"_s).toDouble(), valor(s, u"B5"_s).toDouble());
    EXPECT_EQ((QStringList{valor(s, u"F5"_s).toString(), valor(s, u"G5"_s).toString(), valor(s, u"H5"_s).toString(),
                           valor(s, u"I5"_s).toString()}),
              (QStringList{u"VE"_s, u"CE"_s, u"VI"_s, u"CI"_s}));
    int semCliente = 0;
    for (int linha : {6, 7}) {
        const QString n = QString::number(linha);
        if (!valor(s, u"A"_s + n).toString().isEmpty())
            continue;
        ++semCliente;
        EXPECT_EQ(valor(s, u"B"_s + n).toDouble(), 1);
        for (const char* col : {"C", "D", "E"})
            EXPECT_TRUE(valor(s, QLatin1String(col) + n).isNull()) << col;
    }
    EXPECT_EQ(semCliente, 1);
}

// A 24-month ranking from June: labels over three calendar years, B equal to
// the months' sum for a group with a code; weights as three-decimal numbers
// and empty months empty.
TEST_F(RankingTest, TwentyFourMonthSheet)
{
    fixture();
    auto f = filtro("truck", 6, 2024, 5, 2026);
    const QJsonObject s = planilha(*f);
    EXPECT_EQ(valor(s, u"E4"_s).toString(), u"06/2024"_s);
    EXPECT_EQ(valor(s, u"K4"_s).toString(), u"12/2024"_s);
    EXPECT_EQ(valor(s, u"L4"_s).toString(), u"01/2025"_s);
    EXPECT_EQ(valor(s, u"W4"_s).toString(), u"12/2025"_s);
    EXPECT_EQ(valor(s, u"X4"_s).toString(), u"01/2026"_s);
    EXPECT_EQ(valor(s, u"AB4"_s).toString(), u"05/2026"_s);
    EXPECT_EQ(valor(s, u"AC4"_s).toString(), u"Cli-Vend (Exp)"_s);
    EXPECT_EQ(valor(s, u"A5"_s).toString(), u"ACME"_s);
    EXPECT_EQ(valor(s, u"B5"_s).toDouble(), 4);
    double soma = 0;
    for (int c = 0; c < 24; ++c) {
        const QJsonValue v = valor(s, excel::columnName(5 + c) + u"5"_s);
        soma += v.toDouble();
    }
    EXPECT_EQ(soma, 4);
    EXPECT_EQ(valor(s, u"L5"_s).toDouble(), 1);  // January 2025
    EXPECT_EQ(valor(s, u"AA5"_s).toDouble(), 1); // April 2026
    EXPECT_EQ(valor(s, u"AB5"_s).toDouble(), 2); // May 2026

    f->RG_Tipo->setItemIndex(ranking::PesoBruto);
    const QJsonObject p = planilha(*f);
    EXPECT_EQ(valor(p, u"A2"_s).toString(), u"Peso Bruto"_s);
    EXPECT_EQ(valor(p, u"E3"_s).toString(), u"Kgs"_s);
    EXPECT_DOUBLE_EQ(valor(p, u"AB5"_s).toDouble(), 3.75);
    EXPECT_DOUBLE_EQ(valor(p, u"L5"_s).toDouble(), 7);
    EXPECT_TRUE(valor(p, u"E5"_s).isNull());
    EXPECT_EQ(formato(p, u"AB5"_s), formato(p, u"E5"_s));
    EXPECT_TRUE(formato(p, u"AB5"_s).endsWith(u".000"_s)) << formato(p, u"AB5"_s).toStdString();
}

// The sheet reads its values in the same few statements whatever the
// number of groups.
TEST_F(RankingTest, SheetStatementsDoNotGrowWithTheGroups)
{
    fixture();
    const auto comandos = [&](int agrupa) {
        auto f = filtro("truck", 4, 2026, 5, 2026);
        f->RG_Ranking->item(agrupa)->click();
        quint64 n = 0;
        pesquisa(*f, [&](TF_Ranking& r) {
            const quint64 antes = conn().statementCount();
            excel::Workbook book;
            r.GeraPlanilhaMensal(book.activeSheet());
            n = conn().statementCount() - antes;
        });
        return n;
    };
    const quint64 clientes = comandos(ranking::Cliente); // three groups
    EXPECT_EQ(comandos(ranking::Agente), clientes);      // two groups
    EXPECT_GE(clientes, 2u);
    EXPECT_LE(clientes, 3u);
}

// The month sheet streamed as the button writes it is its whole save cell
// for cell, its values read a batch of two groups at a time, by client (a
// group without a client among them) over 24 months and by weight.
TEST_F(RankingTest, StreamedSheetIsTheWholeSave)
{
    fixture();
    for (const int tipo : {ranking::Quantidade, ranking::PesoBruto}) {
        SCOPED_TRACE(tipo);
        auto f = filtro("truck", 6, 2024, 5, 2026);
        f->RG_Tipo->setItemIndex(tipo);
        EXPECT_EQ(pesquisa(*f, [&](TF_Ranking& r) {
                      testsupport::expectStreamedIsWhole([&](excel::Sheet& s) { r.GeraPlanilhaMensal(s); });
                  }),
                  1);
    }
}

} // namespace
