/*
 * Issues an agent invoice with up to sixteen debit and credit lines, and shows, edits, prints,
 * mails or deletes an existing one. The header record and the line record are two shared datasets
 * of the session, bound directly to the edits, and their state (browse, edit, insert) decides what
 * each button may do. The caller sets the hidden parameter edits, and opens the invoice if it
 * exists, before the form shows. A new invoice goes from Incluir through the lines and the total
 * to Confirmar, which saves everything in one transaction. Later changes of status, notes or rates
 * go through the navigator on the last page or the rate button.
 */
#include "invoices/U_InvoiceTotal.h"

#include "calendar/U_Periodo.h"
#include "company/U_EndFuncoes.h"
#include "company/U_Endereco.h"
#include "data/U_DM_Serv.h"
#include "data/U_DM_Geral.h"
#include "invoices/BarraInvoice.h"
#include "data/U_DM_Inv.h"
#include "invoices/U_InvoiceTotalExcel.h"
#include "invoices/U_InvoiceTotalPDF.h"
#include "lookups/U_ChamaPre.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/db/Errors.h"
#include "platform/db/Lookup.h"
#include "platform/db/Mark.h"
#include "platform/db/Query.h"
#include "platform/text/Format.h"
#include "platform/text/Rounding.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DBNavigator.h"
#include "platform/ui/Guard.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Screens.h"
#include "platform/ui/Widgets.h"
#include "registrations/Registration.h"
#include "data/U_DM_Cad1.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "session/U_FuncaoRotina.h"
#include "session/U_Msg.h"
#include "data/U_DM_Truck.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using cadastro::textoMsg;
using ui::named;

namespace {

// Drops the "-" typed in an amount of the invoice lines.
class SemSinalInvoice : public QObject {
public:
    // Made a child of the screen, so Qt deletes the filter together with it and no one else has to
    // own it.
    SemSinalInvoice(TF_InvoiceTotal* tela) : QObject(tela), tela_(tela) {}
    // Swallows the key press when the screen refuses the character, so it never reaches the edit.
    // Text pasted with the mouse does not arrive as a key press, which is why Confirmar looks for
    // negative lines again.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress) {
            const QString t = static_cast<QKeyEvent*>(e)->text();
            // Shift, the arrows and similar keys carry no text, and reading the first character of
            // an empty string would be out of range.
            if (!t.isEmpty() && tela_->DBEdit7KeyPress(t.at(0)))
                return true;
        }
        return QObject::eventFilter(o, e);
    }

private:
    // Not owned; the screen is also the filter's parent and therefore outlives it.
    TF_InvoiceTotal* tela_;
};

// These helpers go to the session's module at each call. Each field access thus works on the
// current record of the shared dataset, also after it has been closed and opened with another
// statement.
TDM_Inv& dmInv() { return session().inv(); }
db::Field campoInv(const char* nome) { return dmInv().qyInvoice.fieldByName(QString::fromUtf8(nome)); }
db::Field campoTot(const QString& nome) { return dmInv().qyInvTot.fieldByName(nome); }

// Creates an edit bound to one field. It is read-only unless the caller says otherwise, and the
// calls in this screen keep that default: their values are set by code, not typed.
ui::DBEdit* editInvoice(QWidget* pai, const char* nome, db::DataSource* ds, const char* campo, bool soLeitura = true)
{
    auto* e = named(new ui::DBEdit(pai), nome);
    e->setDataSource(ds);
    e->setDataField(QString::fromUtf8(campo));
    e->setReadOnly(soLeitura);
    return e;
}

// The rate of the newest daily-rate header for the currency codes given.
double taxaMaisNova(const QStringList& siglas)
{
    // The list needs one or two symbols; a second one is an alternative spelling of the same
    // currency, and either may match. The highest Tx_Codigo stands for the newest header.
    db::Query q(&session().connection());
    q.SQL = QStringList{u"SELECT TxDt_Codigo, TxDt_Moeda, TxDt_Taxa from A_TaxasDet"_s,
                        u"LEFT OUTER JOIN A_Moeda ON TxDt_Moeda = Mo_Codigo"_s,
                        u"where TxDt_CodTaxa in (SELECT MAX(Tx_Codigo) from A_Taxas)"_s,
                        siglas.size() > 1 ? u"and   (Mo_Sigla = :pp1 or Mo_Sigla = :pp2)"_s
                                          : u"and   (Mo_Sigla = :pp1)"_s};
    q.paramByName(u"pp1"_s).setAsString(siglas.at(0));
    if (siglas.size() > 1)
        q.paramByName(u"pp2"_s).setAsString(siglas.at(1));
    q.open();
    // Only the newest header is looked at. When it has no rate for the currency the result is 0,
    // and no older rate is taken in its place.
    return q.eof() ? 0.0 : q.fieldByName(u"TxDt_Taxa"_s).asFloat();
}

} // namespace

