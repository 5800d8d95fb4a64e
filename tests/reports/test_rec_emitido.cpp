// Issued receipts on the period report frame, on both engines: what each
// choice of status, date, kind, payment and client lists, the kinds the menu
// rights offer, the list's texts and first column, "Processo" by kind, and
// the direct export read back with openpyxl.
#include "support/ModuleTest.h"
#include "support/Python.h"
#include "SessaoRelatorio.h"

#include "billing/CalculoRecibo.h"
#include "data/U_DM_Relat.h"
#include "data/U_DM_Serv.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/text/Format.h"
#include "platform/text/Rounding.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Screens.h"
#include "reports/U_RecEmitido.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "data/U_DM_Truck.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <gtest/gtest.h>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

db::Query& emitidos()
{
    return session().relat().qyRecEmi;
}

struct Recibo {
    int codigo;
    int servico;
    double total;
    int moeda;
    QDate emissao;
    QVariant deposito; // Rc_DepCC: true, false or NULL
    QDate depositoData;
    int cliente;
    double retencao;
    double parcial;
    double arredonda;
};

// Status 0 Válidos, 1 Cancelados, 2 Ambos; kind 0 Trucking .. 3 Todos;
// payment 0 Balcão, 1 Conta Corrente, 2 Ambos.
struct Caso {
    const char* nome;
    int data, status, tipo, pgto, cliente;
    QStringList recibos; // empty: "Pesquisa em Branco."
};

