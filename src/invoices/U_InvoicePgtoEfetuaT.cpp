/*
 * Runs the settlement dialog. The caller fills ListBox1, Listadas, E_VlPgto and E_MdPgto; FormShow
 * then recreates the temporary table behind qyTemp. SB_EfetuarClick checks the date and the rate,
 * asks for confirmation, gathers the chosen invoices and writes them inside one transaction. At
 * home LancaBancoPgto opens the bank dialog within that transaction and passes the movement's key
 * back through movimento_, which goes into the settlement record. Success reopens the shared list
 * qyInvRelat; failure restores the memo and movimento_ and closes the form.
 */
#include "invoices/U_InvoicePgtoEfetuaT.h"

#include "calendar/U_Periodo.h"
#include "data/U_DM_Fin.h"
#include "invoices/LiquidacaoInvoice.h"
#include "bank/MovimentoBanco.h"
#include "data/U_DM_Inv.h"
#include "bank/U_LancaBanco.h"
#include "platform/db/Connection.h"
#include "platform/db/Lookup.h"
#include "platform/db/Mark.h"
#include "platform/db/Migrator.h"
#include "platform/text/Format.h"
#include "platform/ui/AmountTyping.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Screens.h"
#include "platform/ui/Widgets.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;
using ui::named;

namespace {

// Only the exact text "False" in EdExterior means at home. Any other text, even an empty one,
// counts as abroad, where no bank entry is made and a rate of zero is accepted.
bool emCasaPgto() { return session().constantes().EdExterior == u"False"_s; }

} // namespace

TF_InvoicePgtoEfetuaT::TF_InvoicePgtoEfetuaT(QWidget* owner)
    : ui::Form(owner, "F_InvoicePgtoEfetuaT", u"Liquidação de Invoice"_s), qyTemp(&session().connection())
{
    ListBox1 = named(new QListWidget(this), "ListBox1");
    E_VlPgto = named(new QLineEdit(this), "E_VlPgto");
    E_MdPgto = named(new QLineEdit(this), "E_MdPgto");
    // Filled by the caller and not by the user, so the three stay hidden although they sit in the
    // layout.
    ListBox1->hide();
    E_VlPgto->hide();
    E_MdPgto->hide();

    L_VlOri = named(new QLabel(this), "L_VlOri");
    L_MdOri = named(new QLabel(this), "L_MdOri");
    L_VlOri->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Room for an amount as wide as 999.999.999,99 in the label's own font, plus 8 pixels, so the
    // grid does not move with shorter values.
    L_VlOri->setMinimumWidth(QFontMetrics(L_VlOri->font()).horizontalAdvance(u"999.999.999,99"_s) + 8);
    DateEdit1 = named(new ui::DateEdit(this), "DateEdit1");
    EditTxPgto = named(new QLineEdit(this), "EditTxPgto");
    EditTxPgto->setMaxLength(20);
    ui::typesAmounts(EditTxPgto);
    Memo1 = named(new QPlainTextEdit(this), "Memo1");

    auto* dados = new QGridLayout;
    ui::addLabeled(dados, this,
                   {{"Valor", L_VlOri, 0, 0, 1},
                    {"Moeda", L_MdOri, 0, 2, 1},
                    {"Data:", DateEdit1, 1, 0, 1},
                    {"Taxa", EditTxPgto, 1, 2, 1}});
    auto* obs = named(new QGroupBox(u"Observação"_s, this), "GB_Obs");
    (new QVBoxLayout(obs))->addWidget(Memo1);

    GB_MeioPago = named(new QGroupBox(u"Meios de Pagamento"_s, this), "GB_MeioPago");
    SB_Incluir = named(new QPushButton(u"Incluir"_s, GB_MeioPago), "SB_Incluir");
    auto* mp = new QHBoxLayout(GB_MeioPago);
    mp->addWidget(SB_Incluir);
    mp->addStretch();

    SB_Efetuar = named(new QPushButton(u"Efetuar"_s, this), "SB_Efetuar");
    SB_Cancelar = named(new QPushButton(u"Cancelar"_s, this), "SB_Cancelar");
    SB_Taxas = named(new QPushButton(u"Taxas"_s, this), "SB_Taxas");
    SB_Calendario = ui::textButton(this, "SB_Calendario", u"Calendário"_s, u"Calendário"_s);
    SB_Calculadora = ui::textButton(this, "SB_Calculadora", u"Calculadora"_s, u"Calculadora"_s);
    SB_Fechar = ui::textButton(this, "SB_Fechar", u"Fechar"_s, u"Fechar"_s);
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {SB_Efetuar, SB_Cancelar, SB_Taxas}) {
        // A QPushButton in a QDialog is autoDefault unless told otherwise; without this, Enter in
        // the rate field could press Efetuar.
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    botoes->addStretch();
    botoes->addWidget(SB_Calendario);
    botoes->addWidget(SB_Calculadora);
    botoes->addWidget(SB_Fechar);

    auto* box = new QVBoxLayout(this);
    box->addLayout(dados);
    box->addWidget(obs, 1);
    box->addWidget(GB_MeioPago);
    box->addLayout(botoes);
    box->addWidget(ListBox1);
    box->addWidget(E_VlPgto);
    box->addWidget(E_MdPgto);

    connect(SB_Efetuar, &QPushButton::clicked, this, ui::guard([this] { SB_EfetuarClick(); }));
    connect(SB_Incluir, &QPushButton::clicked, this, ui::guard([this] { SB_IncluirClick(); }));
    connect(SB_Taxas, &QPushButton::clicked, this, ui::guard([this] { SB_TaxasClick(); }));
    connect(SB_Cancelar, &QPushButton::clicked, this, &QDialog::close);
    connect(SB_Fechar, &QToolButton::clicked, this, &QDialog::close);
    connect(SB_Calendario, &QToolButton::clicked, this, ui::guard([] { AbreCalendario(); }));
    connect(SB_Calculadora, &QToolButton::clicked, this, ui::guard([] { AbreCalculadora(); }));
    registerTexts();
}

