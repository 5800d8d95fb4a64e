// The air and sea import house lists of the sibling programs on the period
// report frame, on both engines: the searches each choice makes (a table of
// cases), the integration filter with a process whose code is empty, the
// filter screens, the lists, right 21 and the workbooks read back.
#include "support/ModuleTest.h"
#include "support/Python.h"
#include "SessaoRelatorio.h"

#include "data/U_DM_Relat.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/excel/Workbook.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Screens.h"
#include "reports/U_Air_HouRelat.h"
#include "reports/U_Sea_HouRelat.h"
#include "session/Session.h"
#include "session/U_Constantes.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using relatorio::Escolha;

namespace {

enum Integra { EmAberto = 0, Transferido = 1, Ambos = 2 };
enum OpAir { AirPeriodo = 0, AirCliente = 1, AirOrigem = 5, AirAgOrigem = 7, AirAgDestino = 8 };
enum OpSea { SeaPeriodo = 0, SeaFinal = 6, SeaTerminal = 7, SeaRefMaster = 8, SeaNrHouse = 10 };

class HouIrmaTest : public testsupport::ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        testsupport::preparaSessaoRelatorio(ts);
        conn().exec(u"INSERT INTO Cliente (Cl_Codigo, Cl_Fanta) VALUES (1, 'ACME'), (2, 'BETA')"_s);
        conn().exec(u"INSERT INTO Cidade (Ci_Codigo, Ci_Nome) VALUES (100, 'MANAUS')"_s);
        conn().exec(u"INSERT INTO Regiao (Re_Codigo, Re_Nome) VALUES (1, 'AMERICA')"_s);
        conn().exec(u"INSERT INTO A_Aeroporto (Ae_Codigo, Ae_Fanta, Ae_Sigla, Ae_RegiaoCod) "
                    u"VALUES (1, 'GUARULHOS', 'GRU', 1), (2, 'MIAMI', 'MIA', 1)"_s);
        conn().exec(u"INSERT INTO Agente (Ag_Codigo, Ag_Fanta) VALUES (5, 'AG ORIGEM'), (6, 'AG DESTINO')"_s);
        // Master 1 arrived in May with its houses, 2 in May without any, 3 is
        // an export of May, 4 arrived in April.
        const struct {
            int codigo;
            const char* tipo;
            QDate chegada;
        } masters[] = {{1, "IMP", QDate(2025, 5, 10)},
                       {2, "IMP", QDate(2025, 5, 12)},
                       {3, "EXP", QDate(2025, 5, 15)},
                       {4, "IMP", QDate(2025, 4, 10)}};
        for (const auto& m : masters)
            conn().exec(u"INSERT INTO A_Master (Ma_Codigo, Ma_TipoExIm, Ma_ChegDestDt, Ma_DtEmissaoAWB, Ma_Mawb, "
                        u"Ma_AeroOri, Ma_AeroDes, Ma_AgEmissor, Ma_AgExterior) "
                        u"VALUES (:c, :t, :d, :e, :m, 2, 1, 5, 6)"_s,
                        {{u"c"_s, m.codigo}, {u"t"_s, QString::fromLatin1(m.tipo)}, {u"d"_s, m.chegada},
                         {u"e"_s, QDate(2025, 5, 1)}, {u"m"_s, u"MAWB%1"_s.arg(m.codigo)}});
        // AH12 has no final destination; AH13 was taken into a process.
        const struct {
            int codigo, master, destino, cliente;
        } casas[] = {{11, 1, 100, 1}, {12, 1, 0, 1}, {13, 1, 100, 2}, {14, 3, 100, 1}, {15, 4, 100, 1}, {16, 1, 100, 2}};
        for (const auto& h : casas)
            conn().exec(u"INSERT INTO A_House (Ho_Codigo, Ho_CodMaster, Ho_FinalDest, Ho_Cliente, Ho_Shipper, Ho_Cnee, "
                        u"Ho_Notify, Ho_Referencia, Ho_Hawb) VALUES (:c, :m, :f, :cl, 2, 1, 2, :r, :h)"_s,
                        {{u"c"_s, h.codigo}, {u"m"_s, h.master}, {u"f"_s, h.destino}, {u"cl"_s, h.cliente},
                         {u"r"_s, u"AH%1"_s.arg(h.codigo)}, {u"h"_s, u"HAWB%1"_s.arg(h.codigo)}});

