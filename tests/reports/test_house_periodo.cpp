// Houses per period on the period report frame, on both engines: the search
// each choice writes (a table over every date kind, option, close group and
// order), the branch restriction, the filter screen's behaviour, the list,
// right 21, the list over a session temporary table, and the workbook read
// back with openpyxl.
#include "support/ModuleTest.h"
#include "support/Python.h"
#include "support/FileAccess.h"
#include "support/StreamedExport.h"
#include "SessaoRelatorio.h"

#include "data/U_DM_Central.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/db/Lookup.h"
#include "platform/db/Sql.h"
#include "platform/db/Query.h"
#include "platform/excel/Workbook.h"
#include "platform/sys/Sys.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Screens.h"
#include "invoices/U_InvoiceRelatPre.h"
#include "reports/U_HousePeriodo.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "data/U_DM_Truck.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QTest>
#include <QDir>
#include <QGroupBox>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSet>
#include <QTest>
#include <QToolButton>
#include "platform/ui/Widgets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <sys/resource.h>
#include <stdexcept>
#include <tuple>

using namespace Qt::StringLiterals;
using relatorio::Escolha;

namespace {

db::Query& pesq()
{
    return session().truck().qyPesq;
}

const relatorio::Descricao& houses()
{
    return relatorio::DescricaoHouses();
}

void clicaCaixa(QCheckBox* box)
{
    const QPointF at(4, box->height() / 2);
    const QPointF global = box->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(box, &release);
}

enum Data { Inclusao = 0, Ctrc = 4 };
enum Op { Periodo = 0, Origem = 1, Destino = 2, TermDestino = 4, NrMaster = 6 };

class HousePeriodoTest : public testsupport::ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        testsupport::preparaSessaoRelatorio(ts);
        // Master 1 open, 2 and 4 closed, 3 closed on the zero date (open).
        const struct {
            int codigo, porto;
            const char* nome;
            const char* numero;
            QDate fecho;
            const char* modal;
        } masters[] = {
            {1, 1, "SANTOS", "12345", QDate(), "imp"},
            {2, 2, "ITAJAI", "1X2Y", QDate(2025, 5, 20), "exp"},
            {3, 3, "ARICA", "99912", QDate(1899, 12, 30), "nac"},
            {4, 1, "SANTOS", "777", QDate(2025, 5, 21), "xyz"},
        };
        for (const auto& m : masters)
            conn().exec(u"INSERT INTO S_TruckMaster (Mat_Codigo, Mat_TipoParam, Mat_OriPortoCod, Mat_OriPortoNome, "
                        u"Mat_NrMaster, Mat_FinalOperDt, Mat_TipoExpImp, Mat_RefMaster) "
                        u"VALUES (:c, 'truck', :p, :n, :nr, :f, :m, :r)"_s,
                        {{u"c"_s, m.codigo}, {u"p"_s, m.porto}, {u"n"_s, QString::fromUtf8(m.nome)},
                         {u"nr"_s, QString::fromUtf8(m.numero)},
                         {u"f"_s, m.fecho.isValid() ? QVariant(m.fecho) : QVariant()},
                         {u"m"_s, QString::fromUtf8(m.modal)}, {u"r"_s, u"M%1"_s.arg(m.codigo)}});
        conn().exec(u"INSERT INTO S_TruckDestino (Det_Codigo, Det_CodMaster, Det_PortoDesCod, Det_PortoDesNome, "
                    u"Det_TermDesCod, Det_TermDesNome) VALUES (1, 1, 7, 'BUENOS AIRES', 5, 'T5'), "
                    u"(2, 1, 8, 'MONTEVIDEO', 6, 'T6'), (3, 2, 9, 'ARICA', 6, 'T6')"_s);
        // H1..H5 and H7 are trucking houses of May; H6 is a service process.
        const struct {
            int codigo, master, destino;
            const char* tipo;
            QDate fecho;
        } casas[] = {
            {1, 1, 1, "truck", QDate()},
            {2, 1, 2, "truck", QDate(2025, 5, 25)},
            {3, 2, 3, "truck", QDate()},
            {4, 3, 0, "truck", QDate()},
            {5, 0, 0, "truck", QDate()},
            {6, 1, 1, "serv", QDate()},
            {7, 4, 0, "truck", QDate(2025, 5, 22)},
        };
        for (const auto& h : casas)
            conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_Referencia, Sv_TipoParam, Sv_CodMaster, Sv_CodDestino, "
                        u"Sv_Data, Sv_Finaliza, Sv_ClienteFanta) VALUES (:c, :r, :t, :m, :d, :dt, :f, :cl)"_s,
                        {{u"c"_s, h.codigo}, {u"r"_s, u"H%1"_s.arg(h.codigo)}, {u"t"_s, QString::fromUtf8(h.tipo)},
                         {u"m"_s, h.master}, {u"d"_s, h.destino}, {u"dt"_s, QDate(2025, 5, h.codigo + 2)},
                         {u"f"_s, h.fecho.isValid() ? QVariant(h.fecho) : QVariant()},
                         {u"cl"_s, u"CLIENTE %1"_s.arg(h.codigo)}});
        // House 3's road waybill is of March.
        conn().exec(u"INSERT INTO S_TruckConheHouNac (Tchn_Codigo, Tchn_CodHouse, Tchn_C_Data, Tchn_CTRC_Nr) "
                    u"VALUES (1, 3, :d, 4321)"_s,
                    {{u"d"_s, QDate(2025, 3, 15)}});
        conn().exec(u"INSERT INTO SenhaPorto (SP_Codigo, SP_CodSenha, SP_CodPorto) VALUES (1, 10, 3), (2, 11, 2)"_s);
    }
    void TearDown() override
    {
        pesq().close();
        ModuleTest::TearDown();
    }
    // Every row of the list: its value of `coluna` (its master's origin
    // unless told) and its reference.
    void leOrigens(QStringList& origens, QStringList& referencias, const QString& coluna = u"Mat_OriPortoNome"_s)
    {
        pesq().open();
        for (pesq().first(); !pesq().eof(); pesq().next()) {
            origens << pesq().fieldByName(coluna).asString();
            referencias << pesq().fieldByName(u"Sv_Referencia"_s).asString();
        }
        pesq().close();
    }
    static Escolha maio(int data = Inclusao)
    {
        Escolha e;
        e.data = data;
        e.de = QDate(2025, 5, 1);
        e.ate = QDate(2025, 5, 31);
        return e;
    }
    void filial()
    {
        ts.session().constantes().EFilialNome = u"SANTOS"_s;
    }
    // The references `e` lists, in order.
    QStringList refs(const Escolha& e)
    {
        relatorio::MontaPesquisa(houses(), e, pesq());
        pesq().open();
        QStringList r;
        for (pesq().first(); !pesq().eof(); pesq().next())
            r << pesq().fieldByName(u"Sv_Referencia"_s).asString();
        pesq().close();
        return r;
    }
    QStringList ordenadas(const Escolha& e)
    {
        QStringList r = refs(e);
        r.sort();
        return r;
    }
    std::unique_ptr<TF_HousePeriodoPre> filtro()
    {
        auto f = std::make_unique<TF_HousePeriodoPre>();
        f->FormShow();
        return f;
    }
    // Runs the filter's search; `lista` acts on the list when it shows.
    int pesquisa(TF_HousePeriodoPre& f, const std::function<void(TF_HousePeriodo&)>& lista)
    {
        int listas = 0;
        ts.screens().add([&](QWidget& w) {
            ++listas;
            QCoreApplication::processEvents();
            lista(dynamic_cast<TF_HousePeriodo&>(w));
            return 0;
        });
        f.SB_IniciarClick();
        return listas;
    }
    QStringList mensagens()
    {
        QStringList r;
        for (const auto& m : ts.messages().shown())
            r << m.text;
        return r;
    }
    // The references of the open list from its first row, in order.
    QStringList linhasNaOrdem()
    {
        if (!pesq().active())
            pesq().open();
        QStringList r;
        for (pesq().first(); !pesq().eof(); pesq().next())
            r << pesq().fieldByName(u"Sv_Referencia"_s).asString();
        return r;
    }
    QStringList linhasLista()
    {
        QStringList r;
        for (pesq().first(); !pesq().eof(); pesq().next())
            r << pesq().fieldByName(u"Sv_Referencia"_s).asString();
        r.sort();
        return r;
    }
};

