/*
 * Shows the profit and loss detail of one process and works out its totals. The opener fills in
 * the process code and labels; CalculaTotais then has CalculaPLServ read the cost, charge,
 * invoice, receipt and advance rows into one Entrada and pass it to pl::serv::calcula. Reading and
 * calculating are free functions that need only a connection and a process code, so they do not
 * depend on the screen. The sheet row itself is the session's shared qyCServ, to which the audit
 * columns are posted.
 */
#include "results/U_Cost_ServPL.h"

#include "data/DataModule.h"
#include "data/U_DM_Fin.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/db/Errors.h"
#include "platform/db/Query.h"
#include "platform/db/Sql.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Widgets.h"
#include "results/LeituraPL.h"
#include "results/TelaResultado.h"
#include "results/U_Cost_ServPLPrint.h"
#include "session/OneRowScreen.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The edition whose result adds the settled invoices.
bool edicaoSomaLiquidadas()
{
    return session().constantes().EdTemp == u"TruckDWORAX"_s;
}

// The open-ended rows of the process: value, paid local value, currency,
// side.
void linhasDoProcesso(db::Connection& c, const QStringList& sql, const QString& prefixo, const QString& pago,
                      int processo, std::vector<pl::Linha>& linhas)
{
    pl::le(c, sql, processo, [&](db::Query& q) {
        linhas.push_back({q.fieldByName(prefixo + u"_Valor"_s).asFloat(), q.fieldByName(pago).asFloat(),
                          q.fieldByName(prefixo + u"_Moeda"_s).asInteger(),
                          q.fieldByName(prefixo + u"_PpCc"_s).asString()});
    });
}

// The first slot row of the process.
void slotsDoProcesso(db::Connection& c, const QString& tabela, const QString& prefixo, const QString& ligacao,
                     int processo, std::vector<pl::Linha>& linhas)
{
    // The %1 stays in the text as the place of the slot number, so that pl::slots14 can build the
    // columns of all the slots.
    const QString tx = prefixo + u"_Tx%1"_s;
    bool primeira = true;
    pl::le(c,
           pl::slots14({tx + u"VlrOri"_s, tx + u"Reais"_s, tx + u"Md"_s, tx + u"Pgto"_s}, prefixo + u"_Codigo"_s)
               + QStringList{u"from "_s + tabela, u"where "_s + ligacao + u" = :pp1"_s,
                             u"Order by "_s + prefixo + u"_Codigo"_s},
           processo, [&](db::Query& q) {
               // The callback may run for several rows, but only the first adds its slots. The
               // ordering by code makes that the row with the lowest code, so the choice does not
               // vary between runs.
               if (primeira)
                   pl::poeSlots(q, prefixo, linhas);
               primeira = false;
           });
}

} // namespace