// Builds the three pages in code and ties each edit to its field. Nothing is read from the
// database here; the lines, currencies and labels are loaded in FormShow, after the caller has set
// the parameters.
TF_InvoiceTotal::TF_InvoiceTotal(QWidget* owner) : ui::Form(owner, "F_InvoiceTotal", u"Emissão de Invoice "_s)
{
    db::DataSource* ds = &dmInv().DS_Invoice;
    db::DataSource* dsTot = &dmInv().DS_InvTot;
    // The two hidden edits are the screen's parameters. EditParam holds "truck" for an invoice of
    // a master and another type for one of a process, and it is stored in Inv_TipoMasHou on
    // inclusion. EditParamProfit starts with its own name as text, so it does not count as
    // "PROFIT" until a caller writes that.
    EditParam = named(new QLineEdit(this), "EditParam");
    EditParamProfit = named(new QLineEdit(u"EditParamProfit"_s, this), "EditParamProfit");
    EditParam->hide();
    EditParamProfit->hide();

    // Tool bar.
    SB_Fechar = ui::textButton(this, "SB_Fechar", u"Fechar"_s, u"Fechar"_s);
    SB_Calendario = ui::textButton(this, "SB_Calendario", u"Calendário"_s, u"Calendário"_s);
    SB_Calculadora = ui::textButton(this, "SB_Calculadora", u"Calculadora"_s, u"Calculadora"_s);
    DBE_TipoImExAg = editInvoice(this, "DBE_TipoImExAg", ds, "Inv_TipoImExAg");
    DBE_TipoMasHou = editInvoice(this, "DBE_TipoMasHou", ds, "Inv_TipoMasHou");
    SB_EMail1 = ui::textButton(this, "SB_EMail1", u"E-mail"_s, u"E-mail"_s);
    SB_Delete = ui::textButton(this, "SB_Delete", u"Excluir"_s, u"Excluir esta Fatura."_s);
    SB_Print = ui::textButton(this, "SB_Print", u"Impressão"_s, u"Impressão"_s);
    SB_PDF = ui::textButton(this, "SB_PDF", u"PDF"_s, u"Salvar Arquivo em formato PDF"_s);
    SB_Excel = ui::textButton(this, "SB_Excel", u"Excel"_s, u"Excel"_s);
    // Mail, PDF and Excel need a numbered invoice; Botoes switches them on when there is one.
    for (QToolButton* b : {SB_EMail1, SB_PDF, SB_Excel})
        b->setEnabled(false);
    auto* barra = new QHBoxLayout;
    barra->addWidget(SB_Fechar);
    barra->addWidget(SB_Calendario);
    barra->addWidget(SB_Calculadora);
    barra->addWidget(new QLabel(u"Invoice:"_s, this));
    barra->addWidget(DBE_TipoImExAg);
    barra->addWidget(DBE_TipoMasHou);
    barra->addStretch();
    for (QToolButton* b : {SB_EMail1, SB_Delete, SB_Print, SB_PDF, SB_Excel})
        barra->addWidget(b);

    PageControl1 = named(new QTabWidget(this), "PageControl1");
    TS_Principal = named(new QWidget, "TS_Principal");
    TS_Detalhe = named(new QWidget, "TS_Detalhe");
    TS_Observacao = named(new QWidget, "TS_Observacao");
    PageControl1->addTab(TS_Principal, u"Principal"_s);
    PageControl1->addTab(TS_Detalhe, u"Detalhe"_s);
    PageControl1->addTab(TS_Observacao, u"Observação"_s);

    // "Principal".
    DBE_DataInvoice = editInvoice(TS_Principal, "DBE_DataInvoice", ds, "Inv_DataInvoice");
    DBE_NumeroInvoice = editInvoice(TS_Principal, "DBE_NumeroInvoice", ds, "Inv_NumeroInvoice");
    DBE_Referencia = editInvoice(TS_Principal, "DBE_Referencia", ds, "Inv_Referencia");
    DBE_QuantReser = editInvoice(TS_Principal, "DBE_QuantReser", ds, "Inv_QuantReser");
    DBE_AgenteFanta = editInvoice(TS_Principal, "DBE_AgenteFanta", ds, "Inv_AgenteFanta");
    DBE_AgenteLin1 = editInvoice(TS_Principal, "DBE_AgenteLin1", ds, "Inv_AgenteLin1");
    DBE_AgenteLin2 = editInvoice(TS_Principal, "DBE_AgenteLin2", ds, "Inv_AgenteLin2");
    DBE_AgenteLin3 = editInvoice(TS_Principal, "DBE_AgenteLin3", ds, "Inv_AgenteLin3");
    SB_AlteraAgente = ui::textButton(TS_Principal, "SB_AlteraAgente", u"Alterar"_s, u"Alterar Agente desta Invoice"_s);
    L_NumDoc = named(new QLabel(TS_Principal), "L_NumDoc");
    L_Origem = named(new QLabel(TS_Principal), "L_Origem");
    L_Saida = named(new QLabel(TS_Principal), "L_Saida");
    L_Opera = named(new QLabel(TS_Principal), "L_Opera");
    DBM_DescriReserva = named(new ui::DBMemo(TS_Principal), "DBM_DescriReserva");
    DBM_DescriReserva->setDataSource(ds);
    DBM_DescriReserva->setDataField(u"Inv_DescriReserva"_s);
    DBM_DescriReserva->setMaximumHeight(60);
    // The first list is what the user sees and the second what the field stores. Here they are
    // equal; in the status group further down they differ.
    DBRG_DebCre = new ui::DBRadioGroup(u"DBRG_DebCre"_s, u"Nota:"_s, {u"DEBIT"_s, u"CREDIT"_s},
                                       {u"DEBIT"_s, u"CREDIT"_s}, 2, TS_Principal);
    DBRG_DebCre->setDataSource(ds);
    DBRG_DebCre->setDataField(u"Inv_DebCre"_s);
    auto* gbTotal = named(new QGroupBox(u"TOTAL INVOICE:"_s, TS_Principal), "GB_Total");
    DBE_DebCre = editInvoice(gbTotal, "DBE_DebCre", ds, "Inv_DebCre");
    DBE_InvoiceTot = editInvoice(gbTotal, "DBE_InvoiceTot", ds, "Inv_InvoiceTot");
    DBLCB_Moeda = named(new ui::DBLookupCombo(gbTotal), "DBLCB_Moeda");
    DBLCB_Moeda->setDataSource(ds);
    DBLCB_Moeda->setDataField(u"Inv_Moeda"_s);
    DBLCB_Moeda->setListSource(&session().cad1().DS_Moeda, u"Mo_Codigo"_s, u"Mo_Sigla"_s);
    auto* lt = new QHBoxLayout(gbTotal);
    lt->addWidget(DBE_DebCre);
    lt->addWidget(DBE_InvoiceTot);
    lt->addWidget(DBLCB_Moeda);
    auto* gbAlt = named(new QGroupBox(u"Alteração:"_s, TS_Principal), "GB_Alteracao");
    // Disabling the box also disables the three edits in it: user, date and time of the last
    // change are for display.
    gbAlt->setEnabled(false);
    DBE_Usuario = editInvoice(gbAlt, "DBE_Usuario", ds, "Inv_Usuario");
    DBE_UsuData = editInvoice(gbAlt, "DBE_UsuData", ds, "Inv_UsuData");
    DBE_UsuHora = editInvoice(gbAlt, "DBE_UsuHora", ds, "Inv_UsuHora");
    auto* la = new QHBoxLayout(gbAlt);
    la->addWidget(DBE_Usuario);
    la->addWidget(DBE_UsuData);
    la->addWidget(DBE_UsuHora);
    SB_Incluir = named(new QPushButton(u"Incluir"_s, TS_Principal), "SB_Incluir");
    SB_Incluir->setToolTip(u"Incluir Nova Fatura"_s);
    SB_Confirmar = named(new QPushButton(u"Confirmar"_s, TS_Principal), "SB_Confirmar");
    SB_Confirmar->setToolTip(u"Confirma a Inclusão desta Fatura."_s);
    SB_Cancelar = named(new QPushButton(u"Cancelar"_s, TS_Principal), "SB_Cancelar");
    SB_Cancelar->setToolTip(u"Cancela a Inclusão desta Fatura."_s);
    // Both buttons only make sense during an inclusion, so they wait for SB_IncluirClick.
    SB_Confirmar->setEnabled(false);
    SB_Cancelar->setEnabled(false);
    auto* gp = new QGridLayout(TS_Principal);
    ui::addLabeled(gp, TS_Principal,
                   {{"Emissão", DBE_DataInvoice, 0, 0, 1},
                    {"Invoice Nº", DBE_NumeroInvoice, 0, 2, 1},
                    {"Referencia", DBE_Referencia, 1, 0, 1},
                    {"Quant", DBE_QuantReser, 1, 2, 1},
                    {"Agente:", DBE_AgenteFanta, 2, 0, 3},
                    {"Número Documento", L_NumDoc, 6, 0, 1},
                    {"Origem", L_Origem, 6, 2, 1},
                    {"Saída Efetiva", L_Saida, 7, 0, 1},
                    {"Finalização Operacional", L_Opera, 7, 2, 1}});
    gp->addWidget(new QLabel(u"House"_s, TS_Principal), 1, 4);
    gp->addWidget(SB_AlteraAgente, 2, 4);
    gp->addWidget(DBE_AgenteLin1, 3, 1, 1, 3);
    gp->addWidget(DBE_AgenteLin2, 4, 1, 1, 3);
    gp->addWidget(DBE_AgenteLin3, 5, 1, 1, 3);
    gp->addWidget(new QLabel(u"Comentário impresso nesta Invoice:"_s, TS_Principal), 8, 0, 1, 4);
    gp->addWidget(DBM_DescriReserva, 9, 0, 1, 5);
    gp->addWidget(DBRG_DebCre, 10, 0, 1, 2);
    gp->addWidget(gbTotal, 10, 2, 1, 3);
    gp->addWidget(gbAlt, 11, 0, 1, 3);
    auto* bi = new QHBoxLayout;
    for (QPushButton* b : {SB_Incluir, SB_Confirmar, SB_Cancelar}) {
        // In a dialog an auto-default button may be pressed by Enter, so leaving this on could
        // include or confirm an invoice from within an edit.
        b->setAutoDefault(false);
        bi->addWidget(b);
    }
    gp->addLayout(bi, 11, 3, 1, 2);

    // "Detalhe".
    DBE_AgenteDetalhe = editInvoice(TS_Detalhe, "DBE_AgenteDetalhe", ds, "Inv_AgenteFanta");
    DBE_NotaDe = editInvoice(TS_Detalhe, "DBE_NotaDe", ds, "Inv_DebCre");
    auto* gd = new QGridLayout(TS_Detalhe);
    gd->setVerticalSpacing(1);
    gd->addWidget(DBE_AgenteDetalhe, 0, 0, 1, 2);
    gd->addWidget(new QLabel(u"Nota de:"_s, TS_Detalhe), 0, 2);
    gd->addWidget(DBE_NotaDe, 0, 3);
    gd->addWidget(new QLabel(u"DEBIT"_s, TS_Detalhe), 1, 2);
    gd->addWidget(new QLabel(u"CREDIT"_s, TS_Detalhe), 1, 3);
    // One filter serves the 32 amount edits; the description edits do not get it, as a hyphen is
    // valid there.
    auto* filtro = new SemSinalInvoice(this);
    // The arrays count from 0 and the table's fields from 1: index 0 is It_Linha1, It_Debit1 and
    // It_Credit1, index 15 is It_Linha16 and its pair. The row in the grid is i + 2, so the lines
    // occupy rows 2 to 17 and the total starts at row 18.
    for (int i = 0; i < 16; ++i) {
        const QString n = QString::number(i + 1);
        SB_Tx[i] = new QToolButton(TS_Detalhe);
        SB_Tx[i]->setObjectName(u"SB_Tx"_s + n);
        SB_Tx[i]->setText(n);
        // Stays hidden unless LinhasEscolhidas finds that the line texts must be picked from a
        // list.
        SB_Tx[i]->hide();
        DBELinhaTx[i] = new ui::DBEdit(TS_Detalhe);
        DBELinhaTx[i]->setObjectName(u"DBELinhaTx"_s + n);
        DBELinhaTx[i]->setDataSource(dsTot);
        DBELinhaTx[i]->setDataField(u"It_Linha"_s + n);
        DBEDebit[i] = new ui::DBEdit(TS_Detalhe);
        DBEDebit[i]->setObjectName(u"DBEDebit"_s + n);
        DBEDebit[i]->setDataSource(dsTot);
        DBEDebit[i]->setDataField(u"It_Debit"_s + n);
        DBECredit[i] = new ui::DBEdit(TS_Detalhe);
        DBECredit[i]->setObjectName(u"DBECredit"_s + n);
        DBECredit[i]->setDataSource(dsTot);
        DBECredit[i]->setDataField(u"It_Credit"_s + n);
        for (ui::DBEdit* e : {DBEDebit[i], DBECredit[i]}) {
            e->setDisplayFormat(u"###,###,##0.00"_s);
            e->installEventFilter(filtro);
        }
        gd->addWidget(SB_Tx[i], i + 2, 0);
        gd->addWidget(DBELinhaTx[i], i + 2, 1);
        gd->addWidget(DBEDebit[i], i + 2, 2);
        gd->addWidget(DBECredit[i], i + 2, 3);
        // Passes the line number as the fields count it, from 1, not the array index.
        connect(SB_Tx[i], &QToolButton::clicked, this, ui::guard([this, i] { SB_TxClick(i + 1); }));
    }
    Label7 = named(new QLabel(TS_Detalhe), "Label7");
    SB_Calcular = ui::textButton(TS_Detalhe, "SB_Calcular", u"Calcular"_s, u"Calcula os Totais desta Fatura."_s);
    DBE_TotalDetalhe = editInvoice(TS_Detalhe, "DBE_TotalDetalhe", ds, "Inv_InvoiceTot");
    gd->addWidget(SB_Calcular, 18, 1);
    gd->addWidget(Label7, 18, 2);
    gd->addWidget(new QLabel(u"Total:"_s, TS_Detalhe), 19, 2);
    gd->addWidget(DBE_TotalDetalhe, 19, 3);

    // "Observação".
    DBM_Obs = named(new ui::DBMemo(TS_Observacao), "DBM_Obs");
    DBM_Obs->setDataSource(ds);
    DBM_Obs->setDataField(u"Inv_Obs"_s);
    auto* gbTipo = named(new QGroupBox(u"Tipo"_s, TS_Observacao), "GB_Tipo");
    DBE_PgtoNome = editInvoice(gbTipo, "DBE_PgtoNome", ds, "Inv_PgtoNome");
    (new QHBoxLayout(gbTipo))->addWidget(DBE_PgtoNome);
    // The stored values are what the rest of the code compares with, so "STANDY BY" must keep its
    // spelling here even though the user reads "Stand By". PROFIT is not among the choices; it is
    // set by SB_IncluirClick.
    DBRG_Status = new ui::DBRadioGroup(
        u"DBRG_Status"_s, u"Status"_s, {u"Aprovado"_s, u"Reprovado"_s, u"Stand By"_s, u"Provisão"_s, u"Bacen"_s},
        {u"APROVADO"_s, u"REPROVADO"_s, u"STANDY BY"_s, u"PROVISÃO"_s, u"BACEN"_s}, 5, TS_Observacao);
    DBRG_Status->setDataSource(ds);
    DBRG_Status->setDataField(u"Inv_StatusTipo"_s);
    auto* gbStatus = named(new QGroupBox(u"Status"_s, TS_Observacao), "GB_Status");
    DBE_StatusNome = editInvoice(gbStatus, "DBE_StatusNome", ds, "Inv_StatusNome");
    DBE_StatusData = editInvoice(gbStatus, "DBE_StatusData", ds, "Inv_StatusData");
    DBE_StatusHora = editInvoice(gbStatus, "DBE_StatusHora", ds, "Inv_StatusHora");
    auto* ls = new QHBoxLayout(gbStatus);
    for (ui::DBEdit* e : {DBE_StatusNome, DBE_StatusData, DBE_StatusHora})
        ls->addWidget(e);
    auto* gbObs = named(new QGroupBox(u"Observação"_s, TS_Observacao), "GB_Observacao");
    DBE_ObsUsu = editInvoice(gbObs, "DBE_ObsUsu", ds, "Inv_ObsUsu");
    DBE_ObsData = editInvoice(gbObs, "DBE_ObsData", ds, "Inv_ObsData");
    DBE_ObsHora = editInvoice(gbObs, "DBE_ObsHora", ds, "Inv_ObsHora");
    auto* lo = new QHBoxLayout(gbObs);
    for (ui::DBEdit* e : {DBE_ObsUsu, DBE_ObsData, DBE_ObsHora})
        lo->addWidget(e);
    auto* gbTaxa = named(new QGroupBox(u"TAXA"_s, TS_Observacao), "GB_Taxa");
    DBE_TxUSD = editInvoice(gbTaxa, "DBE_TxUSD", ds, "Inv_TxUSD");
    DBE_TxEUR = editInvoice(gbTaxa, "DBE_TxEUR", ds, "Inv_TxEUR");
    SB_PegaTaxa = ui::textButton(gbTaxa, "SB_PegaTaxa", u"Alterar"_s, u"Alterar"_s);
    auto* lx = new QGridLayout(gbTaxa);
    ui::addLabeled(lx, gbTaxa, {{"USD", DBE_TxUSD, 0, 0, 1}, {"EUR", DBE_TxEUR, 1, 0, 1}});
    lx->addWidget(SB_PegaTaxa, 2, 1);
    auto* gbNav = named(new QGroupBox(u"Status"_s, TS_Observacao), "GB_Navegador");
    DBNavigator1 = named(new ui::DBNavigator(gbNav), "DBNavigator1");
    DBNavigator1->setDataSource(ds);
    // Only edit, post and cancel are offered: new invoices go through Confirmar and deletions
    // through SB_DeleteClick, each with its own checks.
    DBNavigator1->setVisibleButtons({ui::DBNavigator::nbEdit, ui::DBNavigator::nbPost, ui::DBNavigator::nbCancel});
    (new QHBoxLayout(gbNav))->addWidget(DBNavigator1);
    // PageControl1Change shows it when the last page is entered with the invoice in browse state.
    DBNavigator1->hide();
    auto* go = new QGridLayout(TS_Observacao);
    go->addWidget(DBM_Obs, 0, 0, 3, 2);
    go->addWidget(gbTipo, 0, 2);
    go->addWidget(DBRG_Status, 3, 0, 1, 3);
    go->addWidget(gbStatus, 4, 0);
    go->addWidget(gbObs, 4, 1);
    go->addWidget(gbTaxa, 1, 2, 2, 1);
    go->addWidget(gbNav, 4, 2);

    StatusBar1 = invoice::BarraInvoice(this);

    auto* box = new QVBoxLayout(this);
    box->addLayout(barra);
    box->addWidget(PageControl1);
    box->addWidget(StatusBar1);
    box->addWidget(EditParam);
    box->addWidget(EditParamProfit);

    // Formats.
    for (ui::DBEdit* e : {DBE_DataInvoice, DBE_UsuData, DBE_ObsData, DBE_StatusData})
        e->setDisplayFormat(u"dd/MM/yyyy"_s);
    for (ui::DBEdit* e : {DBE_UsuHora, DBE_ObsHora, DBE_StatusHora})
        e->setDisplayFormat(u"HH:mm:ss"_s);
    for (ui::DBEdit* e : {DBE_InvoiceTot, DBE_TotalDetalhe})
        e->setDisplayFormat(u"###,###,##0.00"_s);
    for (ui::DBEdit* e : {DBE_TxUSD, DBE_TxEUR})
        e->setDisplayFormat(u"###,###,##0.000000"_s);

    connect(SB_Incluir, &QPushButton::clicked, this, ui::guard([this] { SB_IncluirClick(); }));
    connect(SB_Confirmar, &QPushButton::clicked, this, ui::guard([this] { SB_ConfirmarClick(); }));
    connect(SB_Cancelar, &QPushButton::clicked, this, ui::guard([this] { SB_CancelarClick(); }));
    connect(SB_Fechar, &QToolButton::clicked, this, ui::guard([this] { SB_FecharClick(); }));
    connect(SB_Calendario, &QToolButton::clicked, this, ui::guard([] { AbreCalendario(); }));
    connect(SB_Calculadora, &QToolButton::clicked, this, ui::guard([] { AbreCalculadora(); }));
    connect(SB_Calcular, &QToolButton::clicked, this, ui::guard([this] { SB_CalcularClick(); }));
    connect(SB_Delete, &QToolButton::clicked, this, ui::guard([this] { SB_DeleteClick(); }));
    connect(SB_EMail1, &QToolButton::clicked, this, ui::guard([this] { SB_EMail1Click(); }));
    connect(SB_Print, &QToolButton::clicked, this, ui::guard([this] { SB_PrintClick(); }));
    connect(SB_PDF, &QToolButton::clicked, this, ui::guard([this] { SB_PDFClick(); }));
    connect(SB_Excel, &QToolButton::clicked, this, ui::guard([this] { SB_ExcelClick(); }));
    connect(SB_AlteraAgente, &QToolButton::clicked, this, ui::guard([this] { SB_AlteraAgenteClick(); }));
    connect(SB_PegaTaxa, &QToolButton::clicked, this, ui::guard([this] { SB_PegaTaxaClick(); }));
    connect(DBRG_DebCre, &ui::RadioGroup::itemClicked, this, ui::guard([this](int i) { DBRG_DebCreClick(i); }));
    // This signal comes after the page has already changed, so PaginaMudou cannot prevent the
    // change and has to switch back instead.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int i) { PaginaMudou(i); });
    PageControl1->tabBar()->installEventFilter(this);
    // Runs ahead of the navigator's own action, which is the moment to stamp user, date and rates
    // into the record about to be posted.
    DBNavigator1->BeforeAction = [this](ui::DBNavigator::Button b) { DBNavigator1BeforeAction(b); };
    DBNavigator1->OnClick = [this](ui::DBNavigator::Button b) { DBNavigator1Click(b); };
    registerTexts();
}