// Every date kind, option, close group and order writes its own fixed lines
// after the base, in the frame's order, with its values bound; each runs.
TEST_F(HousePeriodoTest, EveryChoiceWritesItsLines)
{
    const QStringList base{u"SELECT * from S_Servico"_s,       u"LEFT OUTER JOIN S_TruckMaster"_s,
                           u"ON Sv_CodMaster = Mat_Codigo"_s,  u"LEFT OUTER JOIN S_Adicional"_s,
                           u"ON Sv_Codigo = Adc_CodServ"_s,    u"WHERE +Sv_Codigo > 0"_s,
                           u"and Sv_TipoParam = :Tp"_s};
    const char* const colunas[] = {"Sv_Data",        "Mat_CarregDt",   "Mat_PrevSaidaDt", "Mat_SaidaRealDt",
                                   nullptr,          "Sv_FollowUp1Dt", "Sv_FollowUp2Dt",  "Mat_DLCargaDt",
                                   "Mat_DLDocDt",    "Mat_FinalOperDt", "Sv_Finaliza",    "Sv_Operacao"};
    ASSERT_EQ(houses().datas.size(), std::size(colunas));
    for (size_t i = 0; i < std::size(colunas); ++i) {
        SCOPED_TRACE(i);
        Escolha e = maio(int(i));
        relatorio::MontaPesquisa(houses(), e, pesq());
        const QString coluna = QLatin1String(colunas[i] ? colunas[i] : "");
        // A date of another table reaches the houses by key: on PostgreSQL
        // through the array of the keys, on SQLite through IN.
        const bool pg = conn().engine() == db::Engine::PostgreSQL;
        const auto chaves = [pg](const QString& chave, QStringList sub) {
            return QStringList{u"and "_s + chave + (pg ? u" = ANY(ARRAY("_s : u" IN ("_s)} + sub
                + QStringList{pg ? u"))"_s : u")"_s};
        };
        const QStringList periodo = coluna.startsWith(u"Mat_"_s)
            ? chaves(u"Sv_CodMaster"_s, {u"SELECT Mat_Codigo from S_TruckMaster"_s,
                                         u"  where %1 >= :DataI"_s.arg(coluna), u"    and %1 <= :DataF"_s.arg(coluna)})
            : !coluna.isEmpty()
            ? QStringList{u"and %1 >= :DataI"_s.arg(coluna), u"and %1 <= :DataF"_s.arg(coluna)}
            : chaves(u"Sv_Codigo"_s, {u"SELECT Tchn_CodHouse from S_TruckConheHouNac"_s,
                                      u"  where Tchn_C_Data >= :DataI"_s, u"    and Tchn_C_Data <= :DataF"_s});
        // SQLite sorts the list's rows rather than walk the order's index;
        // a house whose master code names no master comes last.
        const QString soltas = u"Order by (COALESCE(Sv_CodMaster, 0) > 0 AND (Mat_Codigo IS NULL)), "_s;
        EXPECT_EQ(pesq().SQL,
                  base + periodo
                      + QStringList{soltas
                                    + (pg ? u"Mat_OriPortoNome, Mat_Codigo, Sv_Codigo"_s
                                          : u"+Mat_OriPortoNome, +Mat_Codigo, +Sv_Codigo"_s)});
        EXPECT_EQ(pesq().paramByName(u"Tp"_s).value.toString(), u"truck"_s);
        EXPECT_EQ(pesq().paramByName(u"DataF"_s).value.toDate(), QDate(2025, 5, 31));
        pesq().open();
        pesq().close();
    }
    const struct {
        int opcao;
        QStringList linhas;
    } opcoes[] = {
        {1, {u"and Mat_OriPortoCod = :pp1"_s}},
        {2, {u"and Sv_CodDestino IN"_s, u"(SELECT Det_Codigo from S_TruckDestino"_s, u" where Det_PortoDesCod = :pp1)"_s}},
        {3, {u"and Mat_OriTermCod = :pp1"_s}},
        {4, {u"and Mat_Codigo IN"_s, u"(SELECT Det_CodMaster from S_TruckDestino"_s, u" where Det_TermDesCod = :pp1)"_s}},
        {5, {u"and Mat_OriTranspCod = :pp1"_s}},
        {7, {u"and Sv_ClienteCod = :pp1"_s}},
        {9, {u"and Sv_VendCod = :pp1"_s}},
        {10, {u"and Sv_CustCod = :pp1"_s}},
        {11, {u"and Sv_DespCod = :pp1"_s}},
        {12, {u"and Sv_ExportaCod = :pp1"_s}},
        {13, {u"and Sv_ImportaCod = :pp1"_s}},
        {14, {u"and Sv_CliFaturaCod = :pp1"_s}},
        {15, {u"and Sv_RemeteCod = :pp1"_s}},
        {16, {u"and Sv_UsuDepCod = :pp1"_s}},
    };
    for (const auto& o : opcoes) {
        SCOPED_TRACE(o.opcao);
        Escolha e = maio();
        e.opcao = o.opcao;
        e.codigo = 7;
        relatorio::MontaPesquisa(houses(), e, pesq());
        EXPECT_EQ(pesq().SQL.mid(base.size() + 2, o.linhas.size()), o.linhas);
        EXPECT_EQ(pesq().paramByName(u"pp1"_s).value, QVariant(7));
        pesq().open();
        pesq().close();
    }
    // The free-text options drop the period and bind the typed start.
    for (const auto& [opcao, coluna] : {std::pair{6, u"Mat_NrMaster"_s}, std::pair{8, u"Sv_ClienteRef"_s}}) {
        Escolha e = maio(3);
        e.opcao = opcao;
        e.texto = u"12"_s;
        relatorio::MontaPesquisa(houses(), e, pesq());
        EXPECT_EQ(pesq().SQL.at(base.size()), u"and "_s + coluna + u" Like :pp1"_s);
        EXPECT_FALSE(pesq().SQL.join(u' ').contains(u"DataI"_s));
        EXPECT_EQ(pesq().paramByName(u"pp1"_s).value.toString(), u"12%"_s);
        pesq().open();
        pesq().close();
    }
    // The close groups follow the branch restriction, master first; the
    // orders close the statement.
    for (int m = 0; m < 3; ++m)
        for (int h = 0; h < 3; ++h) {
            SCOPED_TRACE(m * 10 + h);
            Escolha e = maio();
            e.grupos = {m, h};
            e.direto = false;
            e.ordem = (m + h) % 5;
            relatorio::MontaPesquisa(houses(), e, pesq());
            QStringList esperado = base + QStringList{u"and Sv_Data >= :DataI"_s, u"and Sv_Data <= :DataF"_s,
                                                     u"and (Mat_OriPortoCod = :ppD1"_s, u"  or Mat_OriPortoCod IN"_s,
                                                     u"(SELECT SP_CodPorto from SenhaPorto"_s,
                                                     u"  where SP_CodSenha = :ppSen)"_s, u")"_s};
            const auto fecho = [&](int item, const QString& col) {
                if (item == 0)
                    esperado << u"and "_s + db::dateSetSql(col, u"ppBr"_s);
                else if (item == 1)
                    esperado << u"and "_s + db::dateEmptySql(col, u"ppBr"_s);
            };
            fecho(m, u"Mat_FinalOperDt"_s);
            fecho(h, u"Sv_Finaliza"_s);
            // SQLite keeps a column of the order off its indexes, and sorts
            // a sub-select's value in the names' collation; the house's key
            // ends every order; by origin and by destination a house whose
            // key names no row comes last.
            const QString soltas[] = {
                u"(COALESCE(Sv_CodMaster, 0) > 0 AND (Mat_Codigo IS NULL)), "_s,
                u"(COALESCE(Sv_CodDestino, 0) > 0 AND ((SELECT Det_Codigo from S_TruckDestino "
                u"where Det_Codigo = Sv_CodDestino) IS NULL)), "_s};
            const QString ordem = houses().ordens[size_t(e.ordem)].linha + u", Sv_Codigo"_s;
            const bool sqlite = conn().engine() == db::Engine::SQLite;
            QStringList termos = ordem.mid(ordem.indexOf(u" by "_s) + 4).split(u", "_s);
            for (QString& termo : termos)
                if (sqlite)
                    termo = termo.startsWith(u'(') ? termo + u" COLLATE PTBR"_s : u'+' + termo;
            esperado << ordem.left(ordem.indexOf(u" by "_s) + 4) + (e.ordem < 2 ? soltas[e.ordem] : QString())
                    + termos.join(u", "_s);
            EXPECT_EQ(pesq().SQL, esperado);
            pesq().open();
            pesq().close();
        }
}

// "DIRETO" sees every house of the period; a branch user the houses of the
// own port and of the ports listed for them, never a house without master.
TEST_F(HousePeriodoTest, BranchRestriction)
{
    EXPECT_EQ(ordenadas(maio()), (QStringList{u"H1"_s, u"H2"_s, u"H3"_s, u"H4"_s, u"H5"_s, u"H7"_s}));
    Escolha e = maio();
    e.direto = false;
    e.filial = 1;
    e.usuario = 10;
    EXPECT_EQ(ordenadas(e), (QStringList{u"H1"_s, u"H2"_s, u"H4"_s, u"H7"_s}));
    e.usuario = 11;
    EXPECT_EQ(ordenadas(e), (QStringList{u"H1"_s, u"H2"_s, u"H3"_s, u"H7"_s}));
}

// The close groups, the waybill date, the destination terminal and port,
// and the destination order.
TEST_F(HousePeriodoTest, CloseGroupsWaybillAndDestinations)
{
    // "Sem" for the master, branch user: open masters of ports 1 and 3 (the
    // zero date is open), never the closed master 4 of port 1.
    Escolha e = maio();
    e.direto = false;
    e.filial = 1;
    e.usuario = 10;
    e.grupos = {1, 2};
    EXPECT_EQ(ordenadas(e), (QStringList{u"H1"_s, u"H2"_s, u"H4"_s}));
    // Closed masters' open houses.
    e = maio();
    e.grupos = {0, 1};
    EXPECT_EQ(ordenadas(e), QStringList{u"H3"_s});
    // The waybill of March finds house 3, whose own dates are of May.
    e = maio(Ctrc);
    e.de = QDate(2025, 3, 1);
    e.ate = QDate(2025, 3, 31);
    EXPECT_EQ(ordenadas(e), QStringList{u"H3"_s});
    // Terminal 6: every house of masters 1 and 2, whatever their own destination.
    e = maio();
    e.opcao = TermDestino;
    e.codigo = 6;
    EXPECT_EQ(ordenadas(e), (QStringList{u"H1"_s, u"H2"_s, u"H3"_s}));
    // Port 8: only the house whose destination row is there.
    e.opcao = Destino;
    e.codigo = 8;
    EXPECT_EQ(ordenadas(e), QStringList{u"H2"_s});
    // By destination name: ARICA, BUENOS AIRES, MONTEVIDEO.
    e.opcao = TermDestino;
    e.codigo = 6;
    e.ordem = 1;
    e.grupos = {};
    EXPECT_EQ(refs(e), (QStringList{u"H3"_s, u"H1"_s, u"H2"_s}));
}

// A date of another table reaches the houses by key, each house once however
// many of its waybills fall in the period.
TEST_F(HousePeriodoTest, OtherTablesDatesReachTheHousesOnce)
{
    conn().exec(u"INSERT INTO S_TruckConheHouNac (Tchn_Codigo, Tchn_CodHouse, Tchn_C_Data, Tchn_CTRC_Nr) "
                u"VALUES (2, 3, :m, 4322), (3, 1, :a, 4323)"_s,
                {{u"m"_s, QDate(2025, 3, 20)}, {u"a"_s, QDate(2025, 4, 2)}});
    Escolha e = maio(Ctrc);
    e.de = QDate(2025, 3, 1);
    e.ate = QDate(2025, 3, 31);
    EXPECT_EQ(refs(e), QStringList{u"H3"_s});
    e.ate = QDate(2025, 4, 30);
    EXPECT_EQ(ordenadas(e), (QStringList{u"H1"_s, u"H3"_s}));
    // "Operacional - MAS": masters 2 and 4 closed in May; the zero date is none.
    EXPECT_EQ(ordenadas(maio(9)), (QStringList{u"H3"_s, u"H7"_s}));
}

// By origin over a long period the first rows are the houses without
// master (an empty origin sorts first on both engines), then the masters'
// inner join in their name order. Either way the rows and their order are
// the list's.
TEST_F(HousePeriodoTest, ByOriginOverALongPeriod)
{
    const bool pg = conn().engine() == db::Engine::PostgreSQL;
    conn().exec(u"INSERT INTO S_TruckConheHouNac (Tchn_Codigo, Tchn_CodHouse, Tchn_C_Data, Tchn_CTRC_Nr) "
                u"VALUES (2, 7, :d, 4322)"_s,
                {{u"d"_s, QDate(2025, 8, 2)}});
    // H8 has no master code at all (H5 has code 0).
    conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_Referencia, Sv_TipoParam, Sv_Data) "
                u"VALUES (8, 'H8', 'truck', :d)"_s,
                {{u"d"_s, QDate(2025, 5, 10)}});
    const QString semMaster = QString();
    // The houses without a master come first on both engines.
    const struct {
        int data;
        QDate de;
        QStringList origens; // each row's, in order; empty: a house without master
        QStringList houses;  // sorted
        bool longo;
        bool primeiras; // PostgreSQL reads a page of the inner join first, else one of keys sorted alone
        int opcao = Periodo;
        bool direto = true;
    } casos[] = {
        {Inclusao, QDate(2025, 1, 1),
         {semMaster, semMaster, u"ARICA"_s, u"ITAJAI"_s, u"SANTOS"_s, u"SANTOS"_s, u"SANTOS"_s},
         {u"H1"_s, u"H2"_s, u"H3"_s, u"H4"_s, u"H5"_s, u"H7"_s, u"H8"_s}, true, true},
        {Ctrc, QDate(2025, 1, 1), {u"ITAJAI"_s, u"SANTOS"_s}, {u"H3"_s, u"H7"_s}, true, true},
        {9, QDate(2025, 1, 1), {u"ITAJAI"_s, u"SANTOS"_s}, {u"H3"_s, u"H7"_s}, true, true},
        // A month, an option or a branch: the list's rows, in its order.
        {Inclusao, QDate(2025, 5, 1),
         {semMaster, semMaster, u"ARICA"_s, u"ITAJAI"_s, u"SANTOS"_s, u"SANTOS"_s, u"SANTOS"_s},
         {u"H1"_s, u"H2"_s, u"H3"_s, u"H4"_s, u"H5"_s, u"H7"_s, u"H8"_s}, false, false},
        {Inclusao, QDate(2025, 1, 1), {u"SANTOS"_s, u"SANTOS"_s, u"SANTOS"_s}, {u"H1"_s, u"H2"_s, u"H7"_s}, true,
         false, Origem},
        {Inclusao, QDate(2025, 1, 1), {u"ARICA"_s, u"SANTOS"_s, u"SANTOS"_s, u"SANTOS"_s},
         {u"H1"_s, u"H2"_s, u"H4"_s, u"H7"_s}, true, false, Periodo, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.data * 1000 + c.opcao * 10 + c.direto);
        Escolha e = maio(c.data);
        e.de = c.de;
        e.ate = c.longo ? QDate(2025, 12, 31) : QDate(2025, 5, 31);
        e.opcao = c.opcao;
        e.codigo = 1;
        e.direto = c.direto;
        e.filial = 1;
        e.usuario = 10;
        relatorio::MontaPesquisa(houses(), e, pesq());
        const QStringList primeiras = pesq().firstRows();
        // SQLite reads a page of its own only for a long period by origin.
        EXPECT_EQ(!primeiras.isEmpty(), pg || c.primeiras);
        if (!pg && c.primeiras) {
            // The houses without a master, read by their keys, then the
            // masters walked by origin in their index, each joined to its houses.
            EXPECT_TRUE(primeiras.contains(u"UNION ALL SELECT * FROM ("_s));
            EXPECT_TRUE(primeiras.join(u'\n').contains(u"SELECT * from S_Servico NOT INDEXED"_s));
            EXPECT_TRUE(primeiras.join(u'\n').contains(
                u"from S_TruckMaster INDEXED BY ix_s_truckmaster_mat_oriportonome_mat_codigo\n"
                u"CROSS JOIN S_Servico INDEXED BY ix_s_servico_sv_codmaster_sv_codigo\n"_s));
        } else if (pg && c.primeiras) {
            // The houses without a master, then the masters' inner join by
            // origin, then the houses whose master is not there.
            EXPECT_TRUE(primeiras.contains(u"UNION ALL SELECT * FROM ("_s));
            EXPECT_TRUE(primeiras.contains(u"INNER JOIN S_TruckMaster"_s));
            const qsizetype percurso = primeiras.indexOf(u"LIMIT 200) percurso"_s);
            ASSERT_GT(percurso, 0);
            EXPECT_EQ(primeiras[percurso - 1], u"Order by Mat_OriPortoNome, Mat_Codigo NULLS LAST, Sv_Codigo"_s);
            EXPECT_EQ(primeiras.last(), u"LIMIT 200) soltas"_s);
        } else if (pg) {
            // Otherwise the keys of the first rows are sorted alone.
            EXPECT_FALSE(primeiras.contains(u"INNER JOIN S_TruckMaster"_s));
            EXPECT_TRUE(primeiras.contains(u"and Sv_Codigo = ANY(ARRAY("_s));
            EXPECT_TRUE(primeiras.contains(u"SELECT Sv_Codigo from S_Servico"_s));
            EXPECT_EQ(primeiras.last(), u"Order by (COALESCE(Sv_CodMaster, 0) > 0 AND (Mat_Codigo IS NULL)), "
                                        u"Mat_OriPortoNome, Mat_Codigo, Sv_Codigo"_s);
        }
        QStringList lidas, houses;
        leOrigens(lidas, houses);
        houses.sort();
        EXPECT_EQ(lidas, c.origens);
        EXPECT_EQ(houses, c.houses);
    }
}