TF_InvoicePgtoEfetuaT::~TF_InvoicePgtoEfetuaT()
{
    // The query is closed first so that it no longer reads the table being dropped. The session's
    // connection outlives the form, so the table would stay behind on it without this.
    ui::runGuarded([this] {
        qyTemp.close();
        db::dropTempTable(session().connection(), liquidacao::LayoutInvMeioPg());
    });
}

void TF_InvoicePgtoEfetuaT::FormShow()
{
    db::Connection& c = session().connection();
    // Closing, dropping and creating in this order gives an empty table each time the form is
    // shown, even when an earlier showing left rows in it.
    qyTemp.close();
    db::dropTempTable(c, liquidacao::LayoutInvMeioPg());
    db::createTempTable(c, liquidacao::LayoutInvMeioPg());
    qyTemp.SQL = QStringList{u"SELECT * from "_s + liquidacao::LayoutInvMeioPg().engineName()};
    qyTemp.open();
    EditTxPgto->setFocus();
}

void TF_InvoicePgtoEfetuaT::Informa(const QString& texto) { MD.execute(texto, ui::mkInformation, PegaIdioma()); }

// Shows TF_LancaBanco filled in with the local amount, the date and the payee. An empty lancado()
// means no entry was made and gives false, with movimento_ and Memo1 untouched. Otherwise the
// movement's key goes to movimento_ and the account and amount are added to Memo1, so the caller
// must read both after this call.
bool TF_InvoicePgtoEfetuaT::LancaBancoPgto(double valor)
{
    TF_LancaBanco b(this);
    b.EdCheque->setReadOnly(false);
    b.EdCheque->clear();
    // The amount goes over twice: here as plain number text with up to 15 significant digits, so
    // 1234.5 becomes "1234.5", and in Edit1 formatted for reading.
    b.EdValor->setText(QString::number(valor, 'g', 15));
    b.Edit1->setText(text::formatFloat(u"#,###,##0.00"_s, valor));
    b.DEdData->setText(DateEdit1->dateText());
    b.EdHist->setText(u"Invoice Pgto - "_s + DateEdit1->dateText() + u" TRUCK"_s);
    // The payee comes from the row on which the shared list stands, not from the keys in ListBox1.
    b.EdFav->setText(db::currentText(session().inv().qyInvRelat, u"Inv_AgenteFanta"_s));
    b.EdRef1->setText(u"INVPGTO"_s);
    ui::showModal(b);
    const std::optional<banco::Lancado>& lancado = b.lancado();
    if (!lancado)
        return false;
    movimento_ = lancado->codigo;
    Memo1->appendPlainText(lancado->nome + u" / "_s + lancado->agencia + u" / "_s + lancado->conta);
    Memo1->appendPlainText(session().constantes().EdLocSigla + u"  "_s + text::formatFloat(u"#,###,##0.00"_s, valor));
    return true;
}