TF_InvoiceTotal::~TF_InvoiceTotal()
{
    // FormDestroy.
    ui::runGuarded([] {
        // The datasets belong to the session and outlive the form, so they are closed here. The
        // guard keeps an error in closing from leaving the destructor, which would end the
        // program.
        dmInv().qyInvTot.close();
        dmInv().qyInvoice.close();
    });
}

void TF_InvoiceTotal::Informa(const QString& texto, int tipo) { MD.execute(texto, tipo, PegaIdioma()); }

// True only in browse state. A closed dataset gives false, just like one being edited, so callers
// that must tell these apart also test active().
bool TF_InvoiceTotal::Navegando() const { return dmInv().qyInvoice.state() == db::DsState::Browse; }

// Stricter than the negation of Navegando: a closed dataset is not being edited either.
bool TF_InvoiceTotal::Editando() const
{
    const db::DsState s = dmInv().qyInvoice.state();
    return s == db::DsState::Edit || s == db::DsState::Insert;
}

void TF_InvoiceTotal::Formatos()
{
    // The display formats live on the edits; nothing to set on the fields.
}

// Switches the four outputs together: print, PDF, mail and Excel. They are on for an invoice that
// has its number and off while a new one is being typed.
void TF_InvoiceTotal::Botoes(bool saida)
{
    SB_Print->setEnabled(saida);
    for (QToolButton* b : {SB_PDF, SB_EMail1, SB_Excel})
        b->setEnabled(saida);
}