class RecEmitidoTest : public testsupport::ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        testsupport::preparaSessaoRelatorio(ts);
        // A branch user: this report lists every branch's receipts.
        ts.session().constantes().EFilialNome = u"SANTOS"_s;
        ts.grantRights({3, 4, 5, 21});
        pasta = ts.folder() + u"/exports"_s;
        ts.session().settings().setValue(u"paths/export"_s, pasta);
        conn().exec(u"INSERT INTO A_Moeda (Mo_Codigo, Mo_Sigla) VALUES (1, 'R$'), (2, 'US$')"_s);
        conn().exec(u"INSERT INTO S_TruckMaster (Mat_Codigo, Mat_TipoParam) VALUES (5, 'truck')"_s);
        // 1 a house of master 5, 2 a dispatch, 3 a service, 4 a house without master.
        const struct {
            int codigo, master;
            const char* tipo;
        } processos[] = {{1, 5, "truck"}, {2, 0, "desp"}, {3, 0, "serv"}, {4, 0, "truck"}};
        for (const auto& p : processos)
            conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_Referencia, Sv_TipoParam, Sv_CodMaster) "
                        u"VALUES (:c, :r, :t, :m)"_s,
                        {{u"c"_s, p.codigo}, {u"r"_s, u"P%1"_s.arg(p.codigo)}, {u"t"_s, QString::fromUtf8(p.tipo)},
                         {u"m"_s, p.master}});
        // R1 withholds 200,00 of advances and -50,00 of taxes.
        const Recibo recibos[] = {
            {1, 1, 100, 1, QDate(2025, 5, 5), false, {}, 7, recibo::Retencao(200, -50), 350, 0.01},
            {2, 2, 0, 1, QDate(2025, 5, 10), true, QDate(2025, 6, 2), 8, 0, 0, 0},
            {3, 3, -20, 2, QDate(2025, 5, 15), true, QDate(2025, 5, 20), 7, 0, 0, 0},
            {4, 4, 50, 2, QDate(2025, 4, 30), true, QDate(2025, 5, 2), 8, 0, 0, 0},
            {5, 1, 80, 1, QDate(2025, 5, 31), QVariant(), {}, 7, 0, 0, 0},
        };
        for (const Recibo& r : recibos)
            conn().exec(u"INSERT INTO S_Recibo (Rc_Codigo, Rc_NrRecibo, Rc_CodServico, Rc_VlTotal, Rc_TotalMD, "
                        u"Rc_Pagamento, Rc_DepCC, Rc_DepCCData, Rc_ClienteCod, Rc_ClienteFanta, Rc_Retencao, "
                        u"Rc_VlParcial, Rc_Arredonda, Rc_Banco, Rc_Cheque, Rc_Usuario, Rc_UsuData, Rc_UsuHora) "
                        u"VALUES (:c, :n, :s, :t, :m, :p, :dcc, :dd, :cl, :clf, :ret, :par, :arr, 'ITAU', :ch, "
                        u"'ANA', :p, :h)"_s,
                        {{u"c"_s, r.codigo}, {u"n"_s, u"25/0000%1"_s.arg(r.codigo)}, {u"s"_s, r.servico},
                         {u"t"_s, r.total}, {u"m"_s, r.moeda}, {u"p"_s, r.emissao}, {u"dcc"_s, r.deposito},
                         {u"dd"_s, r.depositoData.isValid() ? QVariant(r.depositoData) : QVariant()},
                         {u"cl"_s, r.cliente}, {u"clf"_s, u"CLIENTE %1"_s.arg(r.cliente)}, {u"ret"_s, r.retencao},
                         {u"par"_s, r.parcial}, {u"arr"_s, r.arredonda}, {u"ch"_s, u"CH%1"_s.arg(r.codigo)},
                         {u"h"_s, QTime(10, 20, 30)}});
    }
    void TearDown() override
    {
        emitidos().close();
        ModuleTest::TearDown();
    }
    std::unique_ptr<TF_RecEmitidoPre> filtro(const QString& tipo = u"truck"_s)
    {
        auto f = std::make_unique<TF_RecEmitidoPre>();
        f->L_Tipo->setText(tipo);
        f->FormShow();
        f->DateEdit1->setDateText(u"01/05/2025"_s);
        f->DateEdit2->setDateText(u"31/05/2025"_s);
        return f;
    }
    // Runs the search; `acao` acts on the list when it shows. Gives the
    // number of lists shown.
    int pesquisa(TF_RecEmitidoPre& f, const std::function<void(TF_RecEmitido&)>& acao)
    {
        return testsupport::pesquisaLista<TF_RecEmitido>(ts, f, acao);
    }
    // Runs a search that must show no list; gives the number of screens
    // that opened all the same.
    int recusa(TF_RecEmitidoPre& f)
    {
        const qsizetype antes = ts.screens().opened().size();
        f.SB_IniciarClick();
        return int(ts.screens().opened().size() - antes);
    }
    static QStringList numeros()
    {
        QStringList r;
        for (emitidos().first(); !emitidos().eof(); emitidos().next())
            r << emitidos().fieldByName(u"Rc_NrRecibo"_s).asString().right(1);
        return r;
    }
    QString pasta;
};