        // The sea masters: 1 operated in May, 2 in January 2024, 3 never.
        conn().exec(u"INSERT INTO ConsoImp (Ci_Codigo, Ci_Num, Ci_Operacao, Ci_Terminal) VALUES "
                    u"(1, '12345', :a, 7), (2, '99123', :b, 8), (3, '12399', NULL, 7)"_s,
                    {{u"a"_s, QDate(2025, 5, 5)}, {u"b"_s, QDate(2024, 1, 10)}});
        // SH22 has no final destination, house 25 no number, SH26 was taken.
        const struct {
            int codigo, master, destino;
            const char* hbl;
        } chegadas[] = {{21, 1, 50, "SH21"}, {22, 1, 0, "SH22"},  {23, 2, 51, "SH23"},
                        {24, 3, 50, "SH24"}, {25, 1, 50, nullptr}, {26, 1, 51, "SH26"}};
        for (const auto& c : chegadas)
            conn().exec(u"INSERT INTO Chegada (Ch_Codigo, Ch_Conso, Ch_CodFinalDes, Ch_HBL, Ch_NomeAgen, Ch_TipoCarga, "
                        u"Ch_NomeFinalDes) VALUES (:c, :m, :f, :h, 'AGENTE SEA', 'FCL', 'MANAUS')"_s,
                        {{u"c"_s, c.codigo}, {u"m"_s, c.master}, {u"f"_s, c.destino},
                         {u"h"_s, c.hbl ? QVariant(QString::fromLatin1(c.hbl)) : QVariant()}});

        // Processes made from sibling houses: air house 13, sea house 26; a
        // sea process on code 16 and an air one on 21 change nothing for the
        // other modal; a process without a code changes nothing at all.
        const struct {
            int codigo;
            QVariant integra;
            const char* modal;
        } processos[] = {{1, 13, "AIR"}, {2, 26, "SEA"}, {3, 16, "SEA"}, {4, 21, "AIR"}, {5, QVariant(), "AIR"},
                         {6, QVariant(), "SEA"}};
        for (const auto& p : processos)
            conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_TipoParam, Sv_IntegraCod, Sv_IntegraModal) "
                        u"VALUES (:c, 'serv', :i, :m)"_s,
                        {{u"c"_s, p.codigo}, {u"i"_s, p.integra}, {u"m"_s, QString::fromLatin1(p.modal)}});
    }
    void TearDown() override
    {
        session().relat().qyAir.close();
        session().relat().qySea.close();
        ModuleTest::TearDown();
    }
    static Escolha maio(int opcao = 0, int integra = EmAberto)
    {
        Escolha e;
        e.de = QDate(2025, 5, 1);
        e.ate = QDate(2025, 5, 31);
        e.opcao = opcao;
        e.grupos = {integra};
        return e;
    }
    static QStringList linhas(db::Query& q, const char* campo)
    {
        QStringList r;
        for (q.first(); !q.eof(); q.next())
            r << q.fieldByName(QLatin1String(campo)).asString();
        return r;
    }
    // The values of `campo` that `monta` lists for `e`.
    static QStringList lista(db::Query& q, void (*monta)(const Escolha&, db::Query&), const Escolha& e,
                             const char* campo)
    {
        monta(e, q);
        q.open();
        QStringList r = linhas(q, campo);
        q.close();
        return r;
    }
    QStringList air(const Escolha& e)
    {
        return lista(session().relat().qyAir, relatorio::MontaPesquisaAir, e, "Ho_Referencia");
    }
    QStringList sea(const Escolha& e)
    {
        QStringList r = lista(session().relat().qySea, relatorio::MontaPesquisaSea, e, "Ch_Codigo");
        r.sort();
        return r;
    }
    // Runs the filter's search; `lista` acts on the list when it shows.
    template <class Lista>
    int pesquisa(relatorio::TF_RelatorioPre& f, const std::function<void(Lista&)>& lista)
    {
        int listas = 0;
        ts.screens().add([&](QWidget& w) {
            ++listas;
            QCoreApplication::processEvents();
            lista(dynamic_cast<Lista&>(w));
            return 0;
        });
        f.SB_IniciarClick();
        return listas;
    }
    static void periodoMaio(relatorio::TF_RelatorioPre& f)
    {
        f.DateEdit1->setDateText(u"01/05/2025"_s);
        f.DateEdit2->setDateText(u"31/05/2025"_s);
    }
};