void TF_InvoiceTotal::Rodape() { invoice::ModoNaBarra(StatusBar1); }

// Loads what belongs to the invoice the caller left open: its lines, the currencies and the labels
// of the master or process. The number serves as the sign of a confirmed invoice; without one the
// outputs stay off and no last change is shown.
void TF_InvoiceTotal::FormShow()
{
    db::Query& tot = dmInv().qyInvTot;
    tot.close();
    // The lines are one record with sixteen groups of fields, found through the code of the
    // invoice it belongs to.
    tot.SQL = QStringList{u"SELECT * from S_InvoiceTotal"_s, u"where It_FaturaCodigo = :pp1"_s};
    tot.paramByName(u"pp1"_s).setAsInteger(campoInv("Inv_Codigo").asInteger());
    tot.open();
    Botoes(!campoInv("Inv_NumeroInvoice").asString().isEmpty());
    Cores();
    Rodape();
    if (!campoInv("Inv_NumeroInvoice").asString().isEmpty()) {
        // The label is found by object name, so this name has to agree with the one the status bar
        // was built with.
        StatusBar1->findChild<QLabel*>(u"Panel0"_s)
            ->setText(Tr(u"Alteração"_s) + u": "_s + campoInv("Inv_Usuario").asString() + u" "_s
                      + db::dateSetText(campoInv("Inv_UsuData").asDate()) + u" "_s
                      + campoInv("Inv_UsuHora").asDateTime().time().toString(u"HH:mm:ss"_s));
    }
    LinhasEscolhidas();
    db::Query& moeda = session().cad1().qyMoeda;
    moeda.close();
    moeda.SQL = QStringList{u"SELECT * from A_Moeda"_s, u"Order by Mo_Sigla"_s};
    moeda.open();
    // The combo fills its list from the currency dataset, so the reload has to follow the open.
    DBLCB_Moeda->reloadList();
    Labels();
    // Starts on the first page without running the checks for leaving one, and brings pagina_ into
    // line with what is shown.
    MostraAba(TS_Principal);
    for (int i = 0; i < 16; ++i)
        for (ui::DBEdit* e : {DBELinhaTx[i], DBEDebit[i], DBECredit[i]})
            e->setReadOnly(e == DBELinhaTx[i] && SB_Tx[i]->isVisible());
}

void TF_InvoiceTotal::LinhasEscolhidas()
{
    const TF_Constantes& k = session().constantes();
    // The settings are texts, and both must be exactly "True" for the picking buttons to appear.
    if (k.EdTaxaContabil != u"True"_s || k.EdExterior != u"True"_s)
        return;
    // The line texts come from the charge classes: picked, never typed.
    for (int i = 0; i < 16; ++i) {
        DBELinhaTx[i]->setReadOnly(true);
        DBELinhaTx[i]->setMinimumWidth(485);
        SB_Tx[i]->show();
    }
}

// Colours the amounts by the kind of note, red for DEBIT and blue for CREDIT; with another value
// the empty style returns them to the default.
void TF_InvoiceTotal::Cores()
{
    const QString nota = campoInv("Inv_DebCre").asString();
    QString estilo;
    if (nota == u"DEBIT"_s)
        estilo = u"color: red;"_s;
    else if (nota == u"CREDIT"_s)
        estilo = u"color: blue;"_s;
    for (QWidget* w : std::initializer_list<QWidget*>{DBE_DebCre, DBE_NotaDe, DBE_InvoiceTot, DBE_TotalDetalhe, Label7})
        w->setStyleSheet(estilo);
    // Also records the note kind as seen. DBRG_DebCreChange compares with this value, so it has to
    // run before Cores, or the change would go unnoticed and the old total would stay.
    debCreVisto_ = nota;
}

void TF_InvoiceTotal::Labels()
{
    // Reads the parameter and not the record's own type, so the caller must have set it for an
    // existing invoice as well.
    if (EditParam->text() == u"truck"_s)
        LabelsMaster();
    else
        LabelsProcesso();
}

// Fills the four labels from the invoice's master. They are cleared first, so a master that is not
// found leaves them blank instead of showing the previous one's data.
void TF_InvoiceTotal::LabelsMaster()
{
    for (QLabel* l : {L_NumDoc, L_Origem, L_Saida, L_Opera})
        l->clear();
    db::Query q(&session().connection());
    q.SQL = QStringList{u"SELECT Mat_NrMaster, Mat_FinalOperDt, Mat_OriPortoNome,"_s, u"Mat_SaidaRealDt from S_TruckMaster"_s,
                        u"where Mat_Codigo = :ppCodMas"_s};
    q.paramByName(u"ppCodMas"_s).setAsInteger(campoInv("Inv_CodMaster").asInteger());
    q.open();
    if (q.eof())
        return;
    L_NumDoc->setText(q.fieldByName(u"Mat_NrMaster"_s).asString());
    L_Origem->setText(q.fieldByName(u"Mat_OriPortoNome"_s).asString());
    L_Saida->setText(db::dateSetText(q.fieldByName(u"Mat_SaidaRealDt"_s).asDate()));
    L_Opera->setText(db::dateSetText(q.fieldByName(u"Mat_FinalOperDt"_s).asDate()));
}

// A process supplies only the document number and the closing date; origin and departure stay
// blank.
void TF_InvoiceTotal::LabelsProcesso()
{
    for (QLabel* l : {L_NumDoc, L_Origem, L_Saida, L_Opera})
        l->clear();
    db::Query q(&session().connection());
    q.SQL = QStringList{u"SELECT Sv_NrConhecimento, Sv_Finaliza"_s, u"from S_Servico"_s, u"where Sv_Codigo = :ppCodMas"_s};
    // Despite the parameter's name, the value bound here is the code of the process, Inv_CodHouse.
    q.paramByName(u"ppCodMas"_s).setAsInteger(campoInv("Inv_CodHouse").asInteger());
    q.open();
    if (q.eof())
        return;
    L_NumDoc->setText(q.fieldByName(u"Sv_NrConhecimento"_s).asString());
    L_Opera->setText(db::dateSetText(q.fieldByName(u"Sv_Finaliza"_s).asDate()));
}