// Every list ordered by a column that may be empty shows the rows without a
// value first, on both engines, as the old server sorted them: each order
// of the houses per period over a month and over a long period (whose first
// page is read apart), and the invoice report by settlement date. Each case
// gives the rows in groups of equal values, in order.
TEST_F(HousePeriodoTest, EmptyValuesComeFirstInEveryOrder)
{
    // H8 has no master and no client; H4 no client either; seller and
    // customer only where set.
    conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_Referencia, Sv_TipoParam, Sv_Data) "
                u"VALUES (8, 'H8', 'truck', :d)"_s,
                {{u"d"_s, QDate(2025, 5, 10)}});
    conn().exec(u"UPDATE S_Servico SET Sv_ClienteFanta = NULL WHERE Sv_Codigo = 4"_s);
    conn().exec(u"UPDATE S_Servico SET Sv_VendNome = 'BETO' WHERE Sv_Codigo = 1"_s);
    conn().exec(u"UPDATE S_Servico SET Sv_VendNome = 'ANA' WHERE Sv_Codigo = 3"_s);
    conn().exec(u"UPDATE S_Servico SET Sv_CustNome = 'XAVIER' WHERE Sv_Codigo = 7"_s);
    // Invoices of May: 1 and 4 unsettled, 2 settled on the 20th, 3 on the 10th,
    // 5 settled without a date.
    conn().exec(u"INSERT INTO S_InvoicePgto (Ipg_Codigo, Ipg_DtPagamento) VALUES (1, :a), (2, :b), (3, NULL)"_s,
                {{u"a"_s, QDate(2025, 5, 20)}, {u"b"_s, QDate(2025, 5, 10)}});
    for (const auto& [codigo, pgto] : {std::pair{1, 0}, std::pair{2, 1}, std::pair{3, 2}, std::pair{4, 0},
                                        std::pair{5, 3}})
        conn().exec(u"INSERT INTO S_Invoice (Inv_Codigo, Inv_NumeroInvoice, Inv_DataInvoice, Inv_CodPgto) "
                    u"VALUES (:c, :n, :d, :p)"_s,
                    {{u"c"_s, codigo}, {u"n"_s, u"I%1"_s.arg(codigo)}, {u"d"_s, QDate(2025, 5, codigo)},
                     {u"p"_s, pgto ? QVariant(pgto) : QVariant()}});
    using Grupos = std::vector<QStringList>;
    const Grupos origem{{u"H5"_s, u"H8"_s}, {u"H4"_s}, {u"H3"_s}, {u"H1"_s, u"H2"_s, u"H7"_s}};
    const Grupos destino{{u"H4"_s, u"H5"_s, u"H7"_s, u"H8"_s}, {u"H3"_s}, {u"H1"_s}, {u"H2"_s}};
    const Grupos cliente{{u"H4"_s, u"H8"_s}, {u"H1"_s}, {u"H2"_s}, {u"H3"_s}, {u"H5"_s}, {u"H7"_s}};
    const Grupos vendedor{{u"H2"_s, u"H4"_s, u"H5"_s, u"H7"_s, u"H8"_s}, {u"H3"_s}, {u"H1"_s}};
    const Grupos customer{{u"H1"_s, u"H2"_s, u"H3"_s, u"H4"_s, u"H5"_s, u"H8"_s}, {u"H7"_s}};
    const Grupos pagamento{{u"I1"_s, u"I4"_s, u"I5"_s}, {u"I3"_s}, {u"I2"_s}};
    const auto casas = [this](int ordem, bool ano) {
        return [this, ordem, ano] {
            Escolha e = maio();
            if (ano) {
                e.de = QDate(2025, 1, 1);
                e.ate = QDate(2025, 12, 31);
            }
            e.ordem = ordem;
            relatorio::MontaPesquisa(relatorio::DescricaoHouses(), e, pesq());
            return u"Sv_Referencia"_s;
        };
    };
    const struct {
        const char* nome;
        std::function<QString()> monta; // writes the statement into pesq(); the field that names a row
        Grupos grupos;
    } casos[] = {
        {"houses by origin, a month", casas(0, false), origem},
        {"houses by origin, a year", casas(0, true), origem},
        {"houses by destination, a month", casas(1, false), destino},
        {"houses by destination, a year", casas(1, true), destino},
        {"houses by client, a month", casas(2, false), cliente},
        {"houses by client, a year", casas(2, true), cliente},
        {"houses by seller, a month", casas(3, false), vendedor},
        {"houses by seller, a year", casas(3, true), vendedor},
        {"houses by customer, a month", casas(4, false), customer},
        {"houses by customer, a year", casas(4, true), customer},
        {"invoices by settlement date", [this] {
             FiltroInvoiceRelat f;
             f.de = QDate(2025, 5, 1);
             f.ate = QDate(2025, 5, 31);
             f.ordem = 3;
             MontaPesquisaInvoiceRelat(f, pesq());
             return u"Inv_NumeroInvoice"_s;
         },
         pagamento},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString campo = c.monta();
        pesq().open();
        QStringList linhas;
        for (pesq().first(); !pesq().eof(); pesq().next())
            linhas << pesq().fieldByName(campo).asString();
        pesq().close();
        Grupos lidos;
        qsizetype de = 0;
        for (const QStringList& g : c.grupos) {
            QStringList lido = linhas.mid(de, g.size());
            lido.sort();
            lidos.push_back(lido);
            de += g.size();
        }
        EXPECT_EQ(de, linhas.size());
        EXPECT_EQ(lidos, c.grupos);
    }
}

// Past the first page of a long period by origin the list goes on from its
// own statement: every house once, in the order's origins, those without a
// master first.
TEST_F(HousePeriodoTest, ALongPeriodByOriginGoesOnPastItsFirstPage)
{
    const bool pg = conn().engine() == db::Engine::PostgreSQL;
    {
        db::Transaction t(conn());
        for (int i = 0; i < 300; ++i)
            conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_Referencia, Sv_TipoParam, Sv_CodMaster, Sv_Data) "
                        u"VALUES (:c, :r, 'truck', :m, :d)"_s,
                        {{u"c"_s, 100 + i},
                         {u"r"_s, u"X%1"_s.arg(100 + i)},
                         {u"m"_s, i % 10 == 0 ? QVariant() : QVariant(i % 5)},
                         {u"d"_s, QDate(2025, 1, 1).addDays(i)}});
        t.commit();
    }
    Escolha e = maio();
    e.de = QDate(2025, 1, 1);
    e.ate = QDate(2025, 12, 31);
    const auto confere = [&](int total) {
        relatorio::MontaPesquisa(houses(), e, pesq());
        ASSERT_FALSE(pesq().firstRows().isEmpty());
        QStringList origens, lidas;
        leOrigens(origens, lidas);
        EXPECT_EQ(lidas.size(), total);
        EXPECT_EQ(QSet<QString>(lidas.begin(), lidas.end()).size(), total);
        const qsizetype semMaster = origens.count(QString());
        EXPECT_EQ(semMaster, 1 + 30 + 30);
        // The empty origins first, on both engines.
        QStringList esperadas = origens;
        std::sort(esperadas.begin(), esperadas.end());
        EXPECT_EQ(origens, esperadas);
    };
    // H1..H5, H7 and the 300 (a tenth of them with code 0, a tenth with none).
    confere(306);
    // Masters before all the others by origin, more than a walk reads: the
    // houses of one far down among them come in their place all the same.
    conn().exec(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3100) "
                u"INSERT INTO S_TruckMaster (Mat_Codigo, Mat_TipoParam, Mat_OriPortoNome) "
                u"SELECT 1000 + i, 'truck', 'AAA ' || (10000 + i) FROM n"_s);
    conn().exec(u"UPDATE S_Servico SET Sv_CodMaster = 1050 WHERE Sv_Codigo IN (101, 102)"_s);
    conn().exec(u"UPDATE S_Servico SET Sv_CodMaster = 4100 WHERE Sv_Codigo IN (103, 104)"_s);
    confere(306);
    // By client SQLite's first page reads the order as written, which may
    // walk the client index; the list's own statement sorts.
    conn().exec(u"UPDATE S_Servico SET Sv_ClienteFanta = 'CLIENTE ' || (1000 - Sv_Codigo) WHERE Sv_Codigo >= 100"_s);
    e.ordem = 2;
    relatorio::MontaPesquisa(houses(), e, pesq());
    ASSERT_FALSE(pesq().firstRows().isEmpty());
    if (!pg)
        EXPECT_EQ(pesq().firstRows().last(), u"Order by Sv_ClienteFanta, Sv_Codigo"_s);
    EXPECT_EQ(pesq().SQL.last(), pg ? u"Order by Sv_ClienteFanta, Sv_Codigo"_s : u"Order by +Sv_ClienteFanta, +Sv_Codigo"_s);
    QStringList clientes, lidas;
    leOrigens(clientes, lidas, u"Sv_ClienteFanta"_s);
    EXPECT_EQ(QSet<QString>(lidas.begin(), lidas.end()).size(), 306);
    QStringList esperados = clientes;
    std::sort(esperados.begin(), esperados.end());
    EXPECT_EQ(clientes, esperados);
}

