// The quotations per period on both engines: the search each choice writes
// (the number's start, the follow-up kinds, the status), the filter's
// follow-up box and headings, its refusals, the list (opening a quotation,
// right 21) and the workbook read back with openpyxl.
#include "support/ModuleTest.h"
#include "support/Python.h"
#include "support/StreamedExport.h"

#include "data/U_DM_Relat.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Sql.h"
#include "platform/i18n/Translator.h"
#include "platform/text/Rounding.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Screens.h"
#include "quotations/QuotationScreens.h"
#include "quotations/U_CotaTruck_Relat.h"
#include "quotations/U_CotaTruck_RelatExcel.h"
#include "quotations/U_CotaTruck_RelatPre.h"
#include "registrations/U_CliFollowUp.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "data/U_DM_Truck.h"

#include <QBrush>
#include <QCheckBox>
#include <QCoreApplication>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QToolButton>
#include <gtest/gtest.h>


using namespace Qt::StringLiterals;

namespace {

// The tests, the list and the export work on this one query, which belongs to the session. Its
// SQL, its open state and its current row are therefore shared: moving it in a test moves the
// list's current quotation, and a test that leaves it open or on another row changes what the next
// step sees.
db::Query& cotas()
{
    return session().relat().qyCota;
}

// The whole sheet of WorkbookEveryColumnCellByCell as
// testsupport::workbookLines gives it.
const QStringList kCelulasCota = uR"(A1|'TRUCK - Cotação Relatório'|General|bold|colour=FF0000
A2|'De:  Até: '|General|bold|colour=FF0000
A3|'Pesquisar: Todos - Situação: Todos'|General|bold|colour=FF0000
A5|'.'|General|bold|colour=0000FF
B5|'Cotação'|General|bold|colour=0000FF
C5|'Data'|General|bold|colour=0000FF
D5|'Hora'|General|bold|colour=0000FF
E5|'Status'|General|bold|colour=0000FF
F5|'Viagem'|General|bold|colour=0000FF
G5|'Carga'|General|bold|colour=0000FF
H5|'Cliente'|General|bold|colour=0000FF
I5|'Ref.'|General|bold|colour=0000FF
J5|'Transportadora'|General|bold|colour=0000FF
K5|'Origem - Local'|General|bold|colour=0000FF
L5|'Origem - Terminal'|General|bold|colour=0000FF
M5|'Destino - Local'|General|bold|colour=0000FF
N5|'Destino - Terminal'|General|bold|colour=0000FF
O5|'Vendedor Cotação'|General|bold|colour=0000FF
P5|'Sigla'|General|bold|colour=0000FF
Q5|'Vendedor (Cl Exp)'|General|bold|colour=0000FF
R5|'Vendedor (Cl Imp)'|General|bold|colour=0000FF
S5|'Customer'|General|bold|colour=0000FF
T5|'Ad Valorem %'|General|bold|colour=0000FF
U5|'Modal'|General|bold|colour=0000FF
V5|'Transferencia'|General|bold|colour=0000FF
W5|'FUP Nome 1'|General|bold|colour=0000FF
X5|'FUP Data 1'|General|bold|colour=0000FF
Y5|'FUP Nome 2'|General|bold|colour=0000FF
Z5|'FUP Data 2'|General|bold|colour=0000FF
AA5|'Validade'|General|bold|colour=0000FF
AB5|'Pedido'|General|bold|colour=0000FF
AC5|'Pedido'|General|bold|colour=0000FF
AD5|'Pedido'|General|bold|colour=0000FF
AE5|'(H) AD VALOREM'|General|bold|colour=0000FF|align=right
AF5|'$'|General|bold|colour=0000FF|align=center
AG5||General|bold|colour=0000FF
AH5|'(M) FRETE'|General|bold|colour=0000FF|align=right
AI5|'$'|General|bold|colour=0000FF|align=center
AJ5:FT5||General|bold|colour=0000FF
B6|'24/00005'|@
C6|'2025-05-03T00:00:00'|dd/mm/yyyy
D6||h:mm;@
E6|'Cancelado'|General
F6|'Interno / Nacional'|General
G6|'LCL'|@
H6|'MEIO'|@
I6||@
K6:N6||@
O6|'JOSE'|@
P6|'JO'|General
Q6|'EXPO'|@
R6|'IMPO'|@
V6||dd/mm/yyyy
W6||@
X6||dd/mm/yyyy
Y6||@
Z6|'2025-06-10T00:00:00'|dd/mm/yyyy
AA6||dd/mm/yyyy
AB6:AD6||@
B7|'25/00100'|@
C7|'2025-05-01T00:00:00'|dd/mm/yyyy
D7|'14:30:00'|h:mm;@
E7|'Cotação'|General
F7|'Importação'|General
G7|'FCL'|@
H7|'ZETA'|@
I7|'R-9'|@
J7|'TRANS'|General
K7|'SANTOS'|@
L7|'T1'|@
M7|'LIMA'|@
N7|'T2'|@
O7|'JOSE'|@
P7|'JO'|General
Q7|'EXPO'|@
R7|'IMPO'|@
S7|'ANA'|General
T7|1.25|General
U7|'S'|General
V7|'2025-05-20T00:00:00'|dd/mm/yyyy
W7|'BIA'|@
X7|'2025-06-01T00:00:00'|dd/mm/yyyy
Y7|'CAIO'|@
Z7|'2025-07-01T00:00:00'|dd/mm/yyyy
AA7|'2025-07-31T00:00:00'|dd/mm/yyyy
AB7|'DORA'|@
AC7|'OBS1'|@
AD7|'OBS2'|@
AE7|150|General
AF7|'EUR'|General
AG7|'CC'|General
AH7|80|General
AI7|'US$'|General
AJ7|'PP'|General
B8|'25/00101'|@
C8|'2025-05-02T00:00:00'|dd/mm/yyyy
D8||h:mm;@
E8|'Booking'|General
F8|'Exportação'|General
G8|'Granel'|@
H8|'ALFA'|@
I8||@
K8:N8||@
O8|'JOSE'|@
P8|'JO'|General
Q8|'EXPO'|@
R8|'IMPO'|@
V8||dd/mm/yyyy
W8||@
X8||dd/mm/yyyy
Y8||@
Z8:AA8||dd/mm/yyyy
AB8:AD8||@
B9|'25/00102'|@
C9|'2025-05-04T00:00:00'|dd/mm/yyyy
D9||h:mm;@
E9|'Booking'|General
F9|'Importação'|General
G9|'FCL'|@
H9|'BETA'|@
I9||@
K9:N9||@
O9|'JOSE'|@
P9|'JO'|General
Q9|'EXPO'|@
R9|'IMPO'|@
V9||dd/mm/yyyy
W9||@
X9|'2025-05-15T00:00:00'|dd/mm/yyyy
Y9||@
Z9:AA9||dd/mm/yyyy
AB9:AD9||@
widths A=2 AA=10.4258 AB=7.57031 AC=7.57031 AD=7.57031 AE=16.4258 AF=4.71094 AG=3.57031 AH=10.4258 AI=4.57031 AJ=3.28516 B=9 C=10.4258 D=8 E=9.71094 F=15.4258 G=6.71094 H=7.71094 I=5 J=15.2852 K=14.2852 L=17.4258 M=14.5703 N=17.8555 O=17.7109 P=5.85547 Q=17.4258 R=17.5703 S=10 T=13.8555 U=6.85547 V=13.7109 W=12.2852 X=11.2852 Y=12.2852 Z=11.2852
maxrow=9)"_s.split(u'\n');