// Starts a new invoice: puts both datasets into insert state, fills in the defaults and copies
// code and reference from the current master or process, which the caller must have open. Nothing
// is written to the database before Confirmar.
void TF_InvoiceTotal::SB_IncluirClick()
{
    SB_Incluir->setEnabled(false);
    Botoes(false);
    SB_Cancelar->setEnabled(true);
    SB_Confirmar->setEnabled(true);
    db::Query& inv = dmInv().qyInvoice;
    db::Query& tot = dmInv().qyInvTot;
    inv.close();
    // This select is wanted for its columns, not for rows: it gives an open dataset into which the
    // new record can be inserted.
    inv.SQL = QStringList{u"SELECT * from S_Invoice"_s, u"where Inv_Codigo < 0"_s};
    inv.open();
    tot.close();
    tot.SQL = QStringList{u"SELECT * from S_InvoiceTotal"_s, u"where It_Codigo < 0"_s};
    tot.open();
    inv.insert();
    campoInv("Inv_InvoiceTot").setAsFloat(0);
    // The starting status; PROFIT below or the country rule in Confirmar may replace it.
    campoInv("Inv_StatusTipo").setAsString(u"APROVADO"_s);
    campoInv("Inv_TipoMasHou").setAsString(EditParam->text());
    campoInv("Inv_TipoImExAg").clear();
    campoInv("Inv_TipoRecEmi").setAsString(u"Emitida"_s);
    // Exactly one of the two links is filled and the other is set to 0: a master invoice carries
    // Inv_CodMaster, a process invoice Inv_CodHouse. SB_DeleteClick passes both on when it looks
    // for the financial close.
    const bool master = EditParam->text() == u"truck"_s;
    if (master) {
        db::Query& m = session().truck().qyMaster;
        campoInv("Inv_CodMaster").setAsInteger(db::currentValue(m, u"Mat_Codigo"_s).toInt());
        campoInv("Inv_Referencia").setAsString(db::currentText(m, u"Mat_RefMaster"_s));
        campoInv("Inv_CodHouse").setAsInteger(0);
    } else {
        db::Query& s = session().serv().qyServ;
        campoInv("Inv_CodHouse").setAsInteger(db::currentValue(s, u"Sv_Codigo"_s).toInt());
        campoInv("Inv_Referencia").setAsString(db::currentText(s, u"Sv_Referencia"_s));
        campoInv("Inv_CodMaster").setAsInteger(0);
    }
    // Has to come after the default status it replaces. A PROFIT invoice is not sent to the
    // integration, which takes APROVADO alone.
    if (EditParamProfit->text() == u"PROFIT"_s)
        campoInv("Inv_StatusTipo").setAsString(u"PROFIT"_s);
    if (master) {
        AgenteDoMaster();
        db::Query q(&session().connection());
        q.SQL = QStringList{u"SELECT Sv_Codigo from S_Servico"_s, u"where Sv_CodMaster = :ppMas"_s};
        q.paramByName(u"ppMas"_s).setAsInteger(campoInv("Inv_CodMaster").asInteger());
        q.open();
        // Counts the processes under the master: with three of them the field gets 3. An invoice
        // of a single process gets 0, not 1.
        campoInv("Inv_QuantReser").setAsInteger(q.recordCount());
    } else {
        campoInv("Inv_QuantReser").setAsInteger(0);
    }
    // The line record stays pending beside the invoice. Its link to the invoice is missing until
    // Confirmar, because the invoice has no code yet.
    tot.insert();
    Labels();
    Cores();
    Rodape();
}

void TF_InvoiceTotal::AgenteDoMaster()
{
    // Proposes the agent who settles for the master's agent. Without one the invoice keeps an
    // empty agent, and Confirmar refuses it until the user chooses.
    const int liquida = dmInv().AgenteFinanceiro(db::currentValue(session().truck().qyMaster, u"Mat_AgenteCod"_s).toInt());
    if (liquida > 0)
        PoeAgente(liquida);
}

void TF_InvoiceTotal::PoeAgente(int codigo) { dmInv().PoeAgenteInvoice(codigo); }

// Replaces the agent while the invoice is being typed or edited. The agent stored is the one who
// settles, which may differ from the one picked in the search.
void TF_InvoiceTotal::SB_AlteraAgenteClick()
{
    if (Navegando() || !dmInv().qyInvoice.active()) {
        Informa(textoMsg(&TF_Msg::Ms_TblVisualiza, "Tabela no modo Visualizar."));
        return;
    }
    // Stays 0 when the search closes without a choice, which is then reported as an empty search.
    int codigo = 0;
    ChamaPre(this, Tr(u"Agente"_s), u"agente"_s,
             [&codigo](db::Query& q) { codigo = q.fieldByName(u"Ag_Codigo"_s).asInteger(); });
    if (codigo <= 0) {
        Informa(textoMsg(&TF_Msg::Ms_PesqBranco, "Pesquisa em Branco."));
        return;
    }
    // The search dataset is shared by the session, so it is closed as soon as the value has been
    // read.
    db::Query& busca = session().geral().qyBusca;
    busca.close();
    busca.SQL = QStringList{u"SELECT Ag_AgMasterCod from Agente"_s, u"where Ag_Codigo = :ppAg"_s};
    busca.paramByName(u"ppAg"_s).setAsInteger(codigo);
    busca.open();
    const int liquida = busca.eof() ? 0 : busca.fieldByName(u"Ag_AgMasterCod"_s).asInteger();
    busca.close();
    // A master agent takes precedence: picking agent 12 whose Ag_AgMasterCod is 40 puts 40 on the
    // invoice, while a 0 there keeps 12.
    PoeAgente(liquida > 0 ? liquida : codigo);
}

// Fills in the rates that are still zero and leaves those already set alone, so an invoice keeps
// the rates of its first filling. The invoice must be in edit or insert state when this is called.
void TF_InvoiceTotal::PreencheTaxas()
{
    // The dollar may be registered under either of two symbols, the euro under one. If the newest
    // rates lack the currency, the field stays at 0 and the next call tries again.
    if (text::sameCents(campoInv("Inv_TxUSD").asFloat(), 0.0) && campoInv("Inv_TxUSD").asFloat() == 0.0)
        campoInv("Inv_TxUSD").setAsFloat(taxaMaisNova({u"USD"_s, u"US$"_s}));
    if (campoInv("Inv_TxEUR").asFloat() == 0.0)
        campoInv("Inv_TxEUR").setAsFloat(taxaMaisNova({u"EUR"_s}));
}

void TF_InvoiceTotal::SB_PegaTaxaClick()
{
    // The button opens and posts an edit of its own, so it must not start while another one is
    // pending.
    if (!Navegando()) {
        Informa(textoMsg(&TF_Msg::Ms_TblModoEI, "Tabela no modo Edição/Inclusão."));
        return;
    }
    // An invoice with another status gets no rates, and the button does nothing without a message.
    if (campoInv("Inv_StatusTipo").asString() != u"APROVADO"_s)
        return;
    db::Query& inv = dmInv().qyInvoice;
    db::Transaction unidade(session().connection());
    inv.edit();
    try {
        PreencheTaxas();
        inv.post();
    } catch (...) {
        // A failure may come before or after the post has left edit state, so the cancel depends
        // on the state. The exception then goes on to the guard around the click, and the
        // transaction ends without a commit.
        if (inv.state() == db::DsState::Edit)
            inv.cancel();
        throw;
    }
    unidade.commit();
}

// Lets the user pick the text of line `n`, from 1 to 16, and stores its name and class code side
// by side.
void TF_InvoiceTotal::SB_TxClick(int n)
{
    linhaTx_ = n;
    // Lines can be picked only during an inclusion; those of a saved invoice are not changed here.
    if (dmInv().qyInvTot.state() != db::DsState::Insert) {
        Informa(textoMsg(&TF_Msg::Ms_TblVisualiza, "Tabela no modo Visualizar."));
        SB_Fechar->setFocus();
        return;
    }
    {
        // The block ends the dialog before its result is read. The choice comes back through the
        // session's variables, not through the dialog object.
        TF_FuncaoRotina rotina(nullptr);
        rotina.EscolheConceito(u"TRUCK"_s, u"Invoice"_s, u"Local"_s, 0);
    }
    const FuncaoRotinaVars& escolha = session().rotina;
    // No name means nothing was chosen, and the line keeps what it had.
    if (escolha.ConceitoNome.isEmpty())
        return;
    // Name and code must change together, or the printed text and the class of the line would
    // disagree.
    campoTot(u"It_Linha"_s + QString::number(linhaTx_)).setAsString(escolha.ConceitoNome);
    campoTot(u"It_CodClasse"_s + QString::number(linhaTx_)).setAsInteger(escolha.ConceitoCodigo);
}

// Copies the sixteen pairs into arrays, with It_Debit1 going to index 0. A closed dataset leaves
// the arrays as they came, so callers pass them filled with zeros.
void TF_InvoiceTotal::LeLinhas(std::array<double, 16>& debitos, std::array<double, 16>& creditos)
{
    db::Query& tot = dmInv().qyInvTot;
    if (tot.active())
        for (int n = 1; n <= 16; ++n) {
            debitos[size_t(n - 1)] = campoTot(u"It_Debit"_s + QString::number(n)).asFloat();
            creditos[size_t(n - 1)] = campoTot(u"It_Credit"_s + QString::number(n)).asFloat();
        }
}