// Adds to the vectors already in e, so it expects a fresh Entrada, with notaFiscal set beforehand
// because that flag decides whether the last query runs. Slot lines and open-ended lines end up in
// the same vector, slots first, unlike the input of the result sheet, which keeps them apart. The
// outer joins keep a line whose currency or class has no match.
void LeEntradaPLServ(db::Connection& c, int processo, pl::serv::Entrada& e)
{
    slotsDoProcesso(c, u"S_Custo"_s, u"Cus"_s, u"Cus_CodServ"_s, processo, e.custos);
    // Both currencies under names of their own, so no driver has to choose
    // between two Mo_Sigla columns.
    linhasDoProcesso(c,
                     {u"SELECT Csn_Valor, Csn_PgtoValor, Csn_Moeda, Csn_PpCc,"_s,
                      u"MdOri.Mo_Sigla as MdOri, MdPgt.Mo_Sigla as MdPgt from S_CustoNew"_s,
                      u"LEFT OUTER JOIN A_Moeda as MdOri ON Csn_Moeda     = MdOri.Mo_Codigo"_s,
                      u"LEFT OUTER JOIN A_Moeda as MdPgt ON Csn_PgtoMoeda = MdPgt.Mo_Codigo"_s,
                      u"LEFT OUTER JOIN TxOutClasse ON Csn_Classe = To_Codigo"_s, u"where Csn_CodServ = :pp1"_s},
                     u"Csn"_s, u"Csn_PgtoValor"_s, processo, e.custos);
    slotsDoProcesso(c, u"S_Adicional"_s, u"Adc"_s, u"Adc_CodServ"_s, processo, e.adicionais);
    linhasDoProcesso(c,
                     {u"SELECT Adn_Valor, Adn_PgReal, Adn_Moeda, Adn_PpCc, Mo_Sigla from S_AdicionalNew"_s,
                      u"LEFT OUTER JOIN A_Moeda ON Adn_Moeda = Mo_Codigo"_s,
                      u"LEFT OUTER JOIN TxOutClasse ON Adn_Classe = To_Codigo"_s, u"where Adn_CodServ = :pp1"_s},
                     u"Adn"_s, u"Adn_PgReal"_s, processo, e.adicionais);
    // For these processes the invoices are found through Inv_CodHouse, which is compared with the
    // process code.
    pl::leInvoices(c, u"Inv_CodHouse"_s, processo, e.invoices);
    pl::le(c, {u"SELECT Rc_Retencao, Rc_Adianta, Rc_VlTotal from S_Recibo"_s, u"where Rc_CodServico = :pp1"_s}, processo,
           [&](db::Query& q) {
               e.recibos.push_back({q.fieldByName(u"Rc_Retencao"_s).asFloat(), q.fieldByName(u"Rc_Adianta"_s).asFloat(),
                                    q.fieldByName(u"Rc_VlTotal"_s).asFloat()});
           });
    // The sum comes back as a single row, so the value is assigned, not accumulated.
    pl::le(c, {u"SELECT SUM(Adt_ValorReais)Tot from S_Adianta"_s, u"where Adt_CodServico = :pp1"_s}, processo,
           [&](db::Query& q) { e.adiantamentos = q.fieldByName(u"Tot"_s).asFloat(); });
    if (e.notaFiscal)
        pl::leNotaFiscal(c, u"Sv_Codigo"_s, processo, e.nf);
}

// Posts only the audit columns, leaving the sheet's totals and result to the result screen. The
// second list is the first without its leading entry, so ColunasAuditoriaResultado must keep its
// order.
void PostaAuditoriaServ()
{
    const QStringList colunas = ColunasAuditoriaResultado();
    TDataModule::postOnly(session().fin().qyCServ, session().fin().upCServ, u"S_Cost_Serv"_s, colunas, colunas.mid(1));
}

// Works on the same sheet query and data source as the result screen, so both look at the same
// row.
TF_Cost_ServPL::TF_Cost_ServPL(QWidget* owner)
    : TelaPL(owner, "F_Cost_ServPL", session().fin().qyCServ, session().fin().DS_CServ, session().fin().ModoCServ)
{
    // Hidden carrier of the process code: the opener writes it by the name "EdCodServ" and
    // CalculaTotais reads it back.
    EdCodServ = ui::named(new QLineEdit(this), "EdCodServ");
    EdCodServ->hide();

    L_Refe = ui::named(new QLabel(this), "L_Refe");
    L_Modal = ui::named(new QLabel(this), "L_Modal");
    montaBarra({L_Refe, L_Modal});

    montaGrupos();
    GB_Invoice = paineis_.grupo(this, "GB_Invoice", u"INVOICE"_s, "I", false);

    GB_Nota = ui::named(new QGroupBox(this), "GB_Nota");
    L_Inv_1 = ui::named(new QLabel(GB_Nota), "L_Inv_1");
    L_Inv_2 = ui::named(new QLabel(GB_Nota), "L_Inv_2");
    L_Inv_3 = ui::named(new QLabel(GB_Nota), "L_Inv_3");
    auto* nota = new QVBoxLayout(GB_Nota);
    for (QLabel* l : {L_Inv_1, L_Inv_2, L_Inv_3}) {
        l->setAlignment(Qt::AlignCenter);
        nota->addWidget(l);
    }
    QGridLayout* grupos = gradeGrupos(GB_Nota);

    // The groups come back in the order of the names passed, and the indexes below rely on that.
    const QList<QGroupBox*> pagos = montaPagos("GB_MBL", "GB_HBL", "GB_Inv");
    GB_MBL = pagos.at(0);
    GB_HBL = pagos.at(1);
    GB_Inv = pagos.at(2);
    // The close date of the process, without a currency.
    GB_Finalizacao = ui::named(new QGroupBox(u"Finalização Financeira"_s, this), "GB_Finalizacao");
    pFinalizacao = pl::Paineis::painel(GB_Finalizacao, u"pFinalizacao"_s);
    (new QHBoxLayout(GB_Finalizacao))->addWidget(pFinalizacao);
    montaResultado();
    auto* totais = new QHBoxLayout;
    for (QGroupBox* g : {GB_MBL, GB_HBL, GB_Inv, GB_Finalizacao, GB_Resultado})
        totais->addWidget(g);

    montaCorpo(grupos, totais);
}