// Imports of the period with a final destination, by search item and
// integration: a master without houses, a house without final destination,
// an export and an arrival of April are never listed; "Em Aberto" leaves out
// only the house an air process was made from, whatever the process without
// a code or the sea process on the same number.
TEST_F(HouIrmaTest, AirSearchesByItemAndIntegration)
{
    const struct {
        int opcao, codigo, integra;
        QStringList refs;
    } casos[] = {
        {AirPeriodo, 0, EmAberto, {u"AH11"_s, u"AH16"_s}},
        {AirPeriodo, 0, Transferido, {u"AH13"_s}},
        {AirPeriodo, 0, Ambos, {u"AH11"_s, u"AH13"_s, u"AH16"_s}},
        {AirCliente, 2, Ambos, {u"AH13"_s, u"AH16"_s}},
        {AirCliente, 2, EmAberto, {u"AH16"_s}},
        {AirOrigem, 2, EmAberto, {u"AH11"_s, u"AH16"_s}},
        {AirOrigem, 1, EmAberto, {}},
        {AirAgOrigem, 5, Ambos, {u"AH11"_s, u"AH13"_s, u"AH16"_s}},
        {AirAgDestino, 5, Ambos, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.opcao << "/" << c.codigo << "/" << c.integra);
        Escolha e = maio(c.opcao, c.integra);
        e.codigo = c.codigo;
        EXPECT_EQ(air(e), c.refs);
    }
    // Ordered by the H-AWB and by the client's name.
    Escolha e = maio(AirPeriodo, Ambos);
    e.ordem = 1;
    EXPECT_EQ(air(e), (QStringList{u"AH11"_s, u"AH13"_s, u"AH16"_s}));
    e.ordem = 3;
    EXPECT_EQ(air(e).first(), u"AH11"_s);
    // The values are bound: nothing of the choice is in the statement.
    const QString sql = session().relat().qyAir.SQL.join(u'\n');
    EXPECT_FALSE(sql.contains(u"'IMP'"_s));
    EXPECT_FALSE(sql.contains(u"'AIR'"_s));
    EXPECT_FALSE(sql.contains(u"NOT IN"_s));
}

// A process whose code is empty leaves "Em Aberto" as it was, on its own too.
TEST_F(HouIrmaTest, ProcessWithoutCodeChangesNothing)
{
    conn().exec(u"DELETE FROM S_Servico WHERE SV_IntegraCod IS NOT NULL"_s);
    EXPECT_EQ(air(maio()), (QStringList{u"AH11"_s, u"AH13"_s, u"AH16"_s}));
    EXPECT_EQ(air(maio(AirPeriodo, Transferido)), QStringList{});
    EXPECT_EQ(sea(maio()), (QStringList{u"21"_s, u"25"_s, u"26"_s}));
}

// The sea list: the period on the master's operation, the typed items over
// the whole history ("%" a wildcard), the final destination above zero, the
// terminal and the integration with "SEA".
TEST_F(HouIrmaTest, SeaSearchesByItemAndIntegration)
{
    const struct {
        int opcao, codigo;
        const char* texto;
        int integra;
        QStringList codigos;
    } casos[] = {
        {SeaPeriodo, 0, "", EmAberto, {u"21"_s, u"25"_s}},
        {SeaPeriodo, 0, "", Transferido, {u"26"_s}},
        {SeaPeriodo, 0, "", Ambos, {u"21"_s, u"25"_s, u"26"_s}},
        // Every house with a number, a final destination and an operated master.
        {SeaNrHouse, 0, "", Ambos, {u"21"_s, u"23"_s, u"26"_s}},
        {SeaNrHouse, 0, "", EmAberto, {u"21"_s, u"23"_s}},
        {SeaNrHouse, 0, "SH2", EmAberto, {u"21"_s, u"23"_s}},
        {SeaRefMaster, 0, "123", Ambos, {u"21"_s, u"25"_s, u"26"_s}},
        {SeaRefMaster, 0, "%123", Ambos, {u"21"_s, u"23"_s, u"25"_s, u"26"_s}},
        {SeaRefMaster, 0, "99", EmAberto, {u"23"_s}},
        {SeaFinal, 51, "", Ambos, {u"26"_s}},
        {SeaFinal, 0, "", Ambos, {}},
        {SeaTerminal, 7, "", Ambos, {u"21"_s, u"25"_s, u"26"_s}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.opcao << "/" << c.codigo << "/" << c.texto << "/" << c.integra);
        Escolha e = maio(c.opcao, c.integra);
        e.codigo = c.codigo;
        e.texto = QString::fromLatin1(c.texto);
        EXPECT_EQ(sea(e), c.codigos);
    }
}