// Works out the invoice total from the lines and the note kind. The result tells whether the user
// may leave the Detalhe page: false keeps them there after a refused total. Calling it outside an
// edit gives a message but returns true, since there is nothing to correct.
bool TF_InvoiceTotal::SB_CalcularClick()
{
    db::Query& inv = dmInv().qyInvoice;
    if (!inv.active() || Navegando()) {
        Informa(Tr(u"Operação Inválida"_s));
        return true;
    }
    std::array<double, 16> debitos{}, creditos{};
    LeLinhas(debitos, creditos);
    const invoice::TotalInvoice r = invoice::CalculaTotal(debitos, creditos, campoInv("Inv_DebCre").asString());
    // Whether the total is stored and whether it is refused are separate answers, so the field may
    // be written even when a refusal follows.
    if (r.grava)
        campoInv("Inv_InvoiceTot").setAsFloat(r.total);
    // The total now belongs to this note kind, so only a later change of note resets it.
    debCreVisto_ = campoInv("Inv_DebCre").asString();
    if (r.recusa == invoice::RecusaTotal::Nenhuma)
        return true;
    Informa(invoice::TextoRecusa(r.recusa, &Tr), ui::mkError);
    MostraAba(TS_Detalhe);
    return false;
}

// Handles a click on the note kind, where item 0 is DEBIT and the other CREDIT. In browse state
// the record is left alone and just the colours are refreshed.
void TF_InvoiceTotal::DBRG_DebCreClick(int item)
{
    if (Editando()) {
        const QString nota = item == 0 ? u"DEBIT"_s : u"CREDIT"_s;
        // The group is bound to the same field, so the value may already be there and is then not
        // written twice.
        if (campoInv("Inv_DebCre").asString() != nota)
            campoInv("Inv_DebCre").setAsString(nota);
        // Must come before Cores, which overwrites the note kind this call compares with.
        DBRG_DebCreChange();
    }
    Cores();
}

// With a DEBIT total of 150.00, choosing CREDIT sets the total to 0, and Confirmar then refuses
// the invoice until it is calculated again. Choosing the same kind once more changes nothing.
void TF_InvoiceTotal::DBRG_DebCreChange()
{
    // A total calculated for the other note kind is no longer the invoice's.
    if (!Editando() || campoInv("Inv_DebCre").asString() == debCreVisto_)
        return;
    if (!text::sameCents(campoInv("Inv_InvoiceTot").asFloat(), 0.0))
        campoInv("Inv_InvoiceTot").setAsFloat(0);
    debCreVisto_ = campoInv("Inv_DebCre").asString();
}

// Returns true when the key has been refused and must be dropped. The minus sign is the one
// character rejected here; the debit or credit column already says which way an amount goes.
bool TF_InvoiceTotal::DBEdit7KeyPress(QChar key)
{
    if (key != u'-')
        return false;
    Informa(Tr(u"Caracter não permitido"_s), ui::mkError);
    return true;
}

void TF_InvoiceTotal::VoltaInclusao(const QVariantList& invoice, const QVariantList& linhas)
{
    // The unit rolled back: the invoice is shown again as typed, still to be
    // confirmed, without the number that was not used.
    db::Query& inv = dmInv().qyInvoice;
    db::Query& tot = dmInv().qyInvTot;
    // Either record may or may not still be pending, depending on the step that failed, so each is
    // cancelled by its own state before it is closed.
    if (inv.state() == db::DsState::Edit || inv.state() == db::DsState::Insert)
        inv.cancel();
    if (tot.state() == db::DsState::Edit || tot.state() == db::DsState::Insert)
        tot.cancel();
    inv.close();
    inv.SQL = QStringList{u"SELECT * from S_Invoice"_s, u"where Inv_Codigo < 0"_s};
    inv.open();
    inv.insert();
    // The values go back by position. This relies on the same select of the whole table, which
    // returns the columns in the order in which they were saved.
    for (int i = 0; i < invoice.size(); ++i)
        inv.field(i).setValue(invoice.at(i));
    // Code, number and date are given anew at each confirmation, so the restored record must not
    // carry them.
    for (const char* c : {"Inv_Codigo", "Inv_NumeroInvoice", "Inv_DataInvoice"})
        campoInv(c).clear();
    tot.close();
    tot.SQL = QStringList{u"SELECT * from S_InvoiceTotal"_s, u"where It_Codigo < 0"_s};
    tot.open();
    tot.insert();
    for (int i = 0; i < linhas.size(); ++i)
        tot.field(i).setValue(linhas.at(i));
    // The same holds for the lines: their own code and the link to the invoice are set when the
    // next attempt is posted.
    campoTot(u"It_Codigo"_s).clear();
    campoTot(u"It_FaturaCodigo"_s).clear();
}

// Checks the typed invoice, keeps a copy of it, then takes a number and writes invoice and lines
// in one transaction. If a database error interrupts this, VoltaInclusao rebuilds the typed state
// from the copy, and the buttons stay as they were so the user can try again.
void TF_InvoiceTotal::SB_ConfirmarClick()
{
    db::Query& inv = dmInv().qyInvoice;
    db::Query& tot = dmInv().qyInvTot;
    // After a successful confirmation the state is no longer insert, so a second call does
    // nothing.
    if (inv.state() != db::DsState::Insert)
        return;
    if (campoInv("Inv_AgenteCod").asInteger() == 0) {
        Informa(Tr(u"Necessário"_s) + u" "_s + Tr(u"Agente"_s));
        return;
    }
    const QString nota = campoInv("Inv_DebCre").asString();
    if (nota != u"DEBIT"_s && nota != u"CREDIT"_s) {
        Informa(Tr(u"Necessário"_s) + u" DEBIT/CREDIT"_s);
        return;
    }
    // A line pasted below zero after the total was worked out.
    {
        std::array<double, 16> debitos{}, creditos{};
        LeLinhas(debitos, creditos);
        if (invoice::TemLinhaNegativa(debitos, creditos)) {
            Informa(invoice::TextoRecusa(invoice::RecusaTotal::LinhaNegativa, &Tr), ui::mkError);
            MostraAba(TS_Detalhe);
            return;
        }
    }
    // Compared to the cent, so a total that rounds to 0.00 counts as missing. This also catches a
    // total reset because the note kind changed after the calculation.
    if (text::sameCents(campoInv("Inv_InvoiceTot").asFloat(), 0.0)) {
        Informa(Tr(u"Necessário"_s) + u" "_s + Tr(u"Valor"_s), ui::mkError);
        return;
    }
    if (campoInv("Inv_Moeda").asInteger() <= 0) {
        Informa(Tr(u"Necessário"_s) + u" "_s + Tr(u"Moeda"_s));
        DBLCB_Moeda->setFocus();
        return;
    }
    // Taken before the number, dates and forced status are filled in, so what comes back after a
    // failure is what the user typed.
    QVariantList antes, linhas;
    for (int i = 0; i < inv.fieldCount(); ++i)
        antes << inv.field(i).value();
    for (int i = 0; i < tot.fieldCount(); ++i)
        linhas << tot.field(i).value();

    // The number, the invoice and its lines are one unit: a failure leaves no
    // invoice, no line row and no number used.
    db::Connection& conn = session().connection();
    try {
        db::Transaction unidade(conn);
        QString numero;
        {
            TF_EndFuncoes f(this);
            numero = f.PegaNumeroInvoice();
        }
        // Without a number nothing has been posted yet: both records are still in insert state as
        // typed, and the transaction ends without a commit.
        if (numero.isEmpty()) {
            Informa(Tr(u"Necessário"_s) + u" "_s + Tr(u"Número"_s) + u" Invoice"_s, ui::mkError);
            return;
        }
        // Refreshes the server's date and time in the session's constants, so the invoice date
        // does not depend on the workstation's clock.
        PegaDataServidor();
        const TF_Constantes& k = session().constantes();
        campoInv("Inv_DataInvoice").setAsDate(k.HojeServidor);
        campoInv("Inv_NumeroInvoice").setAsString(numero);
        // The pending lines are dropped for now and inserted again from the copy after the invoice
        // is posted, when its code is known.
        tot.cancel();
        PegaDataServidor();
        campoInv("Inv_ObsUsu").setAsString(k.ENome);
        campoInv("Inv_Usuario").setAsString(k.ENome);
        campoInv("Inv_ObsData").setAsDate(k.HojeServidor);
        campoInv("Inv_UsuData").setAsDate(k.HojeServidor);
        campoInv("Inv_ObsHora").setAsDateTime(k.AgoraServidor);
        campoInv("Inv_UsuHora").setAsDateTime(k.AgoraServidor);
        // A new invoice has no payment, so nothing may remain in these fields.
        for (const char* c : {"Inv_PgtoUsuario", "Inv_PgtoUsuData", "Inv_PgtoUsuHora", "Inv_PgtoData", "Inv_PgtoTaxa",
                              "Inv_PgtoValor"})
            campoInv(c).clear();
        // For this country each new invoice waits on stand-by, whatever status it had, PROFIT
        // included. The user is told only when that changes the status, and the invoice is not
        // sent to the integration below.
        if (k.EdLocPais == u"Mexico"_s) {
            if (campoInv("Inv_StatusTipo").asString() != u"STANDY BY"_s)
                Informa(u"Invoice STAND BY"_s);
            campoInv("Inv_StatusTipo").setAsString(u"STANDY BY"_s);
        }
        // Marks the invoice as one of this screen; the report list reads the mark to choose which
        // screen opens it.
        campoInv("Inv_TipoEsp").setAsString(u"T"_s);
        campoInv("Inv_Codpgto").setAsInteger(0);
        // Every new invoice takes the day's rates, the owner's first one too.
        PreencheTaxas();
        // Must precede the lines, which store the code of the posted invoice.
        inv.post();
        tot.insert();
        for (int i = 0; i < linhas.size(); ++i)
            tot.field(i).setValue(linhas.at(i));
        campoTot(u"It_Codigo"_s).clear();
        // This link is what FormShow later uses to find the lines.
        campoTot(u"It_FaturaCodigo"_s).setAsInteger(campoInv("Inv_Codigo").asInteger());
        // Goes through the 32 amounts and turns those that are zero to the cent into null, so a
        // 0.00 typed in an unused column is stored as empty.
        for (const char* tipo : {"It_Debit", "It_Credit"})
            for (int n = 1; n <= 16; ++n) {
                const db::Field f = campoTot(QString::fromUtf8(tipo) + QString::number(n));
                if (!f.isNull() && text::sameCents(f.asFloat(), 0.0))
                    f.clear();
            }
        tot.post();
        unidade.commit();
    } catch (const db::SilentAbort&) {
        // This exception is raised after the user has already been told, so the typed state is
        // restored without another message.
        VoltaInclusao(antes, linhas);
        return;
    } catch (const db::DbError& e) {
        VoltaInclusao(antes, linhas);
        // The form is restored first, so the invoice is back on screen when the server's message
        // appears.
        dmInv().mostraErroServidor(e.message());
        return;
    }
    // Sent after the commit, so the integration is not told of an invoice that was rolled back.
    if (campoInv("Inv_StatusTipo").asString() == u"APROVADO"_s) {
        EnviaIntegracao(u"invoice_insert"_s);
    }
    // Incluir stays off as well: one opening of the screen includes one invoice.
    SB_Incluir->setEnabled(false);
    SB_Confirmar->setEnabled(false);
    SB_Cancelar->setEnabled(false);
    Botoes(true);
    Rodape();
}