// Past the first page of a long period by destination the list goes on
// from its own statement: every house once, the houses without a
// destination row first, then by the destination's port name in the
// names' collation (case and accents after the letters) on both engines.
TEST_F(HousePeriodoTest, ALongPeriodByDestinationGoesOnPastItsFirstPage)
{
    const bool pg = conn().engine() == db::Engine::PostgreSQL;
    // The destinations of the houses below: in the collation's order ÁGUA,
    // ARICA, santos, SÃO PAULO, ZÁRATE (their bytes would put ARICA before
    // ÁGUA and SÃO PAULO before santos); one without a name.
    const QStringList nomes = {u"santos"_s, u"ÁGUA"_s, u"ZÁRATE"_s, u"SÃO PAULO"_s, u"ARICA"_s, QString()};
    for (int k = 0; k < nomes.size(); ++k)
        conn().exec(u"INSERT INTO S_TruckDestino (Det_Codigo, Det_CodMaster, Det_PortoDesNome) VALUES (:c, 1, :n)"_s,
                    {{u"c"_s, 10 + k}, {u"n"_s, nomes[k].isNull() ? QVariant() : QVariant(nomes[k])}});
    // Each listed house's destination name; empty without one.
    QHash<QString, QString> destino{{u"H1"_s, u"BUENOS AIRES"_s}, {u"H2"_s, u"MONTEVIDEO"_s}, {u"H3"_s, u"ARICA"_s},
                                    {u"H4"_s, {}}, {u"H5"_s, {}}, {u"H7"_s, {}}};
    {
        db::Transaction t(conn());
        for (int i = 0; i < 300; ++i) {
            // A tenth without a destination code, a tenth with code 0.
            const QVariant codigo = i % 10 == 0 ? QVariant() : i % 10 == 1 ? QVariant(0) : QVariant(10 + i % 6);
            conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_Referencia, Sv_TipoParam, Sv_CodDestino, Sv_Data) "
                        u"VALUES (:c, :r, 'truck', :d, :dt)"_s,
                        {{u"c"_s, 100 + i}, {u"r"_s, u"X%1"_s.arg(100 + i)}, {u"d"_s, codigo},
                         {u"dt"_s, QDate(2025, 1, 1).addDays(i)}});
            destino.insert(u"X%1"_s.arg(100 + i), codigo.isNull() || codigo.toInt() == 0 ? QString() : nomes[i % 6]);
        }
        t.commit();
    }
    const QStringList ordem = {QString(),      u"AAA"_s,   u"ÁGUA"_s,      u"ARICA"_s, u"BUENOS AIRES"_s,
                               u"MONTEVIDEO"_s, u"santos"_s, u"SÃO PAULO"_s, u"ZÁRATE"_s};
    // A name's place in the collation's order (the walk's "AAA ..." names as one).
    const auto lugar = [&](const QString& nome) {
        return ordem.indexOf(nome.startsWith(u"AAA "_s) ? u"AAA"_s : nome);
    };
    Escolha e = maio();
    e.de = QDate(2025, 1, 1);
    e.ate = QDate(2025, 12, 31);
    e.ordem = 1;
    const auto confere = [&] {
        relatorio::MontaPesquisa(houses(), e, pesq());
        // The first page walks the destinations by name.
        const QString primeiras = pesq().firstRows().join(u'\n');
        EXPECT_TRUE(primeiras.contains(
            pg ? u"INNER JOIN S_TruckDestino"_s
               : u"from S_TruckDestino INDEXED BY ix_s_truckdestino_det_portodesnome_det_codigo\n"
                 u"CROSS JOIN S_Servico INDEXED BY ix_s_servico_sv_coddestino\n"_s))
            << primeiras.toStdString();
        QStringList ignoradas, lidas;
        leOrigens(ignoradas, lidas);
        EXPECT_EQ(lidas.size(), 306);
        EXPECT_EQ(QSet<QString>(lidas.begin(), lidas.end()).size(), 306);
        int antes = 0;
        for (const QString& ref : lidas) {
            const int aqui = lugar(destino.value(ref));
            EXPECT_GE(aqui, antes) << ref.toStdString() << " " << destino.value(ref).toStdString();
            antes = aqui;
        }
    };
    confere();
    // Destinations before all the others by name, more than a walk reads:
    // the houses of one far down among them come in their place all the same.
    conn().exec(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3100) "
                u"INSERT INTO S_TruckDestino (Det_Codigo, Det_CodMaster, Det_PortoDesNome) "
                u"SELECT 1000 + i, 1, 'AAA ' || (10000 + i) FROM n"_s);
    conn().exec(u"UPDATE S_Servico SET Sv_CodDestino = 1050 WHERE Sv_Codigo IN (102, 103)"_s);
    conn().exec(u"UPDATE S_Servico SET Sv_CodDestino = 4100 WHERE Sv_Codigo IN (104, 105)"_s);
    for (const int c : {102, 103})
        destino.insert(u"X%1"_s.arg(c), u"AAA 11050"_s);
    for (const int c : {104, 105})
        destino.insert(u"X%1"_s.arg(c), u"AAA 14100"_s);
    confere();
}

// A long period of another table's dates (a master's loading, a waybill's
// date) in an order of the house's own columns: the list walked past its
// first page holds its own statement's rows in its order, those of masters
// and waybills outside the period left out, in every order. On PostgreSQL
// the page walks the order with the period's keys hashed, not every key of
// a year in one array looked up row by row; on SQLite it asks whether the
// list has a row at all from the period's own rows, not from the list of
// every key of the period built first.
TEST_F(HousePeriodoTest, ALongPeriodOfAnotherTablesDatesKeepsTheListsRows)
{
    const bool pg = conn().engine() == db::Engine::PostgreSQL;
    {
        db::Transaction t(conn());
        conn().exec(u"INSERT INTO S_TruckMaster (Mat_Codigo, Mat_TipoParam, Mat_CarregDt) VALUES "
                    u"(11, 'truck', :dentro), (12, 'truck', :fora), (13, 'truck', NULL)"_s,
                    {{u"dentro"_s, QDate(2025, 3, 1)}, {u"fora"_s, QDate(2024, 6, 1)}});
        conn().exec(u"UPDATE S_TruckMaster SET Mat_OriPortoNome = 'ORIGEM ' || Mat_Codigo WHERE Mat_Codigo > 10"_s);
        for (int i = 0; i < 330; ++i) {
            const int c = 100 + i;
            // Names repeat and some are missing: rows tie on the order's column.
            const auto nome = [&](int de) { return i % 7 == 0 ? QVariant() : QVariant(u"N%1"_s.arg(de - i % de)); };
            conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_Referencia, Sv_TipoParam, Sv_CodMaster, Sv_Data, "
                        u"Sv_ClienteFanta, Sv_VendNome, Sv_CustNome) VALUES (:c, :r, 'truck', :m, :d, :cl, :v, :cu)"_s,
                        {{u"c"_s, c}, {u"r"_s, u"X%1"_s.arg(c)}, {u"m"_s, 11 + i % 3},
                         {u"d"_s, QDate(2025, 1, 1)}, {u"cl"_s, nome(40)}, {u"v"_s, nome(9)}, {u"cu"_s, nome(3)}});
            conn().exec(u"INSERT INTO S_TruckConheHouNac (Tchn_Codigo, Tchn_CodHouse, Tchn_C_Data) VALUES (:c, :h, :d)"_s,
                        {{u"c"_s, c}, {u"h"_s, c}, {u"d"_s, i % 4 == 3 ? QDate(2023, 2, 1) : QDate(2025, 2, 1)}});
        }
        t.commit();
    }
    for (const int data : {1, int(Ctrc)})
        for (const int ordem : {0, 1, 2, 3, 4}) {
            SCOPED_TRACE(data * 10 + ordem);
            Escolha e = maio(data);
            e.de = QDate(2025, 1, 1);
            e.ate = QDate(2025, 12, 31);
            e.ordem = ordem;
            relatorio::MontaPesquisa(houses(), e, pesq());
            const QString pagina = pesq().firstRows().join(u'\n');
            // SQLite asks whether the list has a row from the period's own rows.
            EXPECT_TRUE(pg ? ordem < 2 || pagina.contains(data == 1 ? u"Sv_CodMaster IN ("_s : u"Sv_Codigo IN ("_s)
                           : pagina.contains(u"periodo.chave_do_periodo"_s))
                << pagina.toStdString();
            const QStringList lista = linhasNaOrdem();
            pesq().close();
            // The same statement with no first page of its own.
            pesq().setFirstRows({});
            const QStringList propria = linhasNaOrdem();
            pesq().close();
            EXPECT_EQ(lista.size(), data == 1 ? 110 : 249); // a house of the fixture has a waybill of its own
            EXPECT_EQ(lista, propria);
        }
}

// Option 6 searches every period by the typed start ("%" a wildcard) with
// "Data" on its first item and disabled; the list gets "1" and the texts.
TEST_F(HousePeriodoTest, FreeTextOptionThroughTheScreen)
{
    auto f = filtro();
    EXPECT_EQ(f->RG_Opcao->itemText(6), u"Número Master"_s);
    f->DateEdit1->setDateText(u"01/01/2020"_s);
    f->DateEdit2->setDateText(u"02/01/2020"_s);
    f->RG_Data->setItemIndex(3);
    f->RG_Opcao->setItemIndex(NrMaster);
    f->RG_OpcaoClick();
    EXPECT_EQ(f->RG_Data->itemIndex(), 0);
    EXPECT_FALSE(f->RG_Data->isEnabled());
    EXPECT_FALSE(f->DateEdit1->isEnabled());
    EXPECT_TRUE(f->DateEdit1->dateText().isEmpty());
    EXPECT_FALSE(f->Ed_Nome->isReadOnly());
    EXPECT_FALSE(f->SB_Pesq->isEnabled());
    EXPECT_EQ(f->GB_Nome->title(), u"Número Master"_s);
    f->Ed_Nome->setText(u"12"_s);
    EXPECT_EQ(pesquisa(*f, [&](TF_HousePeriodo& l) {
                  EXPECT_EQ(linhasLista(), (QStringList{u"H1"_s, u"H2"_s}));
                  EXPECT_EQ(l.L_Qte->text(), u"2"_s);
                  EXPECT_EQ(l.L_pp1->text(), u"Número Master"_s);
                  EXPECT_EQ(l.windowTitle(), u"Relatório de Houses"_s);
              }),
              1);
    f->Ed_Nome->setText(u"1%2"_s);
    pesquisa(*f, [&](TF_HousePeriodo&) {
        EXPECT_EQ(linhasLista(), (QStringList{u"H1"_s, u"H2"_s, u"H3"_s}));
    });
    // One row: the list with "1".
    f->Ed_Nome->setText(u"999"_s);
    pesquisa(*f, [&](TF_HousePeriodo& l) {
        EXPECT_EQ(l.L_Qte->text(), u"1"_s);
        EXPECT_EQ(l.EdQte->text(), u"1"_s);
    });
    // None: "Pesquisa em Branco." and no list.
    ts.messages().clear();
    f->Ed_Nome->setText(u"5"_s);
    f->SB_IniciarClick(); // the script has no list to answer
    EXPECT_EQ(textos(), QStringList{u"Pesquisa em Branco."_s});
    EXPECT_FALSE(pesq().active());
}