// Each choice lists its receipts, ordered by number, for a branch user too:
// a refund (R3, -20) only under "Ambos"; the deposit date only with "Dep. em
// C/C" (R2's deposit is of June); a flag never set counts as "Balcão".
TEST_F(RecEmitidoTest, ChoicesSelectTheirReceipts)
{
    const Caso casos[] = {
        {"every receipt of May", 0, 2, 3, 2, 0, {u"1"_s, u"2"_s, u"3"_s, u"5"_s}},
        {"valid", 0, 0, 3, 2, 0, {u"1"_s, u"5"_s}},
        {"cancelled", 0, 1, 3, 2, 0, {u"2"_s}},
        {"deposited in May", 1, 2, 3, 2, 0, {u"3"_s, u"4"_s}},
        {"counter", 0, 2, 3, 0, 0, {u"1"_s, u"5"_s}},
        {"bank account", 0, 2, 3, 1, 0, {u"2"_s, u"3"_s}},
        {"trucking", 0, 2, 0, 2, 0, {u"1"_s, u"5"_s}},
        {"dispatch", 0, 2, 1, 2, 0, {u"2"_s}},
        {"service", 0, 2, 2, 2, 0, {u"3"_s}},
        {"client 7", 0, 2, 3, 2, 7, {u"1"_s, u"3"_s, u"5"_s}},
        {"valid service", 0, 0, 2, 2, 0, {}},
        {"valid deposits", 1, 0, 3, 1, 0, {u"4"_s}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        auto f = filtro();
        f->RG_Data->setItemIndex(c.data);
        f->RG_Status->setItemIndex(c.status);
        f->RG_Tipo->setItemIndex(c.tipo);
        f->RG_Pgto->setItemIndex(c.pgto);
        if (c.cliente) {
            f->RG_Opcao->setItemIndex(1);
            f->L_Cod->setText(QString::number(c.cliente));
            f->EditNome->setText(u"CLIENTE"_s);
        }
        ts.messages().clear();
        QStringList r;
        const int listas = c.recibos.isEmpty() ? recusa(*f) : pesquisa(*f, [&](TF_RecEmitido&) { r = numeros(); });
        EXPECT_EQ(r, c.recibos);
        EXPECT_EQ(listas, c.recibos.isEmpty() ? 0 : 1);
        EXPECT_EQ(textos(), c.recibos.isEmpty() ? QStringList{u"Pesquisa em Branco."_s} : QStringList{});
    }
}

// The kinds follow the menu rights: a right not reading "True" takes its
// kind and "Todos" away and leaves no kind chosen, so the search asks for one.
TEST_F(RecEmitidoTest, KindsFollowTheRights)
{
    ts.grantRights({3, 4, 21});
    auto f = filtro(u"truck"_s);
    EXPECT_EQ(f->windowTitle(), u"Recibos Emitidos - Trucking"_s);
    EXPECT_EQ(f->RG_Tipo->itemIndex(), -1);
    const bool oferecidos[] = {true, true, false, false};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(f->RG_Tipo->item(i)->isEnabled(), oferecidos[i]) << i;
    EXPECT_EQ(recusa(*f), 0);
    EXPECT_EQ(textos(), QStringList{u"Necessário Tipo"_s});
    // A kind taken away stays refused even when chosen by code.
    f->RG_Tipo->setItemIndex(2);
    ts.messages().clear();
    EXPECT_EQ(recusa(*f), 0);
    EXPECT_EQ(textos(), QStringList{u"Necessário Tipo"_s});
    f->RG_Tipo->setItemIndex(1);
    QStringList r;
    EXPECT_EQ((pesquisa(*f, [&](TF_RecEmitido&) { r = numeros(); })), 1);
    EXPECT_EQ(r, QStringList{u"2"_s});

    // Right 5 holding anything but "True" offers no service either.
    ts.session().constantes().E_Niv[5] = u"Sim"_s;
    auto s = filtro(u"serv"_s);
    EXPECT_EQ(s->windowTitle(), u"Recibos Emitidos - Serviço"_s);
    EXPECT_EQ(s->RG_Tipo->itemIndex(), -1);
    EXPECT_FALSE(s->RG_Tipo->item(2)->isEnabled());
    EXPECT_FALSE(s->RG_Tipo->item(3)->isEnabled());

    ts.grantRights({3, 4, 5, 21});
    auto d = filtro(u"desp"_s);
    EXPECT_EQ(d->windowTitle(), u"Recibos Emitidos - Despacho"_s);
    EXPECT_EQ(d->RG_Tipo->itemIndex(), 1);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(d->RG_Tipo->item(i)->isEnabled()) << i;
}

// The dispatcher's commands open the filter by name with their kind.
TEST_F(RecEmitidoTest, DispatcherOpensTheFilter)
{
    QString titulo;
    int tipo = -2;
    ts.screens().add<TF_RecEmitidoPre>([&](TF_RecEmitidoPre& f) {
        titulo = f.windowTitle();
        tipo = f.RG_Tipo->itemIndex();
        return 0;
    });
    openScreen(u"TF_RecEmitidoPre"_s, {{u"L_Tipo"_s, u"desp"_s}}, nullptr);
    EXPECT_EQ(titulo, u"Recibos Emitidos - Despacho"_s);
    EXPECT_EQ(tipo, 1);
}

// The list: the caption of the kind it was opened for, the count line with
// the status, the filter line, the first column by date kind, the client's
// title; Enter in the end date searches; Ctrl+Delete deletes nothing.
TEST_F(RecEmitidoTest, ListTextsAndFirstColumn)
{
    auto f = filtro(u"desp"_s);
    f->RG_Tipo->setItemIndex(3);
    f->RG_Status->setItemIndex(0);
    int listas = 0;
    ts.screens().add([&](QWidget& w) {
        ++listas;
        QCoreApplication::processEvents();
        auto& l = dynamic_cast<TF_RecEmitido&>(w);
        EXPECT_EQ(l.windowTitle(), u"Recibos Emitidos - Despacho"_s);
        EXPECT_EQ(l.L_QuantTotal->text(), u"Quantidade:  2 Válidos"_s);
        EXPECT_EQ(l.L_Opcao->text(), u"Período PERÍODO"_s);
        EXPECT_EQ(l.L_DataIni->text(), u"01/05/2025"_s);
        EXPECT_EQ(l.L_DataFin->text(), u"31/05/2025"_s);
        EXPECT_EQ(l.DBG_BAL->columns().front().field, u"Rc_Pagamento"_s);
        const QAbstractItemModel* m = l.DBG_BAL->model();
        EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), u"Emissão"_s);
        EXPECT_EQ(m->headerData(3, Qt::Horizontal).toString(), u"Cliente (Recibo)"_s);
        QKeyEvent ctrlDel(QEvent::KeyPress, Qt::Key_Delete, Qt::ControlModifier);
        QApplication::sendEvent(l.DBG_BAL, &ctrlDel);
        return 0;
    });
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(f->DateEdit2, &enter);
    EXPECT_EQ(listas, 1);
    EXPECT_EQ(count(conn(), u"S_Recibo"_s), 5);

    f->RG_Data->setItemIndex(1);
    f->RG_Status->setItemIndex(2);
    QStringList datas;
    pesquisa(*f, [&](TF_RecEmitido& l) {
        EXPECT_EQ(l.L_QuantTotal->text(), u"Quantidade:  2"_s);
        EXPECT_EQ(l.DBG_BAL->columns().front().field, u"Rc_DepCCData"_s);
        EXPECT_EQ(l.DBG_BAL->model()->headerData(0, Qt::Horizontal).toString(), u"Dt Pgto"_s);
        for (int r = 0; r < l.DBG_BAL->model()->rowCount(); ++r)
            datas << l.DBG_BAL->model()->index(r, 0).data().toString();
    });
    EXPECT_EQ(datas, (QStringList{u"20/05/2025"_s, u"02/05/2025"_s}));
}