void TF_InvoiceTotal::SB_CancelarClick()
{
    db::Query& inv = dmInv().qyInvoice;
    db::Query& tot = dmInv().qyInvTot;
    // Both datasets are cancelled and closed before the form goes, so the close query finds
    // nothing pending and does not ask whether to leave.
    if (inv.active() && !Navegando()) {
        inv.cancel();
        if (tot.state() == db::DsState::Edit || tot.state() == db::DsState::Insert)
            tot.cancel();
        inv.close();
        tot.close();
    }
    reject();
}

void TF_InvoiceTotal::SB_FecharClick() { reject(); }

// Decides whether the form may close. With nothing pending it closes the datasets and agrees;
// otherwise it asks, and a yes discards what was typed.
bool TF_InvoiceTotal::FormCloseQuery()
{
    db::Query& inv = dmInv().qyInvoice;
    db::Query& tot = dmInv().qyInvTot;
    if (!inv.active() || Navegando()) {
        tot.close();
        inv.close();
        session().cad1().qyMoeda.close();
        return true;
    }
    const QString pergunta = textoMsg(&TF_Msg::Ms_EditNao, "Tabela em modo de Edição/Inclusão.") + u"\r"_s
                             + textoMsg(&TF_Msg::Ms_DesejaSair, "Deseja Sair?");
    // Any answer but yes, closing the question included, keeps the form and the pending edit.
    if (MD.execute(pergunta, ui::mkConfirmation, PegaIdioma(), ui::Buttons::YesNo) != ui::mrYes)
        return false;
    inv.cancel();
    // The lines are in insert state only during an inclusion; when an existing invoice is edited
    // they are just closed.
    if (tot.state() == db::DsState::Edit || tot.state() == db::DsState::Insert)
        tot.cancel();
    tot.close();
    inv.close();
    session().cad1().qyMoeda.close();
    return true;
}

// Says whether the page with index `de`, the one being left, may be left. A refusal gives its own
// message, so the caller only has to go back.
bool TF_InvoiceTotal::PageControl1Changing(int de)
{
    QWidget* aba = PageControl1->widget(de);
    if (aba == TS_Principal) {
        // Before Incluir there is no record, and the other pages would have nothing to show or
        // edit.
        if (!dmInv().qyInvoice.active()) {
            Informa(Tr(u"Necessário"_s) + u" "_s + Tr(u"Incluir"_s));
            return false;
        }
        // The Detalhe page shows the currency beside its total, so the currency has to be chosen
        // first.
        if (campoInv("Inv_Moeda").asInteger() <= 0) {
            Informa(Tr(u"Necessário"_s) + u" "_s + Tr(u"Moeda"_s));
            DBLCB_Moeda->setFocus();
            return false;
        }
    } else if (aba == TS_Detalhe) {
        // Leaving the lines recalculates the total during an edit, so the other pages do not show
        // one that is out of date. A refused calculation keeps the user on the lines.
        if (Editando())
            return SB_CalcularClick();
    } else if (aba == TS_Observacao) {
        if (DBNavigator1->isVisible() && dmInv().qyInvoice.active() && !Navegando()) {
            Informa(textoMsg(&TF_Msg::Ms_TblModoEI, "Tabela no modo Edição/Inclusão."));
            return false;
        }
    }
    return true;
}

void TF_InvoiceTotal::PaginaMudou(int indice)
{
    // Nothing to check when the page shown is the one already recorded.
    if (indice == pagina_)
        return;
    // Starts as false so that an exception inside the check, which the guard handles, counts as a
    // refusal and not as permission.
    bool pode = false;
    ui::runGuarded([&] { pode = PageControl1Changing(pagina_); });
    if (!pode) {
        // Without the blocker, going back would raise the signal again and run this handler a
        // second time.
        const QSignalBlocker bloqueio(PageControl1);
        // Reads pagina_ again after the check, because a refused calculation calls MostraAba,
        // which may have set it.
        PageControl1->setCurrentIndex(pagina_);
        return;
    }
    pagina_ = indice;
    ui::runGuarded([this] { PageControl1Change(); });
}

// Goes to a page from code, without the checks for leaving the current one. As the signal is
// blocked, the recorded index and the work of PageControl1Change have to be done by hand.
void TF_InvoiceTotal::MostraAba(QWidget* aba)
{
    {
        const QSignalBlocker bloqueio(PageControl1);
        PageControl1->setCurrentWidget(aba);
    }
    pagina_ = PageControl1->currentIndex();
    ui::runGuarded([this] { PageControl1Change(); });
}

void TF_InvoiceTotal::PageControl1Change()
{
    QWidget* aba = PageControl1->currentWidget();
    // The navigator is offered only in browse state. During an inclusion it stays hidden, so a new
    // invoice cannot be posted around the checks in Confirmar.
    if (aba == TS_Observacao)
        DBNavigator1->setVisible(Navegando());
    else
        DBNavigator1->hide();
    if (aba == TS_Detalhe)
        Label7->setText(DBLCB_Moeda->currentText());
}

// Completes the record just before the navigator posts it: rates, user and time, and a number if
// there is none yet. Other navigator buttons pass through untouched.
void TF_InvoiceTotal::DBNavigator1BeforeAction(int button)
{
    if (button != ui::DBNavigator::nbPost)
        return;
    PegaDataServidor();
    const TF_Constantes& k = session().constantes();
    // Approval is the moment the rates are fixed, so an invoice that waited on stand-by gets them
    // here. Rates it already has are kept.
    if (campoInv("Inv_StatusTipo").asString() == u"APROVADO"_s)
        PreencheTaxas();
    campoInv("Inv_ObsUsu").setAsString(k.ENome);
    campoInv("Inv_ObsData").setAsDate(k.HojeServidor);
    campoInv("Inv_ObsHora").setAsDateTime(k.AgoraServidor);
    const db::Field status = campoInv("Inv_StatusTipo");
    // Compares with the value read from the database. Going from STANDY BY to APROVADO records who
    // changed it and when, while a change in the notes alone leaves the previous status stamp in
    // place.
    if (status.asString() != status.oldValue().toString()) {
        campoInv("Inv_StatusNome").setAsString(k.ENome);
        campoInv("Inv_StatusData").setAsDate(k.HojeServidor);
        campoInv("Inv_StatusHora").setAsDateTime(k.AgoraServidor);
    }
    if (campoInv("Inv_NumeroInvoice").asString().isEmpty()) {
        // Inside the navigator's unit: a post that fails uses no number.
        try {
            TF_EndFuncoes f(this);
            campoInv("Inv_NumeroInvoice").setAsString(f.PegaNumeroInvoice());
        } catch (const db::DbError&) {
            Informa(u"Problema na atualização."_s + u"\r\r"_s + u"Necessário Refazer."_s);
            // Queued, so the form closes after the navigator has finished with the exception
            // thrown on the next line and not in the middle of its action.
            QMetaObject::invokeMethod(this, [this] { reject(); }, Qt::QueuedConnection);
            // Stops the post without a second message, as the user has just been told.
            throw db::SilentAbort();
        }
    }
    if (!campoInv("Inv_NumeroInvoice").asString().isEmpty())
        Informa(u"Invoice "_s + campoInv("Inv_NumeroInvoice").asString() + u" - "_s
                + campoInv("Inv_StatusTipo").asString());
}