// A branch user whose branch has no row of the period is told, in the
// user's language, that the search was of that branch only, by its name; a
// "DIRETO" user, never restricted, gets the plain words.
TEST_F(HousePeriodoTest, AnEmptySearchOfABranchUserNamesTheBranch)
{
    const struct {
        const char* idioma;
        const char* filial;
        const char* codigo;
        const char* de; // the period's first and last day
        const char* aviso;
    } casos[] = {
        {"1", "DIRETO", "1", "01/01/2024", "Pesquisa em Branco."},
        {"1", "RECIFE", "50", "01/05/2025",
         "Pesquisa em Branco.\r\rSomente são pesquisados os registros da filial do usuário: RECIFE"},
        {"1", "", "", "01/05/2025",
         "Pesquisa em Branco.\r\rSomente são pesquisados os registros da filial do usuário: (sem filial)"},
        {"2", "RECIFE", "50", "01/05/2025",
         "Search Without Results.\r\rOnly the records of the user's branch are searched: RECIFE"},
        {"3", "", "", "01/05/2025",
         "Busca sin Resultados.\r\rSolo se buscan los registros de la sucursal del usuario: (sin sucursal)"},
    };
    TF_Constantes& k = ts.session().constantes();
    k.EUsuCodigo = u"99"_s; // no port listed for the user
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.idioma) + " " + c.filial);
        k.EdTraducao = QString::fromUtf8(c.idioma);
        AplicaIdioma();
        k.EFilialNome = QString::fromUtf8(c.filial);
        k.EFilialCod = QString::fromUtf8(c.codigo);
        auto f = filtro();
        const QDate de = QDate::fromString(QString::fromUtf8(c.de), u"dd/MM/yyyy"_s);
        f->DateEdit1->setDateText(de.toString(u"dd/MM/yyyy"_s));
        f->DateEdit2->setDateText(de.addMonths(1).addDays(-1).toString(u"dd/MM/yyyy"_s));
        ts.messages().clear();
        f->SB_IniciarClick(); // no list to answer
        EXPECT_EQ(textos(), QStringList{QString::fromUtf8(c.aviso)});
        EXPECT_FALSE(pesq().active());
    }
    k.EdTraducao = u"1"_s;
    AplicaIdioma();
}

// A lookup option opens its lookup at once; cancelled, the search stops
// with "Necessário" and the option; a preset replaces both dates and
// unticks the one before; Enter in the name runs the search.
TEST_F(HousePeriodoTest, LookupPresetsAndEnter)
{
    auto f = filtro();
    int lookups = 0;
    ts.screens().add([&](QWidget& w) {
        ++lookups;
        EXPECT_EQ(w.windowTitle(), u"Origem"_s);
        return 0;
    });
    f->RG_Opcao->setItemIndex(Origem);
    f->RG_OpcaoClick();
    EXPECT_EQ(lookups, 1);
    EXPECT_TRUE(f->SB_Pesq->isEnabled());
    EXPECT_TRUE(f->Ed_Nome->text().isEmpty());
    clicaCaixa(f->CheckBox2);
    EXPECT_EQ(f->DateEdit1->dateText(), u"01/06/2025"_s);
    EXPECT_EQ(f->DateEdit2->dateText(), u"30/06/2025"_s);
    clicaCaixa(f->CheckBox3);
    EXPECT_EQ(f->DateEdit1->dateText(), u"01/05/2025"_s);
    EXPECT_EQ(f->DateEdit2->dateText(), u"31/05/2025"_s);
    EXPECT_FALSE(f->CheckBox2->isChecked());
    EXPECT_TRUE(f->CheckBox3->isChecked());
    ts.messages().clear();
    f->SB_IniciarClick();
    EXPECT_EQ(textos(), QStringList{u"Necessário Origem"_s});
    // A period of May, Enter in the name: the search runs.
    f->RG_Opcao->setItemIndex(Periodo);
    f->RG_OpcaoClick();
    int listas = 0;
    ts.screens().add([&](QWidget&) {
        ++listas;
        return 0;
    });
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(f->Ed_Nome, &enter);
    EXPECT_EQ(listas, 1);
}

// The period typed as a clerk does: Shift+Tab from "Até" into "De" and a
// whole date typed there, then the end of "Até" clicked and a whole date
// pasted with Ctrl+V; the search runs over the dates typed and pasted.
TEST_F(HousePeriodoTest, APeriodTypedAfterShiftTabAndPastedAtTheEnd)
{
    auto f = filtro();
    f->show();
    QApplication::setActiveWindow(f.get());
    f->DateEdit1->setDateText(u"01/01/2024"_s);
    f->DateEdit2->setDateText(u"31/12/2024"_s);
    QLineEdit* ate = f->DateEdit2->findChild<QLineEdit*>();
    QTest::mouseClick(ate, Qt::LeftButton, {}, QPoint(ate->width() - 4, ate->height() / 2));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_TRUE(f->DateEdit1->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == f->DateEdit1);
    QTest::keyClicks(QApplication::focusWidget(), u"01/05/2025"_s);
    QTest::mouseClick(ate, Qt::LeftButton, {}, QPoint(ate->width() - 4, ate->height() / 2));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    QApplication::clipboard()->setText(u"31/05/2025"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f->DateEdit1->value(), QDate(2025, 5, 1));
    EXPECT_EQ(f->DateEdit2->value(), QDate(2025, 5, 31));
    QString de, ate_, quantas;
    ts.screens().add([&](QWidget& w) {
        QCoreApplication::processEvents();
        auto& l = dynamic_cast<TF_HousePeriodo&>(w);
        de = l.L_De->text();
        ate_ = l.L_Ate->text();
        quantas = l.L_Qte->text();
        return 0;
    });
    QTest::mouseClick(f->SB_Iniciar, Qt::LeftButton);
    EXPECT_EQ(mensagens(), QStringList());
    EXPECT_EQ(de, u"01/05/2025"_s);
    EXPECT_EQ(ate_, u"31/05/2025"_s);
    EXPECT_EQ(quantas, u"6"_s) << "the houses of May 2025";
}

// The list opens the current row's master in the trucking editor, swallows
// Ctrl+Delete, and without right 21 its Excel button refuses.
TEST_F(HousePeriodoTest, ListOpensTheMasterAndGuardsTheExport)
{
    const ScopedScreen truck(u"TF_Truck"_s, ScreenFactory());
    auto f = filtro();
    f->DateEdit1->setDateText(u"01/05/2025"_s);
    f->DateEdit2->setDateText(u"31/05/2025"_s);
    f->RG_Ordenar->setItemIndex(2); // by client: H1 first
    pesquisa(*f, [&](TF_HousePeriodo& l) {
        EXPECT_EQ(l.L_Qte->text(), u"6"_s);
        EXPECT_EQ(l.GB_Qte->title(), u"Houses"_s);
        // "Inclusão", "Ref. Master" and "Ref. House" stand centred.
        for (int coluna = 0; coluna < 6; ++coluna)
            EXPECT_EQ(dynamic_cast<ui::CentredDelegate*>(l.DBGrid1->itemDelegateForColumn(coluna)) != nullptr,
                      coluna < 3)
                << coluna;
        pesq().next();
        int aberto = 0;
        ts.screens().add([&](QWidget&) {
            aberto = session().truck().qyMaster.fieldByName(u"Mat_Codigo"_s).asInteger();
            return 0;
        });
        l.SB_HouseClick();
        EXPECT_EQ(aberto, 1);
        EXPECT_EQ(pesq().fieldByName(u"Sv_Referencia"_s).asString(), u"H2"_s);
        QKeyEvent ctrlDel(QEvent::KeyPress, Qt::Key_Delete, Qt::ControlModifier);
        QApplication::sendEvent(l.DBGrid1, &ctrlDel);
        EXPECT_EQ(count(conn(), u"S_Servico"_s), 7);

        TF_Indisponivel::clearRecords();
        const ScopedScreen opcoes(u"TF_HousePeriodoExcel"_s, ScreenFactory());
        l.SB_ExcelClick();
        ASSERT_EQ(TF_Indisponivel::records().size(), 1);
        EXPECT_EQ(screenParam(TF_Indisponivel::records().front().params, u"Label2"_s), u"6"_s);
        ts.grantRights({});
        ts.messages().clear();
        l.SB_ExcelClick();
        EXPECT_EQ(textos(), QStringList{u"Necessário autorização. (21)"_s});
        EXPECT_EQ(TF_Indisponivel::records().size(), 1);
    });
}

// While the export's column chooser is open the list behind it keeps showing
// its rows, with the export button off until the chooser closes.
TEST_F(HousePeriodoTest, TheListKeepsItsRowsWhileTheColumnChooserIsOpen)
{
    auto f = filtro();
    f->DateEdit1->setDateText(u"01/05/2025"_s);
    f->DateEdit2->setDateText(u"31/05/2025"_s);
    pesquisa(*f, [&](TF_HousePeriodo& l) {
        l.show();
        const int linhas = l.DBGrid1->model()->rowCount();
        ASSERT_EQ(linhas, 6);
        int vistas = -1;
        bool botao = true;
        ts.screens().add<TF_HousePeriodoExcel>([&](TF_HousePeriodoExcel&) {
            vistas = l.DBGrid1->model()->rowCount();
            botao = l.SB_Excel->isEnabled();
            return 0;
        });
        QTest::mouseClick(l.SB_Excel, Qt::LeftButton);
        EXPECT_EQ(vistas, linhas);
        EXPECT_FALSE(botao);
        EXPECT_EQ(l.DBGrid1->model()->rowCount(), linhas);
        EXPECT_TRUE(l.SB_Excel->isEnabled());
    });
}

// A list over a session temporary table reads on the session's connection
// and keeps its rows while a save runs on it.
TEST_F(HousePeriodoTest, ListOverATemporaryTableKeepsItsRows)
{
    conn().exec(u"DROP TABLE IF EXISTS tmp_RelHouses"_s);
    conn().exec(u"CREATE TEMP TABLE tmp_RelHouses (Th_Codigo INTEGER, Th_Data DATE)"_s);
    for (int i = 1; i <= 500; ++i)
        conn().exec(u"INSERT INTO tmp_RelHouses (Th_Codigo, Th_Data) VALUES (:c, :d)"_s,
                    {{u"c"_s, i}, {u"d"_s, QDate(2025, 5, 1 + i % 28)}});
    relatorio::Descricao d;
    d.base = {u"SELECT * from tmp_RelHouses"_s, u"WHERE Th_Codigo > 0"_s};
    d.datas = {{u"Inclusão"_s, {u"and Th_Data >= :DataI"_s, u"and Th_Data <= :DataF"_s}}};
    d.opcoes = {{u"Período"_s, relatorio::Cadastro::Nenhum, {}, {}}};
    d.ordens = {{u"Código"_s, u"Order by Th_Codigo"_s}};
    relatorio::MontaPesquisa(d, maio(), pesq());
    ASSERT_EQ(db::openHits(pesq()), 2);
    // An editor opened from the list saves its row.
    {
        db::Transaction t(conn());
        conn().exec(u"UPDATE S_Servico SET Sv_ClienteFanta = 'SALVO' WHERE Sv_Codigo = 1"_s);
        t.commit();
    }
    int n = 0;
    for (pesq().first(); !pesq().eof(); pesq().next())
        EXPECT_EQ(pesq().fieldByName(u"Th_Codigo"_s).asInteger(), ++n);
    EXPECT_EQ(n, 500);
    EXPECT_EQ(db::countRows(pesq()), 500);
    pesq().close();
    EXPECT_EQ(conn().scalar(u"SELECT Sv_ClienteFanta FROM S_Servico WHERE Sv_Codigo = 1"_s).toString(), u"SALVO"_s);
}

class HousePeriodoExcelTest : public HousePeriodoTest {
protected:
    // The house references the export of the open list writes, in order.
    static QStringList referenciasExportadas()
    {
        TF_HousePeriodoExcel x;
        x.FormShow();
        x.CB_RefHouse->setChecked(true);
        excel::Workbook book;
        x.MontaPlanilha(book.activeSheet());
        const excel::Sheet& s = book.activeSheet();
        QStringList exportadas;
        for (int linha = 5; linha <= s.lastRow(); ++linha)
            exportadas << s.value(linha, 2).toString();
        return exportadas;
    }
    // The export of the May houses (by client) with the boxes `marca` ticks.
    QString exporta(const std::function<void(TF_HousePeriodoExcel&)>& marca, bool externa = false)
    {
        Escolha e = maio();
        e.ordem = 2;
        relatorio::MontaPesquisa(houses(), e, pesq());
        pesq().open();
        TF_HousePeriodoExcel x;
        x.setWindowTitle(u"Relatório de Houses"_s);
        x.FormShow();
        x.Label5->setText(u"01/05/2025"_s);
        x.Label6->setText(u"31/05/2025"_s);
        x.Label2->setText(u"6"_s);
        x.EditParam1->setText(u"Data Inclusão, Período"_s);
        x.CB_Externo->setChecked(externa);
        marca(x);
        x.SB_ExcelClick();
        EXPECT_TRUE(x.SB_Excel->isEnabled());
        return x.ArquivoExcel;
    }
};