// Both lists' workbooks stream, each row leaving for the file once written,
// and the streamed workbook is the whole save cell for cell (the head's
// colours, the text format, the fitted widths).
TEST_F(HouIrmaTest, StreamedWorkbookIsTheWholeSaveCellForCell)
{
    TF_Air_HouRelat air;
    TF_Sea_HouRelat sea;
    const struct {
        const char* nome;
        db::Query& q;
        void (*monta)(const Escolha&, db::Query&);
        const TF_HouIrmaLista& lista;
    } listas[] = {
        {"air", session().relat().qyAir, relatorio::MontaPesquisaAir, air},
        {"sea", session().relat().qySea, relatorio::MontaPesquisaSea, sea},
    };
    const QStringList titulos{u"House"_s, u"Agente"_s, u"Origem"_s};
    QTemporaryDir pasta;
    for (const auto& l : listas) {
        SCOPED_TRACE(l.nome);
        l.monta(maio(0, Ambos), l.q);
        l.q.open();
        const auto escreve = [&](excel::Workbook& book) {
            relatorio::PlanilhaListaIrma(book.activeSheet(), l.q, u"Lista"_s, titulos, l.lista.CamposPlanilha(),
                                         nullptr, l.lista.SelecaoPlanilha());
        };
        const QString inteira = pasta.filePath(QLatin1String(l.nome) + u".xlsx"_s);
        {
            excel::Workbook book;
            escreve(book);
            book.save(inteira);
        }
        excel::Workbook book;
        book.stream(ts.session().settings());
        escreve(book);
        EXPECT_EQ(book.activeSheet().released(), 6); // titles on row 3, three houses
        const QString fluxo = book.saveAndOpen(ts.session().settings(), QLatin1String(l.nome));
        const QStringList linhas = testsupport::workbookLines(inteira);
        EXPECT_TRUE(linhas.contains(u"maxrow=6"_s)) << linhas.join(u'\n').toStdString();
        EXPECT_EQ(testsupport::workbookLines(fluxo), linhas);
        l.q.close();
    }
}