// Screens are driven through handlers: a helper adds one with ts.screens().add and then makes the
// click that opens the screen, and the handler plays the user while that click is still running.
// The handler has to be added before the click. Checks placed inside a handler do not run when its
// screen does not open.
class CotaRelatTest : public testsupport::ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        // The clock stands on 10 June 2025, and the follow-up dates below are chosen around it: 15
        // May and 1 June are overdue, 10 June is today and 1 July is still to come. Moving the
        // clock changes the expected result of the overdue and today searches.
        ts.fixClock(QDateTime(QDate(2025, 6, 10), QTime(9, 0)));
        ts.grantRights({21});
        ts.session().settings().setValue(u"excel/open"_s, false);
        registraTelasCotacao();
        // The slots refer to these codes: currency 2 reads back as EUR and currency 1 as US$. Code
        // 0, used by charge 5, has no row here, so that slot has a side but no currency.
        conn().exec(u"INSERT INTO A_Moeda (Mo_Codigo, Mo_Sigla) VALUES (1, 'US$'), (2, 'EUR')"_s);
        // Ve_TipoComissao is what the workbook shows under "Sigla", so the JO expected next to
        // JOSE comes from this row and not from the quotation.
        conn().exec(u"INSERT INTO Vendedor (Ve_Codigo, Ve_Fantasia, Ve_TipoComissao) VALUES (5, 'JOSE', 'JO')"_s);
        // The four quotations carry client code 7 but their own Cot_ClienteNome. That is why EXPO
        // and IMPO stand in each line of the workbook while the client column reads ZETA, ALFA,
        // MEIO and BETA.
        conn().exec(u"INSERT INTO Cliente (Cl_Codigo, Cl_Fanta, Cl_VendExpoNome, Cl_VendImpoNome) "
                    u"VALUES (7, 'ZETA', 'EXPO', 'IMPO')"_s);
        // 1: one overdue and one future follow-up; 2: no follow-up; 3: a
        // follow-up today; 4: a follow-up in May.
        const struct {
            int codigo;
            const char* numero;
            const char* status;
            const char* tipo;
            const char* cliente;
            const char* carga;
            // An empty date is written as NULL further down, which gives the searches quotations
            // with both follow-ups, with one of the two, and with none.
            QDate fup1, fup2;
        } linhas[] = {
            {1, "25/00100", "Cota", "imp", "ZETA", "FCL", QDate(2025, 6, 1), QDate(2025, 7, 1)},
            {2, "25/00101", "Book", "exp", "ALFA", "Granel", {}, {}},
            {3, "24/00005", "Canc", "nac", "MEIO", "LCL", {}, QDate(2025, 6, 10)},
            {4, "25/00102", "Book", "imp", "BETA", "FCL", QDate(2025, 5, 15), {}},
        };
        // The inclusion day is the quotation's code: quotation 1 was included on 1 May 2025 and
        // quotation 4 on 4 May. The period searches and the date column of the workbook rely on
        // this.
        for (const auto& l : linhas)
            conn().exec(u"INSERT INTO S_CotaTruck (Cot_Codigo, Cot_Numero, Cot_Status, Cot_TipoExpImp, "
                        u"Cot_ClienteNome, Cot_ClienteCod, Cot_Carga, Cot_IncluData, Cot_FUPData1, Cot_FUPData2, "
                        u"Cot_VendCod, Cot_VendNome) VALUES (:c, :n, :s, :t, :cl, 7, :g, :i, :f1, :f2, 5, 'JOSE')"_s,
                        {{u"c"_s, l.codigo},
                         {u"n"_s, QString::fromUtf8(l.numero)},
                         {u"s"_s, QString::fromUtf8(l.status)},
                         {u"t"_s, QString::fromUtf8(l.tipo)},
                         {u"cl"_s, QString::fromUtf8(l.cliente)},
                         {u"g"_s, QString::fromUtf8(l.carga)},
                         {u"i"_s, QDate(2025, 5, l.codigo)},
                         {u"f1"_s, l.fup1.isValid() ? QVariant(l.fup1) : QVariant()},
                         {u"f2"_s, l.fup2.isValid() ? QVariant(l.fup2) : QVariant()}});
        // Quotation 1 alone gets an inclusion time. The other three keep NULL, so the workbook
        // tests see both a filled time cell, 14:30, and empty ones.
        conn().exec(u"UPDATE S_CotaTruck SET Cot_IncluHora = :h WHERE Cot_Codigo = 1"_s,
                    {{u"h"_s, QDateTime(QDate(2025, 5, 1), QTime(14, 30))}});
        // Quotation 1's slots: charge 2 of 150 EUR collect, charge 5 of 0 in
        // no currency prepaid; cost 1 of 80 US$.
        conn().exec(u"INSERT INTO S_CotaTruckTaxa (Ctt_Codigo, Ctt_CodCotacao, Ctt_Tx2Valor, Ctt_Tx2Moeda, "
                    u"Ctt_Tx2Pgto, Ctt_Tx5Valor, Ctt_Tx5Moeda, Ctt_Tx5Pgto) VALUES (1, 1, 150, 2, 'COLLECT', 0, 0, "
                    u"'PREPAID')"_s);
        conn().exec(u"INSERT INTO S_CotaTruckCusto (Ctc_Codigo, Ctc_CodCotacao, Ctc_Tx1Valor, Ctc_Tx1Moeda, "
                    u"Ctc_Tx1Pgto) VALUES (1, 1, 80, 1, 'PREPAID')"_s);
    }
    void TearDown() override
    {
        // A failed check can leave the shared query open, so it is closed here, before the base
        // class takes its own part down.
        cotas().close();
        ModuleTest::TearDown();
    }
    // Returns the numbers in the order the query delivers them, so a comparison with a list checks
    // the sorting as well as the selection. The query is closed before returning because the next
    // call writes new SQL into the same object.
    QStringList numeros(const FiltroCotaRelat& f)
    {
        MontaPesquisaCotaRelat(f, cotas());
        cotas().open();
        QStringList r;
        for (cotas().first(); !cotas().eof(); cotas().next())
            r << cotas().fieldByName(u"Cot_Numero"_s).asString();
        cotas().close();
        return r;
    }
    // The filter is created directly and not through the screen registry, so FormShow is called by
    // hand to bring it to its starting state. Anything that state depends on, such as the
    // language, has to be set before this call.
    std::unique_ptr<TF_CotaTruck_RelatPre> filtro()
    {
        auto f = std::make_unique<TF_CotaTruck_RelatPre>();
        f->FormShow();
        return f;
    }
    // Ticks the follow-up box and answers the chooser with `opcao`
    // (-1: closed with "Fechar").
    void follow(TF_CotaTruck_RelatPre& f, int opcao, const QString& de = {}, const QString& ate = {})
    {
        ts.screens().add([=](QWidget& w) {
            auto& c = dynamic_cast<TF_CliFollowUp&>(w);
            // With -1 nothing is written to the chooser, and RetornoFollowUp stays as the chooser
            // had it. That is how the filter learns that no choice was made. With a choice, the
            // kind, the two dates and the return word must be in place before the handler ends.
            if (opcao >= 0) {
                c.RG_Opcao->setItemIndex(opcao);
                c.DateEditDe->setDateText(de);
                c.DateEditAte->setDateText(ate);
                c.RetornoFollowUp = u"Tem Parametro"_s;
            }
            return 0;
        });
        // QCheckBox::setChecked does not emit clicked, so ticking the box does not run the click
        // code. The handler is therefore called separately, after the box has its new state, which
        // the code can then read.
        f.CB_FollowUp->setChecked(true);
        f.CB_FollowUpClick();
    }
    // Runs the search; `lista` acts on the list while it is open.
    void pesquisa(TF_CotaTruck_RelatPre& f, const std::function<void(TF_CotaTruck_Relat&)>& lista)
    {
        // Capturing by reference is enough here because the handler runs inside SB_IniciarClick,
        // before this helper returns. The pending events are processed first so that the list has
        // settled before `lista` looks at it. The cast to a reference throws if some other screen
        // was opened.
        ts.screens().add([&](QWidget& w) {
            QCoreApplication::processEvents();
            lista(dynamic_cast<TF_CotaTruck_Relat&>(w));
            return 0;
        });
        f.SB_IniciarClick();
    }
    // The workbook of every quotation with `prepara` on the export screen.
    QJsonObject exporta(const std::function<void(TF_CotaTruck_RelatExcel&)>& prepara)
    {
        // No file gives an empty object, which is how a test recognises a refused export.
        // Otherwise the result maps a cell address such as "B7" to an object holding its value and
        // format.
        const QString arquivo = exportaArquivo(prepara);
        if (arquivo.isEmpty())
            return {};
        return testsupport::workbookDump(arquivo).value(u"cells"_s).toObject();
    }
    // The workbook saved, empty when none.
    QString exportaArquivo(const std::function<void(TF_CotaTruck_RelatExcel&)>& prepara)
    {
        auto f = filtro();
        QString arquivo;
        // Two handlers are nested: the one for the list adds the one for the export screen and
        // then clicks the export button. The file path is copied out while the export screen still
        // exists. The two checks after the click also hold for a refused export, so the screen
        // must come back usable in both cases.
        pesquisa(*f, [&](TF_CotaTruck_Relat& l) {
            ts.screens().add([&](QWidget& w) {
                auto& e = dynamic_cast<TF_CotaTruck_RelatExcel&>(w);
                e.FormShow();
                prepara(e);
                e.SB_ExcelClick();
                arquivo = e.ArquivoExcel;
                EXPECT_TRUE(e.SB_Excel->isEnabled());
                EXPECT_EQ(e.ProgressBar1->value(), 0);
                return 0;
            });
            l.SB_ExcelClick();
            // Once the export has ended, the grid must be tied to the quotations again and the
            // query must stand on its first row, which is record 0.
            EXPECT_EQ(l.DBGrid1->dataSource(), &session().relat().DS_Cota);
            EXPECT_EQ(cotas().recNo(), 0);
        });
        return arquivo;
    }
    // A cell absent from the dump and a cell with a null value both give a null QVariant, so
    // isNull() is the test for an empty cell whether or not it was written with a format.
    static QVariant v(const QJsonObject& c, const char* a)
    {
        return c.value(QLatin1String(a)).toObject().value(u"value"_s).toVariant();
    }
};