// "Todos" ticks the 31 boxes up to "Operação" and leaves the last four.
TEST_F(HousePeriodoExcelTest, TodosTicksItsSet)
{
    TF_HousePeriodoExcel x;
    x.CB_TodosCampos->setChecked(true);
    x.CB_TodosCamposClick();
    int marcadas = 0;
    for (QCheckBox* c : x.Caixas())
        marcadas += c->isChecked();
    EXPECT_EQ(marcadas, 31);
    EXPECT_TRUE(x.CB_Operacao->isChecked());
    for (QCheckBox* c : {x.CB_Status, x.CB_FUP1, x.CB_FUP2, x.CB_Cotacao})
        EXPECT_FALSE(c->isChecked());
    x.CB_TodosCampos->setChecked(false);
    x.CB_TodosCamposClick();
    EXPECT_FALSE(x.CB_IncHouse->isChecked());
}

// No box: the internal head (its filter line without the " - " of an empty
// second line), "." in A4 and one empty row per house; only the vehicle:
// five titles and five cells per house from B.
TEST_F(HousePeriodoExcelTest, InternalSheetHeadAndVehicleCells)
{
    conn().exec(u"UPDATE S_Servico SET Sv_PlacaVei_1 = 'ABC1234', Sv_PlacaVei_4 = '0012', Sv_MotoNome = 'JOAO' "
                u"WHERE Sv_Codigo = 1"_s);
    QString arquivo = exporta([](TF_HousePeriodoExcel&) {});
    ASSERT_FALSE(arquivo.isEmpty());
    QJsonObject dump = testsupport::workbookDump(arquivo);
    QJsonObject cel = dump.value(u"cells"_s).toObject();
    const auto v = [&](const char* a) { return cel.value(QLatin1String(a)).toObject().value(u"value"_s).toVariant(); };
    EXPECT_EQ(v("B1").toString(),
              u"Relatório de Houses - De: 01/05/2025 Até: 31/05/2025 - Houses 6"_s);
    EXPECT_EQ(v("B2").toString(), u"Data Inclusão, Período"_s);
    EXPECT_EQ(cel.value(u"B1"_s).toObject().value(u"colour"_s).toString().toUpper(), u"FF0000"_s);
    EXPECT_EQ(v("A4").toString(), u"."_s);
    EXPECT_TRUE(v("B4").isNull());
    EXPECT_LE(dump.value(u"maxrow"_s).toInt(), 10);

    arquivo = exporta([](TF_HousePeriodoExcel& x) { x.CB_Veiculo->setChecked(true); });
    cel = testsupport::workbookDump(arquivo).value(u"cells"_s).toObject();
    EXPECT_EQ(v("B4").toString(), u"Placa 1"_s);
    EXPECT_EQ(v("E4").toString(), u"Placa 4"_s);
    EXPECT_EQ(v("F4").toString(), u"Motorista"_s);
    EXPECT_TRUE(v("G4").isNull());
    // H1 is the first client.
    EXPECT_EQ(v("B5").toString(), u"ABC1234"_s);
    EXPECT_EQ(v("E5").toString(), u"0012"_s);
    EXPECT_EQ(cel.value(u"E5"_s).toObject().value(u"format"_s).toString(), u"@"_s);
    EXPECT_EQ(v("F5").toString(), u"JOAO"_s);
}

// Weight 0 leaves an empty unformatted cell, 1.5 a three-decimal number; a
// dead-line date without time gives a date and an empty time; the waybill
// number and destination come from one read each; an unknown direction is
// empty.
TEST_F(HousePeriodoExcelTest, CellConventions)
{
    conn().exec(u"UPDATE S_Servico SET Sv_Peso = 1.5 WHERE Sv_Codigo = 3"_s);
    conn().exec(u"UPDATE S_TruckMaster SET Mat_DLCargaDt = :d WHERE Mat_Codigo = 2"_s, {{u"d"_s, QDate(2025, 5, 9)}});
    const QString arquivo = exporta([](TF_HousePeriodoExcel& x) {
        for (QCheckBox* c : {x.CB_Peso, x.CB_DLCarga, x.CB_CTRC, x.CB_Destino, x.CB_Integra})
            c->setChecked(true);
    });
    const QJsonObject cel = testsupport::workbookDump(arquivo).value(u"cells"_s).toObject();
    const auto c = [&](const QString& a) { return cel.value(a).toObject(); };
    const auto vazia = [&](const QString& a) { return c(a).value(u"value"_s).toVariant().isNull(); };
    // Columns in the boxes' order: B destination, C-D dead line, E waybill,
    // F weight, G-J integration.
    EXPECT_EQ(c(u"C4"_s).value(u"value"_s).toString(), u"Dead Line Carga"_s);
    EXPECT_EQ(c(u"D4"_s).value(u"value"_s).toString(), u"Hr."_s);
    // Row 5 is H1 (master 1, weight 0); row 7 is H3 of master 2.
    EXPECT_TRUE(vazia(u"F5"_s));
    EXPECT_TRUE(c(u"F5"_s).value(u"format"_s).toString().isEmpty()
                || c(u"F5"_s).value(u"format"_s).toString() == u"General"_s);
    EXPECT_DOUBLE_EQ(c(u"F7"_s).value(u"value"_s).toDouble(), 1.5);
    EXPECT_TRUE(c(u"F7"_s).value(u"format"_s).toString().endsWith(u"0.000"_s));
    EXPECT_EQ(c(u"E7"_s).value(u"format"_s).toString(), u"###,##0"_s);
    EXPECT_TRUE(c(u"C7"_s).value(u"value"_s).toString().startsWith(u"2025-05-09"_s));
    EXPECT_TRUE(vazia(u"D7"_s));
    EXPECT_EQ(c(u"E7"_s).value(u"value"_s).toVariant().toString(), u"4321"_s);
    EXPECT_TRUE(vazia(u"E5"_s));
    EXPECT_EQ(c(u"B7"_s).value(u"value"_s).toString(), u"ARICA"_s);
    EXPECT_EQ(c(u"B5"_s).value(u"value"_s).toString(), u"BUENOS AIRES"_s);
    EXPECT_TRUE(c(u"B8"_s).value(u"value"_s).toString().isEmpty());
    EXPECT_EQ(c(u"G5"_s).value(u"value"_s).toString(), u"Importação"_s);
    EXPECT_EQ(c(u"G7"_s).value(u"value"_s).toString(), u"Exportação"_s);
    // H7's master says "xyz"; H5 has no master.
    EXPECT_TRUE(c(u"G10"_s).value(u"value"_s).toString().isEmpty());
    EXPECT_TRUE(c(u"G9"_s).value(u"value"_s).toString().isEmpty());
}

// A list longer than the rows it has read: the export writes every house in
// the list's order, each cell as the list's row holds it, and the list on
// screen still holds only the rows it had read.
// The destination's names come by the house's destination row, in batches
// of two rows: houses sharing a destination in one batch and across two, a
// destination keyed 0 (which a house of destination 0 reads) and a house
// whose destination is NULL (which reads none, not the row keyed 0).
TEST_F(HousePeriodoExcelTest, DestinationNamesComeByTheHousesDestinationBatchAfterBatch)
{
    conn().exec(u"INSERT INTO S_TruckDestino (Det_Codigo, Det_CodMaster, Det_PortoDesNome, Det_TermDesNome) "
                u"VALUES (0, 3, 'ZERO', 'T0')"_s);
    conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_Referencia, Sv_TipoParam, Sv_CodMaster, Sv_CodDestino, Sv_Data) "
                u"VALUES (8, 'H8', 'truck', 1, NULL, :d), (9, 'H9', 'truck', 1, 1, :d)"_s,
                {{u"d"_s, QDate(2025, 5, 12)}});
    struct Lote {
        int antes = relatorio::ComplementosDaPassagem::lote;
        Lote() { relatorio::ComplementosDaPassagem::lote = 2; }
        ~Lote() { relatorio::ComplementosDaPassagem::lote = antes; }
    } lote;
    relatorio::MontaPesquisa(houses(), maio(), pesq());
    pesq().open();
    TF_HousePeriodoExcel x;
    x.FormShow();
    for (QCheckBox* c : {x.CB_RefHouse, x.CB_Destino, x.CB_TermDes})
        c->setChecked(true);
    excel::Workbook book;
    x.MontaPlanilha(book.activeSheet());
    pesq().close();
    const excel::Sheet& s = book.activeSheet();
    const QHash<QString, QStringList> esperado{
        {u"H1"_s, {u"BUENOS AIRES"_s, u"T5"_s}}, {u"H2"_s, {u"MONTEVIDEO"_s, u"T6"_s}},
        {u"H3"_s, {u"ARICA"_s, u"T6"_s}},        {u"H4"_s, {u"ZERO"_s, u"T0"_s}},
        {u"H5"_s, {u"ZERO"_s, u"T0"_s}},         {u"H7"_s, {u"ZERO"_s, u"T0"_s}},
        {u"H8"_s, {QString(), QString()}},       {u"H9"_s, {u"BUENOS AIRES"_s, u"T5"_s}},
    };
    ASSERT_EQ(s.lastRow(), 4 + int(esperado.size()));
    for (int linha = 5; linha <= s.lastRow(); ++linha) {
        const QString casa = s.value(linha, 2).toString();
        SCOPED_TRACE(casa.toStdString());
        ASSERT_TRUE(esperado.contains(casa));
        EXPECT_EQ(s.value(linha, 3).toString(), esperado[casa][0]);
        EXPECT_EQ(s.value(linha, 4).toString(), esperado[casa][1]);
    }
    EXPECT_GE(x.Consultas, 4) << "the destinations are read batch by batch";
}

TEST_F(HousePeriodoExcelTest, ALongListExportsEveryRowWithoutReadingTheList)
{
    conn().exec(u"WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 699) "
                u"INSERT INTO S_Servico (Sv_Codigo, Sv_Referencia, Sv_TipoParam, Sv_CodMaster, Sv_Data, "
                u"Sv_ClienteFanta) SELECT 100 + i, 'X' || (100 + i), 'truck', i % 4 + 1, :d, 'CLIENTE ' || (i % 37) "
                u"FROM n"_s,
                {{u"d"_s, QDate(2025, 5, 20)}});
    for (const int ordem : {0, 2}) {
        SCOPED_TRACE(ordem);
        Escolha e = maio();
        e.ordem = ordem;
        relatorio::MontaPesquisa(houses(), e, pesq());
        pesq().open();
        const int lidas = pesq().fetchedCount();
        ASSERT_LT(lidas, 706);
        TF_HousePeriodoExcel x;
        x.FormShow();
        for (QCheckBox* c : {x.CB_RefHouse, x.CB_Cliente, x.CB_Origem})
            c->setChecked(true);
        excel::Workbook book;
        x.MontaPlanilha(book.activeSheet());
        EXPECT_EQ(pesq().fetchedCount(), lidas);
        EXPECT_FALSE(pesq().fetchedAll());

        const excel::Sheet& s = book.activeSheet();
        ASSERT_EQ(s.lastRow(), 4 + 706);
        int linha = 4;
        for (pesq().first(); !pesq().eof(); pesq().next()) {
            ++linha;
            EXPECT_EQ(s.value(linha, 2).toString(), pesq().fieldByName(u"Sv_Referencia"_s).asString()) << linha;
            EXPECT_EQ(s.value(linha, 3).toString(), pesq().fieldByName(u"Mat_OriPortoNome"_s).asString()) << linha;
            EXPECT_EQ(s.value(linha, 4).toString(), pesq().fieldByName(u"Sv_ClienteFanta"_s).asString()) << linha;
        }
        EXPECT_EQ(linha, 4 + 706);
        pesq().close();
    }
}