// Houses tied in the list's order, written out of their keys' order: three
// air houses sharing a reference, an H-AWB, a date and a client, and sea
// houses without a number or sharing one. For every order the list on
// screen, its count and its workbook hold the same houses in one order,
// their keys ending it, on either engine.
TEST_F(HouIrmaTest, TiedHousesComeInOneOrderInTheListItsCountAndItsWorkbook)
{
    conn().exec(u"INSERT INTO Cliente (Cl_Codigo, Cl_Fanta) VALUES (31, 'S31'), (32, 'S32'), (33, 'S33')"_s);
    for (const int codigo : {32, 33, 31})
        conn().exec(u"INSERT INTO A_House (Ho_Codigo, Ho_CodMaster, Ho_FinalDest, Ho_Cliente, Ho_Shipper, Ho_Cnee, "
                    u"Ho_Notify, Ho_Referencia, Ho_Hawb, Ho_DtInicial) "
                    u"VALUES (:c, 1, 100, 1, :c, 1, 2, 'AIR-01069', 'HAWB356', :d)"_s,
                    {{u"c"_s, codigo}, {u"d"_s, QDate(2025, 5, 2)}});
    for (const int codigo : {42, 43, 41})
        conn().exec(u"INSERT INTO Chegada (Ch_Codigo, Ch_Conso, Ch_CodFinalDes, Ch_HBL, Ch_NomeAgen, Ch_TipoCarga, "
                    u"Ch_NomeFinalDes, Ch_NomeShip) VALUES (:c, 1, 50, :h, 'AGENTE SEA', 'FCL', 'MANAUS', :s)"_s,
                    {{u"c"_s, codigo}, {u"h"_s, codigo == 43 ? QVariant() : QVariant(u"HBL-00008"_s)},
                     {u"s"_s, u"S%1"_s.arg(codigo)}});
    // Each house as the list and the workbook show it: its number and its
    // shipper.
    const QStringList air{u"AH11/BETA"_s, u"AH13/BETA"_s, u"AH16/BETA"_s,
                          u"AIR-01069/S31"_s, u"AIR-01069/S32"_s, u"AIR-01069/S33"_s};
    const QStringList airCliente{u"AH11/BETA"_s, u"AIR-01069/S31"_s, u"AIR-01069/S32"_s,
                                 u"AIR-01069/S33"_s, u"AH13/BETA"_s, u"AH16/BETA"_s};
    const QStringList sea{u"/"_s, u"/S43"_s, u"HBL-00008/S41"_s, u"HBL-00008/S42"_s, u"SH21/"_s, u"SH26/"_s};
    TF_Air_HouRelatPre fAir;
    TF_Sea_HouRelatPre fSea;
    const struct {
        const char* nome;
        TF_HouIrmaPre& f;
        db::Query& q;
        const char* campos[2];
        int colunas[2]; // the workbook's columns of `campos`
        std::vector<QStringList> porOrdem;
    } listas[] = {
        {"air", fAir, session().relat().qyAir, {"Ho_Referencia", "Shipper"}, {1, 9}, {air, air, air, airCliente}},
        {"sea", fSea, session().relat().qySea, {"Ch_HBL", "Ch_NomeShip"}, {1, 8}, {sea, sea, sea, sea, sea, sea, sea}},
    };
    for (const auto& l : listas) {
        l.f.FormShow();
        periodoMaio(l.f);
        l.f.RG_Integra->setItemIndex(Ambos);
        ASSERT_EQ(size_t(l.f.RG_Ordenar->count()), l.porOrdem.size()) << l.nome;
        for (size_t ordem = 0; ordem < l.porOrdem.size(); ++ordem) {
            SCOPED_TRACE(std::string(l.nome) + " " + std::to_string(ordem));
            l.f.RG_Ordenar->setItemIndex(int(ordem));
            QStringList naLista, naPlanilha;
            QString contadas;
            EXPECT_EQ(pesquisa<TF_HouIrmaLista>(l.f, [&](TF_HouIrmaLista& lista) {
                          contadas = lista.L_Qte->text();
                          for (l.q.first(); !l.q.eof(); l.q.next())
                              naLista << l.q.fieldByName(QLatin1String(l.campos[0])).asString() + u'/'
                                      + l.q.fieldByName(QLatin1String(l.campos[1])).asString();
                          lista.SB_ExcelClick();
                          ASSERT_FALSE(lista.ArquivoExcel.isEmpty());
                          const QJsonObject cel =
                              testsupport::workbookDump(lista.ArquivoExcel).value(u"cells"_s).toObject();
                          const auto v = [&](int linha, int coluna) {
                              return cel.value(excel::columnName(coluna) + QString::number(linha))
                                  .toObject()
                                  .value(u"value"_s)
                                  .toString();
                          };
                          // Rows 4 on, every one with its agent or master.
                          for (int linha = 4; !v(linha, 2).isEmpty() || !v(linha, 3).isEmpty(); ++linha)
                              naPlanilha << v(linha, l.colunas[0]) + u'/' + v(linha, l.colunas[1]);
                      }),
                      1);
            const QStringList& esperadas = l.porOrdem[ordem];
            EXPECT_EQ(naLista, esperadas);
            EXPECT_EQ(contadas, QString::number(esperadas.size()));
            EXPECT_EQ(naPlanilha, esperadas);
        }
    }
}