// Each choice gives its lines with every value bound.
TEST_F(CotaRelatTest, SearchChoices)
{
    const QDate hoje(2025, 6, 10);
    FiltroCotaRelat todos;
    todos.hoje = hoje;
    // Copies the default filter and changes the copy, so a case in the table states just what
    // differs from a search without conditions, and no case affects the next.
    const auto com = [&](const std::function<void(FiltroCotaRelat&)>& muda) {
        FiltroCotaRelat f = todos;
        muda(f);
        return f;
    };
    // The expected lists are ordered. By number the text is compared, so 24/00005 comes before the
    // 25/ numbers although it was included later. The limits are inclusive: "up to" 1 June takes
    // 25/00100, whose first follow-up is that very day, while "overdue" on 10 June leaves out
    // 24/00005, which is due today.
    const struct {
        const char* caso;
        FiltroCotaRelat f;
        QStringList esperado;
    } casos[] = {
        {"default", todos, {u"24/00005"_s, u"25/00100"_s, u"25/00101"_s, u"25/00102"_s}},
        {"number start", com([](auto& f) { f.chave = FiltroCotaRelat::Cotacao; f.numero = u"25/001"_s; }),
         {u"25/00100"_s, u"25/00101"_s, u"25/00102"_s}},
        {"overdue", com([](auto& f) { f.follow = u"Vencidas"_s; }), {u"25/00100"_s, u"25/00102"_s}},
        {"every follow-up", com([](auto& f) { f.follow = u"Todos"_s; }),
         {u"24/00005"_s, u"25/00100"_s, u"25/00102"_s}},
        {"today", com([](auto& f) { f.follow = u"Hoje"_s; }), {u"24/00005"_s}},
        {"follow-up period",
         com([](auto& f) { f.follow = u"Periodo"_s; f.dtDe = QDate(2025, 5, 1); f.dtAte = QDate(2025, 5, 31); }),
         {u"25/00102"_s}},
        {"up to", com([](auto& f) { f.follow = u"Ate"_s; f.dtAte = QDate(2025, 6, 1); }),
         {u"25/00100"_s, u"25/00102"_s}},
        {"status Book by client", com([](auto& f) { f.situacao = 1; f.ordem = 1; }), {u"25/00101"_s, u"25/00102"_s}},
        {"inclusion period and trip", com([](auto& f) {
             // Both conditions are needed to reach one row. The period from 2 to 4 May drops
             // quotation 1, and trip 0, imports, drops quotation 2 (export) and quotation 3
             // (national). Quotation 4 remains, included on the last day of the period.
             f.data = FiltroCotaRelat::Inclusao; f.de = QDate(2025, 5, 2); f.ate = QDate(2025, 5, 4); f.viagem = 0; }),
         {u"25/00102"_s}},
        {"seller", com([](auto& f) { f.chave = FiltroCotaRelat::Vendedor; f.codigo = 5; f.viagem = 2; }),
         {u"24/00005"_s}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(numeros(c.f), c.esperado);
    }
    // The set-date test, never a comparison with 0.
    MontaPesquisaCotaRelat(com([](auto& f) { f.follow = u"Todos"_s; }), cotas());
    // The query is not opened for these checks: building the search fills the SQL lines and the
    // parameters, and they are read straight from the query.
    EXPECT_FALSE(cotas().SQL.join(u'\n').contains(u"Cot_FUPData1 > 0"_s));
    EXPECT_EQ(cotas().paramByName(u"DtVazia"_s).value.toDate(), db::emptyDate());
    // The quotation's key ends the order: tied rows come alike in the list and its export.
    EXPECT_EQ(cotas().SQL.last(), u"Order by Cot_Numero, Cot_Codigo"_s);
}

// The name box of the key "Todos" reads in the user's language.
TEST_F(CotaRelatTest, TheNameBoxOfTodosInTheUsersLanguage)
{
    for (const auto& [idioma, palavra] : {std::pair{1, "ALL"}, std::pair{0, "TODOS"}}) {
        SCOPED_TRACE(palavra);
        // The language is set before the filter is built because the box gets its text while the
        // filter is being prepared. A new filter is made for each language.
        ts.session().translator().setLanguage(idioma);
        auto f = filtro();
        EXPECT_EQ(f->Ed_Nome->text(), QLatin1String(palavra));
    }
}

// Ticking the box and clearing it leaves no follow-up; a period shows in the
// heading; the chooser closed unticks the box.
TEST_F(CotaRelatTest, FollowUpBoxAndHeadings)
{
    auto f = filtro();
    // The choice shows in two places: EdFollow takes the kind, and the caption of the box takes
    // the date it stands for, here the fixed clock's day. Clearing the box has to bring back the
    // plain caption, and the search that follows must return the four quotations.
    follow(*f, TF_CliFollowUp::Hoje);
    EXPECT_EQ(f->EdFollow->text(), u"Hoje"_s);
    EXPECT_EQ(f->CB_FollowUp->text(), u"10/06/2025"_s);
    f->CB_FollowUp->setChecked(false);
    f->CB_FollowUpClick();
    EXPECT_EQ(f->CB_FollowUp->text(), u"Follow-up"_s);
    pesquisa(*f, [](TF_CotaTruck_Relat& l) {
        EXPECT_EQ(l.Label2->text(), u"Situação: Todos"_s);
        EXPECT_EQ(l.Label3->text(), u"Pesquisar: Todos"_s);
        EXPECT_EQ(cotas().recordCount(), 4);
    });

    follow(*f, -1);
    EXPECT_FALSE(f->CB_FollowUp->isChecked());
    EXPECT_TRUE(f->EdFollow->text().isEmpty());

    // The status and the period together must match at least one quotation, since an empty search
    // shows a message and no list. 25/00102 fits: status Book, with a follow-up on 15 May. The
    // heading shortens the years to two digits.
    f->RG_Situacao->setItemIndex(1);
    follow(*f, TF_CliFollowUp::Periodo, u"01/05/2025"_s, u"31/05/2025"_s);
    // The checks on the headings sit inside the handler and would be skipped silently if the list
    // did not open. This flag makes that case fail.
    bool mostrou = false;
    pesquisa(*f, [&](TF_CotaTruck_Relat& l) {
        mostrou = true;
        EXPECT_EQ(l.Label2->text(), u"Situação: Book - Follow Up: 01/05/25 - 31/05/25"_s);
        EXPECT_EQ(l.windowTitle(), u"TRUCK - Cotação Relatório"_s);
    });
    EXPECT_TRUE(mostrou);
    EXPECT_FALSE(cotas().active());
}

// A key without a chosen record stops whatever the date kind; an end before
// the start; no row keeps the choices.
TEST_F(CotaRelatTest, Refusals)
{
    auto f = filtro();
    // The dates are valid in both rounds, so the one thing missing is the client. The same message
    // must come with and without a date condition, and the query must stay closed.
    for (int data : {int(FiltroCotaRelat::TodasDatas), int(FiltroCotaRelat::Inclusao)}) {
        f->RG_Data->setItemIndex(data);
        f->RG_DataClick();
        f->DateEdit1->setDateText(u"01/05/2025"_s);
        f->DateEdit2->setDateText(u"31/05/2025"_s);
        ts.screens().add([](QWidget&) { return 0; }); // the client lookup, cancelled
        f->RG_Pesquisa->setItemIndex(FiltroCotaRelat::Cliente);
        f->RG_PesquisaClick();
        // The messages pile up, so they are cleared before the click and the comparison sees just
        // what this click produced.
        ts.messages().clear();
        f->SB_IniciarClick();
        EXPECT_EQ(textos(), QStringList{u"Necessário Escolher Cliente"_s});
        EXPECT_FALSE(cotas().active());
    }
    f->RG_Pesquisa->setItemIndex(FiltroCotaRelat::Todos);
    f->RG_PesquisaClick();
    f->DateEdit2->setDateText(u"01/04/2025"_s);
    ts.messages().clear();
    f->SB_IniciarClick();
    EXPECT_EQ(textos(), QStringList{u"Data Inicial maior que Data Final."_s});

    // The period again covers the four inclusion dates, 1 to 4 May. The empty result therefore
    // comes from pairing status 2 with import trips, and not from the dates.
    f->DateEdit2->setDateText(u"31/05/2025"_s);
    f->RG_Situacao->setItemIndex(2);
    f->RG_Viagem->setItemIndex(0);
    ts.messages().clear();
    f->SB_IniciarClick();
    EXPECT_EQ(textos(), QStringList{u"Pesquisa em Branco."_s});
    EXPECT_EQ(f->RG_Situacao->itemIndex(), 2);
    EXPECT_EQ(f->DateEdit1->dateText(), u"01/05/2025"_s);
}

// The list opens a quotation in the editor and reopens on fresh data on its
// first row; without right 21 the export refuses.
TEST_F(CotaRelatTest, ListOpensAQuotationAndGuardsTheExport)
{
    // The editor is registered for this test with an empty factory. The handler below takes a
    // plain QWidget and looks at the session's quotation query, so nothing here depends on the
    // editor's own controls.
    const ScopedScreen editor(u"TF_CotaTruck"_s, ScreenFactory());
    auto f = filtro();
    pesquisa(*f, [&](TF_CotaTruck_Relat& l) {
        // Two steps from the first row lead past 24/00005 and 25/00100 to 25/00101, which is
        // quotation 2, the one renamed below.
        cotas().next();
        cotas().next();
        QString aberto;
        ts.screens().add([&](QWidget&) {
            aberto = session().truck().qyCotaTru.fieldByName(u"Cot_Numero"_s).asString();
            // The name is changed in the database while the editor is open. The list can show NOVO
            // afterwards only if it reads its rows again when the editor closes.
            conn().exec(u"UPDATE S_CotaTruck SET Cot_ClienteNome = 'NOVO' WHERE Cot_Codigo = 2"_s);
            return 0;
        });
        l.SB_AbrirProcessoClick();
        EXPECT_EQ(aberto, u"25/00101"_s);
        EXPECT_FALSE(session().truck().qyCotaTru.active());
        EXPECT_EQ(cotas().recNo(), 0);
        bool fresco = false;
        for (cotas().first(); !cotas().eof(); cotas().next())
            fresco |= cotas().fieldByName(u"Cot_ClienteNome"_s).asString() == u"NOVO"_s;
        EXPECT_TRUE(fresco);

        // The new set replaces the one given in SetUp, so right 21 is gone. No handler is added
        // for the export screen because the refusal must come before it opens.
        ts.grantRights({});
        ts.messages().clear();
        l.SB_ExcelClick();
        EXPECT_EQ(textos(), QStringList{u"Necessário autorização. (21)"_s});
    });
}

// The list's grid: its columns, the status cell in the status's colour
// (the other cells the grid's own), and Enter opens the current quotation.
TEST_F(CotaRelatTest, TheListColoursTheStatusAndEnterOpens)
{
    const ScopedScreen editor(u"TF_CotaTruck"_s, ScreenFactory());
    auto f = filtro();
    pesquisa(*f, [&](TF_CotaTruck_Relat& l) {
        // An ASSERT leaves just this lambda, not the whole test, but that is enough to keep at(3)
        // below from being reached with too few columns.
        ASSERT_EQ(l.DBGrid1->columns().size(), 8u);
        EXPECT_EQ(l.DBGrid1->columns().at(3).field, u"Cot_Status"_s);
        auto* m = l.DBGrid1->gridModel();
        QStringList cores;
        for (int row = 0; row < 4; ++row)
            cores << m->index(row, 3).data(Qt::ForegroundRole).value<QBrush>().color().name();
        // 24/00005 Canc, 25/00100 Cota, 25/00101 Book, 25/00102 Book.
        EXPECT_EQ(cores, (QStringList{u"#ff0000"_s, u"#000000"_s, u"#0000ff"_s, u"#0000ff"_s}));
        // An invalid value means the model gives no colour of its own, which leaves the cell to
        // the grid's normal one. Black, as for Cota in the status column, is a colour explicitly
        // returned.
        EXPECT_FALSE(m->index(0, 0).data(Qt::ForegroundRole).isValid());

        cotas().next();
        QString aberto;
        ts.screens().add([&](QWidget&) {
            aberto = session().truck().qyCotaTru.fieldByName(u"Cot_Numero"_s).asString();
            return 0;
        });
        // sendEvent delivers the key at once and returns after it has been handled, so the
        // quotation number is already stored when it is compared on the next line.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(l.DBGrid1, &enter);
        EXPECT_EQ(aberto, u"25/00100"_s);
    });
}

// Only slot boxes: refused.
TEST_F(CotaRelatTest, WorkbookNeedsADataColumn)
{
    const QJsonObject c = exporta([&](TF_CotaTruck_RelatExcel& e) {
        e.CB_AllHouse->setChecked(true);
        e.CB_AllHouseClick();
    });
    EXPECT_TRUE(c.isEmpty());
    EXPECT_EQ(textos(), QStringList{u"Necessário Opção"_s});
}

// The workbook: slot headings, values, currency and side; "Booking" in
// English; "FTL" in Argentina and "Granel" kept; the time column.
TEST_F(CotaRelatTest, WorkbookReadBack)
{
    // Both settings are made before the export and change the words of the sheet: with Argentina
    // FCL and LCL turn into FTL and LTL, and with translation 2 "Interno" turns into "Internal".
    // The fixture's session otherwise gives the forms in kCelulasCota.
    ts.session().constantes().EdLocPais = u"Argentina"_s;
    ts.session().constantes().EdTraducao = u"2"_s;
    QString nome2, nome5;
    const QJsonObject c = exporta([&](TF_CotaTruck_RelatExcel& e) {
        // The five data boxes fill ten columns, B to K, because the date brings the time with it
        // and the seller takes four. A slot box adds three more: value, currency and side. The
        // three slots therefore run from L to T, and U5 must be empty.
        e.CB_NrCota->setChecked(true);
        e.CB_DtCota->setChecked(true);
        e.CB_Status->setChecked(true);
        e.CB_Carga->setChecked(true);
        e.CB_Vende->setChecked(true);
        e.CB_TxVe[2]->setChecked(true);
        e.CB_TxVe[5]->setChecked(true);
        e.CB_TxCo[1]->setChecked(true);
        // The captions are read from the screen, so the titles are compared with what the user
        // ticks instead of with a fixed text.
        nome2 = e.CB_TxVe[2]->text();
        nome5 = e.CB_TxVe[5]->text();
    });
    ASSERT_FALSE(c.isEmpty());
    // A . | B number | C date | D time | E status | F trip | G cargo | H..K seller |
    // L..N charge 2 | O..Q charge 5 | R..T cost 1
    EXPECT_EQ(v(c, "A5").toString(), u"."_s);
    EXPECT_EQ(v(c, "L5").toString(), u"(H) "_s + nome2);
    EXPECT_EQ(v(c, "M5").toString(), u"$"_s);
    EXPECT_TRUE(v(c, "N5").toString().isEmpty());
    EXPECT_EQ(v(c, "O5").toString(), u"(H) "_s + nome5);
    EXPECT_EQ(v(c, "P5").toString(), u"$"_s);
    EXPECT_EQ(v(c, "R5").toString().left(4), u"(M) "_s);
    EXPECT_TRUE(v(c, "U5").isNull());
    // Row 6: 24/00005 (no time), row 7: 25/00100.
    EXPECT_EQ(v(c, "B6").toString(), u"24/00005"_s);
    EXPECT_TRUE(v(c, "D6").isNull());
    EXPECT_EQ(v(c, "G6").toString(), u"LTL"_s);
    EXPECT_EQ(v(c, "F6").toString(), u"Internal / Nacional"_s);
    EXPECT_EQ(v(c, "B7").toString(), u"25/00100"_s);
    EXPECT_FALSE(v(c, "D7").isNull());
    EXPECT_EQ(c.value(u"D7"_s).toObject().value(u"format"_s).toString(), u"h:mm;@"_s);
    EXPECT_EQ(v(c, "G7").toString(), u"FTL"_s);
    EXPECT_EQ(v(c, "H7").toString(), u"JOSE"_s);
    EXPECT_EQ(v(c, "I7").toString(), u"JO"_s);
    EXPECT_EQ(v(c, "J7").toString(), u"EXPO"_s);
    EXPECT_EQ(v(c, "K7").toString(), u"IMPO"_s);
    EXPECT_TRUE(text::sameCents(v(c, "L7").toDouble(), 150));
    EXPECT_EQ(v(c, "M7").toString(), u"EUR"_s);
    EXPECT_EQ(v(c, "N7").toString(), u"CC"_s);
    // A value of 0 and a currency without a row leave their cells empty, but the side is still
    // written: charge 5 shows PP alone.
    EXPECT_TRUE(v(c, "O7").isNull());
    EXPECT_TRUE(v(c, "P7").isNull());
    EXPECT_EQ(v(c, "Q7").toString(), u"PP"_s);
    EXPECT_TRUE(text::sameCents(v(c, "R7").toDouble(), 80));
    EXPECT_EQ(v(c, "S7").toString(), u"US$"_s);
    // 25/00101: "Booking" whatever the language, "Granel" kept, no slot row.
    EXPECT_EQ(v(c, "E8").toString(), u"Booking"_s);
    EXPECT_EQ(v(c, "G8").toString(), u"Granel"_s);
    EXPECT_TRUE(v(c, "N8").isNull());
    EXPECT_EQ(v(c, "B9").toString(), u"25/00102"_s);
    EXPECT_TRUE(v(c, "B10").isNull());
}

// Every data column and a charge and a cost slot, cell by cell with its
// look: the rows above the titles, the titles, the formats, the cells left
// empty and the fitted widths.
TEST_F(CotaRelatTest, WorkbookEveryColumnCellByCell)
{
    // Quotation 1 is filled completely while the other three stay as seeded, so the sheet holds a
    // full line, row 7, beside lines with many empty cells, whose formats are compared too.
    conn().exec(u"UPDATE S_CotaTruck SET Cot_ClienteRef = 'R-9', Cot_TranspNome = 'TRANS', Cot_OriNome = 'SANTOS', "
                u"Cot_TermOriNome = 'T1', Cot_DesNome = 'LIMA', Cot_TermDesNome = 'T2', Cot_CustNome = 'ANA', "
                u"Cot_AdValoremPorc = 1.25, Cot_IntegraModal = 'S', Cot_Transf_Data = :t, Cot_FUPNome1 = 'BIA', "
                u"Cot_FUPNome2 = 'CAIO', Cot_Validade = :v, Cot_PedidoNome = 'DORA', Cot_PedidoObs1 = 'OBS1', "
                u"Cot_PedidoObs2 = 'OBS2' WHERE Cot_Codigo = 1"_s,
                {{u"t"_s, QDate(2025, 5, 20)}, {u"v"_s, QDate(2025, 7, 31)}});
    // A second charge row of quotation 1 is not the one the sheet shows.
    conn().exec(u"INSERT INTO S_CotaTruckTaxa (Ctt_Codigo, Ctt_CodCotacao, Ctt_Tx2Valor, Ctt_Tx2Moeda) "
                u"VALUES (2, 1, 999, 1)"_s);
    // Both exports use this same set of boxes, so the two sheets can differ only through the way
    // the rows are read. CB_Todos needs its click code to tick the data columns; the two slots are
    // ticked one by one.
    const auto marca = [](TF_CotaTruck_RelatExcel& e) {
        e.CB_Todos->setChecked(true);
        e.CB_TodosClick();
        e.CB_TxVe[2]->setChecked(true);
        e.CB_TxCo[1]->setChecked(true);
    };
    const QString arquivo = exportaArquivo(marca);
    ASSERT_FALSE(arquivo.isEmpty());
    EXPECT_EQ(testsupport::workbookLines(arquivo), kCelulasCota);
    // The quotations' own fields read two quotations at a time: the same.
    const testsupport::LoteDeDois lote;
    // The first export ran before `lote` existed, and this one runs while it is alive. With four
    // quotations, reading two at a time crosses a batch border between rows 7 and 8, and no cell,
    // order or width may change there.
    const QString emLotes = exportaArquivo(marca);
    ASSERT_FALSE(emLotes.isEmpty());
    EXPECT_EQ(testsupport::workbookLines(emLotes), kCelulasCota);
}

} // namespace