// The export reads only the columns its ticked boxes name (and the row's
// key), and writes what it wrote reading every column: over a list with
// many rows equal in its order, past its first page, in a month by client
// and in a year by origin and by destination (whose first pages walk an
// index through a compound statement), each box exported alone writes the
// cells the same box writes among all the boxes, and the rows come in the
// list's order.
TEST_F(HousePeriodoExcelTest, EachBoxAloneWritesWhatItWritesAmongAllBoxes)
{
    conn().exec(u"WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 699) "
                u"INSERT INTO S_Servico (Sv_Codigo, Sv_Referencia, Sv_TipoParam, Sv_CodMaster, Sv_CodDestino, "
                u"Sv_Data, Sv_ClienteFanta, Sv_NrConhecimento, Sv_PlacaVei_2, Sv_NrVol, Sv_Peso, Sv_VendNome, "
                u"Sv_IntegraRef, Sv_StatusServico) "
                u"SELECT 100 + i, 'X' || (100 + i), 'truck', i % 4 + 1, i % 4, :d, 'CLIENTE ' || (i % 37), "
                u"'C' || (i % 11), 'P' || (i % 3), i % 7, (i % 5) * 1.25, 'VEND ' || (i % 2), 'R' || i, 'S' || (i % 6) "
                u"FROM n"_s,
                {{u"d"_s, QDate(2025, 5, 20)}});
    conn().exec(u"UPDATE S_TruckMaster SET Mat_OriTermNome = 'TERM' || Mat_Codigo, Mat_Carga = 'FCL', "
                u"Mat_CarregDt = :d, Mat_CarregHr = :h, Mat_AgenteNome = 'AG' || Mat_Codigo WHERE Mat_Codigo < 3"_s,
                {{u"d"_s, QDate(2025, 5, 2)}, {u"h"_s, QDateTime(QDate(1899, 12, 30), QTime(10, 30))}});
    conn().exec(u"INSERT INTO S_TruckConheHouNac (Tchn_Codigo, Tchn_CodHouse, Tchn_C_Data, Tchn_CTRC_Nr) "
                u"VALUES (2, 105, :d, 55), (3, 300, :d, 66)"_s,
                {{u"d"_s, QDate(2025, 5, 15)}});
    // Rows tied in the list's order come in the order of the plan the engine
    // picks, and the export's narrowed statement may be planned otherwise
    // than the list's. A pooled PostgreSQL copy keeps the statistics the
    // tests before this one left, which can make the two plans differ; the
    // statistics of these rows make them the same.
    if (conn().engine() == db::Engine::PostgreSQL)
        conn().exec(u"ANALYZE"_s);
    // The sheet's cells of the 706 houses from column `de` on, `colunas` wide.
    using Celulas = std::vector<std::tuple<QVariant, QString, bool>>;
    const auto celulas = [](const excel::Sheet& s, int de, int colunas) {
        Celulas r;
        for (int linha = 5; linha <= 4 + 706; ++linha)
            for (int c = de; c < de + colunas; ++c)
                r.emplace_back(s.value(linha, c), s.style(linha, c).numberFormat, s.hasCell(linha, c));
        return r;
    };
    const struct {
        int ordem;
        QDate de, ate;
    } listas[] = {{2, QDate(2025, 5, 1), QDate(2025, 5, 31)},
                  {0, QDate(2025, 1, 1), QDate(2025, 12, 31)},
                  {1, QDate(2025, 1, 1), QDate(2025, 12, 31)}};
    for (const auto& l : listas) {
        SCOPED_TRACE(l.ordem);
        Escolha e = maio();
        e.ordem = l.ordem;
        e.de = l.de;
        e.ate = l.ate;
        relatorio::MontaPesquisa(houses(), e, pesq());
        pesq().open();
        excel::Workbook todas;
        TF_HousePeriodoExcel x;
        x.FormShow();
        for (QCheckBox* c : x.Caixas())
            c->setChecked(true);
        x.MontaPlanilha(todas.activeSheet());
        EXPECT_FALSE(x.ColunasLidas.isEmpty());
        EXPECT_LT(x.ColunasLidas.size(), pesq().fieldCount() / 2);
        const excel::Sheet& s = todas.activeSheet();
        ASSERT_EQ(s.lastRow(), 4 + 706);
        // The rows in the list's order: column E is the house's reference.
        int linha = 4;
        for (pesq().first(); !pesq().eof(); pesq().next())
            EXPECT_EQ(s.value(++linha, 5).toString(), pesq().fieldByName(u"Sv_Referencia"_s).asString()) << linha;
        EXPECT_EQ(linha, 4 + 706);

        int coluna = 2;
        for (size_t i = 0; i < houses().excel.size(); ++i) {
            const relatorio::ColunaExcel& caixa = houses().excel[i];
            SCOPED_TRACE(caixa.caixa.toStdString());
            const int largura = int(caixa.celulas.size());
            TF_HousePeriodoExcel so;
            so.FormShow();
            so.Caixas()[i]->setChecked(true);
            excel::Workbook sozinha;
            so.MontaPlanilha(sozinha.activeSheet());
            // The row's key, the fields of the box's cells the list has and
            // the list's columns the box's complements are keyed by.
            QStringList lidas{u"Sv_Codigo"_s};
            for (const relatorio::CelulaExcel& c : caixa.celulas)
                if (pesq().hasField(c.campo) && !lidas.contains(c.campo))
                    lidas << c.campo;
            for (const relatorio::Complemento& k : houses().complementos)
                for (const relatorio::CelulaExcel& c : caixa.celulas)
                    if (!k.chaveLista.isEmpty() && k.campos.contains(c.campo) && !lidas.contains(k.chaveLista))
                        lidas << k.chaveLista;
            lidas.sort();
            QStringList colunas = so.ColunasLidas;
            colunas.sort();
            EXPECT_EQ(colunas, lidas);
            EXPECT_LE(sozinha.activeSheet().lastRow(), 4 + 706);
            EXPECT_TRUE(celulas(sozinha.activeSheet(), 2, largura) == celulas(s, coluna, largura));
            coluna += largura;
        }
        pesq().close();
    }
}

// Rows tied in every order come in one total order, in the list and in its
// export alike, whatever order the engine reads them in: 450 houses equal in
// every order's value (one origin, destination, client, seller and customer)
// whose keys run against their dates, so the period's date index gives them
// in reverse key order; listed for a month (sorted) and for a year (whose
// first page walks an order's index or sorts the keys alone), past the first
// page. An order by a joined table's column brings them by that table's row
// (two masters of one origin, two destinations of one port, each key against
// the houses' keys), then by the house's key; the others by the house's key.
TEST_F(HousePeriodoExcelTest, RowsTiedInTheOrderComeByKeyInTheListAndItsExport)
{
    conn().exec(u"INSERT INTO S_TruckMaster (Mat_Codigo, Mat_TipoParam, Mat_OriPortoCod, Mat_OriPortoNome) "
                u"VALUES (20, 'truck', 2, 'ITAJAI')"_s);
    conn().exec(u"INSERT INTO S_TruckDestino (Det_Codigo, Det_CodMaster, Det_PortoDesCod, Det_PortoDesNome) "
                u"VALUES (30, 20, 9, 'ARICA')"_s);
    // Every third house on master 20 (master 2 otherwise), every other one
    // at destination 30 (destination 3 otherwise).
    conn().exec(u"WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 449) "
                u"INSERT INTO S_Servico (Sv_Codigo, Sv_Referencia, Sv_TipoParam, Sv_CodMaster, Sv_CodDestino, "
                u"Sv_Data, Sv_ClienteFanta, Sv_VendNome, Sv_CustNome) "
                u"SELECT 1000 + i, 'T' || (1000 + i), 'truck', CASE WHEN i % 3 = 0 THEN 20 ELSE 2 END, "
                u"CASE WHEN i % 2 = 0 THEN 30 ELSE 3 END, :d, 'EMPATE', 'VEND', 'CUST' FROM n"_s,
                {{u"d"_s, QDate(2025, 5, 10)}});
    // The later the key, the earlier the date.
    conn().exec(u"UPDATE S_Servico SET Sv_Data = :d WHERE Sv_Codigo >= 1000 AND Sv_Codigo < 1225"_s,
                {{u"d"_s, QDate(2025, 5, 30)}});
    // The joined row each order brings the tied houses by (none: the key alone).
    const QString porLinha[] = {u"Sv_CodMaster"_s, u"Sv_CodDestino"_s, {}, {}, {}};
    ASSERT_EQ(houses().ordens.size(), std::size(porLinha));
    for (const QDate& ate : {QDate(2025, 5, 31), QDate(2025, 12, 31)})
        for (int ordem = 0; ordem < int(houses().ordens.size()); ++ordem) {
            SCOPED_TRACE(ordem);
            SCOPED_TRACE(ate.toString(Qt::ISODate).toStdString());
            Escolha e = maio();
            e.de = ate.month() == 5 ? QDate(2025, 5, 1) : QDate(2025, 1, 1);
            e.ate = ate;
            e.ordem = ordem;
            relatorio::MontaPesquisa(houses(), e, pesq());
            pesq().open();
            QStringList lista;
            // The tied houses as listed: (joined row, key).
            QList<std::pair<int, int>> empatadas;
            for (pesq().first(); !pesq().eof(); pesq().next()) {
                lista << pesq().fieldByName(u"Sv_Referencia"_s).asString();
                if (const int k = pesq().fieldByName(u"Sv_Codigo"_s).asInteger(); k >= 1000)
                    empatadas << std::pair{porLinha[ordem].isEmpty() ? 0
                                                                     : pesq().fieldByName(porLinha[ordem]).asInteger(),
                                           k};
            }
            ASSERT_EQ(empatadas.size(), 450);
            QList<std::pair<int, int>> total = empatadas;
            std::sort(total.begin(), total.end());
            EXPECT_EQ(empatadas, total) << "tied rows in the list by joined row and key";
            if (!porLinha[ordem].isEmpty())
                EXPECT_EQ(empatadas.front().first, ordem == 0 ? 2 : 3) << "the joined row of the lower key first";

            EXPECT_EQ(referenciasExportadas(), lista) << "the export in the list's order";
            pesq().close();
        }
}