// "Processo": a house's master in the trucking editor, a dispatch or service
// in the process editor by its kind; a missing master or process is
// "Pesquisa em Branco.".
TEST_F(RecEmitidoTest, ProcessoByKind)
{
    const ScopedScreen truck(u"TF_Truck"_s, ScreenFactory());
    auto f = filtro();
    f->RG_Tipo->setItemIndex(3);
    f->RG_Data->setItemIndex(1);
    f->DateEdit1->setDateText(u"01/04/2025"_s);
    f->DateEdit2->setDateText(u"30/06/2025"_s);
    conn().exec(u"UPDATE S_Recibo SET Rc_DepCCData = :d WHERE Rc_Codigo IN (1, 5)"_s, {{u"d"_s, QDate(2025, 6, 1)}});
    QStringList abertos;
    pesquisa(*f, [&](TF_RecEmitido& l) {
        EXPECT_EQ(numeros(), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s}));
        for (emitidos().first(); !emitidos().eof(); emitidos().next()) {
            ts.messages().clear();
            // R4's house has no master: a message, no screen.
            if (emitidos().fieldByName(u"Rc_Codigo"_s).asInteger() != 4)
                ts.screens().add([&](QWidget&) {
                    abertos << (session().truck().qyMaster.active()
                                    ? session().truck().qyMaster.fieldByName(u"Mat_Codigo"_s).asString()
                                    : session().serv().qyServ.fieldByName(u"Sv_TipoParam"_s).asString());
                    return 0;
                });
            l.SB_ProcessoClick();
            abertos << textos();
        }
        // The process is gone.
        conn().exec(u"DELETE FROM S_Servico WHERE Sv_Codigo = 3"_s);
        emitidos().first();
        emitidos().next();
        emitidos().next();
        ts.messages().clear();
        l.SB_ProcessoClick();
        EXPECT_EQ(textos(), QStringList{u"Pesquisa em Branco."_s});
    });
    EXPECT_EQ(abertos, (QStringList{u"5"_s, u"desp"_s, u"serv"_s, u"Pesquisa em Branco."_s, u"5"_s}));
}