// Runs after the action, so the status bar shows the new state. Each post that leaves the invoice
// APROVADO is reported to the integration, also when only the notes changed.
void TF_InvoiceTotal::DBNavigator1Click(int button)
{
    Rodape();
    if (button == ui::DBNavigator::nbPost && campoInv("Inv_StatusTipo").asString() == u"APROVADO"_s)
        EnviaIntegracao(u"invoice_insert"_s);
}

// Deletes the invoice after checking, in this order, the record, the user's level, the settlement
// and the financial close, and after two questions. A copy of the row is kept. On success both the
// dataset and the form are closed.
void TF_InvoiceTotal::SB_DeleteClick()
{
    db::Query& inv = dmInv().qyInvoice;
    // A new invoice that has not been confirmed has no code above zero and cannot be deleted;
    // Cancelar is the way out of it.
    if (!inv.active() || campoInv("Inv_Codigo").asInteger() <= 0) {
        Informa(textoMsg(&TF_Msg::Ms_NaoTemRegistro, "Não tem registro."));
        return;
    }
    if (!TemNivel(u"35"_s))
        return;
    const int codigo = campoInv("Inv_Codigo").asInteger();
    db::Connection& conn = session().connection();
    // Used twice: for the check right below and as the refusal text if the settlement appears
    // while the user is answering.
    const QString paga = u"Invoice "_s + Tr(u"Paga"_s) + u"/"_s + Tr(u"Recebida"_s);
    // A settled invoice stays: its settlement points at it.
    if (InvoiceLiquidada(conn, codigo)) {
        Informa(paga);
        return;
    }
    // The financial close of the master's sheet, or of the process's.
    const auto fechamento = [this] {
        const QDate data = FechamentoFolhaInvoice(campoInv("Inv_CodMaster").asInteger(),
                                                  campoInv("Inv_CodHouse").asInteger());
        return data.isValid() ? Tr(u"Finalização Financeira:"_s) + u" "_s + text::formatDate(data) : QString();
    };
    if (const QString fechado = fechamento(); !fechado.isEmpty()) {
        Informa(fechado);
        return;
    }
    // Both questions need a yes; any other answer ends here with nothing changed.
    for (const QString& pergunta :
         {Tr(u"DESEJA EXCLUIR ?"_s), textoMsg(&TF_Msg::Ms_RealExcluir, "DESEJA REALMENTE EXCLUIR ?")})
        if (MD.execute(pergunta, ui::mkConfirmation, PegaIdioma(), ui::Buttons::YesNo) != ui::mrYes)
            return;
    // The copy and the deletion are one unit; the settlement and the close
    // are decided again where the row goes.
    try {
        db::Transaction unidade(conn);
        // The copy has to be taken while the row still exists, and inside the transaction, so a
        // deletion that fails leaves no copy behind.
        dmInv().CopiaInvoiceApagada(inv);
        ApagaInvoiceAberta(conn, codigo, paga);
        unidade.commit();
    } catch (const db::MarkRefused& recusa) {
        // Settled or closed meanwhile: a close is told with its date.
        const QString fechado = fechamento();
        // The close date is read again because it may have been set since the first check. If
        // there is none, the refusal's own text is shown.
        Informa(fechado.isEmpty() ? recusa.message() : fechado);
        return;
    } catch (const db::DbError&) {
        Informa(Tr(u"Não foi possível deletar"_s));
        return;
    }
    dmInv().qyInvDel.close();
    // Closed before accept, so the form leaves without a record that no longer exists.
    inv.close();
    accept();
}

// Prepares the mail to the invoice's agent and hands it to the mail screen as named values;
// sending is left to that screen. The body is built in pieces: company and date, the request to
// confirm, the invoice number and the user's signature.
void TF_InvoiceTotal::SB_EMail1Click()
{
    const TF_Constantes& k = session().constantes();
    const TF_Endereco endereco;
    const QString numero = campoInv("Inv_NumeroInvoice").asString();
    // The date line's pattern keeps its "de" in every language and ends at the year.
    const QDate hoje = text::parseDate(k.EDataServ);
    // Day, month and year are put into a fixed pattern, giving for example "5  de" followed by the
    // month's name, "de" and the year; the names of weekday and month follow the user's language.
    const QString data = text::weekdayName(hoje, PegaIdioma()) + u", "_s
                         + u"%1  de %2 de %3"_s.arg(hoje.day()).arg(text::monthName(hoje, PegaIdioma())).arg(hoje.year());
    QStringList corpo{text::capitals(endereco.InvoiceRazao), QString(),
                      text::capitals(k.ECidade) + u", "_s + text::capitals(data),
                      QString(), u"****  PLEASE CONFIRM THIS E-MAIL ****"_s, QString()};
    // Stays empty when the agent is not found, and the mail screen then opens without a recipient.
    // The semicolon after the address lets the user add another.
    QString para;
    {
        db::Query q(&session().connection());
        q.SQL = QStringList{u"SELECT Ag_Codigo, Ag_Email from Agente"_s, u"where Ag_Codigo = :Param"_s};
        q.paramByName(u"Param"_s).setAsInteger(campoInv("Inv_AgenteCod").asInteger());
        q.open();
        if (!q.eof())
            para = q.fieldByName(u"Ag_Email"_s).asString() + u";"_s;
    }
    const QString assunto = endereco.EditFanta + u" - Invoice Attached: "_s + numero;
    corpo << u"INVOICE ATTACHED:   "_s + numero << QString() << u"REGARDS,"_s << QString();
    db::Query s(&session().connection());
    s.SQL = QStringList{u"SELECT Sen_Assina, Sen_Departamento, Sen_Telefone,"_s, u"Sen_EMail, Sen_Fax, Sen_Nome from CadSenha"_s,
                        u"where SEN_Nome = :Param"_s};
    s.paramByName(u"Param"_s).setAsString(k.ENome);
    s.open();
    // The signature is looked up by the user's name. A missing user and an empty signature are
    // treated alike: the user is told and the mail screen does not open.
    if (s.eof() || s.fieldByName(u"Sen_Assina"_s).asString().isEmpty()) {
        Informa(Tr(u"Necessário"_s) + u" "_s + Tr(u"Assinatura"_s) + u" "_s + Tr(u"Para"_s) + u" "_s + k.ENome);
        return;
    }
    corpo << text::capitals(s.fieldByName(u"Sen_Departamento"_s).asString()) << s.fieldByName(u"Sen_Assina"_s).asString()
          << s.fieldByName(u"Sen_EMail"_s).asString()
          << text::capitals(s.fieldByName(u"Sen_Telefone"_s).asString()) + u"    Fax.: "_s
                 + text::capitals(s.fieldByName(u"Sen_Fax"_s).asString());
    // The keys are names of controls in the opened screen, so they have to match it exactly. The
    // body travels as one text with its lines joined by line feeds.
    openScreen(u"TF_Email"_s,
               {{u"Caption"_s, u"Invoice Total - "_s + Tr(u"envio por e-mail"_s)},
                {u"Ed_TipoPara"_s, u"agente"_s},
                {u"EditParam"_s, u"agente"_s},
                {u"L_ParaFanta"_s, campoInv("Inv_AgenteFanta").asString()},
                {u"MemoPara"_s, para},
                {u"Ed_Assunto"_s, assunto},
                {u"M_Corpo"_s, corpo.join(u'\n')}},
               this);
}

void TF_InvoiceTotal::SB_PrintClick() { ImprimeInvoice(*this); }

void TF_InvoiceTotal::SB_PDFClick() { SalvaPdfInvoice(*this); }

// Keeps the path of the file written, as the report list does for its own workbook.
void TF_InvoiceTotal::SB_ExcelClick() { ArquivoExcel = ExcelInvoice(*this); }