// A cell that reads a field it does not name fails the export instead of
// writing an empty cell, as does a cell naming a field no statement gives;
// a field the cell declares it reads is read.
TEST_F(HousePeriodoExcelTest, ACellReadingWhatItDoesNotNameFailsTheExport)
{
    conn().exec(u"UPDATE S_Servico SET Sv_Descricao = 'CAIXAS' WHERE Sv_Codigo = 1"_s);
    const auto descricao = [](const QString& campo, const QStringList& le) {
        relatorio::Descricao d = houses();
        relatorio::CelulaExcel cel{relatorio::Celula::Simples, campo, 0,
                                   [](const relatorio::LinhaExcel& l) { return l.texto(u"Sv_Descricao"_s); }};
        cel.le = le;
        d.excel = {{u"CB_Descricao"_s, u"Descrição"_s, {{}}, {cel}}};
        return d;
    };
    const struct {
        const char* caso;
        relatorio::Descricao d;
        bool falha;
    } casos[] = {
        {"reads a field it does not name", descricao(u"Sv_Referencia"_s, {}), true},
        {"names a field no statement gives", descricao(u"Sv_Nenhum"_s, {u"Sv_Descricao"_s}), true},
        {"declares the field it reads", descricao(u"Sv_Referencia"_s, {u"Sv_Descricao"_s}), false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Escolha e = maio();
        e.ordem = 2;
        relatorio::MontaPesquisa(c.d, e, pesq());
        pesq().open();
        relatorio::TF_RelatorioExcel x(c.d, "F_DescricaoExcel");
        x.FormShow();
        x.Caixa(u"CB_Descricao"_s)->setChecked(true);
        excel::Workbook book;
        if (c.falha) {
            EXPECT_THROW(x.MontaPlanilha(book.activeSheet()), std::logic_error);
        } else {
            x.MontaPlanilha(book.activeSheet());
            // H1 is the first client.
            EXPECT_EQ(book.activeSheet().value(5, 2).toString(), u"CAIXAS"_s);
            EXPECT_TRUE(book.activeSheet().value(6, 2).toString().isEmpty());
        }
        pesq().close();
    }
}

// The external sheet: logo, company lines, yellow bordered titles on row 9,
// bordered rows, B and C at least 14 wide, the signature block.
TEST_F(HousePeriodoExcelTest, ExternalSheet)
{
    TF_Constantes& k = ts.session().constantes();
    k.EAssinatura = u"Maria Silva"_s;
    k.EDepartamento = u"Operações"_s;
    k.EEmail = u"maria@example.com"_s;
    const QString arquivo = exporta(
        [](TF_HousePeriodoExcel& x) {
            x.CB_NrVol->setChecked(true);
            x.CB_Cliente->setChecked(true);
        },
        true);
    const QJsonObject look = testsupport::workbookLook(arquivo);
    const QJsonObject cel = look.value(u"cells"_s).toObject();
    const auto c = [&](const QString& a) { return cel.value(a).toObject(); };
    EXPECT_TRUE(c(u"D2"_s).value(u"bold"_s).toBool());
    EXPECT_FALSE(c(u"D2"_s).value(u"value"_s).toString().isEmpty());
    EXPECT_EQ(c(u"B7"_s).value(u"colour"_s).toString().toUpper(), u"0000FF"_s);
    EXPECT_EQ(c(u"B9"_s).value(u"fill"_s).toString().toUpper(), u"FFFF00"_s);
    EXPECT_EQ(c(u"B9"_s).value(u"value"_s).toString(), u"Cliente"_s);
    EXPECT_EQ(c(u"C9"_s).value(u"value"_s).toString(), u"Nr Volume"_s);
    EXPECT_EQ(c(u"B9"_s).value(u"borders"_s).toString().size(), 4);
    EXPECT_EQ(c(u"C10"_s).value(u"borders"_s).toString().size(), 4);
    EXPECT_TRUE(c(u"A9"_s).value(u"value"_s).isNull());
    const QJsonObject larguras = look.value(u"widths"_s).toObject();
    EXPECT_GE(larguras.value(u"B"_s).toDouble(), 14);
    EXPECT_GE(larguras.value(u"C"_s).toDouble(), 14);
    EXPECT_FALSE(look.value(u"grid"_s).toBool());
    EXPECT_TRUE(look.value(u"landscape"_s).toBool());
    // Six houses on rows 10 to 15; the signature two rows below.
    EXPECT_EQ(c(u"B18"_s).value(u"value"_s).toString(), u"Atenciosamente, "_s);
    EXPECT_EQ(c(u"B20"_s).value(u"value"_s).toString(), u"Maria Silva"_s);
    EXPECT_EQ(c(u"B21"_s).value(u"value"_s).toString(), u"Operações"_s);
    EXPECT_EQ(c(u"B22"_s).value(u"value"_s).toString(), u"maria@example.com"_s);
}

// A list of more rows than a sheet holds, its headings (and the external
// sheet's signature) included, is refused in words before anything is
// written: the count and the limit, in the user's language. A list that
// just fits is written.
TEST_F(HousePeriodoExcelTest, AListLongerThanASheetHoldsIsRefusedBeforeAnythingIsWritten)
{
    testsupport::LimiteDePlanilha planilha(ts.folder());
    // Six houses: the internal head takes four rows; the external, nine,
    // and its signature eight below the rows.
    const struct {
        bool externa;
        int limite;
        const char* texto; // nullptr: written
    } casos[] = {
        {false, 9, "A lista tem 6 linhas; uma planilha comporta 9, títulos incluídos. Nada foi exportado."},
        {false, 10, nullptr},
        {true, 22, "A lista tem 6 linhas; uma planilha comporta 22, títulos incluídos. Nada foi exportado."},
        {true, 23, nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.limite);
        planilha.limita(c.limite);
        ts.messages().clear();
        const QString arquivo = exporta([](TF_HousePeriodoExcel& x) { x.CB_RefHouse->setChecked(true); }, c.externa);
        if (!c.texto) {
            EXPECT_FALSE(arquivo.isEmpty());
            EXPECT_TRUE(mensagens().isEmpty());
            continue;
        }
        EXPECT_TRUE(arquivo.isEmpty());
        EXPECT_EQ(mensagens(), QStringList{QString::fromUtf8(c.texto)});
        EXPECT_TRUE(planilha.nadaGravado());
    }
    // In the user's language; past a thousand, the numbers are grouped.
    ts.session().constantes().EdTraducao = u"2"_s;
    AplicaIdioma();
    excel::setSheetRows(1009);
    ts.messages().clear();
    Escolha e = maio();
    relatorio::MontaPesquisa(houses(), e, pesq());
    pesq().open();
    TF_HousePeriodoExcel x;
    x.FormShow();
    x.Label2->setText(u"1006"_s);
    x.CB_RefHouse->setChecked(true);
    x.SB_ExcelClick();
    EXPECT_EQ(mensagens(),
              QStringList{u"The list has 1.006 rows; a sheet holds 1.009, headings included. Nothing was exported."_s});
    EXPECT_TRUE(x.ArquivoExcel.isEmpty());
    ts.session().constantes().EdTraducao = u"1"_s;
    AplicaIdioma();
}

// An export that cannot be written says why and where, in the user's
// language: a file where the export folder should be, a folder that cannot
// be written to, a disk without free space (the file cannot grow). Nothing
// is left in the folder.
TEST_F(HousePeriodoExcelTest, AnExportThatCannotBeWrittenSaysWhyAndWhere)
{
    const QString pasta = ts.folder() + u"/exportadas"_s;
    ts.session().settings().setValue(u"paths/export"_s, pasta);
    struct Volta {
        ~Volta() { sys::setDiskSpaceReader(nullptr); }
    } volta;
    enum Falha { ArquivoNoLugar, SoLeitura, DiscoCheio };
    const struct {
        Falha falha;
        const char* motivo;
    } casos[] = {
        {ArquivoNoLugar, "Um arquivo ocupa o nome da pasta."},
        {SoLeitura, "A pasta não permite gravar."},
        {DiscoCheio, "Não há espaço livre no disco."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.motivo);
        QFile::remove(pasta);
        QDir(pasta).removeRecursively();
        if (c.falha == ArquivoNoLugar) {
            QFile ocupa(pasta);
            ASSERT_TRUE(ocupa.open(QIODevice::WriteOnly));
            ocupa.close();
        } else {
            ASSERT_TRUE(QDir().mkpath(pasta));
        }
        if (c.falha == SoLeitura)
            QFile::setPermissions(pasta, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        if (c.falha == DiscoCheio)
            sys::setDiskSpaceReader([](const QString&) { return sys::DiskSpace{qint64(1) << 40, 4096, 0}; });
        ts.messages().clear();
        QString arquivo;
        {
            testsupport::OwnerPermissionsOnly comoDono;
            // The disk is full: no file grows past a few bytes.
            rlimit antes{};
            getrlimit(RLIMIT_FSIZE, &antes);
            const auto sinal = std::signal(SIGXFSZ, SIG_IGN);
            if (c.falha == DiscoCheio) {
                rlimit cheio = antes;
                cheio.rlim_cur = 2048;
                setrlimit(RLIMIT_FSIZE, &cheio);
            }
            arquivo = exporta([](TF_HousePeriodoExcel& x) { x.CB_RefHouse->setChecked(true); });
            setrlimit(RLIMIT_FSIZE, &antes);
            std::signal(SIGXFSZ, sinal);
        }
        QFile::setPermissions(pasta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        sys::setDiskSpaceReader(nullptr);
        EXPECT_TRUE(arquivo.isEmpty());
        EXPECT_EQ(mensagens(), QStringList{u"Erro ao gerar EXCEL\r"_s + QString::fromUtf8(c.motivo) + u"\r"_s
                                                     + QDir::toNativeSeparators(pasta)});
        if (c.falha != ArquivoNoLugar)
            EXPECT_TRUE(QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    }
}

// Houses whose master or destination key names no row come last by origin
// and by destination, after every house with the joined row (those with no
// key at all stay first, as empty values), and the list on screen, its count
// and its workbook hold the rows of the list's own statement in its order,
// on both engines, with a first page shorter than a page and with a longer
// one.
TEST_F(HousePeriodoExcelTest, HousesWhoseKeyNamesNoRowAreListedAndExported)
{
    // Three houses name a master that is not there, three a destination.
    conn().exec(u"UPDATE S_Servico SET Sv_CodMaster = 9001 WHERE Sv_Codigo = 1"_s);
    conn().exec(u"UPDATE S_Servico SET Sv_CodDestino = 8001 WHERE Sv_Codigo IN (2, 3)"_s);
    const auto pendentes = [&](int de) {
        conn().exec(u"UPDATE S_Servico SET Sv_CodMaster = 9000 + Sv_Codigo WHERE Sv_Codigo IN (:a, :b)"_s,
                    {{u"a"_s, de + 50}, {u"b"_s, de + 160}});
        conn().exec(u"UPDATE S_Servico SET Sv_CodDestino = 8000 + Sv_Codigo WHERE Sv_Codigo IN (:a, :b)"_s,
                    {{u"a"_s, de + 70}, {u"b"_s, de + 190}});
    };
    // Each order's houses of a key naming no row, in the list's order.
    QStringList soltas[] = {{u"H1"_s}, {u"H2"_s, u"H3"_s}};
    const auto confere = [&](int total) {
        for (const int ordem : {0, 1}) {
            SCOPED_TRACE(ordem);
            Escolha e = maio();
            e.de = QDate(2025, 1, 1);
            e.ate = QDate(2025, 12, 31);
            e.ordem = ordem;
            // The list's own statement alone gives its order.
            relatorio::MontaPesquisa(houses(), e, pesq());
            ASSERT_FALSE(pesq().firstRows().isEmpty());
            pesq().setFirstRows({});
            QStringList esperadas = linhasNaOrdem();
            ASSERT_EQ(esperadas.size(), total);
            EXPECT_EQ(esperadas.mid(total - soltas[ordem].size()), soltas[ordem]) << "last";
            EXPECT_EQ(esperadas.first(), ordem == 0 ? u"H5"_s : u"H4"_s) << "no key first";

            relatorio::MontaPesquisa(houses(), e, pesq());
            pesq().open();
            EXPECT_EQ(db::countRows(pesq()), total);
            EXPECT_EQ(linhasNaOrdem(), esperadas) << "the list on screen";
            EXPECT_EQ(referenciasExportadas(), esperadas) << "the workbook";
            pesq().close();
        }
    };
    confere(6);
    {
        db::Transaction t(conn());
        for (int i = 0; i < 300; ++i)
            conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_Referencia, Sv_TipoParam, Sv_CodMaster, Sv_CodDestino, "
                        u"Sv_Data) VALUES (:c, :r, 'truck', :m, :d, :dt)"_s,
                        {{u"c"_s, 100 + i},
                         {u"r"_s, u"X%1"_s.arg(100 + i)},
                         {u"m"_s, i % 4 + 1},
                         {u"d"_s, i % 3 + 1},
                         {u"dt"_s, QDate(2025, 1, 1).addDays(i)}});
        t.commit();
    }
    pendentes(100);
    soltas[0] << u"X150"_s << u"X260"_s;
    soltas[1] << u"X170"_s << u"X290"_s;
    confere(306);
}

} // namespace