// The direct export read back: the three title lines, the fifteen headings,
// the withholding negated, empty zeros, the payment date, the issuing user's
// three columns; right 21; a failed export gives the button and grid back.
TEST_F(RecEmitidoTest, DirectExport)
{
    auto f = filtro();
    f->RG_Tipo->setItemIndex(3);
    pesquisa(*f, [&](TF_RecEmitido& l) {
        emitidos().last();
        l.SB_ExcelClick();
        ASSERT_FALSE(l.ArquivoExcel.isEmpty()) << textos().join(u"|"_s).toStdString();
        EXPECT_TRUE(l.SB_Excel->isEnabled());
        EXPECT_EQ(emitidos().fieldByName(u"Rc_Codigo"_s).asInteger(), 1);
        const QJsonObject cel = testsupport::workbookDump(l.ArquivoExcel).value(u"cells"_s).toObject();
        const auto c = [&](const QString& a) { return cel.value(a).toObject(); };
        const auto v = [&](const QString& a) { return c(a).value(u"value"_s); };
        EXPECT_EQ(v(u"A1"_s).toString(), u"Recibos Emitidos - Trucking"_s);
        EXPECT_EQ(v(u"A2"_s).toString(), u"Período PERÍODO - Quantidade:  4"_s);
        EXPECT_EQ(v(u"A3"_s).toString(), u"De: 01/05/2025  Ate: 31/05/2025"_s);
        EXPECT_EQ(c(u"A3"_s).value(u"colour"_s).toString(), u"FF0000"_s);
        QStringList titulos;
        for (const char* col : {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O"})
            titulos << v(QLatin1String(col) + u"5"_s).toString();
        EXPECT_EQ(titulos, (QStringList{u"Emissão"_s, u"Recibo"_s, u"Referência"_s, u"Cliente (Recibo)"_s,
                                        u"Valor Total"_s, u"Moeda"_s, u"Retenção"_s, u"Vl Parcial"_s, u"Arredonda"_s,
                                        u"Pagamento"_s, u"Banco"_s, u"Nr. Cheque"_s, u"Emissão"_s, u"Emissão"_s,
                                        u"Emissão"_s}));
        EXPECT_EQ(c(u"O5"_s).value(u"colour"_s).toString(), u"0000FF"_s);
        EXPECT_TRUE(c(u"O5"_s).value(u"bold"_s).toBool());
        // Row 6, R1: the withholding of 200,00 advances and -50,00 taxes negated.
        EXPECT_EQ(v(u"A6"_s).toString(), u"05/05/2025"_s);
        EXPECT_EQ(c(u"A6"_s).value(u"format"_s).toString(), u"@"_s);
        EXPECT_EQ(v(u"B6"_s).toString(), u"25/00001"_s);
        EXPECT_EQ(v(u"C6"_s).toString(), u"P1"_s);
        EXPECT_TRUE(text::sameCents(v(u"E6"_s).toDouble(), 100));
        EXPECT_EQ(v(u"F6"_s).toString(), u"R$"_s);
        EXPECT_EQ(c(u"F6"_s).value(u"align"_s).toString(), u"center"_s);
        EXPECT_TRUE(text::sameCents(v(u"G6"_s).toDouble(), -250));
        EXPECT_EQ(c(u"G6"_s).value(u"format"_s).toString(), u"###,##0.00"_s);
        EXPECT_TRUE(text::sameCents(v(u"H6"_s).toDouble(), 350));
        EXPECT_TRUE(text::sameCents(v(u"I6"_s).toDouble(), 0.01));
        EXPECT_EQ(v(u"J6"_s).toString(), u"05/05/2025"_s);
        EXPECT_EQ(v(u"K6"_s).toString(), u"ITAU"_s);
        EXPECT_EQ(v(u"L6"_s).toString(), u"CH1"_s);
        EXPECT_EQ(v(u"M6"_s).toString(), u"ANA"_s);
        EXPECT_EQ(v(u"N6"_s).toString(), u"05/05/2025"_s);
        EXPECT_EQ(v(u"O6"_s).toString(), u"10:20:30"_s);
        // Row 7, R2 cancelled: its zeros leave empty cells (G and H keep their
        // mask); the payment column shows its deposit date.
        for (const char* a : {"E7", "G7", "H7", "I7"})
            EXPECT_TRUE(v(QLatin1String(a)).isNull() || v(QLatin1String(a)).isUndefined()) << a;
        EXPECT_EQ(c(u"G7"_s).value(u"format"_s).toString(), u"###,##0.00"_s);
        EXPECT_EQ(c(u"H7"_s).value(u"format"_s).toString(), u"###,##0.00"_s);
        EXPECT_NE(c(u"E7"_s).value(u"format"_s).toString(), u"###,##0.00"_s);
        EXPECT_NE(c(u"I7"_s).value(u"format"_s).toString(), u"###,##0.00"_s);
        EXPECT_EQ(v(u"J7"_s).toString(), u"02/06/2025"_s);
        EXPECT_TRUE(text::sameCents(v(u"E8"_s).toDouble(), -20));
        EXPECT_EQ(v(u"B9"_s).toString(), u"25/00005"_s);
        EXPECT_TRUE(v(u"B10"_s).isNull() || v(u"B10"_s).isUndefined());

        ts.grantRights({3, 4, 5});
        ts.messages().clear();
        l.ArquivoExcel.clear();
        l.SB_ExcelClick();
        EXPECT_EQ(textos(), QStringList{u"Necessário autorização. (21)"_s});
        EXPECT_TRUE(l.ArquivoExcel.isEmpty());

        ts.grantRights({3, 4, 5, 21});
        ts.messages().clear();
        // The export folder cannot be made: a file stands where it should be.
        QDir(pasta).removeRecursively();
        QFile bloqueio(pasta);
        ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
        bloqueio.close();
        l.SB_ExcelClick();
        EXPECT_EQ(textos(), QStringList{u"Erro ao gerar EXCEL\rUm arquivo ocupa o nome da pasta.\r"_s + pasta});
        EXPECT_TRUE(l.SB_Excel->isEnabled());
        EXPECT_EQ(l.DBG_BAL->dataSource(), &session().relat().DS_RecEmi);
    });
}

// By deposit date, column A and the payment column show the deposit date.
TEST_F(RecEmitidoTest, ExportByDepositDate)
{
    auto f = filtro();
    f->RG_Tipo->setItemIndex(3);
    f->RG_Data->setItemIndex(1);
    pesquisa(*f, [&](TF_RecEmitido& l) {
        l.SB_ExcelClick();
        ASSERT_FALSE(l.ArquivoExcel.isEmpty()) << textos().join(u"|"_s).toStdString();
        const QJsonObject cel = testsupport::workbookDump(l.ArquivoExcel).value(u"cells"_s).toObject();
        const auto v = [&](const char* a) { return cel.value(QLatin1String(a)).toObject().value(u"value"_s); };
        EXPECT_EQ(v("A5").toString(), u"Dt Pgto"_s);
        EXPECT_EQ(v("B6").toString(), u"25/00003"_s);
        EXPECT_EQ(v("A6").toString(), u"20/05/2025"_s);
        EXPECT_EQ(v("J6").toString(), u"20/05/2025"_s);
        EXPECT_EQ(v("A7").toString(), u"02/05/2025"_s);
        EXPECT_EQ(v("N7").toString(), u"30/04/2025"_s);
    });
}

// The export's pass reads only the columns its sheet writes, whichever date
// the list is of: the list's select list narrows.
TEST_F(RecEmitidoTest, ExportPassReadsOnlyTheSheetsColumns)
{
    for (const int data : {0, 1}) {
        auto f = filtro();
        f->RG_Tipo->setItemIndex(3);
        f->RG_Data->setItemIndex(data);
        EXPECT_EQ(pesquisa(*f,
                           [&](TF_RecEmitido&) {
                               const db::ListPass pass(emitidos(),
                                                       {u"Rc_NrRecibo"_s, u"Sv_Referencia"_s, u"Mo_Sigla"_s});
                               EXPECT_TRUE(pass.narrowed()) << data;
                               EXPECT_EQ(pass.fieldCount(), 3) << data;
                           }),
                  1)
            << data;
    }
}

// Receipts of one number come by their key in the list and in its export,
// however they were stored and whenever they were issued.
TEST_F(RecEmitidoTest, ReceiptsOfOneNumberComeByKeyInTheListAndItsExport)
{
    // The later key stored first and issued first.
    for (const auto& [codigo, dia] : {std::pair{12, 6}, std::pair{11, 20}})
        conn().exec(u"INSERT INTO S_Recibo (Rc_Codigo, Rc_NrRecibo, Rc_CodServico, Rc_VlTotal, Rc_TotalMD, "
                    u"Rc_Pagamento, Rc_Cheque) VALUES (:c, '25/00099', 1, 10, 1, :p, :ch)"_s,
                    {{u"c"_s, codigo}, {u"p"_s, QDate(2025, 5, dia)}, {u"ch"_s, u"CH%1"_s.arg(codigo)}});
    auto f = filtro();
    f->RG_Tipo->setItemIndex(3);
    pesquisa(*f, [&](TF_RecEmitido& l) {
        QStringList lista;
        for (emitidos().first(); !emitidos().eof(); emitidos().next())
            lista << u"CH"_s + emitidos().fieldByName(u"Rc_Codigo"_s).asString();
        ASSERT_TRUE(lista.contains(u"CH11"_s)) << lista.join(u' ').toStdString();
        EXPECT_EQ(lista.mid(lista.indexOf(u"CH11"_s), 2), (QStringList{u"CH11"_s, u"CH12"_s}));
        l.SB_ExcelClick();
        ASSERT_FALSE(l.ArquivoExcel.isEmpty()) << textos().join(u"|"_s).toStdString();
        const QJsonObject cel = testsupport::workbookDump(l.ArquivoExcel).value(u"cells"_s).toObject();
        QStringList exportadas;
        for (int linha = 6; linha < 6 + lista.size(); ++linha)
            exportadas << cel.value(u"L%1"_s.arg(linha)).toObject().value(u"value"_s).toString();
        EXPECT_EQ(exportadas, lista);
    });
}

} // namespace