// The panels are cleared and the close date is written before AbreTela, so they show the current
// sheet even when AbreTela answers false and the rest is skipped. The date is read from the shared
// sheet query, which must already stand on the process's sheet.
void TF_Cost_ServPL::FormShow()
{
    pFinalizacao->clear();
    pResult->clear();
    L_PT->clear();
    const QDate fecho = session().fin().qyCServ.fieldByName(u"Cs_Finaliza"_s).asDate();
    if (db::dateSet(fecho))
        pFinalizacao->setText(fecho.toString(u"dd/MM/yyyy"_s));
    if (!AbreTela())
        return;
    lote_ = false;
    const TF_Constantes& k = session().constantes();
    RotulaTela(u"P/L "_s + k.EdLocSigla + u"  -  "_s + L_Refe->text());

    // The note says whether the settled invoices enter the result, in the
    // user's language; these texts are the edition's own, not the
    // dictionary's.
    struct Nota {
        const char* idioma;
        const char* fora[2];
        const char* dentro[2];
    };
    static const Nota notas[] = {
        {"1", {"Não é considerada", "no Resultado."}, {"Valor considerado", "no Resultado."}},
        {"2", {"It is not considered", "in the Result."}, {"Value considered", "in the Result"}},
        {"3", {"No considerado", "en el Resultado."}, {"Valor considerado", "en el Resultado"}},
    };
    L_Inv_1->setText(u"INVOICE"_s);
    // Only the entry whose code equals EdTraducao sets the two lines; with any other language code
    // they keep the text they had.
    for (const Nota& n : notas) {
        if (k.EdTraducao != QLatin1String(n.idioma))
            continue;
        const char* const* textos = edicaoSomaLiquidadas() ? n.dentro : n.fora;
        L_Inv_2->setText(QString::fromUtf8(textos[0]));
        L_Inv_3->setText(QString::fromUtf8(textos[1]));
    }
}

void TF_Cost_ServPL::ZeraCalculo()
{
    TotaisPLServ = pl::serv::TotaisPLServ{};
}

// The flags are set before LeEntradaPLServ because it already looks at notaFiscal while reading.
// The calculation gets Tr as a function, so it can word its memo in the user's language without
// knowing the session.
pl::serv::Resposta CalculaPLServ(db::Connection& c, int processo, const MoedasPL& moedas, bool notaFiscal)
{
    pl::serv::Entrada e;
    e.moedaLocal = moedas.local;
    e.moedaDolar = moedas.dolar;
    e.notaFiscal = notaFiscal;
    e.somaLiquidadas = edicaoSomaLiquidadas();
    LeEntradaPLServ(c, processo, e);
    return pl::serv::calcula(e, [](const QString& t) { return Tr(t); });
}

// Keeps the totals in TotaisPLServ and answers the memo lines. A code box that is empty or not
// numeric gives process 0, since toInt answers 0 on failure.
QStringList TF_Cost_ServPL::CalculaTotais(bool lote)
{
    const TF_Constantes& k = session().constantes();
    // The Nota Fiscal step is the interactive screen's only.
    const bool notaFiscal = !lote && k.EdExterior == u"True"_s && k.EdLocPais == u"Brasil"_s;
    const pl::serv::Resposta r = CalculaPLServ(session().connection(), EdCodServ->text().toInt(), moedas, notaFiscal);
    TotaisPLServ = r.totais;
    return r.memo;
}

void TF_Cost_ServPL::PostaAuditoria()
{
    // No change history: the post is the navigator's one unit.
    PostaAuditoriaServ();
}

void TF_Cost_ServPL::SB_PrintClick()
{
    ImprimeDetalhePLServ(*this);
}

void TF_Cost_ServPL::SB_PdfClick()
{
    SalvaPdfDetalhePLServ(*this);
}