// The air filter: the captions, the lookup opened at once and cancelled,
// "Necessário Escolher Cliente"; a branch user sees every branch's houses;
// the list with its texts, its workbook and right 21; an empty search.
TEST_F(HouIrmaTest, AirScreensListAndWorkbook)
{
    ts.session().constantes().EFilialNome = u"SANTOS"_s;
    TF_Air_HouRelatPre f;
    f.FormShow();
    EXPECT_EQ(f.windowTitle(), u"Relatório de Houses - Importação"_s);
    EXPECT_EQ(f.L_FDes->text(), u"(Houses com Final Destination)"_s);
    EXPECT_EQ(f.RG_Integra->itemIndex(), EmAberto);
    int lookups = 0;
    ts.screens().add([&](QWidget& w) {
        ++lookups;
        EXPECT_EQ(w.windowTitle(), u"Cliente"_s);
        return 0;
    });
    f.RG_Pesquisa->setItemIndex(AirCliente);
    f.RG_OpcaoClick();
    EXPECT_EQ(lookups, 1);
    EXPECT_TRUE(f.EditNome->text().isEmpty());
    periodoMaio(f);
    ts.messages().clear();
    f.SB_IniciarClick();
    EXPECT_EQ(textos(), QStringList{u"Necessário Escolher Cliente"_s});

    f.RG_Pesquisa->setItemIndex(AirPeriodo);
    f.RG_OpcaoClick();
    EXPECT_EQ(f.EditNome->text(), u"PERÍODO"_s); // an upper-case edit
    EXPECT_EQ(pesquisa<TF_Air_HouRelat>(f, [&](TF_Air_HouRelat& l) {
                  EXPECT_EQ(linhas(session().relat().qyAir, "Ho_Referencia"), (QStringList{u"AH11"_s, u"AH16"_s}));
                  EXPECT_EQ(l.windowTitle(), u"Relatório de Houses - Importação"_s);
                  EXPECT_EQ(l.L_Qte->text(), u"2"_s);
                  EXPECT_EQ(l.L_Pp1->text(), u"Chegada Avião"_s);
                  EXPECT_EQ(l.L_Pp2->text(), u"Filtro: Período"_s);
                  EXPECT_EQ(l.L_De->text(), u"01/05/2025"_s);
                  l.SB_ExcelClick();
                  ASSERT_FALSE(l.ArquivoExcel.isEmpty());
                  EXPECT_TRUE(l.SB_Excel->isEnabled());
                  const QJsonObject cel = testsupport::workbookDump(l.ArquivoExcel).value(u"cells"_s).toObject();
                  const auto c = [&](const char* a) { return cel.value(QLatin1String(a)).toObject(); };
                  const auto v = [&](const char* a) { return c(a).value(u"value"_s).toString(); };
                  EXPECT_EQ(v("A1"), u"Relatório de Houses - Importação - TRUCK"_s);
                  EXPECT_EQ(c("A1").value(u"colour"_s).toString().toUpper(), u"FF0000"_s);
                  EXPECT_TRUE(c("A1").value(u"bold"_s).toBool());
                  const char* const titulos[] = {"House", "H-AWB", "Master", "Data", "Chegada Avião", "Origem",
                                                 "Destino", "Cliente", "Shipper", "Consignee", "Notify"};
                  const char* const colunas[] = {"A3", "B3", "C3", "D3", "E3", "F3", "G3", "H3", "I3", "J3", "K3"};
                  for (size_t i = 0; i < std::size(titulos); ++i) {
                      EXPECT_EQ(v(colunas[i]), QString::fromUtf8(titulos[i]));
                      EXPECT_EQ(c(colunas[i]).value(u"colour"_s).toString().toUpper(), u"0000FF"_s);
                  }
                  const QStringList linha4 = {u"AH11"_s, u"HAWB11"_s, u"MAWB1"_s, u"01/05/2025"_s, u"10/05/2025"_s,
                                              u"MIAMI"_s, u"GUARULHOS"_s, u"ACME"_s, u"BETA"_s, u"ACME"_s, u"BETA"_s};
                  const char* const celulas[] = {"A4", "B4", "C4", "D4", "E4", "F4", "G4", "H4", "I4", "J4", "K4"};
                  for (size_t i = 0; i < std::size(celulas); ++i) {
                      SCOPED_TRACE(celulas[i]);
                      EXPECT_EQ(v(celulas[i]), linha4.at(qsizetype(i)));
                      EXPECT_EQ(c(celulas[i]).value(u"format"_s).toString(), u"@"_s);
                  }
                  EXPECT_EQ(v("A5"), u"AH16"_s);
                  EXPECT_TRUE(cel.value(u"L4"_s).isUndefined());
                  EXPECT_TRUE(cel.value(u"A6"_s).isUndefined());
                  // Without right 21 nothing is written.
                  ts.grantRights({});
                  ts.messages().clear();
                  l.ArquivoExcel.clear();
                  l.SB_ExcelClick();
                  EXPECT_EQ(textos(), QStringList{u"Necessário autorização. (21)"_s});
                  EXPECT_TRUE(l.ArquivoExcel.isEmpty());
              }),
              1);
    // Nothing found: "Pesquisa em Branco." and no list.
    f.DateEdit1->setDateText(u"01/01/2025"_s);
    f.DateEdit2->setDateText(u"31/01/2025"_s);
    ts.messages().clear();
    f.SB_IniciarClick();
    EXPECT_EQ(textos(), QStringList{u"Pesquisa em Branco."_s});
    EXPECT_FALSE(session().relat().qyAir.active());
}