// The checks that need no answer from the user come first. Each refusal returns with the dialog
// still open, so the entry can be corrected and tried again.
void TF_InvoicePgtoEfetuaT::SB_EfetuarClick()
{
    if (DateEdit1->isEmpty()) {
        Informa(Tr(u"Data inválida."_s));
        DateEdit1->setFocus();
        return;
    }
    double taxa = 0;
    if (const text::AmountTyped lida = text::readTypedRate(EditTxPgto->text(), &taxa);
        lida != text::AmountTyped::Amount) {
        Informa(Tr(u"Taxa"_s) + u" "_s + Tr(u"inválida"_s) + u". "_s
                + ui::typedAmountHint(lida, -1, EditTxPgto->text()));
        return;
    }
    if (MD.execute(Tr(u"Deseja efetuar"_s) + u" "_s + Tr(u"Liquidação"_s), ui::mkConfirmation, PegaIdioma(),
                   ui::Buttons::OkCancel)
        != ui::mrOk)
        return;
    const bool casa = emCasaPgto();
    // Written as a negated comparison so that a rate that is not a number is refused too; taxa <=
    // 0 would let it pass. The check applies only at home, where the rate turns the total into the
    // local amount.
    if (casa && !(taxa > 0)) {
        Informa(Tr(u"Necessário"_s) + u" "_s + Tr(u"Taxa"_s) + u" "_s + Tr(u"maior que"_s) + u" "_s + Tr(u"Zero"_s));
        return;
    }
    liquidacao::LiquidacaoPgto l;
    l.data = DateEdit1->value();
    // The amount the search screen wrote in the program's own form.
    if (text::readTypedAmount(E_VlPgto->text(), -1, &l.valor) != text::AmountTyped::Amount)
        l.valor = 0;
    l.taxa = taxa;
    l.moeda = E_MdPgto->text().toInt();
    for (int i = 0; i < ListBox1->count(); ++i) {
        // Keys are matched by number against Listadas. With 12 and 15 in the list box and only 12
        // in Listadas, l.invoices receives just invoice 12.
        const int chave = ListBox1->item(i)->text().toInt();
        const auto listada = std::find_if(Listadas.begin(), Listadas.end(),
                                          [chave](const liquidacao::InvoiceListada& x) { return x.codigo == chave; });
        if (listada != Listadas.end())
            l.invoices.push_back(*listada);
    }
    // Cleared on each attempt, so MovimentoLancado never reports the key of an earlier one.
    movimento_ = 0;
    // LancaBancoPgto adds lines to the memo; this copy lets the handlers below take them out again
    // when the settlement fails.
    const QString obsAntes = Memo1->toPlainText();
    try {
        // The bank movement and its balance join this unit: a settlement that
        // cannot be written takes them back, so money never moves without it.
        db::Transaction unidade(session().connection());
        // When the user gives up the bank entry, the return destroys unidade without a commit and
        // the dialog stays open for another try.
        if (casa && !LancaBancoPgto(liquidacao::ValorLocalPgto(l.valor, l.taxa)))
            return;
        // Read only now, after LancaBancoPgto, so the observation includes the account and the
        // amount it added. Abroad movimento_ is still 0 and the settlement carries no movement.
        l.obs = Memo1->toPlainText();
        l.codCtaCor = movimento_;
        liquidacao::GravaLiquidacaoPgto(l);
        unidade.commit();
    } catch (const db::MarkRefused& e) {
        // An invoice changed since it was listed: nothing was written, the
        // refusal is the whole answer.
        movimento_ = 0;
        Memo1->setPlainText(obsAntes);
        Informa(e.message());
        close();
        return;
    } catch (...) {
        // Any other failure is told, the form is closed and the exception goes on to the ui::guard
        // around the click. The throw must come last, since nothing after it would run.
        movimento_ = 0;
        Memo1->setPlainText(obsAntes);
        Informa(liquidacao::MensagemRefazer());
        close();
        throw;
    }
    // Closing and opening runs the same SQL again, so the list under this dialog reads the
    // invoices as they stand after the commit.
    db::Query& lista = session().inv().qyInvRelat;
    lista.close();
    lista.open();
    close();
}

void TF_InvoicePgtoEfetuaT::SB_IncluirClick()
{
    if (emCasaPgto())
        Informa(Tr(u"Operação Inválida"_s));
}

void TF_InvoicePgtoEfetuaT::SB_TaxasClick() { openScreen(u"TF_Taxas"_s, {}, this); }