// The sea filter: "Nr. House" typed empty searches the whole history with
// the dates cleared and off; the list and its workbook's titles and dates.
TEST_F(HouIrmaTest, SeaScreensListAndWorkbook)
{
    TF_Sea_HouRelatPre f;
    f.FormShow();
    EXPECT_EQ(f.windowTitle(), u"Relatório de Houses - Importação"_s);
    periodoMaio(f);
    f.RG_Filtro->setItemIndex(SeaNrHouse);
    f.RG_OpcaoClick();
    EXPECT_FALSE(f.DateEdit1->isEnabled());
    EXPECT_TRUE(f.DateEdit1->dateText().isEmpty());
    EXPECT_FALSE(f.Edit1->isReadOnly());
    EXPECT_EQ(f.GB_Nome1->title(), u"Nr. House"_s);
    EXPECT_EQ(pesquisa<TF_Sea_HouRelat>(f, [&](TF_Sea_HouRelat& l) {
                  EXPECT_EQ(l.L_Qte->text(), u"2"_s);
                  EXPECT_EQ(l.L_Pp1->text(), u"Data de Operação"_s);
                  EXPECT_EQ(l.L_Pp2->text(), u"Filtro: Nr. House"_s);
                  EXPECT_TRUE(l.Label3->text().isEmpty());
                  l.SB_ExcelClick();
                  ASSERT_FALSE(l.ArquivoExcel.isEmpty());
                  const QJsonObject cel = testsupport::workbookDump(l.ArquivoExcel).value(u"cells"_s).toObject();
                  const auto v = [&](const char* a) {
                      return cel.value(QLatin1String(a)).toObject().value(u"value"_s).toString();
                  };
                  EXPECT_EQ(v("A1"), u"Relatório de Houses - Importação - TRUCK"_s);
                  EXPECT_EQ(v("A3"), u"House"_s);
                  EXPECT_EQ(v("E3"), u"Final Destination"_s);
                  EXPECT_EQ(v("G3"), u"Operação"_s);
                  EXPECT_EQ(v("K3"), u"Master"_s);
                  EXPECT_EQ(v("A4"), u"SH21"_s);
                  EXPECT_EQ(v("B4"), u"AGENTE SEA"_s);
                  EXPECT_EQ(v("F4"), u"FCL"_s);
                  EXPECT_EQ(v("G4"), u"05/05/2025"_s);
                  EXPECT_EQ(v("K4"), u"12345"_s);
                  EXPECT_EQ(v("G5"), u"10/01/2024"_s);
                  EXPECT_EQ(cel.value(u"G5"_s).toObject().value(u"format"_s).toString(), u"@"_s);
              }),
              1);
    // "Período" refuses an empty period, then lists May's open houses.
    f.RG_Filtro->setItemIndex(SeaPeriodo);
    f.RG_OpcaoClick();
    EXPECT_EQ(f.Edit1->text(), u"PERÍODO"_s);
    ts.messages().clear();
    f.SB_IniciarClick();
    EXPECT_EQ(textos(), QStringList{u"Data Inicial Inválida."_s});
    periodoMaio(f);
    EXPECT_EQ(pesquisa<TF_Sea_HouRelat>(
                  f, [&](TF_Sea_HouRelat& l) { EXPECT_EQ(l.Label3->text(), u"01/05/2025"_s); }),
              1);
    // A lookup item cancelled: "Necessário" and the item.
    ts.screens().add([&](QWidget& w) {
        EXPECT_EQ(w.windowTitle(), u"Final Dest."_s);
        return 0;
    });
    f.RG_Filtro->setItemIndex(SeaFinal);
    f.RG_OpcaoClick();
    ts.messages().clear();
    f.SB_IniciarClick();
    EXPECT_EQ(textos(), QStringList{u"Necessário Final Dest."_s});
}

} // namespace
